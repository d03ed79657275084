/*
 * Serves a QueryInfo to Qt views as a flat table and takes edits back into it. Attributes and
 * qualifiers are two parallel lists joined by row, and the code allows for the qualifier list
 * being the shorter one. data derives the name and type by parsing the attribute's property list,
 * while setData has one path for typed conditions, which the validator may refuse, and another for
 * row exchanges, which it never sees. Changes made through info() or deleteRow send no signals, so
 * their caller must finish with reload.
 */
#include "datatools/ui/QueryInfoTableModel.h"

#include "platform/foundation/PropertyList.h"
#include "platform/foundation/PropertyListError.h"

#include <QApplication>

namespace vorn {

namespace {

struct Column {
    const char* title;
    int width;
};
constexpr Column kColumns[] = {{"Attribute", 100}, {"Type", 100}, {"Qualifier", 150}};

// Text that does not parse, is not a dictionary, or lacks a string under the key gives an empty
// string, so the cell stays blank instead of the error reaching the view.
std::string keyOf(const std::string& description, const char* key) {
    try {
        const PropertyListValue value = parsePropertyList(description);
        if (const PropertyListValue::Dictionary* dict = value.asDictionary()) {
            const auto it = dict->find(key);
            if (it != dict->end())
                if (const std::string* s = it->second.asString()) return *s;
        }
    } catch (const PropertyListError&) {
    }
    return {};
}

}  // namespace

QueryInfoTableModel::QueryInfoTableModel(QObject* parent) : QAbstractTableModel(parent) {}

QString QueryInfoTableModel::columnTitle(int column) {
    return column >= 0 && column < 3 ? QString::fromUtf8(kColumns[column].title) : QString();
}

int QueryInfoTableModel::columnWidth(int column) { return column >= 0 && column < 3 ? kColumns[column].width : 0; }

void QueryInfoTableModel::setInfo(const QueryInfo& info) {
    beginResetModel();
    info_.initFromInfo(info);
    endResetModel();
}

// The empty reset makes views read everything again; it also drops their selection, so selected
// rows must be collected beforehand.
void QueryInfoTableModel::reload() {
    beginResetModel();
    endResetModel();
}

void QueryInfoTableModel::deleteRow(int row) {
    if (row < 0 || row >= rowCount()) return;
    QueryInfo kept;
    std::vector<std::string> attributes = info_.attributes();
    std::vector<std::string> qualifiers = info_.qualifiers();
    attributes.erase(attributes.begin() + row);
    // Both lists lose the same index, so that conditions stay with their attributes. From
    // attributes a, b, c and qualifiers x, y, deleting row 0 leaves b, c and y; deleting row 2
    // leaves both qualifiers in place.
    if (std::size_t(row) < qualifiers.size()) qualifiers.erase(qualifiers.begin() + row);
    kept.setEntity(info_.entity(), attributes);
    for (std::size_t i = 0; i < qualifiers.size(); ++i) kept.setQualifierAt(i, qualifiers[i]);
    info_.initFromInfo(kept);
}

int QueryInfoTableModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(info_.attributes().size());
}

int QueryInfoTableModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : 3; }

QVariant QueryInfoTableModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount()) return {};
    const std::size_t row = std::size_t(index.row());
    const std::string& description = info_.attributes()[row];
    const std::string qualifier = row < info_.qualifiers().size() ? info_.qualifiers()[row] : std::string();
    // Name and type both come from the description, so the exchange role hands out the whole text
    // in column 0 and nothing in column 1.
    if (role == kExchangeRole) {
        if (index.column() == 0) return QString::fromStdString(description);
        if (index.column() == 2) return QString::fromStdString(qualifier);
        return {};
    }
    if (role != Qt::DisplayRole && role != Qt::EditRole) return {};
    switch (index.column()) {
    case 0: return QString::fromStdString(keyOf(description, "name"));
    case 1: return QString::fromStdString(keyOf(description, "valueClassName"));
    case 2: return QString::fromStdString(qualifier);
    default: return {};
    }
}

QVariant QueryInfoTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole) return columnTitle(section);
    return QAbstractTableModel::headerData(section, orientation, role);
}

bool QueryInfoTableModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (!index.isValid() || index.row() >= rowCount()) return false;
    const std::size_t row = std::size_t(index.row());
    if (role == kExchangeRole) {
        if (index.column() == 0) {
            std::vector<std::string> attributes = info_.attributes();
            std::vector<std::string> qualifiers = info_.qualifiers();
            attributes[row] = value.toString().toStdString();
            QueryInfo changed;
            changed.setEntity(info_.entity(), attributes);
            for (std::size_t i = 0; i < qualifiers.size(); ++i) changed.setQualifierAt(i, qualifiers[i]);
            info_.initFromInfo(changed);
        } else if (index.column() == 2) {
            info_.setQualifierAt(row, value.toString().toStdString());
        } else {
            // The type follows from column 0, so there is nothing to store, and success is
            // reported without a signal or callback.
            return true;
        }
    } else {
        if (role != Qt::EditRole || index.column() != 2) {
            QApplication::beep();
            return false;
        }
        if (validator_ && !validator_(index.row(), value.toString())) return false;
        info_.setQualifierAt(row, value.toString().toStdString());
    }
    // The whole row is announced, since a new description can change name and type together. The
    // callback comes last, when info_ already holds the new value.
    emit dataChanged(this->index(index.row(), 0), this->index(index.row(), 2));
    if (edited_) edited_();
    return true;
}

Qt::ItemFlags QueryInfoTableModel::flags(const QModelIndex& index) const {
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    if (index.column() == 2) f |= Qt::ItemIsEditable;
    return f;
}

}  // namespace vorn

#pragma once
// The attribute table of the details window: a QueryInfo shown in three
// columns, "Attribute" (the attribute's name), "Type" (its value class)
// and "Qualifier" (the condition text of that row), of which only the last
// can be edited. An edit is first offered to the validator, which refuses
// a text that does not parse; an accepted edit is stored and reported to
// the edited callback. Row exchanges go through the exchange role, in
// which the first column carries the whole attribute description.

#include "datatools/QueryInfo.h"

#include <QAbstractTableModel>

#include <functional>

namespace vorn {

class QueryInfoTableModel : public QAbstractTableModel {
public:
    static constexpr int kExchangeRole = Qt::UserRole + 1;

    using Validator = std::function<bool(int row, const QString& text)>;

    explicit QueryInfoTableModel(QObject* parent = nullptr);

    static int columnCountOf() { return 3; }
    // Nothing outside 0..2.
    static QString columnTitle(int column);
    // 0 outside 0..2.
    static int columnWidth(int column);

    QueryInfo& info() { return info_; }
    const QueryInfo& info() const { return info_; }
    // Replaces the list and resets the view.
    void setInfo(const QueryInfo& info);
    void deleteRow(int row);
    void reload();

    void setValidator(Validator validator) { validator_ = std::move(validator); }
    void setEditedCallback(std::function<void()> edited) { edited_ = std::move(edited); }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    QueryInfo info_;
    Validator validator_;
    std::function<void()> edited_;
};

}  // namespace vorn

/*
 * Builds the query editor window and moves values between its controls and one AQuery that it does
 * not own. changeCurrentQueryTo first writes pending edits into the old query, then
 * readQueryDetails fills the controls under the reading_ flag, so that the signals this sets off
 * are not taken for user edits. After that the control handlers write into currentQuery_ and
 * report through the delegate. The attribute list is kept twice, as the QueryInfo inside model_
 * and as the data stream in the query, and the handlers that change the first also store the
 * second.
 */
#include "datatools/ui/QueryDetails.h"

#include "datatools/AQuery.h"
#include "datatools/QueryQualifierText.h"
#include "datatools/QueryUtilities.h"
#include "datatools/ui/DragWell.h"
#include "datatools/ui/ModelBrowser.h"
#include "datatools/ui/RowDragTableView.h"
#include "datatools/ui/WindowFrames.h"
#include "platform/foundation/Log.h"
#include "platform/kit/AlertPanel.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <filesystem>

namespace vorn {

namespace {

const std::vector<int> kSimpleButtons = {0, 1, 2, 4};
const std::vector<int> kSQLButtons = {0, 3, 4};
const char* const kSectionTitles[] = {"Model", "Attributes", "Qualifier", "SQL", "Sheet", ""};

}  // namespace

QueryDetailsDelegate::~QueryDetailsDelegate() = default;

bool isModelFileName(const std::string& path) { return QueryUtilities::isModelFile(path); }

std::string modelNameOf(const std::string& path) {
    std::filesystem::path p(path);
    while (!p.empty() && p.filename().empty()) p = p.parent_path();
    return p.stem().string();
}

QueryDetails::QueryDetails() {
    // setEmptyQuery touches the combo box, the buttons and the stack, so the controls must exist
    // before it runs.
    build();
    setEmptyQuery();
}

// The window has no parent, so it is deleted here, and its child controls and model_ go with it.
// window_ is a QPointer, which reads as null if the window is already gone, and deleting null does
// nothing.
QueryDetails::~QueryDetails() { delete window_.data(); }

void QueryDetails::build() {
    window_ = new QWidget(nullptr, Qt::Window);
    window_->setWindowTitle(QStringLiteral("Query Details"));
    auto* column = new QVBoxLayout(window_);
    c_.queryType = new QComboBox(window_);
    c_.queryType->addItem(QStringLiteral("Simple Query"), 1);
    c_.queryType->addItem(QStringLiteral("Raw SQL Query"), 2);
    column->addWidget(c_.queryType);

    auto* buttonRow = new QHBoxLayout;
    sectionButtons_ = new QButtonGroup(window_);
    sectionButtons_->setExclusive(true);
    for (int tag = 0; tag < 5; ++tag) {
        auto* button = new QToolButton(window_);
        button->setText(QString::fromUtf8(kSectionTitles[tag]));
        button->setCheckable(true);
        sectionButtons_->addButton(button, tag);
        buttonsByTag_[tag] = button;
        buttonRow->addWidget(button);
    }
    column->addLayout(buttonRow);

    // Pages must be added in tag order, because setDetailsBox uses the tag directly as the stack
    // index.
    c_.sections = new QStackedWidget(window_);
    // 0: model file
    auto* model = new QWidget;
    auto* modelRow = new QHBoxLayout(model);
    c_.modelFileWell = new DragWell(model);
    c_.modelFileWell->setSupportedTypesPlusFile({});
    c_.modelFileText = new QLineEdit(model);
    auto* browse = new QPushButton(QStringLiteral("Model Browser..."), model);
    modelRow->addWidget(c_.modelFileWell);
    modelRow->addWidget(c_.modelFileText, 1);
    modelRow->addWidget(browse);
    c_.sections->addWidget(model);
    // 1: attributes
    auto* attributes = new QWidget;
    auto* attributesColumn = new QVBoxLayout(attributes);
    auto* attributesTop = new QHBoxLayout;
    c_.attributesWell = new DragWell(attributes);
    c_.attributesWell->setSupportedTypes({kQueryInfoType});
    c_.attributesModel = new QLabel(attributes);
    c_.attributesEntity = new QLabel(attributes);
    c_.removeAttributes = new QPushButton(QStringLiteral("Remove"), attributes);
    attributesTop->addWidget(c_.attributesWell);
    attributesTop->addWidget(c_.attributesModel);
    attributesTop->addWidget(c_.attributesEntity, 1);
    attributesTop->addWidget(c_.removeAttributes);
    attributesColumn->addLayout(attributesTop);
    c_.attributesTable = new RowDragTableView(attributes);
    model_ = new QueryInfoTableModel(c_.attributesTable);
    // The model has to be set before the widths: without one the header has no sections to resize.
    c_.attributesTable->setModel(model_);
    c_.attributesTable->setExchangeRole(QueryInfoTableModel::kExchangeRole);
    c_.attributesTable->setSelectionBehavior(QAbstractItemView::SelectRows);
    for (int i = 0; i < QueryInfoTableModel::columnCountOf(); ++i)
        c_.attributesTable->setColumnWidth(i, QueryInfoTableModel::columnWidth(i));
    c_.attributesTable->horizontalHeader()->setMinimumSectionSize(QueryInfoTableModel::columnWidth(0));
    attributesColumn->addWidget(c_.attributesTable, 1);
    c_.sections->addWidget(attributes);
    // 2: qualifier
    c_.qualifierText = new QPlainTextEdit;
    c_.qualifierText->setReadOnly(true);
    c_.sections->addWidget(c_.qualifierText);
    // 3: SQL
    c_.sqlText = new QPlainTextEdit;
    c_.sections->addWidget(c_.sqlText);
    // 4: sheet
    auto* sheet = new QWidget;
    auto* form = new QFormLayout(sheet);
    c_.queryName = new QLineEdit(sheet);
    c_.range = new QLineEdit(sheet);
    c_.rangeName = new QLineEdit(sheet);
    form->addRow(QStringLiteral("Name:"), c_.queryName);
    form->addRow(QStringLiteral("Range:"), c_.range);
    form->addRow(QStringLiteral("Range name:"), c_.rangeName);
    c_.includeTitles = new QCheckBox(QStringLiteral("Include column titles"), sheet);
    c_.dialogErrors = new QCheckBox(QStringLiteral("Display errors in a dialog"), sheet);
    c_.placeErrors = new QCheckBox(QStringLiteral("Place errors in the range"), sheet);
    c_.beforeRecalc = new QCheckBox(QStringLiteral("Run before each recalculation"), sheet);
    c_.commonStyle = new QCheckBox(QStringLiteral("Common style"), sheet);
    c_.rowHeight = new QSpinBox(sheet);
    c_.rowHeight->setRange(0, 1000);
    for (QCheckBox* box : {c_.includeTitles, c_.dialogErrors, c_.placeErrors, c_.beforeRecalc, c_.commonStyle})
        form->addRow(box);
    form->addRow(QStringLiteral("Row height:"), c_.rowHeight);
    c_.sections->addWidget(sheet);
    // 5: empty
    c_.sections->addWidget(new QWidget);
    column->addWidget(c_.sections, 1);
    keepWindowFrame(window_, "QueryDetails");

    // activated fires only when the user picks an item, so the setCurrentIndex call in
    // setUpDisplayForQueryType does not come back here.
    QObject::connect(c_.queryType, &QComboBox::activated, [this] { queryTypeChanged(); });
    QObject::connect(sectionButtons_, &QButtonGroup::idClicked, [this](int tag) {
        endEditingForCurrentQuery();
        setDetailsBox(tag);
    });
    QObject::connect(browse, &QPushButton::clicked, [] { ModelBrowser::shared().showModelBrowserWindow(); });
    c_.modelFileWell->setAction([this](DragWell*) { modelFileWellChanged(); });
    c_.attributesWell->setAction([this](DragWell*) { attributesWellChanged(); });
    QObject::connect(c_.removeAttributes, &QPushButton::clicked, [this] { removeAttributes(); });
    // toggled and valueChanged also fire on setChecked and setValue, which is why optionChanged
    // returns early while reading_ is set.
    for (QCheckBox* box : {c_.includeTitles, c_.dialogErrors, c_.placeErrors, c_.beforeRecalc, c_.commonStyle})
        QObject::connect(box, &QCheckBox::toggled, [this] { optionChanged(); });
    QObject::connect(c_.rowHeight, &QSpinBox::valueChanged, [this] { optionChanged(); });
    // editingFinished comes on Return and on loss of focus. A refused text gets the focus back, so
    // the user stays in the field. The SQL editor has no such signal; its text is stored by
    // endEditingForCurrentQuery.
    for (QLineEdit* field : {c_.modelFileText, c_.queryName, c_.range, c_.rangeName})
        QObject::connect(field, &QLineEdit::editingFinished, [this, field] {
            if (!textShouldEndEditing(field)) field->setFocus(Qt::OtherFocusReason);
        });
    // The validator runs before the table stores a condition and the edited callback after it, so
    // an accepted edit reaches the delegate twice: first with the new qualifier, then with the new
    // attribute data.
    model_->setValidator([this](int row, const QString& text) { return qualifierEdited(row, text); });
    model_->setEditedCallback([this] { attributesTableEdited(); });
}

void QueryDetails::changeCurrentQueryTo(AQuery* query) {
    // Must run while currentQuery_ still points to the old query, or its unsaved texts would be
    // written into the new one. Passing the same pointer again is not a shortcut: the fields are
    // read afresh.
    endEditingForCurrentQuery();
    currentQuery_ = query;
    if (query) readQueryDetails(query);
    else setEmptyQuery();
}

void QueryDetails::showDetailsWindow() {
    window_->show();
    window_->raise();
}

void QueryDetails::closeDetailsWindow() {
    window_->hide();
    if (ModelBrowser* browser = ModelBrowser::existing()) browser->closeBrowserWindow();
}

void QueryDetails::endEditingForCurrentQuery() {
    if (!currentQuery_ || reading_) return;
    // Stores only fields the user has changed, as told by their modified flags, which setText
    // clears on each load. The result of textShouldEndEditing is ignored here, so a refused name
    // or range does not stop the caller from moving on.
    if (c_.sqlText->document()->isModified()) textShouldEndEditing(c_.sqlText);
    for (QLineEdit* field : {c_.modelFileText, c_.queryName, c_.range, c_.rangeName})
        if (field->isModified()) textShouldEndEditing(field);
}

int QueryDetails::shownSection() const { return c_.sections->currentIndex(); }

std::vector<int> QueryDetails::shownButtons() const {
    std::vector<int> tags;
    // isHidden reports what setVisible asked for, even while the window itself is closed;
    // isVisible would then be false for every button. The map yields the tags in ascending order.
    for (const auto& [tag, button] : buttonsByTag_)
        if (!button->isHidden()) tags.push_back(tag);
    return tags;
}

void QueryDetails::showButtons(const std::vector<int>& tags) {
    for (const auto& [tag, button] : buttonsByTag_)
        button->setVisible(std::find(tags.begin(), tags.end(), tag) != tags.end());
}

void QueryDetails::setDetailsBox(int tag) {
    if (tag < 0 || tag > 5) {
        vornLog("internal error: unknown query details box tag [%d]", tag);
        return;
    }
    // An attribute drop, or a typed path whose file does not exist, changes modelPath without
    // touching the well, so the well catches up when its page is opened. A well with no file or
    // several files is left as it is.
    if (tag == 0 && currentQuery_) {
        const std::vector<std::string>& files = c_.modelFileWell->filenames();
        if (files.size() == 1 && files.front() != currentQuery_->modelPath)
            c_.modelFileWell->setFilename(currentQuery_->modelPath);
    }
    c_.sections->setCurrentIndex(tag);
    if (auto it = buttonsByTag_.find(tag); it != buttonsByTag_.end()) it->second->setChecked(true);
}

void QueryDetails::setEmptyQuery() {
    c_.queryType->setEnabled(false);
    showButtons({});
    c_.sections->setCurrentIndex(5);
}

void QueryDetails::setUpDisplayForQueryType(int type) {
    const int remembered = sectionButtons_->checkedId();
    c_.queryType->setEnabled(true);
    const std::vector<int>& tags = type == AQuery::kSimpleQuery ? kSimpleButtons : kSQLButtons;
    c_.queryType->setCurrentIndex(type == AQuery::kSimpleQuery ? 0 : 1);
    showButtons(tags);
    // A checked section that the new type lacks is replaced by 4, which both types have: going
    // from Attributes (1) to raw SQL, whose tags are 0, 3 and 4, opens the sheet section. While no
    // button has been checked yet, checkedId is -1 and leads there too.
    if (std::find(tags.begin(), tags.end(), remembered) == tags.end()) setDetailsBox(4);
}

void QueryDetails::readQueryDetails(AQuery* query) {
    // Without the flag, the first setChecked that changes a box would run optionChanged, which
    // copies all the boxes into the query, including those still showing the previous query's
    // values.
    reading_ = true;
    setUpDisplayForQueryType(query->type);
    c_.modelFileText->setText(QString::fromStdString(query->modelPath));
    c_.modelFileWell->setFilename(query->modelPath);
    c_.sqlText->setPlainText(QString::fromStdString(query->sql));
    c_.sqlText->document()->setModified(false);
    c_.queryName->setText(QString::fromStdString(query->name));
    c_.range->setText(QString::fromStdString(query->getRange()));
    c_.rangeName->setText(QString::fromStdString(query->label));
    c_.dialogErrors->setChecked(query->errorDialog != 0);
    c_.beforeRecalc->setChecked(query->runBeforeRecalc != 0);
    c_.includeTitles->setChecked(query->includeColumns != 0);
    c_.placeErrors->setChecked(query->errorInRange != 0);
    // Here -1 leaves the box unchecked and any other value checks it; optionChanged writes 7 when
    // it is checked.
    c_.commonStyle->setChecked(query->style != -1);
    c_.rowHeight->setValue(query->autosize);
    c_.qualifierText->setPlainText(QString::fromStdString(query->qualifier));
    QueryInfo info;
    try {
        info.loadFromDataStream(query->attributes);
    } catch (const std::exception&) {
        info.empty();
    }
    c_.attributesWell->clear();
    readAttributes(info);
    reading_ = false;
}

void QueryDetails::readAttributes(const QueryInfo& info) {
    c_.attributesModel->setText(QString::fromStdString(currentQuery_ ? modelNameOf(currentQuery_->modelPath) : ""));
    c_.attributesEntity->setText(QString::fromStdString(info.entity()));
    model_->setInfo(info);
}

void QueryDetails::informDelegateQueryChanged() {
    if (delegate_ && currentQuery_) delegate_->queryDidChange(currentQuery_);
}

void QueryDetails::queryTypeChanged() {
    if (!currentQuery_) return;
    currentQuery_->type = c_.queryType->currentData().toInt();
    informDelegateQueryChanged();
    setUpDisplayForQueryType(currentQuery_->type);
}

void QueryDetails::optionChanged() {
    if (!currentQuery_ || reading_) return;
    currentQuery_->includeColumns = c_.includeTitles->isChecked() ? 1 : 0;
    currentQuery_->errorDialog = c_.dialogErrors->isChecked() ? 1 : 0;
    currentQuery_->errorInRange = c_.placeErrors->isChecked() ? 1 : 0;
    currentQuery_->runBeforeRecalc = c_.beforeRecalc->isChecked() ? 1 : 0;
    currentQuery_->style = c_.commonStyle->isChecked() ? 7 : -1;
    currentQuery_->autosize = c_.rowHeight->value();
    informDelegateQueryChanged();
}

void QueryDetails::modelFileWellChanged() {
    if (!currentQuery_ || c_.modelFileWell->filenames().empty()) return;
    // With several files in the well the last one counts. setText does not emit editingFinished,
    // so the path is stored here directly.
    const std::string path = c_.modelFileWell->filenames().back();
    c_.modelFileText->setText(QString::fromStdString(path));
    currentQuery_->setModelPath(path);
    informDelegateQueryChanged();
}

bool QueryDetails::attributesWellChanged() {
    if (!currentQuery_) return false;
    const QByteArray bytes = c_.attributesWell->dragDataForType(kQueryInfoType);
    if (bytes.isEmpty()) return false;
    const std::optional<QueryDragInfo> dropped = readQueryDragData(std::string_view(bytes.constData(), std::size_t(bytes.size())));
    if (!dropped) {
        QApplication::beep();
        return false;
    }
    // This is the model's own list, changed without any signal to the view, so reload has to
    // follow before the table shows the result.
    QueryInfo& shown = model_->info();
    // An empty path or entity conflicts with nothing, so the first drop on a new query is simply
    // added. The same entity from another model file does conflict, because the paths are compared
    // as well.
    const bool conflict =
        (!currentQuery_->modelPath.empty() && currentQuery_->modelPath != dropped->modelPath()) ||
        (!shown.entity().empty() && shown.entity() != dropped->entity());
    if (conflict) {
        const int answer = runAlert("Alert", "Remove attributes for entity [" + shown.entity() + "]?", "Remove", "Abort");
        if (answer != AlertDefaultReturn) return false;
        shown.initFromInfo(*dropped);
    } else {
        shown.addFromInfo(*dropped);
    }
    currentQuery_->setModelPath(dropped->modelPath());
    c_.modelFileText->setText(QString::fromStdString(dropped->modelPath()));
    c_.attributesModel->setText(QString::fromStdString(modelNameOf(dropped->modelPath())));
    c_.attributesEntity->setText(QString::fromStdString(dropped->entity()));
    currentQuery_->setAttributes(shown.dataStream());
    model_->reload();
    informDelegateQueryChanged();
    return true;
}

void QueryDetails::removeAttributes() {
    if (!currentQuery_) return;
    std::vector<int> rows;
    for (const QModelIndex& index : c_.attributesTable->selectionModel()->selectedRows()) rows.push_back(index.row());
    if (rows.empty()) {
        QApplication::beep();
        return;
    }
    // Rows are deleted from the highest down, because each deletion moves the later rows up. With
    // rows 1 and 3, deleting 1 first would put the old row 3 at 2, and the second deletion would
    // hit the wrong row.
    std::sort(rows.rbegin(), rows.rend());
    for (int row : rows) model_->deleteRow(row);
    // deleteRow sends no model signals, so one reset after the loop updates the view.
    model_->reload();
    currentQuery_->setAttributes(model_->info().dataStream());
    informDelegateQueryChanged();
}

bool QueryDetails::qualifierEdited(int row, const QString& text) {
    if (!currentQuery_) return false;
    // The table does not hold the new text yet, so it is passed along with its row. Returning
    // false keeps setData from storing it.
    const std::optional<std::string> qualifier =
        buildQueryQualifier(model_->info(), std::size_t(row), text.toStdString());
    if (!qualifier) {
        QApplication::beep();
        return false;
    }
    currentQuery_->setQualifier(*qualifier);
    c_.qualifierText->setPlainText(QString::fromStdString(*qualifier));
    informDelegateQueryChanged();
    return true;
}

// Runs after an accepted condition and also after row exchanges, which skip qualifierEdited.
void QueryDetails::attributesTableEdited() {
    if (!currentQuery_) return;
    currentQuery_->setAttributes(model_->info().dataStream());
    informDelegateQueryChanged();
}

}  // namespace vorn

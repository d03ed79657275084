/*
 * Runs the page on which a display format is chosen and adjusted. A loaded cell, a chosen type or
 * an edited control each end in the same state: a kind, a result pattern and name, and either a
 * number formatter or a date pattern. From that state the sample's text is made again, and apply
 * later finds or adds the matching table entry. setCellFormat has to come first, because the other
 * steps write to the format and sample cell it hands over. While the page fills its own lists, the
 * loading_ flag keeps their signals from being taken for choices of the user.
 */
#include "panels/DisplayFormatController.h"

#include "engine/ACell.h"
#include "engine/DisplayFormatTable.h"
#include "engine/DisplayFormatter.h"
#include "engine/Format.h"
#include "engine/Sheet.h"
#include "engine/SystemInfo.h"
#include "engine/TbColor.h"
#include "panels/DisplayFormatPatterns.h"
#include "panels/TbColorWell.h"
#include "platform/foundation/Environment.h"
#include "workbook/WorkbookDocument.h"
#include "workbook/WorkbookMgr.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <utility>

namespace vorn {

namespace {


// These values are the page indexes of detailBox_, so their order must match the order in which
// build adds the pages.
enum BoxIndex { kGeneralBox, kNumericBox, kCurrencyBox, kSciperBox, kTextBox, kDateBox, kTimeBox };

int boxIndexOf(DisplayFormatBox box) {
    switch (box) {
    case DisplayFormatBox::general: return kGeneralBox;
    case DisplayFormatBox::numeric: return kNumericBox;
    case DisplayFormatBox::currency: return kCurrencyBox;
    case DisplayFormatBox::sciper: return kSciperBox;
    case DisplayFormatBox::text: return kTextBox;
    case DisplayFormatBox::date: return kDateBox;
    case DisplayFormatBox::time: return kTimeBox;
    }
    return kGeneralBox;
}

// Null for a missing sheet or one without a workbook; callers test for it before they use the
// table.
DisplayFormatTable* tableOf(Sheet* sheet) {
    if (!sheet || !sheet->owningBook) return nullptr;
    return &sheet->owningBook->document().displayFormats;
}

QString qs(const std::string& text) { return QString::fromStdString(text); }

}  // namespace

DisplayFormatController::DisplayFormatController(QWidget* parent) : QWidget(parent) { build(); }

// Adds the detail pages in BoxIndex order, fills the negative lists, and connects the signals only
// after that, so the first fill triggers no action.
void DisplayFormatController::build() {
    auto* row = new QHBoxLayout(this);
    typesScroller_ = new QListWidget(this);
    for (const DisplayTypeDefault& type : displayTypeDefaults()) typesScroller_->addItem(QString::fromUtf8(type.typeName));
    typesScroller_->setMaximumWidth(110);
    row->addWidget(typesScroller_);
    auto* detail = new QVBoxLayout;
    detailTitle_ = new QLabel(this);
    detailBox_ = new QStackedWidget(this);
    detail->addWidget(detailTitle_);
    detail->addWidget(detailBox_);
    row->addLayout(detail);

    // The fields start as children of the whole page; the form layout they are added to moves them
    // to its own widget.
    auto field = [this] {
        auto* edit = new QLineEdit(this);
        edit->setMaximumWidth(60);
        return edit;
    };
    auto* general = new QWidget;
    detailBox_->addWidget(general);

    auto* numeric = new QWidget;
    auto* numericForm = new QFormLayout(numeric);
    numericScroller_ = new QListWidget(numeric);
    numericPrecision_ = field();
    thousandSeperator_ = field();
    decimalSeperator_ = field();
    numColour_ = new TbColorWell(numeric);
    numericForm->addRow(numericScroller_);
    numericForm->addRow(tr("Decimals"), numericPrecision_);
    numericForm->addRow(tr("Thousands"), thousandSeperator_);
    numericForm->addRow(tr("Decimal"), decimalSeperator_);
    numericForm->addRow(tr("Negative"), numColour_);
    detailBox_->addWidget(numeric);

    auto* currency = new QWidget;
    auto* currencyForm = new QFormLayout(currency);
    currencyScroller_ = new QListWidget(currency);
    currencyPrecision_ = field();
    currencySymb_ = field();
    prefixSwitch_ = new QCheckBox(tr("Prefix"), currency);
    suffixSwitch_ = new QCheckBox(tr("Suffix"), currency);
    prefixSwitch_->setChecked(true);
    curColour_ = new TbColorWell(currency);
    currencyForm->addRow(currencyScroller_);
    currencyForm->addRow(tr("Decimals"), currencyPrecision_);
    currencyForm->addRow(tr("Symbol"), currencySymb_);
    currencyForm->addRow(prefixSwitch_, suffixSwitch_);
    currencyForm->addRow(tr("Negative"), curColour_);
    detailBox_->addWidget(currency);

    auto* sciper = new QWidget;
    auto* sciperForm = new QFormLayout(sciper);
    sciperPrecision_ = field();
    sciPerColour_ = new TbColorWell(sciper);
    sciperForm->addRow(tr("Decimals"), sciperPrecision_);
    sciperForm->addRow(tr("Negative"), sciPerColour_);
    detailBox_->addWidget(sciper);

    detailBox_->addWidget(new QWidget);  // Text
    auto* date = new QWidget;
    (new QVBoxLayout(date))->addWidget(dateScroller_ = new QListWidget(date));
    detailBox_->addWidget(date);
    auto* time = new QWidget;
    (new QVBoxLayout(time))->addWidget(timeScroller_ = new QListWidget(time));
    detailBox_->addWidget(time);

    for (TbColorWell* well : {numColour_, curColour_, sciPerColour_}) well->setTbColor(0);
    fillNegativeRows(numericScroller_, numericNegativeForms());
    fillNegativeRows(currencyScroller_, currencyNegativeForms());

    // Row -1 means that nothing is selected, as after a list is cleared, and is not a choice. The
    // other lists are guarded the same way.
    connect(typesScroller_, &QListWidget::currentRowChanged, this, [this](int r) {
        if (!loading_ && r >= 0) selectType(r);
    });
    connect(numericScroller_, &QListWidget::currentRowChanged, this, [this](int r) {
        if (!loading_ && r >= 0) selectGeneralNegative(r);
    });
    connect(currencyScroller_, &QListWidget::currentRowChanged, this, [this](int r) {
        if (!loading_ && r >= 0) selectCurrencyNegative(r);
    });
    connect(dateScroller_, &QListWidget::currentRowChanged, this, [this](int r) {
        if (!loading_ && r >= 0) selectDateFormat();
    });
    connect(timeScroller_, &QListWidget::currentRowChanged, this, [this](int r) {
        if (!loading_ && r >= 0) selectTimeFormat();
    });
    // One handler serves three fields; the captured pointer tells setPrecision which one to read
    // and rewrite.
    for (QLineEdit* precision : {numericPrecision_, currencyPrecision_, sciperPrecision_})
        connect(precision, &QLineEdit::editingFinished, this, [this, precision] { setPrecision(precision); });
    connect(currencySymb_, &QLineEdit::editingFinished, this, [this] { setCurrencySymbol(); });
    connect(thousandSeperator_, &QLineEdit::editingFinished, this, [this] { setSeparators(); });
    connect(decimalSeperator_, &QLineEdit::editingFinished, this, [this] { setSeparators(); });
    // clicked comes only from the user, not from setChecked, so the two boxes can set each other
    // and be loaded without starting the actions again.
    connect(prefixSwitch_, &QCheckBox::clicked, this, [this](bool on) { setPrefix(on); });
    connect(suffixSwitch_, &QCheckBox::clicked, this, [this](bool on) { setSuffix(on); });
    curColour_->setAction([this](TbColorWell&) { setCurNegColor(); });
    showBox(kGeneralBox, "General");
}

int DisplayFormatController::selectedType() const { return typesScroller_->currentRow(); }

void DisplayFormatController::showBox(int box, const char* title) {
    detailBox_->setCurrentIndex(box);
    boxTitle_ = title;
    detailTitle_->setText(QString::fromUtf8(title));
}

// Rebuilds the rows with one sample amount for all forms: 250 is shown as -250, -3 stays as it is,
// and 0 gives way to -1234.5, since a zero would not show the negative form.
void DisplayFormatController::fillNegativeRows(QListWidget* list, const std::vector<std::string>& forms) {
    // Each row shows the sample as a negative amount in its form; the double
    // itself goes to the formatter, so the row shows what a cell would.
    const double s = showValue_ > 0.0 ? -showValue_ : (showValue_ == 0.0 ? -1234.5 : showValue_);
    // Clearing and selecting both emit currentRowChanged, which would start the list's action. The
    // old flag is restored rather than cleared, so a caller that is itself loading stays guarded.
    const bool wasLoading = std::exchange(loading_, true);
    // Clearing loses the selection, so the row number is kept and selected again below; -1 leaves
    // nothing selected.
    const int selected = list->currentRow();
    list->clear();
    for (const std::string& form : forms) {
        VornNumberFormatter formatter;
        formatter.setFormat(form);
        auto* item = new QListWidgetItem(qs(formatter.stringForObjectValue(s).value_or(std::string())), list);
        item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    }
    list->setCurrentRow(selected);
    loading_ = wasLoading;
}

// Lists the table's entries whose name starts with the four-character prefix, each shown as the
// same date. Without a sheet or workbook the list ends up empty.
void DisplayFormatController::fillDateRows(QListWidget* list, const char* prefix) {
    const bool wasLoading = std::exchange(loading_, true);
    list->clear();
    const DisplayFormatTable* formats = tableOf(sheet());
    // A cell that holds no date is shown with the current time instead. The fraction is dropped in
    // either case.
    const double when = std::trunc(needsDate_ ? Environment::shared().now() : showValue_);
    std::vector<std::string> seen;
    for (int i = 0; formats && i < formats->count(); ++i) {
        const char* name = formats->nameAtIndex(i);
        if (!name || std::string_view(name).substr(0, 4) != prefix) continue;
        // A name is listed once; the first table entry that bears it supplies the pattern.
        if (std::find(seen.begin(), seen.end(), name) != seen.end()) continue;
        seen.emplace_back(name);
        const DisplayFormatter* formatter = formats->formatterAtIndex(i);
        const std::string pattern = formatter ? formatter->pattern() : std::string();
        const std::string shown = DateDisplayFormatter(pattern).stringFor(when).value_or(std::string());
        auto* item = new QListWidgetItem(qs(shown), list);
        // selectDateRow reads these two values back, so the roles and their meaning must agree
        // with it: first the pattern, then the number shown.
        item->setData(Qt::UserRole, qs(pattern));
        item->setData(Qt::UserRole + 1, when);
        item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    }
    loading_ = wasLoading;
}

// Takes over the pattern stored in the row and gives the sample cell the row's number, so the
// preview shows the same date as the list. The number has to be set before showSample makes the
// text.
void DisplayFormatController::selectDateRow(QListWidget* list) {
    QListWidgetItem* item = list->currentItem();
    if (!item) return;
    kind_ = Kind::date;
    datePattern_ = item->data(Qt::UserRole).toString().toStdString();
    resultPattern_ = datePattern_;
    if (sampCell_) sampCell_->setNumber(item->data(Qt::UserRole + 1).toDouble());
    showSample();
}

// Starts from a fresh formatter so that no separator, symbol or negative option of the previous
// pattern lingers. Callers that want such settings must make them after this call.
void DisplayFormatController::newNumberBuilder(const std::string& pattern) {
    number_ = VornNumberFormatter();
    number_.setFormat(pattern);
    kind_ = Kind::number;
}

// Every change to the built format ends here. The text is made first and the callback runs last,
// so the preview draws the new text; without a sample cell or a sheet neither happens. Kind none
// passes no formatter at all.
void DisplayFormatController::showSample() {
    if (!sampCell_ || !sheet()) return;
    if (kind_ == Kind::number) {
        const NumberDisplayFormatter formatter(number_);
        sampCell_->setDisplayStringWithPattern(&formatter);
    } else if (kind_ == Kind::date) {
        const DateDisplayFormatter formatter(datePattern_);
        sampCell_->setDisplayStringWithPattern(&formatter);
    } else {
        sampCell_->setDisplayStringWithPattern(nullptr);
    }
    if (sampleShown_) sampleShown_();
}

void DisplayFormatController::setWellFromFormat(TbColorWell* well) {
    if (well && theFormat_) well->setTbColor(theFormat_->altColor);
}

// Replaces the built format with the defaults of the chosen type. Rows are positions in
// displayTypeDefaults, and the same numbers are tested below and in loadNumberControls.
void DisplayFormatController::selectType(int row) {
    const auto& types = displayTypeDefaults();
    if (row < 0 || row >= static_cast<int>(types.size())) return;
    const DisplayTypeDefault& type = types[static_cast<std::size_t>(row)];
    resultPattern_ = type.pattern;
    resultName_ = type.name;
    showBox(boxIndexOf(type.box), type.typeName);
    // General leaves the kind at none, which makes apply do nothing.
    kind_ = Kind::none;
    switch (type.box) {
    case DisplayFormatBox::general: break;
    case DisplayFormatBox::date:
    case DisplayFormatBox::time:
        kind_ = Kind::date;
        // The type's default pattern holds until a row of the list is chosen.
        datePattern_ = resultPattern_;
        fillDateRows(type.box == DisplayFormatBox::date ? dateScroller_ : timeScroller_,
                     type.box == DisplayFormatBox::date ? "Date" : "Time");
        break;
    default:
        // Numeric, currency, scientific, percentage and text all come here. Text has no controls,
        // so its row 5 loads none.
        newNumberBuilder(resultPattern_);
        loadNumberControls(row);
        break;
    }
    if (row == 1) setWellFromFormat(numColour_);
    if (row == 2) setWellFromFormat(curColour_);
    if (row == 3) setWellFromFormat(sciPerColour_);
    showSample();
}

// Copies the settings of number_ into the controls of the row's page, so number_ must be built
// before the call. The loading flag keeps the row selection from starting negativeForm, which
// would replace the pattern being loaded.
void DisplayFormatController::loadNumberControls(int row) {
    const QString precision = QString::number(number_.precision());
    const bool wasLoading = std::exchange(loading_, true);
    if (row == 1) {
        numericPrecision_->setText(precision);
        // The negative option doubles as the row in the list of negative forms; negativeForm
        // stores it that way.
        numericScroller_->setCurrentRow(number_.negOption());
        // A pattern without thousands still offers a comma, because setSeparators refuses an empty
        // field.
        thousandSeperator_->setText(qs(number_.hasThousandSeparators() ? number_.thousandSeparator() : ","));
        decimalSeperator_->setText(qs(number_.decimalSeparator()));
    } else if (row == 2) {
        currencyPrecision_->setText(precision);
        currencyScroller_->setCurrentRow(number_.negOption());
        currencySymb_->setText(qs(number_.currencySymbol()));
        // One setting drives both boxes, so exactly one of them is checked after a load.
        prefixSwitch_->setChecked(number_.isPrefix() != 0);
        suffixSwitch_->setChecked(number_.isPrefix() == 0);
    } else if (row == 3 || row == 4) {
        sciperPrecision_->setText(precision);
    }
    loading_ = wasLoading;
}

// Takes one negative form as the new pattern and settles the colour that goes with it. A form with
// [Red] sets well and format to red and drops a colour the user picked. A form without it keeps a
// picked colour, and otherwise goes back to the colour of the sheet's current cell, so moving from
// a red form to a plain one undoes the red.
void DisplayFormatController::negativeForm(const std::string& pattern, int row, TbColorWell* well, bool numeric) {
    resultPattern_ = pattern;
    if (pattern.find("[Red]") != std::string::npos) {
        well->setTbColor(TbColorFromRGB(255, 0, 0, 0));
        if (theFormat_) theFormat_->altColor = TbColorFromRGB(255, 0, 0, 0);
        keepNeg_ = false;
    } else if (!keepNeg_) {
        // The current cell's colour as the sheet shows it; an empty position
        // has the default format, and nothing is made in the store for it.
        if (Sheet* s = sheet(); s && theFormat_) theFormat_->altColor = s->getFormatForAddress(s->currentCell).altColor;
        if (theFormat_) well->setTbColor(theFormat_->altColor);
    }
    newNumberBuilder(resultPattern_);
    // This must follow newNumberBuilder, which replaces the formatter and its option.
    number_.setNegOption(row);
    if (numeric) {
        // The typed separators are carried over to the new formatter, the thousands one only if
        // the form groups digits and the decimal one only if its field is not empty.
        if (number_.hasThousandSeparators()) number_.setThousandSeparator(thousandSeperator_->text().toStdString());
        if (!decimalSeperator_->text().isEmpty()) number_.setDecimalSeparator(decimalSeperator_->text().toStdString());
    }
    showSample();
}

// The row serves as index into the forms and as negative option. The last argument leaves out the
// separator fields, which belong to the numeric page.
void DisplayFormatController::selectCurrencyNegative(int row) {
    const auto& forms = currencyNegativeForms();
    if (row < 0 || row >= static_cast<int>(forms.size())) return;
    negativeForm(forms[static_cast<std::size_t>(row)], row, curColour_, false);
}

void DisplayFormatController::selectGeneralNegative(int row) {
    const auto& forms = numericNegativeForms();
    if (row < 0 || row >= static_cast<int>(forms.size())) return;
    negativeForm(forms[static_cast<std::size_t>(row)], row, numColour_, true);
}

// The colour lives in the format, not in the pattern, so the sample's text stays valid and only
// the preview is told. keepNeg_ then protects the choice from the next plain negative form.
void DisplayFormatController::setCurNegColor() {
    if (theFormat_) theFormat_->altColor = curColour_->getTbColor();
    keepNeg_ = true;
    if (sampleShown_) sampleShown_();
}

// Swaps the symbol in the pattern and the formatter together. With "EUR" as a prefix,
// "$#,##0.00;-$#,##0.00" becomes "EUR#,##0.00;-EUR#,##0.00".
void DisplayFormatController::setCurrencySymbol() {
    if (kind_ != Kind::number) return;
    // The page's own patterns carry "$" until a symbol of its own is set.
    const std::string old = number_.currencySymbol().empty() ? std::string("$") : number_.currencySymbol();
    const std::string symbol = currencySymb_->text().toStdString();
    const bool prefix = prefixSwitch_->isChecked();
    resultPattern_ =
        patternWithCurrencySymbol(resultPattern_, old, symbol, prefix, number_.decimalSeparator(),
                                  number_.hasThousandSeparators() ? number_.thousandSeparator() : std::string());
    number_.setCurrencySymbol(symbol);
    number_.setPrefix(prefix ? 1 : 0);
    // The formatter reads the new pattern, then symbol, side and negative option are put back from
    // the copy, so they do not depend on what setFormat derives from the pattern.
    const VornNumberFormatter kept = number_;
    number_.setFormat(resultPattern_);
    number_.setCurrencySymbol(kept.currencySymbol());
    number_.setPrefix(kept.isPrefix());
    number_.setNegOption(kept.negOption());
    showSample();
}

// The click has already changed the prefix box, which setCurrencySymbol reads; only the other box
// is left to be set here.
void DisplayFormatController::setPrefix(bool on) {
    suffixSwitch_->setChecked(!on);
    setCurrencySymbol();
}

// The prefix box must be set before setCurrencySymbol, which takes the side from that box alone.
void DisplayFormatController::setSuffix(bool on) {
    prefixSwitch_->setChecked(!on);
    setCurrencySymbol();
}

// Writes the number it understood back into the field, even when no number format is being built:
// "abc" turns into 0. The pattern is then changed and read again by the formatter.
void DisplayFormatController::setPrecision(QLineEdit* field) {
    const int n = precisionFromText(field->text().toStdString());
    field->setText(QString::number(n));
    if (kind_ != Kind::number) return;
    resultPattern_ = patternWithPrecision(resultPattern_, n);
    // Setting the format reads the pattern anew, so the choices made outside the pattern are
    // copied first and restored after it.
    const VornNumberFormatter kept = number_;
    number_.setFormat(resultPattern_);
    number_.setCurrencySymbol(kept.currencySymbol());
    number_.setPrefix(kept.isPrefix());
    number_.setNegOption(kept.negOption());
    number_.setDecimalSeparator(kept.decimalSeparator());
    number_.setThousandSeparator(kept.thousandSeparator());
    showSample();
}

// A refused pair beeps and leaves formatter and pattern alone, with the fields reset to the
// formatter's own separators. An accepted pair goes into the formatter but not into
// resultPattern_, which is one reason why apply compares formatter settings and not just patterns.
void DisplayFormatController::setSeparators() {
    const std::string thousand = thousandSeperator_->text().toStdString();
    const std::string decimal = decimalSeperator_->text().toStdString();
    if (decimal.empty() || thousand.empty() || thousand == decimal) {
        // Two separators that could not be told apart would lose digits.
        doBeep();
        thousandSeperator_->setText(qs(number_.thousandSeparator()));
        decimalSeperator_->setText(qs(number_.decimalSeparator()));
        return;
    }
    newNumberBuilder(resultPattern_);
    number_.setThousandSeparator(thousand);
    number_.setDecimalSeparator(decimal);
    showSample();
}

// The colour dialog is shared, so it is hidden only while one of this page's wells is the active
// one; a well elsewhere keeps it open.
void DisplayFormatController::deactivateWells() {
    for (TbColorWell* well : {curColour_, numColour_, sciPerColour_})
        if (TbColorWell::activeWell() == well) TbColorWell::sharedColorDialog().hide();
}

// Keeps the two pointers without owning them, so format and sample must stay alive for as long as
// the page may use them. A null format or sheet leaves the page as it was.
void DisplayFormatController::setCellFormat(Format* format, Sheet* sheetNow, ACell* sample, bool active) {
    if (!format || !sheetNow) return;
    const int idx = format->displayFormat;
    sampCell_ = sample;
    theFormat_ = format;
    if (sample) {
        const Value v = sample->value();
        if (v.type == kValueNumber || v.type == kValueDate) {
            showValue_ = v.number;
            // A plain number still serves as the amount in the negative lists, but not as a date,
            // so the date rows fall back to the current time.
            needsDate_ = v.type != kValueDate;
        } else {
            needsDate_ = true;
        }
        // This comes before the test of active, since an inactive load refreshes just this text.
        sample->setDisplayString(idx);
    }
    if (!active) return;
    const DisplayFormatTable* formats = tableOf(sheetNow);
    const char* name = formats ? formats->nameAtIndex(idx) : nullptr;
    const DisplayFormatter* f = formats ? formats->formatterAtIndex(idx) : nullptr;
    const DisplayFormatPageRow row = pageRowForName(name);
    // Without the flag, selecting the row would run selectType and replace the cell's own pattern
    // with the type's default.
    const bool wasLoading = std::exchange(loading_, true);
    typesScroller_->setCurrentRow(row.row);
    loading_ = wasLoading;
    showBox(boxIndexOf(row.box), row.title);
    resultName_ = row.name;
    // The rows show the sample's amount, which may have changed with this load.
    fillNegativeRows(numericScroller_, numericNegativeForms());
    fillNegativeRows(currencyScroller_, currencyNegativeForms());
    // Without a formatter the page can use, nothing of the previous cell's
    // is left behind: Apply then keeps the cell's index.
    kind_ = Kind::none;
    switch (row.box) {
    case DisplayFormatBox::general: resultPattern_ = "General"; break;
    case DisplayFormatBox::text: newNumberBuilder(resultPattern_ = "TEXT"); break;
    case DisplayFormatBox::date:
    case DisplayFormatBox::time:
        fillDateRows(row.box == DisplayFormatBox::date ? dateScroller_ : timeScroller_,
                     row.box == DisplayFormatBox::date ? "Date" : "Time");
        if (f && f->isDateFormatter()) {
            kind_ = Kind::date;
            datePattern_ = resultPattern_ = f->pattern();
        }
        break;
    default:
        // The cast gives null for a missing formatter as well as for one of another class, and the
        // kind then stays none.
        if (const auto* n = dynamic_cast<const NumberDisplayFormatter*>(f)) {
            // Works on a copy, so edits on the page do not reach the table's entry.
            number_ = n->formatter().copy();
            kind_ = Kind::number;
            resultPattern_ = formats->patternAtIndex(idx);
            loadNumberControls(row.row);
        }
        break;
    }
    if (row.row == 1) setWellFromFormat(numColour_);
    if (row.row == 2) setWellFromFormat(curColour_);
    if (row.row == 3 || row.row == 4) setWellFromFormat(sciPerColour_);
    // A colour picked for the previous cell must not hold for this one.
    keepNeg_ = false;
    showSample();
}

// Writes only the working format. An equal table entry is reused; otherwise one is appended and
// its index taken.
void DisplayFormatController::apply(Sheet& target) {
    if (kind_ == Kind::none || !theFormat_) return;
    DisplayFormatTable* formats = tableOf(&target);
    if (!formats) return;
    // A null number tells findDisplayFormat to look for a date entry.
    const VornNumberFormatter* number = kind_ == Kind::number ? &number_ : nullptr;
    int at = findDisplayFormat(*formats, resultPattern_, resultName_, number);
    if (at < 0) {
        formats->append(resultPattern_, resultName_, kind_ == Kind::number);
        // The new entry is the last one. append receives no formatter settings, so those of the
        // page are copied into the entry afterwards; without that, a later search would not find
        // them equal.
        at = formats->count() - 1;
        if (number)
            if (VornNumberFormatter* entry = formats->numberFormatterAt(at)) *entry = number_.copy();
    }
    theFormat_->displayFormat = at;
}

}  // namespace vorn

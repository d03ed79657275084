#pragma once
// The display-format page of the cell format inspector: a list of types,
// the controls of the chosen type in the detail box, and the pattern, name
// and formatter built from them. The page's text work lives in
// DisplayFormatPatterns.h.
//
// The page works on the inspector's working format and sample cell, which
// it is handed with each load; the sample is a cell of the inspector's own,
// never one of the sheet's store. apply registers the built format in the
// workbook's display-format table, reusing an equal entry (same name,
// pattern and formatter settings), and writes its index into the format.

#include "engine/VornNumberFormatter.h"

#include <QWidget>

#include <functional>
#include <optional>
#include <string>

class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QStackedWidget;

namespace vorn {

class ACell;
class DisplayFormatTable;
class Sheet;
class TbColorWell;
struct Format;

class DisplayFormatController : public QWidget {
public:
    explicit DisplayFormatController(QWidget* parent = nullptr);

    // Loads the inspected cell; with active false only the sample's text is
    // made again.
    void setCellFormat(Format* format, Sheet* sheet, ACell* sample, bool active);
    // Registers the built format (nothing for General, or with nothing
    // usable built) and sets the format's display-format index.
    void apply(Sheet& sheet);
    void deactivateWells();
    // What the page does after each change so the preview follows.
    void setSampleShown(std::function<void()> shown) { sampleShown_ = std::move(shown); }
    // The inspector's sheet, looked up afresh each time (null when gone).
    void setSheetSource(std::function<Sheet*()> source) { sheetSource_ = std::move(source); }

    // The actions of the page's controls.
    void selectType(int row);
    void selectCurrencyNegative(int row);
    void selectGeneralNegative(int row);
    // The formatter of the date (time) list's selected row.
    void selectDateFormat() { selectDateRow(dateScroller_); }
    void selectTimeFormat() { selectDateRow(timeScroller_); }
    void setCurNegColor();
    void setCurrencySymbol();
    void setPrefix(bool on);
    void setSuffix(bool on);
    void setPrecision(QLineEdit* field);
    void setSeparators();

    const std::string& resultPattern() const { return resultPattern_; }
    const std::string& resultName() const { return resultName_; }
    bool hasResult() const { return kind_ != Kind::none; }
    const std::string& boxTitle() const { return boxTitle_; }
    int selectedType() const;

    QListWidget* typesScroller() const { return typesScroller_; }
    QListWidget* numericScroller() const { return numericScroller_; }
    QListWidget* currencyScroller() const { return currencyScroller_; }
    QListWidget* dateScroller() const { return dateScroller_; }
    QListWidget* timeScroller() const { return timeScroller_; }
    QLineEdit* numericPrecision() const { return numericPrecision_; }
    QLineEdit* currencyPrecision() const { return currencyPrecision_; }
    QLineEdit* sciperPrecision() const { return sciperPrecision_; }
    QLineEdit* currencySymb() const { return currencySymb_; }
    QLineEdit* thousandSeperator() const { return thousandSeperator_; }
    QLineEdit* decimalSeperator() const { return decimalSeperator_; }
    QCheckBox* prefixSwitch() const { return prefixSwitch_; }
    QCheckBox* suffixSwitch() const { return suffixSwitch_; }
    TbColorWell* currencyColourWell() const { return curColour_; }

private:
    enum class Kind { none, number, date };
    void build();
    void showBox(int box, const char* title);
    void fillNegativeRows(QListWidget* list, const std::vector<std::string>& forms);
    void fillDateRows(QListWidget* list, const char* prefix);
    void selectDateRow(QListWidget* list);
    void newNumberBuilder(const std::string& pattern);
    void showSample();
    void setWellFromFormat(TbColorWell* well);
    void loadNumberControls(int row);
    void negativeForm(const std::string& pattern, int row, TbColorWell* well, bool numeric);
    Sheet* sheet() const { return sheetSource_ ? sheetSource_() : nullptr; }

    QListWidget* typesScroller_ = nullptr;
    QLabel* detailTitle_ = nullptr;
    QStackedWidget* detailBox_ = nullptr;
    QListWidget* numericScroller_ = nullptr;
    QListWidget* currencyScroller_ = nullptr;
    QListWidget* dateScroller_ = nullptr;
    QListWidget* timeScroller_ = nullptr;
    QCheckBox* prefixSwitch_ = nullptr;
    QCheckBox* suffixSwitch_ = nullptr;
    QLineEdit* currencySymb_ = nullptr;
    QLineEdit* currencyPrecision_ = nullptr;
    QLineEdit* numericPrecision_ = nullptr;
    QLineEdit* thousandSeperator_ = nullptr;
    QLineEdit* decimalSeperator_ = nullptr;
    QLineEdit* sciperPrecision_ = nullptr;
    TbColorWell* curColour_ = nullptr;
    TbColorWell* numColour_ = nullptr;
    TbColorWell* sciPerColour_ = nullptr;

    std::string resultPattern_;
    std::string resultName_;
    std::string boxTitle_;
    Kind kind_ = Kind::none;
    VornNumberFormatter number_;
    std::string datePattern_;

    Format* theFormat_ = nullptr;
    ACell* sampCell_ = nullptr;
    std::function<Sheet*()> sheetSource_;
    double showValue_ = 0.0;
    bool keepNeg_ = false;
    bool needsDate_ = true;
    bool loading_ = false;
    std::function<void()> sampleShown_;
};

}  // namespace vorn

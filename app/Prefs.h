#pragma once
// The modal Preferences panel ("Prefs.nib"): panes chosen by a row of icon
// buttons (tags 224-231, the preference icons), showing the settings of
// the one defaults table (platform/kit/VornDefaults.h) as the settings hold
// them. OK writes only the keys whose control was changed, and sets only
// their globals, so OK with nothing changed leaves the settings file and
// every global as they were; new sheet sizes apply from the next launch.
// Cancel writes nothing.

#include <QDialog>

#include <functional>
#include <map>
#include <string>
#include <string_view>

class QAbstractButton;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QStackedWidget;

namespace vorn {

class UserDefaults;

// Rows or columns of new sheets as stored: at least 32, at most 67108863;
// a text that is not a number stores 32.
std::string prefsSheetSize(std::string_view text);

class Prefs : public QDialog {
public:
    // formatsChanged runs after OK changed the currency, date or time
    // pattern (the application pushes them into the open workbooks).
    Prefs(UserDefaults& defaults, std::function<void()> formatsChanged);
    ~Prefs() override;

    // Loads the controls and runs the panel modally.
    void doPrefs();
    // Loads the controls and shows the panel modally without waiting.
    void openPanel();
    void loadControls();
    void ok();
    void cancel();
    // Shows the pane of the tag; any other tag changes nothing.
    void setCurrentView(int tag);

    QComboBox* units() const { return units_; }
    QLineEdit* curString() const { return curString_; }
    QLineEdit* dateString() const { return dateString_; }
    QLineEdit* timeString() const { return timeString_; }
    QLineEdit* sizeWid() const { return sizeWid_; }
    QLineEdit* sizeHi() const { return sizeHi_; }
    QComboBox* enterPref() const { return enterPref_; }
    QComboBox* returnPref() const { return returnPref_; }
    // The switch of a settings key ("autoExecute", "hidedbpass", ...).
    QCheckBox* switchFor(const std::string& key) const;
    QPushButton* okButton() const { return okButton_; }
    QPushButton* cancelButton() const { return cancelButton_; }
    QAbstractButton* paneButton(int tag) const;
    QGroupBox* currentViewArea() const { return currentViewArea_; }

private:
    // Each key's text as the controls show it now.
    std::map<std::string, std::string> controlTexts() const;
    void applyGlobal(const std::string& key, const std::string& text);

    UserDefaults& defaults_;
    std::function<void()> formatsChanged_;
    QGroupBox* currentViewArea_ = nullptr;
    QStackedWidget* panes_ = nullptr;
    std::map<int, int> paneOfTag_;
    std::map<int, QString> titleOfTag_;
    std::map<int, QAbstractButton*> paneButtons_;
    QComboBox* units_ = nullptr;
    QLineEdit* curString_ = nullptr;
    QLineEdit* dateString_ = nullptr;
    QLineEdit* timeString_ = nullptr;
    QLineEdit* sizeWid_ = nullptr;
    QLineEdit* sizeHi_ = nullptr;
    QComboBox* enterPref_ = nullptr;
    QComboBox* returnPref_ = nullptr;
    std::map<std::string, QCheckBox*> switches_;
    QPushButton* okButton_ = nullptr;
    QPushButton* cancelButton_ = nullptr;
    // What the controls showed when loaded.
    std::map<std::string, std::string> shown_;
};

}  // namespace vorn

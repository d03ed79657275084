#pragma once
// The two step panels of the series generator, built in code: the date
// panel (a matrix of step units, each carrying its date operation code as
// its tag, and an amount field) and the number panel (add or multiply, and
// an amount field). Each opens with an amount of 1 and runs modally; OK
// takes the amount only when it is a finite number the step can use, and
// otherwise keeps the panel open with the field selected. Cancel ends the
// panel with nothing chosen.
//
// Installed as the generator's step provider at launch.

#include "engine/NextManager.h"

#include <optional>
#include <string>

class QButtonGroup;
class QDialog;
class QLineEdit;

namespace vorn {

class NextNib : public StepProvider {
public:
    NextNib();
    ~NextNib() override;
    NextNib(const NextNib&) = delete;
    NextNib& operator=(const NextNib&) = delete;

    bool dateStep(int& op, double& amount) override;
    bool numberStep(int& op, double& amount) override;

    // The button actions.
    void okDateInfo();
    void cancelDateInfo();
    void okNumInfo();
    void cancelNumInfo();

    QDialog* datePanel = nullptr;
    QButtonGroup* dateMatrix = nullptr;
    QLineEdit* timeField = nullptr;
    QDialog* numberPanel = nullptr;
    QButtonGroup* numberType = nullptr;
    QLineEdit* numberField = nullptr;

private:
    bool run(QDialog* panel, QButtonGroup* matrix, QLineEdit* field, int& op, double& amount);
    double amount_ = 1.0;
};

// The amount typed into a step panel's field, read the same way whatever
// the locale; none when the text is not one number.
std::optional<double> readStepAmount(const std::string& text);

}  // namespace vorn

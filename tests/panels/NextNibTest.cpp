// The step panels of smart fill, answered headless while their modal loop
// runs.
#include "panels/NextNib.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QButtonGroup>
#include <QDialog>
#include <QLineEdit>
#include <QTimer>

#include <cmath>
#include <functional>
#include <vector>

namespace vorn {

namespace {

// Runs each step in turn once the panel's modal loop has started.
void whileOpen(std::vector<std::function<void()>> steps) {
    // A zero timer fires only once an event loop runs, so the steps must be queued before the call
    // that opens the panel and blocks. The vector is moved into the lambda because the parameter
    // is gone by then; all steps run within one timeout.
    QTimer::singleShot(0, [steps = std::move(steps)] {
        for (const auto& step : steps) step();
    });
}

}  // namespace

TEST(NextNib, RefusesAmountsItCannotStepByAndKeepsThePanelOpen) {
    NextNib nib;
    std::vector<bool> openAfter;
    whileOpen({
        [&] { EXPECT_EQ(nib.timeField->text(), "1"); },
        [&] {
            // Some of these are no number at all; others read as numbers but are not finite or are
            // far too large. The panel must refuse both kinds.
            for (const char* bad : {"nan", "inf", "-inf", "1e300", "two", ""}) {
                nib.timeField->setText(QString::fromUtf8(bad));
                nib.okDateInfo();
                openAfter.push_back(nib.datePanel->isVisible());
            }
        },
        [&] {
            nib.dateMatrix->button(kNextWeeks)->setChecked(true);
            // Blanks around the amount are accepted.
            nib.timeField->setText(" 2.5 ");
            nib.okDateInfo();
        },
    });
    // A value that is no answer, so the check below shows that dateStep wrote it.
    int op = -5;
    double amount = 0;
    ASSERT_TRUE(nib.dateStep(op, amount));
    // One entry for each of the six refused texts: the panel was still open after every one.
    EXPECT_EQ(openAfter, std::vector<bool>(6, true));
    EXPECT_EQ(op, kNextWeeks);
    EXPECT_EQ(amount, 2.5);

    // The next opening starts from an amount of 1 again.
    whileOpen({[&] { nib.okNumInfo(); }});
    ASSERT_TRUE(nib.numberStep(op, amount));
    EXPECT_EQ(op, kNextAdd);
    EXPECT_EQ(amount, 1.0);
}

TEST(NextNib, CancelChoosesNothing) {
    NextNib nib;
    whileOpen({[&] {
        // A choice and an amount are entered first, to show that cancelling discards them.
        nib.numberType->button(kNextMultiply)->setChecked(true);
        nib.numberField->setText("4");
        nib.cancelNumInfo();
    }});
    int op = 0;
    double amount = 0;
    EXPECT_FALSE(nib.numberStep(op, amount));
    EXPECT_EQ(op, kNextCancelled);
    whileOpen({[&] { nib.cancelDateInfo(); }});
    EXPECT_FALSE(nib.dateStep(op, amount));
    EXPECT_EQ(op, kNextCancelled);
}

TEST(NextNib, AmountsReadTheSameInEveryLocale) {
    EXPECT_EQ(readStepAmount("0.0000001"), 0.0000001);
    EXPECT_EQ(readStepAmount("+3"), 3.0);
    EXPECT_EQ(readStepAmount("-1e3"), -1000.0);
    // A decimal comma is refused outright and not read as 1.
    EXPECT_FALSE(readStepAmount("1,5").has_value());
    EXPECT_FALSE(readStepAmount("1 2").has_value());
    // The reader does return NaN as a value, so turning it away is left to the panel.
    EXPECT_TRUE(std::isnan(*readStepAmount("nan")));
}

}  // namespace vorn

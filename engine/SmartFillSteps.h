#pragma once
// The steps one smart-fill command writes into its NEXT formulas: the
// series generator's panels are asked at most once a command for dates and
// once for numbers, and every fill of the command takes the same answer.

#include <string>

namespace vorn {

struct SmartFillStep {
    bool asked = false;
    int op = 0;
    double increment = 1.0;
};

struct SmartFillSteps {
    SmartFillStep date;
    SmartFillStep number;
};

// The step for a source of that value type: none (op 0, increment 1) but
// for dates and numbers, whose panel is asked when steps holds no answer
// for that kind yet. False when the panel was cancelled.
bool smartFillStepFor(int type, SmartFillSteps& steps, int& op, double& increment);

// The increment as the NEXT formulas write it: six decimals ("1.000000")
// where that reads back to the same number, else the shortest text that
// does ("1e-07").
std::string smartFillIncrementText(double increment);

}  // namespace vorn

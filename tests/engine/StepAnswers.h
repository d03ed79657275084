#pragma once
// A stand-in for the step panels: answers every date or number step with
// what the test set (or cancels), counts the questions, and is installed for
// the life of the object.

#include "engine/NextManager.h"

namespace vorn {

struct StepAnswers : StepProvider {
    bool cancel = false;
    int dateOp = kNextDays, numberOp = kNextAdd;
    double dateAmount = 1.0, numberAmount = 1.0;
    int dateQuestions = 0, numberQuestions = 0;

    StepAnswers() { NextManager::setStepProvider(this); }
    ~StepAnswers() override { NextManager::setStepProvider(nullptr); }
    StepAnswers(const StepAnswers&) = delete;
    StepAnswers& operator=(const StepAnswers&) = delete;

    bool dateStep(int& op, double& amount) override {
        ++dateQuestions;
        op = dateOp;
        amount = dateAmount;
        return !cancel;
    }
    bool numberStep(int& op, double& amount) override {
        ++numberQuestions;
        op = numberOp;
        amount = numberAmount;
        return !cancel;
    }
};

}  // namespace vorn

#pragma once
// A responder for tests: installed for its lifetime (the previous one comes
// back after it), it records every alert and answers each with the next of
// the queued answers, or with the fixed answer once the queue is empty.

#include "platform/kit/AlertPanel.h"
#include "platform/kit/AlertResponder.h"

#include <deque>
#include <vector>

namespace vorn {

class TestAlertResponder : public AlertResponder {
public:
    explicit TestAlertResponder(int answer = AlertDefaultReturn);
    ~TestAlertResponder() override;
    TestAlertResponder(const TestAlertResponder&) = delete;
    TestAlertResponder& operator=(const TestAlertResponder&) = delete;

    void setAnswer(int answer) { answer_ = answer; }
    void queueAnswer(int answer) { queued_.push_back(answer); }

    const std::vector<AlertRequest>& alerts() const { return alerts_; }
    void clear() { alerts_.clear(); }

    int answerAlert(const AlertRequest& alert) override;

private:
    int answer_;
    std::deque<int> queued_;
    std::vector<AlertRequest> alerts_;
    AlertResponder* previous_;
};

}  // namespace vorn

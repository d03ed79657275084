/*
 * Puts itself in place as the alert responder on construction, saves the one it displaced, and
 * hands out queued answers first in, first out.
 */
#include "platform/kit/TestAlertResponder.h"

namespace vorn {

TestAlertResponder::TestAlertResponder(int answer) : answer_(answer), previous_(setAlertResponder(this)) {}

TestAlertResponder::~TestAlertResponder() { setAlertResponder(previous_); }

int TestAlertResponder::answerAlert(const AlertRequest& alert) {
    alerts_.push_back(alert);
    if (queued_.empty()) return answer_;
    const int answer = queued_.front();
    queued_.pop_front();
    return answer;
}

}  // namespace vorn

#pragma once
// Answers alert panels in place of the user. One responder at a time is
// installed for the process; runAlert hands it every alert.

#include <string>

namespace vorn {

struct AlertRequest {
    std::string title;
    std::string message;
    std::string defaultButton;  // as shown: "OK" when the caller gave none
    std::string alternateButton;  // empty: no such button
    std::string otherButton;      // empty: no such button
};

class AlertResponder {
public:
    virtual ~AlertResponder();

    // AlertDefaultReturn, AlertAlternateReturn or AlertOtherReturn.
    virtual int answerAlert(const AlertRequest& alert) = 0;
};

// Installs responder (null: alerts show panels again); returns the one it
// replaced.
AlertResponder* setAlertResponder(AlertResponder* responder);
AlertResponder* currentAlertResponder();

}  // namespace vorn

#pragma once
// The info panel ("About Vorn"): the animated picture and the version
// text, built in code. Hiding or closing the panel stops the animation's
// timer.

#include "app/AnimatedView.h"

#include <QDialog>

#include <string>

class QLabel;

namespace vorn {

// "version 12288.64.0 Beta".
std::string versionText();

// The picture's size.
inline constexpr QSize kAboutPictureSize{400, 260};

class InfoPanel : public QDialog {
public:
    explicit InfoPanel(const AboutImages& images, QWidget* parent = nullptr);

    AnimatedView* view() const { return view_; }
    // The version field (the outlet `vstr`).
    QLabel* vstr() const { return vstr_; }

protected:
    void hideEvent(QHideEvent* event) override;

private:
    AnimatedView* view_;
    QLabel* vstr_;
};

}  // namespace vorn

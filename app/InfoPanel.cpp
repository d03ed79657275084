/*
 * Builds a dialog with the picture above a centred text label, which stays empty until the caller
 * sets it, as doInfoPanel does with versionText() before showing the panel.
 */
#include "app/InfoPanel.h"

#include <QLabel>
#include <QVBoxLayout>

#include <cstdio>

namespace vorn {

std::string versionText() {
    char text[64];
    std::snprintf(text, sizeof text, "version %d.%d.%d Beta", 12288, 64, 0);
    return text;
}

InfoPanel::InfoPanel(const AboutImages& images, QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Info"));
    auto* layout = new QVBoxLayout(this);
    // Holds the panel at its contents' size, so the user cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    view_ = new AnimatedView(kAboutPictureSize, images, this);
    layout->addWidget(view_);
    vstr_ = new QLabel(this);
    vstr_->setAlignment(Qt::AlignCenter);
    layout->addWidget(vstr_);
}

void InfoPanel::hideEvent(QHideEvent* event) {
    if (view_->isAnimated()) view_->animateIt(false);
    QDialog::hideEvent(event);
}

}  // namespace vorn

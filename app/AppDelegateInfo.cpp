// The info panel of the application delegate.
#include "app/AppDelegate.h"

#include "app/InfoPanel.h"

#include <QLabel>

namespace vorn {

void AppDelegate::doInfoPanel() {
    if (!infoPanel_) infoPanel_ = std::make_unique<InfoPanel>(aboutImages());
    infoPanel_->vstr()->setText(QString::fromStdString(versionText()));
    infoPanel_->show();
    infoPanel_->raise();
    infoPanel_->activateWindow();
}

}  // namespace vorn

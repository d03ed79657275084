/*
 * Turns an import's progress into a bar and answers whether to go on. Each step() moves the bar
 * and runs pending events under a filter living only for that call. Both the filter and the Stop
 * button end in stopped_, which is never cleared.
 */
#include "app/ImportProgress.h"

#include "window/ScriptStopWatch.h"

#include <QCoreApplication>
#include <QEvent>
#include <QProgressDialog>
#include <QString>
#include <QWidget>

#include <algorithm>

namespace vorn {

namespace {

constexpr int kSteps = 1000;

class ImportInputFilter : public QObject {
public:
    ImportInputFilter(QWidget* panel, bool& stopped) : panel_(panel), stopped_(stopped) {}

    // Key presses are filtered even when aimed at the panel, while other events pass for the
    // widgets inside it.
    bool eventFilter(QObject* watched, QEvent* event) override {
        // The panel's Stop button still takes its click.
        if (event->type() != QEvent::KeyPress)
            if (auto* widget = qobject_cast<QWidget*>(watched); widget && panel_->isAncestorOf(widget))
                return QObject::eventFilter(watched, event);
        return dropInputDuringRun(event, stopped_) || QObject::eventFilter(watched, event);
    }

private:
    QWidget* panel_;
    bool& stopped_;
};

}  // namespace

ImportProgress::ImportProgress(const std::string& fileName, QWidget* parent)
    : panel_(std::make_unique<QProgressDialog>(QStringLiteral("Importing %1…").arg(QString::fromStdString(fileName)),
                                               QStringLiteral("Stop"), 0, kSteps, parent)) {
    panel_->setWindowTitle(QStringLiteral("Import"));
    panel_->setWindowModality(Qt::ApplicationModal);
    panel_->setMinimumDuration(500);
    // Otherwise a full bar would reset and hide the panel by itself.
    panel_->setAutoClose(false);
    panel_->setAutoReset(false);
    panel_->setValue(0);
}

ImportProgress::~ImportProgress() = default;

bool ImportProgress::step(std::uint64_t done, std::uint64_t total) {
    if (stopped_) return false;
    // Multiplies before dividing to keep the fraction: 512 of 2048 gives 250. A done beyond total
    // stays at 1000, and a zero total gives 0.
    const int value = total == 0 ? 0 : static_cast<int>(std::min<std::uint64_t>(done, total) * kSteps / total);
    QCoreApplication* app = QCoreApplication::instance();
    if (app) {
        ImportInputFilter filter(panel_.get(), stopped_);
        // Installed before setValue, which itself runs events for a modal dialog.
        app->installEventFilter(&filter);
        // Shows the panel once the import has run long enough, and lets it
        // and the windows repaint.
        panel_->setValue(value);
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        app->removeEventFilter(&filter);
    }
    if (panel_->wasCanceled()) stopped_ = true;
    return !stopped_;
}

}  // namespace vorn

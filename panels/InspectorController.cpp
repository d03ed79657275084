/*
 * Keeps one tool window that the inspector pages take turns filling. The controller lives in a
 * function static that stays empty until shared() is first called. A page passes its view to
 * showPage, which swaps it into the box below the button row; the view is only lent, so it is
 * detached again before the window is deleted. Moves and resizes of the visible window save its
 * frame, which is read back when the window is next built.
 */
#include "panels/InspectorController.h"

#include "panels/FrontWorkbookCommand.h"
#include "panels/InspectorMatrix.h"
#include "panels/PanelFrame.h"

#include <QCloseEvent>
#include <QVBoxLayout>

namespace vorn {

namespace {

constexpr const char* kFrameName = "Vorn3InspectorWindow";
const QRect kPlainInspectorFrame(600, 80, 360, 480);

std::unique_ptr<InspectorController>& sharedController() {
    static std::unique_ptr<InspectorController> controller;
    return controller;
}

// Keeps its frame when the user moves, resizes or closes it.
class PlainInspectorWindow : public QWidget {
public:
    explicit PlainInspectorWindow(std::function<void()> saveFrame)
        : QWidget(nullptr, Qt::Tool), saveFrame_(std::move(saveFrame)) {}

protected:
    void moveEvent(QMoveEvent* event) override {
        QWidget::moveEvent(event);
        // Only a visible window writes its frame; geometry set while it is hidden, as in the
        // controller's constructor, is not saved at that point.
        if (isVisible()) saveFrame_();
    }
    void resizeEvent(QResizeEvent* event) override {
        QWidget::resizeEvent(event);
        if (isVisible()) saveFrame_();
    }

private:
    std::function<void()> saveFrame_;
};

QRect savedFrame() { return savedPanelFrame(kFrameName).value_or(kPlainInspectorFrame); }

}  // namespace

InspectorController& InspectorController::shared() {
    std::unique_ptr<InspectorController>& controller = sharedController();
    if (!controller) controller.reset(new InspectorController());
    return *controller;
}

InspectorController* InspectorController::existing() { return sharedController().get(); }

void InspectorController::destroyShared() { sharedController().reset(); }

InspectorController::InspectorController() {
    window_ = new PlainInspectorWindow([this] { saveFrame(); });
    window_->setObjectName(QStringLiteral("Vorn3InspectorWindow"));
    window_->setWindowTitle(QStringLiteral("Inspector"));
    auto* column = new QVBoxLayout(window_);
    matrix_ = new InspectorMatrix(window_);
    // Left-aligned so the row keeps its own width; stretched, the layout would spread the buttons
    // away from their tool tip covers, which sit at fixed positions.
    column->addWidget(matrix_, 0, Qt::AlignLeft);
    box_ = new QWidget(window_);
    boxLayout_ = new QVBoxLayout(box_);
    boxLayout_->setContentsMargins(0, 0, 0, 0);
    column->addWidget(box_, 1);
    window_->setGeometry(savedFrame());
}

InspectorController::~InspectorController() {
    // A page's view belongs to its panel, which outlives the window.
    if (content_) {
        // Detaching comes before the delete below, because Qt deletes a widget's children with it.
        // content_ is already null if the view was destroyed first.
        boxLayout_->removeWidget(content_);
        content_->hide();
        content_->setParent(nullptr);
    }
    delete window_;
}

void InspectorController::startInspectorsForBook(WorkbookMgr* book) {
    if (!existing()) {
        InspectorController& controller = shared();
        (void)book;
        sendToFrontWorkbook("globalFormatInspector:", nullptr);
        controller.window_->show();
    }
    existing()->window_->show();
    existing()->window_->raise();
}

void InspectorController::close() {
    if (InspectorController* controller = existing()) controller->window_->hide();
}

void InspectorController::enableMatrix() {
    if (InspectorController* controller = existing()) controller->matrix_->setMatrixEnabled(true);
}

void InspectorController::disableMatrix() {
    if (InspectorController* controller = existing()) controller->matrix_->setMatrixEnabled(false);
}

void InspectorController::showPage(QWidget* view, const void* owner, const std::string& title) {
    if (content_ && content_ != view) {
        boxLayout_->removeWidget(content_);
        content_->hide();
        content_->setParent(nullptr);
    }
    // A view already in the box is neither reparented nor added twice; showing it again only
    // renews the owner, title and stacking. A null view leaves the box empty.
    if (view && content_ != view) {
        view->setParent(box_);
        boxLayout_->addWidget(view);
    }
    content_ = view;
    // setParent hides a widget, so the view has to be shown explicitly after its move into the
    // box.
    if (view) view->show();
    owner_ = owner;
    window_->setWindowTitle(QString::fromStdString(title));
    window_->show();
    window_->raise();
}

void InspectorController::saveFrame() const {
    savePanelFrame(kFrameName, window_->geometry());
}

}  // namespace vorn

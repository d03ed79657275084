#pragma once
// The one shared inspector window ("PlainInspector"): a tool window with
// the row of inspector buttons over a box that holds the view of the page
// shown last. Made by the first operation that needs it and kept until the
// program ends; closing it only hides it. Its frame is kept in the user
// defaults under "Vorn3InspectorWindow".
//
// A page shows itself with showPage: its view goes into the box (replacing
// the one before, so exactly one page is visible), the window keeps the
// page as its owner, takes the page's title and comes to the front.

#include <QPointer>
#include <QWidget>

#include <memory>
#include <string>

class QVBoxLayout;

namespace vorn {

class InspectorMatrix;
class WorkbookMgr;

class InspectorController {
public:
    // The shared controller, made on first use.
    static InspectorController& shared();
    // Null until made.
    static InspectorController* existing();
    // For tests: drops the shared controller and its window.
    static void destroyShared();

    static QWidget* inspectorWindow() { return shared().window_; }
    static QWidget* inspectorBox() { return shared().box_; }
    static InspectorMatrix* inspectorMatrix() { return shared().matrix_; }

    // "Open Inspectors": the first time makes the window and asks the
    // workbook for its Sheet Inspector; later only brings the window front.
    static void startInspectorsForBook(WorkbookMgr* book);
    // Hides the window when it exists.
    static void close();
    static void enableMatrix();
    static void disableMatrix();

    // The five steps by which a page shows itself.
    void showPage(QWidget* view, const void* owner, const std::string& title);
    QWidget* contentView() const { return content_; }
    const void* owner() const { return owner_; }

    ~InspectorController();

private:
    InspectorController();
    void saveFrame() const;

    QWidget* window_ = nullptr;
    QWidget* box_ = nullptr;
    QVBoxLayout* boxLayout_ = nullptr;
    InspectorMatrix* matrix_ = nullptr;
    QPointer<QWidget> content_;
    const void* owner_ = nullptr;
};

}  // namespace vorn

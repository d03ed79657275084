#pragma once
// The window of a tool bar (what "Toolbar.nib" held): it tells its tool bar
// when it is resized and when it closes. Closing only hides it; the tool
// bar brings the same window back.

#include <QWidget>

namespace vorn {

class ToolBar;

class ToolBarWindow : public QWidget {
public:
    explicit ToolBarWindow(ToolBar& owner);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    ToolBar& owner_;
};

}  // namespace vorn

#pragma once
// A framed, coloured panel around one content view, with an optional row of
// named tabs along its bottom edge. A workbook window shows its sheets'
// tabs with it, the tool bar its tool sets, the report panel just the
// frame. A click selects a tab and tells the manager; a double click edits
// the tab's name in place, refusing a name another tab has or one its
// manager refuses. The view knows nothing of what the tabs stand for.
//
// Geometry is worked out in unflipped coordinates (origin bottom left, y
// up), the coordinates the tab and frame procedures draw in.

#include "view/TabObject.h"

#include <QColor>
#include <QRectF>
#include <QWidget>

#include <memory>
#include <string>
#include <vector>

class QLineEdit;

namespace vorn {

class MgrObject;

class InspectorView : public QWidget {
public:
    explicit InspectorView(QWidget* parent = nullptr);
    ~InspectorView() override;

    // Inserts a tab (index clamped to the row), shows the tab row, takes
    // the manager (not owned) and selects the new tab. Every tab widens to
    // fit the title.
    void addTab(const std::string& title, int orientation, MgrObject* mgr, int index);
    // Out-of-range indexes are ignored. The selection stays where it was:
    // the manager selects another tab itself.
    void deleteTabAt(int index);
    void deleteAllTabs();
    void selectTabAt(int index);
    // The tab's title; null for an index out of range.
    const std::string* nameAtLocation(int index) const;
    void setName(const std::string& name, int location);

    // The tone of the tabs and panel: 1 darker, 2 as is, 3 brighter. Each
    // call works from the base colour, so the tone does not compound.
    void setSheetGray(int tone);
    InspectorView* setBkgGray(int tone);
    InspectorView* setHasTabs(bool on);
    InspectorView* setOrient(int side);
    // The panel's base colour; the tone is applied on top of it.
    void setBaseColor(const QColor& color);

    // Shows the view inside the panel at the content rectangle. The old
    // content view is hidden; it stays a child of this view (and goes with
    // it) unless its owner takes it back.
    void setContentView(QWidget* view);
    QWidget* contentView() const { return contentView_; }
    // The content rectangle in widget coordinates.
    QRect contentFrame() const;
    // The toned colour of the tabs and panel.
    QColor color() const;

    // Opens the rename field over the tab (rect: the tab's hit rectangle).
    void editTab(int index, const QRectF& rect);

    int tabCount() const { return static_cast<int>(tabArray_.size()); }
    const TabObject& tabAt(int index) const { return *tabArray_[static_cast<std::size_t>(index)]; }
    float tabWidth() const { return tabWidth_; }
    int lastTab() const { return lastTab_; }
    bool hasTabs() const { return hasTabs_; }
    bool isEditing() const { return isEditing_; }
    QLineEdit* titleField() const { return titleField_; }
    // How many tabs fit across the view (no more than there are).
    int shownTabCount() const;
    // A title's width in the system font of size 12.
    static float titleWidth(const std::string& title);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void click(const QPointF& widgetPoint, int clickCount);
    void layoutContent();
    void applyTone();
    void widenFor(const std::string& title);
    // The rename field's text is accepted unless another tab has it.
    void endEditing();

    QWidget* contentView_ = nullptr;
    QRectF contentRect_;  // unflipped
    int sheetGray_ = 3;
    int bkgGray_ = 3;
    float baseR_ = 0, baseG_ = 0, baseB_ = 0;
    float r_ = 0, g_ = 0, b_ = 0;
    bool hasTabs_ = false;
    int orientation_ = 2;
    std::vector<std::unique_ptr<TabObject>> tabArray_;
    float tabWidth_ = 100.0f;
    int firstTab_ = 0;
    MgrObject* aMgr_ = nullptr;
    int lastTab_ = 0;
    QLineEdit* titleField_ = nullptr;
    bool isEditing_ = false;
    bool endingEdit_ = false;
};

}  // namespace vorn

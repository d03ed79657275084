#pragma once
// A workbook window stand-in for the ruler and scroll view tests: a sheet of
// 100 rows and 40 columns (72 by 18 points each), a plain content view of the
// sheet's size that counts its paintings, and the scroll view of a workbook
// window around it (rulers of 18 and 45 points), shown offscreen at 600 by
// 400 points. The hooks record every selection the rulers start.

#include "ViewTestSupport.h"

#include "engine/Sheet.h"
#include "view/SyncScrollView.h"

#include <QMouseEvent>
#include <QWidget>

#include <string>
#include <vector>

namespace vorn {

class CountingView : public QWidget {
public:
    int paints = 0;

protected:
    void paintEvent(QPaintEvent*) override { ++paints; }
};

class ScrollViewFixture : public DrawingFixture {
protected:
    ScrollViewFixture();
    ~ScrollViewFixture() override;

    static CellAddress at(std::uint32_t row, std::uint32_t col) { return makeAddress(row, col); }
    static std::string cellText(CellAddress a);

    // Mouse gestures through QTest, points in the widget's coordinates.
    static void press(QWidget* w, QPoint p, Qt::KeyboardModifiers m = Qt::NoModifier);
    static void move(QWidget* w, QPoint p, Qt::KeyboardModifiers m = Qt::NoModifier);
    static void release(QWidget* w, QPoint p, Qt::KeyboardModifiers m = Qt::NoModifier);
    static void drag(QWidget* w, QPoint from, QPoint to, Qt::KeyboardModifiers m = Qt::NoModifier);
    // A point of one widget in another's coordinates.
    static QPoint mapped(QWidget* from, QWidget* to, QPoint p) { return to->mapFromGlobal(from->mapToGlobal(p)); }

    void scrollTo(int x, int y);
    // The top-left corner of the cell area (content view) in the scroll view.
    QPoint cellAreaOrigin() const;

    Sheet sheet;
    QWidget window;
    SyncScrollView* scroll = nullptr;
    CountingView* content = nullptr;
    std::vector<std::string> selections;
    CellAddress rangeStart = CellAddress::none();
    CellAddress rangeEnd = CellAddress::none();
    int beeps = 0;
};

}  // namespace vorn

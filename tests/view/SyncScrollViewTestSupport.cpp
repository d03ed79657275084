/*
 * Builds and tears down the scroll view fixture and supplies its mouse gestures. The constructor
 * fills the sheet first, because the content view takes its size from it, then installs the hooks
 * before the document view and the rulers. The hooks read the fixture's range fields when they are
 * called, so a test can change the range at any time, and they write each selection step as text
 * for comparison.
 */
#include "SyncScrollViewTestSupport.h"

#include "engine/ReferenceText.h"
#include "platform/foundation/Environment.h"
#include "view/SizeUnits.h"

#include <QApplication>
#include <QScrollBar>
#include <QTest>

namespace vorn {

ScrollViewFixture::ScrollViewFixture() {
    sheet.init();
    sheet.setMaxNumberOfRows(100);
    sheet.setMaxNumberOfColumns(40);
    setUnitsFromSetting("Points");
    Environment::shared().setBeepHandler([this] { ++beeps; });

    window.resize(600, 400);
    scroll = new SyncScrollView(&window);
    scroll->setGeometry(0, 0, 600, 400);
    content = new CountingView;
    content->resize(int(sheet.totalWidth()) + 1, int(sheet.totalHeight()) + 1);

    SyncScrollView::DocumentHooks hooks;
    hooks.sheet = [this] { return &sheet; };
    hooks.currentRange = [this](CellAddress& start, CellAddress& end) {
        start = rangeStart;
        end = rangeEnd;
    };
    hooks.setupSelect = [this](CellAddress a, CellAddress m, CellAddress o) {
        selections.push_back("setup " + cellText(a) + " " + cellText(m) + " " + cellText(o));
    };
    hooks.nextSelection = [this](CellAddress c) { selections.push_back("next " + cellText(c)); };
    hooks.endSelection = [this](CellAddress a, CellAddress m, Qt::KeyboardModifiers, bool) {
        selections.push_back("end " + cellText(a) + " " + cellText(m));
    };
    scroll->setDocumentHooks(std::move(hooks));
    scroll->setDocumentView(content);
    scroll->setupWorkbookRulers();
    window.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
    QApplication::processEvents();
}

ScrollViewFixture::~ScrollViewFixture() {
    // The hooks hand out the sheet, so the scroll view goes before the sheet is freed. Deleting it
    // here also takes it out of the window's children, so the window does not delete it again.
    delete scroll;
    Environment::shared().setBeepHandler(nullptr);
    setUnitsFromSetting("");
    sheet.free();
}

std::string ScrollViewFixture::cellText(CellAddress a) {
    if (a.isNone()) return "none";
    char text[32];
    adToStr(a, text, sizeof text);
    return text;
}

void ScrollViewFixture::press(QWidget* w, QPoint p, Qt::KeyboardModifiers m) {
    QTest::mousePress(w, Qt::LeftButton, m, p);
}

void ScrollViewFixture::move(QWidget* w, QPoint p, Qt::KeyboardModifiers) { QTest::mouseMove(w, p); }

void ScrollViewFixture::release(QWidget* w, QPoint p, Qt::KeyboardModifiers m) {
    QTest::mouseRelease(w, Qt::LeftButton, m, p);
}

void ScrollViewFixture::drag(QWidget* w, QPoint from, QPoint to, Qt::KeyboardModifiers m) {
    press(w, from, m);
    // The stop halfway gives the widget two moves with the button down, as a real drag does,
    // instead of one jump to the end.
    move(w, (from + to) / 2, m);
    move(w, to, m);
    release(w, to, m);
}

void ScrollViewFixture::scrollTo(int x, int y) {
    scroll->horizontalScrollBar()->setValue(x);
    scroll->verticalScrollBar()->setValue(y);
}

QPoint ScrollViewFixture::cellAreaOrigin() const { return scroll->contentClip()->geometry().topLeft(); }

}  // namespace vorn

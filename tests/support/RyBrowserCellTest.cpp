#include "support/RyBrowserCell.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QListView>
#include <QStandardItemModel>
#include <QTest>

#include <vector>

namespace vorn {

namespace {

// Records each cell it is told about with the cell's text at that moment.
class EditRecorder : public Alertable {
public:
    std::vector<std::pair<RyBrowserCell*, QString>> told;
    void cellDidEdit(RyBrowserCell* cell) override { told.emplace_back(cell, cell->text()); }
};

struct Browser {
    QStandardItemModel model;
    QListView view;
    RyBrowserCellDelegate delegate;
    RyBrowserCell* first = new RyBrowserCell("Report 1");
    RyBrowserCell* second = new RyBrowserCell("Report 2");

    Browser() {
        model.appendRow(first);
        model.appendRow(second);
        view.setModel(&model);
        view.setItemDelegate(&delegate);
        view.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&view));
    }

    // Edits a cell in place: types the text and ends the edit with Return.
    void editTo(RyBrowserCell* cell, const QString& text) {
        const QModelIndex index = cell->index();
        view.setCurrentIndex(index);
        view.edit(index);
        // The open editor has the focus; an ended one may linger hidden until deleted.
        auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        ASSERT_NE(editor, nullptr);
        editor->selectAll();
        QTest::keyClicks(editor, text);
        QTest::keyClick(editor, Qt::Key_Return);
        QApplication::processEvents();
    }
};

TEST(RyBrowserCell, AnEditThatEndsTellsTheAlertObjectAfterTheValueIsSet) {
    Browser b;
    EditRecorder recorder;
    EXPECT_EQ(b.first->setWillAlert(&recorder), b.first);
    EXPECT_EQ(b.first->willAlert(), &recorder);
    EXPECT_FALSE(b.first->isScrollable());

    b.editTo(b.first, "Summary");
    ASSERT_EQ(recorder.told.size(), 1u);
    EXPECT_EQ(recorder.told[0].first, b.first);
    EXPECT_EQ(recorder.told[0].second, "Summary");
    EXPECT_TRUE(b.first->isScrollable());  // and stays so

    b.editTo(b.first, "Totals");
    ASSERT_EQ(recorder.told.size(), 2u);
    EXPECT_EQ(recorder.told[1].second, "Totals");
}

TEST(RyBrowserCell, CellsWithoutAnAlertObjectOrNotEditedInPlaceTellNobody) {
    Browser b;
    EditRecorder recorder;
    b.editTo(b.second, "Quarterly");  // no alert object
    EXPECT_EQ(b.second->text(), "Quarterly");

    // Changed by some other route: never made scrollable, never reported.
    b.first->setWillAlert(&recorder);
    b.first->setText("Renamed");
    EXPECT_FALSE(b.first->isScrollable());
    EXPECT_TRUE(recorder.told.empty());

    // Cleared again: the edit ends and nobody is told.
    b.first->setWillAlert(nullptr);
    b.editTo(b.first, "Again");
    EXPECT_EQ(b.first->text(), "Again");
    EXPECT_TRUE(recorder.told.empty());

    // The default answer of any object is to do nothing.
    Alertable plain;
    b.first->setWillAlert(&plain);
    b.editTo(b.first, "Quiet");
    EXPECT_EQ(b.first->text(), "Quiet");
}

}  // namespace

}  // namespace vorn

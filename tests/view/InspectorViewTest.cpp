/*
 * Exercises a tabbed panel through mouse and key events: choosing, renaming, adding and deleting
 * tabs, the tone of the panel, and the placing of its content. A tab is added together with a
 * manager, to which the view passes selections and accepted renames; a recording manager keeps
 * them for comparison. The fixture starts with eight tabs, S1 to S8, in a view with room for six.
 */
#include "ViewTestSupport.h"

#include "platform/kit/TestAlertResponder.h"
#include "view/InspectorView.h"
#include "view/MgrObject.h"

#include <QImage>
#include <QLineEdit>
#include <QTest>

#include <string>
#include <vector>

namespace vorn {

namespace {

// Keeps the calls in order, so a test can check what the view reported and also that it reported
// nothing more.
class RecordingMgr : public MgrObject {
public:
    void selectSheet(int index) override { selected.push_back(index); }
    void nameChangedAt(int index, const std::string& name) override {
        renamed.push_back(std::to_string(index) + ":" + name);
    }
    std::vector<int> selected;
    std::vector<std::string> renamed;
};

class InspectorViewTest : public ::testing::Test {
protected:
    InspectorViewTest() {
        view.resize(650, 200);
        // The last argument is the position to insert at, so the tabs end up in the order of their
        // names.
        for (int i = 0; i < 8; ++i) view.addTab("S" + std::to_string(i + 1), 2, &mgr, i);
        view.show();
    }
    // A point on shown tab i, in widget coordinates (the row is at the bottom).
    QPoint onTab(int i) const {
        // With tabs 100 wide and a view 200 high, tab 2 gives the point (250, 185).
        return QPoint(static_cast<int>(i * view.tabWidth() + view.tabWidth() / 2), view.height() - 15);
    }

    RecordingMgr mgr;
    TestAlertResponder alerts;
    // Its tabs were given a pointer to mgr, so it is declared after mgr and destroyed before it.
    InspectorView view;
};

TEST_F(InspectorViewTest, AClickChoosesTheTabUnderItAmongThoseThatFit) {
    ASSERT_EQ(view.tabWidth(), 100.0f);
    // A width of 650 holds six whole tabs of 100, and the half tab that would remain is not shown.
    EXPECT_EQ(view.shownTabCount(), 6);
    EXPECT_EQ(view.lastTab(), 7);  // a new tab is selected

    QTest::mouseClick(&view, Qt::LeftButton, {}, onTab(2));
    EXPECT_EQ(mgr.selected, std::vector<int>{2});
    EXPECT_EQ(view.lastTab(), 2);
    EXPECT_TRUE(view.tabAt(2).selected);
    EXPECT_FALSE(view.tabAt(7).selected);

    // The seventh tab does not fit; above the tab row is the panel.
    QTest::mouseClick(&view, Qt::LeftButton, {}, QPoint(625, view.height() - 15));
    QTest::mouseClick(&view, Qt::LeftButton, {}, QPoint(50, 60));
    EXPECT_EQ(mgr.selected, std::vector<int>{2});
    EXPECT_FALSE(view.isEditing());
}

TEST_F(InspectorViewTest, ADoubleClickRenamesInPlaceAndRefusesAnotherTabsName) {
    // A double click also selects the tab. It then opens the title field over it with the whole
    // name selected, so that typing replaces the name.
    QTest::mouseDClick(&view, Qt::LeftButton, {}, onTab(1));
    ASSERT_TRUE(view.isEditing());
    EXPECT_EQ(view.lastTab(), 1);
    EXPECT_EQ(mgr.selected.back(), 1);
    QLineEdit* field = view.titleField();
    EXPECT_TRUE(field->isVisible());
    EXPECT_EQ(field->text(), "S2");
    EXPECT_EQ(field->selectedText(), "S2");
    // Over the tab that is being renamed.
    EXPECT_GE(field->geometry().left(), 100);
    EXPECT_LE(field->geometry().right(), 200);
    EXPECT_GT(field->geometry().top(), view.height() - 35);

    // Tab 0 already has this name. The refusal raises an alert, keeps the field open and tells the
    // manager nothing.
    field->setText("S1");
    QTest::keyClick(field, Qt::Key_Return);
    ASSERT_EQ(alerts.alerts().size(), 1u);
    EXPECT_EQ(alerts.alerts()[0].title, "Invalid Name");
    EXPECT_EQ(alerts.alerts()[0].message, "Tab's must have unique names");
    EXPECT_TRUE(view.isEditing());
    EXPECT_TRUE(mgr.renamed.empty());
    // Clicks are ignored while the name is edited.
    QTest::mouseClick(&view, Qt::LeftButton, {}, onTab(4));
    EXPECT_EQ(view.lastTab(), 1);

    field->setText("Data");
    QTest::keyClick(field, Qt::Key_Return);
    EXPECT_FALSE(view.isEditing());
    EXPECT_FALSE(field->isVisible());
    EXPECT_EQ(*view.nameAtLocation(1), "Data");
    EXPECT_EQ(mgr.renamed, std::vector<std::string>{"1:Data"});
}

TEST_F(InspectorViewTest, EscapeKeepsTheTabsName) {
    QTest::mouseDClick(&view, Qt::LeftButton, {}, onTab(0));
    ASSERT_TRUE(view.isEditing());
    view.titleField()->setText("Other");
    // Escape has to drop the new text and close the field without the manager hearing of it.
    QTest::keyClick(view.titleField(), Qt::Key_Escape);
    EXPECT_FALSE(view.isEditing());
    EXPECT_EQ(*view.nameAtLocation(0), "S1");
    EXPECT_TRUE(mgr.renamed.empty());
}

TEST_F(InspectorViewTest, TheToneIsWorkedOutFromTheBaseColourEachTime) {
    view.setBaseColor(QColor::fromRgbF(0.5f, 0.4f, 0.2f));
    // Tone 3 takes 0.5 to 0.55, a factor of 1.1, and tone 1 halves it to 0.25. Starting from the
    // current colour instead of the base would give 0.605 on the second call.
    view.setSheetGray(3);
    const QColor once = view.color();
    view.setSheetGray(3);
    EXPECT_EQ(view.color(), once);
    EXPECT_NEAR(once.redF(), 0.55, 0.002);
    EXPECT_NEAR(once.greenF(), 0.44, 0.002);
    view.setSheetGray(1);
    EXPECT_NEAR(view.color().redF(), 0.25, 0.002);
    view.setSheetGray(3);
    EXPECT_EQ(view.color(), once);
    EXPECT_NEAR(view.tabAt(4).r, 0.55f, 0.002f);
    // A bright colour stays a colour.
    view.setBaseColor(QColor::fromRgbF(0.95f, 0.95f, 0.95f));
    EXPECT_FLOAT_EQ(view.color().redF(), 1.0f);
}

TEST_F(InspectorViewTest, TabsWidenToTheLongestTitleAndNeverShrink) {
    const std::string wide = "A rather long name for one sheet";
    view.addTab(wide, 2, &mgr, 0);
    // All tabs share one width, the longest title plus 18, and it stays at 100 while the titles
    // are short.
    const float width = InspectorView::titleWidth(wide) + 18.0f;
    ASSERT_GT(width, 100.0f);
    EXPECT_FLOAT_EQ(view.tabWidth(), width);
    EXPECT_EQ(view.lastTab(), 0);
    EXPECT_EQ(*view.nameAtLocation(1), "S1");
    // The previously selected tab moved up with the insertion and is no
    // longer drawn as selected.
    for (int i = 1; i < view.tabCount(); ++i) EXPECT_FALSE(view.tabAt(i).selected) << i;
    // Removing the long title leaves the width as it is. Position 42 does not exist and is
    // ignored, as is the renaming at 99 further down.
    view.deleteTabAt(0);
    view.deleteTabAt(42);
    EXPECT_EQ(view.tabCount(), 8);
    EXPECT_FLOAT_EQ(view.tabWidth(), width);
    EXPECT_EQ(view.nameAtLocation(8), nullptr);
    view.setName("X", 99);
    EXPECT_EQ(*view.nameAtLocation(7), "S8");
}

TEST_F(InspectorViewTest, ThePanelHoldsTheContentAboveTheTabs) {
    auto* content = new QWidget;
    content->setGeometry(0, 0, 10, 10);
    view.setContentView(content);
    view.resize(400, 300);
    EXPECT_EQ(content->parentWidget(), &view);
    // The margins are 5 at the sides and 10 at the top, with 25 kept below for the tabs: 300 - 10
    // - 25 = 265. Without tabs the margin is 5 all round.
    EXPECT_EQ(content->geometry(), QRect(5, 10, 390, 265));
    EXPECT_EQ(view.contentFrame(), content->geometry());
    view.setHasTabs(false);
    EXPECT_EQ(content->geometry(), QRect(5, 5, 390, 290));
}

TEST_F(InspectorViewTest, PaintsTheSelectedTabInThePanelColour) {
    view.setBaseColor(QColor::fromRgbF(0.3f, 0.6f, 0.9f));
    // Tone 2 leaves the base colour unchanged, so the pixels can be compared with 0.3, 0.6 and 0.9
    // directly.
    view.setSheetGray(2);
    QTest::mouseClick(&view, Qt::LeftButton, {}, onTab(1));
    const QImage image = view.grab().toImage();
    // Inside the selected tab, below its title, and inside the panel.
    const QColor tab = image.pixelColor(180, view.height() - 7);
    EXPECT_NEAR(tab.redF(), 0.3, 0.03);
    EXPECT_NEAR(tab.blueF(), 0.9, 0.03);
    const QColor panel = image.pixelColor(300, 60);
    EXPECT_NEAR(panel.greenF(), 0.6, 0.03);
    // Other tabs are darker.
    const QColor other = image.pixelColor(380, view.height() - 7);
    EXPECT_LT(other.blueF(), 0.8);
}

}  // namespace

}  // namespace vorn

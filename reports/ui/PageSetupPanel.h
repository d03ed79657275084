#pragma once
// The page setup the Report panel shows where the platform's page-layout
// dialog cannot run (no printer of the system's own): paper, orientation,
// a unit of its own and the four margin lines' positions in that unit, with
// two decimals. Changing the unit keeps the margins' lengths; choosing a
// paper puts every line an inch inside its edge. The program's own unit
// setting is not touched.

#include <QDialog>

#include <array>
#include <functional>

class QComboBox;
class QLineEdit;

namespace vorn {

class PageSetupPanel : public QDialog {
public:
    // Paper and margin positions in points.
    PageSetupPanel(double width, double height, const std::array<double, 4>& margins, QWidget* parent = nullptr);

    QComboBox* paperMenu() const { return paper_; }
    QComboBox* orientationMenu() const { return orientation_; }
    QComboBox* unitMenu() const { return unit_; }
    // Rows 0 to 3: left, right, top, bottom.
    QLineEdit* marginField(int row) const { return margins_[static_cast<std::size_t>(row)]; }

    double paperWidth() const;
    double paperHeight() const;
    // Left, right, top and bottom in points.
    std::array<double, 4> marginPoints() const;

private:
    void unitChanged();
    void changePaper();
    double unitPoints() const;

    QComboBox* paper_ = nullptr;
    QComboBox* orientation_ = nullptr;
    QComboBox* unit_ = nullptr;
    std::array<QLineEdit*, 4> margins_{};
    double shownUnit_ = 72.0;
    double customWidth_ = 612.0;
    double customHeight_ = 792.0;
};

// Answers QDialog::Accepted or Rejected; empty for the modal run.
using PageSetupPanelRunner = std::function<int(PageSetupPanel& panel)>;
PageSetupPanelRunner setPageSetupPanelRunner(PageSetupPanelRunner runner);
int runPageSetupPanel(PageSetupPanel& panel);

}  // namespace vorn

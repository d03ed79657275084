/*
 * Lets the user edit a paper size and four margin positions, which callers give and read back in
 * points while the fields show them in a chosen unit. The constructor fills the widgets; the
 * getters work out their answers from the widgets on each call, so no separate result is stored. A
 * replaceable runner can answer in place of the modal dialog.
 */
#include "reports/ui/PageSetupPanel.h"

#include "reports/PageSetupUnits.h"
#include "view/SizeUnits.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPageSize>

#include <cmath>
#include <cstdlib>

namespace vorn {

namespace {

// Empty until a runner is set, which runPageSetupPanel() takes as the sign to run the dialog
// itself.
PageSetupPanelRunner& panelRunner() {
    static PageSetupPanelRunner runner;
    return runner;
}

constexpr QPageSize::PageSizeId kPapers[] = {QPageSize::Letter, QPageSize::Legal, QPageSize::A4,
                                             QPageSize::A3,     QPageSize::A5,    QPageSize::Tabloid};

// Each text is also the key that unitPoints() hands to pointsPerUnit(), and the constructor picks
// the first unit by its index here.
const char* const kUnits[] = {"Inches", "Centimeters", "Pica", "Points"};

}  // namespace

PageSetupPanelRunner setPageSetupPanelRunner(PageSetupPanelRunner runner) {
    // Moved out before the new runner goes in, so the caller gets the former one to put back
    // later.
    PageSetupPanelRunner old = std::move(panelRunner());
    panelRunner() = std::move(runner);
    return old;
}

int runPageSetupPanel(PageSetupPanel& panel) { return panelRunner() ? panelRunner()(panel) : panel.exec(); }

PageSetupPanel::PageSetupPanel(double width, double height, const std::array<double, 4>& margins, QWidget* parent)
    : QDialog(parent) {
    setWindowTitle(QStringLiteral("Page Setup"));
    setObjectName(QStringLiteral("PageSetupPanel"));
    const bool wide = width > height;
    paper_ = new QComboBox(this);
    int chosen = -1;
    for (QPageSize::PageSizeId id : kPapers) {
        const QSizeF size = QPageSize(id).size(QPageSize::Point);
        paper_->addItem(QPageSize::name(id), size);
        // Papers are listed upright, so the shorter side is compared with the width, to within a
        // point: 792 by 612 is tested as 612 by 792 and finds Letter.
        if (std::fabs(size.width() - std::min(width, height)) < 1 && std::fabs(size.height() - std::max(width, height)) < 1)
            chosen = paper_->count() - 1;
    }
    if (chosen < 0) {
        customWidth_ = std::min(width, height);
        customHeight_ = std::max(width, height);
        paper_->addItem(QStringLiteral("Custom"), QSizeF(customWidth_, customHeight_));
        chosen = paper_->count() - 1;
    }
    paper_->setCurrentIndex(chosen);
    orientation_ = new QComboBox(this);
    orientation_->addItems({QStringLiteral("Portrait"), QStringLiteral("Landscape")});
    orientation_->setCurrentIndex(wide ? 1 : 0);
    unit_ = new QComboBox(this);
    for (const char* unit : kUnits) unit_->addItem(QString::fromLatin1(unit));
    // The unit the program shows sizes in, as the dialog's first choice.
    unit_->setCurrentIndex(unitToPoint == 72.0 ? 0 : unitToPoint == 28.35 ? 1 : unitToPoint == 12.0 ? 2 : 3);
    // The factor the field texts are written in; unitChanged() needs it once the menu has already
    // moved on.
    shownUnit_ = unitPoints();

    auto* form = new QFormLayout(this);
    form->addRow(QStringLiteral("Paper:"), paper_);
    form->addRow(QStringLiteral("Orientation:"), orientation_);
    form->addRow(QStringLiteral("Units:"), unit_);
    const std::array<std::string, 4> texts = marginTexts(margins[0], margins[1], margins[2], margins[3], shownUnit_);
    const char* const labels[] = {"Left:", "Right:", "Top:", "Bottom:"};
    for (std::size_t i = 0; i < margins_.size(); ++i) {
        margins_[i] = new QLineEdit(QString::fromStdString(texts[i]), this);
        form->addRow(QString::fromLatin1(labels[i]), margins_[i]);
    }
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    form->addRow(buttons);
    // Connected last, so that setting the first menu choices above cannot run changePaper() and
    // overwrite the margins the caller gave.
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(unit_, &QComboBox::currentIndexChanged, this, [this] { unitChanged(); });
    connect(paper_, &QComboBox::currentIndexChanged, this, [this] { changePaper(); });
    connect(orientation_, &QComboBox::currentIndexChanged, this, [this] { changePaper(); });
}

double PageSetupPanel::unitPoints() const { return pointsPerUnit(unit_->currentText().toStdString()); }

// The item's data stays upright and only the answer is turned: Letter in landscape gives 792 wide,
// and paperHeight() then gives 612.
double PageSetupPanel::paperWidth() const {
    const QSizeF size = paper_->currentData().toSizeF();
    return orientation_->currentIndex() == 1 ? size.height() : size.width();
}

double PageSetupPanel::paperHeight() const {
    const QSizeF size = paper_->currentData().toSizeF();
    return orientation_->currentIndex() == 1 ? size.width() : size.height();
}

std::array<double, 4> PageSetupPanel::marginPoints() const {
    std::array<double, 4> points{};
    // Text that does not start with a number reads as 0; at 72 points to the unit, "1.25" gives
    // 90.
    const double f = unitPoints();
    for (std::size_t i = 0; i < margins_.size(); ++i)
        points[i] = std::strtod(margins_[i]->text().toStdString().c_str(), nullptr) * f;
    return points;
}

void PageSetupPanel::unitChanged() {
    std::array<std::string, 4> texts;
    for (std::size_t i = 0; i < margins_.size(); ++i) texts[i] = margins_[i]->text().toStdString();
    // The menu shows the new unit already, while the texts are still in shownUnit_.
    const double next = unitPoints();
    texts = convertMarginTexts(texts, shownUnit_, next);
    shownUnit_ = next;
    for (std::size_t i = 0; i < margins_.size(); ++i) margins_[i]->setText(QString::fromStdString(texts[i]));
}

void PageSetupPanel::changePaper() {
    const double f = unitPoints();
    // Works from the paper alone, so margins typed before are replaced; a width of 612 points is
    // passed as 8.5 at 72 points to the unit.
    const std::array<std::string, 4> texts = paperMarginTexts(paperWidth() / f, paperHeight() / f, f);
    for (std::size_t i = 0; i < margins_.size(); ++i) margins_[i]->setText(QString::fromStdString(texts[i]));
}

}  // namespace vorn

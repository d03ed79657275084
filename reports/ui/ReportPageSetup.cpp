/*
 * Runs page setup for the report being edited, sets the page's zoom and handles the small grid
 * dialog. runPageLayout translates the page's margin lines and curInfo_'s paper into the terms of
 * a dialog, and its apply lambda carries an accepted answer back to both; a cancelled dialog
 * changes neither. The grid dialog previews the typed spacing and hands it to the page on OK.
 * buildGridPanel must have run before the other grid methods, which use its widgets unchecked.
 */
#include "reports/ui/Report.h"

#include "reports/PageLayout.h"
#include "reports/ui/PageSetupPanel.h"
#include "reports/ui/TbPaperView.h"
#include "view/SizeUnits.h"

#include <QComboBox>
#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPageLayout>
#include <QPageSetupDialog>
#include <QPixmap>
#include <QPrinter>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace vorn {

namespace {

// One runner for the whole process, made at the first call. While it is empty the dialogs run
// modally.
PageSetupRunner& pageSetupRunner() {
    static PageSetupRunner runner;
    return runner;
}

// The dialog's unit for the program's, chosen once per run and kept there:
// the program's own unit setting is not touched.
QPageLayout::Unit dialogUnit() {
    // unitToPoint is the number of points in one program unit, 72 for an inch. Any value other
    // than 72 and 1, such as about 28.35 for a centimetre, gets millimetres.
    if (unitToPoint == 72.0) return QPageLayout::Inch;
    if (unitToPoint == 1.0) return QPageLayout::Point;
    return QPageLayout::Millimeter;
}

}  // namespace

// The replaced runner is returned so that the caller can put it back when done.
PageSetupRunner setPageSetupRunner(PageSetupRunner runner) {
    PageSetupRunner old = std::move(pageSetupRunner());
    pageSetupRunner() = std::move(runner);
    return old;
}

void Report::runPageLayout() {
    double left = 0;
    double right = 0;
    double top = 0;
    double bottom = 0;
    thePage_->getMargins(left, right, top, bottom);
    const double w = curInfo_.paperWidth;
    const double h = curInfo_.paperHeight;

    // Paper and line positions in points onto the page and the print info;
    // the page clamps positions that leave the paper.
    auto apply = [this](double width, double height, const std::string& paperName, const std::array<double, 4>& lines) {
        // Written as a negation so that NaN, which fails every comparison, is turned away along
        // with zero, negative and huge sizes. Page and print info then stay as they were.
        if (!(width > 0 && height > 0 && width < 1e5 && height < 1e5)) return;
        curInfo_.paperWidth = static_cast<float>(width);
        curInfo_.paperHeight = static_cast<float>(height);
        curInfo_.paperName = paperName;
        // 792 by 612 gives 1; a standing or square paper gives 0.
        curInfo_.orientation = width > height ? 1 : 0;
        const double zoom = zoomFromTitle(scaleMenu_->currentText().toStdString()).value_or(thePage_->layout().scale);
        // The new paper must be on the page before the lines are set, or they would be clamped to
        // the old one.
        thePage_->figureScale(width, height, zoom);
        thePage_->setMargins(lines[0], lines[1], lines[2], lines[3]);
        const PageLayout& page = thePage_->layout();
        // Read back from the page rather than taken from lines, so that the print info holds the
        // positions after clamping and agrees with what is shown.
        curInfo_.leftMargin = static_cast<float>(page.leftMarg);
        curInfo_.rightMargin = static_cast<float>(page.rightMarg);
        curInfo_.topMargin = static_cast<float>(page.topMarg);
        curInfo_.bottomMargin = static_cast<float>(page.bottomMarg);
        thePage_->update();
    };

    QPrinter printer(QPrinter::HighResolution);
    // An installed runner gets the Qt dialog even when the printer is not a native one.
    if (!pageSetupRunner() && printer.outputFormat() != QPrinter::NativeFormat) {
        // The platform's dialog runs only for a printer of the system's own.
        PageSetupPanel panel(w, h, {left, right, top, bottom}, window_);
        if (runPageSetupPanel(panel) != QDialog::Accepted) return;
        apply(panel.paperWidth(), panel.paperHeight(), panel.paperMenu()->currentText().toStdString(),
              panel.marginPoints());
        return;
    }

    // A paper wider than high is a standing paper turned.
    const bool wide = w > h;
    // QPageSize describes the paper standing, so 792 by 612 is passed as 612 by 792 and the
    // landscape orientation turns it back.
    const QPageSize paper(QSizeF(std::min(w, h), std::max(w, h)), QPageSize::Point,
                          QString::fromStdString(curInfo_.paperName), QPageSize::FuzzyMatch);
    // The dialog takes margins as distances from the edges of the turned
    // paper, in a unit of its own.
    QPageLayout layout(paper, wide ? QPageLayout::Landscape : QPageLayout::Portrait,
                       QMarginsF(left, h - top, w - right, bottom), QPageLayout::Point);
    layout.setMode(QPageLayout::FullPageMode);
    // Converts the margins given in points instead of reinterpreting their numbers: 72 points show
    // as 1 inch.
    layout.setUnits(dialogUnit());
    printer.setPageLayout(layout);

    QPageSetupDialog dialog(&printer, window_);
    dialog.setWindowTitle(QStringLiteral("Page Setup"));
    const int answer = pageSetupRunner() ? pageSetupRunner()(dialog) : dialog.exec();
    if (answer != QDialog::Accepted) return;

    // The dialog stores its choice in the printer, so the answer is read from there and not from
    // the layout built above.
    const QPageLayout chosen = printer.pageLayout();
    const QRectF full = chosen.fullRect(QPageLayout::Point);
    // Distances become line positions again, measured from the left and bottom edges. On 612 by
    // 792 with 72 on each side, the right line is at 540 and the top line at 720.
    const QMarginsF margins = chosen.margins(QPageLayout::Point);
    // A new paper keeps the distances from its edges.
    apply(full.width(), full.height(), chosen.pageSize().name().toStdString(),
          {margins.left(), full.width() - margins.right(), full.height() - margins.top(), margins.bottom()});
}

void Report::setScale() { thePage_->setScale(scaleMenu_->currentText().toStdString()); }

void Report::buildGridPanel() {
    // Made without a parent; gridPanel_ is a QPointer and turns null if the dialog is deleted.
    auto* panel = new QDialog;
    gridPanel_ = panel;
    panel->setObjectName(QStringLiteral("GridPanel"));
    panel->setWindowTitle(QStringLiteral("Grid"));
    gridSpacing_ = new QLineEdit(panel);
    gridSpacing_->setObjectName(QStringLiteral("GridSpacing"));
    gridView_ = new QLabel(panel);
    // The same size as the image changeGridSpacing draws.
    gridView_->setFixedSize(120, 120);
    gridView_->setFrameStyle(QFrame::Box);
    // textEdited fires for typing but not for setText, which is why openGridPanel draws the
    // preview itself.
    connect(gridSpacing_, &QLineEdit::textEdited, this, [this] { changeGridSpacing(); });
    auto* ok = new QPushButton(QStringLiteral("OK"), panel);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), panel);
    connect(ok, &QPushButton::clicked, this, [this] { okChangeGridSpacing(); });
    connect(cancel, &QPushButton::clicked, this, [this] { cancelChangeGridSpacing(); });
    auto* layout = new QVBoxLayout(panel);
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(QStringLiteral("Spacing:"), panel));
    row->addWidget(gridSpacing_);
    layout->addLayout(row);
    layout->addWidget(gridView_);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cancel);
    buttons->addWidget(ok);
    layout->addLayout(buttons);
}

void Report::openGridPanel() {
    gridSpacing_->setText(QString::number(thePage_->getGrid()));
    changeGridSpacing();
    gridPanel_->show();
    gridPanel_->raise();
}

void Report::changeGridSpacing() {
    const int spacing = gridSpacingFromText(gridSpacing_->text().toStdString());
    gridView_->setPixmap(QPixmap::fromImage(TbPaperView::buildGridImage(spacing, 120, 120)));
}

void Report::okChangeGridSpacing() {
    // Parsed by the same function as the preview, so the page gets the spacing that was shown.
    thePage_->setGrid(gridSpacingFromText(gridSpacing_->text().toStdString()));
    gridPanel_->hide();
}

void Report::cancelChangeGridSpacing() {
    // Drops the typed text in favour of the page's present spacing, which was never changed.
    gridSpacing_->setText(QString::number(thePage_->getGrid()));
    gridPanel_->hide();
}

}  // namespace vorn

/*
 * Extends Qt's font dialog with a sample well and a Set button and keeps a single shared panel.
 * Choosing a font in the dialog only repaints the sample; the workbook is told when Set runs
 * setTheFont. sampleFont and qFontOf convert between the dialog's QFont and the record used for
 * dragging.
 */
#include "panels/TbFontPanel.h"

#include "panels/FontWell.h"
#include "panels/FrontWorkbookCommand.h"
#include "platform/dps/PostScriptFonts.h"
#include "platform/foundation/NotificationCenter.h"
#include "view/drawing/QtFontNames.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QPointer>
#include <QPushButton>

namespace vorn {

namespace {

// A QPointer, so once a panel is destroyed existing() returns null and sharedFontPanel() makes a
// new one.
QPointer<TbFontPanel>& sharedPanel() {
    static QPointer<TbFontPanel> panel;
    return panel;
}

}  // namespace

QFont qFontOf(const FontDragRecord& font) {
    QFont q = postScriptQFont(font.postScriptName, font.size);
    // Set again so the font carries the record's exact size, fractions included, whatever the
    // lookup returned.
    q.setPointSizeF(font.size);
    return q;
}

TbFontPanel& TbFontPanel::sharedFontPanel() {
    if (!sharedPanel()) sharedPanel() = new TbFontPanel();
    return *sharedPanel();
}

TbFontPanel* TbFontPanel::existing() { return sharedPanel(); }

TbFontPanel::TbFontPanel() {
    // The sample row is added to the dialog's own Qt layout below, which a native dialog would not
    // show.
    setOptions(QFontDialog::DontUseNativeDialog | QFontDialog::NoButtons);
    setModal(false);
    setWindowTitle(QStringLiteral("Font Panel"));
    sample_ = new FontWell(this);
    sample_->setFontObj(this);
    sample_->setMinimumHeight(48);
    set_ = new QPushButton(QStringLiteral("Set"), this);
    connect(set_, &QPushButton::clicked, this, [this] { setTheFont(); });
    auto* row = new QHBoxLayout();
    row->addWidget(sample_, 1);
    row->addWidget(set_);
    // Adds the row beneath the existing ones; the column span of -1 stretches it to the right
    // edge.
    if (auto* grid = qobject_cast<QGridLayout*>(layout())) grid->addLayout(row, grid->rowCount(), 0, 1, -1);
    else if (layout()) layout()->addItem(row);
    connect(this, &QFontDialog::currentFontChanged, sample_, [this] { sample_->update(); });
}

FontDragRecord TbFontPanel::sampleFont() const {
    const QFont font = currentFont();
    // pointSizeF is -1 for a font whose size was set in pixels; 12 stands in then.
    return {postScriptNameOf(font), font.pointSizeF() > 0 ? font.pointSizeF() : 12.0};
}

void TbFontPanel::selectSampleFont(const FontDragRecord& font) {
    // Leaves the dialog alone when it already shows this font, avoiding a needless change.
    if (sampleFont() == font) return;
    setCurrentFont(qFontOf(font));
}

void TbFontPanel::setTheFont() {
    // The command goes first, so observers of the notification run after it has been sent.
    sendToFrontWorkbook("changeFont:", this);
    NotificationCenter::defaultCenter().post("VornFontChanged", this);
}

}  // namespace vorn

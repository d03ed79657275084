#pragma once
// The program's one font panel: a non-modal font dialog with a font well as
// its sample (which drags the chosen font out and takes dropped fonts) and
// a Set button. Set sends "changeFont:" to the front workbook with the
// panel as sender, then posts "VornFontChanged" with the panel as sender.

#include "panels/FontDragData.h"

#include <QFontDialog>

class QPushButton;

namespace vorn {

class FontWell;

class TbFontPanel : public QFontDialog {
public:
    // The shared panel, made on first use.
    static TbFontPanel& sharedFontPanel();
    static TbFontPanel* existing();

    // The font the panel shows, as a drag record.
    FontDragRecord sampleFont() const;
    void selectSampleFont(const FontDragRecord& font);
    void setTheFont();

    FontWell* sampleWell() const { return sample_; }
    QPushButton* setButton() const { return set_; }

private:
    TbFontPanel();

    FontWell* sample_ = nullptr;
    QPushButton* set_ = nullptr;
};

// The font a drag record names (view/QtFontNames.h names it back).
QFont qFontOf(const FontDragRecord& font);

}  // namespace vorn

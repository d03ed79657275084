#pragma once
// The view that shows one sample cell as the sheet would: centred at its
// size on the sheet, with the sheet's grid around it, its background, its
// text in the format's font, colour, alignment, vertical position and
// underline, and its borders. It draws through dpsc and measures with dpm
// in paintEvent, as the sheet does; drawRect is the drawing itself, so a
// recording context can take it.
//
// The cell and its store are the inspector's; the view does not own them.

#include "engine/Geometry.h"
#include "engine/TbColor.h"

#include <QWidget>

namespace vorn {

class ACell;
class Cells;

class CellPreviewer : public QWidget {
public:
    explicit CellPreviewer(QWidget* parent = nullptr);

    // Centres a cell of the rectangle's size; does not redraw.
    void setCell(ACell* cell, Cells* store, const VRect& rectOnSheet);
    void setGrid(bool hasGrid, ColorWord gridColor, ColorWord bkgColor);
    const VRect& cellRect() const { return cellRect_; }

    void drawRect(const VRect& r);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    ACell* myCell_ = nullptr;
    Cells* store_ = nullptr;
    VRect cellRect_;
    bool hasGrid_ = false;
    ColorWord gColor_ = 0xaaaaaa;
    ColorWord bColor_ = kWhiteColorWord;
    bool placed_ = false;
};

}  // namespace vorn

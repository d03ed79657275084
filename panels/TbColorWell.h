#pragma once
// A well that shows one packed colour word, its colour and fill pattern,
// inside an 8-point border. A press on the border opens the shared
// non-modal colour dialog for this well; inside, a press and release
// without moving opens it too, and a press that moves drags the colour as
// "TbColorType". It takes, in this order of preference, a platform colour
// (which clears the pattern), a "TbPatternType" pattern (which keeps the
// colour) and a "TbColorType" colour; data of the wrong length is refused.
// A pattern number beyond the table stays in the word and is drawn as the
// plain colour.

#include "engine/TbColor.h"

#include <QWidget>

#include <functional>
#include <optional>

class QColorDialog;
class QMimeData;

namespace vorn {

class TbColorWell : public QWidget {
public:
    explicit TbColorWell(QWidget* parent = nullptr);
    ~TbColorWell() override;

    ColorWord getTbColor() const { return tbcolor_; }
    void setTbColor(ColorWord word);
    // A platform colour: the pattern becomes 0.
    void setColor(const QColor& color);
    void setPattern(int pattern);

    // What the hosting panel does when the user changes the colour.
    void setAction(std::function<void(TbColorWell&)> action) { action_ = std::move(action); }

    // The inner rectangle, the bounds less the border.
    QRect innerRect() const;
    // Takes the first type it accepts; false (nothing changed) for none.
    bool acceptDrop(const QMimeData& data);
    std::unique_ptr<QMimeData> dragData() const;

    // The one colour dialog every well shares; made on first use.
    static QColorDialog& sharedColorDialog();
    // The well the dialog works for now, or null.
    static TbColorWell* activeWell();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void activate();
    void sendAction();

    ColorWord tbcolor_ = kWhiteColorWord;
    std::function<void(TbColorWell&)> action_;
    std::optional<QPoint> pressedAt_;  // a press inside, not yet a drag or a click
};

// The colour of a word as it is drawn: a pattern beyond the table is left
// out so the word draws as plain colour.
ColorWord drawableColorWord(ColorWord word);

}  // namespace vorn

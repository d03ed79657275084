#pragma once
// A well that shows a font by its name and size written in that font. It
// takes dropped "TbFontType" fonts (refusing any other data, and font data
// that does not check), drags its font out, and opens the shared font panel
// on a double click. The sample well of the font panel shows the panel's
// font and tells the panel about a dropped font.

#include "panels/FontDragData.h"

#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class QMimeData;

namespace vorn {

class TbFontPanel;

class FontWell : public QWidget {
public:
    explicit FontWell(QWidget* parent = nullptr);

    // The font panel's sample font for its sample well.
    FontDragRecord font() const;
    void setFont(const FontDragRecord& font);
    // Takes the font, and sends the action when there is one.
    void acceptFont(const FontDragRecord& font);
    bool acceptDrop(const QMimeData& data);

    void setAction(std::function<void(FontWell&)> action) { action_ = std::move(action); }
    // Marks the well as the panel's sample well.
    void setFontObj(TbFontPanel* panel) { fontObj_ = panel; }
    TbFontPanel* fontObj() const { return fontObj_; }

    // Where the text of the font starts, in the well's coordinates.
    QPointF textOrigin() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    FontDragRecord theFont_{"Helvetica", 12};
    TbFontPanel* fontObj_ = nullptr;
    // A drag starts once a press moves past the drag distance, so the first
    // press of a double click starts none.
    std::optional<QPoint> pressedAt_;
    std::function<void(FontWell&)> action_;
};

// The font's drag data as MIME data.
std::unique_ptr<QMimeData> fontMimeData(const FontDragRecord& font);
// None when it carries no font or one that does not check.
std::optional<FontDragRecord> fontOfMimeData(const QMimeData& data);
// Starts the drag of a font from a view, with the 16 by 16 "f" image.
void dragFont(const FontDragRecord& font, QWidget* view, QPoint at);

}  // namespace vorn

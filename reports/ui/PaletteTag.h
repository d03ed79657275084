#pragma once
// A tag of the Report panel's palette: it shows its kind's caption and is
// dragged onto the page, carrying a text tag's drag data.

#include <QLabel>

class QMimeData;

namespace vorn {

class PaletteTag : public QLabel {
public:
    PaletteTag(int type, QWidget* parent = nullptr);

    int getType() const { return type_; }
    // What a drag of this tag carries.
    QMimeData* dragData() const;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    int type_;
    QPoint pressAt_;
    bool pressed_ = false;
};

}  // namespace vorn

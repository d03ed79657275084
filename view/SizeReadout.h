#pragma once
// The small floating window that shows the size of a row or column while
// its edge is dragged: 72 by 18 points, white, framed in black, the size in
// the user's unit. It opens beside the pointer (right of it for a row,
// below it for a column) and stays above every other window.

#include <QWidget>

#include <string>

namespace vorn {

class SizeReadout : public QWidget {
public:
    // screenPoint is the pointer on the screen; type 1 opens right of it,
    // any other below it.
    SizeReadout(const QPoint& screenPoint, int type, double value);

    void updateValue(double value);
    const std::string& text() const { return text_; }

    static constexpr int kWidth = 72;
    static constexpr int kHeight = 18;
    static constexpr int kOffset = 32;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::string text_;
};

}  // namespace vorn

#pragma once
// A table view on which the user exchanges two rows by dragging one onto
// the other: with Control (Meta, or Ctrl+Alt) held, a press on a row lifts
// an image of the row into a small frameless window that follows the mouse
// up and down over the table; the release over another row exchanges the
// two rows' values through the model, cell by cell, in the exchange role.
// Any other press behaves as in the ordinary table view.
//
// The lift, the drag and the exchange are a press, move, release state
// machine. While a row is lifted its place is painted empty; the release
// repaints it, whether or not rows were exchanged.

#include <QTableView>

class QLabel;

namespace vorn {

class RowDragTableView : public QTableView {
public:
    explicit RowDragTableView(QWidget* parent = nullptr);
    ~RowDragTableView() override;

    // The model role the exchange reads and writes (the edit role unless
    // set otherwise).
    void setExchangeRole(int role) { exchangeRole_ = role; }
    // The row being dragged; -1 when none.
    int liftedRow() const { return sourceRow_; }
    // The row painted as lifted out of the table; -1 when none.
    int paintedLiftedRow() const { return paintedRow_; }
    QWidget* dragWindow() const;

    // The two rows' values exchanged through the model.
    void exchangeRows(int source, int target);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void reset() override;

private:
    int clampedTop(int mouseY) const;
    void endDrag(QMouseEvent* event);

    QLabel* dragWindow_ = nullptr;
    int exchangeRole_ = Qt::EditRole;
    int sourceRow_ = -1;
    int paintedRow_ = -1;
    int grabOffset_ = 0;
    int imageTop_ = 0;  // the image's top in the viewport's coordinates
};

}  // namespace vorn

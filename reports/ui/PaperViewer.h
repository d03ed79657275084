#pragma once
// The scroll view of the Report panel's page: it carries the zoom control
// at the right end of its horizontal scroller.

#include <QScrollArea>

namespace vorn {

class PaperViewer : public QScrollArea {
public:
    explicit PaperViewer(QWidget* parent = nullptr);

    // The first control given stays; later calls change nothing.
    void addScale(QWidget* control);
    QWidget* scaleControl() const { return scale_; }

private:
    QWidget* scale_ = nullptr;
};

}  // namespace vorn

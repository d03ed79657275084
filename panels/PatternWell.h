#pragma once
// A well that shows one fill pattern, its tag, in black on white, and drags
// that pattern out as the one byte of "TbPatternType" on every press.

#include <QWidget>

#include <memory>

class QMimeData;

namespace vorn {

class PatternWell : public QWidget {
public:
    explicit PatternWell(int pattern, QWidget* parent = nullptr);

    int tag() const { return tag_; }
    void setTag(int pattern);
    std::unique_ptr<QMimeData> dragData() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    int tag_;
};

}  // namespace vorn

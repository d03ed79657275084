#pragma once
// One tab of a tab view: its title, colour, where it was last laid out and
// whether it is the selected one.

#include <QRectF>

#include <string>

namespace vorn {

class TabObject {
public:
    void setRect(const QRectF& rect) { tabRect = rect; }
    void setSelected(bool on) { selected = on ? 1 : 0; }
    void setFirst(bool on) { isFirst = on ? 1 : 0; }
    void setOrientation(int side) { orientation = side; }
    void setName(std::string name) { title = std::move(name); }
    const std::string& name() const { return title; }
    void setColour(float red, float green, float blue);
    // Draws the tab at its rectangle into the current drawing context.
    void drawSelf() const;

    int selected = 0;
    int isFirst = 0;
    int orientation = 0;
    QRectF tabRect;  // unflipped view coordinates
    int isColour = 0;
    float r = 0, g = 0, b = 0;
    std::string title;
};

}  // namespace vorn

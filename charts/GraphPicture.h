#pragma once
// What a chart or rich-text box keeps of its last drawing on screen, held by
// its renderer: the drawing layer makes it, and the layers below ask it only
// whether a point of the graph is painted (a transparent spot is a miss).
//
// Spread over:
//   GraphAtPoint.cpp  its destructor, beside the hits it answers

#include <memory>
#include <utility>

namespace vorn {

class GraphPicture {
public:
    virtual ~GraphPicture();
    // x, y in the graph's own coordinates (origin lower left, y up).
    virtual bool opaqueAt(double x, double y) const = 0;
};

// Where a renderer holds its picture. A picture belongs to one drawing: a
// copy of the holder starts without one, and assigning a copy keeps the
// picture already held.
class GraphPictureSlot : public std::unique_ptr<GraphPicture> {
public:
    GraphPictureSlot() = default;
    GraphPictureSlot(const GraphPictureSlot&) : std::unique_ptr<GraphPicture>() {}
    GraphPictureSlot& operator=(const GraphPictureSlot&) { return *this; }
    GraphPictureSlot(GraphPictureSlot&&) = default;
    GraphPictureSlot& operator=(GraphPictureSlot&&) = default;
    ~GraphPictureSlot() = default;
    GraphPictureSlot& operator=(std::unique_ptr<GraphPicture>&& picture) {
        std::unique_ptr<GraphPicture>::operator=(std::move(picture));
        return *this;
    }
};

}  // namespace vorn

#pragma once
// A path of moves, lines and closes too long to keep inline (an axis's
// thousands of ticks), kept as its calls: adding to it is a store, not a
// QPainterPath's checks and copy-on-write per element. The elements a
// QPainterPath made by them would hold are worked out when asked for
// (bring), for a stroke that reads them as they are; a QPainterPath is
// built again from the calls (its own points compare loosely, so the
// elements alone would not make it). Saved states share it until one
// changes it.

#include "platform/dps/GraphicsState.h"

#include <QPainterPath>
#include <QPointF>

#include <cstddef>
#include <vector>

namespace vorn {

struct LinePath {
    // "Room" is the memory of the calls and elements vectors. When a path is
    // destroyed its vectors are kept, emptied but with their capacity, as
    // the spare room "let go"; the next path made takes them over instead
    // of allocating afresh. A chart draws one such path each time it is
    // drawn, and fresh memory for thousands of calls and elements costs far
    // more in first touches than filling memory already touched.
    LinePath();
    LinePath(const LinePath& other);
    LinePath& operator=(const LinePath&) = delete;
    ~LinePath();

    std::vector<CurrentPath::Call> calls;
    QPointF start; // where the last move went
    // [0, count) in use; past it the room is whatever was there.
    mutable std::vector<QPainterPath::Element> elements;
    mutable int count = 0;
    mutable int startIndex = 0;
    mutable bool moveFirst = false;
    mutable std::size_t brought = 0; // the calls the elements hold

    void add(const CurrentPath::Call& c) {
        calls.push_back(c);
        if (c.type == CurrentPath::Move) start = QPointF(c.x, c.y);
    }
    void bring() const {
        // At most two elements a call, and the move a fresh path holds.
        const std::size_t room = static_cast<std::size_t>(count) + 2 * (calls.size() - brought) + 1;
        if (elements.size() < room) elements.resize(room + room / 2);
        if (count == 0) {
            elements[0] = {0, 0, QPainterPath::MoveToElement};
            count = 1;
        }
        for (; brought < calls.size(); ++brought) {
            CurrentPath::step(elements.data(), count, startIndex, moveFirst, calls[brought]);
        }
    }
    bool isEmpty() const {
        bring();
        return count == 1 && elements[0].isMoveTo();
    }
};

}  // namespace vorn

#include "platform/dps/LinePath.h"

#include <mutex>
#include <utility>

namespace vorn {

namespace {

// The vectors (emptied, their capacity kept) of the last path destroyed,
// for the next path made to take over; a path may end on a paint thread
// that held it last, hence the lock.
struct Spare {
    std::mutex lock;
    std::vector<CurrentPath::Call> calls;
    std::vector<QPainterPath::Element> elements;
};

// Kept past the end of the program's statics: a path may outlive them.
Spare& spare() {
    static Spare* s = new Spare;
    return *s;
}

}  // namespace

LinePath::LinePath() {
    Spare& s = spare();
    const std::lock_guard<std::mutex> hold(s.lock);
    calls = std::move(s.calls);
    elements = std::move(s.elements);
    s.calls = {};
    s.elements = {};
    calls.clear();
}

LinePath::LinePath(const LinePath& other)
    : calls(other.calls), start(other.start), elements(other.elements.begin(), other.elements.begin() + other.count),
      count(other.count),
      startIndex(other.startIndex), moveFirst(other.moveFirst), brought(other.brought) {}

LinePath::~LinePath() {
    Spare& s = spare();
    const std::lock_guard<std::mutex> hold(s.lock);
    // The larger room is the one kept.
    if (calls.capacity() > s.calls.capacity()) s.calls = std::move(calls);
    if (elements.size() > s.elements.size()) s.elements = std::move(elements);
}

}  // namespace vorn

#pragma once
// A list for the dependency records that holds its first item in place and
// the rest, rarely any, on the heap behind one pointer: most cells are read
// by one formula, and most formulas read one or two cells and one range at
// most, so a record of a million formulas stays small. kNone marks the
// empty first place and is never an item. The order of the items is not
// kept through removals.

#include <algorithm>
#include <memory>
#include <vector>

namespace vorn {

template <class T, T kNone>
class DependenciesList {
public:
    bool empty() const { return first_ == kNone; }
    bool contains(const T& item) const {
        if (empty()) return false;
        if (first_ == item) return true;
        return more_ && std::find(more_->begin(), more_->end(), item) != more_->end();
    }
    void add(const T& item) {
        if (empty()) {
            first_ = item;
            return;
        }
        if (!more_) more_ = std::make_unique<std::vector<T>>();
        more_->push_back(item);
    }
    void remove(const T& item) {
        if (empty()) return;
        if (first_ == item) {
            if (more_ && !more_->empty()) {
                first_ = more_->back();
                more_->pop_back();
            } else {
                first_ = kNone;
            }
            return;
        }
        if (!more_) return;
        const auto it = std::find(more_->begin(), more_->end(), item);
        if (it == more_->end()) return;
        *it = more_->back();
        more_->pop_back();
    }
    template <class Visit>
    void forEach(Visit visit) const {
        if (empty()) return;
        visit(first_);
        if (more_)
            for (const T& item : *more_) visit(item);
    }

private:
    T first_ = kNone;
    std::unique_ptr<std::vector<T>> more_;
};

}  // namespace vorn

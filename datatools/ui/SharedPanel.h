#pragma once
// The one panel of a kind that the data tools keep: made on first use,
// looked up without making it, and dropped when the program or a test is
// done with it. A panel derives from SharedPanel<itself> and befriends it,
// so that only the slot makes one.

#include <memory>

namespace vorn {

template <class Panel>
class SharedPanel {
public:
    static Panel& shared() {
        if (!slot()) slot().reset(new Panel);
        return *slot();
    }
    // Null until the panel is first used.
    static Panel* existing() { return slot().get(); }
    static void destroyShared() { slot().reset(); }

private:
    static std::unique_ptr<Panel>& slot() {
        static std::unique_ptr<Panel> instance;
        return instance;
    }
};

}  // namespace vorn

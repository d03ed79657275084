/*
 * Keeps a list of observations and calls the matching ones in order of registration, on the
 * posting thread. The centre owns the list through a shared state, while handles refer to it
 * weakly, so a handle that outlives its centre finds nothing to remove. Removal by owner, by owner
 * and name, or by handle goes through removeIf, which takes entries off the list and marks them
 * dead; a post works from its own snapshot and checks that mark before each call.
 */
#include "platform/foundation/NotificationCenter.h"

#include <algorithm>
#include <atomic>
#include <mutex>
#include <utility>
#include <vector>

namespace vorn {

namespace {

struct Observation {
    std::uint64_t id;
    const void* owner;
    std::string name;
    const void* sender;
    NotificationCallback callback;
    // Cleared on removal and read by post without the lock, hence atomic.
    std::atomic<bool> live{true};
};

}  // namespace

// Observations are shared so that a post in progress keeps the ones it is
// calling alive even when they are removed, and callbacks run with the lock
// released so that they may register, remove and post freely.
struct NotificationCenterState {
    std::mutex mutex;
    std::vector<std::shared_ptr<Observation>> observations;
    std::uint64_t nextId = 1;

    // Detaches the observations that pred accepts. pred runs under the lock, so it must not call
    // back into the centre.
    template <class Pred>
    void removeIf(Pred pred) {
        std::vector<std::shared_ptr<Observation>> gone;
        {
            std::lock_guard lock(mutex);
            // A stable partition preserves the calling order of those that stay and leaves the
            // removed ones intact at the tail, where they can still be marked and moved out.
            auto keep = std::stable_partition(observations.begin(), observations.end(),
                                              [&](const auto& o) { return !pred(*o); });
            for (auto it = keep; it != observations.end(); ++it) {
                (*it)->live = false;
                gone.push_back(std::move(*it));
            }
            observations.erase(keep, observations.end());
        }
        // gone is released here, outside the lock: a callback's captures may
        // own handles whose destruction comes back into this state.
    }
};

NotificationObserver::NotificationObserver(std::weak_ptr<NotificationCenterState> state, std::uint64_t id)
    : state_(std::move(state)), id_(id) {}

NotificationObserver::NotificationObserver(NotificationObserver&& other) noexcept
    : state_(std::move(other.state_)), id_(std::exchange(other.id_, 0)) {}

NotificationObserver& NotificationObserver::operator=(NotificationObserver&& other) noexcept {
    if (this != &other) {
        // Assigning over a handle ends the observation it held before it takes the other's.
        reset();
        state_ = std::move(other.state_);
        id_ = std::exchange(other.id_, 0);
    }
    return *this;
}

NotificationObserver::~NotificationObserver() { reset(); }

// Does nothing on an empty, moved-from or already reset handle, whose state_ locks to null. Ids
// start at 1, so 0 matches no observation.
void NotificationObserver::reset() {
    if (const auto state = state_.lock()) {
        const std::uint64_t id = id_;
        state->removeIf([id](const Observation& o) { return o.id == id; });
    }
    state_.reset();
    id_ = 0;
}

bool NotificationObserver::active() const {
    const auto state = state_.lock();
    if (!state) return false;
    std::lock_guard lock(state->mutex);
    return std::any_of(state->observations.begin(), state->observations.end(),
                       [&](const auto& o) { return o->id == id_; });
}

NotificationCenter::NotificationCenter() : state_(std::make_shared<NotificationCenterState>()) {}

NotificationCenter::~NotificationCenter() = default;

NotificationCenter& NotificationCenter::defaultCenter() {
    static NotificationCenter center;
    return center;
}

std::uint64_t NotificationCenter::add(const void* owner, std::string name, const void* sender,
                                      NotificationCallback callback) {
    auto observation = std::make_shared<Observation>();
    observation->owner = owner;
    observation->name = std::move(name);
    observation->sender = sender;
    observation->callback = std::move(callback);
    std::lock_guard lock(state_->mutex);
    // Numbered under the lock, so ids are unique and follow the list's order. The id is read back
    // from the list below because observation has been moved from by then.
    observation->id = state_->nextId++;
    state_->observations.push_back(std::move(observation));
    return state_->observations.back()->id;
}

void NotificationCenter::addObserver(const void* owner, std::string name, const void* sender,
                                     NotificationCallback callback) {
    add(owner, std::move(name), sender, std::move(callback));
}

NotificationObserver NotificationCenter::observe(std::string name, const void* sender,
                                                 NotificationCallback callback) {
    // Observations made for a handle carry a null owner, which is why removeObserver ignores null:
    // it would otherwise remove them all.
    const std::uint64_t id = add(nullptr, std::move(name), sender, std::move(callback));
    return NotificationObserver(state_, id);
}

void NotificationCenter::removeObserver(const void* owner) {
    if (!owner) return;
    state_->removeIf([owner](const Observation& o) { return o.owner == owner; });
}

void NotificationCenter::removeObserver(const void* owner, const std::string& name) {
    if (!owner) return;
    state_->removeIf([&](const Observation& o) { return o.owner == owner && o.name == name; });
}

void NotificationCenter::post(const std::string& name, const void* sender, NotificationUserInfo userInfo) {
    std::vector<std::shared_ptr<Observation>> targets;
    {
        // Only the snapshot is taken under the lock. With observers A, B and C, if A's callback
        // removes B and adds D, this post goes on to C and skips both B and D.
        std::lock_guard lock(state_->mutex);
        for (const auto& o : state_->observations)
            if ((o->name.empty() || o->name == name) && (!o->sender || o->sender == sender)) targets.push_back(o);
    }
    const Notification notification{name, sender, std::move(userInfo)};
    // Keep the state alive for the whole post, even if the centre goes away
    // inside a callback.
    const auto keepAlive = state_;
    for (const auto& o : targets)
        if (o->live) o->callback(notification);
}

}  // namespace vorn

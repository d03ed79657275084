#pragma once
// Broadcasts named notifications inside the process. An observer names the
// notification it wants (an empty name takes every one) and the sender it
// listens to (null takes any sender). Observers may add and remove observers,
// themselves included, and post again from inside a callback: a post calls
// the observers registered when it began that are still registered when
// their turn comes.

#include <any>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>

namespace vorn {

using NotificationUserInfo = std::map<std::string, std::any>;

struct Notification {
    std::string name;
    const void* sender = nullptr;
    NotificationUserInfo userInfo;

    // The user-info value under key when it holds a T, else null.
    template <class T>
    const T* info(const std::string& key) const {
        const auto it = userInfo.find(key);
        return it == userInfo.end() ? nullptr : std::any_cast<T>(&it->second);
    }
};

using NotificationCallback = std::function<void(const Notification&)>;

struct NotificationCenterState;

// Keeps one observation alive; destroying or resetting it removes the
// observer. It may outlive its centre.
class NotificationObserver {
public:
    NotificationObserver() = default;
    NotificationObserver(NotificationObserver&& other) noexcept;
    NotificationObserver& operator=(NotificationObserver&& other) noexcept;
    NotificationObserver(const NotificationObserver&) = delete;
    NotificationObserver& operator=(const NotificationObserver&) = delete;
    ~NotificationObserver();

    void reset();
    bool active() const;

private:
    friend class NotificationCenter;
    NotificationObserver(std::weak_ptr<NotificationCenterState> state, std::uint64_t id);

    std::weak_ptr<NotificationCenterState> state_;
    std::uint64_t id_ = 0;
};

class NotificationCenter {
public:
    NotificationCenter();
    ~NotificationCenter();
    NotificationCenter(const NotificationCenter&) = delete;
    NotificationCenter& operator=(const NotificationCenter&) = delete;

    static NotificationCenter& defaultCenter();

    // An observation that lasts until removeObserver(owner).
    void addObserver(const void* owner, std::string name, const void* sender, NotificationCallback callback);
    // An observation that lasts as long as the returned handle.
    [[nodiscard]] NotificationObserver observe(std::string name, const void* sender, NotificationCallback callback);

    // Every observation of owner; or only those for one name.
    void removeObserver(const void* owner);
    void removeObserver(const void* owner, const std::string& name);

    void post(const std::string& name, const void* sender = nullptr, NotificationUserInfo userInfo = {});

private:
    std::uint64_t add(const void* owner, std::string name, const void* sender, NotificationCallback callback);

    std::shared_ptr<NotificationCenterState> state_;
};

}  // namespace vorn

#pragma once
// The user's settings: a persistent domain (what the user or the program has
// set) looked up first, then the registered defaults (what the program ships
// with). A key in neither reads as "", 0, false or 0.0.

#include "platform/foundation/DefaultValue.h"
#include "platform/foundation/UserDefaultsBackend.h"

#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

namespace vorn {

class UserDefaults {
public:
    static UserDefaults& standard();

    // Adds to (and overrides keys of) the registered defaults.
    void registerDefaults(const std::map<std::string, DefaultValue>& defaults);

    // Attaches persistent storage: the domain becomes what it holds, and every
    // later change is written to it. Null detaches and keeps the domain.
    void setBackend(std::shared_ptr<UserDefaultsBackend> backend);

    std::optional<DefaultValue> objectForKey(const std::string& key) const;
    std::string stringForKey(const std::string& key) const;
    int intForKey(const std::string& key) const;
    bool boolForKey(const std::string& key) const;
    double doubleForKey(const std::string& key) const;

    void setObject(const std::string& key, DefaultValue value);
    void setString(const std::string& key, std::string value) { setObject(key, DefaultValue(std::move(value))); }
    void setInt(const std::string& key, int value) { setObject(key, DefaultValue(value)); }
    void setBool(const std::string& key, bool value) { setObject(key, DefaultValue(value)); }
    void setDouble(const std::string& key, double value) { setObject(key, DefaultValue(value)); }
    // Removes the key from the domain, so the registered default shows again.
    void removeObject(const std::string& key);

    void synchronize();

    // Empties the domain and the registered defaults and detaches storage.
    void reset();

private:
    mutable std::mutex mutex_;
    std::map<std::string, DefaultValue> domain_;
    std::map<std::string, DefaultValue> registered_;
    std::shared_ptr<UserDefaultsBackend> backend_;
};

}  // namespace vorn

/*
 * Keeps settings in two maps behind one mutex, where a value in domain_ hides one of the same key
 * in registered_. The typed getters convert what objectForKey finds, and changes to single keys go
 * to the backend, if there is one, before the map. The mutex is not recursive, so the getters
 * leave the locking to objectForKey.
 */
#include "platform/foundation/UserDefaults.h"

namespace vorn {

UserDefaultsBackend::~UserDefaultsBackend() = default;

UserDefaults& UserDefaults::standard() {
    static UserDefaults defaults;
    return defaults;
}

void UserDefaults::registerDefaults(const std::map<std::string, DefaultValue>& defaults) {
    std::lock_guard lock(mutex_);
    for (const auto& [key, value] : defaults) registered_[key] = value;
}

void UserDefaults::setBackend(std::shared_ptr<UserDefaultsBackend> backend) {
    std::lock_guard lock(mutex_);
    backend_ = std::move(backend);
    // Replaces the domain without merging: values set before attaching are neither kept nor
    // written to the backend. load() runs under the lock, so it must not call back into these
    // defaults.
    if (backend_) domain_ = backend_->load();
}

// Returns a copy, which stays good after the lock is released and the maps change.
std::optional<DefaultValue> UserDefaults::objectForKey(const std::string& key) const {
    std::lock_guard lock(mutex_);
    if (const auto it = domain_.find(key); it != domain_.end()) return it->second;
    if (const auto it = registered_.find(key); it != registered_.end()) return it->second;
    return std::nullopt;
}

std::string UserDefaults::stringForKey(const std::string& key) const {
    const auto value = objectForKey(key);
    return value ? value->toString() : std::string();
}

int UserDefaults::intForKey(const std::string& key) const {
    const auto value = objectForKey(key);
    return value ? value->toInt() : 0;
}

bool UserDefaults::boolForKey(const std::string& key) const {
    const auto value = objectForKey(key);
    return value ? value->toBool() : false;
}

double UserDefaults::doubleForKey(const std::string& key) const {
    const auto value = objectForKey(key);
    return value ? value->toDouble() : 0.0;
}

void UserDefaults::setObject(const std::string& key, DefaultValue value) {
    std::lock_guard lock(mutex_);
    // Stored before the move below empties value. If the store throws, the domain is left as it
    // was.
    if (backend_) backend_->store(key, value);
    domain_[key] = std::move(value);
}

void UserDefaults::removeObject(const std::string& key) {
    std::lock_guard lock(mutex_);
    if (backend_) backend_->remove(key);
    domain_.erase(key);
}

void UserDefaults::synchronize() {
    std::lock_guard lock(mutex_);
    if (backend_) backend_->synchronize();
}

void UserDefaults::reset() {
    std::lock_guard lock(mutex_);
    domain_.clear();
    registered_.clear();
    // Only lets go of the backend; what it has stored is not removed.
    backend_.reset();
}

}  // namespace vorn

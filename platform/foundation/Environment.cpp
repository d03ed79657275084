/*
 * Answers for the clock, time zone, randomness, user and host from one object built on first use,
 * whose single mutex guards the pins, the generator, the beep handler and its own access to TZ. A
 * pin replaces the system's answer until it is removed; without one the system is asked afresh on
 * each call, after the lock is released.
 */
#include "platform/foundation/Environment.h"

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <pwd.h>
#include <unistd.h>
#include <vector>

namespace vorn {

Environment::Environment() : generator_(std::random_device{}()) {}

Environment& Environment::shared() {
    static Environment environment;
    return environment;
}

// A pinned clock stands still until it is pinned anew or unpinned. Otherwise the system clock's
// seconds since 1970 are shifted, so 978307201.5 gives 1.5.
double Environment::now() const {
    {
        std::lock_guard lock(mutex_);
        if (pinnedNow_) return *pinnedNow_;
    }
    const auto sinceEpoch = std::chrono::system_clock::now().time_since_epoch();
    return std::chrono::duration<double>(sinceEpoch).count() - kUnixToDateSerialOffset;
}

void Environment::pinNow(double serial) {
    std::lock_guard lock(mutex_);
    pinnedNow_ = serial;
}

void Environment::unpinNow() {
    std::lock_guard lock(mutex_);
    pinnedNow_.reset();
}

void Environment::setTimeZone(const std::string& name) {
    std::lock_guard lock(mutex_);
    if (name.empty())
        unsetenv("TZ");
    else
        setenv("TZ", name.c_str(), 1);
    tzset();
}

std::string Environment::timeZone() const {
    std::lock_guard lock(mutex_);
    const char* tz = std::getenv("TZ");
    return tz ? tz : "";
}

double Environment::random() {
    std::lock_guard lock(mutex_);
    // The top 53 bits of the draw scaled by 2^-53: every double so made is
    // exactly representable and strictly below 1.
    return static_cast<double>(generator_() >> 11) * 0x1.0p-53;
}

void Environment::seedRandom(std::uint64_t seed) {
    std::lock_guard lock(mutex_);
    generator_.seed(seed);
}

// A pin wins even when it is empty. After it come the effective user's account entry, the
// session's login and USER, the first non-empty one being taken.
std::string Environment::loginName() const {
    {
        std::lock_guard lock(mutex_);
        if (pinnedLogin_) return *pinnedLogin_;
    }
    long size = sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buffer(size > 0 ? static_cast<std::size_t>(size) : 16384);
    passwd entry{};
    passwd* found = nullptr;
    // A return of 0 with found left null means there is no such account, so both are tested. The
    // name points into buffer and is copied into the result before buffer goes.
    if (getpwuid_r(geteuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found && found->pw_name &&
        found->pw_name[0])
        return found->pw_name;
    char login[256];
    if (getlogin_r(login, sizeof login) == 0 && login[0]) return login;
    if (const char* user = std::getenv("USER"); user && user[0]) return user;
    return "";
}

void Environment::pinLoginName(std::string name) {
    std::lock_guard lock(mutex_);
    pinnedLogin_ = std::move(name);
}

void Environment::unpinLoginName() {
    std::lock_guard lock(mutex_);
    pinnedLogin_.reset();
}

std::string Environment::hostName() const {
    {
        std::lock_guard lock(mutex_);
        if (pinnedHost_) return *pinnedHost_;
    }
    char name[256] = {};
    if (gethostname(name, sizeof name - 1) != 0) return "";
    name[sizeof name - 1] = '\0';
    return name;
}

void Environment::pinHostName(std::string name) {
    std::lock_guard lock(mutex_);
    pinnedHost_ = std::move(name);
}

void Environment::unpinHostName() {
    std::lock_guard lock(mutex_);
    pinnedHost_.reset();
}

void Environment::setBeepHandler(std::function<void()> handler) {
    std::lock_guard lock(mutex_);
    beepHandler_ = std::move(handler);
}

void Environment::beep() {
    // The handler is copied under the lock and called after its release, since the mutex is not
    // recursive and a handler may use this object or install another handler.
    std::function<void()> handler;
    {
        std::lock_guard lock(mutex_);
        handler = beepHandler_;
    }
    if (handler) handler();
}

}  // namespace vorn

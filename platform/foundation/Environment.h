#pragma once
// What the program takes from the world around it: the clock, the time zone,
// chance, who is logged in and on which host, and the beep. Everything comes
// through the one shared object so that tests can pin each of them.

#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <random>
#include <string>

namespace vorn {

// Seconds from 1 January 1970 to 1 January 2001, both 00:00:00 GMT.
inline constexpr double kUnixToDateSerialOffset = 978307200.0;

class Environment {
public:
    static Environment& shared();

    // The current moment as a date serial: seconds since 1 January 2001
    // 00:00:00 GMT, with the fraction of a second.
    double now() const;
    void pinNow(double serial);
    void unpinNow();

    // Sets the process's TZ and re-reads it, so that localtime_r and mktime
    // follow; an empty name unsets TZ (the system's own zone).
    void setTimeZone(const std::string& name);
    // TZ as it stands now; empty for the system's own zone.
    std::string timeZone() const;

    // A uniform double in [0, 1).
    double random();
    void seedRandom(std::uint64_t seed);

    std::string loginName() const;
    void pinLoginName(std::string name);
    void unpinLoginName();

    std::string hostName() const;
    void pinHostName(std::string name);
    void unpinHostName();

    // The beep does nothing until the user interface installs its own.
    void setBeepHandler(std::function<void()> handler);
    void beep();

private:
    Environment();

    mutable std::mutex mutex_;
    std::optional<double> pinnedNow_;
    std::optional<std::string> pinnedLogin_;
    std::optional<std::string> pinnedHost_;
    std::mt19937_64 generator_;
    std::function<void()> beepHandler_;
};

}  // namespace vorn

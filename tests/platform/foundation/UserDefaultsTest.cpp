/*
 * Checks a settings store that looks for a key first among the values set and then among the
 * registered defaults, and that converts a value to whichever type is asked for. RecordingBackend
 * plays the permanent storage: its map is handed over by load and changed by store and remove, so
 * a test can compare it with the calls made on the store. Values reach the store in that order
 * too: registered, set, or loaded when a backend is attached.
 */
#include "platform/foundation/UserDefaults.h"

#include <gtest/gtest.h>

#include <limits>

namespace vorn {

namespace {

struct RecordingBackend : UserDefaultsBackend {
    std::map<std::string, DefaultValue> stored;
    int synced = 0;
    std::map<std::string, DefaultValue> load() override { return stored; }
    void store(const std::string& key, const DefaultValue& value) override { stored[key] = value; }
    void remove(const std::string& key) override { stored.erase(key); }
    void synchronize() override { ++synced; }
};

}  // namespace

TEST(UserDefaults, DomainComesBeforeRegisteredDefaults) {
    UserDefaults defaults;
    defaults.registerDefaults({{"WhatReturnDoes", 1}, {"Font", "Helvetica"}});
    EXPECT_EQ(defaults.intForKey("WhatReturnDoes"), 1);
    defaults.setInt("WhatReturnDoes", 3);
    EXPECT_EQ(defaults.intForKey("WhatReturnDoes"), 3);
    // Registering again replaces the 1 underneath while the set value 3 still hides it; the 2
    // shows only once the set value is removed.
    defaults.registerDefaults({{"WhatReturnDoes", 2}});
    EXPECT_EQ(defaults.intForKey("WhatReturnDoes"), 3);
    defaults.removeObject("WhatReturnDoes");
    EXPECT_EQ(defaults.intForKey("WhatReturnDoes"), 2);
    EXPECT_EQ(defaults.stringForKey("Font"), "Helvetica");

    // Only objectForKey tells a missing key from one that holds 0, false or an empty text.
    EXPECT_FALSE(defaults.objectForKey("Missing").has_value());
    EXPECT_EQ(defaults.stringForKey("Missing"), "");
    EXPECT_EQ(defaults.intForKey("Missing"), 0);
    EXPECT_FALSE(defaults.boolForKey("Missing"));
    EXPECT_EQ(defaults.doubleForKey("Missing"), 0.0);

    // Font was registered and never set, so an empty answer shows that reset drops the registered
    // defaults as well.
    defaults.reset();
    EXPECT_EQ(defaults.stringForKey("Font"), "");
}

TEST(UserDefaults, ValuesReadAsEachOtherType) {
    const struct {
        DefaultValue value;
        std::string text;
        int integer;
        bool flag;
        double real;
    } cases[] = {
        {DefaultValue("12"), "12", 12, true, 12.0},
        {DefaultValue(" 7 "), " 7 ", 7, true, 7.0},
        {DefaultValue("2.75"), "2.75", 2, true, 2.75},
        {DefaultValue("-2.75"), "-2.75", -2, true, -2.75},
        {DefaultValue("YES"), "YES", 0, true, 0.0},
        {DefaultValue("true"), "true", 0, true, 0.0},
        {DefaultValue("no"), "no", 0, false, 0.0},
        {DefaultValue("0"), "0", 0, false, 0.0},
        {DefaultValue("1e99"), "1e99", std::numeric_limits<int>::max(), true, 1e99},
        {DefaultValue(-4), "-4", -4, true, -4.0},
        {DefaultValue(true), "YES", 1, true, 1.0},
        {DefaultValue(false), "NO", 0, false, 0.0},
        {DefaultValue(0.1), "0.1", 0, true, 0.1},
        {DefaultValue(-1e300), "-1e+300", std::numeric_limits<int>::min(), true, -1e300},
    };
    // Conversions cut towards zero (-2.75 gives -2) and clamp to the range of int (1e99 gives the
    // maximum). Flag words have no numeric value: the text YES is true but reads as 0, while a
    // stored true reads as 1.
    for (const auto& c : cases) {
        EXPECT_EQ(c.value.toString(), c.text) << c.text;
        EXPECT_EQ(c.value.toInt(), c.integer) << c.text;
        EXPECT_EQ(c.value.toBool(), c.flag) << c.text;
        EXPECT_EQ(c.value.toDouble(), c.real) << c.text;
    }
}

TEST(UserDefaults, BackendLoadsTheDomainAndReceivesEveryChange) {
    auto backend = std::make_shared<RecordingBackend>();
    backend->stored["Saved"] = DefaultValue(5);
    UserDefaults defaults;
    defaults.setString("Before", "x");
    defaults.setBackend(backend);
    EXPECT_EQ(defaults.intForKey("Saved"), 5);
    // Attaching a backend replaces the values set so far with the loaded ones.
    EXPECT_FALSE(defaults.objectForKey("Before").has_value());

    defaults.setBool("Flag", true);
    defaults.setDouble("Ratio", 0.5);
    defaults.removeObject("Saved");
    defaults.synchronize();
    // The exact comparison also shows that Before was not written out when the backend was
    // attached.
    EXPECT_EQ(backend->stored, (std::map<std::string, DefaultValue>{{"Flag", true}, {"Ratio", 0.5}}));
    EXPECT_EQ(backend->synced, 1);

    // Detaching ends the writing but keeps the values in memory, so Flag can still be read.
    defaults.setBackend(nullptr);
    defaults.setInt("Detached", 1);
    EXPECT_EQ(backend->stored.count("Detached"), 0u);
    EXPECT_TRUE(defaults.boolForKey("Flag"));
}

TEST(UserDefaults, StandardIsOneObject) { EXPECT_EQ(&UserDefaults::standard(), &UserDefaults::standard()); }

}  // namespace vorn

#pragma once
// Puts the settings globals back as a test found them, whatever it set.
// Snapshot is the snapshot of the highest layer the test program links
// (EngineSettingsSnapshot for the engine, up to AppSettingsSnapshot for the
// application); it takes those of the layers below with it.

#include <gtest/gtest.h>

namespace vorn {

template <class Snapshot>
class SettingsGlobalsGuard {
public:
    SettingsGlobalsGuard() : saved_(Snapshot::take()) {}
    ~SettingsGlobalsGuard() { saved_.restore(); }
    SettingsGlobalsGuard(const SettingsGlobalsGuard&) = delete;
    SettingsGlobalsGuard& operator=(const SettingsGlobalsGuard&) = delete;

private:
    Snapshot saved_;
};

// A test fixture whose tests may change any settings global: they are saved
// before the fixture's own set-up and restored after its own tear-down.
template <class Snapshot>
class SettingsGlobalsTest : public ::testing::Test {
private:
    SettingsGlobalsGuard<Snapshot> settingsGlobals_;
};

}  // namespace vorn

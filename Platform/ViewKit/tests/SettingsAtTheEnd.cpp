// The settings a test changed (a dialog's folder and the recent folders, remembered as a pick lands)
// are in the file before the program ends. The tests' application is never destroyed, so the post
// routine that writes what is pending never runs: the settings' writer, woken at the end of its
// gathering, would make its QSettings while the program's end takes down the statics Qt keeps for
// it (under ThreadSanitizer, whose end is slow, it did, and the program died there after its test
// had passed). So the program writes them once its last test has run, before its end begins.
#include "Platform/Settings/SettingsStore.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

namespace {

class SettingsWrittenAtTheEnd : public ::testing::Environment {
public:
    void TearDown() override
    {
        if (QCoreApplication::instance())
            EXPECT_TRUE(Platform::Settings::SettingsStore::shared().flush()) << "the settings were not written at the end";
    }
};

[[maybe_unused]] const ::testing::Environment* const settingsWrittenAtTheEnd
    = ::testing::AddGlobalTestEnvironment(new SettingsWrittenAtTheEnd);

} // namespace

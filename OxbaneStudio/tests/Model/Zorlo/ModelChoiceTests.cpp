/*
 * Checks how a stored model choice is read from text, how it survives a trip through settings, and
 * when a device's age and relay state can be trusted for display. Text that names no complete
 * choice must give Auto and no error, because persist and fromRawValue are the two ends of one
 * stored setting.
 */
#include "OxbaneStudio/Model/Zorlo/VornModelChoice.h"

#include "Platform/Settings/SettingsStore.h"

#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <limits>

using namespace OxbaneStudio;
using Choice = VornModelChoice;

namespace {

TEST(ModelChoice, TextFormParsesOrFallsBackToAuto)
{
    // Blanks around the whole text and after "cloud:" are dropped, so "  cloud: fast-1 \t" gives
    // "fast-1", but " box" keeps its space. The first bar ends the device id, so "box|org/m|q4"
    // gives "box" and "org/m|q4".
    struct Case {
        std::optional<QString> text;
        Choice choice;
    } cases[] = {
        {std::nullopt, Choice::Auto{}},
        {"", Choice::Auto{}},
        {"  \t", Choice::Auto{}},
        {"auto", Choice::Auto{}},
        {"whatever", Choice::Auto{}},
        {"cloud:", Choice::Auto{}},
        {"cloud:   ", Choice::Auto{}},
        {"Cloud:x", Choice::Auto{}},
        {"  cloud: fast-1 \t", Choice::Cloud{"fast-1"}},
        {"device:box", Choice::Auto{}},
        {"device:|m", Choice::Auto{}},
        {"device:box|", Choice::Auto{}},
        {"device: box|m", Choice::Device{" box", "m"}},
        {"device:box|org/m|q4", Choice::Device{"box", "org/m|q4"}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(Choice::fromRawValue(c.text), c.choice) << c.text.value_or("(none)").toStdString();
}

TEST(ModelChoice, RoundTripsThroughSettings)
{
    QTemporaryDir folder;
    Platform::Settings::SettingsStore settings(folder.filePath("s.ini"), QSettings::IniFormat);
    for (const Choice &choice : {Choice{Choice::Device{"box", "a|b"}}, Choice{Choice::Cloud{"fast"}}, Choice{}}) {
        choice.persist(settings);
        EXPECT_EQ(Choice::fromRawValue(settings.value(Choice::settingsKey).toString()), choice);
    }
}

TEST(ModelChoice, DeviceReadings)
{
    VornInferenceDevice device{.id = "d", .name = "Box"};
    EXPECT_FALSE(device.hasKnownAge());
    // The largest int64 stands for an unknown age; one less already counts as known.
    device.secondsSinceSeen = std::numeric_limits<int64_t>::max();
    EXPECT_FALSE(device.hasKnownAge());
    device.secondsSinceSeen = std::numeric_limits<int64_t>::max() - 1;
    EXPECT_TRUE(device.hasKnownAge());
    EXPECT_FALSE(device.isRelayUnreachable());
    device.relayConnected = false;
    device.beatIsFresh = true;
    EXPECT_TRUE(device.isRelayUnreachable());
}

} // namespace

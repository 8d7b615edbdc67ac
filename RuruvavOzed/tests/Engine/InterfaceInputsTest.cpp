/*
 * Checks how an input channel is classified, how a device describes itself and how recent signal
 * on its inputs is remembered. InputKind::of is given a model, channel name and channel number,
 * and the name decides before the socket layout in InterfaceMap is consulted. DeviceIdentity reads
 * its strings from a virtual device that is plugged in and then unplugged. InputActivity is fed
 * levels with explicit times, so the hold can be tested to a fraction of a second without waiting.
 */
#include "RuruvavOzed/Engine/DeviceIdentity.h"
#include "RuruvavOzed/Engine/InputActivity.h"
#include "RuruvavOzed/Engine/InputKind.h"
#include "RuruvavOzed/Engine/InterfaceMap.h"

#include "Platform/Audio/VirtualDevice.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace RuruvavOzed;

TEST(InputKind, NameRulesComeBeforeTheInterfaceMap)
{
    struct Case {
        const char* model;
        const char* name;
        int64_t channel;
        InputKind::Value kind;
    };
    // Channel 0 of the 8i6 is a front socket, yet "Loopback L" on channel 0 is a loopback: the
    // name wins. "digital loop" matches two rules and also comes out as loopback, so that rule
    // must stay ahead of the digital one.
    const Case cases[] = {
        {"Focusrite Scarlett 8i6 USB", "Analogue 1", 0, InputKind::front},
        {"scarlett 8I6 usb", "Analogue 2", 1, InputKind::front},
        {"Scarlett 8i6", "Analogue 3", 2, InputKind::line},
        {"Scarlett 8i6", "S/PDIF L", 6, InputKind::digital},
        {"Scarlett 8i6", "Loopback L", 0, InputKind::loopback},
        {"Unknown Box", "Input 1", 0, InputKind::analog},
        {"Unknown Box", "ADAT 3", 2, InputKind::digital},
        {"Unknown Box", "Digital In", 4, InputKind::digital},
        {"Unknown Box", "SPDIF", 4, InputKind::digital},
        {"Unknown Box", "LOOP-BACK", 5, InputKind::loopback},
        {"Unknown Box", "digital loop", 5, InputKind::loopback},
        {"", "", 0, InputKind::analog},
    };
    for (const Case& c : cases)
        EXPECT_EQ(InputKind::of(c.model, c.name, c.channel), c.kind) << c.model << " / " << c.name;
}

TEST(InputKind, LabelsAndFlags)
{
    EXPECT_EQ(InputKind(InputKind::front).label(), "Front \u00B7 mic / instrument");
    EXPECT_EQ(InputKind(InputKind::line).label(), "Rear \u00B7 line");
    EXPECT_EQ(InputKind(InputKind::analog).label(), "Input");
    EXPECT_FALSE(InputKind(InputKind::loopback).isSocket());
    EXPECT_TRUE(InputKind(InputKind::digital).isSocket());
    EXPECT_FALSE(InputKind(InputKind::digital).isDetected());
    EXPECT_TRUE(InputKind(InputKind::line).isDetected());
}

TEST(InterfaceMap, ChannelsOutsideTheSocketsGetTheRest)
{
    const InterfaceMap& map = InterfaceMap::known().front();
    EXPECT_EQ(map.kind(-1), InputKind::line);
    EXPECT_EQ(map.kind(1), InputKind::front);
    EXPECT_EQ(map.kind(99), InputKind::line);
    EXPECT_EQ(InterfaceMap::matching("Scarlett 8i6", {}), std::nullopt);
    // "18i20" shares the brand and series with a known model, which must not be enough for a
    // match.
    EXPECT_EQ(InterfaceMap::matching("Scarlett 18i20", InterfaceMap::known()), std::nullopt);
}

TEST(DeviceIdentity, TransportNamesAndAVirtualDevice)
{
    using Platform::Audio::fourcc;
    EXPECT_EQ(DeviceIdentity::transportName(uint32_t(fourcc("pci "))), "Unknown");
    EXPECT_EQ(DeviceIdentity::transportName(0), "Unknown");
    EXPECT_EQ(DeviceIdentity::transportName(uint32_t(fourcc("blea"))), "Bluetooth");
    EXPECT_EQ(DeviceIdentity::transportName(uint32_t(fourcc("dprt"))), "Display");
    EXPECT_EQ(DeviceIdentity::transportName(uint32_t(fourcc("usb "))), "USB");

    Platform::Audio::VirtualDeviceConfig c;
    c.uid = "identity";
    c.manufacturer = "Focusrite";
    c.modelUID = "Scarlett 8i6 USB";
    c.transport = uint32_t(fourcc("usb "));
    auto device = Platform::Audio::VirtualDevice::plug(c);
    EXPECT_EQ(DeviceIdentity::of(device->id()), (DeviceIdentity{"Focusrite", "Scarlett 8i6 USB", "USB"}));
    device->unplug();
    // The id is still asked for after the unplug, so a device that vanishes yields an identity
    // rather than an error.
    EXPECT_EQ(DeviceIdentity::of(device->id()), (DeviceIdentity{"", "", "Unknown"}));
}

TEST(InputActivity, ThresholdsAndHold)
{
    InputActivity a(InputActivity::defaultThreshold, 3.0);
    // A level equal to the threshold counts, 0.000999 falls just short, and NaN is not taken as
    // signal.
    a.feed({0.001f, 0.000999f, std::nanf("")}, 10.0);
    EXPECT_EQ(a.live(10.0), (std::set<int64_t>{0}));

    InputActivity own(0.001f, 3.0);
    own.thresholds = {0.01f};
    own.feed({0.005f, 0.005f}, 1.0);
    // Channel 0 has its own threshold of 0.01 and stays quiet at 0.005; channel 1 has no entry and
    // falls back to 0.001.
    EXPECT_EQ(own.live(1.0), (std::set<int64_t>{1}));

    EXPECT_EQ(a.live(13.0), (std::set<int64_t>{0}));
    // The hold includes its end: 13.0 - 10.0 is exactly 3.0 and still live, anything longer is
    // not. The channel stays in seen() even so.
    EXPECT_TRUE(a.live(13.0001).empty());
    EXPECT_EQ(a.seen(), (std::set<int64_t>{0}));
    // A quiet feed keeps the earlier time; a loud one replaces it.
    a.feed({0.0f}, 12.0);
    EXPECT_TRUE(a.live(13.5).empty());
    a.feed({0.5f}, 12.0);
    EXPECT_EQ(a.live(13.5), (std::set<int64_t>{0}));
    a.feed({}, 20.0);
    a.reset();
    EXPECT_TRUE(a.seen().empty());
    // Resetting forgets the channels seen but keeps the threshold.
    EXPECT_EQ(a.threshold, 0.001f);
}

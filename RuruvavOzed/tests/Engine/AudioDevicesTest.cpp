/*
 * Checks how audio devices are described, how one is chosen, and how the last used one is
 * remembered between runs. Virtual devices take the place of hardware, while the choice itself is
 * tested on bare descriptions. LastUsed knows a new uid at once but its write to the file lands
 * later, so the tests call finish(), or let the object end, before they read the file. Tests that
 * touch the file use the support folder of their fixture.
 */
#include "RuruvavOzed/Engine/AudioDevices.h"
#include "SupportFolderFixture.h"

#include "Platform/Audio/AudioSystem.h"
#include "Platform/Audio/VirtualDevice.h"

#include <gtest/gtest.h>

#include <thread>

using namespace RuruvavOzed;
using namespace Platform::Audio;

namespace {

// With zero outputs this describes an input-only device, which pick() must pass over.
AudioDeviceInfo described(uint32_t id, const std::string& uid, int outputs)
{
    AudioDeviceInfo d;
    d.id = id;
    d.uid = uid;
    for (int i = 0; i < outputs; ++i)
        d.outputNames.push_back("Output " + std::to_string(i + 1));
    return d;
}

} // namespace

TEST(AudioDevices, InfoDescribesTheDeviceAndNamesUnnamedChannels)
{
    VirtualDeviceConfig c;
    c.name = "Desk Interface";
    c.uid = "devices-desk";
    c.inputBuffers = {3};
    c.outputBuffers = {2};
    // Channel numbers count from 1: this names the second of three inputs, and the unnamed ones
    // are expected as "Input 1" and "Input 3".
    c.inputNames = {{2, "Guitar DI"}};
    c.outputNames = {{1, "Main L"}};
    c.bufferFrames = 128;
    c.minBufferFrames = 64;
    c.maxBufferFrames = 1024;
    c.inputLatency = 33;
    c.outputSafetyOffset = 8;
    auto device = VirtualDevice::plug(c);

    AudioDeviceInfo info = AudioDevices::info(device->id());
    EXPECT_EQ(info.name, "Desk Interface");
    EXPECT_EQ(info.uid, "devices-desk");
    EXPECT_EQ(info.inputNames, (std::vector<std::string>{"Input 1", "Guitar DI", "Input 3"}));
    EXPECT_EQ(info.outputNames, (std::vector<std::string>{"Main L", "Output 2"}));
    EXPECT_EQ(info.inputChannels(), 3);
    // The config above sets no rate, so this and the list of rates are the virtual device's
    // defaults.
    EXPECT_EQ(info.sampleRate, 48000);
    EXPECT_EQ(info.sampleRates, (std::vector<double>{44100, 48000, 88200, 96000}));
    EXPECT_EQ(info.bufferFrames, 128);
    EXPECT_EQ(info.bufferRange, (AudioDeviceInfo::Range{64, 1024}));
    EXPECT_EQ(info.inputLatency, 33);
    EXPECT_EQ(info.outputSafetyOffset, 8);

    EXPECT_EQ(AudioDevices::find("devices-desk"), info);
    auto everything = AudioDevices::all();
    // A device just plugged in is listed last.
    EXPECT_EQ(everything.back(), info);

    // A description taken after a rate change differs from the one before it.
    device->setNominalSampleRate(44100);
    EXPECT_NE(AudioDevices::info(device->id()), info);

    device->unplug();
    EXPECT_EQ(AudioDevices::find("devices-desk"), std::nullopt);
}

TEST(AudioDevices, PickPrefersLastUsedThenDefaultThenFirstWithOutputs)
{
    // The order matters: "mic" comes first but has no outputs, so the first device with outputs is
    // "desk", id 2.
    std::vector<AudioDeviceInfo> devices{described(1, "mic", 0), described(2, "desk", 2), described(3, "usb", 2)};
    struct Case {
        const char* what;
        std::optional<std::string> lastUsed;
        uint32_t defaultOutput;
        std::optional<uint32_t> chosen;
    };
    // The ids are set so that the rules give different answers. With "usb" last used, the default
    // is 2 but 3 must win; with "gone", the default 3 must win over 2, the first with outputs; a
    // default of 1 is the input-only "mic", which leaves 2.
    const Case cases[] = {
        {"last used", std::string("usb"), 2, 3},
        {"input-only last used is never chosen", std::string("mic"), 3, 3},
        {"disconnected last used falls back to the default", std::string("gone"), 3, 3},
        {"empty last used", std::string(""), 3, 3},
        {"no default: first with outputs", std::nullopt, 1, 2},
        {"default without outputs is passed over", std::string("gone"), 1, 2},
    };
    for (const Case& c : cases) {
        auto picked = AudioDevices::pick(devices, c.lastUsed, c.defaultOutput);
        // Stops the test here if nothing was picked, as the next line reads through the optional.
        ASSERT_TRUE(picked.has_value()) << c.what;
        EXPECT_EQ(picked->id, *c.chosen) << c.what;
    }
    // With no outputs anywhere nothing is picked, even if the input-only device is the default.
    EXPECT_EQ(AudioDevices::pick({described(1, "mic", 0)}, std::nullopt, 1), std::nullopt);
    EXPECT_EQ(AudioDevices::pick({}, std::string("x"), 1), std::nullopt);
}

TEST_F(SupportFolderTest, PreferredUsesTheRememberedDevice)
{
    VirtualDeviceConfig c;
    c.uid = "preferred-remembered";
    auto remembered = VirtualDevice::plug(c);
    c.uid = "preferred-mic";
    // Without output buffers the device is input-only, so remembering it must not make it the
    // preferred one.
    c.outputBuffers = {};
    auto mic = VirtualDevice::plug(c);

    // Told before its write lands, then read back from the file the write left.
    AudioDevices::LastUsed lastUsed;
    lastUsed.remember("preferred-remembered");
    // Passes the uid held in memory, so the answer does not depend on the write having landed; the
    // call without an argument further down goes by the file.
    EXPECT_EQ(AudioDevices::preferred(lastUsed.uid())->uid, "preferred-remembered");
    lastUsed.finish();
    EXPECT_EQ(AudioDevices::preferred()->uid, "preferred-remembered");

    lastUsed.remember("preferred-mic");
    lastUsed.finish();
    auto& system = AudioSystem::shared();
    // The remembered device has no outputs, so the choice falls to the system's default output.
    EXPECT_EQ(AudioDevices::preferred()->id, system.defaultOutputDevice());

    remembered->unplug();
    mic->unplug();
}

TEST_F(SupportFolderTest, RememberingTheLastUsedDevice)
{
    auto url = AudioDevices::lastUsedURL();
    EXPECT_EQ(url, folder / "interface.json");
    EXPECT_EQ(AudioDevices::lastUsedUID(url), std::nullopt);

    std::filesystem::file_time_type written;
    {
        AudioDevices::LastUsed lastUsed(url);
        // An empty uid is not worth a file: none is created.
        lastUsed.remember("");
        lastUsed.finish();
        EXPECT_FALSE(std::filesystem::exists(url));

        lastUsed.remember("A/1");
        lastUsed.finish();
        EXPECT_EQ(AudioDevices::lastUsedUID(url), "A/1");
        written = std::filesystem::last_write_time(url);
        // File times can be coarse, so the pause makes a second write show as a later time; an
        // unchanged time then means that nothing was written.
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        lastUsed.remember("A/1");
        lastUsed.finish();
        EXPECT_EQ(std::filesystem::last_write_time(url), written);

        // Devices opened one after another: the file ends with the last of them.
        for (const char* uid : {"B", "C", "A/1"})
            lastUsed.remember(uid);
        // Answered from memory, before finish() has waited for the write.
        EXPECT_EQ(lastUsed.uid(), "A/1");
        lastUsed.finish();
        EXPECT_EQ(AudioDevices::lastUsedUID(url), "A/1");
        // Read again, because the run of devices above may have rewritten the file.
        written = std::filesystem::last_write_time(url);
    }

    // A later run starts from the file: a device it names already is not written again.
    {
        AudioDevices::LastUsed again(url);
        EXPECT_EQ(again.uid(), "A/1");
        again.remember("A/1");
        again.finish();
        EXPECT_EQ(std::filesystem::last_write_time(url), written);
    }

    // A run that ends with its write on the way still leaves it.
    writeText(url, R"({"lastUsedUID":"old","other":"kept?"})");
    {
        AudioDevices::LastUsed ending(url);
        // There is no finish() here: the object's end must see the write through.
        ending.remember("B");
    }
    // The file is replaced as a whole, so the key "other" is gone.
    EXPECT_EQ(readText(url), R"({"lastUsedUID":"B"})");

    // A number under any key means the file is not an object of texts: nothing is remembered,
    // and the next remember replaces it.
    writeText(url, R"({"lastUsedUID":"B","count":3})");
    EXPECT_EQ(AudioDevices::lastUsedUID(url), std::nullopt);
    {
        AudioDevices::LastUsed replacing(url);
        // The file names "B" already, but as it counts as unreadable nothing is remembered from
        // it, so this is not skipped as a repeat.
        replacing.remember("B");
        replacing.finish();
    }
    EXPECT_EQ(readText(url), R"({"lastUsedUID":"B"})");
}

/*
 * Checks the device query functions against a virtual device whose properties the fixture chooses,
 * so that each answer can be compared with a known number. The fixture plugs the device in before
 * a test and unplugs it afterwards. The last test needs no fixture and asks about an id and a uid
 * that are expected to match nothing.
 */
#include "TrackerEngine/devices/te_devices.h"

#include "Platform/Audio/VirtualDevice.h"

#include <gtest/gtest.h>

#include <string>

using namespace Platform::Audio;

namespace {

class DeviceQueries : public ::testing::Test {
protected:
    void SetUp() override
    {
        VirtualDeviceConfig c;
        c.name = "Quad Interface";
        c.uid = "queries-quad";
        // Two input buffers of two channels each: the channel query must add them up to 4, not
        // report the number of buffers.
        c.inputBuffers = {2, 2};
        c.outputBuffers = {2};
        c.inputNames = {{1, "Mic 1"}, {2, ""}};
        c.inputLatency = 10;
        c.outputLatency = 12;
        c.inputSafetyOffset = 16;
        c.outputSafetyOffset = 24;
        c.outputStreams = std::vector<StreamInfo>{StreamInfo{StreamFormat{}, 30u}, StreamInfo{StreamFormat{}, 99u}};
        c.minBufferFrames = 14;
        c.maxBufferFrames = 2048;
        c.sampleRates = {44100, 48000, 96000};
        device = VirtualDevice::plug(c);
    }
    void TearDown() override { device->unplug(); }
    std::shared_ptr<VirtualDevice> device;
};

} // namespace

TEST_F(DeviceQueries, DescribeAVirtualDevice)
{
    uint32_t id = device->id();
    char text[256];
    ASSERT_EQ(te_device_name(id, text, sizeof text), 1);
    EXPECT_STREQ(text, "Quad Interface");
    EXPECT_EQ(te_device_by_uid("queries-quad"), id);
    EXPECT_EQ(te_device_channels(id, 1), 4u);
    EXPECT_EQ(te_device_channels(id, 0), 2u);
    EXPECT_EQ(te_device_latency(id, 1), 10u);
    EXPECT_EQ(te_device_latency(id, 0), 12u);
    EXPECT_EQ(te_device_safety_offset(id, 1), 16u);
    EXPECT_EQ(te_device_safety_offset(id, 0), 24u);
    // The second argument picks the direction, not a stream: 0 is output, whose first stream has
    // 30 rather than the second's 99. Input has no streams configured here and gives 0.
    EXPECT_EQ(te_device_stream_latency(id, 0), 30u);
    EXPECT_EQ(te_device_stream_latency(id, 1), 0u);
    EXPECT_EQ(te_device_buffer_frames(id), 256u);
    uint32_t lo = 0, hi = 0;
    ASSERT_EQ(te_device_buffer_range(id, &lo, &hi), 1);
    EXPECT_EQ(lo, 14u);
    EXPECT_EQ(hi, 2048u);
    EXPECT_EQ(te_device_sample_rate(id), 48000);
    double rates[2];
    // The device has three rates but the array holds two, so the result is the number written, not
    // the number available.
    EXPECT_EQ(te_device_sample_rates(id, rates, 2), 2u);
    EXPECT_EQ(rates[1], 48000);
    EXPECT_EQ(te_device_sample_rates(id, rates, 0), 0u);

    uint32_t ids[256];
    uint32_t n = te_device_list(ids, 256);
    // The device plugged last is expected at the end of the list.
    EXPECT_EQ(ids[n - 1], id);
    EXPECT_EQ(te_device_list(ids, 1), 1u);
}

TEST_F(DeviceQueries, ChannelNamesAndTextsFailQuietly)
{
    uint32_t id = device->id();
    char text[256] = "junk";
    EXPECT_EQ(te_device_channel_name(id, 1, 1, text, sizeof text), 1);
    EXPECT_STREQ(text, "Mic 1");
    // An empty name and a missing one both count as unnamed.
    EXPECT_EQ(te_device_channel_name(id, 1, 2, text, sizeof text), 0);
    EXPECT_STREQ(text, "");
    EXPECT_EQ(te_device_channel_name(id, 1, 3, text, sizeof text), 0);
    EXPECT_EQ(te_device_channel_name(id, 0, 1, text, sizeof text), 0);

    // The uid's 12 characters and terminator cannot fit in 4 bytes; the call fails and leaves an
    // empty string, not a cut-off uid.
    char small[4] = "abc";
    EXPECT_EQ(te_device_uid(id, small, sizeof small), 0);
    EXPECT_EQ(small[0], 0);
    EXPECT_EQ(te_device_uid(id, small, 0), 0);
}

TEST(DeviceQueriesMissing, UnknownDevicesGiveZeros)
{
    EXPECT_EQ(te_device_by_uid("not-connected"), 0u);
    char text[16] = "x";
    EXPECT_EQ(te_device_name(987654, text, sizeof text), 0);
    EXPECT_STREQ(text, "");
    EXPECT_EQ(te_device_channels(987654, 0), 0u);
    EXPECT_EQ(te_device_sample_rate(987654), 0);
    uint32_t lo = 7, hi = 7;
    EXPECT_EQ(te_device_buffer_range(987654, &lo, &hi), 0);
    // A failed range query leaves the caller's values untouched, unlike the text queries, which
    // empty the buffer.
    EXPECT_EQ(lo, 7u);
    // This one depends on the machine: it needs a default output device to be present.
    EXPECT_NE(te_default_output_device(), 0u);
}

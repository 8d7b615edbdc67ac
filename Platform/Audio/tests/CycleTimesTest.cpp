// The device's account of its cycles: what a late cycle is looked for in (how long the clients'
// calls took, by the clock and in the I/O thread's CPU time).
#include "Platform/Audio/VirtualDevice.h"

#include <gtest/gtest.h>

#include <numeric>
#include <time.h>

using namespace Platform::Audio;

namespace {

uint64_t threadCpuNanos()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return uint64_t(now.tv_sec) * 1000000000u + uint64_t(now.tv_nsec);
}

// While `heavy`, every second call spends 3 ms of its thread's CPU time; the others return at once.
struct Load {
    int calls = 0;
    bool heavy = true;
};

int32_t heavyEverySecondCall(const oxb_audio_buffer_list*, const oxb_audio_time*, oxb_audio_buffer_list*,
                             const oxb_audio_time*, void* client)
{
    Load& load = *static_cast<Load*>(client);
    if (load.heavy && load.calls++ % 2 == 0) {
        const uint64_t until = threadCpuNanos() + 3000000;
        while (threadCpuNanos() < until) {
        }
    }
    return 0;
}

uint64_t sum(const CycleTimes::Histogram& h, int from = 0)
{
    return std::accumulate(h.begin() + from, h.end(), uint64_t(0));
}

} // namespace

TEST(CycleTimes, BucketsArePowersOfTwoMicroseconds)
{
    struct Case {
        uint64_t nanos;
        int bucket;
    };
    const Case cases[] = {
        {0, 0},          {999, 0},        {1000, 1},       {1999, 1},          {2000, 2},
        {3999, 2},       {4000, 3},       {2666000, 12},   {65535999, 16},     {65536000, 17},
        {UINT64_MAX, 17},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CycleTimes::bucket(c.nanos), c.bucket) << c.nanos << " ns";
}

TEST(CycleTimes, TheDeviceTimesItsClientsCallsEveryCycle)
{
    VirtualDeviceConfig config;
    config.uid = config.name = "timed";
    config.inputBuffers = {1};
    config.outputBuffers = {2};
    VirtualDevice device(config);
    Load load;
    IOProcID proc = 0;
    ASSERT_EQ(device.createIOProcID(&heavyEverySecondCall, &load, proc), kNoError);
    ASSERT_EQ(device.start(proc), kNoError);

    device.runCycles(4);
    const CycleTimes four = device.cycleTimes();
    EXPECT_EQ(four.cycles, 4u);
    // 3 ms of CPU time falls in [2048, 4096) µs or above however loaded the machine is; by the clock
    // it can only take longer.
    const int threeMs = CycleTimes::bucket(2048000);
    EXPECT_EQ(sum(four.cpu), 4u);
    EXPECT_EQ(sum(four.cpu, threeMs), 2u);
    EXPECT_EQ(sum(four.work), 4u);
    EXPECT_EQ(sum(four.work, threeMs), 2u);
    EXPECT_GE(four.longestCpu, 3000000u);
    EXPECT_GE(four.longestWork, four.longestCpu);
    // A virtual device does not tell when its cycles began, and none of these was lost late.
    EXPECT_EQ(four.late, 0u);
    EXPECT_EQ(sum(four.wake), 0u);

    load.heavy = false;
    device.runCycles(2);
    const CycleTimes two = device.cycleTimes().since(four);
    EXPECT_EQ(two.cycles, 2u);
    EXPECT_EQ(sum(two.cpu), 2u);
    EXPECT_EQ(sum(two.cpu, threeMs), 0u);
    EXPECT_EQ(two.longestCpu, four.longestCpu) << "the longest times are the device's, not the span's";
    device.destroyIOProcID(proc);
}

// The audio thread never allocates: every process call of the kernels runs under a counting
// allocator and must make no allocation at all, including the calls that adopt new settings.
#include "TrackerEngine/click/te_click.h"
#include "TrackerEngine/master_kernel/mk_kernel.h"
#include "TrackerEngine/pedal_kernel/pk_kernel.h"
#include "TrackerEngine/space_kernel/sk_kernel.h"
#include "TrackerEngine/tests/realtime/AllocationCounter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {

// Mixes two sines at 0.01 and 0.37 radians a sample, about 76 Hz and 2.8 kHz at 48000. The peak
// can reach 0.8 * 1.3 = 1.04, just over full scale. The returned vector allocates, so callers
// build their input before they open a scope.
std::vector<float> signal(size_t n)
{
    std::vector<float> v(n);
    for (size_t i = 0; i < n; ++i)
        v[i] = 0.8f * float(std::sin(0.01 * double(i)) + 0.3 * std::sin(0.37 * double(i)));
    return v;
}

} // namespace

// The control for the tests below: their zero counts mean something only if the counter really
// sees allocations. Both objects are made after the scope opens, one allocation each, hence
// exactly 2.
TEST(ProcessAllocations, CounterSeesAllocations)
{
    if (!OXB_COUNTING_ALLOCATOR)
        GTEST_SKIP() << "the sanitizer owns the allocator";
    AllocationScope scope;
    auto p = std::make_unique<int>(3);
    std::vector<float> v(100);
    EXPECT_EQ(scope.count(), 2);
}

TEST(ProcessAllocations, MasterProcessorAllocatesNothing)
{
    if (!OXB_COUNTING_ALLOCATOR)
        GTEST_SKIP() << "the sanitizer owns the allocator";
    mk_kernel* k = mk_create(48000);
    auto l = signal(48000), r = signal(48000);
    {
        AllocationScope scope;
        mk_set(k, MK_GLUE, 7);
        mk_set(k, MK_LOW, 6);
        mk_set(k, MK_GAIN, 12);
        // 100 blocks of 480 samples; the first one runs straight after the three settings change,
        // so any work put off until processing is counted too.
        for (size_t at = 0; at < l.size(); at += 480)
            mk_process(k, l.data() + at, r.data() + at, 480);
        mk_process(k, l.data(), r.data(), 0);
        mk_reduction(k);
        mk_reset(k);
        // The whole signal as a single block, 100 times the earlier size, would expose a buffer
        // that grows with the block length.
        mk_process(k, l.data(), r.data(), int32_t(l.size()));
        EXPECT_EQ(scope.count(), 0);
    }
    mk_destroy(k);
}

TEST(ProcessAllocations, EverySpaceKindAllocatesNothing)
{
    if (!OXB_COUNTING_ALLOCATOR)
        GTEST_SKIP() << "the sanitizer owns the allocator";
    const auto in = signal(256 * 94);
    std::vector<float> l(in.size()), r(in.size());
    for (uint32_t kind = 0; kind < SK_KIND_COUNT; ++kind) {
        sk_kernel* k = sk_create(kind, 48000);
        sk_reset(k);
        {
            AllocationScope scope;
            for (size_t at = 0; at < in.size(); at += 256) {
                // The block index picks the parameter, 0 to 3 in turn, and the offset its value, 0
                // to 10: block 1 starts at 256 and sets parameter 1 to 256 % 11 = 3. Settings thus
                // change before every block.
                sk_set(k, uint32_t(at / 256) % 4, float(at % 11));
                sk_process(k, in.data() + at, l.data() + at, r.data() + at, 256);
            }
            sk_reset(k);
            EXPECT_EQ(scope.count(), 0) << "kind " << kind;
        }
        sk_destroy(k);
    }
}

TEST(ProcessAllocations, ProfileKernelAllocatesNothingEvenWhenAdoptingSettings)
{
    if (!OXB_COUNTING_ALLOCATOR)
        GTEST_SKIP() << "the sanitizer owns the allocator";
    pk_kernel* k = pk_create(48000);
    auto params = std::make_unique<pk_params>();
    params->pre_high_pass_hz = 80;
    params->pre_low_pass_hz = 6000;
    params->drive_db = 18;
    params->asymmetry = 0.7;
    params->hardness = 0.3;
    params->stages = 2;
    params->second_drive_db = 6;
    params->clean_gain = 0.5;
    params->clean_delay = 30;
    params->tilt_db = 3;
    params->post_count = 1024;
    for (int i = 0; i < 1024; ++i)
        params->post[i] = 0.001f * float(1024 - i);
    params->fold = 0.3;
    params->gate_db = -60;
    auto buf = signal(512 * 94);
    {
        AllocationScope scope;
        pk_set(k, params.get());
        // Input and output are the same buffer, so this covers in-place processing.
        for (size_t at = 0; at < buf.size(); at += 512)
            pk_process(k, buf.data() + at, buf.data() + at, 512);
        // Set again on a kernel that has already processed audio, unlike the first call, which met
        // a fresh one.
        pk_set(k, params.get());
        pk_process_curve(k, buf.data(), buf.data(), 4096);
        pk_reset(k);
        EXPECT_EQ(scope.count(), 0);
    }
    pk_destroy(k);
}

TEST(ProcessAllocations, ClickPatternAllocatesNothing)
{
    if (!OXB_COUNTING_ALLOCATOR)
        GTEST_SKIP() << "the sanitizer owns the allocator";
    te_drum_kit kit{};
    ASSERT_EQ(kit_make(&kit, 48000), 0);
    std::vector<float> stereo(2 * 4800);
    {
        AllocationScope scope;
        // 100 passes, with from running from 0 to 475200, reuse the one stereo buffer of 4800
        // frames, which was allocated before the scope.
        for (int64_t from = 0; from < 480000; from += 4800)
            kit_add(&kit, TE_SOUND_DRUMS, stereo.data(), 2, from, 4800, 4, 4, 48000, 133, 0.5f);
        EXPECT_EQ(scope.count(), 0);
    }
    kit_free(&kit);
}

#include "RuruvavOzed/Boards/BoardSwap.h"
#include "RuruvavOzed/Boards/RenderCancel.h"
#include "RuruvavOzed/Boards/RenderTickets.h"
#include "RuruvavOzed/Song/SampleFile.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

using namespace RuruvavOzed;
using BoardSwap::Window;

TEST(BoardSwap, Windows) {
    EXPECT_EQ(BoardSwap::fadeFrames(48000), 1920);
    EXPECT_EQ(BoardSwap::fadeFrames(44100), 1764);
    EXPECT_EQ(BoardSwap::fadeFrames(1), 1);
    struct Forward {
        int64_t playhead, total;
        std::optional<Window> expected;
    };
    const Forward forward[] = {
        {0, 480000, std::nullopt},
        {0, 480001, Window{0, 0, 288000}},
        {1000000, 9600000, Window{952000, 1000000, 1288000}},
        {-500, 9600000, Window{0, 0, 288000}},
        {9600000, 9600000, std::nullopt},
        {9600000 - 96000, 9600000, Window{9600000 - 144000, 9600000 - 96000, 9600000}},
    };
    for (const Forward& f : forward) EXPECT_EQ(BoardSwap::forwardWindow(f.playhead, f.total, 48000), f.expected) << f.playhead;

    const Window first{432000, 480000, 768000};
    EXPECT_EQ(BoardSwap::bridgeWindow(first, 0.5, 9600000, 48000), (Window{716160, 764160, 2235429}));
    EXPECT_FALSE(BoardSwap::bridgeWindow(first, 0.5, 768000, 48000));
    EXPECT_FALSE(BoardSwap::bridgeWindow(first, 0, 9600000, 48000));
    EXPECT_FALSE(BoardSwap::bridgeWindow(first, 0.01, 9600000, 48000));   // the whole print is in long before
}

TEST(BoardSwap, Patches) {
    const std::vector<float> ones(10, 1.0f), zeros(6, 0.0f);
    const auto p = BoardSwap::patch(ones, zeros, 2, 10, 2);
    const float expected[] = {1, 1, 2.f / 3, 1.f / 3, 0, 0, 1.f / 3, 2.f / 3, 1, 1};
    ASSERT_EQ(p.size(), 10u);
    for (size_t i = 0; i < 10; ++i) EXPECT_NEAR(p[i], expected[i], 1e-6) << i;

    EXPECT_EQ(BoardSwap::patch(ones, zeros, 0, 10, 2)[0], 0.0f);           // no fade-in at 0
    EXPECT_EQ(BoardSwap::patch(ones, zeros, 4, 10, 2)[9], 0.0f);           // reaches the end: no fade-out
    EXPECT_EQ(BoardSwap::patch(ones, zeros, 2, 10, -1)[2], 0.0f);          // hard splice
    EXPECT_NEAR(BoardSwap::patch(ones, zeros, 2, 10, 100)[2], 0.75f, 1e-6); // fade cut to half of 6: gain 1/4
    std::vector<float> ramp(200);
    for (size_t i = 0; i < ramp.size(); ++i) ramp[i] = float(i);
    EXPECT_EQ(BoardSwap::patch(ones, ramp, -100, 10, 0)[0], 100.0f);
    const auto grown = BoardSwap::patch(std::vector<float>(5, 1.0f), {}, 0, 8, 2);
    EXPECT_EQ(grown, (std::vector<float>{1, 1, 1, 1, 1, 0, 0, 0}));
    EXPECT_EQ(BoardSwap::patch(std::vector<float>(12, 1.0f), {}, 0, 8, 2).size(), 8u);

    for (int s = 0; s < 6; ++s) EXPECT_FLOAT_EQ(BoardSwap::crossfade(0, 1, s, 4), s < 4 ? 0.25f * float(s + 1) : 1.0f);
}

// A patch written to a scratch file a block at a time holds the samples of the patch made in
// memory: across the file's blocks, a base shorter or longer than the track, or none at all.
TEST(BoardSwap, FilePatchesEqualTheOnesInMemory) {
    const std::filesystem::path folder = std::filesystem::path(OXB_TEST_TMP) / "BoardSwapScratch";
    std::filesystem::create_directories(folder);
    const auto tone = [](int64_t n, double step) {
        std::vector<float> samples(size_t(std::max<int64_t>(n, 0)));
        for (size_t i = 0; i < samples.size(); ++i) samples[i] = float(0.5 * std::sin(double(i) * step));
        return samples;
    };
    struct Case {
        const char* what;
        int64_t base, segment, at, total;
        int fade;
        bool withBase = true;
    };
    constexpr int64_t block = int64_t{1} << 16;
    const Case cases[] = {
        {"small, inside", 10, 6, 2, 10, 2},
        {"across a block's end, fades on both sides", 3 * block, block, block - 700, 3 * block, 1920},
        {"from the start to past the end", 2 * block + 5, 3 * block, -10, 2 * block + 5, 1920},
        {"base shorter than the track", block / 2, 1000, block, 2 * block, 100},
        {"base longer than the track", 3 * block, 4000, 100, block + 3, 100},
        {"no base: silence around the patch", 0, 5000, block - 2500, 2 * block, 400, false},
        {"empty track", 10, 6, 0, 0, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<float> base = tone(c.base, 0.01), segment = tone(c.segment, 0.037);
        const auto baseFile = SampleFile::of(folder, base);
        const std::vector<float> expected = BoardSwap::patch(c.withBase ? base : std::vector<float>{}, segment, c.at,
                                                             c.total, c.fade);
        const auto file = BoardSwap::patch(c.withBase ? baseFile.get() : nullptr, segment, c.at, c.total, c.fade, folder);
        ASSERT_EQ(file->size(), int64_t(expected.size()));
        EXPECT_EQ(std::vector<float>(file->samples().begin(), file->samples().end()), expected);
    }
}

TEST(RenderTickets, NewestWins) {
    RenderTickets t;
    const int a = t.begin(1), b = t.begin(1), c = t.begin(2);
    EXPECT_FALSE(t.isCurrent(a, 1));
    EXPECT_TRUE(t.isCurrent(b, 1));
    EXPECT_TRUE(t.isCurrent(c, 2));
    t.reset();
    EXPECT_FALSE(t.isCurrent(b, 1));
    EXPECT_GT(t.begin(1), c);

    RenderCancel cancel;
    EXPECT_FALSE(cancel.isCancelled());
    cancel.cancel();
    EXPECT_TRUE(cancel.isCancelled());
}

// A stem sum holds mono stems once, yet sounds like the two-channel sum of every stem added.
#include "RuruvavOzed/MixReference/StemSum.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

using RuruvavOzed::MixReferenceAnalysis::Sum;

namespace {

// Adds stems to a sum in several orders and compares it with a plain reference that writes each
// stem to both channels. A stem without a right channel is mono and counts as the same signal on
// both sides. The lengths differ from stem to stem, so the sum has to grow, or pad a shorter stem,
// at different moments.
struct Stem {
    std::vector<float> left;
    std::optional<std::vector<float>> right;
};

std::vector<float> linearRamp(size_t n, float from, float step)
{
    std::vector<float> x(n);
    for (size_t i = 0; i < n; ++i) x[i] = from + step * float(i);
    return x;
}

} // namespace

TEST(StemSum, SoundsLikeBothChannelsSummedAndHoldsMonoOnce)
{
    const Stem monoShort{linearRamp(3, 0.5f, 0.25f), std::nullopt};
    const Stem monoLong{linearRamp(6, -1.0f, 0.125f), std::nullopt};
    const Stem stereo{linearRamp(4, 0.1f, 0.1f), linearRamp(4, -0.3f, 0.05f)};
    const Stem stereoUneven{linearRamp(2, 0.7f, 0.1f), linearRamp(5, 0.2f, -0.1f)};
    const struct {
        std::string name;
        std::vector<Stem> stems;
    } cases[] = {
        {"one mono", {monoShort}},
        {"mono, then a longer mono", {monoShort, monoLong}},
        {"mono, then stereo", {monoShort, stereo}},
        {"longer mono, then stereo, then mono", {monoLong, stereo, monoShort}},
        {"stereo, then a longer mono", {stereo, monoLong}},
        {"uneven stereo first", {stereoUneven, monoShort}},
        {"mono, then uneven stereo", {monoLong, stereoUneven}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Sum sum;
        std::vector<float> left, right; // every stem on both channels, summed the long way
        bool anyStereo = false;
        for (const Stem& stem : c.stems) {
            sum.add(stem.left, stem.right ? &*stem.right : nullptr);
            const std::vector<float>& r = stem.right ? *stem.right : stem.left;
            // Taking the current length into the maximum means that resizing never cuts. The
            // uneven stem of 2 and 5 samples brings both channels to at least 5.
            const size_t n = std::max({left.size(), stem.left.size(), r.size()});
            left.resize(n, 0.0f);
            right.resize(n, 0.0f);
            for (size_t i = 0; i < stem.left.size(); ++i) left[i] += stem.left[i];
            for (size_t i = 0; i < r.size(); ++i) right[i] += r[i];
            anyStereo = anyStereo || stem.right.has_value();
        }
        EXPECT_EQ(sum.count, int64_t(c.stems.size()));
        // One stereo stem is enough to end the mono state, wherever it comes in the order.
        EXPECT_EQ(sum.mono(), !anyStereo);
        // The floats are compared exactly, so the sum has to add the stems in the order they
        // arrive; another order could round differently.
        EXPECT_EQ(sum.left, left);
        EXPECT_EQ(sum.rightChannel(), right);
    }
}

#include "RuruvavOzed/Fitting/PedalModel.h"
#include "RuruvavOzed/Fitting/PedalProfile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using RuruvavOzed::PedalModel;
using RuruvavOzed::PedalProfile;
using RuruvavOzed::PedalTurn;

namespace {

PedalProfile withPost(int rate, int postDelay, size_t taps = 128)
{
    PedalProfile p;
    p.rate = rate;
    p.preHighPassHz = 20;
    p.preLowPassHz = 0.45 * rate;
    p.driveDB = 6;
    p.asymmetry = 1;
    p.hardness = 0.3;
    p.post.assign(taps, 0.0f);
    p.post[size_t(std::clamp<int>(postDelay, 0, int(taps) - 1))] = 1.0f;
    p.postDelay = postDelay;
    return p;
}

std::vector<float> modelSine(size_t n, double hz, float amplitude, int rate)
{
    std::vector<float> x(n);
    for (size_t i = 0; i < n; ++i)
        x[i] = amplitude * float(std::sin(2 * M_PI * hz * double(i) / rate));
    return x;
}

size_t loudest(const std::vector<float>& x)
{
    return size_t(std::max_element(x.begin(), x.end(), [](float a, float b) { return std::abs(a) < std::abs(b); }) -
                  x.begin());
}

} // namespace

TEST(PedalModel, EmptyBuffersAndLatencyBySetting)
{
    PedalModel model(48000);
    EXPECT_EQ(model.latency(), 24);
    EXPECT_TRUE(model.render({}).empty());
    EXPECT_TRUE(model.curve({}).empty());

    model.set(withPost(48000, 64), PedalTurn{}, false);
    EXPECT_EQ(model.latency(), 24);
    model.set(withPost(48000, 64), PedalTurn{}, true);
    EXPECT_EQ(model.latency(), 88);
    // Fitted at 96 kHz, played at 48 kHz: the post delay is converted.
    model.set(withPost(96000, 64), PedalTurn{}, true);
    EXPECT_EQ(model.latency(), 56);
}

TEST(PedalModel, HandEditedPostDelayKeepsTheCompensationWithinTheFilter)
{
    struct Case {
        int postDelay;
        int latency;
    };
    // 128 taps: at most 128 + 24 samples are taken out; a negative delay takes out nothing.
    for (const Case c : {Case{-500, 0}, Case{-24, 0}, Case{10, 34}, Case{1 << 30, 152}}) {
        PedalModel model(48000);
        model.set(withPost(48000, c.postDelay), PedalTurn{}, true);
        EXPECT_EQ(model.latency(), c.latency) << c.postDelay;
        const auto in = modelSine(2000, 440, 0.1f, 48000);
        EXPECT_EQ(model.render(in).size(), in.size()) << c.postDelay;
    }
}

TEST(PedalModel, OutputLinesUpWithTheInputAndDoesNotCarryOver)
{
    PedalModel model(48000);
    // A fresh model's curve: a small impulse comes out where it went in.
    std::vector<float> impulse(512, 0.0f);
    impulse[200] = 0.01f;
    // (The oversampling filters delay by 23.5 samples, so the peak may fall one sample early.)
    EXPECT_NEAR(double(loudest(model.curve(impulse))), 200, 1);

    // The whole model with a post filter of delay 64 lines up as well.
    model.set(withPost(48000, 64), PedalTurn{}, true);
    EXPECT_NEAR(double(loudest(model.render(impulse))), 200, 1);

    // Every render starts from silence.
    const auto tone = modelSine(4800, 220, 0.5f, 48000);
    const auto first = model.render(tone);
    model.render(modelSine(4800, 3000, 0.9f, 48000));
    EXPECT_EQ(model.render(tone), first);
}

TEST(PedalModel, InputsShorterOrLongerThanTheDelayTakenOut)
{
    // A short input renders as the start of the same input followed by silence.
    PedalModel model(48000);
    model.set(withPost(48000, 64), PedalTurn{}, true);
    ASSERT_EQ(model.latency(), 88);
    const auto tone = modelSine(300, 220, 0.5f, 48000);
    for (const size_t n : {1u, 50u, 87u, 88u, 89u, 300u}) {
        std::vector<float> in(tone.begin(), tone.begin() + std::ptrdiff_t(n));
        std::vector<float> expected(in);
        expected.resize(2000, 0.0f);
        const auto reference = model.render(expected);
        const auto out = model.render(in);
        ASSERT_EQ(out.size(), n);
        for (size_t i = 0; i < n; ++i)
            ASSERT_NEAR(out[i], reference[i], 1e-7f) << n << " at " << i;
    }
}

// The EQ a board plays must sound like the curve the EQ editor draws.
#include "Platform/DSP/FFT.h"
#include "Platform/Units/NBandEQUnit.h"
#include "Platform/Units/OfflineRenderGraph.h"
#include "Platform/Units/UnitRegistry.h"
#include "RuruvavOzed/Boards/EQShape.h"
#include "RuruvavOzed/Boards/EffectComponent.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace RuruvavOzed;
namespace Units = Platform::Units;

namespace {

// Plays one impulse through a real EQ unit set from the shape's values and returns the gain in dB
// for n / 2 bins, where bin k lies at k * rate / n Hz.
std::vector<double> unitResponse(const EQShape& shape, double rate, size_t n) {
    auto unit = Units::UnitRegistry::shared().instantiate(
        {EffectComponent::eq.type, EffectComponent::eq.subType, EffectComponent::eq.manufacturer});
    // The value map's keys are decimal text, while the unit takes numeric addresses.
    for (const auto& [address, value] : shape.values()) unit->setValue(std::stoull(address), value);
    Units::OfflineRenderGraph graph({rate, 2}, 4096);
    // The graph gets a plain pointer. The unit is declared before the graph and so is destroyed
    // after it.
    graph.start({unit.get()});
    std::vector<float> impulse(n, 0.0f), left(4096), right(4096);
    // A single 1 has a spectrum of magnitude 1 in every bin, so the output's spectrum is the
    // filter's response with nothing to divide out.
    impulse[0] = 1;
    const float* channels[2] = {impulse.data(), impulse.data()};
    graph.schedule(channels, n);
    std::vector<double> re, im(n, 0.0);
    while (re.size() < n) {
        Units::BufferList out;
        out.count = 2;
        // Buffer sizes are in bytes: 4 per float for 4096 frames.
        out.buffers[0] = {left.data(), 4 * 4096};
        out.buffers[1] = {right.data(), 4 * 4096};
        const auto result = graph.renderOffline(4096, out);
        EXPECT_EQ(result.status, Units::OfflineRenderGraph::RenderStatus::success);
        // Without this, a render that yields no frames would loop forever.
        if (result.frames == 0) break;
        // Both channels carry the same impulse, so the left one is enough.
        re.insert(re.end(), left.begin(), left.begin() + result.frames);
    }
    // Transforms in place: re and im hold the spectrum afterwards.
    Platform::DSP::FFT(n).forward(re.data(), im.data());
    // The input is real, so the upper half would only mirror the lower.
    std::vector<double> dB(n / 2);
    for (size_t k = 0; k < n / 2; ++k) dB[k] = 20 * std::log10(std::hypot(re[k], im[k]));
    return dB;
}

} // namespace

TEST(EQUnitResponse, ImpulseSpectrumEqualsTheDrawnCurve) {
    std::vector<std::pair<std::string, EQShape>> shapes(EQShape::starters().begin(), EQShape::starters().end());
    for (TrackRole role : {TrackRole::leadVocal, TrackRole::kick, TrackRole::bass, TrackRole::hiHat})
        shapes.emplace_back("role", *EQShape::role(role));
    // Pushes frequency, gain and width to the ends of their ranges, where a mismatch between unit
    // and curve would show most.
    shapes.emplace_back("extremes", EQShape::shaped([](std::vector<EQBand>& b) {
        b[0].on = true;
        b[0].frequency = 20;
        b[2].gain = 18;
        b[2].width = 0.1;
        b[3].gain = -18;
        b[3].width = 4;
        b[6].gain = -18;
        b[7].on = true;
        b[7].frequency = 20000;
    }));
    // Eight blocks of 4096. At 48000 that is 0.68 s of ringing and bins 1.46 Hz apart, so the
    // first bin checked is k = 14 at 20.5 Hz.
    constexpr size_t n = 32768;
    for (double rate : {48000.0, 44100.0}) {
        for (const auto& [name, shape] : shapes) {
            const auto measured = unitResponse(shape, rate, n);
            double worst = 0, at = 0;
            // 20 Hz to 20 kHz, where the editor draws.
            for (size_t k = 1; k < n / 2; ++k) {
                const double f = double(k) * rate / double(n);
                if (f < 20 || f > 20000) continue;
                const double error = std::fabs(measured[k] - shape.response(f, rate));
                // Keeping just the worst bin gives one failure message per shape and rate, not
                // thousands.
                if (error > worst) worst = error, at = f;
            }
            EXPECT_LT(worst, 0.1) << name << " at " << rate << " Hz: worst at " << at << " Hz";
        }
    }
}

/*
 * Finds how late a recording is and moves it into place. loopLatency looks for known impulses near
 * their expected positions and accepts a lag when enough of them agree, lag compares arbitrary
 * material by correlation, and shift applies an offset such as either of them yields. The
 * functions share no state and report a failed measurement as an absent value.
 */
#include "RuruvavOzed/Capture/CaptureAligner.h"

#include "RuruvavOzed/Capture/CaptureSignal.h"

#include "Platform/DSP/Vector.h"

#include <algorithm>
#include <cmath>

namespace RuruvavOzed::CaptureAligner {

namespace {

// Anything this quiet is no loop-back return at all.
constexpr float silentPeak = 0.003f;
// Fewer impulses than this cannot confirm one another, so no latency is given.
constexpr int64_t minimumImpulses = 3;
// In samples, between the smallest and the largest lag heard.
constexpr int64_t allowedSpread = 2;
constexpr std::size_t compareLength = 4096;
constexpr std::size_t shortestCompare = 16;

float maxMagnitude(const std::vector<float>& x)
{
    return x.empty() ? 0.0f : Platform::DSP::maxMagnitude(x.data(), x.size());
}

} // namespace

CaptureLatency loopLatency(const std::vector<float>& recorded, int sampleRate, int64_t searchLow,
                           int64_t searchHigh)
{
    CaptureLatency result;
    result.peak = maxMagnitude(recorded);
    if (recorded.empty() || result.peak <= silentPeak)
        return result;

    const auto positions = CaptureSignals::impulsePositions(sampleRate);
    // Never more than half a second either way: the impulses lie a second apart.
    const int64_t half = sampleRate > 3 ? sampleRate / 2 - 1 : 1;
    // At 48000 Hz half is 23999, so the windows of neighbouring impulses cannot overlap.
    const int64_t lo = std::max(searchLow, -half);
    const int64_t hi = std::min(searchHigh, half);
    const auto last = int64_t(recorded.size()) - 1;
    // The first impulse, at half a second, may be cut by a late start of the recording.
    for (std::size_t k = 1; k < positions.size(); ++k) {
        const int64_t p = positions[k];
        const int64_t begin = std::max<int64_t>(0, p + lo);
        const int64_t end = std::min(p + hi, last);
        if (begin > end)
            continue;
        int64_t best = begin;
        // Below any magnitude, so the first sample of the window is taken even when it is zero; on
        // a tie the earliest stays.
        float magnitude = -1;
        for (int64_t j = begin; j <= end; ++j) {
            const float m = std::abs(recorded[std::size_t(j)]);
            if (m > magnitude) {
                magnitude = m;
                best = j;
            }
        }
        // With a peak of 0.8 an impulse must reach 0.4 to count; fainter ones are left out of
        // perImpulse.
        if (magnitude >= result.peak / 2)
            result.perImpulse.push_back(best - p);
    }
    if (int64_t(result.perImpulse.size()) < minimumImpulses)
        return result;
    // Sorting a copy keeps perImpulse in playing order. Lags of 102, 100 and 101 spread by 2 and
    // give the median 101; 100, 101 and 103 spread by 3 and give none.
    auto sorted = result.perImpulse;
    std::sort(sorted.begin(), sorted.end());
    if (sorted.back() - sorted.front() <= allowedSpread)
        result.samples = sorted[sorted.size() / 2];
    return result;
}

std::vector<float> shift(const std::vector<float>& samples, int64_t offset, int64_t length)
{
    if (length <= 0)
        return {};
    std::vector<float> out(std::size_t(length), 0.0f);
    const int64_t source = std::max<int64_t>(offset, 0);
    const int64_t destination = std::max<int64_t>(-offset, 0);
    // Six samples at offset 3 and length 5 yield three samples and two zeros; at offset -2, two
    // zeros and the first three samples. An offset beyond either end makes this zero or negative,
    // and the result stays silent.
    const int64_t n = std::min(length - destination, int64_t(samples.size()) - source);
    if (n >= 1)
        std::copy_n(samples.begin() + source, n, out.begin() + destination);
    return out;
}

std::optional<int64_t> lag(const std::vector<float>& played, const std::vector<float>& recorded,
                           int64_t maximumLag)
{
    const float playedPeak = maxMagnitude(played);
    if (played.empty() || recorded.empty() || playedPeak == 0 || maximumLag < 1 || maxMagnitude(recorded) == 0)
        return std::nullopt;
    std::size_t onset = 0;
    // Skips the quiet lead-in. The loop ends at the peak sample at the latest, as that one reaches
    // the threshold.
    while (std::abs(played[onset]) < playedPeak / 4)
        ++onset;
    const std::size_t n = std::min(compareLength, played.size() - onset);
    if (n < shortestCompare)
        return std::nullopt;
    std::optional<int64_t> kept;
    float best = 0;
    // The products are not normalised by loudness. The absolute value lets a return of inverted
    // polarity match, the strict comparison keeps the shortest delay on a tie, and the search
    // stops once a full window no longer fits in the recording.
    for (int64_t d = 0; d < maximumLag; ++d) {
        if (onset + std::size_t(d) + n > recorded.size())
            break;
        const float product =
            std::abs(Platform::DSP::dot(played.data() + onset, recorded.data() + onset + std::size_t(d), n));
        if (product > best) {
            best = product;
            kept = d;
        }
    }
    return kept;
}

} // namespace RuruvavOzed::CaptureAligner

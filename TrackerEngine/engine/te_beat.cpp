#include "TrackerEngine/engine/te_beat.h"

#include <cmath>

namespace {

// Rounds halves away from zero into 64 bits; values the type cannot hold saturate, so a caller's
// nonsense grid (tempo 0, denominator 0) gives a far-away sample rather than undefined behaviour.
int64_t roundedSample(double x) {
    if (std::isnan(x)) return 0;
    const double r = std::round(x);
    if (r >= 9.2e18) return INT64_MAX;
    if (r <= -9.2e18) return INT64_MIN;
    return int64_t(r);
}

} // namespace

extern "C" int64_t te_beat_start(int64_t beat, int32_t denominator, double sampleRate, double bpm) {
    // The order of these operations is fixed: callers compare results for equality.
    double t = double(beat) * 60.0;
    t = sampleRate * t;
    t = t * 4;
    const double d = bpm * double(denominator);
    return roundedSample(t / d);
}

extern "C" int64_t te_beat_index_at(int64_t position, int32_t denominator, double sampleRate, double bpm) {
    if (position <= 0) return 0;
    const double length = (sampleRate * 60.0 * 4) / (bpm * double(denominator));
    if (!(length > 0) || !std::isfinite(length)) return 0;
    const double estimate = std::floor(double(position) / length);
    int64_t n = estimate >= 9.2e18 ? INT64_MAX - 1 : int64_t(estimate);
    // The estimate is at most a beat off near a boundary; the step limits only guard against
    // grids far outside what a song allows.
    for (int steps = 0; steps < 64 && n >= 1 && te_beat_start(n, denominator, sampleRate, bpm) > position; ++steps)
        --n;
    for (int steps = 0; steps < 64 && n < INT64_MAX - 1 &&
                        te_beat_start(n + 1, denominator, sampleRate, bpm) <= position;
         ++steps)
        ++n;
    return n;
}

extern "C" void te_pan_gains(float* left, float* right, float pan) {
    // NaN is taken as the centre: a broken value must not silence or blow up a track.
    if (std::isnan(pan)) pan = 0;
    pan = std::fmin(std::fmax(pan, -1.0f), 1.0f);
    if (pan == 0) {
        *left = 1;
        *right = 1;
        return;
    }
    const double a = (double(pan) + 1) * M_PI / 4;
    *left = pan == 1 ? 0.0f : float(M_SQRT2 * std::cos(a));
    *right = pan == -1 ? 0.0f : float(M_SQRT2 * std::sin(a));
}

#include "RuruvavOzed/Engine/PitchDetector.h"

#include "Platform/DSP/Vector.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace RuruvavOzed {


int64_t PitchDetector::windowFor(double sampleRate)
{
    int64_t w = 2048;
    while (double(w) < 0.17 * sampleRate)
        w <<= 1;
    return w;
}

PitchDetector::PitchDetector(double sampleRate, double minFrequency, double maxFrequency)
    : sampleRate_(sampleRate), window_(windowFor(sampleRate)), minFrequency_(minFrequency),
      maxFrequency_(maxFrequency), buffer_(size_t(window_), 0.0f)
{
}

void PitchDetector::push(const float* samples, size_t count)
{
    if (count == 0)
        return;
    const size_t w = buffer_.size();
    if (count < w) {
        std::memmove(buffer_.data(), buffer_.data() + count, (w - count) * sizeof(float));
        std::memcpy(buffer_.data() + (w - count), samples, count * sizeof(float));
    } else {
        std::memcpy(buffer_.data(), samples + (count - w), w * sizeof(float));
    }
    filled_ = std::min<int64_t>(filled_ + int64_t(std::min<size_t>(count, size_t(window_))), window_);
}

std::optional<PitchEstimate> PitchDetector::estimate() const
{
    if (filled_ < window_)
        return std::nullopt;
    return analyze(buffer_.data(), buffer_.size(), sampleRate_, minFrequency_, maxFrequency_, threshold, minClarity,
                   minRMS);
}

std::optional<PitchEstimate> PitchDetector::analyze(const float* x, size_t count, double sampleRate,
                                                    double minFrequency, double maxFrequency, double threshold,
                                                    double minClarity, float minRMS)
{
    const int64_t W = int64_t(count);
    if (W < 64)
        return std::nullopt;

    double sumSquares = 0;
    for (int64_t j = 0; j < W; ++j)
        sumSquares += double(x[j]) * double(x[j]);
    const float rms = float(std::sqrt(sumSquares / double(W)));
    if (rms < minRMS)
        return std::nullopt;

    const int64_t maxLag = int64_t(sampleRate / minFrequency);
    const int64_t minLag = std::max<int64_t>(2, int64_t(sampleRate / maxFrequency));
    const int64_t n = std::min<int64_t>(W / 2, maxLag);
    if (minLag + 2 >= n)
        return std::nullopt;

    // Autocorrelation in single precision: the window padded with n zeros, correlated with itself.
    std::vector<float> padded(size_t(W + n), 0.0f);
    std::copy(x, x + W, padded.begin());
    std::vector<float> r(size_t(n + 1));
    Platform::DSP::conv(padded.data(), x, r.data(), size_t(n + 1), size_t(W));

    // Running sums of squares make every m(tau) a constant-time step.
    std::vector<double> P(size_t(W + 1));
    P[0] = 0;
    for (int64_t j = 0; j < W; ++j)
        P[size_t(j + 1)] = P[size_t(j)] + double(x[j]) * double(x[j]);
    std::vector<double> s(size_t(n + 1));
    for (int64_t tau = 0; tau <= n; ++tau) {
        double m = (P[size_t(W - tau)] - P[0]) + (P[size_t(W)] - P[size_t(tau)]);
        s[size_t(tau)] = m > 0 ? 2.0 * double(r[size_t(tau)]) / m : 0.0;
    }

    // Key maxima: the highest point of every positive run after the lobe around lag 0.
    std::vector<std::pair<int64_t, double>> keys;
    int64_t tau = minLag;
    // Skip the tail of the lobe around lag 0, but only that lobe: when the function has already
    // dipped below zero before minLag, minLag lies on the rise towards the first true period
    // (tones above 3/4 of the highest frequency), and skipping that run would read the tone an
    // octave low.
    bool inZeroLobe = true;
    for (int64_t j = 0; j <= minLag && inZeroLobe; ++j)
        inZeroLobe = s[size_t(j)] > 0;
    if (inZeroLobe) {
        // Positive all the way to n leaves no key maxima.
        while (tau < n && s[size_t(tau)] > 0)
            ++tau;
    }
    while (tau < n) {
        while (tau < n && s[size_t(tau)] <= 0)
            ++tau;
        if (tau >= n)
            break;
        int64_t best = tau;
        double bestValue = s[size_t(tau)];
        while (tau < n && s[size_t(tau)] > 0) {
            if (s[size_t(tau)] > bestValue) {
                bestValue = s[size_t(tau)];
                best = tau;
            }
            ++tau;
        }
        keys.emplace_back(best, bestValue);
    }
    if (keys.empty())
        return std::nullopt;
    double highest = 0;
    for (const auto& k : keys)
        highest = std::max(highest, k.second);
    if (highest < minClarity)
        return std::nullopt;

    int64_t chosen = keys.front().first;
    for (const auto& k : keys)
        if (k.second >= threshold * highest) {
            chosen = k.first;
            break;
        }

    double lag = double(chosen);
    if (chosen >= 1 && chosen + 1 <= n) {
        double a = s[size_t(chosen - 1)], b = s[size_t(chosen)], c = s[size_t(chosen + 1)];
        double d = a - 2 * b + c;
        if (d < 0)
            lag = chosen + (a - c) / (2 * d);
    }
    if (lag <= 0)
        return std::nullopt;
    return PitchEstimate{sampleRate / lag, s[size_t(chosen)], rms};
}

} // namespace RuruvavOzed

/*
 * Pushed samples slide through one fixed-length buffer, and an estimate reads that whole buffer
 * without changing it. There is no estimate until a full window has been pushed. The analysis is
 * static and keeps no state, so it also runs on a caller's own block.
 */
#pragma once
// The tuner's pitch detector: a sliding window of samples whose fundamental is estimated with the
// normalised square difference function (McLeod's pitch method).

#include <cstdint>
#include <optional>
#include <vector>

namespace RuruvavOzed {

struct PitchEstimate {
    double frequency = 0;
    // Height of the chosen peak at its whole-sample lag, though frequency comes from the
    // interpolated lag.
    double clarity = 0;
    float rms = 0;
    bool operator==(const PitchEstimate&) const = default;
};

class PitchDetector {
public:
    PitchDetector(double sampleRate, double minFrequency, double maxFrequency);

    double sampleRate() const { return sampleRate_; }
    int64_t window() const { return window_; }
    double minFrequency() const { return minFrequency_; }
    double maxFrequency() const { return maxFrequency_; }

    // Share of the highest peak that the first accepted one must reach: with 0.93 at lag 100 and
    // 0.97 at lag 200 the bar is 0.873, so lag 100 wins.
    double threshold = 0.9;
    double minClarity = 0.8;
    float minRMS = 0.0018f; // about -55 dBFS

    void push(const float* samples, size_t count);
    void push(const std::vector<float>& samples) { push(samples.data(), samples.size()); }
    bool isFull() const { return filled_ >= window_; }
    std::optional<PitchEstimate> estimate() const;

    static std::optional<PitchEstimate> analyze(const float* samples, size_t count, double sampleRate,
                                                double minFrequency, double maxFrequency, double threshold,
                                                double minClarity, float minRMS);
    static std::optional<PitchEstimate> analyze(const std::vector<float>& samples, double sampleRate,
                                                double minFrequency, double maxFrequency, double threshold,
                                                double minClarity, float minRMS)
    {
        return analyze(samples.data(), samples.size(), sampleRate, minFrequency, maxFrequency, threshold, minClarity,
                       minRMS);
    }

    // The smallest power of two of at least 2,048 samples and 170 ms.
    static int64_t windowFor(double sampleRate);

private:
    double sampleRate_;
    // Must stay declared before buffer_, which is sized from it during construction.
    int64_t window_;
    double minFrequency_;
    double maxFrequency_;
    std::vector<float> buffer_;
    // Capped at window_.
    int64_t filled_ = 0;
};

} // namespace RuruvavOzed

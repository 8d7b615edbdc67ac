#pragma once
// The summed cross-spectra of a dry signal and what came back from a pedal, over half-overlapping
// Hann-windowed frames: the pedal's transfer magnitude and the linear share of its output.

#include <cstddef>
#include <span>
#include <vector>

namespace RuruvavOzed {

struct CrossSpectra {
    // n is the frame length and FFT size, a power of two of at least 2.
    CrossSpectra(std::span<const float> dry, std::span<const float> returned, int sampleRate, std::size_t n);

    std::size_t n() const { return n_; }
    double binHz() const { return binHz_; }

    // Sums over frames, bins 0 … n/2.
    std::vector<double> xx, yy, xyRe, xyIm;
    int frames = 0;

    // |Sxy| / Sxx per bin, 0 where the dry signal has no power.
    std::vector<double> gain() const;
    // The share (0 … 1) of the returned power, DC left out, that a linear filter accounts for.
    double explained() const;

    // The periodic Hann window of n points the frames are weighed with, in single precision.
    static std::vector<float> hann(std::size_t n);

private:
    std::size_t n_;
    double binHz_;
};

} // namespace RuruvavOzed

#pragma once
// How much of one fixed recording's power a linear filter of another signal can account for,
// reckoned exactly as CrossSpectra(x, recording, rate, n).explained() does, for many signals x in
// turn: the recording's frames are windowed and transformed once, and two frames of x share one
// complex transform. The frames may be summed in parts (for instance on two threads) and the
// parts joined for the share.

#include "RuruvavOzed/Fitting/PedalFFT.h"

#include <cstddef>
#include <span>
#include <vector>

namespace RuruvavOzed {

class ExplainedShare {
public:
    // n is the frame length, a power of two of at least 2; frames hop by n / 2.
    ExplainedShare(std::span<const float> recording, std::size_t n);

    std::size_t frames() const { return frames_; }
    std::size_t hop() const { return n_ / 2; }
    // Samples from the start of frame `first` to the end of frame `last` - 1.
    std::size_t span(std::size_t first, std::size_t last) const;

    // One part's sums per bin and its scratch; a part belongs to one thread at a time.
    struct Part {
        std::vector<double> xx, xyRe, xyIm;
        ComplexSpectrum z;                    // two frames packed into one transform
        std::vector<double> re[2], im[2];     // the two frames' bins, unpacked
    };
    Part part() const;
    // Clears the part, then sums frames first … last - 1 of x, whose sample 0 lines up with the
    // start of frame `first`; x holds at least span(first, last) samples.
    void sum(Part& part, std::span<const float> x, std::size_t first, std::size_t last) const;
    // The share (0 … 1), DC left out, of the parts' frames joined.
    double share(std::span<const Part* const> parts) const;
    double share(std::span<const float> x);

private:
    std::size_t n_;
    std::size_t frames_ = 0;
    PedalFFT fft_;
    std::vector<float> window_;
    std::vector<double> re_, im_; // the recording's spectra, frame after frame, bins 0 … n/2
    double power_ = 0;            // the recording's power summed over frames, bins 1 … n/2
    Part whole_;
};

} // namespace RuruvavOzed

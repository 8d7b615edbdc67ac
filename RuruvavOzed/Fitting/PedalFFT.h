#pragma once
// A double-precision FFT of one fixed power-of-two size, shared by the capture analysis and the
// pedal fitter. Forward is unscaled; inverse divides by n, so forward then inverse gives the input.

#include "Platform/DSP/FFT.h"

#include <cstddef>
#include <span>
#include <vector>

namespace RuruvavOzed {

struct ComplexSpectrum {
    std::vector<double> re;
    std::vector<double> im;
};

class PedalFFT {
public:
    // n must be a power of two, at least 2.
    explicit PedalFFT(std::size_t n);

    std::size_t n() const { return n_; }
    std::size_t log2n() const { return log2n_; }

    // All n bins of the input padded with zeros to n values, or of its first n values.
    ComplexSpectrum forward(std::span<const double> input) const;
    ComplexSpectrum forward(std::span<const float> input) const;
    // The forward transform of a complex input of n values, in place: two real signals packed as
    // real and imaginary parts share one transform (see `unpack`).
    ComplexSpectrum forward(ComplexSpectrum input) const;
    // Bin k of the first (real-part) and second (imaginary-part) signal packed into `packed`.
    static void unpack(const ComplexSpectrum& packed, std::size_t k, double& firstRe, double& firstIm,
                       double& secondRe, double& secondIm);
    // Bins 0 … n/2 of both signals packed into `packed` at once, into four arrays of n/2 + 1.
    static void unpack(const ComplexSpectrum& packed, double* firstRe, double* firstIm, double* secondRe,
                       double* secondIm);
    // The real part of the inverse transform, scaled by 1/n. Both arrays hold n values.
    std::vector<double> inverse(std::vector<double> re, std::vector<double> im) const;

    // The smallest power of two at least `atLeast`, never below 2.
    static std::size_t length(std::size_t atLeast);

private:
    std::size_t n_;
    std::size_t log2n_;
    Platform::DSP::FFT setup_;
};

} // namespace RuruvavOzed

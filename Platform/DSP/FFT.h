#pragma once
// Radix-2 complex FFT on split (real, imaginary) double arrays, in place.
//
// Conventions the analysis code relies on: forward uses the kernel e^(-2*pi*i*j*k/n) and is
// unscaled; inverse uses e^(+2*pi*i*j*k/n) and is unscaled too, so forward followed by inverse
// gives n times the input and callers divide by n themselves (the fitter's inverse does).

#include <cstddef>
#include <vector>

namespace Platform::DSP {

class FFT {
public:
    // n must be a power of two, at least 2; the twiddle and bit-reversal tables are built here
    // once, so transforms allocate nothing.
    explicit FFT(std::size_t n);

    std::size_t size() const { return n_; }
    static bool isPowerOfTwo(std::size_t n) { return n >= 2 && (n & (n - 1)) == 0; }

    // Both arrays hold size() values.
    void forward(double* re, double* im) const { transform(re, im, -1.0); }
    void inverse(double* re, double* im) const { transform(re, im, +1.0); }

private:
    void transform(double* re, double* im, double sign) const;

    std::size_t n_ = 0;
    // Twiddles stage by stage, contiguous so the butterfly loops vectorise: the stage of half
    // size h holds cos and sin of 2*pi*k/(2h), k < h, starting at index h - 1.
    std::vector<double> cos_;
    std::vector<double> sin_;
    std::vector<std::size_t> swaps_;     // pairs (i, j), i < j, of the bit-reversal permutation
};

} // namespace Platform::DSP

/*
 * Wraps the platform's in-place transform with checked lengths and owned arrays. The forward
 * overloads for real input pad or truncate, while the complex one insists on exactly n values,
 * because it is meant for two real signals packed together that unpack() separates afterwards. The
 * transforms are const and keep their data in arguments and return values.
 */
#include "RuruvavOzed/Fitting/PedalFFT.h"

#include "Platform/DSP/Vector.h"

#include <algorithm>
#include <bit>
#include <stdexcept>

namespace RuruvavOzed {

namespace {

// Called from the first member initialiser, so a bad length throws before the logarithm and the
// platform's setup are made from it.
std::size_t checkedSize(std::size_t n)
{
    if (!Platform::DSP::FFT::isPowerOfTwo(n))
        throw std::invalid_argument("an FFT length must be a power of two, at least 2");
    return n;
}

} // namespace

// For a power of two the trailing zero bits are its exact base-2 logarithm: 2048 gives 11.
PedalFFT::PedalFFT(std::size_t n)
    : n_(checkedSize(n)), log2n_(std::size_t(std::countr_zero(n))), setup_(n)
{
}

ComplexSpectrum PedalFFT::forward(std::span<const double> input) const
{
    ComplexSpectrum out{std::vector<double>(n_, 0.0), std::vector<double>(n_, 0.0)};
    std::copy_n(input.begin(), std::min(n_, input.size()), out.re.begin());
    setup_.forward(out.re.data(), out.im.data());
    return out;
}

ComplexSpectrum PedalFFT::forward(std::span<const float> input) const
{
    ComplexSpectrum out{std::vector<double>(n_, 0.0), std::vector<double>(n_, 0.0)};
    std::copy_n(input.begin(), std::min(n_, input.size()), out.re.begin());
    setup_.forward(out.re.data(), out.im.data());
    return out;
}

// Taken by value and returned, so a caller that moves its spectrum in gets the same storage back
// without a copy.
ComplexSpectrum PedalFFT::forward(ComplexSpectrum input) const
{
    if (input.re.size() != n_ || input.im.size() != n_)
        throw std::invalid_argument("a complex FFT needs n real and n imaginary values");
    setup_.forward(input.re.data(), input.im.data());
    return input;
}

void PedalFFT::unpack(const ComplexSpectrum& z, std::size_t k, double& xr, double& xi, double& yr, double& yi)
{
    // With Z = X + iY for real x and y: X_k = (Z_k + conj Z_(n-k)) / 2, Y_k = (Z_k - conj Z_(n-k)) / 2i.
    const std::size_t n = z.re.size();
    // Bin n is bin 0 again, so bin 0 is its own mirror; both imaginary parts then come out as 0.
    const std::size_t m = k == 0 ? 0 : n - k;
    const double a = z.re[k], b = z.im[k], c = z.re[m], d = z.im[m];
    xr = (a + c) / 2;
    xi = (b - d) / 2;
    yr = (b + d) / 2;
    yi = (c - a) / 2;
}

void PedalFFT::unpack(const ComplexSpectrum& z, double* __restrict xr, double* __restrict xi, double* __restrict yr,
                      double* __restrict yi)
{
    const std::size_t n = z.re.size();
    const double* __restrict re = z.re.data();
    const double* __restrict im = z.im.data();
    // Bin 0 is handled apart because re[n - 0] would lie past the end. The loop includes n / 2,
    // which mirrors itself.
    xr[0] = re[0];
    xi[0] = 0;
    yr[0] = im[0];
    yi[0] = 0;
    // The same sums as the single-bin form, bin k against bin n - k.
    for (std::size_t k = 1; k <= n / 2; ++k) {
        const double a = re[k], b = im[k], c = re[n - k], d = im[n - k];
        xr[k] = (a + c) / 2;
        xi[k] = (b - d) / 2;
        yr[k] = (b + d) / 2;
        yi[k] = (c - a) / 2;
    }
}

std::vector<double> PedalFFT::inverse(std::vector<double> re, std::vector<double> im) const
{
    if (re.size() != n_ || im.size() != n_)
        throw std::invalid_argument("an inverse FFT needs n real and n imaginary values");
    // The imaginary result is discarded, which loses nothing when the bins are
    // conjugate-symmetric, bin n - k being the conjugate of bin k.
    setup_.inverse(re.data(), im.data());
    Platform::DSP::scale(re.data(), 1.0 / double(n_), re.data(), n_);
    return re;
}

std::size_t PedalFFT::length(std::size_t atLeast)
{
    // 1000 gives 1024, 1024 stays 1024, and 0 or 1 gives 2.
    std::size_t n = 2;
    while (n < atLeast)
        n *= 2;
    return n;
}

} // namespace RuruvavOzed

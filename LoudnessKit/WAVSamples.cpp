#include "LoudnessKit/WAVSamples.h"

#include <bit>
#include <cstring>

// The decoding loops get an AVX2 clone picked at load time on machines that have it (eight
// samples a register); the baseline build stays plain x86-64.
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__) && !defined(__SANITIZE_THREAD__)
#define WAV_SAMPLES_CLONES __attribute__((target_clones("avx2", "default")))
#else
#define WAV_SAMPLES_CLONES
#endif

namespace LoudnessKit {

namespace {

/// Four little-endian bytes as one word: a single load that the vectoriser can gather.
inline std::uint32_t wordAt(const std::uint8_t* p) {
    std::uint32_t w;
    std::memcpy(&w, p, 4);
    if constexpr (std::endian::native == std::endian::big)
        w = __builtin_bswap32(w);
    return w;
}

/// A slot of `Width` bytes as a signed 32-bit value: the word that ends with the slot's last
/// byte, shifted down with its sign, so every width is one load and one shift.
template <int Width>
inline std::int32_t integerAt(const std::uint8_t* slot) {
    return static_cast<std::int32_t>(wordAt(slot + Width - 4)) >> (32 - 8 * Width);
}

/// Every value is exact in either output type: the integer converts (rounding once, for 32-bit
/// samples into float) and the scale is a power of two.
template <int Width, typename T>
inline void decodeInteger(const std::uint8_t* in, std::size_t frames, std::size_t stride, T* __restrict out) {
    const T scale = T(1) / T(std::uint32_t(1) << (8 * Width - 1));
    for (std::size_t k = 0; k < frames; ++k)
        out[k] = static_cast<T>(integerAt<Width>(in + k * stride)) * scale;
}

/// A float whose exponent bits are all set is NaN or infinite; tested on the bits, without a
/// branch, so the loop stays as fast as a plain copy.
template <typename T>
inline std::int64_t decodeFloat(const std::uint8_t* in, std::size_t frames, std::size_t stride, T* __restrict out) {
    std::int64_t silenced = 0;
    for (std::size_t k = 0; k < frames; ++k) {
        const std::uint32_t bits = wordAt(in + k * stride);
        const bool notNumber = (bits & 0x7F800000u) == 0x7F800000u;
        silenced += notNumber;
        const std::uint32_t kept = notNumber ? 0u : bits;
        out[k] = static_cast<T>(std::bit_cast<float>(kept));
    }
    return silenced;
}

template <typename T>
inline std::int64_t decodeAny(const std::uint8_t* in, std::size_t frames, std::size_t stride, int width, bool isFloat,
                              T* out) {
    if (isFloat)
        return decodeFloat(in, frames, stride, out);
    if (width == 2)
        decodeInteger<2>(in, frames, stride, out);
    else if (width == 3)
        decodeInteger<3>(in, frames, stride, out);
    else
        decodeInteger<4>(in, frames, stride, out);
    return 0;
}

} // namespace

WAV_SAMPLES_CLONES std::int64_t WAVSamples::decode(const std::uint8_t* in, std::size_t frames, std::size_t stride,
                                                   int width, bool isFloat, float* out) {
    return decodeAny(in, frames, stride, width, isFloat, out);
}

WAV_SAMPLES_CLONES std::int64_t WAVSamples::decode(const std::uint8_t* in, std::size_t frames, std::size_t stride,
                                                   int width, bool isFloat, double* out) {
    return decodeAny(in, frames, stride, width, isFloat, out);
}

} // namespace LoudnessKit

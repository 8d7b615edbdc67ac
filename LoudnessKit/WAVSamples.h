#pragma once

#include <cstddef>
#include <cstdint>

namespace LoudnessKit {

/// The sample decoding every WAV reader of the studio shares: one channel of interleaved integer
/// PCM (2, 3 or 4 bytes a slot) or 32-bit float turned into floating point at 2^(8·width − 1)
/// per full scale. One loop per format, each a plain load, shift and scale that the compiler
/// vectorises; the machine's best clone of it is picked at load time.
struct WAVSamples {
    /// Decodes `frames` samples of one channel into `out`: the first sample at `in`, the next
    /// `stride` bytes further, and so on, in slots of `width` bytes (4 when `isFloat`). An integer
    /// sample is read with the (4 − width) bytes before it, which the caller keeps addressable (a
    /// sample never starts a buffer). Float samples that are not numbers (NaN or infinite) are
    /// decoded as silence; returns how many there were.
    static std::int64_t decode(const std::uint8_t* in, std::size_t frames, std::size_t stride, int width, bool isFloat,
                               float* out);
    static std::int64_t decode(const std::uint8_t* in, std::size_t frames, std::size_t stride, int width, bool isFloat,
                               double* out);

    /// Bytes a caller keeps addressable before the first sample it hands to `decode`.
    static constexpr std::size_t leadBytes = 2;
};

} // namespace LoudnessKit

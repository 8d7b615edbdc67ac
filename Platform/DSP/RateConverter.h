#pragma once
// The studio's one sample-rate converter: libsoxr's very-high-quality recipe (28-bit precision,
// linear phase) on interleaved 32-bit float audio, every channel through one state. The state is
// carried from call to call, so audio fed a block at a time comes out with exactly the samples the
// whole of it converted in one call gives. The output is aligned with the input (the filter's delay
// is taken out) and, once the input has ended, ⌈input frames × to ÷ from⌉ frames long: where the
// filter gives up to a frame fewer, the last is silence.
//
// Making one designs its filter, and converting lets libsoxr grow its buffers as they settle: a
// converter belongs to the importing thread or a worker, never to an audio thread.

#include <cstddef>
#include <cstdint>
#include <stdexcept>

struct soxr;

namespace Platform::DSP {

class RateConversionError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class RateConverter {
public:
    // Throws RateConversionError for rates or a channel count libsoxr refuses.
    RateConverter(double fromRate, double toRate, int channels);
    ~RateConverter();
    RateConverter(const RateConverter&) = delete;
    RateConverter& operator=(const RateConverter&) = delete;

    struct Step {
        std::size_t used = 0; // input frames taken
        std::size_t made = 0; // output frames written
    };
    // Takes what it can of `frames` interleaved input frames and writes up to `room` output
    // frames; the frames not used are to be offered again. Throws RateConversionError.
    Step convert(const float* input, std::size_t frames, float* output, std::size_t room);
    // After the last input: writes up to `room` of the frames still to come and returns how many;
    // 0 once the output is whole. Throws RateConversionError.
    std::size_t finish(float* output, std::size_t room);

    int channels() const { return channels_; }
    // The output's length for `frames` input frames: ⌈frames × to ÷ from⌉.
    static std::int64_t convertedLength(std::int64_t frames, double fromRate, double toRate);

private:
    soxr* state_ = nullptr;
    double fromRate_, toRate_;
    int channels_;
    std::int64_t taken_ = 0; // input frames
    std::int64_t given_ = 0; // output frames
    bool drained_ = false;   // the filter has given all it holds
};

} // namespace Platform::DSP

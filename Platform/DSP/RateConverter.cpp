#include "Platform/DSP/RateConverter.h"

#include <soxr.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

namespace Platform::DSP {

RateConverter::RateConverter(double fromRate, double toRate, int channels)
    : fromRate_(fromRate), toRate_(toRate), channels_(channels)
{
    if (!(fromRate > 0) || !(toRate > 0) || !std::isfinite(fromRate) || !std::isfinite(toRate) || channels < 1)
        throw RateConversionError("no conversion from " + std::to_string(fromRate) + " Hz to " +
                                  std::to_string(toRate) + " Hz in " + std::to_string(channels) + " channels");
    const soxr_io_spec_t io = soxr_io_spec(SOXR_FLOAT32_I, SOXR_FLOAT32_I);
    const soxr_quality_spec_t quality = soxr_quality_spec(SOXR_VHQ | SOXR_LINEAR_PHASE, 0);
    // One thread: the caller already is the worker, and a second would not change a sample.
    const soxr_runtime_spec_t runtime = soxr_runtime_spec(1);
    soxr_error_t error = nullptr;
    state_ = soxr_create(fromRate, toRate, unsigned(channels), &error, &io, &quality, &runtime);
    if (!state_ || error) {
        soxr_delete(state_);
        throw RateConversionError(soxr_strerror(error));
    }
}

RateConverter::~RateConverter() { soxr_delete(state_); }

RateConverter::Step RateConverter::convert(const float* input, std::size_t frames, float* output, std::size_t room)
{
    Step step;
    if (frames == 0 || room == 0)
        return step;
    if (const soxr_error_t error = soxr_process(state_, input, frames, &step.used, output, room, &step.made))
        throw RateConversionError(error);
    taken_ += std::int64_t(step.used);
    given_ += std::int64_t(step.made);
    return step;
}

std::size_t RateConverter::finish(float* output, std::size_t room)
{
    const std::int64_t length = convertedLength(taken_, fromRate_, toRate_);
    room = std::size_t(std::clamp<std::int64_t>(length - given_, 0, std::int64_t(room)));
    std::size_t made = 0;
    if (!drained_ && room > 0) {
        if (const soxr_error_t error = soxr_process(state_, nullptr, 0, nullptr, output, room, &made))
            throw RateConversionError(error);
        drained_ = made == 0;
    }
    if (drained_) {
        // The filter ends on the nearest whole frame; the rest of the length is silence.
        made = room;
        std::memset(output, 0, sizeof(float) * made * std::size_t(channels_));
    }
    given_ += std::int64_t(made);
    return made;
}

std::int64_t RateConverter::convertedLength(std::int64_t frames, double fromRate, double toRate)
{
    return std::int64_t(std::ceil(toRate * double(frames) / fromRate));
}

} // namespace Platform::DSP

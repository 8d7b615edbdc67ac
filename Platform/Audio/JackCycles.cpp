#include "Platform/Audio/JackCycles.h"

namespace Platform::Audio {

JackCycles::Verdict JackCycles::take(uint32_t frame, uint32_t settled, uint32_t frames, bool sameInputs) noexcept
{
    // The frame clock wraps after a day at 48 kHz: its times are compared as differences.
    if (ran_ && frame == last_ && sameInputs)
        return {false, true, 0};
    if (settled != frame || frames == 0)
        return {};
    // A first cycle stands where the server's clock does; a later one as far past the last one
    // handed out as the clock moved since, also across a stop and a new start of the client. A
    // clock that stepped back, or did not move (a second call in a cycle, with new inputs), lost
    // nothing it tells of: the cycle follows the last one.
    double advance = double(uint32_t(frame - last_));
    if (ran_ && int32_t(frame - next_) < 0)
        advance = double(uint32_t(next_ - last_));
    sample_ = ran_ ? sample_ + advance : double(frame);
    last_ = frame;
    next_ = frame + frames;
    ran_ = true;
    return {true, false, sample_};
}

} // namespace Platform::Audio

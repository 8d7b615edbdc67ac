#include "Platform/Audio/JackCycles.h"

#include "Platform/Audio/CycleCode.h"

#include <algorithm>

namespace Platform::Audio {

OXB_CYCLE_CODE oxb_audio_time JackCycles::Verdict::stamp(uint64_t hostNanos, uint32_t flags) const noexcept
{
    return {sampleTime, hostNanos, flags | OXB_AUDIO_TIME_SAMPLE_VALID | (owes ? OXB_AUDIO_TIME_JUMP_OWED : 0u)};
}

OXB_CYCLE_CODE JackCycles::Verdict JackCycles::take(uint32_t frame, uint32_t settled, uint32_t frames, bool sameInputs) noexcept
{
    // The frame clock wraps after a day at 48 kHz: its times are compared as differences.
    if (ran_ && frame == last_) {
        if (sameInputs)
            return {false, true, 0};
        // New inputs in a cycle already handed out: the call before was late, yet read its own
        // cycle, the one before this. Only that one cycle of the jump its clock showed was not
        // lost: a clock that jumped past more meanwhile (the server ran cycles without this
        // client) still owes the rest.
        owed_ = std::max(0.0, owed_ - double(next_ - last_));
        waited_ = 0;
    }
    if (settled != frame || frames == 0)
        return {};
    if (!ran_) {
        sample_ = double(frame);
    } else {
        const uint32_t moved = frame - last_;
        const uint32_t length = next_ - last_;
        if (int32_t(frame - next_) < 0) {
            // A second call with new inputs, or a clock that stepped back: it follows the last one.
            sample_ += double(length);
        } else if (moved == length && owed_ > 0 && waited_ < 1) {
            // One cycle on from a call whose jump is owed: this one may be late as well, reading
            // the cycle after its own, which a second call in this cycle shows; then the one before
            // was late too, and nothing was lost. The jump waits for one more call.
            sample_ += double(length);
            ++waited_;
        } else {
            // Past the cycle after the last one: that cycle was lost, unless this call is a late
            // one for it, as a second call in this cycle with new inputs shows. The jump waits for
            // the next call, and is taken back by such a second call; a jump still owed goes first.
            sample_ += double(length) + owed_;
            owed_ = double(moved - length);
            waited_ = 0;
        }
    }
    last_ = frame;
    next_ = frame + frames;
    ran_ = true;
    return {true, false, sample_, owed_ > 0};
}

} // namespace Platform::Audio

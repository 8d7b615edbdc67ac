/*
 * Plays one scheduled buffer through a chain of units, one block per call, on the caller's thread.
 * start() prepares the units and links them behind a source callback; schedule() has to follow it,
 * because start() and stop() both drop the scheduled length. renderOffline() then either points
 * the chain at the scheduled memory or lets it pull frames through the callback, and played_
 * carries the position across both routes.
 */
#include "Platform/Units/OfflineRenderGraph.h"

#include <algorithm>
#include <cstring>

namespace Platform::Units {

OfflineRenderGraph::OfflineRenderGraph(StreamFormat format, uint32_t maximumFrameCount)
    : format_(format), maximumFrames_(maximumFrameCount) {
    // The negated comparison also refuses a NaN rate. Refusing zero channels keeps
    // format_.channels - 1 from wrapping in the source callback.
    if (format.channels == 0 || format.channels > BufferList::maxChannels || !(format.sampleRate > 0) ||
        maximumFrameCount == 0)
        throw UnitError(Status::formatNotSupported, describe(Status::formatNotSupported));
}

OfflineRenderGraph::~OfflineRenderGraph() { stop(); }

void OfflineRenderGraph::start(std::vector<EffectUnit*> chain) {
    stop();
    units_ = std::move(chain);
    try {
        for (EffectUnit* unit : units_) {
            unit->setFormats(format_, format_);
            unit->setMaximumFramesToRender(maximumFrames_);
            unit->allocateRenderResources();
        }
    } catch (...) {
        // This loop covers every unit, including those after the one that threw, so
        // deallocateRenderResources() must accept a unit that was never allocated.
        for (EffectUnit* unit : units_) unit->deallocateRenderResources();
        units_.clear();
        throw;
    }
    // The player: the scheduled buffer, then silence.
    chain_.link(units_, [this](uint32_t frames, BufferList& into) -> UnitStatus {
        // played_ runs on past the end of the buffer, so the comparison guards the unsigned
        // subtraction against wrapping. With 1000 frames scheduled and blocks of 512, the second
        // block copies 488 frames, zeroes 24 and leaves played_ at 1024.
        const uint64_t left = played_ < playerFrames_ ? playerFrames_ - played_ : 0;
        const uint32_t copy = uint32_t(std::min<uint64_t>(left, frames));
        for (uint32_t c = 0; c < into.count; ++c) {
            float* to = into.buffers[c].data;
            const float* from = player_[std::min(c, format_.channels - 1)];
            if (copy > 0 && from != nullptr) std::memcpy(to, from + played_, sizeof(float) * copy);
            else if (copy > 0) std::fill(to, to + copy, 0.0f);
            std::fill(to + copy, to + frames, 0.0f);
        }
        played_ += frames;
        return Status::noError;
    });
    played_ = 0;
    running_ = true;
}

void OfflineRenderGraph::stop() {
    for (EffectUnit* unit : units_) unit->deallocateRenderResources();
    units_.clear();
    chain_.clear();
    running_ = false;
    // The pointers in player_ stay set, but with a length of zero neither route reads them.
    playerFrames_ = 0;
    played_ = 0;
}

void OfflineRenderGraph::schedule(const float* const* channels, uint64_t frames) {
    playerReady_ = true;
    for (uint32_t c = 0; c < format_.channels; ++c) {
        player_[c] = channels[c];
        playerReady_ = playerReady_ && channels[c] != nullptr;
    }
    reading_.count = format_.channels;
    playerFrames_ = frames;
    played_ = 0;
}

OfflineRenderGraph::Result OfflineRenderGraph::renderOffline(uint32_t frames, BufferList& output) noexcept {
    if (!running_ || frames > maximumFrames_ || output.count < format_.channels)
        return {RenderStatus::cannotDoInCurrentContext, 0, Status::noError};
    // Checked before any frame is taken, so a refused call leaves played_ where it was.
    for (uint32_t c = 0; c < format_.channels; ++c)
        if (output.buffers[c].data == nullptr) return {RenderStatus::cannotDoInCurrentContext, 0, Status::noError};
    if (frames == 0) return {RenderStatus::success, 0, Status::noError};
    // Only the channels of the format go to the chain; the caller's list is used as it is when it
    // has no more.
    BufferList* out = &output;
    if (output.count != format_.channels) {
        trimmed_ = output;
        trimmed_.count = format_.channels;
        out = &trimmed_;
    }
    UnitStatus status;
    // The whole block must lie inside the buffer; a shorter last one goes through the callback,
    // which pads it with silence.
    if (chain_.inPlace() && !units_.empty() && playerReady_ && played_ < playerFrames_ &&
        playerFrames_ - played_ >= frames) {
        // The scheduled frames are there to read: the first unit takes them where they lie.
        for (uint32_t c = 0; c < format_.channels; ++c)
            reading_.buffers[c] = {const_cast<float*>(player_[c] + played_), uint32_t(sizeof(float) * frames)};
        // renderFrom() never calls the source callback, so the position is advanced here instead.
        played_ += frames;
        status = chain_.renderFrom(frames, reading_, *out);
    } else {
        status = chain_.render(frames, *out);
    }
    // A unit may have rendered into its own memory: bring the frames into the caller's buffers.
    for (uint32_t c = 0; out != &output && status == Status::noError && c < format_.channels; ++c)
        if (out->buffers[c].data != output.buffers[c].data)
            std::memcpy(output.buffers[c].data, out->buffers[c].data, sizeof(float) * frames);
    if (status != Status::noError) return {RenderStatus::error, 0, status};
    return {RenderStatus::success, frames, Status::noError};
}

} // namespace Platform::Units

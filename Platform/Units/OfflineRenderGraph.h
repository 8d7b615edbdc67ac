#pragma once
// An offline (manual-rendering) chain: a player feeding a list of units in order, rendered block by
// block on the caller's thread as fast as it can go. The graph does not own its units: a caller
// keeps them across renders, and the graph allocates them at start and deallocates them at stop.

#include "Platform/Units/EffectUnit.h"
#include "Platform/Units/UnitChain.h"

#include <cstdint>
#include <vector>

namespace Platform::Units {

class OfflineRenderGraph {
public:
    enum class RenderStatus { success, insufficientDataFromInputNode, cannotDoInCurrentContext, error };
    struct Result {
        RenderStatus status = RenderStatus::success;
        uint32_t frames = 0;                     // frames written into the output
        UnitStatus unitStatus = Status::noError; // the failing unit's code when status is error
    };

    // Throws UnitError(formatNotSupported) for a format with no channels, too many or no rate.
    OfflineRenderGraph(StreamFormat format, uint32_t maximumFrameCount);
    ~OfflineRenderGraph();
    OfflineRenderGraph(const OfflineRenderGraph&) = delete;
    OfflineRenderGraph& operator=(const OfflineRenderGraph&) = delete;

    StreamFormat format() const { return format_; }
    uint32_t maximumFrameCount() const { return maximumFrames_; }

    // Attaches the units in signal order, gives each the graph's format and maximum frame count
    // and allocates it. Throws UnitError; on failure nothing stays allocated.
    void start(std::vector<EffectUnit*> chain);
    // Deallocates and detaches every unit. Safe to call twice.
    void stop();
    bool isRunning() const { return running_; }

    // The player's buffer: `channels` pointers of format().channels channels, `frames` long, kept
    // alive by the caller until stop. After it the player plays silence.
    void schedule(const float* const* channels, uint64_t frames);

    // Renders up to maximumFrameCount frames into `output` (format().channels buffers, each with
    // memory for the frames). Frames above the maximum are refused with cannotDoInCurrentContext.
    Result renderOffline(uint32_t frames, BufferList& output) noexcept;

private:
    StreamFormat format_;
    uint32_t maximumFrames_;
    bool running_ = false;
    std::vector<EffectUnit*> units_;
    UnitChain chain_;
    const float* player_[BufferList::maxChannels] = {};
    bool playerReady_ = false;   // every channel has memory: the chain may read it where it lies
    BufferList reading_;         // the player's frames of the block, when the chain reads them there
    BufferList trimmed_;         // the caller's list cut to the format's channels
    uint64_t playerFrames_ = 0;
    uint64_t played_ = 0;
};

} // namespace Platform::Units

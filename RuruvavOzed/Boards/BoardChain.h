#pragma once
// Prints a track: its dry mono audio rendered offline through the units of a board's sounding
// slots, with the slots' values. The print is exactly as long as the input and aligned with it:
// the units' reported latency is compensated and no tail is added (a caller that wants echoes to
// ring out appends silence itself). Runs on a background thread, never the audio device's.

#include "Platform/Units/EffectUnit.h"
#include "Platform/Units/UnitRegistry.h"
#include "RuruvavOzed/Boards/Board.h"
#include "RuruvavOzed/Boards/BoardRenderError.h"
#include "RuruvavOzed/Boards/RenderCancel.h"

#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace Platform::Units {
class OfflineRenderGraph;
}

namespace RuruvavOzed {

class BoardChain {
public:
    static constexpr uint32_t maximumFrames = 4096;
    // Calls in a row that delivered nothing before a render gives up.
    static constexpr int idleLimit = 1001;

    // Instantiates one unit per sounding slot, all at once. Throws BoardRenderError::notInstalled
    // with the slot's name when a component is not found.
    BoardChain(Board board, double sampleRate,
               const Platform::Units::UnitRegistry& registry = Platform::Units::UnitRegistry::shared());
    ~BoardChain();

    const Board& board() const { return board_; }
    double sampleRate() const { return sampleRate_; }
    bool isEmpty() const { return units_.empty(); }
    // The chain's units in board order (tests and the demo cuts look at them).
    const std::vector<std::unique_ptr<Platform::Units::EffectUnit>>& units() const { return units_; }

    // The mono print, input.size() samples long. Progress receives the fraction done on this
    // thread; the cancel flag is read before the graph is built and before every block, so a cancel
    // stops the print within one block. Throws BoardRenderError (engine or cancelled). Renders on one
    // chain run one after another.
    std::vector<float> render(const std::vector<float>& input, const std::function<void(double)>& progress = {},
                              const RenderCancel* cancel = nullptr);

    // Frames of delay the units report together, rounded, never below 0.
    int64_t latencyPad() const;

    // A print made a block at a time, for audio too long to hold: the print asks `dry` for the
    // input's frames as it needs them (reading ahead by the units' delay) and each read() hands out
    // its next frames, the same samples render makes of the whole input. The chain is taken for
    // the print's life; progress and cancel work as render's. Throws as render does, from the
    // constructor or a read.
    class Stream {
    public:
        using Input = std::function<void(int64_t from, size_t frames, float* out)>;

        Stream(BoardChain& chain, int64_t length, Input dry, const RenderCancel* cancel = nullptr,
               std::function<void(double)> progress = {});
        ~Stream();
        Stream(const Stream&) = delete;
        Stream& operator=(const Stream&) = delete;

        // The print's next `frames` frames into `out`; silence past the input's length.
        void read(size_t frames, float* out);

    private:
        // Renders the graph's next block into `held_`.
        void renderBlock();

        BoardChain& chain_;
        int64_t length_;
        Input dry_;
        const RenderCancel* cancel_;
        std::function<void(double)> progress_;
        std::unique_lock<std::mutex> lock_;
        std::unique_ptr<Platform::Units::OfflineRenderGraph> graph_;
        int64_t pad_ = 0;
        int64_t total_ = 0;
        int64_t rendered_ = 0;  // frames the graph has rendered
        int64_t delivered_ = 0; // frames of the print read
        std::vector<float> input_, left_, right_;
        std::vector<float> held_; // print frames rendered and not yet read, from heldAt_
        size_t heldAt_ = 0;
    };

private:
    Board board_;
    double sampleRate_;
    std::vector<std::unique_ptr<Platform::Units::EffectUnit>> units_;
    std::mutex lock_;
};

} // namespace RuruvavOzed

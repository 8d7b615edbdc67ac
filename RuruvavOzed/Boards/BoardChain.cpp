/*
 * Turns a board into a chain of effect units and runs mono audio through them offline. The
 * constructor builds the units once; each print then goes through a Stream, which locks the chain,
 * resets the units and pulls blocks through a render graph as its reader asks for frames. render()
 * is one Stream read to the full length of the input. The graph renders the units' delay on top of
 * the input's length, and that many frames are dropped from the front, which keeps the print
 * aligned. A chain without units passes the input through and needs neither lock nor graph.
 */
#include "RuruvavOzed/Boards/BoardChain.h"

#include "RuruvavOzed/Export/DecimalText.h"
#include "Platform/Units/OfflineRenderGraph.h"

#include <algorithm>

#include <cmath>
#include <cstdio>

namespace RuruvavOzed {
namespace Units = Platform::Units;

BoardChain::BoardChain(Board board, double sampleRate, const Units::UnitRegistry& registry)
    : board_(std::move(board)), sampleRate_(sampleRate) {
    for (const BoardSlot& slot : board_.sounding()) {
        const Units::ComponentDescription description{slot.component.type, slot.component.subType,
                                                      slot.component.manufacturer};
        if (!registry.findNext(description)) throw BoardRenderError::notInstalled(slot.name);
        std::unique_ptr<Units::EffectUnit> unit;
        try {
            unit = registry.instantiate(description);
        } catch (const Units::UnitError&) {
            // A unit that is registered but cannot be created is reported like a missing one,
            // under the slot's name.
            throw BoardRenderError::notInstalled(slot.name);
        }
        for (const Units::UnitParameter& p : unit->parameters()) {
            if (!p.isWritable()) continue;
            // Stored values are keyed by the parameter's address as decimal text. A parameter
            // without an entry keeps the unit's own value, an entry without a writable parameter
            // is ignored, and a value out of range is clamped.
            const auto stored = slot.values.find(std::to_string(p.address));
            if (stored != slot.values.end()) unit->setValue(p.address, p.clamped(stored->second));
        }
        units_.push_back(std::move(unit));
    }
}

BoardChain::~BoardChain() = default;

int64_t BoardChain::latencyPad() const {
    double seconds = 0;
    for (const auto& unit : units_) seconds += unit->latency();
    // The latencies are summed before rounding, so the error stays within half a frame: 0.003 s
    // and 0.0015 s at 48000 Hz give 216 frames.
    return std::max<int64_t>(0, int64_t(std::round(seconds * sampleRate_)));
}

std::vector<float> BoardChain::render(const std::vector<float>& input, const std::function<void(double)>& progress,
                                      const RenderCancel* cancel) {
    // Returns before a Stream exists, so here neither the cancel flag is read nor progress
    // reported.
    if (units_.empty() || input.empty()) return input;
    Stream print(*this, int64_t(input.size()),
                 [&input](int64_t from, size_t frames, float* out) { std::copy_n(input.data() + from, frames, out); },
                 cancel, progress);
    std::vector<float> output;
    try {
        output.assign(input.size(), 0.0f);
    } catch (const std::bad_alloc&) {
        throw BoardRenderError::engine("no memory for " + std::to_string(int64_t(input.size()) + latencyPad()) + " frames");
    }
    print.read(output.size(), output.data());
    return output;
}

BoardChain::Stream::Stream(BoardChain& chain, int64_t length, Input dry, const RenderCancel* cancel,
                           std::function<void(double)> progress)
    : chain_(chain), length_(std::max<int64_t>(length, 0)), dry_(std::move(dry)), cancel_(cancel),
      progress_(std::move(progress)) {
    if (chain_.units_.empty()) return;   // the print is the input itself
    // Held until the Stream is destroyed, because the units carry state from block to block. The
    // cancel flag is read after the wait, so a cancel that came while another print ran still
    // stops this one.
    lock_ = std::unique_lock(chain_.lock_);
    if (cancel_ && cancel_->isCancelled()) throw BoardRenderError::cancelled();
    try {
        graph_ = std::make_unique<Units::OfflineRenderGraph>(Units::StreamFormat{chain_.sampleRate_, 2}, maximumFrames);
    } catch (const Units::UnitError&) {
        throw BoardRenderError::engine("no format at " + DecimalText::fixed(chain_.sampleRate_, 1) + " Hz");
    }
    std::vector<Units::EffectUnit*> units;
    for (const auto& unit : chain_.units_) {
        unit->reset();   // an earlier render's echoes must not reach this one
        units.push_back(unit.get());
    }
    try {
        graph_->start(units);
    } catch (const std::exception& e) {
        throw BoardRenderError::engine(e.what());
    }
    // Every way out from here stops the graph (its destructor), which deallocates and detaches the
    // units, so the chain stays usable for the next print.
    pad_ = chain_.latencyPad();
    // With 10000 input frames and a pad of 216 the graph renders 10216 frames, in blocks of 4096,
    // 4096 and 2024 when each is delivered whole.
    total_ = length_ + pad_;
    try {
        input_.assign(maximumFrames, 0.0f);
        left_.assign(maximumFrames, 0.0f);
        right_.assign(maximumFrames, 0.0f);
        // One block adds at most maximumFrames, and read() empties the buffer before the next, so
        // it never has to grow.
        held_.reserve(maximumFrames);
    } catch (const std::bad_alloc&) {
        throw BoardRenderError::engine("no memory for " + std::to_string(maximumFrames) + " frames");
    }
}

BoardChain::Stream::~Stream() = default;

void BoardChain::Stream::read(size_t frames, float* out) {
    size_t done = 0;
    while (done < frames) {
        if (!graph_) {
            // No units: the dry input, silence past its end.
            const int64_t at = delivered_ + int64_t(done);
            const size_t have = at < length_ ? size_t(std::min<int64_t>(int64_t(frames - done), length_ - at)) : 0;
            if (have > 0) dry_(at, have, out + done);
            std::fill(out + done + have, out + frames, 0.0f);
            break;
        }
        // A new block is rendered only once the held frames are used up. It may add none, when it
        // lies wholly within the units' delay, and then the loop comes round again.
        if (heldAt_ == held_.size()) {
            held_.clear();
            heldAt_ = 0;
            if (rendered_ >= total_) {
                std::fill(out + done, out + frames, 0.0f);
                break;
            }
            renderBlock();
            continue;
        }
        const size_t n = std::min(held_.size() - heldAt_, frames - done);
        std::copy_n(held_.data() + heldAt_, n, out + done);
        heldAt_ += n;
        done += n;
    }
    delivered_ += int64_t(frames);
}

void BoardChain::Stream::renderBlock() {
    // The player plays the input on both channels, then silence: the pad frames at the end.
    const uint32_t n = uint32_t(std::min<int64_t>(total_ - rendered_, maximumFrames));
    // In the example above the last block starts at 8192 and takes 1808 frames from the input; the
    // other 216 are silence that pushes the delayed end of the sound out of the units.
    const size_t fromInput = rendered_ < length_ ? size_t(std::min<int64_t>(n, length_ - rendered_)) : 0;
    if (fromInput > 0) dry_(rendered_, fromInput, input_.data());
    std::fill(input_.begin() + std::ptrdiff_t(fromInput), input_.begin() + n, 0.0f);
    const float* channels[2] = {input_.data(), input_.data()};
    graph_->schedule(channels, n);

    using Status = Units::OfflineRenderGraph::RenderStatus;
    for (int idle = 0;;) {
        // Read before each attempt, so a cancel also ends a wait on a graph that delivers nothing.
        if (cancel_ && cancel_->isCancelled()) throw BoardRenderError::cancelled();
        Units::BufferList out;
        out.count = 2;
        out.buffers[0] = {left_.data(), 4 * n};
        out.buffers[1] = {right_.data(), 4 * n};
        const auto result = graph_->renderOffline(n, out);
        if (result.status == Status::error)
            throw BoardRenderError::engine(result.unitStatus != Units::Status::noError
                                               ? Units::describe(result.unitStatus)
                                               : std::string("the engine reported an error"));
        if (result.status == Status::success && result.frames > 0) {
            for (uint32_t k = 0; k < result.frames; ++k) {
                // Shifts graph time to print time: with a pad of 216, rendered frame 216 is print
                // frame 0. Earlier frames are only the delay and are dropped.
                const int64_t at = rendered_ + k - pad_;
                // The mean of both channels, not their sum, so a sound equal on both keeps its
                // level.
                if (at >= 0 && at < length_) held_.push_back(0.5f * (left_[k] + right_[k]));
            }
            rendered_ += result.frames;
            if (progress_) progress_(double(rendered_) / double(total_));
            return;
        }
        // Counts calls that neither failed nor delivered frames. The count starts anew with each
        // block, so slow progress never adds up to a failure.
        if (++idle >= idleLimit) throw BoardRenderError::engine("the engine stopped delivering audio");
    }
}

} // namespace RuruvavOzed

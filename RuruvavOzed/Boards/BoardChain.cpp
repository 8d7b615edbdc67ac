#include "RuruvavOzed/Boards/BoardChain.h"

#include "RuruvavOzed/Export/DecimalText.h"
#include "Platform/Units/OfflineRenderGraph.h"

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
            throw BoardRenderError::notInstalled(slot.name);
        }
        for (const Units::UnitParameter& p : unit->parameters()) {
            if (!p.isWritable()) continue;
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
    return std::max<int64_t>(0, int64_t(std::round(seconds * sampleRate_)));
}

std::vector<float> BoardChain::render(const std::vector<float>& input, const std::function<void(double)>& progress,
                                      const RenderCancel* cancel) {
    if (units_.empty() || input.empty()) return input;
    std::lock_guard guard(lock_);
    if (cancel && cancel->isCancelled()) throw BoardRenderError::cancelled();

    std::unique_ptr<Units::OfflineRenderGraph> graph;
    try {
        graph = std::make_unique<Units::OfflineRenderGraph>(Units::StreamFormat{sampleRate_, 2}, maximumFrames);
    } catch (const Units::UnitError&) {
        throw BoardRenderError::engine("no format at " + DecimalText::fixed(sampleRate_, 1) + " Hz");
    }
    std::vector<Units::EffectUnit*> chain;
    for (const auto& unit : units_) {
        unit->reset();   // an earlier render's echoes must not reach this one
        chain.push_back(unit.get());
    }
    try {
        graph->start(chain);
    } catch (const std::exception& e) {
        throw BoardRenderError::engine(e.what());
    }
    // Every way out below stops the graph, which deallocates and detaches the units (its
    // destructor), so the chain stays usable for the next render.

    const int64_t pad = latencyPad();
    const int64_t length = int64_t(input.size());
    const int64_t total = length + pad;
    std::vector<float> output, left, right;
    try {
        output.assign(input.size(), 0.0f);
        left.assign(maximumFrames, 0.0f);
        right.assign(maximumFrames, 0.0f);
    } catch (const std::bad_alloc&) {
        throw BoardRenderError::engine("no memory for " + std::to_string(total) + " frames");
    }
    // The player plays the input on both channels, then silence: the pad frames at the end.
    const float* channels[2] = {input.data(), input.data()};
    graph->schedule(channels, input.size());

    int64_t done = 0;
    int idle = 0;
    using Status = Units::OfflineRenderGraph::RenderStatus;
    while (done < total) {
        if (cancel && cancel->isCancelled()) throw BoardRenderError::cancelled();
        const uint32_t n = uint32_t(std::min<int64_t>(total - done, maximumFrames));
        Units::BufferList out;
        out.count = 2;
        out.buffers[0] = {left.data(), 4 * n};
        out.buffers[1] = {right.data(), 4 * n};
        const auto result = graph->renderOffline(n, out);
        switch (result.status) {
        case Status::insufficientDataFromInputNode:
        case Status::cannotDoInCurrentContext: ++idle; break;
        case Status::error:
            throw BoardRenderError::engine(result.unitStatus != Units::Status::noError
                                               ? Units::describe(result.unitStatus)
                                               : std::string("the engine reported an error"));
        case Status::success: {
            const int64_t m = result.frames;
            if (m == 0) {
                ++idle;
                break;
            }
            for (int64_t k = 0; k < m; ++k) {
                const int64_t at = done + k - pad;
                if (at >= 0 && at < length) output[size_t(at)] = 0.5f * (left[size_t(k)] + right[size_t(k)]);
            }
            done += m;
            idle = 0;
            if (progress) progress(double(done) / double(total));
            break;
        }
        }
        if (idle >= idleLimit) throw BoardRenderError::engine("the engine stopped delivering audio");
    }
    graph->stop();
    return output;
}

} // namespace RuruvavOzed

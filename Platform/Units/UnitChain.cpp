/*
 * Runs linked units over a block in one of two ways. If every unit works in place, the source
 * fills the output buffers and the units process them in order; otherwise the last unit is asked
 * to render and the request travels back through the pulls to the source. link() must come before
 * rendering, and the units have to outlive the links, since only their pointers are kept.
 */
#include "Platform/Units/UnitChain.h"

#include "Platform/Audio/CycleCode.h"

#include <cstring>

namespace Platform::Units {

void UnitChain::link(const std::vector<EffectUnit*>& units, PullInput source) {
    clear();
    units_ = units;
    pulls_.reserve(units.size() + 1);   // the pulls point at each other: no reallocation after this
    pulls_.push_back(std::move(source));
    // For units A, B and C, pulls_[0] is the source, pulls_[1] renders A and pulls_[2] renders B.
    // Nothing pulls C but render() itself, which hands it pulls_.back().
    for (size_t i = 1; i < units.size(); ++i) {
        EffectUnit* upstream = units[i - 1];
        const PullInput* upstreamPull = &pulls_[i - 1];
        pulls_.emplace_back([upstream, upstreamPull](uint32_t frames, BufferList& into) {
            return upstream->render(frames, upstreamPull, into);
        });
    }
    // With no units this stays true, and render() just passes the source through.
    inPlace_ = true;
    for (EffectUnit* unit : units) inPlace_ = inPlace_ && unit->rendersInPlace();
}

void UnitChain::clear() {
    units_.clear();
    pulls_.clear();
    inPlace_ = false;
}

OXB_CYCLE_CODE UnitStatus UnitChain::render(uint32_t frames, BufferList& output) noexcept {
    if (pulls_.empty() || !pulls_[0]) return Status::noConnection;
    if (!units_.empty() && !inPlace_) return units_.back()->render(frames, &pulls_.back(), output);
    // One buffer pair for the whole chain: no pull per unit, no copy between them.
    UnitStatus status = Status::noError;
    // The source may throw, and an exception leaving a noexcept function would end the process, so
    // it becomes a status.
    try {
        status = pulls_[0](frames, output);
    } catch (...) {
        return Status::noConnection;
    }
    for (size_t i = 0; status == Status::noError && i < units_.size(); ++i)
        status = units_[i]->renderInPlace(frames, output);
    return status;
}

OXB_CYCLE_CODE UnitStatus UnitChain::renderFrom(uint32_t frames, const BufferList& source, BufferList& output) noexcept {
    if (pulls_.empty()) return Status::noConnection;
    UnitStatus status = Status::noError;
    // Index of the first unit still to run: 1 once units_[0] has read the source directly, 0 after
    // a plain copy.
    size_t next = 0;
    if (!units_.empty() && inPlace_) {
        status = units_[0]->renderBlock(frames, source, output);
        next = 1;
    } else {
        if (source.count != output.count) return Status::noConnection;
        for (uint32_t c = 0; c < output.count; ++c) {
            if (source.buffers[c].data == nullptr || output.buffers[c].data == nullptr) return Status::noConnection;
            if (source.buffers[c].data != output.buffers[c].data)
                std::memcpy(output.buffers[c].data, source.buffers[c].data, sizeof(float) * frames);
        }
    }
    for (size_t i = next; status == Status::noError && i < units_.size(); ++i)
        status = units_[i]->renderInPlace(frames, output);
    return status;
}

} // namespace Platform::Units

/*
 * Sizes an effect's memory ahead of time and then runs blocks through it. Allocation checks the
 * formats, reserves the input memory and calls prepare; the three render paths refuse to work
 * until that has succeeded. render pulls its input, while renderBlock and renderInPlace take
 * buffers the caller already has. A successful block ends in process or, when bypassed, in passing
 * the input through. render and renderInPlace share pulled_ and inputMemory_, so one block must
 * finish before the next starts on the same unit.
 */
#include "Platform/Units/EffectUnit.h"

#include "Platform/Audio/CycleCode.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace Platform::Units {

EffectUnit::EffectUnit(ComponentDescription component, std::string name)
    : component_(component), name_(std::move(name)) {}

EffectUnit::~EffectUnit() = default;

const UnitParameter* EffectUnit::parameter(uint64_t address) const {
    for (const UnitParameter& p : parameters_)
        if (p.address == address) return &p;
    return nullptr;
}

void EffectUnit::setFormats(StreamFormat input, StreamFormat output) {
    input_ = input;
    output_ = output;
}

void EffectUnit::allocateRenderResources() {
    // The old resources go first, so a failure below leaves the unit unallocated instead of half
    // renewed.
    deallocateRenderResources();
    // Written as a negated comparison, the rate test also turns away NaN.
    if (input_.channels != output_.channels || input_.sampleRate != output_.sampleRate || input_.channels == 0 ||
        input_.channels > BufferList::maxChannels || !(output_.sampleRate > 0))
        throw UnitError(Status::formatNotSupported, describe(Status::formatNotSupported));
    try {
        inputMemory_.assign(size_t(maximumFrames_) * input_.channels, 0.0f);
        prepare(output_.sampleRate, maximumFrames_);
    } catch (const std::bad_alloc&) {
        inputMemory_ = {};
        throw UnitError(Status::failedInitialization, describe(Status::failedInitialization));
    } catch (...) {
        inputMemory_ = {};
        throw;
    }
    // A copy of the limit the memory was sized for: raising maximumFrames_ later does not admit
    // larger blocks before the next allocation.
    capacity_ = maximumFrames_;
    inPlace_ = processesInPlace();
    allocated_ = true;
}

void EffectUnit::deallocateRenderResources() {
    // allocated_ is set last in allocation, so unprepare follows only a prepare that returned.
    if (allocated_) unprepare();
    allocated_ = false;
    capacity_ = 0;
    inputMemory_ = {};
}

OXB_CYCLE_CODE UnitStatus EffectUnit::render(uint32_t frames, const PullInput* pull, BufferList& output) noexcept {
    if (pull == nullptr || !*pull || !allocated_) return Status::noConnection;
    if (frames > capacity_) return Status::tooManyFramesToProcess;

    // Kept from block to block: only the buffers in use are set, never the whole list cleared.
    BufferList& input = pulled_;
    input.count = input_.channels;
    // The pull can deliver straight into the output only if every channel has memory there; one
    // null buffer sends the whole block through inputMemory_.
    bool inPlace = processesInPlace() && output.count == input.count;
    for (uint32_t c = 0; inPlace && c < output.count; ++c) inPlace = output.buffers[c].data != nullptr;
    for (uint32_t c = 0; c < input.count; ++c)
        input.buffers[c] = {inPlace ? output.buffers[c].data : inputMemory_.data() + size_t(c) * capacity_,
                            uint32_t(4 * frames)};
    UnitStatus status = Status::noError;
    try {
        status = (*pull)(frames, input);
    } catch (...) {
        // An exception leaving this noexcept method would end the program, so it becomes a status.
        return Status::noConnection;
    }
    if (status != Status::noError) return status;
    if (input.count == 0 || input.buffers[0].data == nullptr) return Status::noConnection;

    for (uint32_t c = 0; c < output.count; ++c)
        if (output.buffers[c].data == nullptr) {
            // Extra outputs share the last input: with one pulled channel, output 1 gets from =
            // min(1, 0) = 0.
            const uint32_t from = std::min(c, input.count - 1);
            output.buffers[c] = {input.buffers[from].data, uint32_t(4 * frames)};
        }

    if (shouldBypassEffect()) {
        for (uint32_t c = 0; c < output.count; ++c) {
            uint32_t from = std::min(c, input.count - 1);
            // Channel 0 was checked for data above, so it can stand in for a channel that has
            // none.
            if (input.buffers[from].data == nullptr) from = 0;
            if (output.buffers[c].data != input.buffers[from].data)
                std::memcpy(output.buffers[c].data, input.buffers[from].data, sizeof(float) * frames);
        }
        return Status::noError;
    }
    process(input, output, frames);
    return Status::noError;
}

OXB_CYCLE_CODE bool EffectUnit::processesInPlace() const { return false; }

OXB_CYCLE_CODE bool EffectUnit::fits(uint32_t frames, const BufferList& list) const noexcept {
    if (!allocated_ || list.count != input_.channels || frames > capacity_) return false;
    for (uint32_t c = 0; c < list.count; ++c)
        if (list.buffers[c].data == nullptr) return false;
    return true;
}

OXB_CYCLE_CODE UnitStatus EffectUnit::renderBlock(uint32_t frames, const BufferList& input, BufferList& output) noexcept {
    if (!allocated_) return Status::noConnection;
    if (frames > capacity_) return Status::tooManyFramesToProcess;
    const uint32_t channels = input_.channels;
    if (input.count != channels || output.count != channels) return Status::noConnection;
    for (uint32_t c = 0; c < channels; ++c)
        if (input.buffers[c].data == nullptr || output.buffers[c].data == nullptr) return Status::noConnection;
    if (shouldBypassEffect()) {
        for (uint32_t c = 0; c < channels; ++c)
            if (output.buffers[c].data != input.buffers[c].data)
                std::memcpy(output.buffers[c].data, input.buffers[c].data, sizeof(float) * frames);
        return Status::noError;
    }
    process(input, output, frames);
    return Status::noError;
}

OXB_CYCLE_CODE UnitStatus EffectUnit::renderInPlace(uint32_t frames, BufferList& buffers) noexcept {
    // Lists that do not fit go to renderBlock as well, which answers with the matching status.
    if (inPlace_ || !fits(frames, buffers)) return renderBlock(frames, buffers, buffers);
    if (shouldBypassEffect()) return Status::noError;
    BufferList& input = pulled_;
    input.count = buffers.count;
    for (uint32_t c = 0; c < input.count; ++c) {
        input.buffers[c] = {inputMemory_.data() + size_t(c) * capacity_, uint32_t(4 * frames)};
        std::memcpy(input.buffers[c].data, buffers.buffers[c].data, sizeof(float) * frames);
    }
    // renderBlock reads the bypass again; if it was switched on meanwhile, the copy is written
    // back over identical frames.
    return renderBlock(frames, input, buffers);
}

} // namespace Platform::Units

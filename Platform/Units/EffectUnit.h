#pragma once
// An effect unit: the one interface every effect the studio hosts speaks, whether its own pedals
// (in-process) or, later, an installed LV2 plug-in. Life: made by the registry from a component
// description -> parameters set -> allocateRenderResources -> render blocks on a render thread ->
// deallocateRenderResources -> possibly allocated again -> destroyed.
//
// The render block pulls its input from upstream into memory allocated beforehand, so render()
// never allocates, locks or throws.

#include "Platform/Units/BufferList.h"
#include "Platform/Units/ComponentDescription.h"
#include "Platform/Units/UnitParameter.h"
#include "Platform/Units/UnitStatus.h"

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Platform::Units {

// Deinterleaved 32-bit float audio at a rate and a channel count.
struct StreamFormat {
    double sampleRate = 48000;
    uint32_t channels = 2;
    bool operator==(const StreamFormat&) const = default;
};

// Fills `into` (whose buffers point at the puller's memory) with `frames` frames of input; returns a
// status. Null when the unit has no input connection.
using PullInput = std::function<UnitStatus(uint32_t frames, BufferList& into)>;

class EffectUnit {
public:
    explicit EffectUnit(ComponentDescription component, std::string name);
    virtual ~EffectUnit();
    EffectUnit(const EffectUnit&) = delete;
    EffectUnit& operator=(const EffectUnit&) = delete;

    const ComponentDescription& component() const { return component_; }
    const std::string& name() const { return name_; }

    // The parameter tree, flat: every parameter with its address, range and flags.
    const std::vector<UnitParameter>& parameters() const { return parameters_; }
    const UnitParameter* parameter(uint64_t address) const;
    // Values by address; an address the unit does not have reads 0 and ignores writes. Writes are
    // clamped into the parameter's range.
    virtual float value(uint64_t address) const = 0;
    virtual void setValue(uint64_t address, float value) = 0;

    bool shouldBypassEffect() const { return bypass_.load(std::memory_order_relaxed); }
    void setShouldBypassEffect(bool bypass) { bypass_.store(bypass, std::memory_order_relaxed); }

    // Seconds of delay between input and output, and of sound after the input stops.
    virtual double latency() const { return 0; }
    virtual double tailTime() const { return 0; }

    uint32_t maximumFramesToRender() const { return maximumFrames_; }
    // Takes effect at the next allocation.
    void setMaximumFramesToRender(uint32_t frames) { maximumFrames_ = frames; }

    StreamFormat inputFormat() const { return input_; }
    StreamFormat outputFormat() const { return output_; }
    // Sets the bus formats; takes effect at the next allocation.
    void setFormats(StreamFormat input, StreamFormat output);

    // Throws UnitError: formatNotSupported when the busses differ in rate or channels (or have no
    // or too many channels), failedInitialization when memory cannot be had.
    void allocateRenderResources();
    void deallocateRenderResources();
    bool renderResourcesAllocated() const { return allocated_; }
    // Clears the sound's state (delay lines, filters) without touching the parameters.
    virtual void reset() {}

    // The render block. Pulls `frames` frames from `pull`, processes them into `output`; a null
    // output buffer is pointed at the input buffer of the same index (or the last one). Returns
    // noConnection without a pull or without resources, tooManyFramesToProcess above the
    // capacity, a pull's own failure unchanged.
    UnitStatus render(uint32_t frames, const PullInput* pull, BufferList& output) noexcept;
    // Processes `frames` frames of `input` into `output`, each list with one buffer with memory per
    // channel of the unit's format; `input` is only read. Returns noConnection without resources or
    // with other lists, tooManyFramesToProcess above the capacity.
    UnitStatus renderBlock(uint32_t frames, const BufferList& input, BufferList& output) noexcept;
    // The same over the frames already in `buffers`, leaving the result there. A unit that cannot
    // work in place copies its input aside first.
    UnitStatus renderInPlace(uint32_t frames, BufferList& buffers) noexcept;
    // Whether the allocated unit processes in place (renderInPlace then copies nothing).
    bool rendersInPlace() const { return allocated_ && inPlace_; }

protected:
    // Called by allocation once the formats are checked, with the rate and the frame capacity;
    // make every buffer the render needs here. Throws UnitError on failure.
    virtual void prepare(double sampleRate, uint32_t capacity) = 0;
    virtual void unprepare() {}
    // Processes a pulled block: `input` holds the pulled channels (at least one with data),
    // `output` the buffers to fill (each with data). Must not allocate, lock or throw.
    virtual void process(const BufferList& input, BufferList& output, uint32_t frames) noexcept = 0;
    // Whether `process` may be handed one buffer as both input and output of a channel. Such a unit
    // pulls straight into the buffers it renders into, so a chain of them works on one block of
    // memory instead of copying from unit to unit.
    // Asked on the render thread, block by block: defined with the cycle's code, never inline.
    virtual bool processesInPlace() const;

    std::vector<UnitParameter> parameters_;

private:
    bool fits(uint32_t frames, const BufferList& list) const noexcept;

    ComponentDescription component_;
    std::string name_;
    std::atomic<bool> bypass_{false};
    uint32_t maximumFrames_ = 4096;
    StreamFormat input_, output_;
    bool allocated_ = false;
    bool inPlace_ = false;             // processesInPlace(), asked once at allocation
    std::vector<float> inputMemory_;   // input channels back to back, capacity_ frames each
    BufferList pulled_;                // where the pull delivers; its first input_.channels entries in use
    uint32_t capacity_ = 0;
};

} // namespace Platform::Units

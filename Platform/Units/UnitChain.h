#pragma once

#include "Platform/Units/EffectUnit.h"

#include <vector>

namespace Platform::Units {

// Units in signal order behind a source, rendered block by block on the render thread. When every
// unit works in place, a block is the source written into the output buffers and each unit run over
// them in turn; otherwise each unit pulls the one before it through its render block.
class UnitChain {
public:
    // Links allocated units (the format and in-place answers are read now). Not on the render thread.
    void link(const std::vector<EffectUnit*>& units, PullInput source);
    void clear();
    // Whether every unit works in place: renderFrom then copies nothing.
    bool inPlace() const { return inPlace_; }

    // Renders `frames` frames from the source into `output` (buffers with memory, one per channel of
    // the units' format). A unit may leave its frames in memory of its own: the buffers' data then
    // point there. Never allocates, locks or throws.
    UnitStatus render(uint32_t frames, BufferList& output) noexcept;
    // The same from input that already lies in memory (`source`, only read) instead of the source
    // pull: the first unit reads it where it is.
    UnitStatus renderFrom(uint32_t frames, const BufferList& source, BufferList& output) noexcept;

private:
    std::vector<EffectUnit*> units_;
    std::vector<PullInput> pulls_;   // pulls_[i] feeds units_[i]
    bool inPlace_ = false;
};

} // namespace Platform::Units

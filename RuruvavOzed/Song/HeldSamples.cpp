/*
 * Joins two possible holders, a sample file or a buffer in memory, behind one length that may
 * differ from what is held.
 */
#include "RuruvavOzed/Song/HeldSamples.h"

#include "RuruvavOzed/Song/SampleFile.h"

#include <algorithm>

namespace RuruvavOzed {

// The default of -1 takes the holder's own size, or 0 for a null pointer.
HeldSamples::HeldSamples(std::shared_ptr<const SampleFile> file, std::int64_t length)
    : file_(std::move(file)), length_(length >= 0 ? length : file_ ? file_->size() : 0)
{
}

HeldSamples::HeldSamples(std::shared_ptr<const std::vector<float>> memory, std::int64_t length)
    : memory_(std::move(memory)), length_(length >= 0 ? length : memory_ ? std::int64_t(memory_->size()) : 0)
{
}

std::span<const float> HeldSamples::samples() const
{
    const std::span<const float> held = file_ ? file_->samples() : memory_ ? std::span<const float>(*memory_)
                                                                           : std::span<const float>();
    // Clamped because first() must not run past the span: 100 held with a length of 150 gives 100.
    return held.first(std::size_t(std::clamp<std::int64_t>(length_, 0, std::int64_t(held.size()))));
}

SampleView HeldSamples::view() const
{
    if (file_ && !file_->mapped())
        return SampleView(*file_, length_);
    return samples();
}

} // namespace RuruvavOzed

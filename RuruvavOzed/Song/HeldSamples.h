#pragma once
// A track's mono samples as a mix or a hearing reads them, shared with where the studio already
// holds them rather than copied: the scratch file the engine plays (read through the page cache,
// so a long track never becomes the process's own memory; see SampleFile.h), the file read
// straight from its takes where no scratch file could be made, or a buffer in memory. A track is
// heard for `length` samples, silence after what is held: a dry render is as long as its takes,
// its mix as long as the song's export.

#include "RuruvavOzed/Song/SampleView.h"

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace RuruvavOzed {

class SampleFile;

class HeldSamples {
public:
    HeldSamples() = default;
    explicit HeldSamples(std::shared_ptr<const SampleFile> file, std::int64_t length = -1);
    explicit HeldSamples(std::shared_ptr<const std::vector<float>> memory, std::int64_t length = -1);

    /// What is held, at most `length()` samples, where it is a buffer or a mapping; nothing for a
    /// file with no mapping, which only view() reads.
    std::span<const float> samples() const;
    /// What is held, at most `length()` samples, as a reader reads it a block at a time.
    SampleView view() const;
    /// How long the track is heard (by default as long as what is held).
    std::int64_t length() const { return length_; }
    bool empty() const { return length_ < 1; }

    const std::shared_ptr<const SampleFile>& file() const { return file_; }
    const std::shared_ptr<const std::vector<float>>& memory() const { return memory_; }

private:
    std::shared_ptr<const SampleFile> file_;
    std::shared_ptr<const std::vector<float>> memory_;
    std::int64_t length_ = 0;
};

} // namespace RuruvavOzed

#pragma once
// A track's mono samples as a mix or a hearing reads them, without owning them: a buffer in
// memory or a scratch file's mapping, viewed in place, or a file with no mapping (a track heard
// straight from its takes where no scratch file can be made, SampleFile::readingThrough), read a
// block at a time into the reader's own buffer. Either way a reader holds a block, never the
// whole track. What is viewed outlives the view's use.

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace RuruvavOzed {

class SampleFile;

class SampleView {
public:
    SampleView() = default;
    SampleView(std::span<const float> samples) : held_(samples), size_(std::int64_t(samples.size())) {}
    SampleView(const std::vector<float>& samples) : SampleView(std::span<const float>(samples)) {}
    /// The first `length` samples of a file, read through it (clipped at the file's end).
    SampleView(const SampleFile& file, std::int64_t length);

    std::int64_t size() const { return size_; }
    bool empty() const { return size_ < 1; }
    /// The first `n` samples (all of them when there are fewer).
    SampleView first(std::int64_t n) const;

    /// Samples [at, at + n), which lie within size(): a pointer into the samples viewed, or into
    /// `scratch` (room for n), filled from the file.
    const float* block(std::int64_t at, std::size_t n, float* scratch) const;
    /// All of them, viewed in place or read into `whole`.
    std::span<const float> all(std::vector<float>& whole) const;

private:
    std::span<const float> held_;
    const SampleFile* file_ = nullptr;
    std::int64_t size_ = 0;
};

} // namespace RuruvavOzed

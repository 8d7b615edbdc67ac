#pragma once
// Float audio an export or a master match keeps on disk while it works: a mix between the pass
// that sums it and the passes that measure and print it, or a board's print between the print and
// the stems. The file has no name (it is gone when the scratch is, or when the process dies) and
// lies in the folder given, so it is on the disk the package or the song is on. Samples read back exactly as appended.
// One thread at a time uses a scratch.

#include "RuruvavOzed/Mastering/MasterModel.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <vector>

namespace RuruvavOzed::Exporter {

class ScratchAudio : public MasterModel::Input {
public:
    /// Throws std::system_error when no file can be made in `folder`.
    ScratchAudio(const std::filesystem::path& folder, int channels);
    ~ScratchAudio() override;
    ScratchAudio(const ScratchAudio&) = delete;
    ScratchAudio& operator=(const ScratchAudio&) = delete;

    /// `frames` frames, channel c at `channels[c]`. Throws std::system_error when the disk refuses.
    void append(const float* const* channels, std::size_t frames);
    /// The largest absolute sample appended (not-a-number samples left out), 0 for none.
    float peak() const { return peak_; }

    std::int64_t frames() const override { return frames_; }
    /// Frames [at, at + n) into one buffer per channel; silence past the end.
    void read(std::int64_t at, std::size_t n, float* const* channels) const;
    /// The same of a stereo scratch.
    void read(std::int64_t at, std::size_t n, float* left, float* right) const override;

private:
    int fd_ = -1;
    int channels_;
    std::int64_t frames_ = 0;
    float peak_ = 0;
    mutable std::vector<float> interleaved_;
};

} // namespace RuruvavOzed::Exporter

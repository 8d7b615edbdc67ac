#pragma once

#include "RuruvavOzed/Song/WAVInfo.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace RuruvavOzed::WAVFile {

// An open file decoded a block at a time into the caller's buffers, so that long files are summed,
// copied or converted without a decoded copy of the whole file. Opening reads the description and
// throws as WAVFile::read does; one thread at a time uses a reader.
class Reader {
public:
    explicit Reader(const std::filesystem::path& url);
    // `name` inside `folder`, following no symbolic link (as WAVFile::readInFolder).
    Reader(const std::filesystem::path& folder, const std::string& name);
    ~Reader();
    Reader(Reader&& other) noexcept;
    Reader(const Reader&) = delete;
    Reader& operator=(const Reader&) = delete;
    Reader& operator=(Reader&&) = delete;

    const WAVInfo& info() const { return info_; }

    // Decodes up to `count` frames of one channel from frame `at` into `out`; returns the frames
    // decoded, fewer (or 0) where the file ends. Throws WAVError or std::system_error when the file
    // cannot be read (one that shrank since it was opened is not a WAV file any more).
    int64_t read(int64_t at, int64_t count, int channel, float* out);
    // The same for every channel at once: `out` holds one pointer per channel.
    int64_t read(int64_t at, int64_t count, float* const* out);

    // Float samples decoded so far that were not numbers (NaN or infinite); each was handed out as
    // silence. A reader that must refuse such a file asks after reading.
    int64_t notNumbers() const { return notNumbers_; }

private:
    Reader(int fd, const std::filesystem::path& url);
    template <class Decode> int64_t decodeBlocks(int64_t at, int64_t count, const Decode& decode);

    int fd_ = -1;
    std::filesystem::path url_;
    WAVInfo info_;
    uint64_t dataStart_ = 0;
    int bytesPerSample_ = 0;
    int64_t notNumbers_ = 0;
    std::vector<uint8_t> block_;
};

} // namespace RuruvavOzed::WAVFile

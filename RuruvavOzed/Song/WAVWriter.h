#pragma once

#include "RuruvavOzed/Song/WAVTempo.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace RuruvavOzed {

class WriteBehind;

// Streams one 24-bit PCM WAV file: the whole header (bext, fmt, optional acid, data) goes out at
// once with placeholder sizes, sample blocks are appended as they come, and finish() patches the
// sizes and the acid beat count. A file whose writer never finished keeps zero sizes; the reader
// knows how to get such a take back.
//
// One thread at a time uses a writer.
class WAVWriter {
public:
    static constexpr int64_t acidBeatsOffset = 666;
    static constexpr int64_t headerSizeWithTempo = 686;
    static constexpr int64_t headerSizeWithoutTempo = 654;

    // Creates (or replaces) the file and writes the header; with `exclusive`, a file already there
    // is left alone and refused. Throws WAVError::cannotCreate when the file cannot be opened for writing, WAVError::unsupported for a format the file cannot carry,
    // and std::system_error when the header write fails.
    WAVWriter(std::filesystem::path url, int sampleRate, int channels, int64_t timeReference,
              std::optional<WAVTempo> tempo, const std::string& description,
              std::chrono::system_clock::time_point date = std::chrono::system_clock::now(), bool exclusive = false);
    ~WAVWriter();

    WAVWriter(const WAVWriter&) = delete;
    WAVWriter& operator=(const WAVWriter&) = delete;

    // Interleaved samples, `channels` per frame. A trailing partial frame is dropped so that the
    // data on disk always agrees with the sizes written at finish.
    void append(std::span<const float> samples);
    void append(const std::vector<float>& samples) { append(std::span<const float>(samples)); }
    // The same from one buffer per channel, `frames` samples each, interleaved on the way to the
    // file. Throws WAVError::unsupported unless there is one buffer per channel of the file.
    void appendChannels(std::span<const float* const> channels, size_t frames);

    // Completes the file and closes it. Only the first call touches the file.
    int64_t finish();

    // From here on, what the writer appends goes to the disk behind it `stretchBytes` at a time and
    // leaves the page cache once there, from a thread of its own (WriteBehind.h), so the writer never
    // waits for the disk. 0 turns it off.
    void writeBehind(int64_t stretchBytes);
    static constexpr int64_t recordingStretch = int64_t{1} << 20;
    // From here on, finish returns only once the file is on the disk: its data and sizes flushed
    // (fdatasync), then its folder's entry of it (fsync of the folder), so that a song written after
    // it may name it. A flush that fails makes finish throw, the file kept as it is.
    void flushAtFinish() { flushes_ = true; }

    const std::filesystem::path& url() const { return url_; }
    int sampleRate() const { return sampleRate_; }
    int channels() const { return channels_; }
    int64_t frames() const { return frames_; }
    const std::optional<WAVTempo>& tempo() const { return tempo_; }
    int64_t dataSizeOffset() const { return dataSizeOffset_; }
    int64_t headerSize() const { return headerSize_; }
    bool finished() const { return finished_; }

    // One float sample as the 24-bit value stored: NaN is 0, rounding halves away from zero,
    // clamped to the 24-bit range.
    static int32_t sampleValue(float x);

private:
    // Converts and writes `frames` frames a block at a time; packBlock(first, count, bytes) puts
    // frames first…first+count into `bytes` in file order, three bytes a sample.
    template <class Pack> void appendFrames(int64_t frames, const Pack& packBlock);
    // `count` samples in a row, as three bytes each, lowest first.
    static void packSamples(const float* from, size_t count, uint8_t* out);
    // Two channels' `count` samples each, interleaved on the way.
    static void packPairs(const float* left, const float* right, size_t count, uint8_t* out);
    // `count` samples in a row, converted into every `step`-th value.
    static void convert(const float* from, size_t count, int32_t* to, size_t step);
    // Three bytes a value, lowest first. Reads up to three values past `count`.
    static void pack(const int32_t* values, size_t count, uint8_t* out);
    void writeAll(const void* bytes, size_t count);
    void writeAt(int64_t offset, uint32_t value);
    void flushFolderEntry() const;

    std::filesystem::path url_;
    int sampleRate_;
    int channels_;
    int64_t frames_ = 0;
    int handle_ = -1;
    std::optional<WAVTempo> tempo_;
    int64_t dataSizeOffset_;
    int64_t headerSize_;
    std::vector<int32_t> values_;   // a block of more than two channels as 24-bit values, before packing
    std::vector<uint8_t> scratch_;
    bool finished_ = false;
    bool flushes_ = false;
    int64_t written_ = 0;  // bytes in the file
    std::unique_ptr<WriteBehind> behind_;
};

} // namespace RuruvavOzed

#pragma once
// One input of the device going into one take file.

#include "RuruvavOzed/Song/WAVTempo.h"

#include <cstdint>
#include <filesystem>
#include <optional>

namespace RuruvavOzed {

struct RecordTarget {
    int32_t input = 0;             // device input channel, 0-based across the device's input buffers
    std::filesystem::path url;     // the WAV file to create
    int64_t skipFrames = 0;        // latency compensation: frames dropped from the start of the stream
    int64_t timeReference = 0;     // the file's bext time reference
    std::optional<WAVTempo> tempo; // written as the file's acid chunk when present
    bool exclusive = false;        // refuse a file already there instead of replacing it
};

} // namespace RuruvavOzed

#pragma once
// Everything the studio shows or needs about one audio device, read at one moment.

#include <cstdint>
#include <string>
#include <vector>

namespace RuruvavOzed {

struct AudioDeviceInfo {
    struct Range {
        int64_t lowerBound = 0;
        int64_t upperBound = 0;
        bool operator==(const Range&) const = default;
    };

    uint32_t id = 0;
    std::string name;
    std::string uid;
    std::vector<std::string> inputNames;
    std::vector<std::string> outputNames;
    double sampleRate = 0;
    std::vector<double> sampleRates;
    int64_t bufferFrames = 0;
    Range bufferRange;
    bool sharedBuffer = false; // the buffer size is a setting of a server every program shares (JACK)
    int64_t inputLatency = 0, outputLatency = 0;
    int64_t inputSafetyOffset = 0, outputSafetyOffset = 0;
    int64_t inputStreamLatency = 0, outputStreamLatency = 0;

    int64_t inputChannels() const { return int64_t(inputNames.size()); }
    int64_t outputChannels() const { return int64_t(outputNames.size()); }

    bool operator==(const AudioDeviceInfo&) const = default;
};

} // namespace RuruvavOzed

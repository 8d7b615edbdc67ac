#pragma once
// The loop's round trip measured from the recorded latency impulses, and the shift that lines a
// recording up with what was played.

#include <cstdint>
#include <optional>
#include <vector>

namespace RuruvavOzed {

struct CaptureLatency {
    std::optional<int64_t> samples;     // absent when the impulses did not come back cleanly
    std::vector<int64_t> perImpulse;    // the lag of every impulse that was heard, in order
    float peak = 0;

    bool operator==(const CaptureLatency&) const = default;
};

namespace CaptureAligner {

// The lag of the latency impulses in a recording of the "latency-loopback" signal, searched over
// the closed range [searchLow, searchHigh]; positive when the return is late.
CaptureLatency loopLatency(const std::vector<float>& recorded, int sampleRate, int64_t searchLow,
                           int64_t searchHigh);

// The samples moved earlier by the offset (later when negative), cut or padded with zeros to length.
std::vector<float> shift(const std::vector<float>& samples, int64_t offset, int64_t length);

// The delay in [0, maximumLag) at which the recording matches the played signal best.
std::optional<int64_t> lag(const std::vector<float>& played, const std::vector<float>& recorded,
                           int64_t maximumLag);

} // namespace CaptureAligner

} // namespace RuruvavOzed

// Any bytes must either decode or fail with a WAVError; what decodes must be consistent, write back
// and measure without a crash.
#include "LoudnessKit/LoudnessMeter.h"
#include "LoudnessKit/WAVFile.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

using namespace LoudnessKit;

namespace {

void require(bool condition, const char* what) {
    if (condition)
        return;
    std::fprintf(stderr, "invariant broken: %s\n", what);
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    WAVFile::Decoded decoded;
    try {
        decoded = WAVFile::read(std::span<const std::uint8_t>(data, size));
    } catch (const WAVError&) {
        return 0;
    }
    const auto& [buffer, format] = decoded;
    require(buffer.channelCount() == static_cast<std::size_t>(format.channels), "channel count matches the format");
    for (const auto& c : buffer.channels)
        require(c.size() == buffer.frameCount(), "every channel has every frame");
    require(buffer.frameCount() * buffer.channelCount() * 2 <= size, "no more samples than bytes allow");

    // Keep the meter's work small: measure at most a second's worth of a modest rate.
    if (buffer.frameCount() <= 48000 && format.sampleRate <= 192000)
        (void)LoudnessMeter::measure(buffer);
    try {
        const auto bytes = WAVFile::data(buffer, format);
        const auto again = WAVFile::read(std::span<const std::uint8_t>(bytes));
        require(again.first.frameCount() == buffer.frameCount(), "written file keeps its frames");
    } catch (const WAVError&) {
        // 32-bit integer and odd depths are read but not written.
    }
    return 0;
}

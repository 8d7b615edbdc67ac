// libFuzzer target for the WAV reader: any bytes either read or fail with a WAVError.

#include "RuruvavOzed/Song/WAVError.h"
#include "RuruvavOzed/Song/WAVFile.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    try {
        const auto contents = RuruvavOzed::WAVFile::read(data, size, "fuzz.wav");
        if (!contents.channels.empty() && int64_t(contents.channels[0].size()) != contents.info.frames) __builtin_trap();
    } catch (const RuruvavOzed::WAVError&) {
    }
    return 0;
}

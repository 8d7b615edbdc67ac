// libFuzzer target for the import's reader of audio files of any kind (WAV, AIFF, FLAC, Ogg, …),
// read as the import reads a file the user picked, at a song's rate: any bytes decode into
// channels of one length holding only numbers, or fail with an ImportError or the decoder's own
// read error.

#include "RuruvavOzed/Import/ImportError.h"
#include "RuruvavOzed/Import/Importer.h"
#include "tools/fuzz/FuzzScratch.h"

#include <cmath>
#include <cstddef>
#include <cstdint>

using namespace RuruvavOzed;

// libsndfile leaves the Vorbis stream description it set up unfreed when an Ogg file's Vorbis
// headers turn out broken (about 6 KB a refused file, inside the system's libsndfile and libvorbis;
// the importer closes every file it opened): LeakSanitizer is told so rather than stopping there.
// ogg-broken-vorbis-headers.ogg in the corpus shows it.
extern "C" const char* __lsan_default_suppressions() { return "leak:libvorbis.so\n"; }

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::filesystem::path file = OxbFuzz::freshFile("picked-file", data, size);
    std::vector<std::vector<float>> channels;
    try {
        channels = Importer::decode(file, 48000);
    } catch (const ImportError&) {
        return 0;
    } catch (const SoundReadError&) {
        return 0;
    }
    OxbFuzz::require(!channels.empty() && int(channels.size()) <= Importer::maxChannels, "a decoded file has channels");
    for (const std::vector<float>& channel : channels) {
        OxbFuzz::require(channel.size() == channels[0].size(), "every channel is as long");
        for (const float sample : channel)
            OxbFuzz::require(std::isfinite(sample), "decoded samples are numbers");
    }
    return 0;
}

// libFuzzer target for the support folder's files, each read through the reader the studio starts
// with (the first byte picks the file): any bytes give the file's contents or its empty default,
// never a crash or an escaping exception; what a file gave is written and read back the same.

#include "RuruvavOzed/Boards/EffectsRegistry.h"
#include "RuruvavOzed/Engine/AudioDevices.h"
#include "RuruvavOzed/Engine/InputMemory.h"
#include "RuruvavOzed/Engine/Latency.h"
#include "RuruvavOzed/Export/LoudnessCache.h"
#include "tools/fuzz/FuzzScratch.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

using namespace RuruvavOzed;

namespace {

void readEffects(const std::filesystem::path& file)
{
    std::filesystem::path movedAside;
    const EffectsRegistry registry = EffectsRegistry::load(file, &movedAside);
    if (!movedAside.empty())
        return;
    OxbFuzz::require(registry.save(file), "effects.json is written again");
    OxbFuzz::require(EffectsRegistry::load(file) == registry, "effects.json reads back as it was");
}

void readInputs(const std::filesystem::path& file)
{
    std::filesystem::path movedAside;
    const InputMemory memory = InputMemory::load(file, &movedAside);
    if (!movedAside.empty())
        return;
    memory.save(file);
    OxbFuzz::require(InputMemory::load(file) == memory, "inputs.json reads back as it was");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    // Latency has no path of its own to read from: it reads the support folder's.
    static const bool supportHere = ::setenv("OXBANE_STUDIO_SUPPORT", OxbFuzz::scratch().c_str(), 1) == 0;
    OxbFuzz::require(supportHere, "the support folder is the scratch folder");
    const uint8_t pick = data[0] % 5;
    ++data;
    --size;
    switch (pick) {
    case 0:
        readEffects(OxbFuzz::freshFile("effects.json", data, size));
        break;
    case 1:
        readInputs(OxbFuzz::freshFile("inputs.json", data, size));
        break;
    case 2:
        (void)AudioDevices::lastUsedUID(OxbFuzz::freshFile("interface.json", data, size));
        break;
    case 3: {
        OxbFuzz::freshFile("latency.json", data, size);
        std::filesystem::path movedAside;
        (void)Latency::loadMeasured("fuzz:device", 48000, 256, &movedAside);
        break;
    }
    default: {
        const LoudnessCache cache(OxbFuzz::freshFile("loudness.json", data, size));
        (void)cache.cached(OxbFuzz::scratch() / "fuzz.talvek");
        break;
    }
    }
    return 0;
}

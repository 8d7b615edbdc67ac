#include "RuruvavOzed/Capture/CaptureFolder.h"
#include "RuruvavOzed/Capture/CaptureManifest.h"
#include "RuruvavOzed/Capture/CaptureState.h"
#include "RuruvavOzed/Song/WAVWriter.h"

#include <unistd.h>

namespace RuruvavOzed {

namespace fs = std::filesystem;

void CaptureFolder::writeWhole(const fs::path& target, std::span<const float> samples, int rate,
                               const std::string& description)
{
    fs::create_directories(target.parent_path());
    // A recording made again (a recalibration, a redone run) replaces the earlier file only once it
    // is whole: until then the good file stays where it was. The temporary name is hidden and not a
    // ".wav", so no listing of the folder ever takes it for a recording.
    std::string name = ".";   // appended piece by piece: GCC 12 misreads "." + a string as an overlap
    name += target.filename().string();
    name += ".";
    name += std::to_string(::getpid());
    name += ".part";
    const fs::path part = target.parent_path() / name;
    try {
        WAVWriter writer(part, rate, 1, 0, std::nullopt, description);
        writer.append(samples);
        writer.finish();
        fs::rename(part, target);
    } catch (...) {
        std::error_code ignored;
        fs::remove(part, ignored);
        throw;
    }
}

CaptureFileManifest CaptureFolder::store(std::span<const float> samples, const fs::path& target, CaptureFileKind kind,
                                         const CaptureState& state, const CaptureRun* run, std::optional<int> take,
                                         std::optional<bool> keeper, std::optional<int64_t> latency) const
{
    writeWhole(target, samples, state.chain.sampleRate, state.pedal.name + " \u2014 " + std::string(id(kind)));
    CaptureFileManifest m = describe(target, kind, state, run, take, keeper, latency);
    write(m);
    return m;
}

} // namespace RuruvavOzed

#pragma once
// One captured pedal's folder in the pedal library and every path in it, so that every writer and
// reader of a capture agrees on one layout; the library's listings; the manifests beside the WAVs.

#include "RuruvavOzed/Capture/CaptureSignal.h"

#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace RuruvavOzed {

struct CaptureState;
struct CaptureRun;
struct CaptureFileManifest;
struct CaptureManifestReading;
struct CaptureRunManifest;
enum class CaptureFileKind;

// True for a name that can be one step of a path inside a folder: not empty, not "." or "..",
// no separator and no NUL. Names read from capture documents and listings go through this.
bool isBareName(std::string_view name);
// True for a path written in a capture document that stays inside the folder it is joined onto:
// relative, not empty, no "." or ".." step, no empty step, no NUL.
bool isInnerPath(std::string_view path);

struct CaptureFolder {
    std::filesystem::path root;
    std::string pedalID;

    // The folder of that name in the library. The name comes from a listing or a file, so only a
    // bare name is taken: anything with a separator or a "." / ".." step gives an empty root.
    static CaptureFolder in(const std::filesystem::path& library, const std::string& name);

    // The last step of `root`: the name the pedal's id must carry.
    std::string name() const;

    // The user's Music folder, then "Oxbane Studio/Pedals". Nothing is created.
    static std::filesystem::path libraryURL();

    std::filesystem::path url(const std::string& relativePath) const;
    std::filesystem::path stateURL() const;
    // Something stands at stateURL (it may still not read as a capture state).
    bool hasStateFile() const;
    std::filesystem::path diURL(const std::string& guitarID, const std::string& pos, const std::string& passage,
                                int take) const;
    std::filesystem::path runDirectory(const std::string& run) const;
    std::filesystem::path reampURL(const std::string& run, const CaptureState& state) const;
    std::filesystem::path signalURL(const std::string& run, CaptureSignal signal) const;
    std::filesystem::path truthURL(const CaptureState& state) const;
    std::filesystem::path toneURL() const;
    std::filesystem::path loopbackURL() const;

    // The file's path below the folder, symbolic links resolved; its whole path when it lies outside.
    std::string relative(const std::filesystem::path& file) const;

    // The wanted id, or the wanted id with "-2", "-3", … when that name is taken in the library.
    static std::string freeID(const std::string& wanted, const std::filesystem::path& library);
    // The readable capture states of the library, newest first; `unfinished` leaves out registered ones.
    static std::vector<CaptureState> all(const std::filesystem::path& library);
    static std::vector<CaptureState> unfinished(const std::filesystem::path& library);

    // Every capture document's bytes: pretty printed, keys sorted, slashes as they stand. Throws
    // JSONWriter::Error for a number JSON cannot hold.
    static std::string encode(const nlohmann::json& document);

    // Manifests -----------------------------------------------------------------------------
    // Every WAV below the folder (any depth, any case of the extension), sorted by path.
    std::vector<std::filesystem::path> wavFiles() const;
    static std::filesystem::path manifestURL(const std::filesystem::path& wav);
    std::optional<CaptureFileManifest> manifest(const std::filesystem::path& wav) const;
    CaptureManifestReading readManifest(const std::filesystem::path& wav) const;
    std::filesystem::path runManifestURL(const std::string& run) const;
    std::optional<CaptureRunManifest> runManifest(const std::string& run) const;
    // What the run's folder must hold: each file with its length in frames, main file first.
    std::vector<std::pair<std::filesystem::path, int64_t>> expected(const CaptureRun& run,
                                                                    const CaptureState& state) const;
    // A new manifest for the WAV as it is on disk. Throws WAVError or the hashing error.
    CaptureFileManifest describe(const std::filesystem::path& wav, CaptureFileKind kind, const CaptureState& state,
                                 const CaptureRun* run = nullptr, std::optional<int> take = std::nullopt,
                                 std::optional<bool> keeper = std::nullopt,
                                 std::optional<int64_t> latency = std::nullopt) const;
    // Writes the manifest beside its WAV, atomically.
    void write(const CaptureFileManifest& manifest) const;
    // A manifest that is there but cannot be read is never rewritten: a new hash would vouch for
    // whatever the file holds now. It stays for the checker to report.
    // writeRunManifest runs right after the run was recorded: a file of the run that has no
    // manifest at all is one this session just stored, and gets one.
    CaptureRunManifest writeRunManifest(const CaptureRun& run, const CaptureState& state) const;
    // Finish's pass over the whole capture updates what the manifests say of the runs and the
    // keeper, and describes nothing afresh: a recording whose manifest went missing since it was
    // stored may have changed since too, and is left for the checker to report.
    void writeAllManifests(const CaptureState& state) const;

    // Writes samples as a mono 24-bit WAV, finished under a hidden temporary name and renamed into
    // place, so a failed write never destroys an earlier good file.
    static void writeWhole(const std::filesystem::path& target, std::span<const float> samples, int rate,
                           const std::string& description);
    // Writes one recording as a mono 24-bit WAV at the chain's rate with its manifest beside it. The
    // WAV is finished under a temporary name and renamed into place, so a failed recording never
    // destroys an earlier good file.
    CaptureFileManifest store(std::span<const float> samples, const std::filesystem::path& target,
                              CaptureFileKind kind, const CaptureState& state, const CaptureRun* run = nullptr,
                              std::optional<int> take = std::nullopt, std::optional<bool> keeper = std::nullopt,
                              std::optional<int64_t> latency = std::nullopt) const;

    bool operator==(const CaptureFolder&) const = default;

private:
    CaptureRunManifest writeRunManifest(const CaptureRun& run, const CaptureState& state, bool describeMissing) const;
};

} // namespace RuruvavOzed

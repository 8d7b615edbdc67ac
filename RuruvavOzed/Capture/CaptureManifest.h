#pragma once
// The JSON manifest beside every WAV of a capture folder, the run.json of every recorded run, and
// the SHA-256 digests both carry.

#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace RuruvavOzed {

enum class CaptureFileKind { di, reamp, sweep, bypass, signal, truth, loopback, tone };

std::string_view id(CaptureFileKind kind);
// The kinds recorded through the loop, whose manifests carry its latency.
bool isAligned(CaptureFileKind kind);
void to_json(nlohmann::json& j, CaptureFileKind kind);
void from_json(const nlohmann::json& j, CaptureFileKind& kind);

struct CaptureFileManifest {
    std::string file;   // relative to the capture folder
    CaptureFileKind kind = CaptureFileKind::di;
    std::string pedalID;
    std::optional<std::string> guitarID;
    std::optional<std::string> pos;
    std::optional<std::string> passage;
    std::optional<int> take;
    std::optional<bool> keeper;
    std::optional<std::string> player;
    std::optional<std::string> grid;
    std::optional<std::map<std::string, int>> settings;
    std::string mode;
    std::optional<bool> guitarDirect;
    int64_t latencySamples = 0;
    std::string recordedAt;
    std::string interface;
    std::string input;
    std::optional<std::string> output;
    int rate = 0;
    int bits = 0;
    int64_t frames = 0;
    double peakDBFS = -200;
    std::string sha256;

    bool operator==(const CaptureFileManifest&) const = default;
};

// What stands beside a WAV: nothing, a manifest that cannot be read or decoded (`problem` says why,
// as the checker reports it), or the manifest.
struct CaptureManifestReading {
    bool present = false;
    std::optional<CaptureFileManifest> manifest;
    std::string problem;
};

struct CaptureRunManifest {
    struct File {
        std::string file;
        int64_t frames = 0;
        std::string sha256;
        bool operator==(const File&) const = default;
    };

    std::string pedalID;
    std::string grid;
    std::string kind;
    std::map<std::string, int> settings;
    std::optional<std::string> sweep;
    std::string mode;
    std::string reampBox;
    std::optional<double> toneDBFS;
    int64_t latencySamples = 0;
    std::string date;
    std::string whoSetTheKnobs;
    int rate = 0;
    int bits = 24;
    std::optional<std::string> flag;
    std::vector<File> files;

    bool operator==(const CaptureRunManifest&) const = default;
};

void to_json(nlohmann::json& j, const CaptureFileManifest& m);
void from_json(const nlohmann::json& j, CaptureFileManifest& m);
void to_json(nlohmann::json& j, const CaptureRunManifest::File& f);
void from_json(const nlohmann::json& j, CaptureRunManifest::File& f);
void to_json(nlohmann::json& j, const CaptureRunManifest& m);
void from_json(const nlohmann::json& j, CaptureRunManifest& m);

namespace CaptureHash {

// 64 lowercase hexadecimal digits.
std::string sha256(std::string_view bytes);
// The whole file, read 1 MiB at a time. Throws std::system_error when it cannot be opened or read.
std::string sha256(const std::filesystem::path& file);

} // namespace CaptureHash

} // namespace RuruvavOzed

#pragma once
// The reference set on disk: a stems root with one folder of stem files per song, and a mixes root
// and a masters root with prints loose or one sub-folder deep. The scan recognises songs, roles
// and prints by their names alone; it only lists folders and never opens a file.

#include "RuruvavOzed/MixReference/StemRole.h"

#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace RuruvavOzed {

struct ReferenceStem {
    std::string file;   // file name inside the song's stems folder
    StemRole role;

    // The display name: the normalized file name without a leading song alias and its
    // "STEMS", number and "V2" words ("Song Title - Bass DI 01.wav" gives "BASS DI").
    std::string name() const;

    nlohmann::json toJSON() const;
    static ReferenceStem fromJSON(const nlohmann::json& value);
    bool operator==(const ReferenceStem&) const = default;
};

struct ReferencePrint {
    std::string file;   // path under its root: a file name, or "sub-folder/file name"
    int64_t revision = 0;
    bool old = false;   // in a mixes sub-folder whose name holds "OLD"
    bool limited = false;
    bool instrumental = false;

    nlohmann::json toJSON() const;
    static ReferencePrint fromJSON(const nlohmann::json& value);
    bool operator==(const ReferencePrint&) const = default;
};

struct ReferenceSong {
    std::string slug;
    std::string title;
    std::optional<std::string> stemsFolder;
    std::vector<ReferenceStem> stems;
    std::vector<ReferencePrint> mixes;
    std::vector<ReferencePrint> masters;

    std::optional<ReferencePrint> mix() const;             // newest current (not old) mix
    std::optional<ReferencePrint> master() const;          // newest limited master, else newest master
    std::optional<ReferencePrint> unlimitedMaster() const;
    std::optional<ReferencePrint> instrumental(const ReferencePrint& beside) const;
    // "original", "mix", "master", "limited": those the song offers, in that order.
    std::vector<std::string> legs() const;

    nlohmann::json toJSON() const;
    static ReferenceSong fromJSON(const nlohmann::json& value);
    bool operator==(const ReferenceSong&) const = default;
};

struct ReferenceManifest {
    std::string stemsRoot, mixesRoot, mastersRoot;
    double windowSeconds = 0;
    std::vector<ReferenceSong> songs;    // sorted by slug
    std::vector<std::string> unmatched;  // "stems/...", "mixes/...", "masters/..." in the order found

    // Never fails: a missing or unreadable folder contributes nothing.
    static ReferenceManifest scan(const std::filesystem::path& stems, const std::filesystem::path& mixes,
                                  const std::filesystem::path& masters, double windowSeconds);

    std::optional<ReferenceSong> song(const std::string& slug) const;
    std::filesystem::path stemURL(const ReferenceSong& song, const ReferenceStem& stem) const;
    std::filesystem::path mixURL(const ReferencePrint& print) const;
    std::filesystem::path masterURL(const ReferencePrint& print) const;

    nlohmann::json toJSON() const;
    static ReferenceManifest fromJSON(const nlohmann::json& value);
    bool operator==(const ReferenceManifest&) const = default;
};

} // namespace RuruvavOzed

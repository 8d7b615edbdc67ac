/*
 * Maps a track role to its texts, board, source and stem role, and finds a role from a stored
 * text, a source or a free track name. The role's value indexes one table for the forward lookups.
 * The way back differs by input: stored texts and source IDs must match exactly or give nothing,
 * while a track name gets a role in every case, with `other` as the last resort. The JSON
 * functions use the stored text and reject anything else.
 */
#include "RuruvavOzed/Song/TrackRole.h"

#include "RuruvavOzed/MixReference/MixReferenceNames.h"
#include "RuruvavOzed/MixReference/NameText.h"
#include "RuruvavOzed/Sources/SourceCatalog.h"

#include "RuruvavOzed/Song/JSONFields.h"

#include <nlohmann/json.hpp>

#include <set>
#include <stdexcept>
#include <vector>

namespace RuruvavOzed {
namespace {

// One role's fixed data. A null pointer marks a missing board or source, which the getters turn
// into nullopt.
struct Row {
    const char* rawValue;
    const char* title;
    const char* boardName;   // null: no board
    const char* sourceID;    // null: no source
    StemRole::Value stemRole;
};

// Indexed directly by the role's value, so the rows have to stand in the order of
// TrackRole::Value. A row out of place would give a role another's texts, and the raw values are
// what songs store.
const Row kRows[] = {
    {"lead-vocal", "Lead vocal", "Vocal", "vocals", StemRole::vocal},
    {"backing-vocal", "Backing vocal", "Backing Vocals", "backing-vocals", StemRole::vocal},
    {"kick", "Kick", "Kick", "kick", StemRole::drums},
    {"snare", "Snare", "Snare", "snare", StemRole::drums},
    {"hi-hat", "Hi-hat", "Hi-Hat", "hi-hat", StemRole::drums},
    {"toms", "Toms", "Toms", "rack-tom", StemRole::drums},
    {"overheads", "Overheads", "Overheads", "overheads", StemRole::drums},
    {"room", "Room mic", nullptr, "room", StemRole::drums},
    {"drums", "Drums", nullptr, "percussion", StemRole::drums},
    {"bass", "Bass", "Bass", "bass", StemRole::bass},
    {"electric", "Electric guitar", nullptr, "electric-guitar", StemRole::guitar},
    {"acoustic", "Acoustic guitar", "Acoustic", "acoustic-guitar", StemRole::acoustic},
    {"keys", "Keys", nullptr, "keys", StemRole::keys},
    {"other", "Other", nullptr, nullptr, StemRole::other},
};

// Looked at only once a name is known to be vocal, so "DOUBLE" or "STACK" in a guitar's name does
// not make it a backing vocal. Words match whole and in capitals.
const std::set<std::string> kBackingWords = {"BV", "BVS", "BACKING", "BACKS", "BACKUP", "BACKUPS", "HARMONY",
                                             "HARMONIES", "HARM", "DOUBLE", "DBL", "STACK", "STACKS", "CHOIR",
                                             "OOH", "OOHS", "AAH", "AAHS", "GANG"};

// Tried in this order: "KICK SNARE" is a kick, "OH ROOM" overheads.
const std::pair<TrackRole::Value, std::vector<std::string>> kDrumWords[] = {
    {TrackRole::kick, {"KICK", "BD", "KIK"}},
    {TrackRole::snare, {"SNARE", "SD", "SN"}},
    {TrackRole::hiHat, {"HAT", "HATS", "HIHAT", "HH"}},
    {TrackRole::toms, {"TOM", "TOMS", "FLOOR", "RACK"}},
    {TrackRole::overheads, {"OH", "OVERHEAD", "OVERHEADS", "CYMBAL", "CYMBALS", "RIDE", "CRASH"}},
    {TrackRole::room, {"ROOM", "ROOMS", "AMBIENCE", "AMB"}},
};

} // namespace

// fromRawValue searches this list, so a role left out of it could be written but not read back.
const std::array<TrackRole, 14>& TrackRole::allCases() {
    static const std::array<TrackRole, 14> all{leadVocal, backingVocal, kick,     snare,    hiHat, toms, overheads,
                                               room,      drums,        bass,     electric, acoustic, keys, other};
    return all;
}

std::string TrackRole::rawValue() const { return kRows[value_].rawValue; }
std::string TrackRole::title() const { return kRows[value_].title; }

std::optional<std::string> TrackRole::boardName() const {
    // Building a std::string from a null pointer is undefined, so the check has to come first.
    if (!kRows[value_].boardName) return std::nullopt;
    return kRows[value_].boardName;
}

std::optional<std::string> TrackRole::sourceID() const {
    if (!kRows[value_].sourceID) return std::nullopt;
    return kRows[value_].sourceID;
}

// Empty in two cases: the role has no source, or the catalog has no preset for it.
std::optional<std::string> TrackRole::icon() const {
    const auto source = sourceID();
    if (!source) return std::nullopt;
    const SourcePreset* preset = SourceCatalog::preset(*source);
    if (!preset) return std::nullopt;
    return preset->icon;
}

StemRole TrackRole::stemRole() const { return kRows[value_].stemRole; }

std::optional<TrackRole> TrackRole::fromRawValue(const std::string& text) {
    for (TrackRole role : allCases())
        if (role.rawValue() == text) return role;
    return std::nullopt;
}

// Wider than the reverse of sourceID(): both toms give `toms`, and "synth" gives `keys`. Going
// there and back can therefore change the ID, as "floor-tom" returns as "rack-tom".
std::optional<TrackRole> TrackRole::ofSourceID(const std::string& sourceID) {
    static const std::pair<const char*, Value> table[] = {
        {"vocals", leadVocal}, {"backing-vocals", backingVocal}, {"kick", kick},
        {"snare", snare},      {"hi-hat", hiHat},                {"rack-tom", toms},
        {"floor-tom", toms},   {"overheads", overheads},         {"room", room},
        {"percussion", drums}, {"bass", bass},                   {"electric-guitar", electric},
        {"acoustic-guitar", acoustic}, {"keys", keys},           {"synth", keys},
    };
    for (const auto& [id, role] : table)
        if (sourceID == id) return TrackRole(role);
    return std::nullopt;
}

// Gathers the name's words, settles vocals first, then looks for drum words, and falls back on the
// stem role. The order of these steps decides names that fit several roles.
TrackRole TrackRole::of(const std::string& name) {
    const std::vector<std::string> tokens = MixReferenceNames::tokens(name);
    std::set<std::string> words(tokens.begin(), tokens.end());
    for (const std::string& token : tokens) {
        // The shortened form is added beside the full token, so the lists below can match either
        // one. An empty result is left out.
        const std::string stripped = NameText::withoutTrailingNumbers(token);
        if (!stripped.empty() && stripped != token) words.insert(stripped);
        // The lists match whole words, so joined ones need help: "SNARETOP" and "TOPSNARE" both
        // count as SNARE. KICK is accepted only at the start, so "KICKIN" counts and "SIDEKICK"
        // does not.
        if (token.starts_with("SNARE") || token.ends_with("SNARE")) words.insert("SNARE");
        if (token.starts_with("KICK")) words.insert("KICK");
    }
    auto holdsAny = [&](const auto& list) {
        for (const std::string& word : list)
            if (words.count(word)) return true;
        return false;
    };

    const StemRole stem = StemRole::of(name);
    // A vocal name never becomes a drum, even with a drum word in it ("Vox Room").
    if (stem == StemRole::vocal) return holdsAny(kBackingWords) ? backingVocal : leadVocal;
    // Comes before the stem role, so a name that is not vocal and holds "ROOM" but no earlier drum
    // word becomes `room`, even if its stem is guitar.
    for (const auto& [role, list] : kDrumWords)
        if (holdsAny(list)) return role;
    // Reached without a specific drum word, so a drum stem becomes the general `drums`. A guitar
    // stem becomes `electric`, as acoustic has a stem of its own.
    switch (stem) {
    case StemRole::drums: return drums;
    case StemRole::bass: return bass;
    case StemRole::guitar: return electric;
    case StemRole::acoustic: return acoustic;
    case StemRole::keys: return keys;
    default: return other;
    }
}

void to_json(nlohmann::json& json, const TrackRole& role) { json = role.rawValue(); }

void from_json(const nlohmann::json& json, TrackRole& role) {
    // Checked before get, which would throw the JSON library's own error type; this way both kinds
    // of bad input raise DecodingError.
    if (!json.is_string()) throw JSONFields::DecodingError("a track role is text");
    const auto decoded = TrackRole::fromRawValue(json.get<std::string>());
    if (!decoded) throw JSONFields::DecodingError("not a track role: " + json.get<std::string>());
    // Assigned last, so a rejected value leaves the caller's role as it was.
    role = *decoded;
}

} // namespace RuruvavOzed

/*
 * Guesses a stem's role from its file name and converts roles to and from their stored text. The
 * name is split into tokens, widened into a set of words and held against keyword lists in a fixed
 * order. If none hits, the joined name is compared with the aliases of known songs, and what is
 * left becomes `other`. Reading JSON is stricter: unknown text throws instead of falling back to
 * `other`.
 */
#include "RuruvavOzed/MixReference/StemRole.h"

#include "RuruvavOzed/MixReference/MixReferenceNames.h"
#include "RuruvavOzed/MixReference/NameText.h"

#include "RuruvavOzed/Song/JSONFields.h"

#include <nlohmann/json.hpp>

#include <set>
#include <utility>

namespace RuruvavOzed {
namespace {

// Indexed by the enum's value, so the order must follow StemRole::Value entry by entry; `return_`
// has value 6 and is stored as "return".
const char* const kRawValues[] = {"vocal", "drums", "bass", "guitar", "acoustic", "keys", "return", "whole", "other"};

// Tried in this order; the first list sharing a word with the name decides.
const std::pair<StemRole::Value, std::vector<std::string>> kKeywords[] = {
    {StemRole::vocal, {"VOX", "VOCAL", "VOCALS", "VOC", "VOICE", "BV", "BVS", "HARMONY"}},
    {StemRole::drums, {"KICK", "SNARE", "OH", "OVERHEAD", "OVERHEADS", "TOM", "TOMS", "HAT", "HATS", "HIHAT",
                       "CYMBAL", "CYMBALS", "RIDE", "CRASH", "DRUM", "DRUMS", "PERC", "PERCUSSION", "SHAKER",
                       "TAMBOURINE", "CLAP", "CLAPS"}},
    {StemRole::bass, {"BASS"}},
    {StemRole::acoustic, {"ACOUSTIC", "ACOUS", "AC"}},
    {StemRole::guitar, {"GTR", "GTRS", "GUITAR", "GUITARS", "GIT"}},
    {StemRole::keys, {"KEYS", "PIANO", "ORGAN", "SYNTH", "RHODES", "WURLI", "WURLITZER", "PAD", "STRINGS"}},
    {StemRole::return_, {"REVERB", "VERB", "DELAY", "ECHO", "RETURN", "FX"}},
    {StemRole::whole, {"STEMS", "STEM", "RAW", "DEMO", "MIX", "ROUGH", "FULL", "BOUNCE"}},
};

} // namespace

const std::array<StemRole, 9>& StemRole::allCases() {
    // fromRawValue searches this list, so a role missing from it could be written but not read
    // back.
    static const std::array<StemRole, 9> all{vocal, drums, bass, guitar, acoustic, keys, return_, whole, other};
    return all;
}

std::string StemRole::rawValue() const { return kRawValues[value_]; }

std::optional<StemRole> StemRole::fromRawValue(const std::string& text) {
    for (StemRole role : allCases())
        if (role.rawValue() == text) return role;
    return std::nullopt;
}

StemRole StemRole::of(const std::string& fileName) { return of(fileName, MixReferenceNames::songs()); }

StemRole StemRole::of(const std::string& fileName, const std::vector<ReferenceSongKey>& songs) {
    const std::vector<std::string> tokens = MixReferenceNames::tokens(fileName);
    std::set<std::string> words(tokens.begin(), tokens.end());
    for (const std::string& token : tokens) {
        // The stripped form is added beside the original token, not in its place, so a keyword can
        // match either.
        const std::string stripped = NameText::withoutTrailingNumbers(token);
        if (!stripped.empty() && stripped != token) words.insert(stripped);
        // Keywords match whole words; this lets SNARETOP or TOPSNARE count as SNARE too.
        if (token.starts_with("SNARE") || token.ends_with("SNARE")) words.insert("SNARE");
    }
    // The order settles names with several hits: AC GTR is acoustic because that list comes before
    // guitar, and VOCAL STEM is vocal because the general words of `whole` come last.
    for (const auto& [role, keywords] : kKeywords)
        for (const std::string& keyword : keywords)
            if (words.count(keyword)) return role;

    // A stem named only after its song is the song's full bounce.
    std::string joined;
    // Tokens are joined with single spaces, as in "RED SKY", and an alias must equal the result
    // exactly. With no tokens the string stays empty and matches nothing.
    for (const std::string& token : tokens) joined += (joined.empty() ? "" : " ") + token;
    for (const ReferenceSongKey& row : songs)
        for (const std::string& alias : row.aliases)
            if (!joined.empty() && alias == joined) return whole;
    return other;
}

void to_json(nlohmann::json& json, const StemRole& role) { json = role.rawValue(); }

void from_json(const nlohmann::json& json, StemRole& role) {
    // Both checks throw before `role` is assigned, so a failed read leaves it as it was.
    if (!json.is_string()) throw JSONFields::DecodingError("a stem role is text");
    const auto decoded = StemRole::fromRawValue(json.get<std::string>());
    if (!decoded) throw JSONFields::DecodingError("not a stem role: " + json.get<std::string>());
    role = *decoded;
}

} // namespace RuruvavOzed

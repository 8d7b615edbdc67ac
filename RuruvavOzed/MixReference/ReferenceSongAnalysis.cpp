/*
 * Answers questions about one analysed song and stores it as JSON. The print selectors filter the
 * kept mixes or masters and leave the choice among the remaining ones to `newest`; the summary
 * line is built on those selectors, so it names the same prints as other callers get. Nothing is
 * cached: each call searches the current vectors and returns a copy. Writing and reading share
 * their keys and keep absent values distinct from present ones.
 */
#include "RuruvavOzed/MixReference/ReferenceSongAnalysis.h"

#include "RuruvavOzed/MixAnalysis/ReadingText.h"
#include "RuruvavOzed/MixAnalysis/RecordJSON.h"
#include "RuruvavOzed/MixReference/Newest.h"

namespace RuruvavOzed {

using json = nlohmann::json;
namespace R = RecordJSON;

// Old mixes stay in the list and in the JSON but are never chosen here, so a song with only old
// mixes has no mix.
std::optional<PrintReading> ReferenceSongAnalysis::mix() const
{
    return newest(mixes, [](const PrintReading& p) { return !p.old; });
}

// Instrumentals are passed over because they serve as the counterpart for measuring the vocal
// lift, not as a leg of the song.
std::optional<PrintReading> ReferenceSongAnalysis::master() const
{
    return newest(masters, [](const PrintReading& p) { return !p.instrumental && !p.limited; });
}

std::optional<PrintReading> ReferenceSongAnalysis::limited() const
{
    return newest(masters, [](const PrintReading& p) { return !p.instrumental && p.limited; });
}

// The first group with the role wins, and a role without stems gives none.
std::optional<GroupReading> ReferenceSongAnalysis::group(StemRole role) const
{
    for (const GroupReading& g : groups)
        if (g.role == role) return g;
    return std::nullopt;
}

std::string ReferenceSongAnalysis::summary() const
{
    using namespace ReadingText;
    // Only legs that exist are named, in the order of production, so a song without an unlimited
    // master goes straight from mix to limited.
    std::vector<std::string> legs;
    if (original) legs.push_back("original " + fixed(original->integratedLUFS, 1));
    if (const auto p = mix()) legs.push_back("mix " + fixed(p->hearing.integratedLUFS, 1));
    if (const auto p = master()) legs.push_back("master " + fixed(p->hearing.integratedLUFS, 1));
    if (const auto p = limited()) legs.push_back("limited " + fixed(p->hearing.integratedLUFS, 1));
    std::vector<std::string> items{title, join(legs, arrow) + " LUFS"};
    // One known lift is enough to show the pair.
    if (vocalLiftOriginalLU || vocalLiftMasterLU)
        items.push_back("vocal lift " + signedFixed(vocalLiftOriginalLU, 1) + arrow + signedFixed(vocalLiftMasterLU, 1) + " LU");
    return join(items, dot);
}

json ReferenceSongAnalysis::toJSON() const
{
    json j{{"slug", slug}, {"title", title}, {"sampleRate", sampleRate}, {"seconds", seconds},
           {"stems", R::encode(stems)}, {"groups", R::encode(groups)}, {"mixes", R::encode(mixes)},
           {"masters", R::encode(masters)}, {"masking", R::encode(masking)}, {"steps", R::encode(steps)}};
    // A missing hearing leaves its key out altogether, which the reader turns back into an empty
    // optional.
    if (original) j["original"] = original->toJSON();
    if (originalWithoutVocals) j["originalWithoutVocals"] = originalWithoutVocals->toJSON();
    if (whole) j["whole"] = whole->toJSON();
    R::put(j, "vocalLiftOriginalLU", vocalLiftOriginalLU);
    R::put(j, "vocalLiftMasterLU", vocalLiftMasterLU);
    // An empty list is still written: it means that a fit was made but no section gave a reading,
    // whereas a missing key means that there are no section results at all.
    if (sections) j["sections"] = R::encode(*sections);
    R::put(j, "sectionsNote", sectionsNote);
    return j;
}

namespace {

std::optional<Hearing> optionalHearing(const json& j, const char* key)
{
    if (!JSONFields::present(j, key)) return std::nullopt;
    return Hearing::fromJSON(R::object(j, key));
}

} // namespace

ReferenceSongAnalysis ReferenceSongAnalysis::fromJSON(const json& j)
{
    ReferenceSongAnalysis a;
    a.slug = JSONFields::text(j, "slug");
    a.title = JSONFields::text(j, "title");
    a.sampleRate = R::integer(j, "sampleRate");
    a.seconds = JSONFields::number(j, "seconds");
    a.stems = R::records<StemReading>(j, "stems");
    a.groups = R::records<GroupReading>(j, "groups");
    a.original = optionalHearing(j, "original");
    a.originalWithoutVocals = optionalHearing(j, "originalWithoutVocals");
    a.whole = optionalHearing(j, "whole");
    a.mixes = R::records<PrintReading>(j, "mixes");
    a.masters = R::records<PrintReading>(j, "masters");
    a.masking = R::records<MaskingReading>(j, "masking");
    a.vocalLiftOriginalLU = R::optionalNumber(j, "vocalLiftOriginalLU");
    a.vocalLiftMasterLU = R::optionalNumber(j, "vocalLiftMasterLU");
    a.steps = R::records<LegStep>(j, "steps");
    if (JSONFields::present(j, "sections")) a.sections = R::records<SectionReading>(j, "sections");
    a.sectionsNote = R::optionalText(j, "sectionsNote");
    return a;
}

} // namespace RuruvavOzed

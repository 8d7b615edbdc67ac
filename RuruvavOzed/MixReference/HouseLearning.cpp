// Learning the house from the analysed songs: spreads per leg and step, levels over the drums,
// the vocal lift, the usual rides and the targets of each track role.
#include "RuruvavOzed/MixReference/MixReferenceAnalysis.h"

#include "RuruvavOzed/MixReference/MixReferenceMath.h"
#include "RuruvavOzed/MixReference/MixReferenceNames.h"

#include <algorithm>
#include <cmath>
#include <set>

namespace RuruvavOzed::MixReferenceAnalysis {

namespace {

// The integrated loudness of the song's first drums group, when it has one.
std::optional<double> drumsLevel(const ReferenceSongAnalysis& song)
{
    // The first drums group settles the answer even when its own loudness is absent; a later drums
    // group is not tried.
    for (const GroupReading& g : song.groups)
        if (g.role == StemRole::drums) return g.hearing.integratedLUFS;
    return std::nullopt;
}

// Adds up the groups of one family as power, not as decibels, and subtracts the drums level. Two
// vocal groups at -20 LUFS give 0.01 + 0.01 = 0.02, which is about -17 LUFS; over drums at -14
// that is about -3 LU.
std::optional<double> overDrums(const ReferenceSongAnalysis& song, StemRole family)
{
    const auto drums = drumsLevel(song);
    if (!drums) return std::nullopt;
    double power = 0;
    bool any = false;
    for (const GroupReading& g : song.groups) {
        if (g.role.family() != family || !g.hearing.integratedLUFS) continue;
        power += std::pow(10.0, *g.hearing.integratedLUFS / 10.0);
        any = true;
    }
    // Written as a negated comparison so that NaN is refused together with zero, whose logarithm
    // would be minus infinity.
    if (!any || !(power > 0)) return std::nullopt;
    return 10 * std::log10(power) - *drums;
}

// Both names must match exactly, so a step that bridges a missing leg, such as original to master,
// enters none of the four spreads that house() asks for.
AxisSpreads step(const std::vector<ReferenceSongAnalysis>& songs, const char* from, const char* to)
{
    std::vector<LegDelta> deltas;
    for (const auto& song : songs)
        for (const LegStep& s : song.steps)
            if (s.from == from && s.to == to) deltas.push_back(s.delta);
    return AxisSpreads::ofDeltas(deltas);
}

// choose returns something that can be tested and dereferenced to reach a hearing; songs without
// that leg are left out rather than counted as zero.
template <typename Choose>
AxisSpreads leg(const std::vector<ReferenceSongAnalysis>& songs, Choose choose)
{
    std::vector<Hearing> hearings;
    for (const auto& song : songs)
        if (const auto print = choose(song)) hearings.push_back(print->hearing);
    return AxisSpreads::ofHearings(hearings);
}

// Takes the list by value because it sorts it before asking for the percentile, leaving the
// caller's order alone. An empty list gives no value, so a song lacking a kind of section adds
// nothing to the spread over songs.
std::optional<double> median(std::vector<double> values)
{
    if (values.empty()) return std::nullopt;
    std::sort(values.begin(), values.end());
    return MixReferenceMath::percentile(values, 0.5);
}

} // namespace

// Each measure collects its own values from whichever songs have them, so two spreads in the
// result may rest on different sets of songs.
HouseTargets house(const std::vector<ReferenceSongAnalysis>& songs)
{
    HouseTargets h;
    for (StemRole role : {StemRole(StemRole::vocal), StemRole(StemRole::bass), StemRole(StemRole::guitar)}) {
        std::vector<double> values;
        for (const auto& song : songs)
            if (const auto v = overDrums(song, role)) values.push_back(*v);
        // A family without a spread gets no key at all, so readers of the map must expect missing
        // entries.
        if (const auto spread = Spread::of(values)) h.overDrumsLU[role.rawValue()] = *spread;
    }
    // The original is held as a bare hearing, while the other legs carry theirs inside a larger
    // object, so leg() does not fit here.
    std::vector<Hearing> originals;
    for (const auto& song : songs)
        if (song.original) originals.push_back(*song.original);
    h.original = AxisSpreads::ofHearings(originals);
    h.mix = leg(songs, [](const ReferenceSongAnalysis& s) { return s.mix(); });
    h.master = leg(songs, [](const ReferenceSongAnalysis& s) { return s.master(); });
    h.limited = leg(songs, [](const ReferenceSongAnalysis& s) { return s.limited(); });
    h.originalToMix = step(songs, "original", "mix");
    h.mixToMaster = step(songs, "mix", "master");
    h.masterToLimited = step(songs, "master", "limited");
    h.originalToLimited = step(songs, "original", "limited");
    std::vector<double> liftOriginal, liftMaster;
    for (const auto& song : songs) {
        if (song.vocalLiftOriginalLU) liftOriginal.push_back(*song.vocalLiftOriginalLU);
        if (song.vocalLiftMasterLU) liftMaster.push_back(*song.vocalLiftMasterLU);
    }
    h.vocalLiftOriginalLU = Spread::of(liftOriginal);
    h.vocalLiftMasterLU = Spread::of(liftMaster);
    h.rides = rides(songs);
    h.roles = roles(songs);
    return h;
}

// Groups the stems of all songs by the role that their name maps to. A song with two stems of one
// role adds 2 to count but 1 to songs, because slugs are kept in a set.
std::map<std::string, RoleTargets> roles(const std::vector<ReferenceSongAnalysis>& songs)
{
    std::map<TrackRole::Value, std::vector<Hearing>> hearings;
    std::map<TrackRole::Value, std::set<std::string>> slugs;
    std::map<TrackRole::Value, std::vector<double>> over;
    for (const auto& song : songs) {
        const auto drums = drumsLevel(song);
        for (const StemReading& stem : song.stems) {
            const TrackRole role = TrackRole::of(stem.name);
            if (role == TrackRole::other) continue;
            hearings[role].push_back(stem.hearing);
            slugs[role].insert(song.slug);
            // Drum stems are heard and counted like the others but get no level over the drums,
            // since they are part of that reference themselves.
            if (stem.hearing.integratedLUFS && drums && !role.isDrum())
                over[role].push_back(*stem.hearing.integratedLUFS - *drums);
        }
    }
    std::map<std::string, RoleTargets> result;
    for (const auto& [value, list] : hearings) {
        const TrackRole role(value);
        RoleTargets t;
        t.role = role.rawValue();
        t.count = int64_t(list.size());
        t.songs = int64_t(slugs[value].size());
        t.spreads = AxisSpreads::ofHearings(list);
        // For a role that never got a level, the lookup creates an empty list, and that is what
        // Spread::of receives.
        t.overDrumsLU = Spread::of(over[value]);
        // std::move is only a cast here; the contents move in the assignment itself, after t.role
        // has already served as the key.
        result[t.role] = std::move(t);
    }
    return result;
}

// Each song is first reduced to at most one value per measure, so a song with many choruses weighs
// no more than one with a single chorus. The spreads are then taken across songs.
std::optional<HouseRides> rides(const std::vector<ReferenceSongAnalysis>& songs)
{
    std::vector<double> chorus, lastChorus, verse, solo, lastSection;
    int64_t taken = 0;
    for (const auto& song : songs) {
        // Only songs with sections count as taken, and one is enough for a result even if it holds
        // no chorus, verse or solo.
        if (!song.sections || song.sections->empty()) continue;
        ++taken;
        const auto& readings = *song.sections;
        std::vector<double> chorusValues, verseValues, soloValues;
        for (const SectionReading& r : readings) {
            const std::string& kind = r.section.kind;
            if (kind == "chorus" && r.vocalOverDrumsDB) chorusValues.push_back(*r.vocalOverDrumsDB);
            if (kind == "verse" && r.guitarOverDrumsDB) verseValues.push_back(*r.guitarOverDrumsDB);
            if (kind == "solo" && r.guitarOverDrumsDB) soloValues.push_back(*r.guitarOverDrumsDB);
        }
        if (const auto m = median(chorusValues)) chorus.push_back(*m);
        if (const auto m = median(verseValues)) verse.push_back(*m);
        if (const auto m = median(soloValues)) solo.push_back(*m);
        // Searches from the end and stops at the first chorus it meets, with or without a vocal
        // reading; an earlier chorus does not stand in for it.
        for (auto it = readings.rbegin(); it != readings.rend(); ++it) {
            if (it->section.kind != "chorus") continue;
            if (it->vocalOverDrumsDB) lastChorus.push_back(*it->vocalOverDrumsDB);
            break;
        }
        // With a single section the last one is also the whole list, so it says nothing about how
        // the ending differs.
        if (readings.size() >= 2 && readings.back().drumsDB) lastSection.push_back(*readings.back().drumsDB);
    }
    if (taken == 0) return std::nullopt;
    return HouseRides{Spread::of(chorus), Spread::of(lastChorus), Spread::of(verse), Spread::of(solo),
                      Spread::of(lastSection), taken};
}

} // namespace RuruvavOzed::MixReferenceAnalysis

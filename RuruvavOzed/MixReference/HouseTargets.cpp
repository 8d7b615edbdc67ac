/*
 * Sets a hearing beside the learned spreads, writes the house as one line of text and converts it
 * to and from JSON. Both compare overloads first look up their targets, by leg name or by track
 * role, and then pass each measure through compareAxis, which drops what cannot be compared. The
 * resulting list can therefore be shorter than the list of axes, and readers should go by label,
 * not position. Optional parts stay optional through JSON, so a house with no rides or roles reads
 * back as such.
 */
#include "RuruvavOzed/MixReference/HouseTargets.h"

#include "RuruvavOzed/MixAnalysis/MixAnalysis.h"
#include "RuruvavOzed/MixAnalysis/ReadingText.h"
#include "RuruvavOzed/MixAnalysis/RecordJSON.h"

#include <cmath>

namespace RuruvavOzed {

using json = nlohmann::json;
namespace R = RecordJSON;

namespace {

std::string shareLabel(size_t band) { return std::string(MixAnalysis::fiveNames[band]) + " share dB"; }

// Appends nothing when the spread or the value is missing or the value is not finite. A value of
// -9.0 against low -10.5, median -9.5 and high -8.5 gives a delta of +0.5 and is in range.
void compareAxis(std::vector<AxisComparison>& out, const std::string& label, const std::optional<double>& value,
                 const OptionalSpread& spread)
{
    if (!spread || !value || !std::isfinite(*value)) return;
    out.push_back({label, *value, *spread, *value - spread->median, spread->low <= *value && *value <= spread->high});
}

// The five share entries; a short list on either side leaves its missing entries out.
void compareShares(std::vector<AxisComparison>& out, const Hearing& hearing, const AxisSpreads& spreads)
{
    for (size_t band = 0; band < MixAnalysis::fiveNames.size(); ++band) {
        const auto value = band < hearing.fiveShareDB.size() ? hearing.fiveShareDB[band] : std::nullopt;
        const auto spread = band < spreads.fiveShare.size() ? spreads.fiveShare[band] : std::nullopt;
        compareAxis(out, shareLabel(band), value, spread);
    }
}

} // namespace

// Built once, on the first call. Labels and order repeat what the role overload of compare
// appends, so a label changed there must change here too.
const std::vector<std::string>& RoleTargets::axes()
{
    static const std::vector<std::string> labels = [] {
        std::vector<std::string> l{"crest dB"};
        for (size_t band = 0; band < MixAnalysis::fiveNames.size(); ++band) l.push_back(shareLabel(band));
        return l;
    }();
    return labels;
}

json RoleTargets::toJSON() const
{
    json j{{"role", role}, {"count", count}, {"songs", songs}, {"spreads", spreads.toJSON()}};
    putSpread(j, "overDrumsLU", overDrumsLU);
    return j;
}

RoleTargets RoleTargets::fromJSON(const json& j)
{
    // The braces fill the fields in declaration order. count and songs have the same type, so the
    // compiler would not notice if they changed places.
    return {JSONFields::text(j, "role"), R::integer(j, "count"), R::integer(j, "songs"),
            AxisSpreads::fromJSON(R::object(j, "spreads")), optionalSpread(j, "overDrumsLU")};
}

json AxisComparison::toJSON() const
{
    return json{{"axis", axis}, {"value", value}, {"target", target.toJSON()}, {"deltaDB", deltaDB}, {"inRange", inRange}};
}

// deltaDB and inRange are taken as stored, not worked out again from the value and the target.
AxisComparison AxisComparison::fromJSON(const json& j)
{
    return {JSONFields::text(j, "axis"), JSONFields::number(j, "value"), Spread::fromJSON(R::object(j, "target")),
            JSONFields::number(j, "deltaDB"), JSONFields::boolean(j, "inRange")};
}

// The pointer leads into this object and is valid only as long as it lives. Matching is
// case-sensitive, so "Mix" yields null.
const AxisSpreads* HouseTargets::leg(const std::string& name) const
{
    if (name == "original") return &original;
    if (name == "mix") return &mix;
    if (name == "master") return &master;
    if (name == "limited") return &limited;
    return nullptr;
}

std::vector<AxisComparison> HouseTargets::compare(const Hearing& h, const std::string& legName) const
{
    std::vector<AxisComparison> out;
    const AxisSpreads* s = leg(legName);
    // An unknown leg name gives the same empty list as a leg with nothing learned; callers who
    // need to tell them apart must ask leg() first.
    if (!s) return out;
    compareAxis(out, "loudness LUFS", h.integratedLUFS, s->loudness);
    compareAxis(out, "range LU", h.loudnessRangeLU, s->range);
    compareAxis(out, "true peak dBTP", h.truePeakDBTP, s->truePeak);
    compareAxis(out, "crest dB", h.crestDB, s->crest);
    compareAxis(out, "width dB", h.widthDB, s->width);
    compareAxis(out, "correlation", h.correlation, s->correlation);
    compareShares(out, h, *s);
    return out;
}

// Returns a copy, and gives the same empty answer whether no roles were learned at all or just not
// this one.
std::optional<RoleTargets> HouseTargets::role(TrackRole trackRole) const
{
    if (!roles) return std::nullopt;
    const auto it = roles->find(trackRole.rawValue());
    if (it == roles->end()) return std::nullopt;
    return it->second;
}

std::vector<AxisComparison> HouseTargets::compare(const Hearing& h, TrackRole trackRole) const
{
    std::vector<AxisComparison> out;
    const auto targets = role(trackRole);
    if (!targets) return out;
    // Of the single measures only crest is compared for a role; the stem's loudness, peak, range,
    // width and correlation are left out even where spreads exist.
    compareAxis(out, "crest dB", h.crestDB, targets->spreads.crest);
    compareShares(out, h, targets->spreads);
    return out;
}

// Builds clauses such as "mix −14.2 LUFS [−15.0…−13.1] · LRA 6.3 · TP −1.0 · crest 12 · width −9".
// The same dot separates measures and clauses, so the line cannot be split back reliably. With
// nothing learned it is empty.
std::string HouseTargets::summary() const
{
    using namespace ReadingText;
    std::vector<std::string> clauses;
    const std::pair<const char*, const AxisSpreads*> described[] = {{"mix", &mix}, {"master", &master}, {"limited", &limited}};
    for (const auto& [name, s] : described) {
        // Loudness opens the clause, so a leg without it is skipped whole, even if it has other
        // spreads.
        if (!s->loudness) continue;
        std::string clause = std::string(name) + " " + fixed(s->loudness->median, 1) + " LUFS [" +
                             fixed(s->loudness->low, 1) + "…" + fixed(s->loudness->high, 1) + "]";
        if (s->range) clause += std::string(dot) + "LRA " + fixed(s->range->median, 1);
        if (s->truePeak) clause += std::string(dot) + "TP " + fixed(s->truePeak->median, 1);
        if (s->crest) clause += std::string(dot) + "crest " + fixed(s->crest->median, 0);
        if (s->width) clause += std::string(dot) + "width " + fixed(s->width->median, 0);
        clauses.push_back(clause);
    }
    if (vocalLiftOriginalLU && vocalLiftMasterLU)
        clauses.push_back("vocal lift " + signedFixed(vocalLiftOriginalLU->median, 1) + arrow +
                          signedFixed(vocalLiftMasterLU->median, 1) + " LU");
    if (originalToMix.loudness)
        clauses.push_back("original → mix " + signedFixed(originalToMix.loudness->median, 1) + " LU");
    return join(clauses, dot);
}

json HouseTargets::toJSON() const
{
    // Must be an object from the start: an empty map would otherwise be written as null, and
    // fromJSON requires an object under this key.
    json over = json::object();
    for (const auto& [key, spread] : overDrumsLU) over[key] = spread.toJSON();
    json j{{"original", original.toJSON()}, {"mix", mix.toJSON()}, {"master", master.toJSON()},
           {"limited", limited.toJSON()}, {"originalToMix", originalToMix.toJSON()},
           {"mixToMaster", mixToMaster.toJSON()}, {"masterToLimited", masterToLimited.toJSON()},
           {"originalToLimited", originalToLimited.toJSON()}, {"overDrumsLU", over}};
    putSpread(j, "vocalLiftOriginalLU", vocalLiftOriginalLU);
    putSpread(j, "vocalLiftMasterLU", vocalLiftMasterLU);
    if (rides) j["rides"] = rides->toJSON();
    // No roles leaves the key out, while an empty map writes {}; fromJSON keeps the two apart, and
    // so does operator==.
    if (roles) {
        json r = json::object();
        for (const auto& [key, targets] : *roles) r[key] = targets.toJSON();
        j["roles"] = r;
    }
    return j;
}

HouseTargets HouseTargets::fromJSON(const json& j)
{
    HouseTargets h;
    // All eight leg and step entries are required, so a record lacking one fails as a whole.
    const auto axis = [&](const char* key) { return AxisSpreads::fromJSON(R::object(j, key)); };
    h.original = axis("original");
    h.mix = axis("mix");
    h.master = axis("master");
    h.limited = axis("limited");
    h.originalToMix = axis("originalToMix");
    h.mixToMaster = axis("mixToMaster");
    h.masterToLimited = axis("masterToLimited");
    h.originalToLimited = axis("originalToLimited");
    h.vocalLiftOriginalLU = optionalSpread(j, "vocalLiftOriginalLU");
    h.vocalLiftMasterLU = optionalSpread(j, "vocalLiftMasterLU");
    for (const auto& [key, value] : R::object(j, "overDrumsLU").items()) h.overDrumsLU[key] = Spread::fromJSON(value);
    if (JSONFields::present(j, "rides")) h.rides = HouseRides::fromJSON(R::object(j, "rides"));
    if (JSONFields::present(j, "roles")) {
        std::map<std::string, RoleTargets> roles;
        for (const auto& [key, value] : R::object(j, "roles").items()) roles[key] = RoleTargets::fromJSON(value);
        h.roles = std::move(roles);
    }
    return h;
}

} // namespace RuruvavOzed

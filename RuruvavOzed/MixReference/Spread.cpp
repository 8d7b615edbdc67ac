/*
 * Boils lists of measurements down to median, quartiles, extremes and a count, and moves those
 * summaries to and from JSON. Hearings and leg deltas go through the same two helpers: one
 * collects a single optional value per record, the other collects lists position by position, and
 * both end in Spread::of. Absence travels as an empty optional: a single measure is then left out
 * of the JSON object, while a list entry is written as null so that later entries keep their
 * index. HouseRides is not computed here, but written, read and put into a sentence.
 */
#include "RuruvavOzed/MixReference/Spread.h"

#include "RuruvavOzed/MixAnalysis/ReadingText.h"
#include "RuruvavOzed/MixAnalysis/RecordJSON.h"
#include "RuruvavOzed/MixReference/MixReferenceMath.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace RuruvavOzed {

using json = nlohmann::json;
namespace R = RecordJSON;

std::optional<Spread> Spread::of(const std::vector<double>& values)
{
    std::vector<double> kept;
    // NaN and infinities go before the sort, since NaN has no place in the ordering std::sort
    // relies on. From {3, NaN, 1, 2} three values stay, so n becomes 3, not 4.
    for (double v : values)
        if (std::isfinite(v)) kept.push_back(v);
    // An empty or wholly non-finite list ends here; front() and back() below need at least one
    // value.
    if (kept.empty()) return std::nullopt;
    // The order makes front() the minimum and back() the maximum; a single value serves as both.
    std::sort(kept.begin(), kept.end());
    using MixReferenceMath::percentile;
    return Spread{percentile(kept, 0.5), percentile(kept, 0.25), percentile(kept, 0.75),
                  kept.front(), kept.back(), int64_t(kept.size())};
}

json Spread::toJSON() const
{
    return json{{"median", median}, {"low", low}, {"high", high}, {"min", min}, {"max", max}, {"n", n}};
}

Spread Spread::fromJSON(const json& j)
{
    return {JSONFields::number(j, "median"), JSONFields::number(j, "low"), JSONFields::number(j, "high"),
            JSONFields::number(j, "min"), JSONFields::number(j, "max"), R::integer(j, "n")};
}

void putSpread(json& object, const char* key, const OptionalSpread& spread)
{
    // An absent spread writes nothing, so a key already in the object keeps its old value.
    if (spread) object[key] = spread->toJSON();
}

OptionalSpread optionalSpread(const json& object, const char* key)
{
    if (!JSONFields::present(object, key)) return std::nullopt;
    return Spread::fromJSON(R::object(object, key));
}

namespace {

json spreadList(const std::vector<OptionalSpread>& spreads)
{
    json list = json::array();
    for (const auto& s : spreads) list.push_back(s ? s->toJSON() : json(nullptr));
    return list;
}

std::vector<OptionalSpread> spreadList(const json& object, const char* key)
{
    std::vector<OptionalSpread> result;
    // The result is as long as the stored array, whatever that length is; null entries hold their
    // place as absent spreads.
    for (const json& entry : R::array(object, key)) {
        if (entry.is_null())
            result.push_back(std::nullopt);
        else
            result.push_back(Spread::fromJSON(entry));
    }
    return result;
}

// One spread per entry of a list of optional values, `count` entries; records whose list is
// shorter read the missing entries as absent.
template <typename Record>
std::vector<OptionalSpread> entrySpreads(const std::vector<Record>& records, size_t count,
                                         const std::function<OptionalDBList(const Record&)>& list)
{
    // One bucket per position, made before any record is read, so the result has `count` entries
    // even with no records. With count 5, a full list of three and a full list of five put two
    // values into buckets 0 to 2 and one into buckets 3 and 4.
    std::vector<std::vector<double>> values(count);
    for (const Record& record : records) {
        const OptionalDBList entries = list(record);
        // Both bounds matter: entries past `count` are ignored, and a short list is not read past
        // its end.
        for (size_t i = 0; i < count && i < entries.size(); ++i)
            if (entries[i]) values[i].push_back(*entries[i]);
    }
    std::vector<OptionalSpread> result;
    for (const auto& v : values) result.push_back(Spread::of(v));
    return result;
}

// Collects the values `field` finds and summarises them. A record without a value is skipped
// rather than counted as zero, so n can be smaller than the number of records and differ from one
// measure to the next.
template <typename Record, typename Field>
OptionalSpread spreadOf(const std::vector<Record>& records, Field field)
{
    std::vector<double> values;
    for (const Record& record : records) {
        const std::optional<double> v = field(record);
        if (v) values.push_back(*v);
    }
    return Spread::of(values);
}

} // namespace

AxisSpreads AxisSpreads::ofHearings(const std::vector<Hearing>& hs)
{
    AxisSpreads a;
    a.loudness = spreadOf(hs, [](const Hearing& h) { return h.integratedLUFS; });
    a.range = spreadOf(hs, [](const Hearing& h) { return std::optional<double>(h.loudnessRangeLU); });
    a.truePeak = spreadOf(hs, [](const Hearing& h) { return h.truePeakDBTP; });
    a.crest = spreadOf(hs, [](const Hearing& h) { return std::optional<double>(h.crestDB); });
    a.width = spreadOf(hs, [](const Hearing& h) { return std::optional<double>(h.widthDB); });
    a.correlation = spreadOf(hs, [](const Hearing& h) { return std::optional<double>(h.correlation); });
    // The record type is spelled out because Record cannot be deduced from a lambda through
    // std::function. The lengths 5 and 28 match the default sizes in AxisSpreads, so an empty set
    // of hearings gives a value equal to a default-constructed one.
    a.fiveShare = entrySpreads<Hearing>(hs, 5, [](const Hearing& h) { return h.fiveShareDB; });
    a.curve = entrySpreads<Hearing>(hs, 28, [](const Hearing& h) { return MixReferenceMath::curve(h); });
    return a;
}

AxisSpreads AxisSpreads::ofDeltas(const std::vector<LegDelta>& ds)
{
    AxisSpreads a;
    a.loudness = spreadOf(ds, [](const LegDelta& d) { return d.loudnessLU; });
    a.range = spreadOf(ds, [](const LegDelta& d) { return std::optional<double>(d.rangeLU); });
    a.truePeak = spreadOf(ds, [](const LegDelta& d) { return d.truePeakDB; });
    a.crest = spreadOf(ds, [](const LegDelta& d) { return std::optional<double>(d.crestDB); });
    a.width = spreadOf(ds, [](const LegDelta& d) { return std::optional<double>(d.widthDB); });
    a.correlation = spreadOf(ds, [](const LegDelta& d) { return std::optional<double>(d.correlation); });
    a.fiveShare = entrySpreads<LegDelta>(ds, 5, [](const LegDelta& d) { return d.fiveShareDB; });
    // A delta brings its curve ready as curveDB, whereas a hearing's curve comes from
    // MixReferenceMath::curve.
    a.curve = entrySpreads<LegDelta>(ds, 28, [](const LegDelta& d) { return d.curveDB; });
    return a;
}

json AxisSpreads::toJSON() const
{
    // Both lists are written even when all their entries are absent, because fromJSON reads them
    // without first asking whether the key is present.
    json j{{"fiveShare", spreadList(fiveShare)}, {"curve", spreadList(curve)}};
    putSpread(j, "loudness", loudness);
    putSpread(j, "range", range);
    putSpread(j, "truePeak", truePeak);
    putSpread(j, "crest", crest);
    putSpread(j, "width", width);
    putSpread(j, "correlation", correlation);
    return j;
}

AxisSpreads AxisSpreads::fromJSON(const json& j)
{
    AxisSpreads a;
    a.loudness = optionalSpread(j, "loudness");
    a.range = optionalSpread(j, "range");
    a.truePeak = optionalSpread(j, "truePeak");
    a.crest = optionalSpread(j, "crest");
    a.width = optionalSpread(j, "width");
    a.correlation = optionalSpread(j, "correlation");
    a.fiveShare = spreadList(j, "fiveShare");
    a.curve = spreadList(j, "curve");
    return a;
}

std::string HouseRides::summary() const
{
    using ReadingText::signedFixed;
    // Shows the median to one decimal, or the dash for an absent ride, so the sentence keeps its
    // shape when some rides are missing.
    const auto figure = [](const OptionalSpread& s) {
        return s ? signedFixed(s->median, 1) : std::string(ReadingText::dash);
    };
    return "vocal " + figure(vocalChorusDB) + " dB in the choruses (" + figure(vocalLastChorusDB) +
           " in the last) · guitars " + figure(guitarVerseDB) + " under the verse vocal · solo " + figure(soloDB) +
           " · last section " + figure(lastSectionDB) + " · " + std::to_string(songs) + " song" +
           (songs == 1 ? "" : "s");
}

json HouseRides::toJSON() const
{
    // The song count is written even when it is 0, as fromJSON reads it as a plain field, not an
    // optional one.
    json j{{"songs", songs}};
    putSpread(j, "vocalChorusDB", vocalChorusDB);
    putSpread(j, "vocalLastChorusDB", vocalLastChorusDB);
    putSpread(j, "guitarVerseDB", guitarVerseDB);
    putSpread(j, "soloDB", soloDB);
    putSpread(j, "lastSectionDB", lastSectionDB);
    return j;
}

HouseRides HouseRides::fromJSON(const json& j)
{
    HouseRides r;
    r.vocalChorusDB = optionalSpread(j, "vocalChorusDB");
    r.vocalLastChorusDB = optionalSpread(j, "vocalLastChorusDB");
    r.guitarVerseDB = optionalSpread(j, "guitarVerseDB");
    r.soloDB = optionalSpread(j, "soloDB");
    r.lastSectionDB = optionalSpread(j, "lastSectionDB");
    r.songs = R::integer(j, "songs");
    return r;
}

} // namespace RuruvavOzed

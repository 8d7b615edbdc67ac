/*
 * Subtracts one hearing from another and chains such differences along the legs of a song.
 * LegStep::chain drops the missing legs, calls LegDelta::between on each pair of neighbours and
 * may add one step over the whole way. Every difference is later minus earlier, so a positive
 * loudness means the step made the song louder.
 */
#include "RuruvavOzed/MixReference/LegDelta.h"

#include "RuruvavOzed/MixAnalysis/RecordJSON.h"
#include "RuruvavOzed/MixReference/MixReferenceMath.h"

#include <algorithm>

namespace RuruvavOzed {

using json = nlohmann::json;
namespace R = RecordJSON;

namespace {

// The result has the length of the shorter list, and a slot stays empty unless both sides have a
// value. From {-10, none, -20} to {-8, -5} gives {2, none}.
OptionalDBList entrywise(const OptionalDBList& x, const OptionalDBList& y)
{
    OptionalDBList result(std::min(x.size(), y.size()));
    for (size_t i = 0; i < result.size(); ++i)
        if (x[i] && y[i]) result[i] = *y[i] - *x[i];
    return result;
}

std::optional<double> difference(const std::optional<double>& a, const std::optional<double>& b)
{
    if (!a || !b) return std::nullopt;
    return *b - *a;
}

} // namespace

LegDelta LegDelta::between(const Hearing& a, const Hearing& b)
{
    LegDelta d;
    d.loudnessLU = difference(a.integratedLUFS, b.integratedLUFS);
    // Range, crest, width and correlation are plain numbers and always give a difference; loudness
    // and true peak may be missing on either side, and then so is theirs.
    d.rangeLU = b.loudnessRangeLU - a.loudnessRangeLU;
    d.truePeakDB = difference(a.truePeakDBTP, b.truePeakDBTP);
    d.crestDB = b.crestDB - a.crestDB;
    d.widthDB = b.widthDB - a.widthDB;
    d.correlation = b.correlation - a.correlation;
    d.fiveShareDB = entrywise(a.fiveShareDB, b.fiveShareDB);
    d.curveDB = entrywise(MixReferenceMath::curve(a), MixReferenceMath::curve(b));
    return d;
}

json LegDelta::toJSON() const
{
    json j{{"rangeLU", rangeLU}, {"crestDB", crestDB}, {"widthDB", widthDB}, {"correlation", correlation},
           {"fiveShareDB", R::list(fiveShareDB)}, {"curveDB", R::list(curveDB)}};
    // Only these two may be left out of the record; fromJSON requires the other keys.
    R::put(j, "loudnessLU", loudnessLU);
    R::put(j, "truePeakDB", truePeakDB);
    return j;
}

LegDelta LegDelta::fromJSON(const json& j)
{
    LegDelta d;
    d.loudnessLU = R::optionalNumber(j, "loudnessLU");
    d.rangeLU = JSONFields::number(j, "rangeLU");
    d.truePeakDB = R::optionalNumber(j, "truePeakDB");
    d.crestDB = JSONFields::number(j, "crestDB");
    d.widthDB = JSONFields::number(j, "widthDB");
    d.correlation = JSONFields::number(j, "correlation");
    d.fiveShareDB = R::optionalList(j, "fiveShareDB");
    d.curveDB = R::optionalList(j, "curveDB");
    return d;
}

// Names and order are taken as given, so the caller must pass the legs in production order. The
// hearings are only read during the call, and a null pointer marks a missing leg.
std::vector<LegStep> LegStep::chain(const std::vector<std::pair<std::string, const Hearing*>>& legs)
{
    std::vector<std::pair<std::string, const Hearing*>> kept;
    for (const auto& leg : legs)
        if (leg.second) kept.push_back(leg);
    std::vector<LegStep> steps;
    // Written as i + 1 < size because size() - 1 would wrap around on an empty list.
    for (size_t i = 0; i + 1 < kept.size(); ++i)
        steps.push_back({kept[i].first, kept[i + 1].first, LegDelta::between(*kept[i].second, *kept[i + 1].second)});
    // With just original and limited left, the loop has already made this step, and adding it
    // again would double it. Original, master and limited give original to master, master to
    // limited, then original to limited.
    if (kept.size() > 2) {
        const auto find = [&](const char* name) -> const Hearing* {
            for (const auto& leg : kept)
                if (leg.first == name) return leg.second;
            return nullptr;
        };
        const Hearing* original = find("original");
        const Hearing* limited = find("limited");
        // Three legs without an original, such as mix, master and limited, get no extra step.
        if (original && limited) steps.push_back({"original", "limited", LegDelta::between(*original, *limited)});
    }
    return steps;
}

json LegStep::toJSON() const { return json{{"from", from}, {"to", to}, {"delta", delta.toJSON()}}; }

LegStep LegStep::fromJSON(const json& j)
{
    return {JSONFields::text(j, "from"), JSONFields::text(j, "to"), LegDelta::fromJSON(R::object(j, "delta"))};
}

} // namespace RuruvavOzed

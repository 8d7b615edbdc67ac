/*
 * Gives a section its display text and carries it to and from JSON. toJSON and fromJSON share the
 * same eight keys, so a key renamed in one has to be renamed in the other, or that field no longer
 * makes the round trip.
 */
#include "RuruvavOzed/MixAnalysis/MixSection.h"

#include "RuruvavOzed/MixAnalysis/RecordJSON.h"

namespace RuruvavOzed {

using json = nlohmann::json;

std::string MixSection::barsText() const
{
    // Both ends are inclusive, so equal ends mean one bar, not an empty range.
    if (first == last) return "bar " + std::to_string(first);
    return "bars " + std::to_string(first) + "–" + std::to_string(last);
}

json MixSection::toJSON() const
{
    json j = json::object();
    j["kind"] = kind;
    j["name"] = name;
    j["first"] = first;
    j["last"] = last;
    RecordJSON::put(j, "loudnessDBFS", loudnessDBFS);
    j["energyRank"] = energyRank;
    j["vocal"] = vocal;
    j["solo"] = solo;
    return j;
}

MixSection MixSection::fromJSON(const json& j)
{
    MixSection s;
    s.kind = JSONFields::text(j, "kind");
    s.name = JSONFields::text(j, "name");
    s.first = RecordJSON::integer(j, "first");
    s.last = RecordJSON::integer(j, "last");
    s.loudnessDBFS = RecordJSON::optionalNumber(j, "loudnessDBFS");
    s.energyRank = RecordJSON::integer(j, "energyRank");
    s.vocal = JSONFields::boolean(j, "vocal");
    s.solo = JSONFields::boolean(j, "solo");
    return s;
}

} // namespace RuruvavOzed

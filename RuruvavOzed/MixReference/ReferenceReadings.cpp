/*
 * Translates the readings of one song to JSON objects and back, each type pairing a writer with a
 * reader that must use the same keys. Roles and nested hearings go through the two small helpers
 * at the top, so every reading stores its hearing under the same key. The readers rebuild whole
 * values, which lets a stored reading be compared with a fresh one by equality.
 */
#include "RuruvavOzed/MixReference/ReferenceReadings.h"

#include "RuruvavOzed/MixAnalysis/RecordJSON.h"

namespace RuruvavOzed {

using json = nlohmann::json;
namespace R = RecordJSON;

namespace {

StemRole readRole(const json& j, const char* key) { return JSONFields::required(j, key).get<StemRole>(); }
Hearing readHearing(const json& j) { return Hearing::fromJSON(R::object(j, "hearing")); }

} // namespace

json StemReading::toJSON() const
{
    return json{{"name", name}, {"file", file}, {"role", role}, {"hearing", hearing.toJSON()}};
}

StemReading StemReading::fromJSON(const json& j)
{
    // The braces fill the members in declaration order, and two neighbouring strings would swap
    // without a compile error if the struct were reordered.
    return {JSONFields::text(j, "name"), JSONFields::text(j, "file"), readRole(j, "role"), readHearing(j)};
}

json GroupReading::toJSON() const { return json{{"role", role}, {"count", count}, {"hearing", hearing.toJSON()}}; }

GroupReading GroupReading::fromJSON(const json& j) { return {readRole(j, "role"), R::integer(j, "count"), readHearing(j)}; }

json PrintReading::toJSON() const
{
    return json{{"file", file}, {"revision", revision}, {"old", old}, {"limited", limited},
                {"instrumental", instrumental}, {"hearing", hearing.toJSON()}};
}

PrintReading PrintReading::fromJSON(const json& j)
{
    // Three booleans follow one another here, so their order must stay that of the struct: old,
    // limited, instrumental.
    return {JSONFields::text(j, "file"), R::integer(j, "revision"), JSONFields::boolean(j, "old"),
            JSONFields::boolean(j, "limited"), JSONFields::boolean(j, "instrumental"), readHearing(j)};
}

json MaskingReading::toJSON() const { return json{{"a", a}, {"b", b}, {"bands", R::encode(bands)}}; }

MaskingReading MaskingReading::fromJSON(const json& j)
{
    // The first role is the masked one and the second the masking one; exchanging them would
    // reverse the meaning of the bands.
    return {readRole(j, "a"), readRole(j, "b"), R::records<Masking>(j, "bands")};
}

json SectionReading::toJSON() const
{
    json j{{"section", section.toJSON()}, {"startSeconds", startSeconds}, {"endSeconds", endSeconds}, {"fit", fit}};
    R::put(j, "vocalOverDrumsDB", vocalOverDrumsDB);
    R::put(j, "guitarOverDrumsDB", guitarOverDrumsDB);
    R::put(j, "drumsDB", drumsDB);
    return j;
}

SectionReading SectionReading::fromJSON(const json& j)
{
    SectionReading s;
    s.section = MixSection::fromJSON(R::object(j, "section"));
    s.startSeconds = JSONFields::number(j, "startSeconds");
    s.endSeconds = JSONFields::number(j, "endSeconds");
    s.vocalOverDrumsDB = R::optionalNumber(j, "vocalOverDrumsDB");
    s.guitarOverDrumsDB = R::optionalNumber(j, "guitarOverDrumsDB");
    s.drumsDB = R::optionalNumber(j, "drumsDB");
    s.fit = JSONFields::number(j, "fit");
    return s;
}

} // namespace RuruvavOzed

/*
 * Moves the reference document between memory and its JSON file and answers lookups on it. load
 * parses the bytes and hands them to fromJSON, and every failure on that path ends as an empty
 * optional. write goes the other way through toJSON, so the two conversions must keep the same
 * keys.
 */
#include "RuruvavOzed/MixReference/MixReferenceDocument.h"

#include "RuruvavOzed/Engine/SupportFile.h"
#include "RuruvavOzed/MixAnalysis/RecordJSON.h"
#include "RuruvavOzed/MixReference/MixReferenceAnalysis.h"
#include "RuruvavOzed/Song/AtomicFile.h"
#include "RuruvavOzed/Song/JSONWriter.h"

namespace RuruvavOzed {

using json = nlohmann::json;
namespace R = RecordJSON;

std::filesystem::path MixReferenceDocument::url() { return SupportFile::url(fileName); }

std::optional<MixReferenceDocument> MixReferenceDocument::load(const std::filesystem::path& from)
{
    try {
        const std::string bytes = AtomicFile::read(from);
        // Exceptions are turned off for the parse, so malformed text comes back as a discarded
        // value. Fields that fail to decode in fromJSON still throw, which the catch below
        // handles.
        const json j = json::parse(bytes, nullptr, false);
        if (j.is_discarded()) return std::nullopt;
        return fromJSON(j);
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

void MixReferenceDocument::write(const std::filesystem::path& to) const
{
    if (to.has_parent_path()) std::filesystem::create_directories(to.parent_path());
    const std::string bytes = JSONWriter::pretty(toJSON());
    AtomicFile::write(to, bytes);
}

MixReferenceDocument MixReferenceDocument::withRoles() const
{
    // Role targets already in the document are kept as they are; learning from the songs fills
    // only a gap, and it does so in a copy.
    if (house.roles) return *this;
    MixReferenceDocument copy = *this;
    copy.house.roles = MixReferenceAnalysis::roles(songs);
    return copy;
}

std::optional<ReferenceSongAnalysis> MixReferenceDocument::song(const std::string& slug) const
{
    for (const auto& s : songs)
        if (s.slug == slug) return s;
    return std::nullopt;
}

json MixReferenceDocument::toJSON() const
{
    return json{{"version", version}, {"generated", generated}, {"ear", ear}, {"windowSeconds", windowSeconds},
                {"songs", R::encode(songs)}, {"house", house.toJSON()}};
}

MixReferenceDocument MixReferenceDocument::fromJSON(const json& j)
{
    MixReferenceDocument d;
    d.version = R::integer(j, "version");
    d.generated = JSONFields::text(j, "generated");
    d.ear = JSONFields::text(j, "ear");
    d.windowSeconds = JSONFields::number(j, "windowSeconds");
    d.songs = R::records<ReferenceSongAnalysis>(j, "songs");
    d.house = HouseTargets::fromJSON(R::object(j, "house"));
    return d;
}

} // namespace RuruvavOzed

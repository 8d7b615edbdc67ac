// A doc's past: its history, diffs, versions and restores.
#include "VornAPIKit/Models/DocRecords.h"

#include "VornAPIKit/Models/WireRecord.h"

namespace VornAPIKit {

DocHistoryEntry DocHistoryEntry::decode(const JSONDecoder &decoder)
{
    const WireReader r(decoder);
    return {r.integer("version_no"), r.optionalText("title"), r.optionalText("created_at")};
}

// Keys go out in the order of the calls, which differs from the field order. Version 3 without a
// title or time gives just {"version_no":3}.
nlohmann::ordered_json DocHistoryEntry::toWire() const
{
    return WireWriter().text("title", title).integer("version_no", versionNo).text("created_at", createdAt).done();
}

DocHistoryEnvelope DocHistoryEnvelope::decode(const JSONDecoder &decoder)
{
    return {WireReader(decoder).list<DocHistoryEntry>("versions")};
}

DocDiffLine DocDiffLine::decode(const JSONDecoder &decoder)
{
    const WireReader r(decoder);
    return {r.text("op"), r.text("text")};
}

nlohmann::ordered_json DocDiffLine::toWire() const
{
    return WireWriter().text("op", op).text("text", text).done();
}

DocDiff DocDiff::decode(const JSONDecoder &decoder)
{
    return {WireReader(decoder).listOr<DocDiffLine>("lines")};
}

nlohmann::ordered_json DocDiff::toWire() const
{
    return WireWriter().records("lines", lines).done();
}

DocVersionEntry DocVersionEntry::decode(const JSONDecoder &decoder)
{
    const WireReader r(decoder);
    // A missing "is_current" reads as false, while a missing "chars" stays without a value, so an
    // unknown length is not mistaken for 0.
    return {r.integer("version_no"), r.optionalText("title"), r.optionalText("created_at"),
            r.optionalInteger("chars"), r.flag("is_current", false)};
}

nlohmann::ordered_json DocVersionEntry::toWire() const
{
    return WireWriter()
        .text("title", title)
        .integer("chars", chars)
        .integer("version_no", versionNo)
        .text("created_at", createdAt)
        .flag("is_current", isCurrent)
        .done();
}

// "current" and the entries' "is_current" flags are read independently; neither is derived from
// the other or compared with it.
DocVersions DocVersions::decode(const JSONDecoder &decoder)
{
    const WireReader r(decoder);
    return {r.text("doc_id"), r.integer("current"), r.list<DocVersionEntry>("versions")};
}

nlohmann::ordered_json DocVersions::toWire() const
{
    return WireWriter().integer("current", current).records("versions", versions).text("doc_id", docId).done();
}

DocVersionSnapshot DocVersionSnapshot::decode(const JSONDecoder &decoder)
{
    const WireReader r(decoder);
    // Only the title may be absent here. An untitled version stays apart from one titled with an
    // empty text, because the field is optional.
    return {r.text("doc_id"), r.integer("version_no"), r.optionalText("title"), r.text("content")};
}

nlohmann::ordered_json DocVersionSnapshot::toWire() const
{
    return WireWriter()
        .text("title", title)
        .text("content", content)
        .text("doc_id", docId)
        .integer("version_no", versionNo)
        .done();
}

DocRestore DocRestore::decode(const JSONDecoder &decoder)
{
    const WireReader r(decoder);
    // The last two values are both plain integers, so swapping them would still compile and
    // silently exchange the version that was brought back with the doc's new version. Their order
    // must match the struct.
    return {r.text("doc_id"), r.optionalText("slug"), r.optionalText("title"), r.integer("restored_version"),
            r.integer("version")};
}

nlohmann::ordered_json DocRestore::toWire() const
{
    return WireWriter()
        .text("slug", slug)
        .text("title", title)
        .integer("version", version)
        .text("doc_id", docId)
        .integer("restored_version", restoredVersion)
        .done();
}

} // namespace VornAPIKit

// What sharing, copying and importing docs answer.
#include "VornAPIKit/Models/DocRecords.h"

#include "VornAPIKit/Models/WireRecord.h"

namespace VornAPIKit {

// The list is built on the first call and then shared, so the returned reference stays valid for
// the rest of the program.
const QStringList &DocShare::scopes()
{
    static const QStringList words{QStringLiteral("personal"), QStringLiteral("workspace"), QStringLiteral("public")};
    return words;
}

// An exact, case-sensitive match: "public" passes, while "Public", " public" and an empty text do
// not. decode does not call this, so a scope read from the wire can be a word outside the list.
bool DocShare::isValidScope(const QString &scope) { return scopes().contains(scope); }

DocShare DocShare::decode(const JSONDecoder &decoder)
{
    const WireReader r(decoder);
    // Braces fill the record by position, so the reads must keep the order of its members; two
    // swapped texts would still compile.
    return {r.optionalText("slug"), r.optionalText("title"), r.optionalText("scope")};
}

nlohmann::ordered_json DocShare::toWire() const
{
    return WireWriter().text("slug", slug).text("title", title).text("scope", scope).done();
}

DocShareTargets::Doc DocShareTargets::Doc::decode(const JSONDecoder &decoder)
{
    const WireReader r(decoder);
    return {r.text("slug"), r.text("title")};
}

nlohmann::ordered_json DocShareTargets::Doc::toWire() const
{
    return WireWriter().text("slug", slug).text("title", title).done();
}

DocShareTargets::Target DocShareTargets::Target::decode(const JSONDecoder &decoder)
{
    const WireReader r(decoder);
    return {r.text("id"), r.text("name"), r.text("kind")};
}

nlohmann::ordered_json DocShareTargets::Target::toWire() const
{
    return WireWriter().text("id", id).text("name", name).text("kind", kind).done();
}

// Title on the first line, path on the second: title "Plan" with slug "ab12" gives "Plan", a line
// break, then "/docs/m/ab12". The path carries no host, and the slug goes in without any escaping.
QString DocShareTargets::messageBody() const
{
    return doc.title + QStringLiteral("\n/docs/m/") + doc.slug;
}

DocShareTargets DocShareTargets::decode(const JSONDecoder &decoder)
{
    const WireReader r(decoder);
    return {r.record<Doc>("doc"), r.list<Target>("targets")};
}

nlohmann::ordered_json DocShareTargets::toWire() const
{
    return WireWriter().record("doc", doc).records("targets", targets).done();
}

DocCopy DocCopy::decode(const JSONDecoder &decoder)
{
    const WireReader r(decoder);
    return {r.optionalText("id"), r.optionalText("slug")};
}

nlohmann::ordered_json DocCopy::toWire() const
{
    return WireWriter().text("id", id).text("slug", slug).done();
}

DocImportResult DocImportResult::decode(const JSONDecoder &decoder)
{
    const WireReader r(decoder);
    // The two image counts stay optional, which keeps a count that was not given apart from a
    // count of zero.
    return {r.text("doc_id"), r.optionalText("slug"), r.text("title"), r.optionalInteger("images_stored"),
            r.optionalInteger("images_failed")};
}

nlohmann::ordered_json DocImportResult::toWire() const
{
    return WireWriter()
        .text("doc_id", docId)
        .text("slug", slug)
        .text("title", title)
        .integer("images_stored", imagesStored)
        .integer("images_failed", imagesFailed)
        .done();
}

} // namespace VornAPIKit

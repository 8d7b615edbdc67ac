/*
 * Covers what surrounds an app besides its code: share links, visual styles, moves between
 * workspaces and hand-offs to another person. Records are read through WireReader, with fallbacks
 * for fields the server may omit, and most can be written back through WireWriter. Words such as
 * roles, statuses and origins stay plain text in the records, so a word that is new to this code
 * still decodes. Beside the records stand a few rules: the request body for a new share, the
 * lookups in a style registry, and the test that tells a name collision from other transfer
 * errors.
 */
#include "VornAPIKit/Models/AppRecords.h"

#include "VornAPIKit/Core/VornError.h"
#include "VornAPIKit/Models/WireRecord.h"

namespace VornAPIKit {

// --- Share links ---

QString rawValue(AppShareRole role)
{
    // Whatever is not tester comes out as "viewer". A new role needs its own branch here, or it
    // would travel under the wrong word and appShareRole could not find it.
    return role == AppShareRole::tester ? QStringLiteral("tester") : QStringLiteral("viewer");
}

std::optional<AppShareRole> appShareRole(const QString &raw)
{
    // Looks the word up by comparing against rawValue, so the two directions cannot drift apart.
    // The match is exact: "tester" is found, "Tester" gives nullopt.
    for (const AppShareRole role : allAppShareRoles)
        if (rawValue(role) == raw)
            return role;
    return std::nullopt;
}

AppShare AppShare::decode(const JSONDecoder &decoder)
{
    const WireReader r(decoder);
    // Filled by position, so the order here must follow the member declarations, not the order
    // toWire uses. The role is kept as text and not passed through appShareRole, so an unknown
    // role does not make the share unreadable.
    return {r.text("id"),
            r.text("app_id", {}),
            r.text("role", QStringLiteral("viewer")),
            r.text("status", QStringLiteral("active")),
            r.optionalText("created_by"),
            r.optionalText("created_at"),
            r.optionalText("expires_at"),
            r.optionalText("revoked_at"),
            r.optionalText("last_opened_at"),
            r.integer("opens", 0),
            r.optionalText("url"),
            r.optionalText("token")};
}

nlohmann::ordered_json AppShare::toWire() const
{
    return WireWriter()
        .text("id", id)
        .text("role", role)
        .text("status", status)
        .integer("opens", opens)
        .text("url", url)
        .text("token", token)
        .text("app_id", appId)
        .text("created_by", createdBy)
        .text("created_at", createdAt)
        .text("expires_at", expiresAt)
        .text("revoked_at", revokedAt)
        .text("last_opened_at", lastOpenedAt)
        .done();
}

AppSharesEnvelope AppSharesEnvelope::decode(const JSONDecoder &decoder)
{
    return {WireReader(decoder).list<AppShare>("shares")};
}

AppShareRevokedEnvelope AppShareRevokedEnvelope::decode(const JSONDecoder &decoder)
{
    return {WireReader(decoder).record<AppShare>("share")};
}

// Builds the request body for a new share. Tester with no expiry gives only the role; with 7 days
// it also gets "expires_in_days" 7. Zero, a negative number or anything above maxDays throws
// before a body is returned, while maxDays itself is accepted.
JSONValue::Object AppShareRules::body(AppShareRole role, std::optional<int64_t> expiresInDays)
{
    JSONValue::Object body{{QStringLiteral("role"), JSONValue(rawValue(role))}};
    // No expiry means the key is left out, not sent as null. This return must come before the
    // range test, which dereferences the optional.
    if (!expiresInDays)
        return body;
    if (*expiresInDays < 1 || *expiresInDays > maxDays)
        throw VornError::rejected(400, QStringLiteral("invalid_expiry"));
    body.emplace(QStringLiteral("expires_in_days"), JSONValue(*expiresInDays));
    return body;
}

// --- Style packs and app styles ---

StyleFonts StyleFonts::decode(const JSONDecoder &decoder)
{
    const WireReader r(decoder);
    return {r.optionalText("display"), r.optionalText("body"), r.optionalText("import_url")};
}

nlohmann::ordered_json StyleFonts::toWire() const
{
    return WireWriter().text("display", display).text("body", body).text("import_url", importUrl).done();
}

const QStringList &StyleEntry::origins()
{
    // Built once on the first call and kept until the program ends, so the returned reference
    // stays valid for callers.
    static const QStringList words{QStringLiteral("builtin"), QStringLiteral("curated"), QStringLiteral("user")};
    return words;
}

namespace {

// Design tokens read leniently: anything but an object of texts is no tokens at all.
std::map<QString, QString> styleTokens(const WireReader &r)
{
    std::map<QString, QString> tokens;
    // The value is held in a local for the whole function because the loop over items() refers
    // into it.
    const std::optional<nlohmann::json> value = r.find("tokens");
    if (!value || !value->is_object())
        return tokens;
    for (const auto &[name, token] : value->items()) {
        // One token that is not a text voids the whole set, including those already gathered:
        // {"ink": "#111", "gap": 4} gives an empty map, not just "ink".
        if (!token.is_string())
            return {};
        tokens.emplace(QString::fromStdString(name), QString::fromStdString(token.get<std::string>()));
    }
    return tokens;
}

} // namespace

StyleEntry StyleEntry::decode(const JSONDecoder &decoder)
{
    const WireReader r(decoder);
    StyleEntry entry;
    entry.key = r.text("key");
    // The label falls back to the key, so the key must be read first, and an entry without a label
    // still has something to show.
    entry.label = r.text("label", entry.key);
    entry.description = r.text("description", {});
    entry.origin = r.text("origin", QStringLiteral("builtin"));
    entry.tokens = styleTokens(r);
    // Read tolerantly, like the tokens: malformed fonts leave the entry without fonts instead of
    // making the whole style fail.
    entry.fonts = r.tolerantRecord<StyleFonts>("fonts");
    entry.accent = r.optionalText("accent");
    entry.tags = r.textsOr("tags");
    entry.previewDoc = r.optionalText("preview_doc");
    entry.isMine = r.flag("is_mine", false);
    return entry;
}

nlohmann::ordered_json StyleEntry::toWire() const
{
    // Starts as an explicit object because a default JSON value is null. A style without tokens is
    // therefore written as {}.
    nlohmann::ordered_json tokenObject = nlohmann::ordered_json::object();
    for (const auto &[name, token] : tokens)
        tokenObject[name.toStdString()] = token.toStdString();
    return WireWriter()
        .text("key", key)
        .text("label", label)
        .text("description", description)
        .text("origin", origin)
        .value("tokens", std::move(tokenObject))
        .record("fonts", fonts)
        .text("accent", accent)
        .texts("tags", tags)
        .text("preview_doc", previewDoc)
        .flag("is_mine", isMine)
        .done();
}

// Returns a copy of the first style with this key, or nullopt. If two styles share a key, the
// later one is never found here.
std::optional<StyleEntry> StyleRegistry::entry(const QString &key) const
{
    for (const StyleEntry &style : styles)
        if (style.key == key)
            return style;
    return std::nullopt;
}

// Copies the matching styles in registry order, and gives an empty list when there are none. An
// entry whose origin is not among StyleEntry::origins() appears in none of those sections, though
// entry() still finds it.
QList<StyleEntry> StyleRegistry::section(const QString &origin) const
{
    QList<StyleEntry> matching;
    for (const StyleEntry &style : styles)
        if (style.origin == origin)
            matching.append(style);
    return matching;
}

StyleRegistry StyleRegistry::decode(const JSONDecoder &decoder)
{
    return {WireReader(decoder).listOr<StyleEntry>("styles")};
}

nlohmann::ordered_json StyleRegistry::toWire() const
{
    return WireWriter().records("styles", styles).done();
}

AppStyle AppStyle::decode(const JSONDecoder &decoder)
{
    const WireReader r(decoder);
    // Only the app id is required; an app with nothing else given has the "vorn" style and palette
    // from the source "default", unlocked. The site version stays optional, so not given differs
    // from version 0.
    return {r.text("app_id"),
            r.text("style", QStringLiteral("vorn")),
            r.text("palette", QStringLiteral("vorn")),
            r.text("source", QStringLiteral("default")),
            r.flag("style_locked", false),
            r.optionalInteger("site_version")};
}

nlohmann::ordered_json AppStyle::toWire() const
{
    return WireWriter()
        .text("style", style)
        .text("palette", palette)
        .text("source", source)
        .text("app_id", appId)
        .flag("style_locked", styleLocked)
        .integer("site_version", siteVersion)
        .done();
}

AppStyleResult AppStyleResult::decode(const JSONDecoder &decoder)
{
    const WireReader r(decoder);
    // The answer to a style change has no source or lock field, so those must come from an
    // AppStyle.
    return {r.text("app_id"), r.text("style", QStringLiteral("vorn")), r.text("palette", QStringLiteral("vorn")),
            r.flag("site_updated", false), r.optionalInteger("site_version")};
}

nlohmann::ordered_json AppStyleResult::toWire() const
{
    return WireWriter()
        .text("style", style)
        .text("palette", palette)
        .text("app_id", appId)
        .flag("site_updated", siteUpdated)
        .integer("site_version", siteVersion)
        .done();
}

// --- Transfers ---

TransferWorkspaceRef TransferWorkspaceRef::decode(const JSONDecoder &decoder)
{
    const WireReader r(decoder);
    // Both fields are required, and TransferReport requires both workspaces, so a missing
    // workspace name makes the whole report fail to decode.
    return {r.text("id"), r.text("name")};
}

nlohmann::ordered_json TransferWorkspaceRef::toWire() const
{
    return WireWriter().text("id", id).text("name", name).done();
}

TransferMoved TransferMoved::decode(const JSONDecoder &decoder)
{
    const WireReader r(decoder);
    // Counts that are not given read as 0, so a reply need only name what moved.
    return {r.integer("docs", 0), r.integer("sites", 0), r.integer("domains", 0), r.integer("child_tables", 0)};
}

nlohmann::ordered_json TransferMoved::toWire() const
{
    return WireWriter()
        .integer("docs", docs)
        .integer("sites", sites)
        .integer("domains", domains)
        .integer("child_tables", childTables)
        .done();
}

TransferUnlinked TransferUnlinked::decode(const JSONDecoder &decoder)
{
    const WireReader r(decoder);
    return {r.textsOr("task_ids"), r.textsOr("doc_ids")};
}

nlohmann::ordered_json TransferUnlinked::toWire() const
{
    return WireWriter().texts("task_ids", taskIds).texts("doc_ids", docIds).done();
}

TransferStays TransferStays::decode(const JSONDecoder &decoder)
{
    return {WireReader(decoder).integer("files", 0)};
}

nlohmann::ordered_json TransferStays::toWire() const
{
    return WireWriter().integer("files", files).done();
}

// Reads the report of a transfer. The app id and the two workspaces must be there; the rest has
// fallbacks.
TransferReport TransferReport::decode(const JSONDecoder &decoder)
{
    const WireReader r(decoder);
    TransferReport report;
    report.appId = r.text("app_id");
    report.from = r.record<TransferWorkspaceRef>("from");
    report.to = r.record<TransferWorkspaceRef>("to");
    report.nameBefore = r.text("name_before", {});
    // Falls back to the old name, so that must be read first. With only "name_before" set to
    // "Shop", both names are "Shop", which reads as no rename.
    report.nameAfter = r.text("name_after", report.nameBefore);
    // A report that does not say it was executed counts as not executed, so a transfer is never
    // taken as done without the server's word.
    report.executed = r.flag("executed", false);
    // The three parts are plain members, not optionals: an absent one becomes a default record,
    // and readers need no presence test. Writing the report back therefore includes parts the
    // server never sent.
    report.moved = r.optionalRecord<TransferMoved>("moved").value_or(TransferMoved{});
    report.unlinked = r.optionalRecord<TransferUnlinked>("unlinked").value_or(TransferUnlinked{});
    report.stays = r.optionalRecord<TransferStays>("stays").value_or(TransferStays{});
    report.cloneUrl = r.optionalText("clone_url");
    return report;
}

nlohmann::ordered_json TransferReport::toWire() const
{
    return WireWriter()
        .record("from", from)
        .record("to", to)
        .flag("executed", executed)
        .record("moved", moved)
        .record("unlinked", unlinked)
        .record("stays", stays)
        .text("app_id", appId)
        .text("name_before", nameBefore)
        .text("name_after", nameAfter)
        .text("clone_url", cloneUrl)
        .done();
}

// The refusal codes that mean the name is already in use at the destination, for the app or for
// its site. isCollision relies on this set alone, so a further code belongs here.
const QSet<QString> &TransferCollision::renameCodes()
{
    static const QSet<QString> codes{QStringLiteral("name_taken"), QStringLiteral("site_name_taken")};
    return codes;
}

// True only for a VornError of kind rejected whose text is one of the rename codes. The same text
// under another kind does not count.
bool TransferCollision::isCollision(const std::exception &error)
{
    // The pointer form of dynamic_cast gives null for other exception types instead of throwing,
    // and the null test must come first in the condition below.
    const auto *platform = dynamic_cast<const VornError *>(&error);
    return platform && platform->kind() == VornError::Kind::rejected && renameCodes().contains(platform->text());
}

// The same test for an error that was captured and passed on, for instance from another thread.
// The exception is rethrown because an exception_ptr offers no other standard way to look inside.
bool TransferCollision::isCollision(std::exception_ptr error)
{
    // Rethrowing a null exception_ptr is undefined, so no error is answered as no collision before
    // the try.
    if (!error)
        return false;
    try {
        std::rethrow_exception(error);
    } catch (const std::exception &thrown) {
        // The catch by reference keeps the real type of the exception. Caught by value it would be
        // sliced to std::exception, and the cast in the other overload would never succeed.
        return isCollision(thrown);
    } catch (...) {
        // Something thrown that is not a std::exception cannot be a VornError collision, and it
        // must not escape from a yes-or-no question.
        return false;
    }
}

// --- Hand-offs ---

HandoffOffer HandoffOffer::decode(const JSONDecoder &decoder)
{
    const WireReader r(decoder);
    // Only the id is required. An offer without a status counts as "pending".
    return {r.text("id"),
            r.text("app_id", {}),
            r.text("email", {}),
            r.optionalText("message"),
            r.optionalText("offered_by"),
            r.optionalText("offered_by_name"),
            r.text("status", QStringLiteral("pending")),
            r.optionalText("expires_at"),
            r.optionalText("created_at"),
            r.optionalText("last_sent_at")};
}

nlohmann::ordered_json HandoffOffer::toWire() const
{
    return WireWriter()
        .text("id", id)
        .text("email", email)
        .text("message", message)
        .text("status", status)
        .text("app_id", appId)
        .text("offered_by", offeredBy)
        .text("offered_by_name", offeredByName)
        .text("expires_at", expiresAt)
        .text("created_at", createdAt)
        .text("last_sent_at", lastSentAt)
        .done();
}

HandoffOfferEnvelope HandoffOfferEnvelope::decode(const JSONDecoder &decoder)
{
    // Here the offer must be present; the optional envelope below serves replies where having no
    // offer is a normal answer.
    return {WireReader(decoder).record<HandoffOffer>("offer")};
}

OptionalHandoffOfferEnvelope OptionalHandoffOfferEnvelope::decode(const JSONDecoder &decoder)
{
    // A body that is not an object, such as null, means there is no offer. The test comes before
    // the reader is asked for a key, which only an object can have.
    if (!decoder.isObject())
        return {};
    return {WireReader(decoder).optionalRecord<HandoffOffer>("offer")};
}

nlohmann::ordered_json HandoffOfferEnvelope::toWire() const
{
    return WireWriter().record("offer", offer).done();
}

HandoffApp HandoffApp::decode(const JSONDecoder &decoder)
{
    const WireReader r(decoder);
    return {r.text("id"), r.text("name", {}), r.optionalText("icon_url"), r.text("palette", QStringLiteral("ocean"))};
}

nlohmann::ordered_json HandoffApp::toWire() const
{
    return WireWriter().text("id", id).text("name", name).text("palette", palette).text("icon_url", iconUrl).done();
}

HandoffFromWorkspace HandoffFromWorkspace::decode(const JSONDecoder &decoder)
{
    const WireReader r(decoder);
    return {r.text("name", {}), r.optionalText("color")};
}

nlohmann::ordered_json HandoffFromWorkspace::toWire() const
{
    return WireWriter().text("name", name).text("color", color).done();
}

HandoffTarget HandoffTarget::decode(const JSONDecoder &decoder)
{
    const WireReader r(decoder);
    // The fallback role is in capitals, unlike the lowercase share roles, and is kept as text;
    // compare it exactly.
    return {r.text("id"), r.text("name", {}), r.optionalText("color"), r.flag("is_personal", false),
            r.text("role", QStringLiteral("ADMIN"))};
}

nlohmann::ordered_json HandoffTarget::toWire() const
{
    return WireWriter()
        .text("id", id)
        .text("name", name)
        .text("color", color)
        .text("role", role)
        .flag("is_personal", isPersonal)
        .done();
}

// Reads what the receiver sees before accepting. Only the app must be present; even the id may be
// missing and then is an empty text.
HandoffPreview HandoffPreview::decode(const JSONDecoder &decoder)
{
    const WireReader r(decoder);
    HandoffPreview preview;
    preview.id = r.text("id", {});
    preview.app = r.record<HandoffApp>("app");
    // An absent workspace becomes a default record, so its name can be read without a presence
    // test.
    preview.fromWorkspace = r.optionalRecord<HandoffFromWorkspace>("from_workspace").value_or(HandoffFromWorkspace{});
    preview.offeredByName = r.optionalText("offered_by_name");
    preview.message = r.optionalText("message");
    preview.email = r.text("email", {});
    preview.expiresAt = r.optionalText("expires_at");
    preview.needsAccount = r.flag("needs_account", false);
    // Keeps two cases apart: no "targets" key leaves the member unset, while an empty list sets it
    // to a list with nothing in it.
    if (r.has("targets"))
        preview.targets = r.list<HandoffTarget>("targets");
    return preview;
}

nlohmann::ordered_json HandoffPreview::toWire() const
{
    // The writer has a name here because the chain must break for a condition.
    WireWriter writer;
    writer.text("id", id).record("app", app).text("message", message).text("email", email);
    // Unset targets leave the key out, so a preview written and read again keeps the difference
    // between no list and an empty one.
    if (targets)
        writer.records("targets", *targets);
    return writer.record("from_workspace", fromWorkspace)
        .text("offered_by_name", offeredByName)
        .text("expires_at", expiresAt)
        .flag("needs_account", needsAccount)
        .done();
}

} // namespace VornAPIKit

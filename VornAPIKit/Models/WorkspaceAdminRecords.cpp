/*
 * Turns workspace, invitation and business profile JSON into records and back, and builds the
 * checked bodies that a save sends. Each decode reads its fields by key through a WireReader,
 * while toWire writes them out through a WireWriter; the envelopes are only read.
 * WorkspaceProfile::body and WorkspaceEdit::body stand apart from toWire: they normalise what was
 * entered and throw a 400 VornError before returning anything if a value is refused. Both rely on
 * WorkspaceEdit::isHexColor for colours, and the weekday list from days() decides which hours are
 * kept, written and sent.
 */
#include "VornAPIKit/Models/AccountRecords.h"

#include "VornAPIKit/Core/TextRules.h"
#include "VornAPIKit/Core/VornError.h"
#include "VornAPIKit/Models/WireRecord.h"

#include <algorithm>

namespace VornAPIKit {

// --- Roles ---

const QStringList &WorkspaceRole::menu()
{
    // Built once, on the first call, so the returned reference stays valid for later callers.
    static const QStringList roles{admin, member, readOnly};
    return roles;
}

QString WorkspaceRole::word(const std::optional<QString> &role, bool isOwner)
{
    // Ownership is tested before the role, so an owner whose role is "ADMIN" still reads "Owner".
    if (isOwner)
        return QStringLiteral("Owner");
    // A missing role becomes empty text and matches neither comparison, so it ends at "Member"
    // just as an unknown word does; "read_only" becomes "READ_ONLY" and gives "Viewer".
    const QString upper = role.value_or(QString()).toUpper();
    if (upper == admin)
        return QStringLiteral("Admin");
    if (upper == readOnly)
        return QStringLiteral("Viewer");
    return QStringLiteral("Member");
}

// --- Workspaces and invitations ---

WorkspaceDetail WorkspaceDetail::decode(const JSONDecoder &decoder)
{
    const WireReader r(decoder);
    // The values are matched to the struct by position, not by key. Neighbours such as description
    // and color have the same type, so swapping two lines would still compile and put each text in
    // the wrong field. A new field must take the same place here as in the struct.
    return {r.text("id"),
            r.text("name", QString()),
            r.optionalText("description"),
            r.optionalText("color"),
            r.optionalText("image_url"),
            r.optionalText("kind"),
            r.flag("is_personal", false),
            r.optionalText("role"),
            r.flag("is_owner", false),
            r.optionalText("owner_id"),
            r.optionalInteger("member_count"),
            r.optionalInteger("max_members"),
            r.optionalText("plan"),
            r.optionalText("created_at")};
}

nlohmann::ordered_json WorkspaceDetail::toWire() const
{
    // The order of these calls sets the order of the keys, because ordered_json keeps insertion
    // order. It differs from the struct's order, so it cannot be copied into decode.
    return WireWriter()
        .text("id", id)
        .text("name", name)
        .text("description", description)
        .text("color", color)
        .text("kind", kind)
        .text("role", role)
        .text("plan", plan)
        .text("image_url", imageUrl)
        .flag("is_personal", isPersonal)
        .flag("is_owner", isOwner)
        .text("owner_id", ownerId)
        .integer("member_count", memberCount)
        .integer("max_members", maxMembers)
        .text("created_at", createdAt)
        .done();
}

WorkspaceInvite WorkspaceInvite::decode(const JSONDecoder &decoder)
{
    const WireReader r(decoder);
    // The fallbacks for role and status repeat the struct's own initial values, so an answer
    // without them equals a freshly made invitation in those two fields. Change both places
    // together.
    return {r.text("id"),
            r.text("email", QString()),
            r.text("role", WorkspaceRole::member),
            r.optionalText("invited_by"),
            r.optionalText("invited_by_name"),
            r.text("status", QStringLiteral("pending")),
            r.optionalText("expires_at"),
            r.optionalText("created_at")};
}

nlohmann::ordered_json WorkspaceInvite::toWire() const
{
    return WireWriter()
        .text("id", id)
        .text("email", email)
        .text("role", role)
        .text("status", status)
        .text("invited_by", invitedBy)
        .text("invited_by_name", invitedByName)
        .text("expires_at", expiresAt)
        .text("created_at", createdAt)
        .done();
}

InvitePreview InvitePreview::decode(const JSONDecoder &decoder)
{
    const WireReader r(decoder);
    return {r.record<SwitchedWorkspace>("workspace"), r.text("email", QString()), r.text("role", WorkspaceRole::member),
            r.optionalText("invited_by_name"),        r.optionalText("expires_at"), r.flag("needs_account", false)};
}

nlohmann::ordered_json InvitePreview::toWire() const
{
    return WireWriter()
        .record("workspace", workspace)
        .text("email", email)
        .text("role", role)
        .text("invited_by_name", invitedByName)
        .text("expires_at", expiresAt)
        .flag("needs_account", needsAccount)
        .done();
}

WorkspaceImage WorkspaceImage::decode(const JSONDecoder &decoder)
{
    const WireReader r(decoder);
    return {r.optionalText("id"), r.optionalText("image_url")};
}

nlohmann::ordered_json WorkspaceImage::toWire() const
{
    return WireWriter().text("id", id).text("image_url", imageUrl).done();
}

WorkspaceDeleted WorkspaceDeleted::decode(const JSONDecoder &decoder)
{
    const WireReader r(decoder);
    // The flag falls back to true, so an answer that leaves out "deleted" still counts as a
    // deletion; WorkspaceLeft treats "left" the same way.
    return {r.flag("deleted", true), r.text("id", QString()), r.optionalText("purge_after"),
            r.optionalText("current_workspace_id")};
}

nlohmann::ordered_json WorkspaceDeleted::toWire() const
{
    return WireWriter()
        .flag("deleted", deleted)
        .text("id", id)
        .text("purge_after", purgeAfter)
        .text("current_workspace_id", currentWorkspaceId)
        .done();
}

WorkspaceLeft WorkspaceLeft::decode(const JSONDecoder &decoder)
{
    const WireReader r(decoder);
    return {r.flag("left", true), r.optionalText("current_workspace_id")};
}

nlohmann::ordered_json WorkspaceLeft::toWire() const
{
    return WireWriter().flag("left", left).text("current_workspace_id", currentWorkspaceId).done();
}

WorkspaceTransfer WorkspaceTransfer::decode(const JSONDecoder &decoder)
{
    const WireReader r(decoder);
    return {r.text("id"), r.text("owner_id")};
}

nlohmann::ordered_json WorkspaceTransfer::toWire() const
{
    return WireWriter().text("id", id).text("owner_id", ownerId).done();
}

// --- Business profiles ---

WorkspaceDayHours WorkspaceDayHours::decode(const JSONDecoder &decoder)
{
    const WireReader r(decoder);
    return {r.optionalText("open"), r.optionalText("close"), r.flag("closed", false)};
}

nlohmann::ordered_json WorkspaceDayHours::toWire() const
{
    // Closed wins over any times: a day holding "09:00", "17:00" and closed loses both times here,
    // and decoding the result does not give an equal record back.
    if (closed)
        return WireWriter().flag("closed", true).done();
    return WireWriter().text("open", open).text("close", close).done();
}

const QStringList &WorkspaceProfile::days()
{
    // The lower-case spelling matters: these keys are compared exactly, so "Mon" is not a day.
    // Their order is also the order in which toWire and body write the hours.
    static const QStringList keys{QStringLiteral("mon"), QStringLiteral("tue"), QStringLiteral("wed"),
                                  QStringLiteral("thu"), QStringLiteral("fri"), QStringLiteral("sat"),
                                  QStringLiteral("sun")};
    return keys;
}

bool WorkspaceProfile::isEmpty() const
{
    // Tests whether a text is present, not whether it has content: a tagline holding "" makes the
    // profile non-empty. A present but empty hours map still counts as nothing.
    return !businessName && !tagline && !email && !phone && !address && !accent && !timezone &&
           (!hours || hours->empty());
}

WorkspaceProfile WorkspaceProfile::decode(const JSONDecoder &decoder)
{
    const WireReader r(decoder);
    WorkspaceProfile p;
    p.businessName = r.optionalText("business_name");
    p.tagline = r.optionalText("tagline");
    p.email = r.optionalText("email");
    p.phone = r.optionalText("phone");
    p.address = r.optionalText("address");
    if (r.has("hours")) {
        const JSONDecoder hours = r.at("hours");
        const WireReader byDay(hours); // an object, or the profile fails
        std::map<QString, WorkspaceDayHours> kept;
        // A named local keeps the members alive for the whole loop, since items() only refers to
        // the object it walks.
        const nlohmann::json members = hours.json();
        for (const auto &[key, value] : members.items()) {
            const QString day = QString::fromStdString(key);
            // Every member must be a day, even one that is dropped for its key.
            const WorkspaceDayHours read = WorkspaceDayHours::decode(hours.member(day));
            if (days().contains(day))
                kept[day] = read;
        }
        // The map is set only when a weekday was kept, so {"Mon": {...}} leaves hours without a
        // value rather than with an empty map.
        if (!kept.empty())
            p.hours = std::move(kept);
    }
    p.accent = r.optionalText("accent");
    p.timezone = r.optionalText("timezone");
    return p;
}

nlohmann::ordered_json WorkspaceProfile::toWire() const
{
    WireWriter w;
    w.text("tagline", tagline).text("email", email).text("phone", phone).text("address", address);
    if (hours) {
        nlohmann::ordered_json byDay = nlohmann::ordered_json::object();
        // Walking days() instead of the map gives Monday first; the map itself sorts by text and
        // would begin with "fri". Keys outside the list are never looked up, so they are not
        // written.
        for (const QString &day : days())
            if (const auto it = hours->find(day); it != hours->end())
                byDay[day.toStdString()] = it->second.toWire();
        w.value("hours", std::move(byDay));
    }
    return w.text("accent", accent).text("timezone", timezone).text("business_name", businessName).done();
}

namespace {

// White space runs become one space; nothing at either end.
QString tidied(const std::optional<QString> &text)
{
    return text.value_or(QString()).simplified();
}

nlohmann::ordered_json textOrNull(const QString &text)
{
    // Null and empty strings both count as empty here, so either becomes a JSON null.
    return text.isEmpty() ? nlohmann::ordered_json(nullptr) : nlohmann::ordered_json(text.toStdString());
}

bool hasWhiteSpace(const QString &text)
{
    return std::any_of(text.begin(), text.end(), [](QChar c) { return c.isSpace(); });
}

} // namespace

nlohmann::ordered_json WorkspaceProfile::body() const
{
    const QString mail = tidied(email);
    if (!mail.isEmpty()) {
        const QStringList pieces = mail.split(u'@');
        // Needs exactly one "@", something before it, and a domain with a dot that is neither
        // first nor last: "b.co" fits, while "b", ".co" and "b." do not. A blank e-mail skips this
        // check and goes out as null.
        const bool fits = pieces.size() == 2 && !pieces[0].isEmpty() && pieces[1].contains(u'.') &&
                          !pieces[1].startsWith(u'.') && !pieces[1].endsWith(u'.');
        if (!fits)
            throw VornError::rejected(400, QStringLiteral("invalid_profile"));
    }
    const QString colour = tidied(accent);
    // The accent is checked in the case it was typed and lower-cased only when written, so
    // "#12AB9F" passes and is sent as "#12ab9f".
    if (!colour.isEmpty() && !WorkspaceEdit::isHexColor(colour))
        throw VornError::rejected(400, QStringLiteral("invalid_profile"));

    nlohmann::ordered_json byDay = nlohmann::ordered_json::object();
    if (hours) {
        for (const QString &day : days()) {
            const auto it = hours->find(day);
            if (it == hours->end())
                continue;
            const WorkspaceDayHours &hoursOfDay = it->second;
            // Closed is tested first, so leftover times on a closed day are not sent. An open day
            // needs both times: with "09:00" and no closing time it is left out without an error.
            // If no day remains, byDay stays empty and null is sent for the hours.
            if (hoursOfDay.closed)
                byDay[day.toStdString()] = {{"closed", true}};
            else if (hoursOfDay.open && hoursOfDay.close && !hoursOfDay.open->isEmpty() && !hoursOfDay.close->isEmpty())
                byDay[day.toStdString()] = {{"open", hoursOfDay.open->toStdString()},
                                            {"close", hoursOfDay.close->toStdString()}};
        }
    }
    return WireWriter()
        .value("business_name", textOrNull(tidied(businessName)))
        .value("tagline", textOrNull(tidied(tagline)))
        .value("email", textOrNull(mail))
        .value("phone", textOrNull(tidied(phone)))
        .value("address", textOrNull(tidied(address)))
        .value("hours", byDay.empty() ? nlohmann::ordered_json(nullptr) : byDay)
        .value("accent", textOrNull(colour.toLower()))
        .value("timezone", textOrNull(tidied(timezone)))
        .done();
}

MemberEnvelope MemberEnvelope::decode(const JSONDecoder &decoder)
{
    return {WireReader(decoder).record<WorkspaceMember>("member")};
}

InvitesEnvelope InvitesEnvelope::decode(const JSONDecoder &decoder)
{
    return {WireReader(decoder).list<WorkspaceInvite>("invites")};
}

InviteEnvelope InviteEnvelope::decode(const JSONDecoder &decoder)
{
    return {WireReader(decoder).record<WorkspaceInvite>("invite")};
}

AcceptedInviteEnvelope AcceptedInviteEnvelope::decode(const JSONDecoder &decoder)
{
    // Reads a full Workspace, with role and personal flag, where InvitePreview holds the smaller
    // SwitchedWorkspace.
    return {WireReader(decoder).record<Workspace>("workspace")};
}

// --- Edit rules ---

nlohmann::ordered_json WorkspaceEdit::body(const std::optional<QString> &name, const std::optional<QString> &color,
                                           const std::optional<QString> &description)
{
    WireWriter w;
    // A field that was not given adds no key, which keeps "leave unchanged" apart from "set to
    // blank". A given but blank name is refused.
    if (name) {
        const QString trimmed = name->trimmed();
        // Length is measured after trimming, in graphemes rather than UTF-16 units: 100 pass and
        // 101 are refused, and spaces at the ends do not count.
        if (trimmed.isEmpty() || graphemeCount(trimmed) > nameMax)
            throw VornError::rejected(400, QStringLiteral("invalid_name"));
        w.text("name", trimmed);
    }
    if (color) {
        const QString trimmed = color->trimmed();
        // Blank is let through before the colour test, since isHexColor refuses empty text. Unlike
        // a name, a colour or description may therefore be given as blank.
        if (!trimmed.isEmpty() && !isHexColor(trimmed))
            throw VornError::rejected(400, QStringLiteral("invalid_color"));
        w.text("color", trimmed);
    }
    if (description) {
        const QString trimmed = description->trimmed();
        if (graphemeCount(trimmed) > descriptionMax)
            throw VornError::rejected(400, QStringLiteral("bad_request"));
        w.text("description", trimmed);
    }
    return w.done();
}

bool WorkspaceEdit::isEmail(const QString &text)
{
    const QStringList pieces = text.split(u'@');
    if (pieces.size() != 2 || pieces[0].isEmpty() || hasWhiteSpace(text))
        return false;
    const QString &domain = pieces[1];
    const qsizetype dot = domain.lastIndexOf(u'.');
    // For the domain "b.co" the dot is at 1 and the size is 4, so 1 < 3 holds. No dot gives -1 and
    // fails the first test; "bc." has its dot at 2, which is not below 2.
    return dot > 0 && dot < domain.size() - 1;
}

bool WorkspaceEdit::isHexColor(const QString &text)
{
    // The size test must come first: it guards at(0) and begin() + 1 against empty text. "#12AB9f"
    // passes; "#fff" fails with size 4.
    return text.size() == 7 && text.at(0) == u'#' && std::all_of(text.begin() + 1, text.end(), isHexDigit);
}

} // namespace VornAPIKit

/*
 * Reads domain and site answers from JSON into plain records, writes them back, and tidies and
 * checks domain names typed by a user. A typed name should pass through normalize before isValid,
 * which strips no scheme, path or trailing dot itself. The domain records are layered:
 * VornDomainStatus decodes a VornDomain from its own object, and VornDomainDetail decodes a status
 * from that same object, then lets make derive the state, certificate and permissions it was not
 * given. toWire mirrors this by merging the inner record's keys into the outer object.
 */
#include "VornAPIKit/Models/AppRecords.h"

#include "VornAPIKit/Models/WireRecord.h"

namespace VornAPIKit {

// --- Custom domains ---

QString VornDomain::normalize(const QString &typed)
{
    // QString trims exactly the Unicode separators, U+0009…U+000D and U+0085, and lower-cases
    // with the full mapping of its own tables, whatever the process locale says.
    QString name = typed.trimmed().toLower();
    if (name.startsWith(u"https://"))
        name.remove(0, 8);
    else if (name.startsWith(u"http://"))
        name.remove(0, 7);
    if (const qsizetype slash = name.indexOf(u'/'); slash >= 0)
        name.truncate(slash);
    // Runs after the path is gone, so the dot in "example.com./shop" is at the end by now. A text
    // of nothing but dots ends up empty.
    while (name.endsWith(u'.'))
        name.chop(1);
    if (name.startsWith(u"www."))
        name.remove(0, 4);
    return name;
}

// Checks the form of the name only and looks nothing up. Upper-case letters pass, but letters
// outside ASCII do not, so an international name has to arrive in its "xn--" spelling.
bool VornDomain::isValid(const QString &name)
{
    // At least one dot is required, so "localhost" fails here. The size counts UTF-16 units, which
    // equals the character count for any name that can pass the ASCII test below.
    if (name.isEmpty() || name.size() > 253 || !name.contains(u'.'))
        return false;
    // split keeps empty parts, so "a..com", ".a.com" and "a.com." each yield an empty label and
    // fail. A hyphen may stand inside a label, as in "my-shop.com", but not at either end.
    for (const QStringView label : QStringView(name).split(u'.')) {
        if (label.isEmpty() || label.size() > 63 || label.startsWith(u'-') || label.endsWith(u'-'))
            return false;
        for (const QChar c : label) {
            // Plain code unit ranges are used because Unicode letter tests such as QChar::isLetter
            // would let "é" through. The halves of a surrogate pair fall outside the ranges as
            // well.
            const char16_t u = c.unicode();
            const bool allowed = (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z') || (u >= u'0' && u <= u'9') || u == u'-';
            if (!allowed)
                return false;
        }
    }
    return true;
}

VornDomain VornDomain::decode(const JSONDecoder &decoder)
{
    const WireReader r(decoder);
    VornDomain domain{r.text("id"),
                      r.text("domain_name"),
                      r.text("status"),
                      r.text("cert_status"),
                      r.flag("dns_verified"),
                      r.optionalText("site_id"),
                      r.optionalText("app_id"),
                      r.optionalText("site_name"),
                      r.optionalText("app_name"),
                      {}};
    // Never fails: anything unreadable is the default.
    if (r.has("permissions"))
        domain.permissions = Permissions::decode(r.at("permissions"));
    return domain;
}

nlohmann::ordered_json VornDomain::toWire() const
{
    return WireWriter()
        .text("id", id)
        .text("domain_name", domainName)
        .text("status", status)
        .text("cert_status", certStatus)
        .flag("dns_verified", dnsVerified)
        .text("site_id", siteId)
        .text("app_id", appId)
        .text("site_name", siteName)
        .text("app_name", appName)
        .value("permissions", permissionsWire(permissions))
        .done();
}

VornDnsRecord VornDnsRecord::decode(const JSONDecoder &decoder)
{
    const WireReader r(decoder);
    return {r.text("record_type"), r.text("name"), r.text("value")};
}

nlohmann::ordered_json VornDnsRecord::toWire() const
{
    return WireWriter().text("record_type", recordType).text("name", name).text("value", value).done();
}

bool VornDomainStatus::isConnected() const
{
    // The certificate counts only when its arm is enabled. An active domain whose certificate is
    // still "pending" is connected with certArmEnabled false, and not connected with it true.
    return status() == u"active" && (certStatus() == u"issued" || !certArmEnabled);
}

VornDomainStatus VornDomainStatus::decode(const JSONDecoder &decoder)
{
    const WireReader r(decoder);
    VornDomainStatus status;
    // The domain's keys sit at the same level as the status's own, so both are read from one
    // decoder; toWire puts them back with merge.
    status.domain = VornDomain::decode(decoder);
    status.kind = r.text("kind", QStringLiteral("apex"));
    // The nested decoder gets a local of its own so that it lives as long as the reader built on
    // it.
    const JSONDecoder dnsDecoder = r.at("dns");
    const WireReader dns(dnsDecoder);
    status.expected = dns.list<VornDnsRecord>("expected");
    status.observed = dns.list<VornDnsRecord>("observed");
    // This is the "verified" inside "dns", kept apart from the domain's own "dns_verified", which
    // stateFor uses.
    status.verified = dns.flag("verified", false);
    status.checkedAt = dns.optionalText("checked_at");
    status.registrarGuess = r.optionalText("registrar_guess");
    status.nextCheckAt = r.optionalText("next_check_at");
    status.lastError = r.optionalText("last_error");
    // With the fallback of false, isConnected goes by the status word alone.
    status.certArmEnabled = r.flag("cert_arm_enabled", false);
    status.createdAt = r.optionalText("created_at");
    status.paused = r.flag("paused", false);
    return status;
}

// The domain's own keys first, then the DNS view beside them in one object.
nlohmann::ordered_json VornDomainStatus::toWire() const
{
    nlohmann::ordered_json dns = WireWriter()
                                     .records("expected", expected)
                                     .records("observed", observed)
                                     .flag("verified", verified)
                                     .text("checked_at", checkedAt)
                                     .done();
    return WireWriter()
        .merge(domain.toWire())
        .text("kind", kind)
        .value("dns", std::move(dns))
        .text("registrar_guess", registrarGuess)
        .text("next_check_at", nextCheckAt)
        .text("last_error", lastError)
        .flag("cert_arm_enabled", certArmEnabled)
        .text("created_at", createdAt)
        .flag("paused", paused)
        .done();
}

DomainsEnvelope DomainsEnvelope::decode(const JSONDecoder &decoder)
{
    return {WireReader(decoder).list<VornDomain>("domains")};
}

VornDomainApp VornDomainApp::decode(const JSONDecoder &decoder)
{
    const WireReader r(decoder);
    VornDomainApp app{r.text("id"), r.text("name", {}), {}};
    // The name has to be read first because it stands in for a missing title: id "7" with name
    // "shop" gives the title "shop".
    app.title = r.text("title", app.name);
    return app;
}

nlohmann::ordered_json VornDomainApp::toWire() const
{
    return WireWriter().text("id", id).text("name", name).text("title", title).done();
}

// Stands in when an answer has no certificate record. The status word and arm flag come from the
// domain status; attempts start at zero, and the check time and last error stay unset. The limit
// of 8 matches the fallback in decode, so the two should change together.
VornDomainCert VornDomainCert::fallback(const VornDomainStatus &status)
{
    return {status.certStatus(), 0, std::nullopt, std::nullopt, status.certArmEnabled, 8};
}

VornDomainCert VornDomainCert::decode(const JSONDecoder &decoder)
{
    const WireReader r(decoder);
    return {r.text("status", QStringLiteral("none")), r.lenientInteger("attempts", 0), r.lenientText("checked_at"),
            r.lenientText("last_error"),               r.lenientFlag("arm_enabled", false), r.lenientInteger("max_attempts", 8)};
}

nlohmann::ordered_json VornDomainCert::toWire() const
{
    return WireWriter()
        .text("status", status)
        .integer("attempts", attempts)
        .text("checked_at", checkedAt)
        .text("last_error", lastError)
        .flag("arm_enabled", armEnabled)
        .integer("max_attempts", maxAttempts)
        .done();
}

VornDomainCheck VornDomainCheck::decode(const JSONDecoder &decoder)
{
    const WireReader r(decoder);
    return {r.flag("ran"), r.optionalText("next_allowed_at")};
}

nlohmann::ordered_json VornDomainCheck::toWire() const
{
    return WireWriter().flag("ran", ran).text("next_allowed_at", nextAllowedAt).done();
}

// "active" wins whatever dnsVerified says; for any other status the flag picks "pending" or
// "unverified". The certificate plays no part here, so an active domain awaiting one is
// "connected" in this wording while isConnected can still answer false.
QString VornDomainDetail::stateFor(const QString &status, bool dnsVerified)
{
    if (status == u"active")
        return QStringLiteral("connected");
    return dnsVerified ? QStringLiteral("pending") : QStringLiteral("unverified");
}

// Puts a detail together from a status and optional extras. A given state, certificate or
// permissions value is taken as it is; a missing one is worked out from the status.
VornDomainDetail VornDomainDetail::make(VornDomainStatus status, std::optional<QString> state,
                                        std::optional<VornDomainApp> app, std::optional<QString> dnsVerifiedAt,
                                        std::optional<VornDomainCert> cert, std::optional<QString> createdBy,
                                        std::optional<VornDomainCheck> check, std::optional<Permissions> permissions)
{
    VornDomainDetail detail;
    detail.state = state ? *state : stateFor(status.status(), status.domain.dnsVerified);
    detail.cert = cert ? *cert : VornDomainCert::fallback(status);
    detail.permissions = permissions ? *permissions : status.domain.permissions;
    // The status may be moved only now, since the three lines above still read from it.
    detail.status = std::move(status);
    detail.app = std::move(app);
    detail.dnsVerifiedAt = std::move(dnsVerifiedAt);
    detail.createdBy = std::move(createdBy);
    detail.check = std::move(check);
    return detail;
}

VornDomainDetail VornDomainDetail::decode(const JSONDecoder &decoder)
{
    const WireReader r(decoder);
    VornDomainStatus status = VornDomainStatus::decode(decoder);
    // Opened a second time for "verified_at", which VornDomainStatus does not read.
    const JSONDecoder dnsDecoder = r.at("dns");
    std::optional<Permissions> permissions;
    // Stays unset when the key is absent, which tells make to use the domain's permissions. The
    // test is on the key alone, so a key holding null counts as present.
    if (decoder.json().contains("permissions"))
        permissions = Permissions::decode(r.at("permissions"));
    return make(std::move(status), r.lenientText("state"), r.tolerantRecord<VornDomainApp>("app"),
                WireReader(dnsDecoder).lenientText("verified_at"), r.tolerantRecord<VornDomainCert>("cert"),
                r.lenientText("created_by"), r.tolerantRecord<VornDomainCheck>("check"), permissions);
}

// The status's object with the detail's keys added; "verified_at" joins the "dns" object, and the
// detail's permissions stand in the one "permissions" key the domain's own share.
nlohmann::ordered_json VornDomainDetail::toWire() const
{
    nlohmann::ordered_json object = status.toWire();
    // The key is added only when there is a time, so it is left out rather than written as null.
    // It has to go in before the merge below copies the object.
    if (dnsVerifiedAt)
        object["dns"]["verified_at"] = dnsVerifiedAt->toStdString();
    return WireWriter()
        .merge(object)
        .text("state", state)
        .record("app", app)
        .record("cert", cert)
        .text("created_by", createdBy)
        .record("check", check)
        .value("permissions", permissionsWire(permissions))
        .done();
}

// --- Sites ---

VornSite VornSite::decode(const JSONDecoder &decoder)
{
    const WireReader r(decoder);
    // "updated_display" is carried as display text and is not parsed as a date.
    return {r.text("id"),      r.text("name"),          r.flag("published"),      r.optionalText("public_slug"),
            r.text("palette"), r.integer("page_count"), r.text("updated_display")};
}

nlohmann::ordered_json VornSite::toWire() const
{
    return WireWriter()
        .text("id", id)
        .text("name", name)
        .flag("published", published)
        .text("public_slug", publicSlug)
        .text("palette", palette)
        .integer("page_count", pageCount)
        .text("updated_display", updatedDisplay)
        .done();
}

SiteUrls SiteUrls::decode(const JSONDecoder &decoder)
{
    const WireReader r(decoder);
    // The slug is read with text here, where VornSite reads the same key as optional.
    return {r.text("site_id"), r.text("public_slug"), r.text("public_url"), r.text("preview_url")};
}

nlohmann::ordered_json SiteUrls::toWire() const
{
    return WireWriter()
        .text("site_id", siteId)
        .text("public_slug", publicSlug)
        .text("public_url", publicUrl)
        .text("preview_url", previewUrl)
        .done();
}

SitePublishState SitePublishState::decode(const JSONDecoder &decoder)
{
    return {WireReader(decoder).flag("published")};
}

nlohmann::ordered_json SitePublishState::toWire() const
{
    return WireWriter().flag("published", published).done();
}

SitesEnvelope SitesEnvelope::decode(const JSONDecoder &decoder)
{
    return {WireReader(decoder).list<VornSite>("sites")};
}

} // namespace VornAPIKit

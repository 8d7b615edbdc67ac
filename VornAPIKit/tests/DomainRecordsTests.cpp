/*
 * Pins down how domain and site records are cleaned up, checked, read from JSON and written back.
 * The name tests call VornDomain::normalize and VornDomain::isValid directly, while the record
 * tests decode short JSON texts and then look at fields, derived answers such as isConnected, or
 * the keys written out. Decodes that must fail are listed beside those that must fall back to a
 * default, because the line between the two differs from field to field. The tests share no state,
 * but the lower-casing sweep takes its expected values from a Python run and cannot pass without
 * one.
 */
#include "VornAPIKit/Models/AppRecords.h"

#include "WireChecks.h"

#include <gtest/gtest.h>

using namespace VornAPIKit;
using namespace VornAPIKit::Test;

namespace {

QString repeated(QChar c, int count)
{
    return QString(count, c);
}

} // namespace

TEST(DomainNames, Normalize)
{
    const std::pair<QString, QString> cases[] = {
        {"", ""},
        {" \t\n ", ""},
        {"  HTTPS://WWW.Example.COM../path  ", "example.com"},
        {"http://", ""},
        {"https://http://site.com", "http:"},
        {"ftp://site.com", "ftp:"},
        {"www.", "www"},
        {"www.www.site.com", "www.site.com"},
        {"site.com:8080", "site.com:8080"},
        {"site.com /x", "site.com "},
        {u16(u"\u212Aelvin.example"), "kelvin.example"},
        {u16(u"\u2028example.com\u0085"), "example.com"},
        {"a.b", "a.b"},
    };
    for (const auto &[typed, normal] : cases)
        EXPECT_EQ(VornDomain::normalize(typed), normal) << typed.toStdString();
}

// Lower-casing is Unicode's full mapping, the same as Python's str.lower() for every code point
// (the Kelvin sign becomes "k", the dotted capital I becomes "i" and a combining dot).
TEST(DomainNames, LowerCasingAgreesWithPythonOverEveryCodePoint)
{
    // Only code points that change are printed, which keeps the answer small. Surrogates are left
    // out because they are not characters on their own.
    const QByteArray printed = runPython(QStringLiteral("import json, unicodedata\n"
                                                       "changed = {}\n"
                                                       "for cp in range(0x110000):\n"
                                                       "    if 0xD800 <= cp <= 0xDFFF: continue\n"
                                                       "    c = chr(cp)\n"
                                                       "    if c.lower() != c: changed[cp] = c.lower()\n"
                                                       "print(json.dumps({'version': unicodedata.unidata_version, 'changed': changed}))\n"));
    // Parsing empty output would throw, so a failed Python run stops the test here with a plain
    // failure.
    ASSERT_FALSE(printed.isEmpty());
    const nlohmann::json answer = nlohmann::json::parse(printed.toStdString());
    const nlohmann::json &changed = answer["changed"];
    // With a nearly empty map almost every letter would be expected to stay as it is, so the sweep
    // would report differences that say nothing about normalize.
    ASSERT_GT(changed.size(), 1000u);
    int differences = 0;
    for (char32_t cp = 0; cp < 0x110000; ++cp) {
        if (cp >= 0xD800 && cp <= 0xDFFF)
            continue;
        // Letters on both sides keep the trimming, the scheme and the cuts away from the one in the middle.
        if (cp == U'/' || cp == U'.')
            continue;
        // A code point above U+FFFF takes two UTF-16 units, so the string is built from the whole
        // code point and not from one QChar.
        const QString one = QString::fromUcs4(&cp, 1);
        // JSON object keys are text, so the integer keys from Python arrive as decimal strings:
        // U+0041 is looked up as "65".
        const auto found = changed.find(std::to_string(uint32_t(cp)));
        const QString lower = found == changed.end() ? one : QString::fromStdString(found->get<std::string>());
        // The counter moves only on a mismatch, because && stops before it otherwise. The first
        // ten mismatches are printed and the rest are just counted for the check after the loop.
        // The message carries Python's Unicode version, since two different Unicode tables can
        // disagree without any mistake in the mapping.
        if (VornDomain::normalize(u'a' + one + u'b') != u'a' + lower + u'b' && ++differences <= 10)
            ADD_FAILURE() << "U+" << std::hex << uint32_t(cp) << " (Python's Unicode "
                          << answer["version"].get<std::string>() << ")";
    }
    EXPECT_EQ(differences, 0);
    // One code point becomes two here, so a mapping done character for character would not pass.
    EXPECT_EQ(VornDomain::normalize(u16(u"\u0130")), u16(u"i\u0307"));
}

TEST(DomainNames, Validity)
{
    const QString label63 = repeated(u'a', 63);
    // Four labels of 63 and a last of 1: 4 * 64 + 1 = 257; trim to the limits around 253.
    const QString name253 = label63 + u'.' + label63 + u'.' + label63 + u'.' + repeated(u'b', 61);
    // Three labels of 63 with their dots take 3 * 64 = 192, and 61 more make 253. The refused row
    // below adds one "b", which makes the last label 62, still a legal label, so that row fails on
    // total length alone.
    ASSERT_EQ(name253.size(), 253);
    // A valid name has at least two labels of 1 to 63 ASCII letters, digits or hyphens, with no
    // hyphen at either end of a label. isValid does not normalise for the caller: a trailing dot
    // or a port makes it answer false, though upper case is accepted.
    const std::pair<QString, bool> cases[] = {
        {"", false},
        {"a.b", true},
        {"localhost", false},
        {name253, true},
        {name253 + u'b', false},
        {label63 + ".com", true},
        {label63 + "a.com", false},
        {".a.com", false},
        {"a.com.", false},
        {"a..com", false},
        {"-a.com", false},
        {"a-.com", false},
        {"a--b.com", true},
        {"123.456", true},
        {"Upper.Case", true},
        {"a_b.com", false},
        {"a b.com", false},
        {"*.a.com", false},
        {u16(u"caf\u00e9.com"), false},
        {"site.com:8080", false},
    };
    for (const auto &[name, valid] : cases)
        EXPECT_EQ(VornDomain::isValid(name), valid) << name.toStdString();
    // The Kelvin sign passes once normalised.
    EXPECT_TRUE(VornDomain::isValid(VornDomain::normalize(u16(u"\u212A.example"))));
}

TEST(DomainRecords, DomainsAndTheirStatus)
{
    // The fragment has no braces, so each case below can add its own fields before closing the
    // object.
    const char *domain = R"("id": "d1", "domain_name": "a.com", "status": "active", "cert_status": "pending", "dns_verified": true)";
    const QByteArray status = QByteArray("{") + domain + R"(, "dns": {"expected": [], "observed": []}})";
    const VornDomainStatus read = JSONDecoder::decode<VornDomainStatus>(status);
    EXPECT_EQ(read.kind, "apex");
    // The row says dns_verified is true, yet verified stays false: it is a field of its own and is
    // not filled from the other.
    EXPECT_FALSE(read.verified);
    EXPECT_EQ(read.domain.permissions, Permissions{});
    EXPECT_TRUE(read.isConnected()); // not armed: connected without a certificate

    // An active status is needed in every case. Once the certificate is armed it must be issued as
    // well, so active with pending connects only while unarmed.
    struct Connected {
        const char *status, *cert;
        bool armed, connected;
    } connections[] = {{"active", "pending", true, false}, {"active", "pending", false, true},
                       {"pending", "issued", false, false}, {"active", "issued", true, true}};
    for (const Connected &c : connections) {
        VornDomainStatus s = read;
        s.domain.status = c.status;
        s.domain.certStatus = c.cert;
        s.certArmEnabled = c.armed;
        EXPECT_EQ(s.isConnected(), c.connected) << c.status << ' ' << c.cert << ' ' << c.armed;
    }

    // The dns object is required, and so is each of its two lists: leaving out "observed" fails
    // the whole status.
    EXPECT_TRUE(failsToDecode<VornDomainStatus>((QByteArray("{") + domain + "}").constData()));
    EXPECT_TRUE(failsToDecode<VornDomainStatus>((QByteArray("{") + domain + R"(, "dns": {"expected": []}})").constData()));
    // Permissions are tolerant where dns is not. Missing, null or a number all give the default
    // set, and the rest of the record is still read.
    for (const char *permissions : {"", R"(, "permissions": null)", R"(, "permissions": 5)"}) {
        const VornDomain d = JSONDecoder::decode<VornDomain>(QByteArray("{") + domain + permissions + "}");
        EXPECT_EQ(d.permissions, Permissions{}) << permissions;
        EXPECT_EQ(d.domainName, "a.com");
    }
    // One incomplete domain fails the whole list; it is not skipped.
    EXPECT_TRUE(failsToDecode<DomainsEnvelope>(R"({"domains": [{"id": "d1"}]})"));
    const VornDomain d = JSONDecoder::decode<VornDomain>(QByteArray("{") + domain + R"(, "app_id": "a-1"})");
    // permissions is written although the JSON had none, while app_id appears here because this
    // record has one.
    expectWrittenAs<VornDomain>({{d, {"id", "domain_name", "status", "cert_status", "dns_verified", "app_id", "permissions"}}});
    expectWrittenAs<VornDnsRecord>({{{"CNAME", "www", "edge.example"}, {"record_type", "name", "value"}}});
}

TEST(DomainRecords, DetailFallsBackFieldByField)
{
    // Whatever is passed as the last argument must start with a comma, as it is pasted in before
    // the closing brace. The pending certificate and the armed flag are the same for every call,
    // and the fallback certificate below relies on them.
    const auto detail = [](const char *domainStatus, bool verified, const char *more) {
        return JSONDecoder::decode<VornDomainDetail>(
            QByteArray(R"({"id": "d1", "domain_name": "a.com", "cert_status": "pending", "cert_arm_enabled": true, "status": ")")
            + domainStatus + R"(", "dns_verified": )" + (verified ? "true" : "false")
            + R"(, "dns": {"expected": [], "observed": []})" + more + "}");
    };
    // Without a usable state, an active status gives "connected", even with DNS unverified and an
    // armed certificate still pending. Otherwise dns_verified chooses between "pending" and
    // "unverified".
    EXPECT_EQ(detail("active", false, "").state, "connected");
    EXPECT_EQ(detail("pending", true, "").state, "pending");
    EXPECT_EQ(detail("pending", false, "").state, "unverified");
    EXPECT_EQ(detail("pending", false, R"(, "state": 4)").state, "unverified");
    // An unknown word is kept as it came; only a missing value or one of the wrong type is
    // derived.
    EXPECT_EQ(detail("pending", false, R"(, "state": "odd")").state, "odd");

    // Status and armed flag come from the domain row, the other members from defaults.
    const VornDomainCert fallback{"pending", 0, std::nullopt, std::nullopt, true, 8};
    EXPECT_EQ(detail("pending", false, "").cert, fallback);
    // A status of the wrong type discards the certificate object in favour of the row. An empty
    // object still counts as a certificate and gets "none" and unarmed, and bad attempts merely
    // become 0 while the other members are kept.
    EXPECT_EQ(detail("pending", false, R"(, "cert": {"status": 3})").cert, fallback);
    EXPECT_EQ(detail("pending", false, R"(, "cert": {})").cert, (VornDomainCert{"none", 0, {}, {}, false, 8}));
    EXPECT_EQ(detail("pending", false, R"(, "cert": {"attempts": "2", "status": "failed", "arm_enabled": true})").cert,
              (VornDomainCert{"failed", 0, {}, {}, true, 8}));

    // The third member repeats the name when the JSON gives nothing else for it. Without an id
    // there is no app at all, but the detail still decodes.
    EXPECT_EQ(detail("p", false, R"(, "app": {"id": "a", "name": "Shop"})").app, (VornDomainApp{"a", "Shop", "Shop"}));
    EXPECT_EQ(detail("p", false, R"(, "app": {"id": "a"})").app, (VornDomainApp{"a", "", ""}));
    EXPECT_FALSE(detail("p", false, R"(, "app": {"name": "Shop"})").app);
    EXPECT_FALSE(detail("p", false, R"(, "check": {"next_allowed_at": "x"})").check);
    EXPECT_FALSE(detail("p", false, "").dnsVerifiedAt);
    EXPECT_TRUE(failsToDecode<VornDomainDetail>(R"({"id": "d1", "domain_name": "a.com", "status": "p", "cert_status": "n", "dns_verified": false})"));
    EXPECT_TRUE(failsToDecode<VornDomainDetail>(R"({"id": "d1", "status": "p", "cert_status": "n", "dns_verified": false, "dns": {"expected": [], "observed": []}})"));

    // Connected reads the domain row and the status, never the certificate field.
    const VornDomainDetail active =
        JSONDecoder::decode<VornDomainDetail>(R"({"id": "d1", "domain_name": "a.com", "status": "active", "cert_status": "pending",
            "dns_verified": true, "cert_arm_enabled": false, "dns": {"expected": [], "observed": []}, "cert": {"arm_enabled": true}})");
    // Reading arm_enabled from the cert object would demand an issued certificate and turn this
    // answer to false.
    EXPECT_TRUE(active.isConnected());

    // A retry needs an armed certificate whose status is "failed" or "none"; pending and issued
    // ones are refused.
    struct Retry {
        bool armed;
        const char *status;
        bool canRetry;
    } retries[] = {{false, "failed", false}, {true, "failed", true}, {true, "none", true}, {true, "pending", false}, {true, "issued", false}};
    for (const Retry &r : retries)
        EXPECT_EQ((VornDomainCert{r.status, 0, {}, {}, r.armed, 8}).canRetry(), r.canRetry) << r.status;
}

TEST(SiteRecords, SitesAndPublishing)
{
    const VornSite site = decodeText<VornSite>(
        R"({"id": "s1", "name": "Launch", "published": false, "public_slug": null, "palette": "ocean", "page_count": 2, "updated_display": "Sep 16, 2026"})");
    EXPECT_FALSE(site.publicSlug);
    // The null slug is left out of the written object instead of being written as null.
    expectWrittenAs<VornSite>({{site, {"id", "name", "published", "palette", "page_count", "updated_display"}}});
    // The count "2" is text and is not converted to a number, so this one site fails the whole
    // list.
    EXPECT_TRUE(failsToDecode<SitesEnvelope>(
        R"({"sites": [{"id": "s1", "name": "L", "published": false, "palette": "o", "page_count": "2", "updated_display": "x"}]})"));
    EXPECT_TRUE(failsToDecode<VornSite>(R"({"id": "s1", "name": "L", "published": false, "palette": "o", "page_count": 2})"));
    EXPECT_TRUE(failsToDecode<SiteUrls>(R"({"site_id": "s", "public_slug": "p", "public_url": "u"})"));
    EXPECT_TRUE(failsToDecode<SitePublishState>("{}"));
    expectWrittenAs<SiteUrls>({{{"s", "p", "u", "v"}, {"site_id", "public_slug", "public_url", "preview_url"}}});
}

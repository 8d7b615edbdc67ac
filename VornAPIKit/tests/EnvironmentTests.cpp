/*
 * Checks how the API base is chosen from three override sources, how request URLs are put together
 * and escaped, how image references resolve against a page, and which folder and keychain service
 * a build identifier leads to. The override cases run as a parameterised suite: one test body
 * turns a ResolveCase into an environment map, a settings file and a bundle map, then compares the
 * outcome with an expected base or with production. The URL cases are a table walked inside a
 * single test. Settings live in a temporary directory, so the user's own defaults play no part.
 */
#include "VornAPIKit/Config/VornEnvironment.h"
#include "VornAPIKit/Core/ImageURL.h"
#include "VornAPIKit/Core/VornHouse.h"

#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace VornAPIKit;

namespace {

// An empty optional leaves its source out altogether, which is a different case from a source
// holding an unusable value. The defaults and the bundle are QVariants so that a case can hold
// something other than text, such as the number 42.
struct ResolveCase {
    const char *name;
    std::optional<QString> environment;
    std::optional<QVariant> defaults;
    std::optional<QVariant> bundle;
    std::optional<QString> expectedBase; // nothing: production
};

class ResolveTest : public ::testing::TestWithParam<ResolveCase> {};

// The environment ranks ahead of the defaults, but an unacceptable value is passed over instead of
// ending the search: "localhost:8080" has no usable scheme, so the staging address in the defaults
// wins. Production is the answer when no source offers an acceptable base.
TEST_P(ResolveTest, PicksTheFirstAcceptableOverride)
{
    const ResolveCase &c = GetParam();
    QTemporaryDir dir;
    // Declared after the directory and therefore destroyed before it, so QSettings can still write
    // its file while the directory exists.
    QSettings settings(dir.filePath(QStringLiteral("defaults.ini")), QSettings::IniFormat);
    if (c.defaults)
        settings.setValue(VornEnvironment::overrideDefaultsKey, *c.defaults);
    std::map<QString, QString> environment;
    if (c.environment)
        environment[VornEnvironment::overrideEnvironmentKey] = *c.environment;
    QVariantMap bundle;
    if (c.bundle)
        bundle[VornEnvironment::overrideDefaultsKey] = *c.bundle;

    const VornEnvironment resolved = VornEnvironment::resolve(environment, &settings, bundle);
    if (c.expectedBase)
        EXPECT_EQ(resolved.apiBaseURL.toString(), *c.expectedBase);
    else
        EXPECT_EQ(resolved, VornEnvironment::production());
    // The web origin never follows an override.
    EXPECT_EQ(resolved.webOrigin, VornEnvironment::production().webOrigin);
}

// The lambda makes the case name part of the test name, so names must be unique here and consist
// of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Sources, ResolveTest,
    ::testing::Values(
        ResolveCase{"schemelessEnvironmentLosesToDefaults", QStringLiteral("localhost:8080"),
                    QVariant(QStringLiteral("https://staging.example.com:8443")), std::nullopt,
                    QStringLiteral("https://staging.example.com:8443")},
        ResolveCase{"environmentWins", QStringLiteral("https://env.example.com"),
                    QVariant(QStringLiteral("https://defaults.example.com")), std::nullopt,
                    QStringLiteral("https://env.example.com")},
        ResolveCase{"numberInBundleIsIgnored", std::nullopt, std::nullopt, QVariant(42), std::nullopt},
        ResolveCase{"bundleTextIsTaken", std::nullopt, std::nullopt, QVariant(QStringLiteral("https://bundle.example.com/")),
                    QStringLiteral("https://bundle.example.com/")},
        ResolveCase{"textWithSpaceIsNoURL", QStringLiteral("https://a b.example.com"), std::nullopt, std::nullopt, std::nullopt},
        // The bearer token travels to this base: plain http only on this machine.
        ResolveCase{"plainHttpElsewhereIsRefused", QStringLiteral("http://api.example.com"), std::nullopt, std::nullopt,
                    std::nullopt},
        ResolveCase{"plainHttpOnLoopbackIsTaken", QStringLiteral("http://127.0.0.1:9000"), std::nullopt, std::nullopt,
                    QStringLiteral("http://127.0.0.1:9000")},
        ResolveCase{"plainHttpOnLocalhostIsTaken", std::nullopt, QVariant(QStringLiteral("http://localhost:9000")),
                    std::nullopt, QStringLiteral("http://localhost:9000")},
        ResolveCase{"webSocketBaseIsRefused", QStringLiteral("wss://api.example.com"), std::nullopt, std::nullopt, std::nullopt},
        ResolveCase{"loopbackWebSocketBaseIsRefused", std::nullopt, QVariant(QStringLiteral("ws://127.0.0.1:9000")),
                    QVariant(QStringLiteral("ftp://127.0.0.1")), std::nullopt},
        ResolveCase{"nothingGivesProduction", std::nullopt, std::nullopt, std::nullopt, std::nullopt}),
    [](const auto &info) { return std::string(info.param.name); });

// The strings are UTF-8 bytes, and expected is the fully escaped form of the URL.
struct URLCase {
    const char *base;
    const char *path;
    QueryPairs query;
    const char *expected;
};

// A path is appended to the base's own path, not resolved against it: "/base/" plus "/api/x" keeps
// "/base". One slash joins the two, and just one trailing slash of the base is absorbed, so "//"
// plus "/x" gives "//x". A query already in the path stays in front, and the pairs follow in their
// order, repeated names included.
TEST(VornEnvironment, BuildsURLsFromPathAndQuery)
{
    const std::vector<URLCase> cases{
        {"https://api.example.com/", "api/docs", {}, "https://api.example.com/api/docs"},
        {"https://api.example.com", "x", {}, "https://api.example.com/x"},
        {"https://api.example.com/", "/api/search?scope=all", {{"q", "a b&c"}},
         "https://api.example.com/api/search?scope=all&q=a%20b%26c"},
        {"https://api.example.com/base/", "/api/x", {}, "https://api.example.com/base/api/x"},
        {"https://api.example.com", "/a?b=1", {{"c", "2"}}, "https://api.example.com/a?b=1&c=2"},
        {"https://api.example.com", "/k", {{"k", "1"}, {"k", "2"}}, "https://api.example.com/k?k=1&k=2"},
        {"https://api.example.com//", "/x", {}, "https://api.example.com//x"},
        // Letters of every script stay unescaped by encode(); on the wire they go as UTF-8 escapes.
        {"https://api.example.com", "/api/docs/Gr\xc3\xbc\xc3\x9f" "e", {{"q", "\xc3\xa4"}},
         "https://api.example.com/api/docs/Gr%C3%BC%C3%9Fe?q=%C3%A4"},
        // A raw space makes the URL unparsable: the base comes back.
        {"https://api.example.com/", "/a b", {}, "https://api.example.com/"},
    };
    for (const auto &c : cases) {
        // FullyEncoded is needed because the default text form of a QUrl shows letters such as ü
        // unescaped, which would hide the escapes being compared.
        const VornEnvironment environment{QUrl(QString::fromUtf8(c.base)), QUrl(QStringLiteral("https://web.example.com"))};
        EXPECT_EQ(environment.url(QString::fromUtf8(c.path), c.query).toString(QUrl::FullyEncoded), QString::fromUtf8(c.expected))
            << c.path;
    }
}

// The input is taken as plain text, so "%" itself is escaped. Encoding twice therefore changes the
// result: "/" becomes "%2F" and then "%252F".
TEST(VornEnvironment, EncodesEverythingButLettersMarksNumbersAndFourMarks)
{
    EXPECT_EQ(VornEnvironment::encode(QStringLiteral("/")), QStringLiteral("%2F"));
    EXPECT_EQ(VornEnvironment::encode(QStringLiteral(" ")), QStringLiteral("%20"));
    EXPECT_EQ(VornEnvironment::encode(QStringLiteral("+")), QStringLiteral("%2B"));
    EXPECT_EQ(VornEnvironment::encode(QStringLiteral("%?&=")), QStringLiteral("%25%3F%26%3D"));
    EXPECT_EQ(VornEnvironment::encode(QStringLiteral("ä-._~")), QStringLiteral("ä-._~"));
    EXPECT_EQ(VornEnvironment::encode(QStringLiteral("日本3")), QStringLiteral("日本3"));
    // An emoji is a symbol, not a letter, so each of its four UTF-8 bytes is escaped. In UTF-16 it
    // is a surrogate pair, which has to be judged as one code point.
    EXPECT_EQ(VornEnvironment::encode(QStringLiteral("😀")), QStringLiteral("%F0%9F%98%80"));
}

TEST(ImageURL, ResolvesReferencesAgainstABase)
{
    const QUrl base(QStringLiteral("https://cdn.example.com/media/page.html"));
    // By the usual rules an empty reference would resolve to the page itself; here a missing and
    // an empty one both give nothing.
    EXPECT_FALSE(ImageURL::resolve(std::nullopt, base));
    EXPECT_FALSE(ImageURL::resolve(QString(), base));
    EXPECT_EQ(ImageURL::resolve(QStringLiteral("data:image/png;base64,AAAA"), base)->toString(),
              QStringLiteral("data:image/png;base64,AAAA"));
    EXPECT_EQ(ImageURL::resolve(QStringLiteral("/img/a.png"), base)->toString(), QStringLiteral("https://cdn.example.com/img/a.png"));
    // A relative name replaces the last segment of the base, so "page.html" gives way to "b.png"
    // and "/media/" stays.
    EXPECT_EQ(ImageURL::resolve(QStringLiteral("b.png"), base)->toString(), QStringLiteral("https://cdn.example.com/media/b.png"));
    // A reference starting with two slashes brings its own host and takes just the scheme from the
    // base.
    EXPECT_EQ(ImageURL::resolve(QStringLiteral("//other.example.com/c.png"), base)->toString(),
              QStringLiteral("https://other.example.com/c.png"));
}

// An identifier outside the release list counts as a development build, while a missing or empty
// one does not.
TEST(VornHouse, DevelopmentBuildsGetTheirOwnFolderAndService)
{
    EXPECT_FALSE(VornHouse::isDev(std::nullopt));
    EXPECT_FALSE(VornHouse::isDev(QString()));
    EXPECT_EQ(VornHouse::folderName(QStringLiteral("com.example.tool")), QStringLiteral("vorn-dev"));
    EXPECT_EQ(VornHouse::keychainService(QStringLiteral("svc"), QStringLiteral("com.example.tool")), QStringLiteral("svc-dev"));
    // Walking the list itself covers an identifier added to it later without a change here.
    for (const QString &release : VornHouse::releaseBundleIdentifiers()) {
        EXPECT_EQ(VornHouse::folderName(release), QStringLiteral("vorn"));
        EXPECT_EQ(VornHouse::keychainService(QStringLiteral("svc"), release), QStringLiteral("svc"));
    }
    // A test runner is no application: it counts as a release build.
    EXPECT_EQ(VornHouse::folderName(), QStringLiteral("vorn"));
}

} // namespace

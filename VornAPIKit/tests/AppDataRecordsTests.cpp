/*
 * Checks the records and input rules of the app data service without a server. Queries, filters
 * and sign-in bodies are built from raw input, and badRequestCode turns each outcome into text:
 * the refusal's code, or empty text when the input was accepted, which is what "" means in the
 * tables. Answers go the other way, from JSON text into records, to show which keys are required
 * and which fall back to a default. The last test calls the unavailable service and expects HTTP
 * 404 from each call.
 */
#include "VornAPIKit/Models/AppDataRecords.h"
#include "VornAPIKit/Services/AppDataService.h"

#include "TestSupport.h"
#include "WireChecks.h"

#include <gtest/gtest.h>

using namespace VornAPIKit;
using namespace VornAPIKit::Test;

namespace {

// The code of a 400 refusal, or empty text when the call went through.
template<typename F>
QString badRequestCode(F &&call)
{
    try {
        call();
        return {};
    } catch (const VornError &error) {
        // These checks do not stop the helper, so a refusal of another kind is reported and its
        // text is still compared by the caller.
        EXPECT_EQ(error.kind(), VornError::Kind::rejected);
        EXPECT_EQ(error.status(), 400);
        return error.text();
    }
}

} // namespace

TEST(AppDataRecords, QueryItems)
{
    EXPECT_TRUE(AppDataQuery{}.pairs().empty());
    // The fields are filter, sort, limit and cursor, and the pairs come out in that order. A
    // filter of blanks is left out, while sort and cursor are trimmed, with the em space (U+2003)
    // counting as a blank.
    EXPECT_EQ((AppDataQuery{QStringLiteral("   "), u16(u"\u2003-date\t"), 1, QStringLiteral(" 50 ")}.pairs()),
              (QueryPairs{{"sort", "-date"}, {"limit", "1"}, {"cursor", "50"}}));
    EXPECT_EQ((AppDataQuery{QStringLiteral("spot=Blacks"), {}, 200, {}}.pairs()),
              (QueryPairs{{"filter", "spot=Blacks"}, {"limit", "200"}}));

    // An accepted sort is an optional sign and a name with at most one dot. The name may start
    // with a letter or underscore but not a digit, and the accented letter is refused.
    const std::pair<const char *, const char *> sorts[] = {
        {"+rating", ""}, {"spot.name", ""}, {"_x", ""},
        {"a.b.c", "invalid_sort"}, {"1st", "invalid_sort"}, {"-", "invalid_sort"}, {"date desc", "invalid_sort"},
        {"caf\xc3\xa9", "invalid_sort"}, {"a\nb", "invalid_sort"},
    };
    for (const auto &[sort, code] : sorts)
        EXPECT_EQ(badRequestCode([&] { AppDataQuery{{}, QString::fromUtf8(sort), {}, {}}.pairs(); }), code) << sort;
    // Both ends of the range 1 to 200 are accepted; 0 and 201 are the nearest refusals.
    for (const auto &[limit, code] : {std::pair<int64_t, const char *>{1, ""}, {200, ""}, {0, "invalid_limit"},
                                      {-5, "invalid_limit"}, {201, "invalid_limit"}})
        EXPECT_EQ(badRequestCode([&] { AppDataQuery{{}, {}, limit, {}}.pairs(); }), code) << limit;
    // Sort and limit are both bad here, and the sort is the one reported.
    EXPECT_EQ(badRequestCode([] { AppDataQuery{{}, QStringLiteral("x y"), 0, {}}.pairs(); }), "invalid_sort");
}

TEST(AppDataRecords, FilterBuilder)
{
    using Pairs = QList<std::pair<QString, QString>>;
    EXPECT_EQ(AppDataQuery::filterFrom({}), "");
    // A key may end in its own operator; a key without one gets "=". Conditions are joined by
    // commas in the order given.
    EXPECT_EQ(AppDataQuery::filterFrom(Pairs{{"spot", "Blacks"}, {"height>=", "3"}}), "spot=Blacks,height>=3");
    EXPECT_EQ(AppDataQuery::filterFrom(Pairs{{" rating ", "9"}}), "rating=9");
    EXPECT_EQ(AppDataQuery::filterFrom(Pairs{{"notes", ""}}), "notes=");
    // The value keeps its blanks, although the key " rating " above was trimmed.
    EXPECT_EQ(AppDataQuery::filterFrom(Pairs{{"a.b!=", " x "}}), "a.b!= x ");
    // A comma in a value is refused because it would read as the start of another condition. The
    // valid pair in front shows that one bad pair refuses the whole filter.
    for (const auto &[key, value] : Pairs{{"height >=", "3"}, {"a.b.c", "1"}, {"spot", "a,b"}, {"", "x"}, {"=", "x"}})
        EXPECT_EQ(badRequestCode([&] { AppDataQuery::filterFrom(Pairs{{"ok", "1"}, {key, value}}); }), "invalid_filter")
            << key.toStdString() << " " << value.toStdString();
}

TEST(AppDataRecords, Answers)
{
    const AppDataPage mixed = decodeText<AppDataPage>(R"({"rows": [3, {"a": 1}], "next_cursor": "c2"})");
    EXPECT_EQ(mixed.rows, (QList<JSONValue>{JSONValue(3), JSONValue::object({{"a", 1}})}));
    EXPECT_EQ(mixed.nextCursor, "c2");
    // A null list reads as an empty one, but an object in its place fails the decode. A cursor
    // that is not text is dropped without failing the page.
    EXPECT_EQ(decodeText<AppDataPage>(R"({"rows": null})"), AppDataPage{});
    EXPECT_FALSE(decodeText<AppDataPage>(R"({"rows": [], "next_cursor": 50})").nextCursor);
    EXPECT_TRUE(failsToDecode<AppDataPage>(R"({"rows": {}})"));
    EXPECT_TRUE(decodeText<AppAggregateRows>("{}").rows.isEmpty());
    // A null value is a valid answer, while a missing key is not.
    EXPECT_TRUE(decodeText<AppComputeValue>(R"({"value": null})").value.isNull());
    EXPECT_TRUE(failsToDecode<AppComputeValue>("{}"));
    // The id keeps its JSON kind: the text "4" is not turned into the number 4.
    EXPECT_EQ(decodeText<AppDeletedBody>(R"({"deleted": "4"})").deleted, JSONValue("4"));
    EXPECT_TRUE(failsToDecode<AppDeletedBody>("{}"));
}

TEST(AppDataRecords, EndUsersAndSignInAnswers)
{
    const AppUser user = decodeText<AppUser>(R"({"id": "au-1", "email": "a@b.co"})");
    EXPECT_EQ(user.appId, "");
    EXPECT_FALSE(user.verified);
    EXPECT_TRUE(failsToDecode<AppUser>(R"({"id": "au-1"})"));
    // An empty app_id is still written, but created_at is left out when it is not set.
    expectWrittenAs<AppUser>({{user, {"id", "email", "verified", "app_id"}},
                              {AppUser{"au-2", "a-3", "c@d.co", true, QStringLiteral("2026-09-27T13:00:00Z")},
                               {"id", "email", "verified", "app_id", "created_at"}}});
    // Equal users must also hash alike, or the set would hold two.
    EXPECT_EQ(QSet<AppUser>({user, user}).size(), 1);

    struct Case {
        const char *text;
        bool hasUser, member, signedIn;
    };
    // Either membership or a readable user counts as signed in. A user that is a number, or that
    // lacks an email, reads as no user instead of failing the answer.
    const Case mes[] = {
        {R"({"member": true})", false, true, true},
        {R"({"user": 5})", false, false, false},
        {R"({"user": {"id": "au-1"}})", false, false, false},
        {R"({"user": {"id": "au-1", "email": "a@b.co"}, "user_id": "au-1"})", true, false, true},
        {"{}", false, false, false},
    };
    for (const Case &c : mes) {
        const AppAuthMe me = decodeText<AppAuthMe>(c.text);
        EXPECT_EQ(bool(me.user), c.hasUser) << c.text;
        EXPECT_EQ(me.member, c.member) << c.text;
        EXPECT_EQ(me.signedIn(), c.signedIn) << c.text;
    }
    // The envelope is stricter than AppAuthMe: the same incomplete user fails the decode.
    EXPECT_TRUE(failsToDecode<AppUserEnvelope>(R"({"user": {"id": "au-1"}})"));
    EXPECT_FALSE(decodeText<AppSentBody>("{}").sent);
}

TEST(AppDataRecords, SignInBodies)
{
    // The email is trimmed and lowercased, but the password is sent exactly as typed.
    const JSONValue login = AppUserRules::loginBody(QStringLiteral("  Surfer@Example.ORG\t"), QStringLiteral(" pw "));
    EXPECT_EQ(login, JSONValue::object({{"email", "surfer@example.org"}, {"password", " pw "}}));
    // Eight blanks pass the length rule because the password is not trimmed before it is counted.
    EXPECT_EQ(AppUserRules::registerBody(QStringLiteral(" Surfer@Example.ORG "), QStringLiteral("        ")),
              JSONValue::object({{"email", "surfer@example.org"}, {"password", "        "}}));

    const std::pair<const char *, const char *> emails[] = {
        {"a@b.co", ""}, {"a@b.c.d.e", ""}, {"a.b@c.d", ""},
        {"ab.co", "email_invalid"}, {"a@bco", "email_invalid"}, {"a b@c.d", "email_invalid"},
        {"a@b@c.d", "email_invalid"}, {"a@b.", "email_invalid"}, {"a@.co", "email_invalid"}, {"a@..co", ""}, {"a@b.co\n", "email_invalid"},
        {"a@b\xe2\x80\x83x.co", "email_invalid"},
    };
    for (const auto &[email, code] : emails)
        EXPECT_EQ(badRequestCode([&] { AppUserRules::registerBody(QString::fromUtf8(email), QStringLiteral("longenough")); }), code)
            << email;
    const std::pair<QString, const char *> passwords[] = {
        {QStringLiteral("seven77"), "password_too_short"},
        {QStringLiteral("eight888"), ""},
        {u16(u"cafe\u0301caf"), "password_too_short"}, // seven user-perceived characters, eight code units
        {u16(u"cafe\u0301cafe"), ""},
    };
    for (const auto &[password, code] : passwords)
        EXPECT_EQ(badRequestCode([&] { AppUserRules::registerBody(QStringLiteral("a@b.co"), password); }), code)
            << password.toStdString();
    // Both inputs are bad, and the email is reported first.
    EXPECT_EQ(badRequestCode([] { AppUserRules::registerBody(QStringLiteral("nope"), QStringLiteral("short")); }), "email_invalid");

    // A null share leaves the key out; a given one is sent with its blanks.
    EXPECT_FALSE(AppUserRules::registerBody(QStringLiteral("a@b.co"), QStringLiteral("longenough"), QString())[QStringLiteral("share")]);
    EXPECT_EQ(AppUserRules::registerBody(QStringLiteral("a@b.co"), QStringLiteral("longenough"), QStringLiteral(" s-1 "))[QStringLiteral("share")],
              JSONValue(" s-1 "));

    // The code is trimmed and must then be six characters long. The row with U+1D7CE holds seven
    // UTF-16 units but six characters, so counting units would refuse it.
    const std::pair<QString, const char *> codes[] = {
        {QStringLiteral(" 123456 "), ""},
        {u16(u"\u0661\u0662\u0663\u0664\u0665\u0666"), ""}, // Arabic-Indic digits
        {u16(u"12345\u00bd"), ""},                          // a numeral with a numeric value
        {u16(u"12345\U0001D7CE"), ""},                      // a digit outside the basic plane counts once
        {QStringLiteral("12345"), "code_invalid"},
        {QStringLiteral("1234567"), "code_invalid"},
        {QStringLiteral("12a456"), "code_invalid"},
        {QString(), "code_invalid"},
    };
    for (const auto &[code, refusal] : codes)
        EXPECT_EQ(badRequestCode([&] { AppUserRules::verifyBody(code); }), refusal) << code.toStdString();
    EXPECT_EQ(AppUserRules::verifyBody(QStringLiteral(" 123456 ")), JSONValue::object({{"code", "123456"}}));
}

TEST(AppDataRecords, UnavailableSiteKeepsItsOriginAndConveniencesRefuseToo)
{
    const QUrl origin(QStringLiteral("https://beach.sites.example:8443"));
    const std::shared_ptr<AppSiteSession> site = UnavailableAppDataService().site(origin);
    EXPECT_EQ(site->origin(), origin);
    // The email and password satisfy the sign-up rules, so the 404 cannot be confused with a 400
    // for bad input.
    EXPECT_EQ(errorOf(site->registerUser(QStringLiteral("a@b.co"), QStringLiteral("longenough"))), VornError::http(404));
    EXPECT_EQ(errorOf(site->query(QStringLiteral("Report"))), VornError::http(404));
    EXPECT_EQ(errorOf(site->compute(QStringLiteral("1 + 1"))), VornError::http(404));
    // Held as the base type, so the short calls resolve to the overloads that AppDataService
    // itself declares.
    std::shared_ptr<AppDataService> service = std::make_shared<UnavailableAppDataService>();
    EXPECT_EQ(errorOf(service->query(QStringLiteral("a-3"), QStringLiteral("Report"))), VornError::http(404));
    EXPECT_EQ(errorOf(service->aggregate(QStringLiteral("a-3"), QStringLiteral("Report"), QStringLiteral("summary"))),
              VornError::http(404));
}

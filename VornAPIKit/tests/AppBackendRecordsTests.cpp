/*
 * Pins down how app backend records decode from JSON, how they are written back, and what the
 * rules built on them answer. The decoding tests feed short JSON texts through the shared wire
 * helpers and compare the fields, or expect the decode to fail. The rules tests build models in
 * code with the small factory functions below, then compare kinds, column lists, query pairs and
 * seed messages exactly, order included. The tests share no mutable state, so they can run in any
 * order.
 */
#include "VornAPIKit/Models/AppBackendRecords.h"
#include "VornAPIKit/Models/AppBackendRules.h"

#include "WireChecks.h"

#include <gtest/gtest.h>

using namespace VornAPIKit;
using namespace VornAPIKit::Test;

namespace {

AppBackendField fieldOf(const char *name, const char *kind, bool required = false, std::optional<QString> computed = {})
{
    return {QString::fromUtf8(name), QString::fromUtf8(kind), required, std::move(computed)};
}

// Mixes required, enum, computed, list and platform-set fields so that one model reaches the
// different seed refusals. Field order matters: the expected columns, seedable names and
// missing-field messages below follow it.
AppBackendModel reportModel()
{
    return {QStringLiteral("Report"),
            std::nullopt,
            QStringLiteral("viewer"),
            {fieldOf("spot", "string", true), fieldOf("height", "number", true),
             fieldOf("wind", "enum(offshore,onshore,cross)"), fieldOf("date", "date", true),
             fieldOf("rating", "integer", false, QStringLiteral("round(height * 2)")), fieldOf("notes", "text"),
             fieldOf("reports", "list(Report)"), fieldOf("created_at", "date")},
            std::nullopt};
}

// The text must hold a JSON object, because the result of objectValue() is dereferenced without a
// check.
AppRow rowOf(const char *json)
{
    return *JSONValue::parse(QByteArray(json)).objectValue();
}

} // namespace

TEST(AppBackendRecords, DefaultsTolerancesAndFailures)
{
    const AppBackendModel bare = decodeText<AppBackendModel>(R"({"name": "Report"})");
    EXPECT_EQ(bare.table, "report");
    EXPECT_EQ(bare.owner, "viewer");
    EXPECT_TRUE(bare.fields.isEmpty());
    EXPECT_FALSE(bare.rowCount);
    // An absent rowCount leaves no key behind, while the empty field list is still written.
    expectWrittenAs<AppBackendModel>({{bare, {"name", "table", "owner", "fields"}}});

    const AppBackendField plain = decodeText<AppBackendField>(R"({"name": "spot"})");
    EXPECT_EQ(plain, (AppBackendField{"spot", "string", false, std::nullopt}));
    EXPECT_TRUE(failsToDecode<AppBackendField>(R"({"name": "spot", "required": "yes"})"));
    // A wrong type two levels down fails the whole backend; the bad field is neither skipped nor
    // given its default.
    EXPECT_TRUE(failsToDecode<AppBackend>(R"({"models": [{"name": "R", "fields": [{"name": "s", "required": "yes"}]}]})"));

    const AppBackend none = decodeText<AppBackend>("{}");
    EXPECT_EQ(none.status, "none");
    EXPECT_FALSE(none.hasBackend());
    EXPECT_TRUE(none.models.isEmpty() && none.pending.isEmpty() && !none.schema && !none.appliedAt);
    // The status is compared with its case intact, so "None" counts as having a backend where
    // "none" does not.
    EXPECT_TRUE(decodeText<AppBackend>(R"({"status": "None"})").hasBackend());
    EXPECT_EQ(decodeText<AppBackendPending>(R"({"id": "mig-1"})").kind, "destructive");

    // Entries that are not objects are dropped and the rest close up: of four entries, 5 and null
    // go, which puts {"b": 2} at index 1. The size is asserted first so that a wrong count ends
    // the test before rows[1] is read.
    const AppModelPage page = decodeText<AppModelPage>(R"({"rows": [{"a": 1}, 5, null, {"b": 2}]})");
    ASSERT_EQ(page.rows.size(), 2);
    EXPECT_EQ(page.rows[1].at(QStringLiteral("b")), JSONValue(2));
    EXPECT_FALSE(page.nextCursor);

    const AppBackendLogRow log = decodeText<AppBackendLogRow>("{}");
    EXPECT_EQ(log.method, "GET");
    EXPECT_TRUE(failsToDecode<AppUserRow>(R"({"verified_at": "2026-09-27T13:00:00Z"})"));
}

TEST(AppBackendRecords, ApplyReadsPendingAsRowsOrCount)
{
    // rows and count are separate because a bare number gives a count with no rows to show for it.
    struct Case {
        const char *text;
        int64_t ran;
        int rows;
        int64_t count;
        bool plan;
    };
    // Only a whole number in "applied" counts as changes run: true and 1.5 both give 0. A list in
    // "pending" fills the rows and sets the count from them, so two changes give 2 and 2. In this
    // table a result is a plan exactly where ran is 0.
    const Case cases[] = {
        {R"({"applied": true, "pending": 3})", 0, 0, 3, true},
        {R"({"applied": 2, "pending": [{"id": "mig-1"}, {"id": "mig-2"}], "status": "ready"})", 2, 2, 2, false},
        {R"({"pending": [{"id": "mig-1"}, {"kind": "x"}]})", 0, 0, 0, true}, // one bad change: no rows, no count
        {R"({"pending": "three"})", 0, 0, 0, true},
        {R"({"applied": 1.5})", 0, 0, 0, true},
        {"{}", 0, 0, 0, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        const AppBackendApply apply = decodeText<AppBackendApply>(c.text);
        EXPECT_EQ(apply.ran, c.ran);
        EXPECT_EQ(apply.pendingRows.size(), c.rows);
        EXPECT_EQ(apply.pendingCount, c.count);
        EXPECT_EQ(apply.isPlan(), c.plan);
    }
    // The tolerance shown for "applied" and "pending" does not reach "message", where a wrong type
    // fails the decode.
    EXPECT_TRUE(failsToDecode<AppBackendApply>(R"({"message": 4})"));
    // No count is passed in; the constructor takes it from the single pending row.
    const AppBackendApply ran(1, QStringLiteral("Applied."), {AppBackendPending{"mig-2", "additive", "", std::nullopt}},
                              std::nullopt, QStringLiteral("ready"), {QStringLiteral("snap-1")}, std::nullopt, std::nullopt);
    EXPECT_EQ(ran.pendingCount, 1);
    const QList<PythonReading> read = readByPython({wireBytes(ran)});
    ASSERT_EQ(read.size(), 1);
    EXPECT_EQ(read[0].keys, (QStringList{"applied", "message", "pending", "status", "snapshots"}));
    // A row went in, but "pending" reads back as the number 1, so the change's id and kind are not
    // carried over.
    EXPECT_EQ(JSONValue::parse(read[0].again)[QStringLiteral("pending")], JSONValue(1));
}

TEST(AppBackendRecords, SchedulesAndListEnvelopes)
{
    // Without an id the name stands in for it, and "cron" fills every. Writing then uses the key
    // "every", not "cron".
    const AppScheduleRow cron = decodeText<AppScheduleRow>(R"({"name": "nightly", "cron": "0 3 * * *"})");
    EXPECT_EQ(cron.id, "nightly");
    EXPECT_EQ(cron.name, "nightly");
    EXPECT_EQ(cron.every, "0 3 * * *");
    EXPECT_EQ(cron.status, "scheduled");
    expectWrittenAs<AppScheduleRow>({{cron, {"id", "name", "every", "status"}}});
    EXPECT_EQ(decodeText<AppScheduleRow>(R"({"id": "j", "every": "1h", "cron": "x"})").every, "1h");
    // A null "every" is treated as missing and falls through to "cron", whereas a real value wins
    // over it.
    EXPECT_EQ(decodeText<AppScheduleRow>(R"({"id": "j", "every": null, "cron": "x"})").every, "x");
    EXPECT_EQ(decodeText<AppScheduleRow>(R"({"id": "j"})").name, "j");
    EXPECT_TRUE(decodeText<AppScheduleRow>("{}").id.isEmpty());

    using Users = AppBackendListEnvelope<AppUserRow>;
    // The list may arrive bare or under a key of an object. A null under one key does not end the
    // search: "log" is null in the third text, so the two entries under "rows" are used.
    const std::pair<const char *, int> lists[] = {
        {R"([{"email": "a@b.co"}, {"email": "c@d.co"}])", 2},
        {R"({"users": [{"email": "a@b.co"}]})", 1},
        {R"({"log": null, "rows": [{"email": "a@b.co"}, {"email": "c@d.co"}]})", 2},
        {"{}", 0},
    };
    for (const auto &[text, count] : lists)
        EXPECT_EQ(decodeText<Users>(text).rows.size(), count) << text;
    // A key holding something other than a list is an error, not an empty list, and one bad entry
    // fails the whole envelope, unlike the model page above.
    for (const char *bad : {R"({"log": 5})", R"("users")", R"([{"email": 5}])"})
        EXPECT_TRUE(failsToDecode<Users>(bad)) << bad;
}

TEST(AppBackendRecords, ModelAndFieldLookups)
{
    AppBackend backend;
    backend.models = {AppBackendModel{"Reports", QStringLiteral("report"), "viewer", {fieldOf("name", "string")}, std::nullopt},
                      AppBackendModel{"Report", std::nullopt, "viewer", {}, std::nullopt}};
    // The lookup trims the key, no-break space included, and ignores case.
    EXPECT_EQ(backend.model(u16(u"\u00a0REPORT\t"))->name, "Reports"); // the earlier model's table wins
    EXPECT_EQ(backend.model(QStringLiteral("reports"))->name, "Reports");
    EXPECT_FALSE(backend.model(QStringLiteral("spot")));
    // Field names, in contrast, must match in case.
    EXPECT_FALSE(backend.models[0].field(QStringLiteral("Name")));
    EXPECT_TRUE(backend.models[0].field(QStringLiteral("name")));

    QSet<AppBackend> set{backend};
    EXPECT_TRUE(set.contains(backend));
    EXPECT_FALSE(set.contains(AppBackend{}));
}

TEST(AppBackendRules, KindsAndValueProblems)
{
    // The base kind is the first non-empty piece around an opening bracket, trimmed and
    // lowercased: "(x)" has nothing before its bracket, so "x)" is taken. When no piece is left,
    // as with "((", the text comes back unchanged.
    const std::pair<const char *, const char *> bases[] = {
        {"Number", "number"}, {" enum (a,b)", "enum"}, {"list(Report)", "list"}, {"(x)", "x)"}, {"", ""}, {"((", "(("},
    };
    for (const auto &[kind, base] : bases)
        EXPECT_EQ(fieldOf("f", kind).baseKind(), base) << kind;
    // Values are trimmed but keep their case, and empty ones are dropped. The bracket must follow
    // "enum" directly: "enum (a,b)" has the base kind enum yet yields no values.
    const std::pair<const char *, QStringList> enums[] = {
        {"enum(offshore,onshore,cross)", {"offshore", "onshore", "cross"}},
        {"ENUM( Low , High )", {"Low", "High"}},
        {"enum()", {}},
        {"enum(,)", {}},
        {"enum (a,b)", {}},
    };
    for (const auto &[kind, values] : enums)
        EXPECT_EQ(fieldOf("f", kind).values(), values) << kind;

    struct Case {
        const char *kind;
        const char *value; // JSON text; nullptr for a missing value
        bool required;
        const char *problem; // nullptr when the value passes
    };
    // Missing and null are handled alike: an error when required, otherwise a pass before the kind
    // is looked at. Numbers in quotes are not converted, 2.0 passes as whole, and a date only has
    // to be text. An enum without values refuses "a" with an empty list of choices.
    const Case cases[] = {
        {"string", "null", true, "f is required"},
        {"number", nullptr, true, "f is required"},
        {"number", "null", false, nullptr},
        {"integer", nullptr, false, nullptr},
        {"integer", "2.5", false, "f must be a whole number"},
        {"integer", "\"2\"", false, "f must be a whole number"},
        {"integer", "2", false, nullptr},
        {"integer", "2.0", false, nullptr},
        {"number", "true", false, "f must be a number"},
        {"range", "true", false, "f must be a number"},
        {"range", "0.25", false, nullptr},
        {"boolean", "1", false, "f must be true or false"},
        {"boolean", "false", false, nullptr},
        {"date", "\"whenever\"", false, nullptr},
        {"date", "20260927", false, "f must be text"},
        {"enum(offshore,onshore,cross)", "\"Offshore\"", false, "f must be one of offshore, onshore, cross"},
        {"enum(offshore,onshore,cross)", "1", false, "f must be one of offshore, onshore, cross"},
        {"enum(offshore,onshore,cross)", "\"cross\"", false, nullptr},
        {"enum", "\"a\"", false, "f must be one of "},
        {"json", "[1]", false, nullptr},
        {"json", "{\"a\": 1}", false, nullptr},
        {"json", "false", false, nullptr},
    };
    for (const Case &c : cases) {
        // Keeps a missing value (nullopt) apart from the text "null", which parses to a JSON null.
        const std::optional<JSONValue> value =
            c.value ? std::optional<JSONValue>(JSONValue::parse(QByteArray(c.value))) : std::nullopt;
        const std::optional<QString> problem = fieldOf("f", c.kind, c.required).problem(value);
        EXPECT_EQ(problem, c.problem ? std::optional<QString>(QString::fromUtf8(c.problem)) : std::nullopt)
            << c.kind << " " << (c.value ? c.value : "(missing)");
    }
}

TEST(AppBackendRules, ColumnsSeedableFieldsAndQueryItems)
{
    const AppBackendModel spot{"Spot", std::nullopt, "public",
                               {fieldOf("name", "string"), fieldOf("lat", "number"), fieldOf("lng", "number"),
                                fieldOf("reports", "list(Report)")},
                               std::nullopt};
    // A list field gets no column of its own; id goes in front and the owner and time columns at
    // the end.
    EXPECT_EQ(spot.columns(), (QStringList{"id", "name", "lat", "lng", "owner_id", "created_at", "updated_at"}));
    // The model declares created_at itself, yet it appears once, after owner_id instead of
    // straight after notes. The computed rating does keep a column.
    EXPECT_EQ(reportModel().columns(),
              (QStringList{"id", "spot", "height", "wind", "date", "rating", "notes", "owner_id", "created_at", "updated_at"}));
    // A declared id stays where the model puts it, here second, and no other is added in front.
    const AppBackendModel ownId{"T", std::nullopt, "viewer", {fieldOf("a", "string"), fieldOf("id", "string")}, std::nullopt};
    EXPECT_EQ(ownId.columns(), (QStringList{"a", "id", "owner_id", "created_at", "updated_at"}));
    QStringList seedable;
    for (const AppBackendField &field : reportModel().seedableFields())
        seedable << field.name;
    // Computed, list and platform-set fields are left out because a seed row may not supply them.
    EXPECT_EQ(seedable, (QStringList{"spot", "height", "wind", "date", "notes"}));

    using AppBackendRules::query;
    EXPECT_TRUE(query({}, {}, {}, {}).empty());
    EXPECT_TRUE(query(QStringLiteral(" \t "), {}, {}, {}).empty());
    EXPECT_EQ(query({}, {}, 200, {}), (QueryPairs{{"limit", "200"}}));
    // Filter and cursor are trimmed, and the pairs come out in a fixed order.
    EXPECT_EQ(query(QStringLiteral(" spot=Blacks "), QStringLiteral("-date"), 5, QStringLiteral(" 50 ")),
              (QueryPairs{{"filter", "spot=Blacks"}, {"sort", "-date"}, {"limit", "5"}, {"cursor", "50"}}));
    // Limits outside 1 to 200 are refused, not clamped: 200 passed above and 201 throws.
    // ADD_FAILURE catches the case where nothing is thrown, which would otherwise pass silently.
    for (int64_t limit : {0, 201, -5}) {
        try {
            query(QStringLiteral("a=1"), QStringLiteral("x"), limit, {});
            ADD_FAILURE() << limit;
        } catch (const VornError &error) {
            EXPECT_EQ(error, VornError::rejected(400, QStringLiteral("invalid_limit")));
        }
    }
}

TEST(AppBackendRules, SeedProblemsAndPreview)
{
    const AppBackendModel model = reportModel();
    struct Case {
        const char *row;
        QStringList problems;
    };
    // Messages come in two passes: first the row's own keys in sorted order, then absent required
    // fields in model order. In the last case wind and zzz are reported first, then spot, height
    // and date. The model declares created_at but not updated_at, hence their different messages.
    const Case cases[] = {
        {R"({"spot": "Blacks", "height": 4.5, "date": "2026-09-27"})", {}},
        {R"({"spot": null, "height": 4.5, "date": "2026-09-27"})", {"Row 1: spot is required."}},
        {R"({"b": 1, "a": 2, "spot": "s", "height": 1, "date": "d"})",
         {"Row 1: a is not a field of Report.", "Row 1: b is not a field of Report."}},
        {R"({"id": "r-9", "spot": "s", "height": 1, "date": "d"})", {"Row 1: id is not a field of Report."}},
        {R"({"rating": 9, "reports": [], "created_at": "x", "updated_at": "y", "spot": "s", "height": 1, "date": "d"})",
         {"Row 1: created_at is set by the platform - leave it out.", "Row 1: rating is computed - leave it out.",
          "Row 1: reports is set by the platform - leave it out.", "Row 1: updated_at is not a field of Report."}},
        {R"({"zzz": 1, "wind": "Offshore"})",
         {"Row 1: wind must be one of offshore, onshore, cross.", "Row 1: zzz is not a field of Report.",
          "Row 1: spot is required.", "Row 1: height is required.", "Row 1: date is required."}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(AppBackendRules::seedProblems({rowOf(c.row)}, model), c.problems) << c.row;

    // Rows are numbered from 1, and the first is fine, so only "Row 2" appears. Its height is
    // present but wrong, so it is reported once and not again as missing.
    const QList<AppRow> two{rowOf(R"({"spot": "a", "height": 1, "date": "d"})"), rowOf(R"({"height": "tall"})")};
    EXPECT_EQ(AppBackendRules::seedProblems(two, model),
              (QStringList{"Row 2: height must be a number.", "Row 2: spot is required.", "Row 2: date is required."}));
    // Once the model declares id, it is checked like an ordinary field.
    const AppBackendModel withId{"T", std::nullopt, "viewer", {fieldOf("id", "integer")}, std::nullopt};
    EXPECT_EQ(AppBackendRules::seedProblems({rowOf(R"({"id": "x"})")}, withId), (QStringList{"Row 1: id must be a whole number."}));

    EXPECT_EQ(AppBackendRules::seedProblems({}, std::nullopt), (QStringList{"The seed has no rows."}));
    EXPECT_EQ(AppBackendRules::seedProblems({}, model), (QStringList{"The seed has no rows."}));
    const AppSeedReport unchecked = AppBackendRules::seedPreview(two, std::nullopt, std::nullopt);
    EXPECT_TRUE(unchecked.ok()); // without a model nothing is checked: the caller refuses an unknown name
    EXPECT_EQ(unchecked.model, "");
    EXPECT_EQ(unchecked.count, 2);
    EXPECT_EQ(unchecked.first, two.first());
    // An empty name that is given still replaces the model's own; only nullopt falls back to it,
    // as the "Report" check shows.
    const AppSeedReport named = AppBackendRules::seedPreview(two, model, QString());
    EXPECT_EQ(named.model, "");
    EXPECT_FALSE(named.ok());
    EXPECT_EQ(AppBackendRules::seedPreview({}, model, std::nullopt).model, "Report");
    // A report is ok only with at least one row and no problems; each of these two breaks one
    // condition.
    EXPECT_FALSE((AppSeedReport{"m", 0, std::nullopt, {}, 0, false}).ok());
    EXPECT_FALSE((AppSeedReport{"m", 3, std::nullopt, {"p"}, 0, false}).ok());
}

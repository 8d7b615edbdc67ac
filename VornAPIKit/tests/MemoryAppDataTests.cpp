/*
 * Checks MemoryAppDataStore, which keeps the rows of each app's models and decides who may read or
 * change them. Each call names the app, the model and the caller, and calls that write also take
 * the time as text, so these tests need no clock. A store is a plain value: tests copy it before a
 * call and compare it afterwards to prove that a refusal changed nothing. Paging, validation and
 * match texts are static and are tested without a caller. The default seed's Report and Spot
 * models supply the expected rows, and a Note model is added where workspace access is tested.
 */
#include "VornAPIKit/Memory/MemoryAppData.h"

#include "VornAPIKit/Core/VornError.h"
#include "VornAPIKit/Memory/MemorySeed.h"
#include "VornAPIKit/Memory/MemoryState.h"

#include <gtest/gtest.h>

#include <functional>

using namespace VornAPIKit;

namespace {

const QString dataApp = QStringLiteral("a-3");
// Two different times, so that a test can see created_at stay while updated_at moves.
const QString firstStamp = QStringLiteral("2026-10-01T08:00:00Z");
const QString secondStamp = QStringLiteral("2026-10-01T09:00:00Z");
// A function, not a constant: the demo user's id is another file's constant, set up in no fixed order.
MemoryAppCaller demoUser()
{
    // The second value marks a workspace member. Membership opens workspace models, and it is
    // apart from owning a row.
    return {DemoPeople::userId, true};
}
// Signed in with an id of its own but no member, so it can own rows and is still kept out of
// workspace models.
const MemoryAppCaller siteUser{QStringLiteral("au-7"), false};
const MemoryAppCaller signedOut{};

// Takes any JSON value, not just an object, because the validation test also passes arrays, texts
// and null.
JSONValue rowJson(const char *columnText)
{
    return JSONValue::parse(QByteArray(columnText));
}

MemoryAppDataStore seededStore()
{
    return MemoryAppDataStore{MemoryAppDataStore::defaults()};
}

// The refusal's status and code as "404 not_found", or "ok".
QString storeOutcome(const std::function<void()> &call)
{
    // Turns a refusal into text, so that a table can hold refusals and successes in one column.
    // Only VornError is caught; another exception fails the test.
    try {
        call();
        return QStringLiteral("ok");
    } catch (const VornError &error) {
        // Checked here for each refusal that goes through this helper, so the tables need to list
        // just status and code.
        EXPECT_EQ(error.kind(), VornError::Kind::rejected);
        return QString::number(error.status()) + u' ' + error.text();
    }
}

QString columnText(const JSONValue &row, const char *key)
{
    // A value that is not text reads as "?", which makes a wrong type show up as a failed
    // comparison. The column itself must exist, since the lookup is dereferenced without a check.
    return (*row[QString::fromLatin1(key)]).stringValue().value_or(QStringLiteral("?"));
}

// A store whose "Report" also takes a workspace model, with rows of two owners.
MemoryAppDataStore withWorkspaceModel()
{
    MemoryAppDataStore store = seededStore();
    // Adds the model but no rows for it, so reading Note also covers a model that has no table
    // yet.
    store.backends[dataApp].models.append(MemoryAppModel(QStringLiteral("Note"), QStringLiteral("workspace"),
                                                     {{QStringLiteral("body"), QStringLiteral("text"), false, false, {}}}));
    return store;
}

} // namespace

TEST(MemoryAppData, LookupsAndTheReadRule)
{
    const MemoryAppDataStore store = withWorkspaceModel();
    // Model names are matched without regard to case, and the model keeps its own spelling.
    EXPECT_EQ(store.model(dataApp, QStringLiteral("REPORT")).name, "Report");
    struct Case {
        const char *app, *model;
        MemoryAppCaller caller;
        const char *outcome;
        int rows;
    };
    // The cases fix the order of the checks: app, model, sign-in, membership. A signed-out caller
    // asking for "Nope" gets 404 and not 401, because the model is looked up first. Not owning any
    // Report is no refusal: the list is just empty.
    const Case cases[] = {
        {"a-9", "Report", demoUser(), "404 no_backend", 0},
        {"a-3", "Nope", signedOut, "404 model_not_found", 0},
        {"a-3", "Spot", signedOut, "ok", 1},
        {"a-3", "report", signedOut, "401 sign_in_required", 0},
        {"a-3", "Report", demoUser(), "ok", 2},
        {"a-3", "Report", siteUser, "ok", 0}, // the demo user's reports are not theirs to see
        {"a-3", "Note", siteUser, "403 member_required", 0},
        {"a-3", "Note", signedOut, "401 sign_in_required", 0},
        {"a-3", "Note", demoUser(), "ok", 0},
    };
    for (const Case &c : cases) {
        // Stays 0 when the call throws, which is what the refused cases expect.
        int rows = 0;
        EXPECT_EQ(storeOutcome([&] { rows = int(store.visible(QString::fromLatin1(c.app), QString::fromLatin1(c.model), c.caller).size()); }),
                  c.outcome)
            << c.app << " " << c.model;
        EXPECT_EQ(rows, c.rows) << c.app << " " << c.model;
    }
    EXPECT_EQ(columnText(store.rowById(dataApp, QStringLiteral("Report"), QStringLiteral("r-2"), demoUser()), "spot"), "Windansea");
    // Another user's row answers 404 and not 403, the same as a row that does not exist.
    EXPECT_EQ(storeOutcome([&] { store.rowById(dataApp, QStringLiteral("Report"), QStringLiteral("r-2"), siteUser); }), "404 not_found");
}

TEST(MemoryAppData, EveryRowOperationByAccessWordAndCaller)
{
    // Each operation on a row the demo user owns, in a model of each access word, by each caller;
    // the outcome is "ok" or the first refusal in the order of the checks.
    struct Model {
        // "row" is a body that passes validation for the model, and "mine" is the id of a row the
        // demo user owns.
        const char *name, *row, *mine;
    };
    // The order public, workspace, viewer must stay the same as the columns of the expected table.
    const Model models[] = {{"Spot", R"({"name": "Cove", "lat": 1, "lng": 2})", "s-1"},
                            {"Note", R"({"body": "x"})", "note-mine"},
                            {"Report", R"({"spot": "A", "height": 1, "date": "2026-10-01"})", "r-1"}};
    using Operation = std::function<void(MemoryAppDataStore &, const Model &, const MemoryAppCaller &)>;
    // The order must stay the same as the rows of the expected table. Bodies are valid on purpose,
    // and "{}" is a valid patch, so an outcome depends on access and ownership alone.
    const std::pair<const char *, Operation> operations[] = {
        {"read", [](auto &s, const Model &m, const auto &c) { s.visible(dataApp, m.name, c); }},
        {"get", [](auto &s, const Model &m, const auto &c) { s.rowById(dataApp, m.name, m.mine, c); }},
        {"create", [](auto &s, const Model &m, const auto &c) { s.create(dataApp, m.name, rowJson(m.row), c, firstStamp); }},
        {"update", [](auto &s, const Model &m, const auto &c) { s.update(dataApp, m.name, m.mine, rowJson("{}"), c, firstStamp); }},
        {"delete", [](auto &s, const Model &m, const auto &c) { s.delete_(dataApp, m.name, m.mine, c); }},
        {"upsert", [](auto &s, const Model &m, const auto &c) { s.upsert(dataApp, m.name, rowJson(m.row), c, firstStamp); }},
        {"delete all", [](auto &s, const Model &m, const auto &c) { s.deleteAll(dataApp, m.name, c); }},
        {"aggregate", [](auto &s, const Model &m, const auto &c) { s.aggregate(dataApp, m.name, "summary", {}, c); }},
    };
    // Rows: operations; columns: public, workspace, viewer — for signed out, end user, member.
    const char *const expected[3][8][3] = {
        {{"ok", "401 sign_in_required", "401 sign_in_required"},
         {"ok", "401 sign_in_required", "401 sign_in_required"},
         {"401 sign_in_required", "401 sign_in_required", "401 sign_in_required"},
         {"401 sign_in_required", "401 sign_in_required", "401 sign_in_required"},
         {"401 sign_in_required", "401 sign_in_required", "401 sign_in_required"},
         {"401 sign_in_required", "401 sign_in_required", "401 sign_in_required"},
         {"401 sign_in_required", "401 sign_in_required", "401 sign_in_required"},
         {"ok", "401 sign_in_required", "401 sign_in_required"}},
        {{"ok", "403 member_required", "ok"},
         {"ok", "403 member_required", "404 not_found"},
         {"ok", "403 member_required", "ok"},
         {"404 not_found", "403 member_required", "404 not_found"},
         {"404 not_found", "403 member_required", "404 not_found"},
         {"ok", "403 member_required", "ok"},
         {"ok", "ok", "ok"},
         {"ok", "403 member_required", "ok"}},
        {{"ok", "ok", "ok"}, {"ok", "ok", "ok"}, {"ok", "ok", "ok"}, {"ok", "ok", "ok"},
         {"ok", "ok", "ok"}, {"ok", "ok", "ok"}, {"ok", "ok", "ok"}, {"ok", "ok", "ok"}},
    };
    // The order must match the first index of the expected table.
    const std::pair<const char *, MemoryAppCaller> callers[] = {{"signed out", signedOut}, {"end user", siteUser}, {"member", demoUser()}};
    // Both seeds must give the same outcomes, so the access rules may not depend on which
    // workspaces a seed holds.
    for (const auto &[seedName, seed] : {std::pair{"default", MemorySeed::makeDefault(DemoSecrets{})},
                                         std::pair{"team", MemorySeed::withTeamWorkspace(DemoSecrets{})}}) {
        // Takes the data from a real state and not from defaults(), which covers what
        // MemoryState::create makes of the seed. The lambda returns a copy, so it outlives the
        // temporary state.
        MemoryAppDataStore base = MemoryState::create(seed)->transact([](MemoryState::Turn &turn) { return turn.fields.appData; });
        base.backends[dataApp].models.append(MemoryAppModel(QStringLiteral("Note"), QStringLiteral("workspace"),
                                                            {{QStringLiteral("body"), QStringLiteral("text"), false, false, {}}}));
        // Gives get, update and delete a Note to find. Rows are kept under the model's name in
        // lower case.
        base.backends[dataApp].rows[QStringLiteral("note")].append(
            {{"id", "note-mine"}, {"owner_id", DemoPeople::userId}, {"body", "kept"}});
        // Runs 3 callers x 8 operations x 3 models = 72 combinations for each seed. The bounds are
        // written out, so a new caller, operation or model needs them changed together with the
        // table.
        for (int who = 0; who < 3; ++who)
            for (int op = 0; op < 8; ++op)
                for (int model = 0; model < 3; ++model) {
                    // Each combination starts from its own copy; otherwise the member's delete
                    // would remove the row that a later operation needs.
                    MemoryAppDataStore store = base;
                    const QString outcome =
                        storeOutcome([&] { operations[op].second(store, models[model], callers[who].second); });
                    // One cell stands out: an end user's delete-all on a workspace model is "ok"
                    // where the other operations say 403. It removes just the caller's own rows
                    // and asks only for a sign-in, so with no rows of their own it has nothing to
                    // do.
                    EXPECT_EQ(outcome, expected[who][op][model])
                        << seedName << ": " << callers[who].first << " " << operations[op].first << " " << models[model].name;
                    if (outcome != u"ok")
                        EXPECT_EQ(store, base) << "a refusal changed the store";
                }
    }
}

TEST(MemoryAppData, Validation)
{
    const MemoryAppDataStore store = seededStore();
    // References into the store, so the store must outlive them and its models must not be changed
    // meanwhile.
    const MemoryAppModel &report = store.model(dataApp, QStringLiteral("Report"));
    const MemoryAppModel &spot = store.model(dataApp, QStringLiteral("Spot"));
    struct Case {
        const MemoryAppModel *model;
        const char *row;
        // True checks the row as a patch, where required columns may be left out; false checks it
        // as a complete new row.
        bool partial;
        const char *outcome;
    };
    // A required column must be present but may be null, so "date": null passes where a missing
    // date fails. Computed, unknown and store-set columns such as id are refused even in a patch.
    // Types are not checked: a text height passes, and so does a number for wind, while the text
    // "north" is refused. A value that is not an object is invalid_json, not validation_failed.
    const Case cases[] = {
        {&report, R"({"spot": "Blacks", "height": 3})", false, "400 validation_failed"}, // no date
        {&report, R"({"spot": "Blacks", "height": 3, "date": null})", false, "ok"},
        {&report, R"({"rating": 9})", true, "400 validation_failed"},
        {&spot, R"({"reports": []})", true, "400 validation_failed"},
        {&report, R"({"wind": "north"})", true, "400 validation_failed"},
        {&report, R"({"colour": "blue"})", true, "400 validation_failed"},
        {&report, R"({"id": "r-9"})", true, "400 validation_failed"},
        {&report, R"({"wind": 3, "height": "tall"})", true, "ok"},
        {&report, "{}", true, "ok"},
        {&report, "[]", true, "400 invalid_json"},
        {&report, R"("row")", false, "400 invalid_json"},
        {&report, "null", false, "400 invalid_json"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(storeOutcome([&] { MemoryAppDataStore::validate(*c.model, rowJson(c.row), c.partial); }), c.outcome) << c.row;
}

TEST(MemoryAppData, ChangesStampTheirColumnsAndRefusalsChangeNothing)
{
    MemoryAppDataStore store = withWorkspaceModel();
    // The id prefix is the model's name in lower case, and the owner is taken from the caller, not
    // from the row.
    const JSONValue made = store.create(dataApp, QStringLiteral("report"), rowJson(R"({"spot": "Rockpile", "height": 1, "date": "2026-10-01"})"),
                                        siteUser, firstStamp);
    EXPECT_EQ(columnText(made, "id"), "report-101");
    EXPECT_EQ(columnText(made, "owner_id"), "au-7");
    EXPECT_EQ(columnText(made, "created_at"), firstStamp);
    EXPECT_EQ(columnText(made, "updated_at"), firstStamp);

    // A patch is merged into the row: notes is added, spot stays, and only updated_at takes the
    // new time.
    const JSONValue changed = store.update(dataApp, QStringLiteral("Report"), QStringLiteral("report-101"), rowJson(R"({"notes": "Glassy."})"),
                                           siteUser, secondStamp);
    EXPECT_EQ(columnText(changed, "notes"), "Glassy.");
    EXPECT_EQ(columnText(changed, "spot"), "Rockpile");
    EXPECT_EQ(columnText(changed, "created_at"), firstStamp);
    EXPECT_EQ(columnText(changed, "updated_at"), secondStamp);

    struct Refusal {
        const char *what;
        std::function<void(MemoryAppDataStore &)> call;
        const char *outcome;
    };
    // Several cases break two rules at once to show which is checked first. The bad patch of the
    // missing row "zz" gives 400 and not 404, so the patch is validated before the row is looked
    // up. The signed-out update of "Nope" gives 404 and not 401, so the model comes before the
    // caller.
    const Refusal refusals[] = {
        {"a bad row", [](MemoryAppDataStore &s) { s.create(dataApp, QStringLiteral("Report"), rowJson(R"({"spot": "x"})"), demoUser(), firstStamp); },
         "400 validation_failed"},
        {"signed out", [](MemoryAppDataStore &s) { s.create(dataApp, QStringLiteral("Spot"), rowJson(R"({"name": "x", "lat": 1, "lng": 2})"), signedOut, firstStamp); },
         "401 sign_in_required"},
        {"no member", [](MemoryAppDataStore &s) { s.create(dataApp, QStringLiteral("Note"), rowJson("{}"), siteUser, firstStamp); },
         "403 member_required"},
        {"another's public row", [](MemoryAppDataStore &s) { s.update(dataApp, QStringLiteral("Spot"), QStringLiteral("s-1"), rowJson("{}"), siteUser, firstStamp); },
         "404 not_found"},
        {"a bad patch of a missing row", [](MemoryAppDataStore &s) { s.update(dataApp, QStringLiteral("Report"), QStringLiteral("zz"), rowJson(R"({"id": 1})"), demoUser(), firstStamp); },
         "400 validation_failed"},
        {"a missing workspace row", [](MemoryAppDataStore &s) { s.delete_(dataApp, QStringLiteral("Note"), QStringLiteral("note-1"), demoUser()); },
         "404 not_found"},
        {"signed-out delete-all", [](MemoryAppDataStore &s) { s.deleteAll(dataApp, QStringLiteral("Spot"), signedOut); },
         "401 sign_in_required"},
        {"signed-out model check first", [](MemoryAppDataStore &s) { s.update(dataApp, QStringLiteral("Nope"), QStringLiteral("x"), rowJson("{}"), signedOut, firstStamp); },
         "404 model_not_found"},
    };
    for (const Refusal &r : refusals) {
        // Taken anew for each refusal, so a change is blamed on the call that made it.
        const MemoryAppDataStore before = store;
        EXPECT_EQ(storeOutcome([&] { r.call(store); }), r.outcome) << r.what;
        EXPECT_EQ(store, before) << r.what;
    }
    // The refused create above took no number.
    EXPECT_EQ(columnText(store.create(dataApp, QStringLiteral("Spot"), rowJson(R"({"name": "Cove", "lat": 1, "lng": 2})"), demoUser(), firstStamp), "id"),
              "spot-102");
}

TEST(MemoryAppData, UpsertAndDeleteAllTouchOnlyTheCallersRows)
{
    MemoryAppDataStore store = withWorkspaceModel();
    // The demoUser() user's newest report (r-2, the secondStamp created_at) is the one an upsert changes.
    EXPECT_EQ(columnText(store.upsert(dataApp, QStringLiteral("Report"), rowJson(R"({"notes": "Flat."})"), demoUser(), firstStamp), "id"), "r-2");
    // This user has no report yet, so the upsert creates one and needs a full row. The call above
    // changed an existing report and got by with notes alone.
    const JSONValue fresh = store.upsert(dataApp, QStringLiteral("Report"), rowJson(R"({"spot": "A", "height": 1, "date": "d"})"), siteUser, firstStamp);
    EXPECT_EQ(columnText(fresh, "id"), "report-101");
    EXPECT_EQ(columnText(fresh, "owner_id"), "au-7");
    EXPECT_EQ(storeOutcome([&] { store.upsert(dataApp, QStringLiteral("Report"), rowJson("{}"), signedOut, firstStamp); }), "401 sign_in_required");

    store.create(dataApp, QStringLiteral("Note"), rowJson(R"({"body": "mine"})"), demoUser(), firstStamp);
    store.create(dataApp, QStringLiteral("Note"), rowJson(R"({"body": "mine too"})"), demoUser(), firstStamp);
    // A third note by another member, which shows that delete-all goes by owner and not by who can
    // see the row.
    store.create(dataApp, QStringLiteral("Note"), rowJson(R"({"body": "theirs"})"), MemoryAppCaller{QStringLiteral("u-other"), true}, firstStamp);
    EXPECT_EQ(store.deleteAll(dataApp, QStringLiteral("Note"), demoUser()), 2);
    // The other member's note is left and the demo user can see it, since workspace rows are
    // shared among members.
    EXPECT_EQ(store.visible(dataApp, QStringLiteral("Note"), demoUser()).size(), 1);
    // Not a member, yet the answer is 0 and no 403: delete-all looks just for the caller's own
    // rows and finds none.
    EXPECT_EQ(store.deleteAll(dataApp, QStringLiteral("Note"), siteUser), 0);
    EXPECT_EQ(store.deleteAll(dataApp, QStringLiteral("Spot"), siteUser), 0); // s-1 is the demoUser() user's
    store.delete_(dataApp, QStringLiteral("Report"), QStringLiteral("report-101"), siteUser);
    EXPECT_TRUE(store.visible(dataApp, QStringLiteral("Report"), siteUser).isEmpty());
}

TEST(MemoryAppData, PagesFilterSortAndCut)
{
    QList<JSONValue::Object> rows;
    // 120 rows make pages of 50, 50 and 20 at the default size, enough for a first, a middle and a
    // last page.
    for (int i = 1; i <= 120; ++i)
        rows.append(*rowJson(QStringLiteral(R"({"id": "r-%1", "n": %1})").arg(i).toUtf8()).objectValue());
    const AppDataPage first = MemoryAppDataStore::page(rows, {});
    EXPECT_EQ(first.rows.size(), 50);
    // The cursor is the number of rows already passed, so "50" makes the next page begin at r-51.
    EXPECT_EQ(first.nextCursor, "50");
    const AppDataPage second = MemoryAppDataStore::page(rows, AppDataQuery{{}, {}, {}, QStringLiteral("50")});
    EXPECT_EQ(columnText(second.rows.first(), "id"), "r-51");
    EXPECT_EQ(second.nextCursor, "100");
    // An unusable cursor falls back to the first row instead of failing. " 5" is among them:
    // blanks are not trimmed here, whereas MemoryBackendSeed::page accepts " 1 ".
    for (const char *cursor : {"abc", "", " 5", "-3"})
        EXPECT_EQ(columnText(MemoryAppDataStore::page(rows, AppDataQuery{{}, {}, 1, QString::fromLatin1(cursor)}).rows.first(), "id"), "r-1")
            << cursor;
    // Numbers past the end give an empty page without a next cursor, even one too large for 64
    // bits or the largest int64, where adding the limit could overflow.
    for (const char *cursor : {"500", "99999999999999999999", "9223372036854775807"}) {
        const AppDataPage past = MemoryAppDataStore::page(rows, AppDataQuery{{}, {}, 10, QString::fromLatin1(cursor)});
        EXPECT_TRUE(past.rows.isEmpty() && !past.nextCursor) << cursor;
    }
    EXPECT_EQ(MemoryAppDataStore::page(rows, AppDataQuery{{}, {}, 200, {}}).rows.size(), 120);
    // Just outside the range of 1 to 200 on either side; both are refused, not adjusted.
    for (int64_t limit : {0, 201})
        EXPECT_EQ(storeOutcome([&] { MemoryAppDataStore::page(rows, AppDataQuery{{}, {}, limit, {}}); }), "400 invalid_limit");
    EXPECT_EQ(storeOutcome([&] { MemoryAppDataStore::page(rows, AppDataQuery{{}, QStringLiteral("a b"), {}, {}}); }), "400 invalid_sort");

    QList<JSONValue::Object> reports;
    // The rows differ on purpose: rating is written as 9.0 and 9, notes is null in one and missing
    // in others, and height is null in row 4 but missing in row 2.
    for (const char *row : {R"({"id": "1", "rating": 9.0, "wind": "offshore", "spot": "Blacks", "height": 4})",
                            R"({"id": "2", "rating": 9, "wind": "offshore", "spot": "Trestles", "notes": null})",
                            R"({"id": "3", "rating": 4, "wind": "onshore", "spot": "Blacks", "height": 2, "notes": "x"})",
                            R"({"id": "4", "height": null})"})
        reports.append(*rowJson(row).objectValue());
    // A null pointer leaves that part of the query out. The ids come back joined in page order, so
    // one text checks both the selection and the order.
    const auto ids = [&](const char *filter, const char *sort) {
        QStringList found;
        const AppDataQuery query{filter ? std::optional<QString>(QString::fromLatin1(filter)) : std::nullopt,
                                 sort ? std::optional<QString>(QString::fromLatin1(sort)) : std::nullopt, {}, {}};
        for (const JSONValue &row : MemoryAppDataStore::page(reports, query).rows)
            found << columnText(row, "id");
        return found.join(u',');
    };
    EXPECT_EQ(ids("rating=9", nullptr), "1,2");
    // The filter compares texts, and a stored 9.0 has the text "9", so "9.0" matches nothing.
    EXPECT_EQ(ids("rating=9.0", nullptr), "");
    // An empty value matches null as well as a missing key: row 2 has null, rows 1 and 4 have no
    // notes.
    EXPECT_EQ(ids("notes=", nullptr), "1,2,4");
    EXPECT_EQ(ids(" wind = offshore , spot=Blacks", nullptr), "1");
    EXPECT_EQ(ids("height>=3", nullptr), ""); // the only operator is "=": this asks for a key "height>"
    EXPECT_EQ(ids("height", nullptr), "1,2,3,4");    // a clause without "=" is ignored
    // MemoryBackendSeed::compare treats null and missing as equal; this order keeps them apart.
    EXPECT_EQ(ids(nullptr, "height"), "3,1,4,2");    // numbers, then null, then the row without the key
    // The exact reverse of the ascending order, so rows without a height come first.
    EXPECT_EQ(ids(nullptr, "-height"), "2,4,1,3");
    // Rows with equal keys keep their stored order, 1 before 3, and row 4 has no spot and goes
    // last.
    EXPECT_EQ(ids(nullptr, "spot"), "1,3,2,4");
}

TEST(MemoryAppData, Aggregates)
{
    MemoryAppDataStore store = seededStore();
    const AppAggregateRows summary = store.aggregate(dataApp, QStringLiteral("Report"), QStringLiteral("summary"), {}, demoUser());
    ASSERT_EQ(summary.rows.size(), 1);
    // Worked from heights 4.5 and 2 and ratings 9 and 4: 4.5 + 2 = 6.5, and 6.5 / 2 = 3.25; 9 + 4
    // = 13, and 13 / 2 = 6.5.
    EXPECT_EQ(summary.rows[0], rowJson(R"({"count": 2, "sum_height": 6.5, "avg_height": 3.25, "min_height": 2, "max_height": 4.5,
                                        "sum_rating": 13, "avg_rating": 6.5, "min_rating": 4, "max_rating": 9})"));
    // A column name instead of "summary" gives one row for each value of that column, ordered by
    // the value.
    const AppAggregateRows bySpot = store.aggregate(dataApp, QStringLiteral("Report"), QStringLiteral("spot"), {}, demoUser());
    ASSERT_EQ(bySpot.rows.size(), 2);
    EXPECT_EQ(columnText(bySpot.rows[0], "spot"), "Blacks");
    EXPECT_EQ(columnText(bySpot.rows[1], "spot"), "Windansea");
    EXPECT_EQ((*bySpot.rows[1][QStringLiteral("count")]), JSONValue(1));
    // Aggregates cover just the rows the caller may see. With none, the result has no rows at all,
    // not one row with a count of 0.
    EXPECT_TRUE(store.aggregate(dataApp, QStringLiteral("Report"), QStringLiteral("summary"), {}, siteUser).rows.isEmpty());

    // With the seeded spot this makes 251 rows, well over the limit of 200. The latitudes run from
    // 0 to 10, so there are two-digit keys to sort.
    for (int i = 0; i < 250; ++i)
        store.create(dataApp, QStringLiteral("Spot"), rowJson(QStringLiteral(R"({"name": "n", "lat": %1, "lng": 0})").arg(i % 11).toUtf8()),
                     demoUser(), firstStamp);
    const AppAggregateRows capped = store.aggregate(dataApp, QStringLiteral("Spot"), QStringLiteral("summary"), {}, signedOut);
    // Just 200 of the 251 rows are counted, so on a large model the figures do not cover the whole
    // table.
    EXPECT_EQ((*capped.rows[0][QStringLiteral("count")]), JSONValue(200));
    const AppAggregateRows byLat = store.aggregate(dataApp, QStringLiteral("Spot"), QStringLiteral("lat"), {}, signedOut);
    QStringList keys;
    // columnText gives "?" for a number, so these keys must already be texts in the result.
    for (const JSONValue &row : byLat.rows)
        keys << columnText(row, "lat");
    EXPECT_EQ(keys.mid(0, 3), (QStringList{"0", "1", "10"})); // group keys are texts, ordered as texts
    // None of the added rows has this latitude; it comes from the seeded spot, which must
    // therefore be among the 200 rows counted.
    EXPECT_TRUE(keys.contains(QStringLiteral("32.889")));
}

TEST(MemoryAppData, MatchTexts)
{
    // Numbers are written as in MemoryBackendSeed::text, but arrays and objects give empty text
    // here and not JSON, so a filter cannot match their content.
    const std::pair<const char *, const char *> cases[] = {
        {"true", "true"}, {"9.0", "9"}, {"-0.0", "0"}, {"-3.0", "-3"}, {"4.5", "4.5"}, {"32.889", "32.889"},
        {"\"Blacks\"", "Blacks"}, {"null", ""}, {"[1]", ""}, {"{}", ""}, {"1e15", "1e+15"},
    };
    for (const auto &[value, match] : cases)
        EXPECT_EQ(MemoryAppDataStore::matchText(rowJson(value)), match) << value;
    // A missing column has the same text as null, which is why "notes=" finds both.
    EXPECT_EQ(MemoryAppDataStore::matchText(std::nullopt), "");
}

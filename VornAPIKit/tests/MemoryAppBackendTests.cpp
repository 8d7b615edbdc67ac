/*
 * Checks the in-memory app backend: finding an app by id or slug, applying its pending changes,
 * seeding rows, keeping the request log, and paging, printing and comparing stored values. The
 * MemoryAppBackend tests each build a new MemoryState with a pinned clock and work on it through
 * turns, one for each on() call. The MemoryBackendSeed tests call its functions directly and need
 * no state. The expected values rest on the default seed's app a-3, which starts with two reports,
 * one pending change and two log rows, so a change to that seed shows up here.
 */
#include "VornAPIKit/Core/VornError.h"
#include "VornAPIKit/Memory/MemorySeedParts.h"
#include "VornAPIKit/Memory/MemoryState.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace VornAPIKit;

namespace {

// Builds a new state for each test, so that ids start at 101 again and no test sees another's
// rows. The clock is pinned to 2026-10-01T08:00:00Z, which lets the tests compare appliedAt,
// created_at and log times as exact texts.
std::shared_ptr<MemoryState> beachState()
{
    auto state = MemoryState::create(MemorySeed::makeDefault(DemoSecrets{}));
    state->transact([](MemoryState::Turn &turn) {
        turn.fields.appDataClock = [] { return QDateTime(QDate(2026, 10, 1), QTime(8, 0), Qt::UTC); };
    });
    return state;
}

// Runs work as one turn and hands back its result. The plain auto return types drop references, so
// a work that returns a reference yields a copy that stays valid after the turn.
template<typename F>
auto on(MemoryState &state, F &&work)
{
    return state.transact([&](MemoryState::Turn &turn) { return work(turn); });
}

// Goes through a pointer because on() would copy a returned row. The reference shows the live row
// and not a snapshot: copy it to keep a state from before a change.
const MemoryBackendRow &stored(MemoryState &state)
{
    // Read only after the turns that change it have ended.
    return *on(state, [](MemoryState::Turn &turn) { return &turn.fields.seed.appBackends.at("a-3"); });
}

// Gives the VornError that work throws, or nullopt when it finishes. Another kind of exception is
// not caught here and fails the test.
std::optional<VornError> backendRefusal(const std::function<void()> &work)
{
    try {
        work();
    } catch (const VornError &error) {
        return error;
    }
    return std::nullopt;
}

// Fills in only these three columns, so that the seeding test can tell which others the backend
// adds by itself.
AppRow report(const char *spot, double height, const char *date)
{
    return {{"spot", spot}, {"height", height}, {"date", date}};
}

// Each row must have a text "id": the optional is dereferenced without a check.
QStringList rowIds(const QList<AppRow> &rows)
{
    QStringList out;
    for (const AppRow &row : rows)
        out << *row.at("id").stringValue();
    return out;
}

} // namespace

TEST(MemoryAppBackend, AppsAreNamedByIdOrSlugOfTheActiveWorkspace)
{
    auto state = beachState();
    // The id and the slug lead to the same backend, and the slug must match in case, as the
    // refusals below show.
    EXPECT_EQ(on(*state, [](auto &turn) { return turn.backend("a-3"); }).status, "pending");
    EXPECT_EQ(on(*state, [](auto &turn) { return turn.backend("beach-report"); }).schema, "app_a3beach");

    // An app of the workspace without a backend reads as none and cannot apply; others are unknown.
    const AppBackend none = on(*state, [](auto &turn) { return turn.backend("a-1"); });
    // Reading an app without a backend is not an error: it gives a value equal to a default-made
    // AppBackend. Only the calls that need tables refuse such an app.
    EXPECT_EQ(none, AppBackend{});
    EXPECT_FALSE(none.hasBackend());
    EXPECT_TRUE(on(*state, [](auto &turn) { return turn.backendLog("a-1"); }).isEmpty());

    // The same app a-1 gets a different code from each call: applying answers no_backend, seeding
    // answers not_found. The empty list of rows is refused because the call confirms the write; a
    // preview of no rows is accepted in the seeding test. The bad row has a spot but no height and
    // no date.
    const struct {
        const char *name;
        std::function<void(MemoryState::Turn &)> work;
        int status;
        const char *code;
    } refusals[] = {
        {"unknown app", [](auto &turn) { turn.backend("a-9"); }, 404, "not_found"},
        {"slug in another case", [](auto &turn) { turn.backend("Beach-Report"); }, 404, "not_found"},
        {"apply without backend", [](auto &turn) { turn.applyBackend("a-1", false); }, 404, "no_backend"},
        {"seed without backend", [](auto &turn) { turn.seedModel("a-1", "Report", {}, false); }, 404, "not_found"},
        {"seed unknown model", [](auto &turn) { turn.seedModel("a-3", "nothing", {}, false); }, 404, "not_found"},
        {"seed no rows", [](auto &turn) { turn.seedModel("a-3", "Report", {}, true); }, 400, "invalid_rows"},
        {"seed bad row", [](auto &turn) { turn.seedModel("a-3", "Report", {AppRow{{"spot", "Blacks"}}}, true); }, 400,
         "invalid_rows"},
        {"users of unknown app", [](auto &turn) { turn.backendUsers("nope"); }, 404, "not_found"},
        {"schedules of unknown app", [](auto &turn) { turn.backendSchedules("nope"); }, 404, "not_found"},
    };
    const MemoryBackendRow before = stored(*state);
    // Copied by value, so the comparison after the loop sees a change that a refused call made to
    // any app's backend.
    const std::map<QString, MemoryBackendRow> allBefore = on(*state, [](auto &turn) { return turn.fields.seed.appBackends; });
    for (const auto &c : refusals) {
        const std::optional<VornError> error = backendRefusal([&] { on(*state, c.work); });
        // Ends the test when nothing was thrown, since the next lines dereference the optional.
        ASSERT_TRUE(error) << c.name;
        EXPECT_EQ(error->status(), c.status) << c.name;
        EXPECT_EQ(error->text(), c.code) << c.name;
    }
    EXPECT_EQ(on(*state, [](auto &turn) { return turn.fields.seed.appBackends; }), allBefore);
    EXPECT_EQ(on(*state, [](auto &turn) { return turn.nextId("probe"); }), "probe-101"); // no number spent
}

TEST(MemoryAppBackend, PreviewThenApplyThenApplyAgain)
{
    auto state = beachState();
    // With false the call only plans: it lists what waits and leaves the backend pending, as the
    // status read at the end of this block confirms.
    const AppBackendApply preview = on(*state, [](auto &turn) { return turn.applyBackend("a-3", false); });
    EXPECT_EQ(preview.ran, 0);
    EXPECT_EQ(preview.pendingCount, 1);
    ASSERT_EQ(preview.pendingRows.size(), 1);
    EXPECT_EQ(preview.pendingRows.front().id, "mig-1");
    // A plan leaves status and schema unset, while a confirmed apply fills in both.
    EXPECT_FALSE(preview.status);
    EXPECT_FALSE(preview.schema);
    EXPECT_TRUE(preview.isPlan());
    EXPECT_EQ(preview.message, "PREVIEW - nothing has run. 1 change to existing tables waits for confirmation.");
    EXPECT_EQ(on(*state, [](auto &turn) { return turn.backend("a-3"); }).status, "pending");

    const AppBackendApply applied = on(*state, [](auto &turn) { return turn.applyBackend("beach-report", true); });
    EXPECT_EQ(applied.ran, 1);
    EXPECT_EQ(applied.message, "Applied 1 change(s); the tables now match the spec.");
    // One name for each of the app's two tables, although a single change ran. Each is the schema,
    // then "_snap." and the table.
    EXPECT_EQ(applied.snapshots, QStringList({"app_a3beach_snap.report", "app_a3beach_snap.spot"}));
    EXPECT_EQ(applied.status, "ready");
    EXPECT_EQ(applied.schema, "app_a3beach");
    EXPECT_EQ(applied.pendingCount, 0);
    EXPECT_TRUE(applied.pendingRows.isEmpty());
    const AppBackend ready = on(*state, [](auto &turn) { return turn.backend("a-3"); });
    EXPECT_EQ(ready.status, "ready");
    EXPECT_TRUE(ready.pending.isEmpty());
    EXPECT_EQ(ready.appliedAt, "2026-10-01T08:00:00Z");

    // Moves the clock, so that the second apply's stamp can be told from the first one's.
    on(*state, [](auto &turn) {
        turn.fields.appDataClock = [] { return QDateTime(QDate(2026, 10, 2), QTime(9, 30, 15), Qt::UTC); };
    });
    const AppBackendApply again = on(*state, [](auto &turn) { return turn.applyBackend("a-3", true); });
    EXPECT_EQ(again.ran, 0);
    EXPECT_EQ(again.message, "Nothing was waiting: the tables already match the spec.");
    EXPECT_TRUE(again.snapshots.isEmpty());
    EXPECT_EQ(again.status, "ready");
    // A confirmed apply renews appliedAt even when nothing was waiting, though it runs no change
    // and takes no snapshot.
    EXPECT_EQ(stored(*state).appliedAt, "2026-10-02T09:30:15Z");
    // With nothing waiting, a preview has a text of its own and not "PREVIEW" with a count of 0.
    EXPECT_EQ(on(*state, [](auto &turn) { return turn.applyBackend("a-3", false); }).message,
              "Nothing is waiting: every change to this app's models has been applied.");
}

TEST(MemoryAppBackend, PreviewMessageCountsItsChanges)
{
    auto state = beachState();
    on(*state, [](auto &turn) {
        // Adds a second change straight to the stored list, as the seed has just one. Two are
        // needed to reach the plural "changes ... wait" of the preview; the applied message uses
        // "change(s)" for either number.
        QList<AppBackendPending> &pending = turn.fields.seed.appBackends.at("a-3").pending;
        pending.append(AppBackendPending{"mig-2", "additive", "ALTER TABLE x ADD COLUMN y", std::nullopt});
    });
    EXPECT_EQ(on(*state, [](auto &turn) { return turn.applyBackend("a-3", false); }).message,
              "PREVIEW - nothing has run. 2 changes to existing tables wait for confirmation.");
    const AppBackendApply applied = on(*state, [](auto &turn) { return turn.applyBackend("a-3", true); });
    EXPECT_EQ(applied.message, "Applied 2 change(s); the tables now match the spec.");
    EXPECT_EQ(applied.ran, 2);
}

TEST(MemoryAppBackend, SeedRowsAreNumberedStampedAndLogged)
{
    auto state = beachState();
    const QList<AppRow> offered{report("Blacks", 3, "2026-09-30"),
                                report("Scripps", 1.5, "2026-09-30")};

    // A preview reports what it would write and stores nothing; REPORT names Report.
    const AppSeedReport preview = on(*state, [&](auto &turn) { return turn.seedModel("a-3", " REPORT ", offered, false); });
    // The model is found with blanks trimmed and case ignored, and the report gives the name as
    // the model spells it.
    EXPECT_EQ(preview.model, "Report");
    EXPECT_EQ(preview.count, 2);
    // The preview returns the row as offered, with no id, owner or stamps added.
    EXPECT_EQ(preview.first, offered.first());
    EXPECT_FALSE(preview.confirmed);
    EXPECT_EQ(preview.inserted, 0);
    EXPECT_EQ(stored(*state).rows.at("report").size(), 2);

    const AppSeedReport written = on(*state, [&](auto &turn) { return turn.seedModel("a-3", "Report", offered, true); });
    EXPECT_EQ(written.count, 2);
    EXPECT_EQ(written.inserted, 2);
    EXPECT_TRUE(written.confirmed);
    EXPECT_TRUE(written.problems.isEmpty());

    const MemoryBackendRow &backend = stored(*state);
    const QList<AppRow> rows = backend.rows.at("report");
    // New rows go after the seeded ones. Their ids also show that the preview drew no numbers: had
    // it taken two, these would begin at 103.
    EXPECT_EQ(rowIds(rows), QStringList({"r-1", "r-2", "report-row-101", "report-row-102"}));
    // Skips the two seeded rows, which have stamps of their own.
    for (const AppRow &row : rows.mid(2)) {
        EXPECT_EQ(row.at("owner_id").stringValue(), DemoPeople::userId);
        EXPECT_EQ(row.at("created_at").stringValue(), "2026-10-01T08:00:00Z");
        EXPECT_EQ(row.at("updated_at"), row.at("created_at"));
        EXPECT_TRUE(row.at("rating").isNull()); // computed, never filled here
        // An optional column that was not offered stays out of the row, while the computed rating
        // above is present as null.
        EXPECT_FALSE(row.contains("notes"));
    }
    // Each written row adds one log row: 2 seeded + 2 written = 4. The preview logged nothing.
    ASSERT_EQ(backend.log.size(), 4);
    for (const AppBackendLogRow &log : backend.log.mid(2))
        EXPECT_EQ(log, (AppBackendLogRow{"2026-10-01T08:00:00Z", "POST", "/_api/Report", 201, 3, DemoPeople::userId}));
    const AppBackend view = on(*state, [](auto &turn) { return turn.backend("a-3"); });
    // The count comes from the stored table, 2 + 2 = 4, so it follows the write without an update
    // to the model.
    EXPECT_EQ(view.model("report")->rowCount, 4);

    // A preview of nothing counts none and does not fail.
    EXPECT_EQ(on(*state, [](auto &turn) { return turn.seedModel("a-3", "spot", {}, false); }).count, 0);
}

TEST(MemoryAppBackend, TheLogKeepsItsNewestTwoHundredRows)
{
    auto state = beachState();
    // 2 seeded rows and 199 new ones make 201, one over the limit, so just the oldest seeded row
    // drops out and the other becomes the front.
    on(*state, [](auto &turn) {
        for (int i = 0; i < 199; ++i)
            turn.logRequest("a-3", "GET", QStringLiteral("/_api/Spot?n=%1").arg(i), 200);
        turn.logRequest("a-1", "GET", "/nowhere", 200); // no backend: nothing happens
    });
    QList<AppBackendLogRow> log = on(*state, [](auto &turn) { return turn.backendLog("a-3"); });
    ASSERT_EQ(log.size(), 200); // the two seeded rows and 198 of ours are left
    EXPECT_EQ(log.front().path, "/_api/Report?sort=-date");
    EXPECT_EQ(log.back().path, "/_api/Spot?n=198");
    EXPECT_EQ(log.back().ms, 3);
    // One more request pushes out the last seeded row, which leaves 199 GET rows and this DELETE.
    on(*state, [](auto &turn) { turn.logRequest("a-3", "DELETE", "/_api/Spot/s-1", 204); });
    log = on(*state, [](auto &turn) { return turn.backendLog("beach-report"); });
    ASSERT_EQ(log.size(), 200);
    EXPECT_EQ(log.front().path, "/_api/Spot?n=0");
    EXPECT_EQ(log.back().path, "/_api/Spot/s-1");
}

TEST(MemoryAppBackend, UsersAndSchedulesOfTheSeed)
{
    auto state = beachState();
    const QList<AppUserRow> users = on(*state, [](auto &turn) { return turn.backendUsers("a-3"); });
    ASSERT_EQ(users.size(), 2);
    EXPECT_EQ(users[0].verifiedAt, "2026-09-27T13:00:00Z");
    EXPECT_EQ(users[0].lastSignInAt, "2026-09-28T15:30:00Z");
    // The second user has neither verified nor signed in, and both times must be unset, not empty
    // texts.
    EXPECT_FALSE(users[1].verifiedAt || users[1].lastSignInAt);
    EXPECT_TRUE(on(*state, [](auto &turn) { return turn.backendSchedules("a-3"); }).isEmpty());
    // A known app without users gives an empty list; the unknown app "nope" above is refused.
    EXPECT_TRUE(on(*state, [](auto &turn) { return turn.backendUsers("a-4"); }).isEmpty());
}

TEST(MemoryBackendSeed, ViewCountsTheStoredRows)
{
    MemoryBackendRow row = MemoryBackendSeed::defaults().at("a-3");
    row.models[0].rowCount = 77; // whatever the model said, the table decides
    // Takes away the whole table, not just its rows: the model must still be listed, with a count
    // of 0.
    row.rows.erase("spot");
    const AppBackend view = MemoryBackendSeed::view(row);
    ASSERT_EQ(view.models.size(), 2);
    EXPECT_EQ(view.models[0].name, "Report");
    EXPECT_EQ(view.models[0].rowCount, 2);
    EXPECT_EQ(view.models[1].rowCount, 0);
    EXPECT_EQ(view.status, "pending");
    EXPECT_EQ(view.pending.size(), 1);
    EXPECT_EQ(view.schema, "app_a3beach");
    EXPECT_EQ(view.appliedAt, "2026-09-28T16:00:00Z");
}

TEST(MemoryBackendSeed, PagesOfTheSeededReports)
{
    const QList<AppRow> rows = MemoryBackendSeed::defaults().at("a-3").rows.at("report");
    // An empty cell means that the query part is not given, or that no next page is expected. The
    // cursor is the number of rows to skip: limit 1 returns r-1 and "1", and "1" then returns r-2.
    // A cursor that is no number or is negative starts at the first row, but one too large for 64
    // bits counts as past the end. The last case adds the largest int64 to a limit of 200, where a
    // plain sum would overflow.
    const struct {
        const char *name;
        // A filter is split at commas, empty clauses are skipped, and the rest must all hold.
        // "height>=3" is cut at its "=", so it asks for a key "height>" that no row has.
        std::optional<QString> filter, sort;
        std::optional<int64_t> limit;
        std::optional<QString> cursor;
        QStringList ids;
        std::optional<QString> next;
    } cases[] = {
        {"no query", {}, {}, {}, {}, {"r-1", "r-2"}, {}},
        {"date descending", {}, "-date", {}, {}, {"r-2", "r-1"}, {}},
        {"rating by number", {}, "rating", {}, {}, {"r-2", "r-1"}, {}},
        {"null notes last", {}, "notes", {}, {}, {"r-2", "r-1"}, {}},
        {"null notes first descending", {}, "-notes", {}, {}, {"r-1", "r-2"}, {}},
        {"missing key keeps order", {}, "swell", {}, {}, {"r-1", "r-2"}, {}},
        {"plus stays in the key", {}, "+rating", {}, {}, {"r-1", "r-2"}, {}},
        {"spot", "spot=Blacks", {}, {}, {}, {"r-1"}, {}},
        {"blanks around", "  spot  =  Blacks ", {}, {}, {}, {"r-1"}, {}},
        {"case counts", "spot=blacks", {}, {}, {}, {}, {}},
        {"whole number", "rating=9", {}, {}, {}, {"r-1"}, {}},
        {"fraction", "height=4.5", {}, {}, {}, {"r-1"}, {}},
        {"null is empty", "notes=", {}, {}, {}, {"r-1"}, {}},
        {"no operator", "wind", {}, {}, {}, {"r-1", "r-2"}, {}},
        {"not an operator", "height>=3", {}, {}, {}, {}, {}},
        {"all clauses", "wind=onshore,,spot=Windansea", {}, {}, {}, {"r-2"}, {}},
        {"first page", {}, {}, 1, {}, {"r-1"}, "1"},
        {"second page", {}, {}, 1, "1", {"r-2"}, {}},
        {"cursor trimmed", {}, {}, 1, " 1 ", {"r-2"}, {}},
        {"cursor not a number", {}, {}, 1, "abc", {"r-1"}, "1"},
        {"negative cursor", {}, {}, 1, "-4", {"r-1"}, "1"},
        {"cursor past the range", {}, {}, 5, "99999999999999999999", {}, {}},
        {"cursor at the edge", {}, {}, 200, "9223372036854775807", {}, {}},
    };
    for (const auto &c : cases) {
        const AppModelPage page = MemoryBackendSeed::page(rows, c.filter, c.sort, c.limit, c.cursor);
        EXPECT_EQ(rowIds(page.rows), c.ids) << c.name;
        EXPECT_EQ(page.nextCursor, c.next) << c.name;
    }
    // The limit runs from 1 to 200, and a value outside is refused, not moved to the nearest
    // bound.
    for (const int64_t limit : {int64_t(0), int64_t(201), int64_t(-1)}) {
        const std::optional<VornError> error = backendRefusal([&] { MemoryBackendSeed::page(rows, {}, {}, limit, {}); });
        ASSERT_TRUE(error) << limit;
        EXPECT_EQ(error->text(), "invalid_limit");
    }
}

TEST(MemoryBackendSeed, TextAndCompare)
{
    using V = std::optional<JSONValue>;
    // A missing value and null both read as empty text. Whole numbers lose their fraction up to
    // 999999999999999, and from 1e15 on the exponent form is used. Arrays and objects become
    // compact JSON; infinity has no JSON form, so an array holding it gives empty text.
    const struct {
        V value;
        const char *text;
    } texts[] = {
        {{}, ""},
        {JSONValue(nullptr), ""},
        {JSONValue(true), "true"},
        {JSONValue(9.0), "9"},
        {JSONValue(-0.0), "0"},
        {JSONValue(4.5), "4.5"},
        {JSONValue(32.889), "32.889"},
        {JSONValue(1e15), "1e+15"},
        {JSONValue(999999999999999.0), "999999999999999"},
        {JSONValue("Choppy."), "Choppy."},
        {JSONValue::array({1, "a"}), "[1,\"a\"]"},
        {JSONValue::object({{"k", nullptr}}), "{\"k\":null}"},
        {JSONValue::array({std::numeric_limits<double>::infinity()}), ""},
    };
    for (const auto &c : texts)
        EXPECT_EQ(MemoryBackendSeed::text(c.value), c.text) << c.text;

    // Numbers compare by value, so 3 comes before 10, but as texts "3" comes after "10". Null and
    // missing are equal and come after other values. Texts go by character code, "B" before "a",
    // yet the two spellings of an accented e, as one character or as letter plus accent, count as
    // equal.
    const struct {
        V a, b;
        int order;
    } orders[] = {
        {JSONValue(3), JSONValue(10), -1},
        {JSONValue("3"), JSONValue("10"), 1},
        {JSONValue(nullptr), {}, 0},
        {{}, JSONValue(5), 1},
        {JSONValue(5), {}, -1},
        {JSONValue(true), JSONValue(false), 1},
        {JSONValue(2), JSONValue(2.0), 0},
        {JSONValue("10"), JSONValue(9), -1}, // a text facing a number compares as text
        {JSONValue(QString::fromUtf8("e\u0301")), JSONValue(QString::fromUtf8("\u00e9")), 0},
        {JSONValue("B"), JSONValue("a"), -1},
    };
    for (const auto &c : orders) {
        EXPECT_EQ(MemoryBackendSeed::compare(c.a, c.b), c.order)
            << MemoryBackendSeed::text(c.a).toStdString() << " vs " << MemoryBackendSeed::text(c.b).toStdString();
        // Swapping the sides must flip the sign, or a sort using this order would depend on which
        // row it looks at first.
        EXPECT_EQ(MemoryBackendSeed::compare(c.b, c.a), -c.order);
    }
}

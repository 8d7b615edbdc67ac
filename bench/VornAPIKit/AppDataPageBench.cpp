// One page of an app's rows in the in-memory platform: 100,000 reports, an equality filter that
// keeps one in fifty, a descending sort on a number and the first 50 rows, against SQLite running
// the same query on the same rows in memory. Each iteration times both in turn, so a host whose
// speed drifts moves the ratio far less than either time; "ratio" is ours over SQLite's (goal ≤ 3).
#include "VornAPIKit/Memory/MemoryAppData.h"

#include <benchmark/benchmark.h>

#include <sqlite3.h>

#include <chrono>
#include <random>
#include <stdexcept>

using namespace VornAPIKit;

namespace {

// One generated list of reports is loaded twice, as JSON objects and as a SQLite table, and both
// sides then answer the same query within each iteration. Loading and statement preparation happen
// before the loop, so the two sums cover the queries alone. The constants tie the sides together:
// spotCount sets how many rows match, about 100000 / 50 = 2000, which is ample to fill a page of
// pageSize rows.
constexpr int rowCount = 100000, spotCount = 50, pageSize = 50;

struct Report {
    QString id, spot, date;
    double height;
};

// The seed is fixed, so the rows are the same on each run. A row takes its draws in the order
// spot, month, day, height; adding or moving a draw changes the data after it. Days stop at 28,
// which is valid in any month, and heights run from 0 to 999.99.
std::vector<Report> reports()
{
    std::mt19937 random(57);
    std::vector<Report> rows;
    for (int i = 0; i < rowCount; ++i)
        rows.push_back({QStringLiteral("r-%1").arg(i), QStringLiteral("spot %1").arg(random() % spotCount),
                        QStringLiteral("2026-%1-%2").arg(1 + random() % 12, 2, 10, QLatin1Char('0')).arg(1 + random() % 28, 2, 10, QLatin1Char('0')),
                        double(random() % 100000) / 100.0});
    return rows;
}

// Accepts the codes of both sqlite3_exec and sqlite3_step, where DONE and ROW also mean success.
void check(int code, sqlite3 *db)
{
    if (code != SQLITE_OK && code != SQLITE_DONE && code != SQLITE_ROW)
        throw std::runtime_error(sqlite3_errmsg(db));
}

void BM_AppDataPageOverSQLite(benchmark::State &state)
{
    const std::vector<Report> source = reports();
    QList<JSONValue::Object> rows;
    // The seven keys and the constant owner and timestamps must match the table and INSERT below,
    // or the two sides would no longer hold the same rows.
    for (const Report &r : source)
        rows.append({{QStringLiteral("id"), r.id},
                     {QStringLiteral("owner_id"), QStringLiteral("u-1")},
                     {QStringLiteral("spot"), r.spot},
                     {QStringLiteral("height"), r.height},
                     {QStringLiteral("date"), r.date},
                     {QStringLiteral("created_at"), QStringLiteral("2026-10-01T08:00:00Z")},
                     {QStringLiteral("updated_at"), QStringLiteral("2026-10-01T08:00:00Z")}});

    sqlite3 *db = nullptr;
    check(sqlite3_open(":memory:", &db), db);
    check(sqlite3_exec(db,
                       "CREATE TABLE report (id TEXT, owner_id TEXT, spot TEXT, height REAL, date TEXT, created_at TEXT, "
                       "updated_at TEXT)",
                       nullptr, nullptr, nullptr),
          db);
    sqlite3_stmt *insert = nullptr;
    check(sqlite3_prepare_v2(db, "INSERT INTO report VALUES (?, 'u-1', ?, ?, ?, '2026-10-01T08:00:00Z', '2026-10-01T08:00:00Z')",
                             -1, &insert, nullptr),
          db);
    // One transaction around the inserts spares SQLite a commit per row.
    check(sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr), db);
    for (const Report &r : source) {
        const QByteArray id = r.id.toUtf8(), spot = r.spot.toUtf8(), date = r.date.toUtf8();
        // SQLITE_TRANSIENT makes SQLite copy the text, as the byte arrays die at the end of this
        // pass.
        sqlite3_bind_text(insert, 1, id.constData(), int(id.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(insert, 2, spot.constData(), int(spot.size()), SQLITE_TRANSIENT);
        sqlite3_bind_double(insert, 3, r.height);
        sqlite3_bind_text(insert, 4, date.constData(), int(date.size()), SQLITE_TRANSIENT);
        check(sqlite3_step(insert), db);
        // A stepped statement must be reset before it can take new bindings.
        sqlite3_reset(insert);
    }
    sqlite3_finalize(insert);
    check(sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr), db);
    sqlite3_stmt *select = nullptr;
    // The table has no index, so SQLite has to scan the rows and sort the matches, with no
    // ready-made order to lean on.
    check(sqlite3_prepare_v2(db, "SELECT * FROM report WHERE spot = ?1 ORDER BY height DESC LIMIT ?2", -1, &select, nullptr), db);

    // Says the same as the SQL above: the filter is the WHERE, the minus sign the descending
    // order, pageSize the LIMIT.
    const AppDataQuery query{QStringLiteral("spot=spot 7"), QStringLiteral("-height"), pageSize, std::nullopt};
    using Clock = std::chrono::steady_clock;
    Clock::duration ours{}, theirs{};
    for (auto _ : state) {
        auto start = Clock::now();
        // The page lives until the sizes are compared below, so freeing it falls outside both
        // sums.
        const AppDataPage page = MemoryAppDataStore::page(rows, query);
        benchmark::DoNotOptimize(page.rows.size());
        ours += Clock::now() - start;

        start = Clock::now();
        sqlite3_bind_text(select, 1, "spot 7", -1, SQLITE_STATIC);
        sqlite3_bind_int(select, 2, pageSize);
        int found = 0;
        while (sqlite3_step(select) == SQLITE_ROW) {
            // Read every column out, as the page hands every row over.
            for (int column = 0; column < 7; ++column)
                benchmark::DoNotOptimize(sqlite3_column_text(select, column));
            ++found;
        }
        // Needed before the next iteration binds again, and counted in SQLite's share along with
        // the binding.
        sqlite3_reset(select);
        theirs += Clock::now() - start;
        // Compares the row counts, not the contents.
        if (found != int(page.rows.size()))
            state.SkipWithError("the two pages differ in size");
    }
    sqlite3_finalize(select);
    sqlite3_close(db);
    const double iterations = double(state.iterations());
    state.counters["ours_ms"] = std::chrono::duration<double, std::milli>(ours).count() / iterations;
    state.counters["sqlite_ms"] = std::chrono::duration<double, std::milli>(theirs).count() / iterations;
    // A ratio of totals, not a mean of per-iteration ratios: 300 ms against 150 ms gives 2.0.
    state.counters["ratio"] = double(ours.count()) / double(theirs.count());
}

} // namespace

// The library's own time spans both queries, so ours_ms and sqlite_ms are the ones to read for
// either side.
BENCHMARK(BM_AppDataPageOverSQLite)->Unit(benchmark::kMillisecond)->MinTime(2);

// Reading the app list: an AppsEnvelope of 10,000 apps, each with deployments, pull requests and
// linked tasks, decoded into records, against nlohmann::json parsing the same bytes alone. The
// decode includes its parse, so the ratio of the two is what reading records costs on top.
#include "DecodeRatio.h"

#include "VornAPIKit/Models/AppRecords.h"
#include "VornAPIKit/Models/WireRecord.h"

#include <benchmark/benchmark.h>

#include <chrono>

using namespace VornAPIKit;

namespace {

// Builds the app list in memory, encodes it to JSON bytes once, and lets three benchmarks read
// those same bytes: the record decode, the bare parse, and the two in turn for a ratio. The bytes
// live in a function-level static, made on the first call and handed out by reference, so
// whichever benchmark runs first pays for building them. For that reason callers fetch them before
// their timed loop. The content depends on the loop indices alone, which keeps the input equal
// between runs.
const QByteArray &appList()
{
    static const QByteArray bytes = [] {
        AppsEnvelope envelope;
        for (int i = 0; i < 10000; ++i) {
            VornApp app;
            const QString n = QString::number(i);
            app.id = QStringLiteral("app-") + n;
            app.name = QStringLiteral("harbor-cafe-") + n;
            app.slug = app.name;
            // The accented letter puts a non-ASCII character in each app, so the input isn't plain
            // ASCII text throughout.
            app.description = QStringLiteral("Orders, tables and the week's specials for Harbor Caf\u00e9 ") + n;
            // False for indices divisible by 3 (0, 3, 6 and so on), so both boolean values occur.
            app.repoProvisioned = i % 3 != 0;
            app.cloneUrl = QStringLiteral("https://code.vorn.example/ws/") + app.name + QStringLiteral(".git");
            app.createdAt = QStringLiteral("2026-07-23 06:41");
            app.icon = QStringLiteral("coffee");
            app.color = QStringLiteral("orange-yellow");
            app.displayName = QStringLiteral("Harbor Cafe ") + n;
            app.targets = {QStringLiteral("web"), QStringLiteral("ios")};
            app.status = QStringLiteral("live");
            app.defaultBranch = QStringLiteral("main");
            app.webDocId = QStringLiteral("doc-") + n;
            app.publicUrl = QStringLiteral("https://harbor-cafe-") + n + QStringLiteral(".vorn.site");
            // The values are positional and must follow the field order of the record. Two per app
            // make 20000 deployments, with ids such as deploy-0-0 and deploy-0-1, and the nullopt
            // leaves one optional field without a value.
            for (int d = 0; d < 2; ++d)
                app.deployments.append({QStringLiteral("deploy-%1-%2").arg(i).arg(d), QStringLiteral("web"),
                                        QStringLiteral("v1.%1").arg(d), QStringLiteral("live"), QStringLiteral("9f3c2ab71e"),
                                        std::nullopt, QStringLiteral("2026-09-15T22:05:37Z"), QStringLiteral("2026-09-15T22:09:02Z")});
            // Numbers restart at 1 in each app, and the boolean is true for the first request and
            // false for the second.
            for (int p = 0; p < 2; ++p)
                app.prs.append({p + 1, QStringLiteral("Show today's banner on the report"), QStringLiteral("open"),
                                QStringLiteral("vorny/banner-%1").arg(p), QStringLiteral("main"), p == 0, QStringLiteral("ana")});
            for (int t = 0; t < 2; ++t)
                app.tasks.append({QStringLiteral("task-%1-%2").arg(i).arg(t), QStringLiteral("Print the menu"),
                                  QStringLiteral("open"), QStringLiteral("feature")});
            app.visibility = QStringLiteral("workspace");
            envelope.apps.append(app);
        }
        // Encodes from the same envelope type that the decode benchmark reads back.
        return wireBytes(envelope);
    }();
    return bytes;
}

void BM_AppsEnvelopeDecode(benchmark::State &state)
{
    // Taken before the loop so that building the list isn't timed.
    const QByteArray &bytes = appList();
    for (auto _ : state) {
        // The envelope dies at the end of each pass, so freeing its records is part of the
        // measured time.
        AppsEnvelope envelope = JSONDecoder::decode<AppsEnvelope>(bytes);
        benchmark::DoNotOptimize(envelope);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * bytes.size());
}
BENCHMARK(BM_AppsEnvelopeDecode)->Unit(benchmark::kMillisecond);

// The baseline: it builds a full JSON tree and frees it within each pass, but fills no records.
// Its throughput uses the same byte count as the decode, so the two rates compare directly.
void BM_NlohmannParseOnly(benchmark::State &state)
{
    const QByteArray &bytes = appList();
    for (auto _ : state) {
        nlohmann::json json = nlohmann::json::parse(bytes.begin(), bytes.end());
        benchmark::DoNotOptimize(json);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * bytes.size());
}
BENCHMARK(BM_NlohmannParseOnly)->Unit(benchmark::kMillisecond);

// Goal: a ratio of at most 2.0.
void BM_AppsDecodeOverParse(benchmark::State &state) { VornBench::decodeOverParse<AppsEnvelope>(state, appList()); }
// The time shown for this case covers the decode and the parse together; the ratio counter is the
// figure to read.
BENCHMARK(BM_AppsDecodeOverParse)->Unit(benchmark::kMillisecond)->MinTime(3.0);

} // namespace

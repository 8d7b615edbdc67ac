// The line difference of two versions of one doc: 5,000 lines and 150,000 characters, a tenth of
// the lines changed, through the in-memory docs service against GNU diff comparing the same two
// texts as files. Each iteration times both in turn, so a host whose speed drifts moves the ratio
// far less than either time; "ratio" is the service's time over diff's (the goal is at most 1).
#include "BenchSupport.h"

#include "VornAPIKit/Core/CredentialStore.h"
#include "VornAPIKit/Memory/MemoryDocsService.h"
#include "VornAPIKit/Memory/MemorySeed.h"
#include "VornAPIKit/Memory/MemoryState.h"
#include "VornAPIKit/Models/DocRecords.h"

#include <QProcess>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <chrono>
#include <random>

using namespace VornAPIKit;

namespace {

constexpr int lineCount = 5000, lineLength = 29; // 29 characters and the line feed

QString line(std::mt19937 &random)
{
    static const QString letters = QStringLiteral("abcdefghijklmnopqrstuvwxyz      ");
    QString text;
    for (int i = 0; i < lineLength; ++i)
        text.append(letters[int(random() % letters.size())]);
    return text + u'\n';
}

void BM_DocDiffOverGnuDiff(benchmark::State &state)
{
    OxbaneBench::application();
    std::mt19937 random(31);
    QString before, after;
    for (int i = 0; i < lineCount; ++i) {
        const QString kept = line(random);
        before += kept;
        after += i % 10 == 3 ? line(random) : kept;
    }

    QTemporaryDir dir;
    for (const auto &[name, text] : {std::pair("v1", &before), std::pair("v2", &after)}) {
        QFile file(dir.filePath(QString::fromLatin1(name)));
        file.open(QIODevice::WriteOnly);
        file.write(text->toUtf8());
    }

    MemorySeed seed = MemorySeed::makeDefault(DemoSecrets{});
    seed.docs = {DocDetail::make("doc-long", "Long", after, QString("2026-09-25T12:00:00Z"), QString("long"),
                                 QString("workspace"), std::nullopt, std::nullopt, std::nullopt, QString("doc"), false,
                                 QString("user"), std::nullopt, 0, Permissions::defaultValue())};
    seed.docHistory["doc-long"] = {{1, QString("Long"), QString("2026-09-24T12:00:00Z")},
                                   {2, QString("Long"), QString("2026-09-25T12:00:00Z")}};
    seed.docVersions["doc-long"] = {{1, before}, {2, after}};
    auto store = std::make_shared<MemoryCredentialStore>(VornTokens{"a", "r", 1});
    MemoryDocsService docs(MemoryState::create(std::move(seed)), store);

    using Clock = std::chrono::steady_clock;
    Clock::duration service{}, gnu{};
    int64_t lines = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        {
            const DocDiff diff = VornBench::run(docs.diff("doc-long", 1, 2));
            lines = diff.lines.size();
            benchmark::DoNotOptimize(diff);
        }
        const auto middle = Clock::now();
        {
            QProcess diff;
            diff.start(QStringLiteral("diff"), {dir.filePath("v1"), dir.filePath("v2")});
            diff.waitForFinished(-1);
            benchmark::DoNotOptimize(diff.readAllStandardOutput());
        }
        const auto end = Clock::now();
        service += middle - start;
        gnu += end - middle;
    }
    state.counters["ratio"] = double(service.count()) / double(gnu.count());
    state.counters["lines"] = double(lines);
    state.counters["chars"] = double(before.size());
}
BENCHMARK(BM_DocDiffOverGnuDiff)->Unit(benchmark::kMillisecond)->MinTime(3.0);

} // namespace

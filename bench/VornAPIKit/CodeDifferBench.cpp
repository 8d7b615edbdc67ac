// The code differ against GNU diff -u on the same two files, timed in turn within each iteration
// so a host whose speed drifts moves the ratio far less than either time. "ratio" is the differ's
// time over diff's (the goal is at most 2); "hunks" and "diff_hunks" are the hunk counts of each,
// which should agree. The middle case replaces 50 lines of 2,000 with the first and the last among
// them, so the whole table of 2,000 × 2,000 cells is searched; the unrelated case shares no line;
// the long case is a 100,000-line file with 50 edits, past the table's bound, reported as a time.
#include "BenchSupport.h"

#include "VornAPIKit/Models/CodeDiffer.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <random>

using namespace VornAPIKit;

namespace {

QString someLine(std::mt19937 &random, const char *stem)
{
    return QStringLiteral("%1 %2 = compute(%3, %4);\n").arg(QString::fromLatin1(stem)).arg(random() % 100000)
        .arg(random() % 1000).arg(random() % 1000);
}

struct Pair {
    QString before, after;
};

Pair edited(int lines, int edits, bool spanWhole)
{
    std::mt19937 random(58);
    std::vector<QString> rows;
    for (int i = 0; i < lines; ++i)
        rows.push_back(someLine(random, "let"));
    std::vector<int> at;
    if (spanWhole)
        at = {0, lines - 1};
    while (int(at.size()) < edits)
        at.push_back(int(random() % unsigned(lines)));
    Pair pair;
    std::vector<QString> changed = rows;
    for (const int line : at)
        changed[size_t(line)] = someLine(random, "var");
    for (const QString &row : rows)
        pair.before += row;
    for (const QString &row : changed)
        pair.after += row;
    return pair;
}

Pair unrelated(int lines)
{
    std::mt19937 random(59);
    Pair pair;
    for (int i = 0; i < lines; ++i) {
        pair.before += someLine(random, "let");
        pair.after += someLine(random, "var");
    }
    return pair;
}

void timeAgainstDiff(benchmark::State &state, const Pair &pair)
{
    OxbaneBench::application();
    QTemporaryDir dir;
    for (const auto &[name, text] : {std::pair("a", &pair.before), std::pair("b", &pair.after)}) {
        QFile file(dir.filePath(QString::fromLatin1(name)));
        file.open(QIODevice::WriteOnly);
        file.write(text->toUtf8());
    }
    using Clock = std::chrono::steady_clock;
    Clock::duration differ{}, gnu{};
    qsizetype hunks = 0, diffHunks = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        {
            const std::optional<CodeFileDiff> file = CodeDiffer::diff(QStringLiteral("f"), pair.before, pair.after);
            hunks = file ? file->hunks.size() : 0;
            benchmark::DoNotOptimize(file);
        }
        const auto middle = Clock::now();
        {
            QProcess diff;
            diff.start(QStringLiteral("diff"), {QStringLiteral("-u"), dir.filePath("a"), dir.filePath("b")});
            diff.waitForFinished(-1);
            const QByteArray out = diff.readAllStandardOutput();
            diffHunks = out.count("\n@@ ");
            benchmark::DoNotOptimize(out);
        }
        const auto end = Clock::now();
        differ += middle - start;
        gnu += end - middle;
    }
    state.counters["ratio"] = double(differ.count()) / double(gnu.count());
    state.counters["hunks"] = double(hunks);
    state.counters["diff_hunks"] = double(diffHunks);
}

void BM_CodeDifferMiddleOverGnuDiff(benchmark::State &state)
{
    timeAgainstDiff(state, edited(2000, 50, true));
}
BENCHMARK(BM_CodeDifferMiddleOverGnuDiff)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_CodeDifferUnrelatedOverGnuDiff(benchmark::State &state)
{
    timeAgainstDiff(state, unrelated(2000));
}
BENCHMARK(BM_CodeDifferUnrelatedOverGnuDiff)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_CodeDifferPastTheBound(benchmark::State &state)
{
    const Pair pair = edited(100000, 50, false);
    qsizetype hunks = 0;
    for (auto _ : state) {
        const std::optional<CodeFileDiff> file = CodeDiffer::diff(QStringLiteral("f"), pair.before, pair.after);
        hunks = file ? file->hunks.size() : 0;
        benchmark::DoNotOptimize(file);
    }
    state.counters["hunks"] = double(hunks);
}
BENCHMARK(BM_CodeDifferPastTheBound)->Unit(benchmark::kMillisecond)->MinTime(2.0);

} // namespace

// 300 metric, stat, progress, step, timeline, summary, binding and block-editor blocks through the
// document bench (DocumentBench.h): the kit's views against Qt's Markdown reader (the engine under
// QTextBrowser) given the parser's fallback of the same blocks. Goal: first at most 2x Qt's time.
#include "bench/VornDocKit/DocumentBench.h"

namespace {

constexpr int metricsBlockCount = 300;

const QStringList& metricsSamples()
{
    static const QStringList samples{
        QStringLiteral("::metric[label=\"Tests\" value=694 trend=up unit=tests]\n::"),
        QStringLiteral("::stats\n- 95 | Block types\n- 3 | Render targets\n- 0 {label=\"Failures\" color=\"green\"}\n::"),
        QStringLiteral("::progress[source=deploy.progress]\n- Parsing app ✓\n- Creating database ●\n- Registering routes ○\n::"),
        QStringLiteral("::steps\n## Write the doc\nOne source for **every** target.\n## Render the web\nThe renderer resolves the "
                       "style pack once.\n## Ship the app\nThe same blocks draw `natively`.\n::"),
        QStringLiteral("::timeline[title=\"Milestones\"]\n## Q1 2026\n- 2026-01: TaskVorn beta launch\n- 18:30 — Deploy Build #38\n::"),
        QStringLiteral("::summary\nThe **parser** reads each block once; the kit draws it with its own view, and links open "
                       "only through the [link rule](https://example.com/links).\n::"),
        QStringLiteral("::binding[source=/api/tasks target=task-list]\nchange: refresh\nsubmit: post\n::"),
        QStringLiteral("::block-editor[source=doc]\n::"),
    };
    return samples;
}

const QString metricsEdited = QStringLiteral("::metric[label=\"Builds\" value=38 trend=down unit=builds]\n::");

void BM_MetricsProgressBlocks(benchmark::State& state)
{
    OxbaneBench::kitDocument(state, metricsSamples(), metricsBlockCount, metricsEdited);
}
void BM_MetricsProgressMarkdown(benchmark::State& state)
{
    OxbaneBench::qtMarkdown(state, metricsSamples(), metricsBlockCount, metricsEdited);
}

} // namespace

BENCHMARK(BM_MetricsProgressBlocks)->Arg(0)->Arg(1)->ArgNames({"edit"})->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_MetricsProgressMarkdown)->Arg(0)->Arg(1)->ArgNames({"edit"})->Unit(benchmark::kMillisecond)->Iterations(3);

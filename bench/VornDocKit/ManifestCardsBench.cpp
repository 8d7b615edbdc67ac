// 300 manifest and infrastructure cards through the document bench (DocumentBench.h): the kit's cards
// against Qt's Markdown reader given the parser's fallback of the same blocks.
#include "bench/VornDocKit/DocumentBench.h"

namespace {

constexpr int cardCount = 300;

const QStringList& manifestSamples()
{
    static const QStringList samples{
        QStringLiteral("::database[name=main shared_auth=true volume_gb=10]\nengine: postgres\nregion: sjc\n::"),
        QStringLiteral("::database[name=cache volume_gb=1]\n::"),
    };
    return samples;
}

const QString edited = QStringLiteral("::database[name=edited shared_auth=true volume_gb=20]\nengine: sqlite\n::");

void BM_ManifestCards(benchmark::State& state) { OxbaneBench::kitDocument(state, manifestSamples(), cardCount, edited); }
void BM_ManifestMarkdown(benchmark::State& state) { OxbaneBench::qtMarkdown(state, manifestSamples(), cardCount, edited); }

} // namespace

BENCHMARK(BM_ManifestCards)->Arg(0)->Arg(1)->ArgNames({"edit"})->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ManifestMarkdown)->Arg(0)->Arg(1)->ArgNames({"edit"})->Unit(benchmark::kMillisecond)->Iterations(3);

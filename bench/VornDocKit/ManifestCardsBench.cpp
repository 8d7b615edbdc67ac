// 300 manifest and infrastructure cards, every kind in turn, through the document bench (DocumentBench.h): the kit's cards
// against Qt's Markdown reader given the parser's fallback of the same blocks.
#include "bench/VornDocKit/DocumentBench.h"

namespace {

// Shared by both benchmarks, so a change here keeps the two documents the same length. Taken in
// turn, the 19 samples fill 300 places with 15 full rounds (285) and the first 15 kinds once more.
constexpr int cardCount = 300;

// Returns a reference to one list that lives until the process ends, so both benchmarks read the
// same strings and building them is paid for once.
const QStringList& manifestSamples()
{
    // The order decides which kinds get the extra place when the count is no multiple of the
    // list's length. The last sample nests a build block inside an app block: its first closing
    // line ends the build, its second the app.
    static const QStringList samples{
        QStringLiteral("::database[name=main shared_auth=true volume_gb=10]\nengine: postgres\nregion: sjc\n::"),
        QStringLiteral("::deploy[env=production app=vorn machines=2 memory=512 auto_stop=suspend min_machines=1 strategy=rolling]\nregion: sjc\n::"),
        QStringLiteral("::build[base=rust runtime=tokio edition=2024]\nfeatures: pdf, native\nprofile: release\n::"),
        QStringLiteral("::kernel[lang=python env=analysis]\nruntime: python3.12\npackages: [numpy, pandas]\nsandbox: strict\n::"),
        QStringLiteral("::cicd[provider=github]\ndeploy: on push to main\ntest: cargo test --locked\n::"),
        QStringLiteral("::auth[provider=oauth]\nsession: jwt\nroles: admin, member, guest\ndefault_role: member\n::"),
        QStringLiteral("::env[tier=required]\nDATABASE_URL\nPORT=8080\nLOG_LEVEL=info\n::"),
        QStringLiteral("::deploy-urls\nproduction: https://vorn.app\nstaging: https://staging.vorn.app\n::"),
        QStringLiteral("::concurrency[type=connections hard_limit=1000 soft_limit=800 force_https=true]\n::"),
        QStringLiteral("::health[path=/healthz method=GET grace=10s interval=30s timeout=5s]\n::"),
        QStringLiteral("::model[name=User]\n- id: uuid [primary, auto]\n- email: string [required, unique, max=254]\n::"),
        QStringLiteral("::output[for=analysis exit=0 format=text]\nMean: $12,000\nMedian: $9,400\n::"),
        QStringLiteral("::domains\nvorn.app (the product)\ndocs.vorn.app\n::"),
        QStringLiteral("::crates\nvorn-parse (github: harbex/vorn-parse, features: pdf native)\ntokio\n::"),
        QStringLiteral("::css\n.hero { padding: 48px 0; }\n::"),
        QStringLiteral("::log-stream[source=build tail=100]\n::"),
        QStringLiteral("::app-deploy[region=sjc scale=2 memory=1gb]\nmin_instances: 1\n::"),
        QStringLiteral("::app-env\n- DATABASE_URL * \"Postgres connection string\"\n- PORT\n::"),
        QStringLiteral("::app[name=marketplace region=sjc port=8080 platform=fly]\n::build[base=rust]\n::\n::"),
    };
    return samples;
}

// The same kind as the first sample but with other content: volume_gb goes from 10 to 20, the
// engine changes and the region line is gone.
const QString edited = QStringLiteral("::database[name=edited shared_auth=true volume_gb=20]\nengine: sqlite\n::");

// Samples, count and edited block must match those of the Markdown benchmark below, or the two
// times no longer describe the same document.
void BM_ManifestCards(benchmark::State& state) { OxbaneBench::kitDocument(state, manifestSamples(), cardCount, edited); }
void BM_ManifestMarkdown(benchmark::State& state) { OxbaneBench::qtMarkdown(state, manifestSamples(), cardCount, edited); }

} // namespace

// Registers two runs, edit:0 and edit:1, each of three iterations; the Markdown side needs the
// same arguments to pair up.
BENCHMARK(BM_ManifestCards)->Arg(0)->Arg(1)->ArgNames({"edit"})->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ManifestMarkdown)->Arg(0)->Arg(1)->ArgNames({"edit"})->Unit(benchmark::kMillisecond)->Iterations(3);

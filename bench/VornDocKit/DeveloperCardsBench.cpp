// 300 developer cards (endpoints, smoke checks, schemas, pipelines, terminals, site settings, style
// overrides, dependencies and volumes), every kind in turn, through the document bench (DocumentBench.h):
// the kit's cards against Qt's Markdown reader given the parser's fallback of the same blocks.
#include "bench/VornDocKit/DocumentBench.h"

namespace {

// Supplies the sample cards and the replacement block, and leaves building, timing and painting to
// kitDocument and qtMarkdown. Both get the same arguments, so their documents hold the same
// blocks. 300 blocks over 9 samples make 33 full rounds and 3 more, so the first three samples
// appear 34 times and the others 33.
constexpr int developerCardCount = 300;

const QStringList& developerSamples()
{
    // Samples end without a newline because benchDocument puts a blank line after each block.
    static const QStringList samples{
        QStringLiteral("::route[method=POST path=\"/api/tasks\"]\nauth: session\nreturns: Task[]\nbody: { title: string }\n```rust\n"
                       "async fn create(task: NewTask) -> Result<Task> { db::insert(task).await }\n```\nCreates a task on the caller's board.\n::"),
        QStringLiteral("::smoke[script=/smoke.sh]\nGET /healthz -> 200\nPOST /api/orders -> 201\nDELETE /api/orders/1 -> 204\n::"),
        QStringLiteral("::schema[name=Order]\n- id (uuid) primary auto\n- total (money) required min:1\n- owner (ref:User)\n::"),
        QStringLiteral("::pipeline\n- Ingest | Parse markdown\n- Normalize | Typed blocks\n- Render\n- Ship | TestFlight\n::"),
        QStringLiteral("::terminal[shell=zsh cwd=~/code]\n::"),
        QStringLiteral("::site[domain=corvid.dev]\nname: Corvid Labs\ndescription: A site fixture for the golden corpus\naccent: #10b981\n::"),
        QStringLiteral("::style\naccent: #0a84ff\nfont: Inter\nveil: #0a84ff80\n::"),
        QStringLiteral("::use\n- reqwest 0.12 [json, rustls-tls]\n- anyhow\n- tokio 1.40 [full]\n::"),
        QStringLiteral("::volumes\ndata -> /data\ncache -> /var/cache\n::"),
    };
    return samples;
}

// Takes the place of block 300 / 2 = 150, which otherwise holds sample 150 % 9 = 6, the style
// card.
const QString developerEdited = QStringLiteral("::smoke[script=/edited.sh]\nGET /readyz -> 200\n::");

void BM_DeveloperCards(benchmark::State& state) { OxbaneBench::kitDocument(state, developerSamples(), developerCardCount, developerEdited); }
void BM_DeveloperMarkdown(benchmark::State& state) { OxbaneBench::qtMarkdown(state, developerSamples(), developerCardCount, developerEdited); }

} // namespace

// Argument 0 times the first draw; argument 1 draws the document untimed, then times drawing it
// with the edited block.
BENCHMARK(BM_DeveloperCards)->Arg(0)->Arg(1)->ArgNames({"edit"})->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_DeveloperMarkdown)->Arg(0)->Arg(1)->ArgNames({"edit"})->Unit(benchmark::kMillisecond)->Iterations(3);

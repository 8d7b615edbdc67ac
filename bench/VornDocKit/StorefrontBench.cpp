// A 300-block storefront through the document bench (DocumentBench.h): product cards, product grids of
// link cards and promo tiles, stores, pricing tables, post grids, subscribe cards, logos, logo clouds,
// marquees, quotes, testimonials and video stills, every kind in turn, against Qt's Markdown reader given
// the parser's fallback of the same blocks. The pictures come from a server on 127.0.0.1.
//
//   build/bench/bench_VornDocKit --benchmark_filter=Storefront
#include "VornDocKit/tests/LoopbackImageServer.h"
#include "VornDocKit/tests/PictureBytes.h"
#include "bench/VornDocKit/DocumentBench.h"

namespace {

// One list of thirteen block samples is repeated to fill the page, and both benchmarks pass it on
// with the same count and replacement block. Taken in turn, 300 blocks make 23 full rounds of 13,
// which is 299, plus the first sample once more. The first request for the samples also creates
// the picture server, whose URLs are written into the block text. Later requests return the same
// list, so the two benchmarks cannot drift apart.
constexpr int storefrontBlockCount = 300;

LoopbackImageServer& storefrontServer()
{
    // This runs ahead of the static below, so the application is set up before the server object
    // is constructed.
    OxbaneBench::kitApplication();
    // The initializer runs once however many pictures are asked for. The object is left alive
    // until the process ends, so the URLs already written into the samples stay valid for every
    // benchmark.
    static LoopbackImageServer* server = [] {
        auto* made = new LoopbackImageServer;
        // The picture is encoded once and held by the lambda, so a request costs no PNG encoding.
        // Every path gets a 200 with these same bytes.
        made->script = [bytes = png(320, 200, QColor(0x2e, 0x8a, 0xd8))](const QByteArray&) -> LoopbackAnswer { return {200, "image/png", bytes}; };
        return made;
    }();
    return *server;
}

const QStringList& storefrontSamples()
{
    // Building this list calls storefrontServer(), which has its own static. That nesting is fine
    // as long as the server's initializer never asks for the samples in return.
    static const QStringList samples = [] {
        // The names are plain ASCII, so fromLatin1 keeps them unchanged. The seven paths used
        // below give seven different URLs, although the picture behind them is the same.
        const auto picture = [](const char* name) { return storefrontServer().url(QString::fromLatin1(name)).toString(); };
        // Samples with pictures fill %1, %2 and %3 through arg(), and passing several strings in
        // one call replaces them in a single pass, so text from one URL is not taken for a marker.
        // The gradient's "0%," and "100%)" survive because arg() only treats a percent sign
        // followed by a digit as a marker. A new sample here also changes how often each kind
        // appears in the 300 blocks.
        return QStringList{
            QStringLiteral("::product-card[title=\"Vorn Pro\" subtitle=\"For growing teams\" badge=\"Popular\" badge-color=green "
                           "price=\"$12/seat\" currency=USD cta-label=\"Start free trial\" cta-href=\"/pricing/pro\"]\n"
                           "Everything in Free, plus **unlimited** workspaces.\n\n- Unlimited workspaces\n- Priority support\n::"),
            QStringLiteral("::product-grid[tiles]\n### Boards {cols=2}\n- Longboard | %1 | /boards/long | Nine feet of glide | "
                           "color:#2e8ad8 dark | [Try it](/signup)\n- Fish | %2 | https://shop.example/fish | Short and fast | "
                           "gradient:linear-gradient(135deg, #f97316 0%, #ec4899 100%)\n::")
                .arg(picture("/longboard.png"), picture("/fish.png")),
            QStringLiteral("::product-grid\n### Guides {cols=3}\n- Waxing | | /guides/wax | Warm water, cold water\n"
                           "- Fins | | /guides/fins | Single, twin or thruster\n- Leashes | | /guides/leash | Which length\n::"),
            QStringLiteral("::store[title=\"Vorn Shop\" currency=$]\n- category: Boards\n- item: Longboard | 480 | Nine feet of glide | "
                           "Bestseller\n- item: Fish | 390 | Short and fast\n- category: Wax\n- item: Cold water wax | 4\n"
                           "- item: Warm water wax | 4\n::"),
            QStringLiteral("::pricing-table[highlight=\"Pro\" current=\"Free\"]\n| Plan | Price | Seats |\n|------|-------|-------|\n"
                           "| Free | $0 | 1 |\n| **Pro** | $12/mo | 10 |\n| Team | $40/mo | 50 |\n::"),
            QStringLiteral("::post-grid[title=\"News\" subtitle=\"What shipped\"]\n- [The winter range is in](/news/winter) | "
                           "Product · July 2026 | Boards for cold water.\n- [Shop hours](/news/hours) | Shop · July 2026 | "
                           "Open late on Fridays.\n::"),
            QStringLiteral("::subscribe[action=https://shop.example/newsletter placeholder=\"you@example.com\"]\n"
                           "Get notified when we launch.\n::"),
            QStringLiteral("::logo[src=\"%1\" alt=\"Vorn\" size=96]\n::").arg(picture("/logo.png")),
            QStringLiteral("::logo-cloud[title=\"Trusted by\"]\n- %1 | Halvory\n- %2 | Pellor\n- %3 | Mirk\n::")
                .arg(picture("/halvory.png"), picture("/pellor.png"), picture("/mirk.png")),
            QStringLiteral("::marquee\n- Fresh daily\n- Open late\n- Free shipping\n::"),
            QStringLiteral("::quote[by=\"Leonardo da Vinci\"]\nSimplicity is the ultimate form of sophistication.\n::"),
            QStringLiteral("::testimonial[author=\"Ada\" role=\"Engineer\" company=\"Halvory\"]\nThe same doc renders *themed* everywhere.\n::"),
            QStringLiteral("::video[src=/clips/waves.mp4 poster=\"%1\" caption=\"Morning waves\"]\n::").arg(picture("/waves.png")),
        };
    }();
    return samples;
}

// Built at program start, which is possible because it holds no picture URL and so needs no
// server.
const QString editedStorefrontBlock = QStringLiteral("::quote[by=\"Antoine de Saint-Exupéry\"]\nPerfection is finally attained not when "
                                                     "there is no longer anything to add.\n::");

void BM_StorefrontBlocks(benchmark::State& state)
{
    OxbaneBench::kitDocument(state, storefrontSamples(), storefrontBlockCount, editedStorefrontBlock);
}
void BM_StorefrontMarkdown(benchmark::State& state)
{
    OxbaneBench::qtMarkdown(state, storefrontSamples(), storefrontBlockCount, editedStorefrontBlock);
}

} // namespace

// Registers edit:0 and edit:1 as separate results. The iteration count is fixed at three, so the
// library does not search for one; the stock side below must keep the same settings to stay
// comparable.
BENCHMARK(BM_StorefrontBlocks)->Arg(0)->Arg(1)->ArgNames({"edit"})->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_StorefrontMarkdown)->Arg(0)->Arg(1)->ArgNames({"edit"})->Unit(benchmark::kMillisecond)->Iterations(3);

// 300 landing-page blocks through the document bench (DocumentBench.h): heroes with their pictures and
// buttons, banners, features, calls to action, hero images and footers, against Qt's Markdown reader
// given the parser's fallback of the same blocks. The pictures come from a server on 127.0.0.1.
#include "VornDocKit/tests/LoopbackImageServer.h"
#include "bench/VornDocKit/DocumentBench.h"

#include <QBuffer>

namespace {

// Two benchmarks hand the same samples, block count and replacement block to the shared runners,
// so both readers work from identical text. The samples are built on first use, and building them
// creates the picture server, because two of them carry its URLs. Each benchmark is registered
// twice, with edit 0 and edit 1.
constexpr int siteBlockCount = 300;

QByteArray sitePng()
{
    QImage image(640, 240, QImage::Format_RGB32);
    image.fill(QColor(0x2a, 0x55, 0x90));
    QByteArray bytes;
    // The buffer writes straight into bytes and has to be open before save() can encode into it.
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

LoopbackImageServer& pictureServer()
{
    OxbaneBench::kitApplication();
    // Created once, on the first call, and never deleted, so no destructor runs for it while the
    // process shuts down.
    static LoopbackImageServer* server = [] {
        auto* made = new LoopbackImageServer;
        // The init-capture encodes the PNG once, when the server is made. The request is ignored,
        // so /hero.png and /banner.png get the same picture.
        made->script = [png = sitePng()](const QByteArray&) -> LoopbackAnswer { return {200, "image/png", png}; };
        return made;
    }();
    return *server;
}

const QStringList& siteSamples()
{
    // A function-local static delays this until a benchmark asks for it; at namespace scope the
    // server would be created during program start-up.
    static const QStringList samples = [] {
        const QString hero = pictureServer().url(QStringLiteral("/hero.png")).toString();
        const QString banner = pictureServer().url(QStringLiteral("/banner.png")).toString();
        return QStringList{
            QStringLiteral("::hero[badge=New image=\"%1\"]\n# Record the riff you just played\nSixteen tracks to a click.\n"
                           "[Start recording](/start) {primary}\n[Read the manual](https://vorn.test/manual)\n::")
                .arg(hero),
            QStringLiteral("::banner[id=announce]\n# Oxbane 2.0 is here\nCapture a pedal in four minutes.\n[Get the update](/download) {primary}\n::"),
            QStringLiteral("::features[cols=\"1 2 3\"]\n### Record {icon=bolt}\nEvery take kept.\n\n### Play {icon=paintbrush}\nBoards as stompboxes.\n::"),
            QStringLiteral("::cta[label=\"Try it free\" href=/try primary=true]\n::"),
            QStringLiteral("::hero-image[src=\"%1\" alt=\"The studio at night\"]\n::").arg(banner),
            QStringLiteral("::footer\n## Product\n- [Pricing](/pricing)\n- [Docs](/docs)\n@github https://vorn.test/code\n© 2026 Oxbane Studio\n::"),
        };
    }();
    return samples;
}

const QString editedSiteBlock = QStringLiteral("::banner\n# Edited\nOne line changed.\n::");

void BM_SitePageBlocks(benchmark::State& state) { OxbaneBench::kitDocument(state, siteSamples(), siteBlockCount, editedSiteBlock); }
void BM_SitePageMarkdown(benchmark::State& state) { OxbaneBench::qtMarkdown(state, siteSamples(), siteBlockCount, editedSiteBlock); }

} // namespace

BENCHMARK(BM_SitePageBlocks)->Arg(0)->Arg(1)->ArgNames({"edit"})->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_SitePageMarkdown)->Arg(0)->Arg(1)->ArgNames({"edit"})->Unit(benchmark::kMillisecond)->Iterations(3);

// 300 landing sections through the document bench (DocumentBench.h): comparison matrices, FAQ accordions,
// carousels with a picture each, before-and-after pairs and embed cards, against Qt's Markdown reader
// given the parser's fallback of the same blocks. The pictures come from a server on 127.0.0.1.
#include "VornDocKit/tests/LoopbackImageServer.h"
#include "VornDocKit/tests/PictureBytes.h"
#include "bench/VornDocKit/DocumentBench.h"

namespace {

// Both benchmarks pass this one count, so their times stay comparable when it changes.
constexpr int landingBlockCount = 300;

LoopbackImageServer& slideServer()
{
    // The application must exist before the server is built, whichever benchmark runs first; later
    // calls get the same instance back.
    OxbaneBench::kitApplication();
    static LoopbackImageServer* server = [] {
        auto* made = new LoopbackImageServer;
        // The PNG is encoded once and captured by value. The request is ignored, so any path gets
        // this picture with status 200.
        made->script = [bytes = png(640, 360, QColor(0x2a, 0x55, 0x90))](const QByteArray&) -> LoopbackAnswer { return {200, "image/png", bytes}; };
        return made;
    }();
    return *server;
}

const QStringList& landingSamples()
{
    // Filled on the first call rather than at namespace scope, because the carousel needs the
    // address of a running server, which in turn needs the application.
    static const QStringList samples = [] {
        const QString slide = slideServer().url(QStringLiteral("/slide.png")).toString();
        // Uneven input is part of the mix: the comparison's Undo row has one cell under three
        // headers, and the second slide has no image.
        return QStringList{
            QStringLiteral("::comparison[highlight=Oxbane]\n| Feature | Oxbane | A tape deck |\n|---|---|---|\n| Tracks | **16** | 4 |\n"
                           "| Pedal capture | Yes | No |\n| Undo |\n::"),
            QStringLiteral("::faq\n### Does it record offline?\nYes — everything stays on your machine.\n\n### Can I capture my own pedal?\n"
                           "Plug it in and play the *test tone*.\n::"),
            QStringLiteral("::carousel\n:::slide[image=\"%1\" alt=\"The board\"]\n### Boards\nEvery pedal drawn as a stompbox.\n:::\n"
                           ":::slide\n### Mixer\nSixteen channels to a click.\n:::\n::")
                .arg(slide),
            QStringLiteral("::before-after[transition=\"after Oxbane\"]\n### Before\n- Four tracks | Bounced to free a **track**.\n### After\n"
                           "- Sixteen tracks | Nothing bounced.\n::"),
            QStringLiteral("::embed[src=\"https://video.example.com/demo\" type=video title=\"Two-minute tour\"]\n::"),
        };
    }();
    return samples;
}

// Plain text that needs neither server nor application, so it can be built before main.
const QString editedLandingBlock = QStringLiteral("::faq\n### Edited?\nOne answer changed.\n::");

void BM_LandingSectionBlocks(benchmark::State& state) { OxbaneBench::kitDocument(state, landingSamples(), landingBlockCount, editedLandingBlock); }
void BM_LandingSectionMarkdown(benchmark::State& state) { OxbaneBench::qtMarkdown(state, landingSamples(), landingBlockCount, editedLandingBlock); }

} // namespace

// The argument is reported as edit:0 and edit:1. The fixed three iterations keep the library from
// choosing its own count.
BENCHMARK(BM_LandingSectionBlocks)->Arg(0)->Arg(1)->ArgNames({"edit"})->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_LandingSectionMarkdown)->Arg(0)->Arg(1)->ArgNames({"edit"})->Unit(benchmark::kMillisecond)->Iterations(3);

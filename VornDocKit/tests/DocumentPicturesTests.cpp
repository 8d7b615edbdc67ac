/*
 * Draws sample documents in a real window and checks the result as a picture, pixel by pixel. A
 * helper window sets the scheme's palette and the document environment, then puts a renderer
 * inside it; each test shows blocks, lets layout and pending events run, and only then grabs the
 * window. The grab is saved as a PNG under the test's temporary folder, so that it can also be
 * looked at by eye. The checks compare the ground and the pencil with exact colours, and look for
 * text by lightness alone.
 */
#include "KitTestApp.h"
#include "Platform/ViewKit/ColorScheme.h"
#include "VornDocKit/Renderer/VornDocRenderer.h"
#include "VornDocKit/SystemChrome.h"
#include "VornDocKit/VornDocFonts.h"

#include <QDir>
#include <QLabel>
#include <QLayout>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <QTest>
#include <gtest/gtest.h>

using namespace VornDocKit;
using Platform::ViewKit::Scheme;
using VorndocRender::NativeBlock;
namespace block = VorndocRender::block;

namespace {

// The bytes are decoded into a string of the block's own, so the caller's buffer need only last
// for the call; the long document below relies on this when it passes constData() of a temporary.
NativeBlock proseBlock(const char* text)
{
    block::Markdown payload;
    payload.content = QString::fromUtf8(text);
    return NativeBlock(std::move(payload));
}

// A document of the parts built so far (prose in all its segments) and placeholders for the kinds whose
// views are not built yet.
std::vector<NativeBlock> sampleDocument()
{
    // The order counts: the picture test looks for ink in block 0, the prose, and for the pencil
    // on block 1, the callout.
    return {
        proseBlock("# Mixing notes\n"
              "The **low end** sits under the kick; keep `sub-bass` below 40 Hz and read the [guide](/guide) or "
              "the [manual](https://example.com/manual).\n\n"
              "> Leave headroom before the master.\n\n"
              "- Gain staging\n  - Trim every track\n- Buses\n1. Bounce\n2. Listen again\n\n"
              "## Levels\n"
              "| Track | Peak |\n|---|---|\n| Kick | -6 dB |\n\n"
              "```sh\noxbane render --song demo\n```\n"
              "![Waveform](img/wave.png)\n"
              "---\n"
              "### Small heading\nLast words, wrapped\nby hand."),
        NativeBlock(block::Callout{}),
        NativeBlock(block::Metric{}),
    };
}

// A window in the scheme's colours, its renderer filling it and drawing on the window's ground.
struct DocumentWindow {
    // The window is the renderer's Qt parent and deletes it, so the bare pointer below is good for
    // as long as this struct lives.
    QWidget window;
    VornDocRenderer* renderer;

    DocumentWindow(Scheme scheme, VornDocReadingStyle style, VornDocRenderer::Seams seams = {})
    {
        window.setPalette(SystemChrome::palette(scheme));
        window.setAutoFillBackground(true);
        VornDocEnvironment environment;
        environment.colorScheme = scheme;
        environment.readingStyle = style;
        // Set on the window before the renderer is created beneath it, so the scheme and reading
        // style are in place from the renderer's construction on.
        VornDocEnvironment::set(&window, environment);
        renderer = new VornDocRenderer(&window, std::move(seams));
        // Neither the viewport nor the content fills its own background, which lets the window's
        // ground show through; the colour check near the window's corner depends on it.
        renderer->scrollArea()->viewport()->setAutoFillBackground(false);
        renderer->content()->setAutoFillBackground(false);
        (new QVBoxLayout(&window))->addWidget(renderer);
        window.layout()->setContentsMargins(0, 0, 0, 0);
    }
};

TEST(DocumentPictures, BothAppearancesAndBothReadingStyles)
{
    kitTestApp();
    VornDocFonts::registerBundledFonts();
    const QString folder = QStringLiteral(OXB_TEST_TMP "/pictures");
    // QImage::save does not create folders, so the path has to exist first; mkpath also succeeds
    // when it is already there.
    QDir().mkpath(folder);
    for (const Scheme scheme : {Scheme::light, Scheme::dark}) {
        for (const VornDocReadingStyle style : {VornDocReadingStyle::standard, VornDocReadingStyle::dorIdu}) {
            const QPalette palette = SystemChrome::palette(scheme);
            VornDocRenderer::Seams seams;
            // The handler is empty because the test only looks at a pencil and presses none.
            seams.onEditBlock = [](int, const NativeBlock&) {};
            DocumentWindow shown(scheme, style, seams);
            QWidget& window = shown.window;
            VornDocRenderer* renderer = shown.renderer;
            auto* header = new QLabel(QStringLiteral("Session 12 · notes"));
            QPalette headerPalette = header->palette();
            // The label starts with the application's palette, not the scheme's, so its ink is
            // replaced by hand; otherwise a dark scheme could get dark header text.
            headerPalette.setColor(QPalette::WindowText, palette.color(QPalette::WindowText));
            header->setPalette(headerPalette);
            renderer->setHeader(header);
            renderer->show(sampleDocument());
            window.resize(720, 1180);
            window.show();
            // Runs the pending layout at once, and the next line delivers what showing and
            // resizing queued, so the positions mapped below match the ones in the picture.
            window.layout()->activate();
            QCoreApplication::processEvents();

            const QImage picture = window.grab().toImage();
            const QString name = QStringLiteral("document-%1-%2.png")
                                     .arg(scheme == Scheme::light ? "light" : "dark",
                                          style == VornDocReadingStyle::standard ? "standard" : "dorIdu");
            ASSERT_TRUE(picture.save(folder + u'/' + name)) << name.toStdString();

            // The ground is the scheme's window colour; the pencil is a disc in the accent.
            EXPECT_EQ(picture.pixelColor(2, 2), palette.color(QPalette::Window)) << name.toStdString();
            VornDocPencilButton* pencil = renderer->pencil(1);
            ASSERT_NE(pencil, nullptr);
            // The point is in the pencil's own coordinates. The comparison is exact, so it has to
            // fall on the flat tint, clear of the glyph and of the disc's blended edge.
            const QPoint disc = pencil->mapTo(&window, QPoint(6, 14));
            EXPECT_EQ(picture.pixelColor(disc), renderer->pencilTint()) << name.toStdString();
            // The document's text is drawn in the scheme's ink: some pixel of the first block is dark on light
            // or light on dark.
            const QRect first = QRect(renderer->blockView(0)->mapTo(&window, QPoint(0, 0)), renderer->blockView(0)->size());
            // Searches a patch 200 pixels wide and 40 high at the block's top left and stops at
            // the first hit. Lightness runs from 0 to 255, so the limits of 80 and 180 leave
            // middling greys out in both schemes.
            bool inked = false;
            for (int y = first.top(); y < first.top() + 40 && !inked; ++y)
                for (int x = first.left(); x < first.left() + 200 && !inked; ++x)
                    inked = scheme == Scheme::light ? picture.pixelColor(x, y).lightness() < 80
                                                    : picture.pixelColor(x, y).lightness() > 180;
            EXPECT_TRUE(inked) << name.toStdString();
        }
    }
}

// The middle of a long document, reached by the wheel: the rows there, which rested hidden while far
// from the viewport, are drawn as the rows at its top are.
TEST(DocumentPictures, TheMiddleOfALongDocumentScrolledTo)
{
    kitTestApp();
    VornDocFonts::registerBundledFonts();
    const QString folder = QStringLiteral(OXB_TEST_TMP "/pictures");
    QDir().mkpath(folder);
    std::vector<NativeBlock> blocks;
    // Built once and shown under both schemes; the number in each heading tells the rows apart in
    // the saved picture.
    for (int i = 0; i < 640; ++i)
        blocks.push_back(proseBlock(QStringLiteral("## Session %1\nThe **low end** sits under the kick; keep `sub-bass` below "
                                                   "40 Hz and compare with the reference before the bounce.")
                                        .arg(i)
                                        .toUtf8()
                                        .constData()));
    for (const Scheme scheme : {Scheme::light, Scheme::dark}) {
        DocumentWindow shown(scheme, VornDocReadingStyle::standard);
        QWidget& window = shown.window;
        VornDocRenderer* renderer = shown.renderer;
        window.resize(720, 900);
        window.show();
        renderer->show(blocks);
        // The renderer draws over several turns of the event loop, so the test turns it until the
        // drawn count reaches the block count, for a minute at most.
        ASSERT_TRUE(QTest::qWaitFor([&] { return renderer->drawnCount() == renderer->blockCount(); }, 60'000));
        QScrollBar* bar = renderer->scrollArea()->verticalScrollBar();
        QWidget* viewport = renderer->scrollArea()->viewport();
        // The maximum is read again on each round, so the goal follows the range if it changes
        // while scrolling. A wheel step is 120 units, which makes each event eight steps
        // downwards.
        while (bar->value() < bar->maximum() / 2) {
            QWheelEvent wheel(viewport->rect().center(), viewport->mapToGlobal(viewport->rect().center()), {}, QPoint(0, -960),
                              Qt::NoButton, {}, Qt::NoScrollPhase, false);
            QCoreApplication::sendEvent(viewport, &wheel);
        }
        // The wheel events were sent directly, one after another with no turn of the loop between
        // them; whatever the renderer put off meanwhile gets its turn here, before the grab.
        QCoreApplication::processEvents();
        const QImage picture = window.grab().toImage();
        const QString name = QStringLiteral("document-middle-%1.png").arg(scheme == Scheme::light ? "light" : "dark");
        ASSERT_TRUE(picture.save(folder + u'/' + name)) << name.toStdString();
        // Ink in every band of the view: its rows are all drawn.
        for (int band = 0; band < 900; band += 150) {
            bool inked = false;
            for (int y = band; y < band + 150 && !inked; ++y)
                for (int x = 16; x < 400 && !inked; ++x)
                    inked = scheme == Scheme::light ? picture.pixelColor(x, y).lightness() < 80 : picture.pixelColor(x, y).lightness() > 180;
            EXPECT_TRUE(inked) << name.toStdString() << " " << band;
        }
    }
}

} // namespace

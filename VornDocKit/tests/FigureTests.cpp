/*
 * Exercises the figure block in three ways: its style resolved as plain values, documents drawn in
 * a window with pictures served from a loopback server, and its catalogue entry. In the drawn
 * tests, markup goes through the renderer, the figures found there are polled until they leave the
 * loading phase, and only then are geometry and accessible text read. The image cache, fetch
 * limits, animation clock and image data provider are shared by the whole process. The tests
 * therefore empty or replace them before drawing and put them back afterwards.
 */
#include "CatalogChecks.h"
#include "GalleryPictures.h"
#include "KitDocumentWindow.h"
#include "LoopbackImageServer.h"
#include "Platform/ViewKit/AnimationClock.h"
#include "VornDocKit/Blocks/Figure/FigureBlockView.h"
#include "VornDocKit/Blocks/Figure/VornFigureCatalog.h"
#include "VornDocKit/Blocks/Markdown/VornDocProseText.h"
#include "VornDocKit/Images/BoundedImageCache.h"
#include "VornDocKit/Images/ImageURLResolver.h"
#include "VornDocKit/Images/VornImageFetch.h"
#include "VornDocKit/Primitives/VornDocLineLimitedText.h"

#include <QAccessible>
#include <QBuffer>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

using namespace VornDocKit;
namespace Catalog = VornDocKit::VornBlockCatalog;
using Phase = VornFigureStyle::Phase;

namespace {

// A part of a figure by its object name (the parts carry no meta-object of their own).
template <class T>
T* part(const QWidget* root, const char* name)
{
    // The search is for a plain QWidget, so the cast is unchecked: the name and T must belong
    // together. When no child has the name the result is null, which callers test for.
    return static_cast<T*>(root->findChild<QWidget*>(QString::fromLatin1(name)));
}

// The size matters to callers, because the expected height of a drawn picture is worked out from
// it.
QByteArray figurePng(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // The format is named because a buffer has no file suffix from which to infer it.
    image.save(&buffer, "PNG");
    return bytes;
}

TEST(FigureStyle, CaptionLineAndWhatItReadsAs)
{
    struct Case {
        std::optional<QString> caption, alt;
        bool showsCaption;
        QString label;
    };
    // The label is the alt text, else the caption, else "Image". An empty string counts as absent
    // for both, but two spaces count as a real caption: they are shown and read as they stand.
    const Case cases[] = {
        {"The wave", "A wave", true, "A wave"},
        {std::nullopt, "A missing image", false, "A missing image"},
        {"The wave", std::nullopt, true, "The wave"},
        {std::nullopt, std::nullopt, false, "Image"},
        {QString(), QString(), false, "Image"},
        {"  ", std::nullopt, true, "  "},
    };
    // Each case runs in every phase, since neither the caption line nor the label may depend on
    // how the load went.
    for (const Case& c : cases)
        for (const Phase phase : allFigurePhases) {
            EXPECT_EQ(VornFigureStyle::resolve(phase, c.caption, c.alt), (VornFigureStyle{phase, c.showsCaption, c.label}));
            EXPECT_EQ(figurePhaseFromRaw(rawValue(phase)), phase);
        }
    EXPECT_EQ(figurePhaseFromRaw(u"Loaded"), std::nullopt);
    // The loader's empty phase counts as loading, not missing, so a figure whose source yields no
    // address keeps its placeholder instead of turning into the missing card.
    EXPECT_EQ(VornFigure::phase(AsyncImagePhase::Kind::empty), Phase::loading);
    EXPECT_EQ(VornFigure::phase(AsyncImagePhase::Kind::success), Phase::loaded);
    EXPECT_EQ(VornFigure::phase(AsyncImagePhase::Kind::failure), Phase::missing);
}

class FigureDocument : public KitDocumentWindow {
protected:
    FigureDocument() : KitDocumentWindow(460, 1600) {}
    void SetUp() override
    {
        KitDocumentWindow::SetUp();
        // The cache outlives a test. A picture left in it could be shown without a request, and
        // the check on the server's request list would then fail.
        VornRemoteImageCache::shared().removeAll();
        // Both wave paths give the same 300 by 200 picture. The broken path succeeds as a request
        // but carries undecodable bytes, so it fails at a later step than the 404 does.
        server.script = [](const QByteArray& path) -> LoopbackAnswer {
            if (path == "/wave.png" || path == "/site/assets/wave.png") return {200, "image/png", figurePng(300, 200)};
            if (path == "/broken.png") return {200, "image/png", "these are words, not a picture"};
            if (path == "/stall.png") return {200, "image/png", {}, {}, true};
            return {404, "text/plain", "not here"};
        };
    }
    void TearDown() override
    {
        // The limits are shared, so a deadline shortened by one test would otherwise also cut off
        // loads in the next.
        VornImageFetch::limits() = {};
        KitDocumentWindow::TearDown();
    }
    // Asks the renderer afresh at each call, so a wait started after a redraw sees the current
    // views. The tests index the result in document order.
    QList<VornFigure*> figures() const
    {
        QList<VornFigure*> found;
        for (FigureBlockView* view : renderer->findChildren<FigureBlockView*>()) found << view->figure();
        return found;
    }
    // Looks at the first count figures only, and count must not exceed the list's size.
    static bool settled(const QList<VornFigure*>& figures, qsizetype count)
    {
        for (qsizetype i = 0; i < count; ++i)
            if (figures[i]->currentPhase() == Phase::loading) return false;
        return true;
    }

    // The application first: the server's socket needs the main thread's event dispatcher.
    QApplication& app = kitTestApp();
    LoopbackImageServer server;
};

TEST_F(FigureDocument, PicturesFitTheWidthAndWhatWillNotLoadShowsTheMissingCard)
{
    QTemporaryDir dir;
    // The file is a valid picture, closed so that its bytes are written out. The figure's refusal
    // to show it then comes from the file: scheme, not from a bad file.
    QFile local(dir.filePath(QStringLiteral("local.png")));
    ASSERT_TRUE(local.open(QIODevice::WriteOnly));
    local.write(figurePng(20, 20));
    local.close();
    const auto figureMarkup = [](const QString& src, const QString& extra) {
        // The extra attributes must bring their own leading space, as they follow the closing
        // quote directly. Passing both strings to one arg call fills them in a single pass, so a
        // percent sign in an address isn't taken for a placeholder.
        return QStringLiteral("::figure[src=\"%1\"%2]\n::\n\n").arg(src, extra);
    };
    QString markup = figureMarkup(server.url("/wave.png").toString(), QStringLiteral(" alt=\"A wave\" caption=\"The wave\""));
    for (const char* path : {"/gone.png", "/broken.png"})
        markup += figureMarkup(server.url(QString::fromLatin1(path)).toString(), QStringLiteral(" alt=\"A missing image\""));
    markup += figureMarkup(QUrl::fromLocalFile(local.fileName()).toString(), QString());
    markup += figureMarkup(QStringLiteral("ftp://127.0.0.1/wave.png"), QString());
    drawDocument(markup);
    ASSERT_EQ(figures().size(), 5);
    // Only figures 0 to 2 can settle. Figures 3 and 4 stay in the loading phase for good, so
    // waiting for all five would time out.
    ASSERT_TRUE(QTest::qWaitFor([&] { return settled(figures(), 3); }, 20'000));
    // The stalled server is given up at the loader's time limit, made short only once the others have
    // had theirs, so a busy machine's slow answer is never taken for a stall.
    VornImageFetch::limits().deadline = std::chrono::milliseconds(400);
    // The stalled figure is appended last, so indexes 0 to 4 keep their meaning and it becomes
    // number 5.
    drawDocument(markup + figureMarkup(server.url("/stall.png").toString(), QStringLiteral(" alt=\"A missing image\"")));
    QList<VornFigure*> shown = figures();
    ASSERT_EQ(shown.size(), 6);
    // Waits for the end of loading rather than for the missing phase, so a wrong outcome is
    // reported by the checks below instead of as a timeout.
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown[5]->currentPhase() != Phase::loading; }, 20'000));
    Platform::ViewKit::Testing::settleEvents();

    VornFigure* wave = shown[0];
    EXPECT_EQ(wave->currentPhase(), Phase::loaded);
    auto* picture = part<VornFigureImage>(wave, "figure.image");
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->width(), wave->width());
    // The height follows the picture's 300 to 200 ratio: a width of 460 gives 306.67, rounded to
    // 307.
    EXPECT_EQ(picture->height(), qRound(wave->width() * 200.0 / 300.0));
    ASSERT_NE(wave->caption(), nullptr);
    EXPECT_EQ(wave->caption()->plainText(), "The wave");
    // The picture's bottom edge is mapped into the figure's coordinates first, since it may sit
    // deeper in the widget tree than the caption.
    EXPECT_EQ(wave->caption()->y() - picture->mapTo(wave, QPoint(0, picture->height())).y(), 6);
    EXPECT_EQ(QAccessible::queryAccessibleInterface(wave->area())->text(QAccessible::Name), "A wave");

    // Three different failures must end in the same card: a 404 answer, a body that isn't a
    // picture, and a load ended by the deadline.
    for (qsizetype i : {1, 2, 5}) {
        EXPECT_EQ(shown[i]->currentPhase(), Phase::missing) << i;
        auto* card = part<VornFigureMissingCard>(shown[i], "figure.missing");
        ASSERT_NE(card, nullptr);
        EXPECT_EQ(card->height(), 180);
        ASSERT_NE(card->altLine(), nullptr);
        EXPECT_EQ(static_cast<VornDocLineLimitedText*>(card->altLine())->text(), QStringLiteral("A missing image"));
        EXPECT_EQ(shown[i]->caption(), nullptr);
    }
    // file: and ftp: read nothing: they resolve to no address, and the placeholder stays.
    for (qsizetype i = 3; i <= 4; ++i) {
        EXPECT_EQ(shown[i]->image()->url(), std::nullopt) << i;
        EXPECT_EQ(shown[i]->currentPhase(), Phase::loading) << i;
        EXPECT_NE(part<VornFigurePlaceholder>(shown[i], "figure.placeholder"), nullptr);
    }
    grabOnSchemeGround(*window, "vorndockit-figure", "document-loaded-and-missing");
}

TEST_F(FigureDocument, ARelativeSourceResolvesAgainstTheSiteBaseAndWithoutOneKeepsPulsing)
{
    auto clock = std::make_shared<Platform::ViewKit::ManualClock>();
    // The manual clock goes in before the draw, so the pulse runs on it from the start and moves
    // only when the test advances it.
    Platform::ViewKit::AnimationClock::install(clock);
    drawDocument(QStringLiteral("::figure[src=/assets/wave.png caption=\"The wave\"]\n::\n"));
    VornFigure* figure = figures().value(0);
    ASSERT_NE(figure, nullptr);
    EXPECT_EQ(figure->image()->url(), std::nullopt);
    auto* placeholder = part<VornFigurePlaceholder>(figure, "figure.placeholder");
    ASSERT_NE(placeholder, nullptr);
    EXPECT_EQ(placeholder->height(), 180);
    EXPECT_EQ(placeholder->width(), figure->width());
    // The pulse swings from full to half opacity in 1.1 s and back.
    EXPECT_DOUBLE_EQ(placeholder->opacity(), 1);
    clock->advance(1.1);
    EXPECT_NEAR(placeholder->opacity(), 0.5, 1e-9);
    // At 1.65 s the pulse is halfway back from 0.5 to 1, hence 0.75. Another 0.55 s completes the
    // 2.2 s cycle.
    clock->advance(0.55);
    EXPECT_NEAR(placeholder->opacity(), 0.75, 1e-6);
    clock->advance(0.55);
    EXPECT_NEAR(placeholder->opacity(), 1, 1e-9);
    EXPECT_EQ(QAccessible::queryAccessibleInterface(figure->area())->text(QAccessible::Name), "The wave");

    VornDocEnvironment environment = VornDocEnvironment::of(window.get());
    // The base has a path of its own, and the source's leading slash must not discard it. Ordinary
    // URL resolution would ask for /assets/wave.png, which the server answers with 404.
    environment.vornDocSiteBase = server.url(QStringLiteral("/site"));
    // No redraw follows: the figure already held has to notice the new base and start its load by
    // itself.
    VornDocEnvironment::set(window.get(), environment);
    Platform::ViewKit::Testing::settleEvents();
    ASSERT_TRUE(QTest::qWaitFor([&] { return figure->currentPhase() != Phase::loading; }, 20'000));
    EXPECT_EQ(figure->currentPhase(), Phase::loaded);
    ASSERT_FALSE(server.requests.isEmpty());
    EXPECT_EQ(server.requests.last().path, "/site/assets/wave.png");
    Platform::ViewKit::AnimationClock::install(nullptr);
}

TEST(FigureCatalog, EntryStatesKnobsAndPrintedCalls)
{
    kitTestApp();
    VornRemoteImageCache::shared().removeAll();
    // The unloadable example never reaches the network: a provider that fails stands in for it.
    VornDocKitConfiguration::imageDataProvider() = [](QUrl) -> QCoro::Task<QByteArray> {
        throw VornImageTransportError(QStringLiteral("no network in tests"));
        // Never reached, but the co_return makes the lambda a coroutine. The exception is thereby
        // stored in the task and reaches whoever awaits it, instead of leaving the call itself.
        co_return QByteArray();
    };
    const VornBlockEntry& entry = Catalog::figure();
    EXPECT_EQ(entry.block, "figure");
    EXPECT_EQ(entry.glyph, "image");
    EXPECT_EQ(entry.vornUsage, "::figure[src=/assets/wave.png alt=\"A wave\" caption=\"The wave\"]\n::");
    EXPECT_EQ(entry.codeUsage, HOST_CODE(VornFigure({.src = "/assets/wave.png", .caption = "The wave", .alt = "A wave"})));
    EXPECT_EQ(entry.examples[1].code, HOST_CODE(VornFigure({.src = "/assets/wave.png", .alt = "A wave"})));
    EXPECT_EQ(entry.examples[2].code,
              HOST_CODE(VornFigure({.src = "https://images.example.com/no-such-wave.png", .caption = "Placeholder caption", .alt = "A missing image"})));
    // The values are the phase, whether a caption line is shown, and the text that is read out.
    const QList<QPair<QString, QStringList>> states{
        {"loading", {"loading", "true", "A wave"}},
        {"missing", {"missing", "false", "A missing image"}},
        {"no alt, caption reads", {"loading", "true", "The wave"}},
        {"neither, \"Image\" reads", {"loading", "false", "Image"}},
    };
    ASSERT_EQ(entry.states.size(), states.size());
    for (qsizetype i = 0; i < states.size(); ++i) {
        EXPECT_EQ(entry.states[i].name, states[i].first);
        QStringList values;
        for (const auto& v : entry.states[i].values) values << v.value;
        EXPECT_EQ(values, states[i].second) << i;
    }
    EXPECT_EQ(metricWords(entry), (QStringList{"spacing=6 pt", "cornerRadius=8 pt", "placeholderHeight=180 pt", "pulseOpacity=0.5 alpha",
                                               "pulseDuration=1.1 s", "missingSpacing=6 pt"}));
    const VornBlockKnobs& panel = *entry.knobs;
    EXPECT_EQ(panel.code(VornBlockKnobValues::defaults(panel.knobs)), entry.codeUsage);
    // With no knob values at all, caption and alt count as switched off, leaving only the source
    // in the printed call.
    EXPECT_EQ(panel.code({}), HOST_CODE(VornFigure({.src = "/assets/wave.png"})));
    const auto altOnly = knobs({{"caption", false}, {"alt", true}});
    EXPECT_EQ(Catalog::figureKnobProps(altOnly), (Catalog::FigureKnobProps{"/assets/wave.png", std::nullopt, "A wave"}));
    EXPECT_EQ(Catalog::figureKnobProps(knobs({{"alt", true}})).caption, std::nullopt);
    QWidget host;
    // The widget has both a parent and a unique_ptr. Being declared after the host, the pointer is
    // destroyed first, and the widget then removes itself from the host's children, so it is
    // deleted once.
    std::unique_ptr<QWidget> live(panel.view(altOnly, &host));
    EXPECT_EQ(static_cast<VornFigure*>(live.get())->caption(), nullptr);

    // The missing state reaches its card through the failing provider.
    host.show();
    std::unique_ptr<QWidget> missing(entry.states[1].view(&host));
    auto* figure = static_cast<VornFigure*>(missing.get());
    // A child added to a parent that is already visible stays hidden until shown itself.
    figure->show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return figure->currentPhase() == Phase::missing; }, 10'000));

    auto clock = std::make_shared<Platform::ViewKit::ManualClock>();
    // With a clock that stands still, the pulse can't make the pictures differ from run to run.
    Platform::ViewKit::AnimationClock::install(clock);
    grabGalleryEntry(entry, 460, "vorndockit-figure");
    grabGalleryStates(entry, 460, false);
    Platform::ViewKit::AnimationClock::install(nullptr);
    VornDocKitConfiguration::imageDataProvider() = nullptr;
}

} // namespace

// The first frames of the studio's 3D views, the first time in the process that each is shown, in
// dark: the FX board opened by a click on its section and a pedal page opened by a double click on
// the pedal; then the board in its light room, first shown after the studio turned light. What the X server shows of each view at 0, 0.1, 0.3 and 0.9 s is never white and never
// the scene unlit: it is the page's ground until the lit frame stands. Run in a process of its own
// (the room's light is baked once per process), under Xvfb with Mesa's software GL.

#include "DustOnTheBoard.h"
#include "StudioTestSupport.h"
#include "UserInput.h"
#include "VirtualRig.h"

#include "OxbaneStudio/App/OxbaneStudioApp.h"
#include "OxbaneStudio/Model/EffectsHost/EffectsRack.h"
#include "OxbaneStudio/Views/PedalScreens/BoardSceneView.h"
#include "OxbaneStudio/Views/PedalScreens/PedalHeroView.h"
#include "OxbaneStudio/Views/Theme/AppearanceSetting.h"
#include "OxbaneStudio/Views/Theme/StudioPalette.h"
#include "PedalKit/Views/SceneView.h"

#include <QElapsedTimer>
#include <QMainWindow>
#include <QScreen>
#include <QTest>

#include <gtest/gtest.h>

#include <fstream>

using namespace OxbaneStudio;
namespace fs = std::filesystem;

namespace {

struct Frame {
    double at; // seconds after the click
    QImage picture;
    QImage window;
};

// What the window system shows of the widget now: the X server's own picture of that place.
QImage onScreen(QWidget* widget)
{
    QWidget* window = widget->window();
    const QPoint at = widget->mapTo(window, QPoint());
    return window->screen()->grabWindow(window->winId(), at.x(), at.y(), widget->width(), widget->height()).toImage().convertToFormat(
        QImage::Format_RGB32);
}

// The share of a picture's pixels that are white (the light appearance's grounds are a few steps
// below it).
double whiteShare(const QImage& picture)
{
    qint64 white = 0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) {
            const QRgb c = picture.pixel(x, y);
            white += qRed(c) >= 253 && qGreen(c) >= 253 && qBlue(c) >= 253;
        }
    return double(white) / std::max<qint64>(1, qint64(picture.width()) * picture.height());
}

// The share of a picture's pixels that are the colour given, give or take a step of rounding.
double share(const QImage& picture, const QColor& colour)
{
    qint64 same = 0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) {
            const QRgb c = picture.pixel(x, y);
            same += std::abs(qRed(c) - colour.red()) <= 2 && std::abs(qGreen(c) - colour.green()) <= 2 && std::abs(qBlue(c) - colour.blue()) <= 2;
        }
    return double(same) / std::max<qint64>(1, qint64(picture.width()) * picture.height());
}

// How far two pictures of one size are apart: the mean difference of their channels, 0…255.
double apart(const QImage& a, const QImage& b)
{
    if (a.size() != b.size())
        return 255;
    double sum = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            sum += std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) + std::abs(qBlue(p) - qBlue(q));
        }
    return sum / (3.0 * a.width() * a.height());
}

// The widget once its 3D view has drawn the scene as it stands (it draws on a thread of its own,
// a frame often longer than the 50 ms below) and what the screen shows of it has stopped changing:
// two pictures alike, taken one turn of 50 ms apart, a second at most.
QImage settledOnScreen(QWidget* widget)
{
    StudioTest::drawn(*widget);
    QImage settled = onScreen(widget);
    for (int turn = 0; turn < 20; ++turn) {
        StudioTest::outlast(50);
        const QImage next = onScreen(widget);
        if (apart(next, settled) < 0.5)
            break;
        settled = next;
    }
    return settled;
}

// Pictures of `view` at the times asked, counted from the first turn of the event loop that finds it
// on show; each is taken at the first turn past its time (a frame that holds the loop makes it later,
// and the table says so).
std::vector<Frame> framesAt(const std::function<QWidget*()>& view, const std::vector<double>& times)
{
    std::vector<Frame> frames;
    QElapsedTimer waited;
    waited.start();
    QWidget* shown = nullptr;
    while ((shown = view()) == nullptr) {
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 5);
        if (waited.elapsed() > 60000)
            return frames;
    }
    QElapsedTimer clock;
    clock.start();
    for (const double time : times) {
        while (clock.nsecsElapsed() / 1e9 < time)
            QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 5);
        frames.push_back({clock.nsecsElapsed() / 1e9, onScreen(shown), onScreen(shown->window())});
    }
    return frames;
}

// The studio on a fresh profile that starts dark, with Dust on the board of a new song.
struct FirstFrames3D : ::testing::Test {
    StudioTest::FreshSettings fresh;
    bool dark = [] {
        Appearance::store(AppearanceSetting::dark);
        return true;
    }();
    RuruvavOzed::SongDocument doc = StudioTest::makeSong(StudioTest::scratch("first-frames-3d") / "Dusk.talvek", "Dusk");
    OxbaneStudioApp app;
    std::ofstream table{StudioTest::pictures("first-frames-3d") / "frames.md", std::ios::app};

    void SetUp() override
    {
        ASSERT_TRUE(PedalKitViews::canDrawLive()) << "the 3D views need a GL context";
        app.start();
        app.model().openSong(doc.url);
        ASSERT_NO_FATAL_FAILURE(StudioTest::showWithDustOnTheBoard(app));
    }
    void TearDown() override { app.model().stop(); }

    // Each frame is the page's ground or the lit scene as it stands once settled; none is white.
    void expectGroundThenLit(const std::string& name, const std::vector<Frame>& frames, const QImage& settled, const QColor& ground)
    {
        ASSERT_EQ(frames.size(), 4u) << name << ": the view never came";
        for (const Frame& frame : frames) {
            const std::string at = std::to_string(int(std::lround(frame.at * 1000))) + " ms";
            SCOPED_TRACE(name + " at " + at);
            const fs::path file = StudioTest::pictures("first-frames-3d") / (name + "-" + std::to_string(&frame - frames.data()) + ".png");
            frame.picture.save(QString::fromStdString(file.string()));
            frame.window.save(QString::fromStdString(file.string() + ".window.png"));
            const double white = whiteShare(frame.picture), groundShare = share(frame.picture, ground), off = apart(frame.picture, settled);
            table << "| " << name << " | " << at << " | " << int(std::lround(white * 100)) << " % | " << int(std::lround(groundShare * 100))
                  << " % | " << off << " |\n";
            EXPECT_LT(white, 0.02) << "white";
            EXPECT_TRUE(groundShare > 0.98 || off < 6) << "neither the ground (" << groundShare * 100 << " % of it) nor the lit scene ("
                                                       << off << " apart)";
        }
        settled.save(QString::fromStdString((StudioTest::pictures("first-frames-3d") / (name + "-settled.png")).string()));
    }
};

} // namespace

TEST_F(FirstFrames3D, TheBoardAndAPedalPageShowTheirGroundUntilTheirLitFrameInDark)
{
    QMainWindow* main = app.mainWindow();
    table << "| view | after it came | white | page's ground | apart from the lit frame |\n|---|---|---|---|---|\n";
    const auto board = [main]() -> QWidget* {
        QWidget* view = main->findChild<QWidget*>("BoardScene");
        return view && view->isVisible() ? view : nullptr;
    };
    user::click(main->findChild<QWidget*>("section-effects"));
    const std::vector<Frame> boardFrames = framesAt(board, {0, 0.1, 0.3, 0.9});
    auto* scene = static_cast<BoardSceneView*>(board());
    ASSERT_NE(scene, nullptr);
    const QPointF onThePedal(scene->boardLeft() + 40, scene->height() / 2.0);
    ASSERT_TRUE(StudioTest::waitUntil([&] { return scene->showsBoard(onThePedal); })) << "the board never drew";
    QImage settled = settledOnScreen(scene);
    ASSERT_NO_FATAL_FAILURE(expectGroundThenLit("fx-board-dark", boardFrames, settled, StudioPalette::dark().surfaceAlt));

    // The pedal's page, by a double click on the pedal.
    const auto hero = [main]() -> QWidget* {
        QWidget* view = main->findChild<QWidget*>("PedalHero");
        return view && view->isVisible() ? view : nullptr;
    };
    const QPoint at = scene->mapTo(main, onThePedal.toPoint());
    QTest::mouseDClick(main->windowHandle(), Qt::LeftButton, {}, at);
    const std::vector<Frame> heroFrames = framesAt(hero, {0, 0.1, 0.3, 0.9});
    auto* page = static_cast<PedalHeroView*>(hero());
    ASSERT_NE(page, nullptr) << "the double click opened no page";
    ASSERT_TRUE(StudioTest::waitUntil([&] {
        for (int y = 4; y < page->height(); y += 16)
            for (int x = 4; x < page->width(); x += 16)
                if (page->showsPedal(QPointF(x, y)))
                    return true;
        return false;
    })) << "the hero never drew";
    settled = settledOnScreen(page);
    ASSERT_NO_FATAL_FAILURE(expectGroundThenLit("pedal-page-dark", heroFrames, settled, StudioPalette::dark().background));

    // The light room, first shown once the studio has turned light: the board in another room.
    app.rack().setDetails(std::nullopt);
    app.model().setSection(StudioSection::tracks);
    Appearance::store(AppearanceSetting::light);
    StudioTest::settle();
    user::click(main->findChild<QWidget*>("section-effects"));
    const std::vector<Frame> lightFrames = framesAt(board, {0, 0.1, 0.3, 0.9});
    auto* lightScene = static_cast<BoardSceneView*>(board());
    ASSERT_NE(lightScene, nullptr);
    const QPointF onTheLightPedal(lightScene->boardLeft() + 40, lightScene->height() / 2.0);
    ASSERT_TRUE(StudioTest::waitUntil([&] { return lightScene->showsBoard(onTheLightPedal); })) << "the light board never drew";
    ASSERT_NO_FATAL_FAILURE(expectGroundThenLit("fx-board-light", lightFrames, settledOnScreen(lightScene), StudioPalette::light().surfaceAlt));
}

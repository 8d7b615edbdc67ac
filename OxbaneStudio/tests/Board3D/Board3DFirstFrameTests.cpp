// The FX screen's first frame: switched to, by a click on its section or by the controller, it
// stands laid out whole at once (the bars at their height, the 3D board in its place, the aisle chips
// and the shelves with their pedals), and nothing moves after, while the 3D room and the pictures
// come in. Under Xvfb with Mesa's software GL, in the real studio: the board needs a GL context.

#include "DustOnTheBoard.h"
#include "StudioTestSupport.h"
#include "UserInput.h"
#include "VirtualRig.h"

#include "OxbaneStudio/App/OxbaneStudioApp.h"
#include "OxbaneStudio/Model/EffectsHost/EffectsRack.h"
#include "OxbaneStudio/Views/PedalScreens/BoardSceneView.h"
#include "OxbaneStudio/Views/PedalScreens/PedalPictures.h"
#include "PedalKit/Views/SceneView.h"
#include "Platform/ViewKit/ColorScheme.h"
#include "RuruvavOzed/Boards/SpacePedal.h"

#include <QMainWindow>
#include <QPointer>
#include <QScreen>
#include <QTest>

#include <gtest/gtest.h>

#include <ctime>
#include <functional>
#include <map>
#include <set>

using namespace OxbaneStudio;
using namespace RuruvavOzed;
using Platform::ViewKit::ColorScheme;
using Platform::ViewKit::Scheme;

namespace {

// Where every widget of the section column stands, in the window's coordinates, and whether it is
// on show; the name says which one it is.
struct Placed {
    QPointer<QWidget> widget;
    QString name;
    QRect at;
    bool shown = false;
    // Inside the plug-in shelf, or holding it: its scan line ("Looking for plug-ins…") comes and goes
    // with the scan the screen asks for each time it is shown, so only the shelf's top and width stay.
    bool inShelf = false, holdsShelf = false;
};
using Layout = std::map<const QWidget*, Placed>;

QString path(const QWidget* widget, const QWidget* top) {
    QStringList names;
    for (const QWidget* w = widget; w && w != top; w = w->parentWidget())
        names.prepend(w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName());
    return names.join(u'/');
}

Layout placed(QWidget* column) {
    Layout all;
    for (QWidget* w : column->findChildren<QWidget*>()) {
        if (w->isWindow()) continue;
        const QWidget* shelf = column->findChild<QWidget*>("PlugInShelf");
        all[w] = {w, path(w, column), QRect(w->mapTo(w->window(), QPoint()), w->size()), w->isVisible(),
                  shelf && shelf != w && shelf->isAncestorOf(w), shelf && (w == shelf || w->isAncestorOf(shelf))};
    }
    return all;
}

// Turns the event loop until the main window has been drawn at least once more.
void drawn(QWidget* window) {
    struct Watch : QObject {
        bool painted = false;
        bool eventFilter(QObject*, QEvent* event) override {
            if (event->type() == QEvent::Paint) painted = true;
            return false;
        }
    } watch;
    for (QWidget* w : window->findChildren<QWidget*>("EffectsView")) w->installEventFilter(&watch);
    while (!watch.painted) QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    QCoreApplication::processEvents();
}

// The process's own time on the cores so far, in seconds.
double processSeconds() {
    timespec used{};
    ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &used);
    return double(used.tv_sec) + double(used.tv_nsec) / 1e9;
}

// Turns the event loop until `done`, for as long as the studio works towards it: the first board of
// the process compiles its shaders and draws its reveal's frames with a software rasteriser. The
// whole test takes some 17 s of the cores (6.6 s by the clock on five quiet cores); on two cores
// shared with ten busy programs the first board alone took over a minute by the clock, its first
// picture 42 s of it. So it gives up after a minute of the process's own time, or after 30 s by
// the clock in which the process did next to nothing (an update lost, a picture never asked for).
bool whileTheStudioWorks(const std::function<bool()>& done) {
    const double started = processSeconds();
    for (;;) {
        const double before = processSeconds();
        if (StudioTest::waitUntil(done, 30)) return true;
        const double now = processSeconds();
        if (now - started > 60 || now - before < 0.5) return false;
    }
}

// How many colours a picture shows, looked at every 7th pixel.
std::size_t colours(const QImage& picture) {
    std::set<QRgb> seen;
    for (int y = 0; y < picture.height(); y += 7)
        for (int x = 0; x < picture.width(); x += 7) seen.insert(picture.pixel(x, y));
    return seen.size();
}

void saveScreen(QWidget* window, const std::string& state) {
    const QImage picture = window->screen()->grabWindow(window->winId()).toImage();
    const auto file = StudioTest::pictures("fx-first-frame") / (state + ".png");
    EXPECT_TRUE(picture.save(QString::fromStdString(file.string()))) << file;
}

} // namespace

TEST(Board3DFirstFrame, TheFXScreenStandsWholeFromItsFirstFrame) {
    ASSERT_TRUE(PedalKitViews::canDrawLive()) << "the 3D board needs a GL context";
    StudioTest::StudioOnASong studio("board-3d-first-frame");
    OxbaneStudioApp& app = studio.app;
    QMainWindow* main = app.mainWindow();
    main->resize(1400, 1150);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(main));
    EffectsRack& rack = app.rack();
    // The studio's own pedals join the shelves when the start's scan ends: that is news, not layout.
    ASSERT_TRUE(StudioTest::waitFor([&] { return rack.hasScanned(); }));
    QUuid dust;
    ASSERT_NO_FATAL_FAILURE(StudioTest::putDustOnTheBoard(rack, dust));
    QWidget* column = main->findChild<QWidget*>("SectionColumn");
    ASSERT_NE(column, nullptr);
    const auto forcedBefore = ColorScheme::shared().forced();

    struct Case {
        const char* name;
        Scheme scheme;
        std::function<void()> open;
    };
    const std::vector<Case> cases{
        {"by a click on FX", Scheme::dark, [&] { user::click(main->findChild<QWidget*>("section-effects")); }},
        {"by the controller", Scheme::light, [&] { app.model().setSection(StudioSection::effects); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string appearance = c.scheme == Scheme::dark ? "dark" : "light";
        ColorScheme::shared().force(c.scheme);
        app.model().setSection(StudioSection::tracks);
        StudioTest::settle();

        c.open();
        ASSERT_EQ(app.model().shownSection(), StudioSection::effects);
        const Layout first = placed(column);
        drawn(main);
        saveScreen(main, "first-frame-" + appearance);

        // Settled: the room drawn and a pedal picture more come in, each as a turn of events.
        auto* scene = static_cast<BoardSceneView*>(column->findChild<QWidget*>("BoardScene"));
        ASSERT_NE(scene, nullptr) << "the board stands in 3D";
        // The board stands once its cover has gone and the frame without it has come: the scene
        // answers a pick as the cover goes, a frame before the view shows what it picks.
        ASSERT_TRUE(whileTheStudioWorks([&] {
            return scene->showsBoard(QPointF(scene->boardLeft() + 40, scene->height() / 2.0)) && scene->isDrawn() &&
                   colours(scene->picture()) > 1;
        })) << "the board never drew";
        ASSERT_TRUE(StudioTest::waitUntil([&] { return !rack.isScanning(); })) << "the plug-in scan never ended";
        const int pictures = PedalPictures::shared().made();
        ASSERT_TRUE(whileTheStudioWorks([&] { return PedalPictures::shared().made() > pictures || !PedalPictures::shared().busy(); }))
            << "no pedal picture came";
        StudioTest::settle();
        saveScreen(main, "settled-" + appearance);
        EXPECT_GT(colours(scene->picture()), 1) << "the settled board shows one colour: its cover, or nothing";
        const Layout settled = placed(column);

        const auto text = [](const QRect& r) { return QString("%1,%2 %3×%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height()).toStdString(); };
        for (const auto& [widget, now] : settled) {
            if (!now.shown || now.inShelf) continue;
            const auto then = first.find(widget);
            if (then == first.end() || then->second.widget != now.widget) {
                ADD_FAILURE() << now.name.toStdString() << " was not there at first";
                continue;
            }
            EXPECT_TRUE(then->second.shown) << now.name.toStdString() << " was not on show at first";
            const QRect was = then->second.at;
            const bool same = now.holdsShelf ? was.topLeft() == now.at.topLeft() && was.width() == now.at.width() : was == now.at;
            EXPECT_TRUE(same) << now.name.toStdString() << " moved after the first frame: " << text(was) << " → " << text(now.at);
        }
        for (const auto& [widget, then] : first)
            if (then.shown && !then.inShelf && (!then.widget || !then.widget->isVisible()))
                ADD_FAILURE() << then.name.toStdString() << " stood in the first frame and went";
    }
    ColorScheme::shared().force(forcedBefore);
    app.model().stop();
}

// Every visit of FX makes its board afresh, in a window of its own. A room the studio has shown once
// has its shaders made for good: the next visit's board stands whole in the first picture it draws,
// with no reveal of a frame at a time under a cover of the page's ground.
TEST(Board3DFirstFrame, TheNextVisitsBoardStandsWholeInItsFirstPicture) {
    ASSERT_TRUE(PedalKitViews::canDrawLive()) << "the 3D board needs a GL context";
    StudioTest::StudioOnASong studio("board-3d-next-visit");
    OxbaneStudioApp& app = studio.app;
    ASSERT_NO_FATAL_FAILURE(StudioTest::showWithDustOnTheBoard(app));
    QMainWindow* main = app.mainWindow();
    const auto forcedBefore = ColorScheme::shared().forced();
    QWidget* column = main->findChild<QWidget*>("SectionColumn");
    ASSERT_NE(column, nullptr);
    const auto board = [&] { return static_cast<BoardSceneView*>(column->findChild<QWidget*>("BoardScene")); };
    const auto standsWhole = [&](const BoardSceneView& scene, const QImage& picture) {
        return scene.showsBoard(QPointF(scene.boardLeft() + 40, scene.height() / 2.0)) && colours(picture) > 1;
    };

    for (const Scheme scheme : {Scheme::dark, Scheme::light}) {
        SCOPED_TRACE(scheme == Scheme::dark ? "dark" : "light");
        ColorScheme::shared().force(scheme);
        StudioTest::settle();
        // The first visit in this appearance: the room shows once, however it comes in.
        user::click(main->findChild<QWidget*>("section-effects"));
        ASSERT_NE(board(), nullptr) << "the board stands in 3D";
        ASSERT_TRUE(whileTheStudioWorks([&] { return board()->isDrawn() && standsWhole(*board(), board()->picture()); }))
            << "the board never drew";
        user::click(main->findChild<QWidget*>("section-tracks"));
        StudioTest::settle();
        ASSERT_EQ(board(), nullptr);

        user::click(main->findChild<QWidget*>("section-effects"));
        BoardSceneView* again = board();
        ASSERT_NE(again, nullptr);
        // Every picture is looked at as it comes: a picture lives from its frame to the next.
        QImage first;
        ASSERT_TRUE(whileTheStudioWorks([&] {
            if (first.isNull() && !again->picture().isNull()) first = again->picture();
            return !first.isNull();
        })) << "the next visit's board never drew";
        EXPECT_TRUE(standsWhole(*again, first)) << "the first picture shows " << colours(first) << " colour(s): the board under a cover";
        first.save(QString::fromStdString((StudioTest::pictures("fx-first-frame") /
                                           (std::string("next-visit-first-picture-") + (scheme == Scheme::dark ? "dark" : "light") + ".png")).string()));
        user::click(main->findChild<QWidget*>("section-tracks"));
        StudioTest::settle();
    }
    ColorScheme::shared().force(forcedBefore);
    app.model().stop();
}

// The studio's windows on the screen they open on: the main window at its default or remembered size
// cut to the screen's available area (never below its minimum), Settings as tall as the screen lets
// it be with its last row reached by scrolling; on the test desktop's desk and its two laptop screens,
// each window pictured whole.

#include "StudioTestSupport.h"
#include "../support/UserInput.h"

#include "OxbaneStudio/App/OxbaneStudioApp.h"
#include "OxbaneStudio/App/StudioWindows.h"

#include "Platform/Settings/SettingsStore.h"

#include <QApplication>
#include <QCursor>
#include <QMainWindow>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QFile>
#include <QSettings>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <optional>

using namespace OxbaneStudio;
namespace fs = std::filesystem;

namespace {

std::string rectText(const QRect& r)
{
    return std::to_string(r.x()) + "," + std::to_string(r.y()) + " " + std::to_string(r.width()) + "x" + std::to_string(r.height());
}

struct WindowFitTest : ::testing::Test {
    StudioTest::FreshSettings fresh;
    fs::path song = StudioTest::songWithATake("window-fit");
    std::unique_ptr<OxbaneStudioApp> app;

    void TearDown() override { StudioTest::closeStudio(app); }

    // The studio started with the pointer on `screen`, where a new window opens.
    void startOn(QScreen* screen)
    {
        ASSERT_TRUE(screen);
        QCursor::setPos(screen->geometry().center());
        ASSERT_NO_FATAL_FAILURE(StudioTest::startOnSong(app, song));
        StudioTest::settle();
    }

    // The window's frame stands inside the screen's available area, at least the minimum size.
    static void expectFits(const QWidget& window, QScreen* screen)
    {
        EXPECT_EQ(window.screen(), screen);
        EXPECT_TRUE(screen->availableGeometry().contains(window.frameGeometry()))
            << "frame " << rectText(window.frameGeometry()) << " on " << rectText(screen->availableGeometry());
    }
};

} // namespace

TEST_F(WindowFitTest, TheMainWindowOpensCutToTheScreenNeverBelowItsMinimum)
{
    struct Case {
        const char* screen;
        std::optional<QSize> remembered;
        QSize expected; // offscreen, a window's frame is 2 points on each side
    } cases[] = {
        {"desk", std::nullopt, {1180, 760}},
        {"laptop-1024", std::nullopt, {1020, 696}},
        {"laptop-1366", std::nullopt, {1180, 760}},
        {"desk", QSize(1000, 600), {1000, 600}},
        {"laptop-1366", QSize(1600, 1000), {1362, 764}},
        {"laptop-1024", QSize(1300, 640), {1020, 640}},
    };
    for (const Case& c : cases) {
        const std::string name = std::string(c.screen) + (c.remembered ? "-remembered" : "");
        SCOPED_TRACE(name);
        StudioTest::clearSettings();
        if (c.remembered)
            Platform::Settings::SettingsStore::shared().setValue(StudioWindows::mainSizeKey, *c.remembered);
        QScreen* screen = StudioTest::screen(c.screen);
        ASSERT_NO_FATAL_FAILURE(startOn(screen));
        QMainWindow* main = app->mainWindow();
        EXPECT_EQ(main->size(), c.expected);
        EXPECT_GE(main->width(), StudioWindows::minimumWidth);
        EXPECT_GE(main->height(), StudioWindows::minimumHeight);
        expectFits(*main, screen);
        if (!c.remembered && c.screen != std::string_view("desk"))
            StudioTest::grabBothAppearances(*main, "window-fit", std::string("main-") + c.screen);
        StudioTest::closeStudio(app);
        // A size the screen forced is not the user's: a larger screen later opens the window at the
        // size asked for, not at this screen's.
        const QSize kept = Platform::Settings::SettingsStore::shared().value(StudioWindows::mainSizeKey).toSize();
        const QSize asked = c.remembered.value_or(QSize(StudioWindows::defaultWidth, StudioWindows::defaultHeight));
        if (c.expected != asked)
            EXPECT_TRUE(kept == c.remembered || (!c.remembered && !kept.isValid())) << kept.width() << "x" << kept.height();
    }
}

// The size the user gave the main window is the one it opens at the next time.
TEST_F(WindowFitTest, TheMainWindowOpensAtTheSizeItWasLeftAt)
{
    QScreen* desk = StudioTest::screen("desk");
    ASSERT_NO_FATAL_FAILURE(startOn(desk));
    // An edge dragged: many sizes, none written while the window stands (each write of the settings
    // ends in a sync to the disk), the last written when the window goes. The file is read once the
    // settings' writer is done.
    const auto onDisk = [] {
        Platform::Settings::SettingsStore::shared().flush();
        QFile file(Platform::Settings::SettingsStore::shared().fileName());
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    };
    for (int width = 1000; width <= 1040; width += 4) {
        app->mainWindow()->resize(width, 700);
        QCoreApplication::processEvents();
    }
    StudioTest::settle();
    EXPECT_FALSE(onDisk().contains(QStringLiteral("1040 700"))) << onDisk().toStdString();
    StudioTest::closeStudio(app);
    EXPECT_TRUE(onDisk().contains(QStringLiteral("@Size(1040 700)"))) << onDisk().toStdString();
    ASSERT_NO_FATAL_FAILURE(startOn(desk));
    EXPECT_EQ(app->mainWindow()->size(), QSize(1040, 700));
    // A maximised window leaves the size it had before.
    app->mainWindow()->showMaximized();
    StudioTest::settle();
    StudioTest::closeStudio(app);
    ASSERT_NO_FATAL_FAILURE(startOn(desk));
    EXPECT_EQ(app->mainWindow()->size(), QSize(1040, 700));
}

// Settings is as tall as its column where the screen has the room, and scrolls where it does not:
// the last row comes into view under the wheel.
TEST_F(WindowFitTest, SettingsFitsTheScreenAndScrollsToItsLastRow)
{
    for (const char* screenName : {"laptop-1024", "laptop-1366", "desk"}) {
        SCOPED_TRACE(screenName);
        QScreen* screen = StudioTest::screen(screenName);
        ASSERT_NO_FATAL_FAILURE(startOn(screen));
        user::key(Qt::Key_Comma, Qt::ControlModifier);
        QWidget* settings = StudioTest::shownWindow("settings");
        ASSERT_TRUE(settings);
        QApplication::setActiveWindow(settings);
        StudioTest::settle();
        expectFits(*settings, screen);
        auto* scroll = settings->findChild<QScrollArea*>("settingsScroll");
        ASSERT_TRUE(scroll && scroll->widget());
        QWidget* column = scroll->widget();
        const int room = screen->availableGeometry().height() - (settings->frameGeometry().height() - settings->height());
        const bool scrolls = column->height() > room;
        EXPECT_EQ(settings->height(), scrolls ? room : column->height());
        EXPECT_EQ(scroll->verticalScrollBar()->isVisible(), scrolls);
        EXPECT_EQ(scroll->viewport()->width(), column->width()) << "the column keeps its width beside the bar";
        StudioTest::grabBothAppearances(*settings, "window-fit", std::string("settings-") + screenName);

        // The lowest widget of the column, reached by turning the wheel over the window.
        QWidget* last = nullptr;
        for (QWidget* widget : column->findChildren<QWidget*>())
            if (widget->isVisible() && (!last || widget->mapTo(column, QPoint(0, widget->height())).y() >
                                                     last->mapTo(column, QPoint(0, last->height())).y()))
                last = widget;
        ASSERT_TRUE(last);
        QWidget* viewport = scroll->viewport();
        for (int turn = 0; turn < 40 && scroll->verticalScrollBar()->value() < scroll->verticalScrollBar()->maximum(); ++turn) {
            const QPointF at(viewport->width() / 2.0, viewport->height() / 2.0);
            QWheelEvent wheel(at, viewport->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                              Qt::NoScrollPhase, false);
            QApplication::sendEvent(viewport, &wheel);
        }
        StudioTest::settle();
        const QRect seen(viewport->mapToGlobal(QPoint(0, 0)), viewport->size());
        const QRect lastBox(last->mapToGlobal(QPoint(0, 0)), last->size());
        EXPECT_TRUE(seen.contains(lastBox)) << last->objectName().toStdString() << " at " << rectText(lastBox) << " in " << rectText(seen);
        if (scrolls)
            StudioTest::grabBothAppearances(*settings, "window-fit", std::string("settings-") + screenName + "-scrolled");
        StudioTest::closeStudio(app);
    }
}

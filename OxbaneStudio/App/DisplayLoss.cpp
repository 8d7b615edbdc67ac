#include "OxbaneStudio/App/DisplayLoss.h"

#include "OxbaneStudio/App/ProcessEnd.h"
#include "OxbaneStudio/Model/Controller/QuitPlan.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QMetaObject>
#include <QString>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <pthread.h>
#include <thread>
#include <unistd.h>
#include <xcb/xcb.h>

// Last: Xlib's header defines macros (Status, None, Bool) that no header above may meet. The file is
// compiled alone for the same reason.
#include <X11/Xlib.h>

namespace OxbaneStudio::DisplayLoss {

namespace {

enum class Stage {
    starting, // the application object is being made
    running,
    quitting, // the event loop has ended: the quit's own handlers run
    lost,     // the display went: the quit's handlers run, asked for here
    ending,   // the quit's end has closed the X connection itself
};

std::atomic<Stage> stage{Stage::running};
std::atomic<int> endStatus{0};
xcb_connection_t* connection = nullptr; // the application's, once watched
pthread_t mainThread;
QtMessageHandler toolkitsHandler = nullptr;

// What the studio ends with when its display went: a quit's, as it ends as a quit does, the user's work
// kept. A start that never reached its display failed: Xlib's and Qt's own status for it.
constexpr int lostStatus = 0;
constexpr int unreachedStatus = 1;

// How long a thread that met the broken connection waits for the quit on the main thread before it
// ends the process itself: every bound of the quit (QuitPlan's, and the second of the process's end),
// and a second more for a loaded machine.
constexpr std::chrono::milliseconds quitBound =
    QuitPlan::takeLimit + QuitPlan::jobLimit + QuitPlan::deviceLimit + QuitPlan::songLimit + QuitPlan::writeLimit + std::chrono::milliseconds(2000);

bool onMainThread() { return stage.load() != Stage::starting && pthread_equal(pthread_self(), mainThread); }

// Main thread: the quit, as the end of the event loop runs it (its handlers of aboutToQuit, in the
// order they were connected), then the process's end. Never returns.
[[noreturn]] void endAsAQuit()
{
    stage.store(Stage::lost);
    QMetaObject::invokeMethod(QCoreApplication::instance(), "aboutToQuit", Qt::DirectConnection);
    endProcess(lostStatus);
}

// Another thread: it stays in its X call until the process ends; should the main thread's quit never
// end it, it ends the process once the quit's bounds have run out. The files the quit writes are each
// written whole or not at all, so an end here loses at most the edits not yet written.
[[noreturn]] void stopHere()
{
    std::this_thread::sleep_for(quitBound);
    std::fflush(nullptr);
    ::_exit(stage.load() == Stage::ending ? endStatus.load() : 1);
}

// Xlib's handler of a broken connection, on the thread whose call met it, in place of Qt's (which says
// so and calls `exit`).
int onBrokenConnection(Display*)
{
    if (stage.load() == Stage::ending)
        ::_exit(endStatus.load());
    if (onMainThread()) {
        if (stage.load() == Stage::running) {
            std::fputs("The X server's connection broke: Oxbane Studio quits.\n", stderr);
            endAsAQuit();
        }
        // The quit is under way on this thread: the call fails, and the quit goes on (see carryOn).
        return 0;
    }
    if (stage.load() == Stage::running) {
        std::fputs("The X server's connection broke: Oxbane Studio quits.\n", stderr);
        QMetaObject::invokeMethod(QCoreApplication::instance(), [] {
            if (stage.load() == Stage::running)
                endAsAQuit();
        }, Qt::QueuedConnection);
    }
    stopHere();
}

// What Xlib does once the handler above returned (only on the main thread, with the quit under way):
// the call that met the broken connection returns, in place of Xlib's `exit`.
void carryOn(Display*, void*) {}

// Qt's own words pass on to its handler first. A fatal message while the application is being made is
// the platform refusing to start (no display to connect to): the process ends with it, not with the
// toolkit's abort. On the main thread a broken connection is what Qt says just before its `exit(1)`
// (it checks the connection each time it reads the X server's events): the quit runs in its place.
void onMessage(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (toolkitsHandler)
        toolkitsHandler(type, context, message);
    else
        std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, message)));
    if (type == QtFatalMsg && stage.load() == Stage::starting) {
        std::fflush(nullptr);
        ::_exit(unreachedStatus);
    }
    // Qt's words for it: a message of another kind may come from inside a lock of Qt's the quit needs.
    if (connection && stage.load() == Stage::running && onMainThread() && xcb_connection_has_error(connection) &&
        message.startsWith(QLatin1String("The X11 connection broke")))
        endAsAQuit();
}

void installHandler()
{
    static const bool installed = [] {
        XSetIOErrorHandler(onBrokenConnection);
        // A thread that writes to the broken socket must meet an error, not SIGPIPE, which would end the
        // process as killed.
        std::signal(SIGPIPE, SIG_IGN);
        return true;
    }();
    (void)installed;
}

} // namespace

void watchTheStart()
{
    stage.store(Stage::starting);
    toolkitsHandler = qInstallMessageHandler(onMessage);
}

void watch()
{
    mainThread = pthread_self();
    if (!toolkitsHandler)
        toolkitsHandler = qInstallMessageHandler(onMessage);
    stage.store(Stage::running);
    if (!qGuiApp || QGuiApplication::platformName() != QLatin1String("xcb"))
        return;
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11)
        return;
    connection = x11->connection();
    // Set after Qt's own, which it set as it connected.
    installHandler();
    if (Display* display = x11->display())
        XSetIOErrorExitHandler(display, carryOn, nullptr);
    // The quit the event loop's end begins is the quit: a broken connection during it only fails the
    // calls that meet it.
    QObject::connect(qApp, &QCoreApplication::aboutToQuit, qApp, [] {
        Stage running = Stage::running;
        stage.compare_exchange_strong(running, Stage::quitting);
    });
}

void endingWith(int status)
{
    endStatus.store(status);
    stage.store(Stage::ending);
    installHandler();
}

} // namespace OxbaneStudio::DisplayLoss

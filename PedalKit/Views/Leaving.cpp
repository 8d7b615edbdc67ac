#include "PedalKit/Views/Leaving.h"

#include <QCoreApplication>
#include <QQuickRenderControl>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <utility>
#include <vector>

namespace PedalKitViews::Leaving {

namespace {

std::atomic<bool> leaving = false;

using Hook = std::pair<void (*)(), void (*)()>;

// Main thread only.
std::vector<Hook>& hooks() {
    static std::vector<Hook> hooked;
    return hooked;
}

bool ended = false; // main thread only: the application's end hooks have run

// Main thread: the application's very end, once for the application hooked.
void end() {
    if (ended) return;
    begin();
    ended = true;
    const std::vector<Hook> hooked = hooks();
    for (auto it = hooked.rbegin(); it != hooked.rend(); ++it)
        if (it->second) it->second();
}

} // namespace

bool underWay() { return leaving; }

void begin() { leaving = true; }

void hook(void (*atQuit)(), void (*atEnd)()) {
    // Hooks belong to the application they were asked for with; one made after it has gone starts with
    // none. What the end's own hooks ask for while it runs is not hooked again: the end runs once.
    static QCoreApplication* hookedTo = nullptr;
    QCoreApplication* application = QCoreApplication::instance();
    if (hookedTo == application && ended) return;
    if (hookedTo != application) {
        hookedTo = application;
        ended = false;
        hooks().clear();
        QObject::connect(application, &QCoreApplication::aboutToQuit, application, [] {
            begin();
            const std::vector<Hook> hooked = hooks();
            for (auto it = hooked.rbegin(); it != hooked.rend(); ++it)
                if (it->first) it->first();
        });
        QObject::connect(application, &QObject::destroyed, [] {
            hookedTo = nullptr;
            hooks().clear();
        });
        // The post routines run last added first, and Qt Quick adds its own with the first render
        // control of the process: the one that deletes the scene graph context every window draws
        // with. The end must come before it, while a picture or frame under way still draws with it,
        // so that context is made before the end is added.
        delete new QQuickRenderControl;
        qAddPostRoutine(end);
        // A process that leaves with its application still made (exit() with the application left to
        // the end of the process, as the test programs do) never runs the post routines: the exit's
        // own handlers run the end, before the libraries' statics (Qt Quick's among them) go from
        // under a thread still drawing. Registered after the hooks' storage, so run before it goes.
        static const bool atExit = [] {
            hooks();
            return std::atexit(end) == 0;
        }();
        (void)atExit;
    }
    if (std::find(hooks().begin(), hooks().end(), Hook{atQuit, atEnd}) == hooks().end()) hooks().emplace_back(atQuit, atEnd);
}

void endBeforeTheStaticsMadeSoFar() { std::atexit(end); }

} // namespace PedalKitViews::Leaving

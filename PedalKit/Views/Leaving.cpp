#include "PedalKit/Views/Leaving.h"

#include <QCoreApplication>

#include <algorithm>
#include <atomic>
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

} // namespace

bool underWay() { return leaving; }

void begin() { leaving = true; }

void hook(void (*atQuit)(), void (*atEnd)()) {
    static const bool connected = [] {
        QObject::connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, [] {
            begin();
            for (auto it = hooks().rbegin(); it != hooks().rend(); ++it)
                if (it->first) it->first();
        });
        qAddPostRoutine([] {
            begin();
            for (auto it = hooks().rbegin(); it != hooks().rend(); ++it)
                if (it->second) it->second();
        });
        return true;
    }();
    (void)connected;
    if (std::find(hooks().begin(), hooks().end(), Hook{atQuit, atEnd}) == hooks().end()) hooks().emplace_back(atQuit, atEnd);
}

} // namespace PedalKitViews::Leaving

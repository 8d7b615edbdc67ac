#pragma once
// The session bus, reached away from the window's thread. Qt's connection to the bus says Hello
// synchronously and libdbus waits for the bus's answer to its authentication with no bound at all:
// a bus address whose socket takes the connection and never answers (a stopped or hung daemon)
// holds whichever thread asks first for as long as it stands, and Qt's own accessibility bridge asks
// from the window's thread as the event loop starts. So one thread of the kit's own first asks
// the address itself, within a bound, whether anything speaks there; only then does Qt connect, on
// that thread. A bus that does not answer in time is taken as absent for the process (its address is
// replaced by one that fails at once, so that nothing of Qt's waits on it later). Work that talks to
// the bus (reading the desktop's settings, following their changes) runs on the same thread, and
// sends its answers to the window's thread as queued calls.
#include <QDBusConnection>
#include <QObject>

#include <chrono>
#include <functional>
#include <optional>

namespace Platform::ViewKit::SessionBus {

// How long the bus has to answer the first word of its authentication before it is taken as absent.
// A live daemon answers within a millisecond; a second holds a busy machine's too.
inline constexpr std::chrono::milliseconds answerBound{1000};

// Starts finding the bus, once per process; later calls do nothing. Call it as early as the
// application object exists, so that the answer is in before the first window is made.
void reach();
// Waits, at most a little over answerBound, until the bus is settled. For the program's start alone,
// before the application's event loop first runs, with no window yet: Qt's loop asks for the session
// bus on the window's thread as it starts (its accessibility bridge), and would wait there for as long
// as a stalled bus stands; this wait is bounded, and the first window comes after it. The bus is
// normally settled within a millisecond, while the program reads its settings and fonts.
void awaitBeforeTheLoop();
// Whether the bus is settled: connected or taken as absent. Until then nothing on the window's
// thread may ask Qt for the session bus.
bool settled();
// The session bus once settled and connected; none while it is being reached, or when absent.
std::optional<QDBusConnection> connection();
// Runs `then` on `context`'s thread once the bus is settled (in a later turn of its loop when it
// already is); not at all once `context` has gone.
void whenSettled(QObject* context, std::function<void()> then);
// Runs `job` on the bus's thread once the bus is settled, with the connection (not connected when the
// bus is absent). A job may wait on the bus; it reaches the window's thread only by queued calls.
void run(std::function<void(QDBusConnection bus)> job);

}  // namespace Platform::ViewKit::SessionBus

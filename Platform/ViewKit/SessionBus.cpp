#include "Platform/ViewKit/SessionBus.h"

#include "Platform/Process/HandedOver.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QList>
#include <QMetaObject>
#include <QMutex>
#include <QPointer>
#include <QThread>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <cerrno>
#include <cstddef>
#include <cstring>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace Platform::ViewKit::SessionBus {

namespace {

using Clock = std::chrono::steady_clock;

// silent: the bus did not answer, and its address is not yet replaced (that is done on the thread
// that reached the bus, never on the bus's own: setenv beside another thread's getenv is a race).
enum class State { unreached, reaching, connected, silent, absent };
std::atomic<State> state{State::unreached};

// What the socket of an address entry did when asked.
enum class Heard { answered, refused, silent };

// The socket address of a "unix:path=…" or "unix:abstract=…" entry; none for any other kind.
std::optional<std::pair<sockaddr_un, socklen_t>> unixSocketOf(const QByteArray& entry) {
    if (!entry.startsWith("unix:")) return std::nullopt;
    for (const QByteArray& pair : entry.mid(5).split(',')) {
        const qsizetype equals = pair.indexOf('=');
        if (equals < 0) continue;
        const QByteArray key = pair.left(equals);
        const QByteArray value = QByteArray::fromPercentEncoding(pair.mid(equals + 1));
        const bool abstract = key == "abstract";
        if ((key != "path" && !abstract) || value.isEmpty()) continue;
        sockaddr_un where{};
        where.sun_family = AF_UNIX;
        // A path ends in a NUL, an abstract name begins with one: either way one byte more than the name.
        if (value.size() + 1 > qsizetype(sizeof where.sun_path)) return std::nullopt;
        std::memcpy(where.sun_path + (abstract ? 1 : 0), value.constData(), size_t(value.size()));
        const socklen_t length = socklen_t(offsetof(sockaddr_un, sun_path) + size_t(value.size()) + 1);
        return std::pair{where, length};
    }
    return std::nullopt;
}

// Connects to the bus's socket and says the authentication's first word, as every client does; a
// bus that answers anything by `deadline` is there.
Heard ask(const sockaddr_un& where, socklen_t length, Clock::time_point deadline) {
    const int socket = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (socket < 0) return Heard::refused;
    const auto left = [deadline] {
        return int(std::max<long long>(
            0, std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count()));
    };
    const auto waitFor = [&](short events) {
        pollfd one{socket, events, 0};
        int ready;
        do ready = ::poll(&one, 1, left());
        while (ready < 0 && errno == EINTR);
        return ready > 0 ? one.revents : short(0);
    };
    Heard heard = Heard::refused;
    // A unix socket's connect ends at once, or says the listener's queue is full (EAGAIN): then it
    // may still take the connection, which counts against the bound.
    if (::connect(socket, reinterpret_cast<const sockaddr*>(&where), length) == 0 ||
        ((errno == EAGAIN || errno == EINPROGRESS) && (waitFor(POLLOUT) & POLLOUT))) {
        int error = 0;
        socklen_t size = sizeof error;
        ::getsockopt(socket, SOL_SOCKET, SO_ERROR, &error, &size);
        static const char hello[] = "\0AUTH\r\n";
        if (error == 0 && ::send(socket, hello, sizeof hello - 1, MSG_NOSIGNAL) == ssize_t(sizeof hello - 1)) {
            heard = Heard::silent;
            if (waitFor(POLLIN) & (POLLIN | POLLHUP | POLLERR)) {
                char answer[64];
                const ssize_t got = ::recv(socket, answer, sizeof answer, MSG_DONTWAIT);
                heard = got > 0 ? Heard::answered : Heard::refused;
            }
        } else if (error == 0) {
            heard = Heard::silent;
        }
    }
    ::close(socket);
    return heard;
}

// Whether Qt may connect to the bus the process's address names: libdbus takes the first entry that
// connects, the runtime folder's socket when there is no address, and starts a bus of its own (a
// child it waits for) when there is neither, which the studio does not want.
bool worthConnecting(Clock::time_point deadline) {
    QList<QByteArray> entries = qgetenv("DBUS_SESSION_BUS_ADDRESS").split(';');
    entries.removeAll(QByteArray());
    // With no address libdbus looks in the runtime folder; one set but empty (no entries) it cannot use.
    if (!qEnvironmentVariableIsSet("DBUS_SESSION_BUS_ADDRESS")) {
        const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
        // As libdbus takes it: the socket itself, the user's own.
        struct stat found{};
        if (runtime.isEmpty() || ::lstat((runtime + "/bus").constData(), &found) != 0 || !S_ISSOCK(found.st_mode) ||
            found.st_uid != ::getuid())
            return false;
        entries << "unix:path=" + runtime + "/bus";
    }
    for (const QByteArray& entry : entries) {
        const auto socket = unixSocketOf(entry);
        // Kinds the kit does not ask itself (tcp, a launcher) are libdbus's to try.
        if (!socket) return !entry.startsWith("disabled:");
        switch (ask(socket->first, socket->second, deadline)) {
        case Heard::answered: return true;
        case Heard::silent: return false;
        case Heard::refused: break;
        }
    }
    return false;
}

// Lives on the bus's thread; settles the bus first, then runs jobs in the order they came.
QObject* worker() {
    static QObject* const one = [] {
        auto* thread = new QThread;  // lives as long as the process
        thread->setObjectName(QStringLiteral("oxb-bus"));  // "the session bus's thread"
        auto* object = new QObject;
        object->moveToThread(thread);
        thread->start();
        return object;
    }();
    return one;
}

// For the start's bounded wait.
std::mutex settling;
std::condition_variable settledNow;

// On the thread that reached the bus: tells those waiting once it settled.
struct Waiting {
    QPointer<QObject> context;
    std::function<void()> then;
};
QObject* relay = nullptr;
std::vector<Waiting>& waiting() {
    static std::vector<Waiting> all;
    return all;
}

// On the thread that reached the bus, once the bus's thread has heard: a silent bus's address
// gives way to one that fails at once, so that nothing of Qt's (its accessibility bridge, a menu
// bar's look for a global menu) waits on it later.
void takeSilentAsAbsent() {
    State silent = State::silent;
    if (state.load() != State::silent) return;
    qputenv("DBUS_SESSION_BUS_ADDRESS", QByteArrayLiteral("disabled:"));
    state.compare_exchange_strong(silent, State::absent);
}

void tellSettled() {
    takeSilentAsAbsent();
    for (Waiting& one : std::exchange(waiting(), {}))
        if (one.context) QMetaObject::invokeMethod(one.context.data(), std::move(one.then), Qt::QueuedConnection);
}

}  // namespace

void reach() {
    State expected = State::unreached;
    if (!state.compare_exchange_strong(expected, State::reaching)) return;
    relay = new QObject;  // lives as long as the process, on the thread that reached the bus
    const Clock::time_point deadline = Clock::now() + answerBound;
    QMetaObject::invokeMethod(worker(), Platform::Process::handedOver([deadline] {
        const bool worth = worthConnecting(deadline);
        const bool connected = worth && QDBusConnection::sessionBus().isConnected();
        {
            const std::lock_guard lock(settling);
            // A bus that answered and then refused Qt is absent as it is: its address already fails.
            state = connected ? State::connected : worth ? State::absent : State::silent;
        }
        settledNow.notify_all();
        QMetaObject::invokeMethod(relay, Platform::Process::handedOver(&tellSettled), Qt::QueuedConnection);
    }), Qt::QueuedConnection);
}

void awaitBeforeTheLoop() {
    reach();
    std::unique_lock lock(settling);
    // The probe ends by answerBound; a bus that answered it then says Hello to Qt within as long.
    settledNow.wait_for(lock, 2 * answerBound, [] { return settled() || state.load() == State::silent; });
    lock.unlock();
    takeSilentAsAbsent();
}

bool settled() {
    const State now = state.load();
    return now == State::connected || now == State::absent;
}

std::optional<QDBusConnection> connection() {
    if (state.load() != State::connected) return std::nullopt;
    return QDBusConnection::sessionBus();
}

void whenSettled(QObject* context, std::function<void()> then) {
    reach();
    if (settled()) {
        QMetaObject::invokeMethod(context, std::move(then), Qt::QueuedConnection);
        return;
    }
    waiting().push_back({context, std::move(then)});
}

void run(std::function<void(QDBusConnection bus)> job) {
    reach();
    QMetaObject::invokeMethod(worker(), Platform::Process::handedOver([job = std::move(job)] {
        job(state.load() == State::connected ? QDBusConnection::sessionBus() : QDBusConnection(QString()));
    }), Qt::QueuedConnection);
}

}  // namespace Platform::ViewKit::SessionBus

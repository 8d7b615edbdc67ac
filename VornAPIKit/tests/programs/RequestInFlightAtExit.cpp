// A program of the kit's user that leaves with requests in flight: it asks a server of its own that
// never answers, on each of the kit's transports, waits until the requests are on their way, and
// returns from main. It must end as any program does, with its own status, and by then no thread of
// Qt's network may be left running into the exit handlers.
//
//   request-in-flight-at-exit connecting|reading perform|stream
//
// connecting: the server's queue of connections is full (one connection of the program's own fills
// it), so the kernel drops the requests' SYNs and their connections stay being made.
// reading: the connections are made and the requests go out; the server never reads nor answers.
//
// Exit status: 0, or 2 when it could not set up, 3 when the requests never went out, 4 when a
// network thread outlived the application.

#include "VornAPIKit/Core/URLSessionTransport.h"
#include "VornAPIKit/tests/programs/ThreadStates.h"

#include <QCoreApplication>
#include <QSocketNotifier>
#include <QTimer>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <map>
#include <string>
#include <thread>
#include <vector>

using namespace VornAPIKit;

namespace {

// The connections of this machine to 127.0.0.1:`port`, each by its state's number in the kernel's
// table (02 being made: SYN sent, no answer yet; 01 made).
std::map<std::string, int> connectionsTo(int port)
{
    char wanted[32];
    std::snprintf(wanted, sizeof wanted, "0100007F:%04X", port);
    std::ifstream table("/proc/net/tcp");
    std::string line;
    std::getline(table, line); // the heading
    std::map<std::string, int> states;
    while (std::getline(table, line)) {
        char remote[64], state[8];
        if (std::sscanf(line.c_str(), "%*s %*s %63s %7s", remote, state) == 2 && std::strcmp(remote, wanted) == 0)
            ++states[state];
    }
    return states;
}

std::string describe(const std::map<std::string, int> &states)
{
    static const std::map<std::string, std::string> names{{"01", "made"}, {"02", "being made"}, {"03", "half made"}};
    std::string text;
    for (const auto &[state, count] : states) {
        const auto name = names.find(state);
        text += (text.empty() ? "" : ", ") + std::to_string(count) + " " + (name == names.end() ? "in state " + state : name->second);
    }
    return text.empty() ? "none" : text;
}

// The threads of this process that Qt's network access runs (it names them after their manager).
std::vector<Testing::ThreadState> networkThreads() { return Testing::threadsOf("/proc/self/task", "QNetworkAccess"); }

struct Server {
    int socket = -1;
    int port = 0;
    int filler = -1;
    int accepted = 0;

    bool open(bool full)
    {
        socket = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (socket < 0 || bind(socket, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0 ||
            listen(socket, full ? 0 : 16) != 0 || getsockname(socket, reinterpret_cast<sockaddr *>(&address), &length) != 0)
            return false;
        port = ntohs(address.sin_port);
        if (!full)
            return true;
        // A queue of no length holds one connection; with it taken, no other is ever made.
        filler = ::socket(AF_INET, SOCK_STREAM, 0);
        return filler >= 0 && ::connect(filler, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0;
    }

    // The connections made so far, taken from the queue (and never read).
    int connections()
    {
        pollfd waiting{socket, POLLIN, 0};
        while (poll(&waiting, 1, 0) == 1 && accept(socket, nullptr, nullptr) >= 0)
            ++accepted;
        return accepted;
    }
};

int run(QCoreApplication &application, bool connecting, bool streamed)
{
    Server server;
    if (!server.open(connecting)) {
        std::perror("server");
        return 2;
    }
    const HTTPRequest request{QStringLiteral("GET"), QUrl(QStringLiteral("http://127.0.0.1:%1/never").arg(server.port)), {}, {}, {}};
    const std::vector<std::shared_ptr<URLSessionTransport>> transports{
        std::make_shared<URLSessionTransport>(), URLSessionTransport::longTurn(60, 600), URLSessionTransport::liveStream(),
        URLSessionTransport::siteSessions()};
    // The caller's handles go before main returns, as a caller's do; each request's coroutine goes
    // on waiting, and holds what it needs of its transport.
    std::vector<QCoro::Task<HTTPResponse>> answers;
    std::vector<QCoro::Task<HTTPStreamResponse>> streams;
    for (const auto &transport : transports) {
        if (streamed)
            streams.push_back(transport->stream(request));
        else
            answers.push_back(transport->perform(request));
    }

    // Until every request is on its way. A made connection is an event: the server's socket turns
    // readable, and the connection is taken off its queue then. A dropped SYN is none (the kernel
    // keeps it to itself), so while connecting the table of connections is read: soon after the
    // requests start, then less often, up to ten times a second.
    const int wanted = int(transports.size());
    int seen = 0;
    const auto count = [&] {
        seen = connecting ? connectionsTo(server.port)["02"] : server.connections();
        if (seen >= wanted)
            application.quit();
    };
    QSocketNotifier made(server.socket, QSocketNotifier::Read);
    QTimer look;
    int pause = 1; // ms
    if (connecting) {
        made.setEnabled(false);
        look.setSingleShot(true);
        QObject::connect(&look, &QTimer::timeout, &application, [&] {
            count();
            pause = std::min(pause * 2, 100);
            look.start(pause);
        });
        look.start(pause);
    } else {
        QObject::connect(&made, &QSocketNotifier::activated, &application, count);
    }
    QTimer::singleShot(0, &application, count);
    // Only against a hang: requests go out within moments on any machine, but a busy one may keep
    // the network threads from running for longer. Two minutes on, it gives up once none of them is
    // on its way (running, waiting for a processor or for the disk), and says what it saw.
    const auto started = std::chrono::steady_clock::now();
    QTimer giveUp;
    QObject::connect(&giveUp, &QTimer::timeout, &application, [&] {
        const auto threads = networkThreads();
        if (!Testing::allAsleep(threads)) {
            giveUp.start(1000);
            return;
        }
        const std::chrono::duration<double> waited = std::chrono::steady_clock::now() - started;
        std::fprintf(stderr,
                     "the requests never went out: %d of %d %s after %.1f s; the server's port sees %s%s; network threads: %s\n",
                     seen, wanted, connecting ? "were being connected" : "had connected", waited.count(),
                     describe(connectionsTo(server.port)).c_str(), connecting ? " (its filler among them)" : "",
                     Testing::describe(threads).c_str());
        application.exit(3);
    });
    giveUp.setSingleShot(true);
    giveUp.start(120'000);
    return application.exec();
}

} // namespace

int main(int argc, char **argv)
{
    const std::vector<std::string> words(argv, argv + argc);
    if (words.size() != 3 || (words[1] != "connecting" && words[1] != "reading") ||
        (words[2] != "perform" && words[2] != "stream")) {
        std::fprintf(stderr, "usage: request-in-flight-at-exit connecting|reading perform|stream\n");
        return 2;
    }
    int status;
    {
        QCoreApplication application(argc, argv);
        status = run(application, words[1] == "connecting", words[2] == "stream");
    }
    // The application has ended: what runs from here on are the exit handlers. A network thread
    // that Qt has stopped may still be on its last steps out (QThread::wait does not join), and a
    // busy machine may keep it from them for as long as it keeps it from a processor or from its
    // pages on disk: only the time all the threads left sleep counts, never a number of looks nor
    // the clock alone. A thread asleep half a minute was never stopped: it sleeps in its event loop.
    using Clock = std::chrono::steady_clock;
    const auto ended = Clock::now();
    auto asleepSince = ended;
    auto left = networkThreads();
    for (auto pause = std::chrono::milliseconds(1); !left.empty(); pause = std::min(pause * 2, std::chrono::milliseconds(50))) {
        if (!Testing::allAsleep(left))
            asleepSince = Clock::now();
        else if (Clock::now() - asleepSince >= std::chrono::seconds(30))
            break;
        std::this_thread::sleep_for(pause);
        left = networkThreads();
    }
    if (!left.empty()) {
        const auto since = [](Clock::time_point from) {
            return static_cast<long long>(std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - from).count());
        };
        std::fprintf(stderr, "network threads still run %lld ms after the application ended, asleep for the last %lld ms: %s\n",
                     since(ended), since(asleepSince), Testing::describe(left).c_str());
        return 4;
    }
    return status;
}

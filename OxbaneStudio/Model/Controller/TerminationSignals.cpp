#include "OxbaneStudio/Model/Controller/TerminationSignals.h"

#include <QCoreApplication>
#include <QSocketNotifier>
#include <QThread>
#include <QTimer>

#include <csignal>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace OxbaneStudio::TerminationSignals {

namespace {

int wakeFDs[2] = {-1, -1};

// A signal that came while the studio was still starting (before the event loop ran) quits as soon
// as the loop runs: quit() outside a running loop would be lost.
void quitOnceLooping()
{
    if (QThread::currentThread()->loopLevel() > 0)
        QCoreApplication::quit();
    else
        QTimer::singleShot(10, QCoreApplication::instance(), &quitOnceLooping);
}

void onSignal(int)
{
    const char byte = 1;
    const ssize_t written = ::write(wakeFDs[0], &byte, 1);
    (void)written;
}

} // namespace

void install()
{
    if (wakeFDs[0] >= 0 || !QCoreApplication::instance())
        return;
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, wakeFDs) != 0)
        return;
    ::fcntl(wakeFDs[0], F_SETFL, O_NONBLOCK);
    auto* notifier = new QSocketNotifier(wakeFDs[1], QSocketNotifier::Read, QCoreApplication::instance());
    QObject::connect(notifier, &QSocketNotifier::activated, [] {
        char bytes[16];
        while (::read(wakeFDs[1], bytes, sizeof bytes) == ssize_t(sizeof bytes)) {
        }
        quitOnceLooping();
    });
    struct sigaction action {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);
}

} // namespace OxbaneStudio::TerminationSignals

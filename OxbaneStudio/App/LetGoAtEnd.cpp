#include "OxbaneStudio/App/LetGoAtEnd.h"

#include <QGuiApplication>
#include <QString>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <unistd.h>
#include <xcb/xcb.h>

namespace OxbaneStudio {

namespace {

// Unlocks whatever locks the descriptor `name` holds, as its fdinfo in `folder` lists them. The unlock acts on the
// open file itself, so a copy of the descriptor elsewhere (the teardown keeper, a child) keeps nothing.
void unlockHeld(int folder, const char* name)
{
    char* end = nullptr;
    const long fd = std::strtol(name, &end, 10);
    if (end == name || *end != '\0')
        return;
    const int info = ::openat(folder, name, O_RDONLY | O_CLOEXEC);
    if (info < 0)
        return;
    char text[4096];
    const ssize_t got = ::read(info, text, sizeof text - 1);
    ::close(info);
    if (got <= 0)
        return;
    text[got] = '\0';
    // "lock:\t1: FLOCK  ADVISORY  WRITE ...", "POSIX", "OFDLCK".
    for (const char* line = std::strstr(text, "lock:"); line; line = std::strstr(line + 1, "\nlock:")) {
        char kind[16] = {};
        if (std::sscanf(line + (*line == '\n'), "lock: %*d: %15s", kind) != 1)
            continue;
        if (std::strcmp(kind, "FLOCK") == 0) {
            ::flock(int(fd), LOCK_UN);
        } else if (std::strcmp(kind, "POSIX") == 0 || std::strcmp(kind, "OFDLCK") == 0) {
            struct flock whole {};
            whole.l_type = F_UNLCK;
            whole.l_whence = SEEK_SET;
            ::fcntl(int(fd), kind[0] == 'O' ? F_OFD_SETLK : F_SETLK, &whole);
        }
    }
}

// Reads the folder by its entries in a buffer of its own: the end allocates nothing.
void unlockAll()
{
    const int folder = ::open("/proc/self/fdinfo", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder < 0)
        return;
    alignas(8) char entries[8192];
    for (long got; (got = ::syscall(SYS_getdents64, folder, entries, sizeof entries)) > 0;) {
        for (long at = 0; at < got;) {
            const auto* entry = reinterpret_cast<const dirent64*>(entries + at);
            at += entry->d_reclen;
            if (entry->d_name[0] != '.' && std::atoi(entry->d_name) != folder)
                unlockHeld(folder, entry->d_name);
        }
    }
    ::close(folder);
}

// Shut down, not closed: the connection's reader thread may be waiting on the socket, and a close
// would leave the connection open for as long as that wait holds it.
void endXConnection()
{
    if (!qGuiApp || QGuiApplication::platformName() != QLatin1String("xcb"))
        return;
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11 || !x11->connection())
        return;
    const int socket = xcb_get_file_descriptor(x11->connection());
    if (socket >= 0)
        ::shutdown(socket, SHUT_RDWR);
}

} // namespace

void letGoOfWhatOthersSee()
{
    unlockAll();
    endXConnection();
}

} // namespace OxbaneStudio

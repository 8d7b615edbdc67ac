#include "OxbaneStudio/App/LetGoAtEnd.h"

#include "OxbaneStudio/App/DisplayLoss.h"

#include "RuruvavOzed/Song/LockFile.h"

#include <QGuiApplication>
#include <QWindow>
#include <QString>

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>
#include <xcb/xcb.h>

namespace OxbaneStudio {

namespace {

// The descriptors the process was started with, each with its file, so that one the process closed and
// whose number a file of its own took since is told apart. Past the table's room, every number up to the
// highest one the process was started with counts as inherited: a lock left held rather than one taken
// from its owner.
struct Inherited {
    int fd;
    dev_t device;
    ino_t inode;
};
Inherited inherited[256];
int inheritedCount = 0;
int inheritedPast = -1; // the highest number not in the table, or -1

bool wasInherited(int fd)
{
    if (fd <= inheritedPast)
        return true;
    struct stat now {};
    for (int i = 0; i < inheritedCount; ++i)
        if (inherited[i].fd == fd)
            return ::fstat(fd, &now) == 0 && now.st_dev == inherited[i].device && now.st_ino == inherited[i].inode;
    return false;
}

// Unlocks whatever locks the descriptor `name` holds, as its fdinfo in `folder` lists them. The unlock acts on the
// open file itself, so a copy of the descriptor elsewhere (the teardown keeper, a child) keeps nothing. A song's
// lock whose last write may still land is its owner's to let go, or the kernel's once every thread has left it.
void unlockHeld(int folder, const char* name)
{
    char* end = nullptr;
    const long fd = std::strtol(name, &end, 10);
    if (end == name || *end != '\0' || wasInherited(int(fd)) || RuruvavOzed::LockFile::letGoByItsHolderOnly(int(fd)))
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

// Calls `each` with the folder and the name of every descriptor /proc lists in `path` but the folder's
// own, read by its entries in a buffer of its own: the end allocates nothing.
template <typename Each>
void forEachDescriptor(const char* path, Each each)
{
    const int folder = ::open(path, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder < 0)
        return;
    alignas(8) char entries[8192];
    for (long got; (got = ::syscall(SYS_getdents64, folder, entries, sizeof entries)) > 0;) {
        for (long at = 0; at < got;) {
            const auto* entry = reinterpret_cast<const dirent64*>(entries + at);
            at += entry->d_reclen;
            if (entry->d_name[0] != '.' && std::atoi(entry->d_name) != folder)
                each(folder, entry->d_name);
        }
    }
    ::close(folder);
}

xcb_connection_t* xConnection()
{
    if (!qGuiApp || QGuiApplication::platformName() != QLatin1String("xcb"))
        return nullptr;
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->connection() : nullptr;
}

} // namespace

// Shut down, not closed: the connection's reader thread may be waiting on the socket, and a close
// would leave the connection open for as long as that wait holds it.
void endXConnection(int status)
{
    xcb_connection_t* connection = xConnection();
    if (!connection)
        return;
    // A thread whose X call meets the shut connection ends the process with the quit's status, and one
    // that writes to the shut socket meets an error, not SIGPIPE, which would end it as killed.
    DisplayLoss::endingWith(status);
    const int socket = xcb_get_file_descriptor(connection);
    if (socket >= 0)
        ::shutdown(socket, SHUT_RDWR);
}

void takeWindowsDown()
{
    xcb_connection_t* connection = xConnection();
    if (!connection)
        return;
    // Unmapped, as a client withdraws a window: the window manager takes its frame away with it.
    for (QWindow* window : QGuiApplication::topLevelWindows())
        if (window->handle() && window->isVisible())
            xcb_unmap_window(connection, xcb_window_t(window->winId()));
    xcb_flush(connection);
}

void noteInheritedFiles()
{
    forEachDescriptor("/proc/self/fd", [](int, const char* name) {
        const int fd = std::atoi(name);
        struct stat info {};
        if (::fstat(fd, &info) != 0)
            return;
        if (inheritedCount < int(std::size(inherited)))
            inherited[inheritedCount++] = {fd, info.st_dev, info.st_ino};
        else
            inheritedPast = std::max(inheritedPast, fd);
    });
}

void letGoOfWhatOthersSee()
{
    forEachDescriptor("/proc/self/fdinfo", unlockHeld);
}

} // namespace OxbaneStudio

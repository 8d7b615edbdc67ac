#include "Platform/Audio/JackClientThreads.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <thread>

namespace Platform::Audio {

namespace {

// The numbers named in a folder of /proc (the descriptors, the threads), without allocating per entry.
template <class Each>
void eachNumber(const char* folder, Each each)
{
    DIR* dir = ::opendir(folder);
    if (!dir)
        return;
    while (const dirent* entry = ::readdir(dir)) {
        char* end = nullptr;
        const long n = std::strtol(entry->d_name, &end, 10);
        if (end != entry->d_name && *end == '\0')
            each(n);
    }
    ::closedir(dir);
}

// The socket descriptor `fd` of this process stands for, or 0 when it is none (closed meanwhile,
// or another kind of file). Looked up by its name in /proc, never through the descriptor itself:
// the descriptors are other threads' (libjack's), made and closed as those threads go, and reading
// one by number would be reading what another thread owns, behind its back.
ino_t socketAt(long fd)
{
    char path[64];
    std::snprintf(path, sizeof path, "/proc/self/fd/%ld", fd);
    struct stat st {};
    return ::stat(path, &st) == 0 && S_ISSOCK(st.st_mode) ? st.st_ino : 0;
}

bool threadAlive(pid_t thread)
{
    char path[64];
    std::snprintf(path, sizeof path, "/proc/self/task/%d", int(thread));
    return ::access(path, F_OK) == 0;
}

// The descriptor `thread` is blocked reading (read(2)), or -1 when it is not in such a call now.
int readingOn(pid_t thread)
{
    char path[64];
    std::snprintf(path, sizeof path, "/proc/self/task/%d/syscall", int(thread));
    std::FILE* file = std::fopen(path, "r");
    if (!file)
        return -1;
    long call = -1;
    unsigned long first = 0;
    const int read = std::fscanf(file, "%ld %lx", &call, &first);
    std::fclose(file);
    return read == 2 && call == SYS_read ? int(first) : -1;
}

} // namespace

JackClientThreads::Before JackClientThreads::before()
{
    Before was;
    // By socket, not by number: the open (or another thread meanwhile) may close a descriptor and
    // make another of the same number.
    eachNumber("/proc/self/fd", [&](long fd) {
        if (const ino_t socket = socketAt(fd))
            was.sockets.insert(socket);
    });
    eachNumber("/proc/self/task", [&](long tid) { was.threads.insert(pid_t(tid)); });
    return was;
}

JackClientThreads JackClientThreads::madeSince(const Before& was)
{
    JackClientThreads made;
    eachNumber("/proc/self/fd", [&](long fd) {
        if (const ino_t socket = socketAt(fd); socket && !was.sockets.count(socket))
            made.sockets_.emplace_back(int(fd), socket);
    });
    const pid_t self = pid_t(::syscall(SYS_gettid));
    eachNumber("/proc/self/task", [&](long tid) {
        if (!was.threads.count(pid_t(tid)) && pid_t(tid) != self)
            made.threads_.push_back(pid_t(tid));
    });
    return made;
}

bool JackClientThreads::anyAlive() const
{
    for (const pid_t thread : threads_)
        if (threadAlive(thread))
            return true;
    return false;
}

bool JackClientThreads::endNotifications(std::chrono::milliseconds limit) const
{
    const auto deadline = std::chrono::steady_clock::now() + limit;
    // The thread waits to read its socket between the notices it handles: found there, never while
    // it handles one (it may hold libjack's lock then, and the socket is shut only once it waits).
    pid_t reader = 0;
    int socket = -1;
    while (!reader) {
        bool anyAlive = false;
        for (const pid_t thread : threads_) {
            if (!threadAlive(thread))
                continue;
            anyAlive = true;
            const int fd = readingOn(thread);
            for (const auto& [descriptor, inode] : sockets_) {
                // The same socket the open made, not a descriptor of the same number opened since.
                if (fd == descriptor && socketAt(fd) == inode) {
                    reader = thread;
                    socket = fd;
                }
            }
        }
        if (!anyAlive || std::chrono::steady_clock::now() >= deadline)
            return false;
        if (!reader)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // Shut for reading only: a notice already sent is still read and answered, then the socket
    // reads as closed.
    ::shutdown(socket, SHUT_RD);
    while (threadAlive(reader)) {
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

} // namespace Platform::Audio

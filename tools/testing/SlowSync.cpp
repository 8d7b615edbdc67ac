// Preloaded by tests into the program they run (LD_PRELOAD), the studio or a test program: a disk
// that takes its time, as one does under a copy or several writers. Every fsync(2) and fdatasync(2)
// of the process waits OXB_SLOW_SYNC_MS milliseconds (2000 unless set) before the real call, unless
// its file is in memory (tmpfs), which no disk holds up; one made on the process's main thread, the
// window's, is also written as a line to the file OXB_SLOW_SYNC_LOG names, if any. With
// OXB_SLOW_SYNC_ALL set, the syncs of files in memory wait too, and so does every sync_file_range(2):
// a test that holds the quit to its second whatever sync it makes.
#include <dlfcn.h>
#include <fcntl.h>
#include <linux/magic.h>
#include <sys/statfs.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <ctime>

namespace {

void noteMainThread(const char* call)
{
    if (::syscall(SYS_gettid) != ::getpid())
        return;
    const char* log = std::getenv("OXB_SLOW_SYNC_LOG");
    if (!log || !*log)
        return;
    const int fd = ::open(log, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0)
        return;
    char line[64];
    std::strcpy(line, call);
    std::strcat(line, " on the main thread\n");
    (void)!::write(fd, line, std::strlen(line));
    ::close(fd);
}

void stall(int fd, const char* call)
{
    noteMainThread(call);
    struct statfs fs {};
    const char* all = std::getenv("OXB_SLOW_SYNC_ALL");
    if (!(all && *all) && ::fstatfs(fd, &fs) == 0 && fs.f_type == TMPFS_MAGIC)
        return;
    const char* set = std::getenv("OXB_SLOW_SYNC_MS");
    const long ms = set && *set ? std::strtol(set, nullptr, 10) : 2000;
    timespec left{ms / 1000, (ms % 1000) * 1'000'000};
    while (::nanosleep(&left, &left) != 0) {
    }
}

template <typename Call>
Call real(const char* name)
{
    return reinterpret_cast<Call>(::dlsym(RTLD_NEXT, name));
}

} // namespace

extern "C" int fsync(int fd)
{
    static const auto call = real<int (*)(int)>("fsync");
    stall(fd, "fsync");
    return call(fd);
}

extern "C" int fdatasync(int fd)
{
    static const auto call = real<int (*)(int)>("fdatasync");
    stall(fd, "fdatasync");
    return call(fd);
}

extern "C" int sync_file_range(int fd, off64_t offset, off64_t bytes, unsigned int flags)
{
    static const auto call = real<int (*)(int, off64_t, off64_t, unsigned int)>("sync_file_range");
    if (const char* all = std::getenv("OXB_SLOW_SYNC_ALL"); all && *all)
        stall(fd, "sync_file_range");
    return call(fd, offset, bytes, flags);
}

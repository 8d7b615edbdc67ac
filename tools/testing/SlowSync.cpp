// Preloaded by tests into the program they run (LD_PRELOAD), the studio or a test program: a disk
// that takes its time, as one does under a copy or several writers. Every fsync(2) and fdatasync(2)
// of the process waits OXB_SLOW_SYNC_MS milliseconds (2000 unless set) before the real call, unless
// its file is in memory (tmpfs), which no disk holds up; one made on the process's main thread, the
// window's, is also written as a line to the file OXB_SLOW_SYNC_LOG names, if any. With
// OXB_SLOW_SYNC_ALL set, the syncs of files in memory wait too, and so does every sync_file_range(2):
// a test that holds the quit to its second whatever sync it makes. With OXB_SLOW_SYNC_RANGES set,
// every sync_file_range(2) of a file on a disk waits as the other syncs do.
//
// A disk slow to look at, too: with OXB_SLOW_FOLDERS set (absolute folders, separated by ':'), every
// open, stat, listing, access check, rename or removal of a path inside one of them waits
// OXB_SLOW_LOOK_MS milliseconds (200 unless set), on whatever thread makes it: each name the C
// library gives those calls (the *at ones, the large-file and checked ones, remove(3) and so
// std::filesystem::remove, scandir, the temporary files of mkstemp and mkdtemp, a link of an open
// file into a folder), as the C library itself calls none of them through the names a preload takes
// over. Calls the C library makes inside itself (the time zone file localtime(3) looks at) are beyond
// a preload: strace sees those.
//
// And a disk a test holds and lets go: with OXB_SLOW_HOLD naming a file, a look at a slow folder also
// waits for as long as that file stands, and goes on once the test removes it. A test that wants a
// song to take its time to open, for as long as it looks at how the studio shows that, slows the
// song's song.json alone and holds it so.
//
// And a record of the main thread's file calls: with OXB_MAIN_THREAD_FILES naming a file, every call
// above (and every sync) the main thread makes is appended to it as a line "call path" followed by
// a line "#<number>" and the short backtrace backtrace_symbols_fd(3) writes, or "=<number>" alone for a
// backtrace written before under that number, then a blank line (a path held in memory, tmpfs or
// the kernel's own files, is followed by " (in memory)"): the calls of this process
// alone, not of the programs it starts. The file is opened for each call, so a test that moves it
// away starts a fresh record.
#include "EarlyMkdir.h"

#include <dirent.h>
#include <dlfcn.h>
#include <execinfo.h>
#include <fcntl.h>
#include <linux/magic.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

namespace {

// A call made from inside this file (the log's own writes, the unwinder loading on the first
// backtrace, dlsym) is passed through untouched.
__attribute__((tls_model("initial-exec"))) thread_local bool inside = false;

struct Inside {
    bool entered;
    Inside() : entered(!inside) { inside = true; }
    ~Inside()
    {
        if (entered)
            inside = false;
    }
};

constexpr int maxFolders = 8;
char folders[maxFolders][512];
size_t folderLengths[maxFolders];
int folderCount = 0;
char fileLog[512];

const char* setting(const char* name)
{
    const char* value = std::getenv(name);
    return value && *value ? value : nullptr;
}

long milliseconds(const char* name, long unset)
{
    const char* set = setting(name);
    return set ? std::strtol(set, nullptr, 10) : unset;
}

void sleepFor(long ms)
{
    timespec left{ms / 1000, (ms % 1000) * 1'000'000};
    while (::nanosleep(&left, &left) != 0) {
    }
}

bool onMainThread() { return ::syscall(SYS_gettid) == ::getpid(); }

__attribute__((constructor)) void readSettings()
{
    Inside guard;
    if (const char* list = setting("OXB_SLOW_FOLDERS")) {
        const char* at = list;
        while (*at && folderCount < maxFolders) {
            const char* end = std::strchr(at, ':');
            const size_t length = end ? size_t(end - at) : std::strlen(at);
            if (length > 0 && length < sizeof folders[0]) {
                std::memcpy(folders[folderCount], at, length);
                while (length > 1 && folders[folderCount][length - 1] == '/')
                    folders[folderCount][length - 1] = '\0';
                folders[folderCount][length] = '\0';
                folderLengths[folderCount] = std::strlen(folders[folderCount]);
                ++folderCount;
            }
            at = end ? end + 1 : at + length;
        }
    }
    // The record is of this process alone: the programs it starts (a plug-in's probe) keep the slow
    // disk but not the record.
    if (const char* log = setting("OXB_MAIN_THREAD_FILES"); log && std::strlen(log) < sizeof fileLog) {
        std::strcpy(fileLog, log);
        ::unsetenv("OXB_MAIN_THREAD_FILES");
    }
    // The unwinder loads on the first backtrace: loaded here, not from inside a call being noted.
    if (*fileLog) {
        void* frames[2];
        (void)::backtrace(frames, 2);
    }
}

// The whole path a call names: `path` itself when absolute, else put after the folder `dirfd` (or
// the working folder) stands for.
const char* wholePath(int dirfd, const char* path, char (&whole)[1024])
{
    if (!path)
        return "";
    if (path[0] == '/')
        return path;
    long length;
    if (dirfd == AT_FDCWD) {
        length = ::syscall(SYS_getcwd, whole, sizeof whole) > 0 ? long(std::strlen(whole)) : -1;
    } else {
        char link[32];
        std::snprintf(link, sizeof link, "/proc/self/fd/%d", dirfd);
        length = ::syscall(SYS_readlinkat, AT_FDCWD, link, whole, sizeof whole - 1);
    }
    if (length < 0)
        return path;
    whole[length] = '\0';
    std::snprintf(whole + length, sizeof whole - size_t(length), "/%s", path);
    return whole;
}

bool inSlowFolder(const char* path)
{
    for (int i = 0; i < folderCount; ++i)
        if (std::strncmp(path, folders[i], folderLengths[i]) == 0 &&
            (path[folderLengths[i]] == '/' || path[folderLengths[i]] == '\0'))
            return true;
    return false;
}

// Whether `path`, or the folder it would be made in, is held in memory (tmpfs, the kernel's own
// files), which no disk holds up.
bool inMemory(const char* path)
{
    char folder[1024];
    std::snprintf(folder, sizeof folder, "%s", path);
    struct statfs fs {};
    while (::syscall(SYS_statfs, folder, &fs) != 0) {
        char* slash = std::strrchr(folder, '/');
        if (!slash || slash == folder)
            return false;
        *slash = '\0';
    }
    return fs.f_type == TMPFS_MAGIC || fs.f_type == PROC_SUPER_MAGIC || fs.f_type == SYSFS_MAGIC ||
           fs.f_type == DEVPTS_SUPER_MAGIC;
}

unsigned long long backtraceTable[8192];

void forgetBacktraces() { std::memset(backtraceTable, 0, sizeof backtraceTable); }

// The backtrace's number (its frames' hash) shifted left, the low bit set when it was seen before.
// Only the main thread records, so the table needs no lock.
unsigned long long traced(void* const* frames, int count)
{
    unsigned long long hash = 1469598103934665603ull;
    for (int i = 0; i < count; ++i) {
        hash ^= reinterpret_cast<unsigned long long>(frames[i]);
        hash *= 1099511628211ull;
    }
    hash = (hash >> 1) | 1; // never 0, the table's free slot
    for (unsigned long long slot = hash % 8192, tries = 0; tries < 8192; slot = (slot + 1) % 8192, ++tries) {
        if (backtraceTable[slot] == hash)
            return hash << 1 | 1;
        if (backtraceTable[slot] == 0) {
            backtraceTable[slot] = hash;
            break;
        }
    }
    return hash << 1;
}

void append(const char* log, const char* call, const char* path, bool trace)
{
    // A record begun afresh (the file moved away) names its backtraces afresh.
    int fd = int(::syscall(SYS_openat, AT_FDCWD, log, O_WRONLY | O_APPEND | O_CREAT | O_EXCL | O_CLOEXEC, 0600));
    if (fd >= 0)
        forgetBacktraces();
    else
        fd = int(::syscall(SYS_openat, AT_FDCWD, log, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600));
    if (fd < 0)
        return;
    char line[1200];
    std::snprintf(line, sizeof line, "%s %s%s\n", call, path, *path && inMemory(path) ? " (in memory)" : "");
    (void)!::write(fd, line, std::strlen(line));
    if (trace) {
        void* frames[26];
        const int count = ::backtrace(frames, 26);
        // Past this file's own two frames (the note and the call's wrapper). Naming the frames looks
        // through every library's symbols, a millisecond a call: a backtrace seen before is written
        // as its number alone, so that the record costs the thread it watches next to nothing.
        if (count > 2) {
            const unsigned long long seen = traced(frames + 2, count - 2);
            char number[32];
            std::snprintf(number, sizeof number, "%c%llx\n", seen & 1 ? '=' : '#', seen >> 1);
            (void)!::write(fd, number, std::strlen(number));
            if (!(seen & 1))
                ::backtrace_symbols_fd(frames + 2, count - 2, fd);
        }
        (void)!::write(fd, "\n", 1);
    }
    ::close(fd);
}

// A call that names a path: noted when the main thread makes it, held up when the path is in a slow folder.
void looked(const char* call, int dirfd, const char* path)
{
    if (inside || !path)
        return;
    Inside guard;
    char buffer[1024];
    const char* whole = wholePath(dirfd, path, buffer);
    if (*fileLog && onMainThread())
        append(fileLog, call, whole, true);
    if (folderCount > 0 && inSlowFolder(whole)) {
        sleepFor(milliseconds("OXB_SLOW_LOOK_MS", 200));
        // Asked of the kernel itself: the preload's own access would be a look of its own.
        if (const char* hold = setting("OXB_SLOW_HOLD"))
            while (::syscall(SYS_faccessat, AT_FDCWD, hold, F_OK) == 0)
                sleepFor(10);
    }
}

void noteMainThreadSync(int fd, const char* call)
{
    if (!onMainThread())
        return;
    if (const char* log = setting("OXB_SLOW_SYNC_LOG")) {
        char line[64];
        std::snprintf(line, sizeof line, "%s on the main thread", call);
        append(log, line, "", false);
    }
    if (*fileLog) {
        char link[32], path[1024];
        std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
        const long length = ::syscall(SYS_readlinkat, AT_FDCWD, link, path, sizeof path - 1);
        path[length > 0 ? length : 0] = '\0';
        append(fileLog, call, path, true);
    }
}

void stall(int fd, const char* call)
{
    if (!inside) {
        Inside guard;
        noteMainThreadSync(fd, call);
    }
    struct statfs fs {};
    if (!setting("OXB_SLOW_SYNC_ALL") && ::fstatfs(fd, &fs) == 0 && fs.f_type == TMPFS_MAGIC)
        return;
    sleepFor(milliseconds("OXB_SLOW_SYNC_MS", 2000));
}

template <typename Call>
Call real(const char* name)
{
    Inside guard;
    return reinterpret_cast<Call>(::dlsym(RTLD_NEXT, name));
}

mode_t modeOf(int flags, va_list arguments)
{
    return (flags & O_CREAT) || (flags & O_TMPFILE) == O_TMPFILE ? mode_t(va_arg(arguments, int)) : 0;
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
    if (setting("OXB_SLOW_SYNC_ALL") || setting("OXB_SLOW_SYNC_RANGES"))
        stall(fd, "sync_file_range");
    return call(fd, offset, bytes, flags);
}

// The opens, each name the C library gives them (the large-file and the checked ones included).
#define OXB_SLOW_OPEN(name)                                                                        \
    extern "C" int name(const char* path, int flags, ...)                                          \
    {                                                                                              \
        static const auto call = real<int (*)(const char*, int, ...)>(#name);                      \
        va_list arguments;                                                                         \
        va_start(arguments, flags);                                                                \
        const mode_t mode = modeOf(flags, arguments);                                              \
        va_end(arguments);                                                                         \
        looked("open", AT_FDCWD, path);                                                            \
        return call(path, flags, mode);                                                            \
    }
#define OXB_SLOW_OPENAT(name)                                                                      \
    extern "C" int name(int dirfd, const char* path, int flags, ...)                               \
    {                                                                                              \
        static const auto call = real<int (*)(int, const char*, int, ...)>(#name);                 \
        va_list arguments;                                                                         \
        va_start(arguments, flags);                                                                \
        const mode_t mode = modeOf(flags, arguments);                                              \
        va_end(arguments);                                                                         \
        looked("open", dirfd, path);                                                               \
        return call(dirfd, path, flags, mode);                                                     \
    }
OXB_SLOW_OPEN(open)
OXB_SLOW_OPEN(open64)
OXB_SLOW_OPENAT(openat)
OXB_SLOW_OPENAT(openat64)

extern "C" int __open_2(const char* path, int flags)
{
    static const auto call = real<int (*)(const char*, int)>("__open_2");
    looked("open", AT_FDCWD, path);
    return call(path, flags);
}
extern "C" int __open64_2(const char* path, int flags)
{
    static const auto call = real<int (*)(const char*, int)>("__open64_2");
    looked("open", AT_FDCWD, path);
    return call(path, flags);
}
extern "C" int __openat_2(int dirfd, const char* path, int flags)
{
    static const auto call = real<int (*)(int, const char*, int)>("__openat_2");
    looked("open", dirfd, path);
    return call(dirfd, path, flags);
}
extern "C" int __openat64_2(int dirfd, const char* path, int flags)
{
    static const auto call = real<int (*)(int, const char*, int)>("__openat64_2");
    looked("open", dirfd, path);
    return call(dirfd, path, flags);
}

extern "C" FILE* fopen(const char* path, const char* mode)
{
    static const auto call = real<FILE* (*)(const char*, const char*)>("fopen");
    looked("fopen", AT_FDCWD, path);
    return call(path, mode);
}
extern "C" FILE* fopen64(const char* path, const char* mode)
{
    static const auto call = real<FILE* (*)(const char*, const char*)>("fopen64");
    looked("fopen", AT_FDCWD, path);
    return call(path, mode);
}

extern "C" DIR* opendir(const char* path)
{
    static const auto call = real<DIR* (*)(const char*)>("opendir");
    looked("opendir", AT_FDCWD, path);
    return call(path);
}

// The looks at a file's kind and times.
#define OXB_SLOW_STAT(name, type)                                                                  \
    extern "C" int name(const char* path, struct type* into)                                       \
    {                                                                                              \
        static const auto call = real<int (*)(const char*, struct type*)>(#name);                  \
        looked(#name, AT_FDCWD, path);                                                             \
        return call(path, into);                                                                   \
    }
OXB_SLOW_STAT(stat, stat)
OXB_SLOW_STAT(stat64, stat64)
OXB_SLOW_STAT(lstat, stat)
OXB_SLOW_STAT(lstat64, stat64)

extern "C" int fstatat(int dirfd, const char* path, struct stat* into, int flags)
{
    static const auto call = real<int (*)(int, const char*, struct stat*, int)>("fstatat");
    if (*path)
        looked("fstatat", dirfd, path);
    return call(dirfd, path, into, flags);
}
extern "C" int fstatat64(int dirfd, const char* path, struct stat64* into, int flags)
{
    static const auto call = real<int (*)(int, const char*, struct stat64*, int)>("fstatat64");
    if (*path)
        looked("fstatat", dirfd, path);
    return call(dirfd, path, into, flags);
}
extern "C" int statx(int dirfd, const char* path, int flags, unsigned int mask, struct statx* into)
{
    static const auto call = real<int (*)(int, const char*, int, unsigned int, struct statx*)>("statx");
    // An empty path with AT_EMPTY_PATH looks at an open file, which the open already counted.
    if (*path)
        looked("statx", dirfd, path);
    return call(dirfd, path, flags, mask, into);
}

extern "C" int access(const char* path, int mode)
{
    static const auto call = real<int (*)(const char*, int)>("access");
    looked("access", AT_FDCWD, path);
    return call(path, mode);
}
extern "C" int faccessat(int dirfd, const char* path, int mode, int flags)
{
    static const auto call = real<int (*)(int, const char*, int, int)>("faccessat");
    looked("access", dirfd, path);
    return call(dirfd, path, mode, flags);
}

namespace {
bool mkdirHeld = false;
__attribute__((constructor)) void holdMkdir() { mkdirHeld = true; }
int heldMkdir(const char* path, mode_t mode)
{
    static const auto call = real<int (*)(const char*, mode_t)>("mkdir");
    looked("mkdir", AT_FDCWD, path);
    return call(path, mode);
}
} // namespace
OXB_EARLY_MKDIR(mkdirHeld, heldMkdir)
extern "C" int rename(const char* from, const char* to)
{
    static const auto call = real<int (*)(const char*, const char*)>("rename");
    looked("rename", AT_FDCWD, to);
    return call(from, to);
}
extern "C" int renameat(int fromDir, const char* from, int toDir, const char* to)
{
    static const auto call = real<int (*)(int, const char*, int, const char*)>("renameat");
    looked("rename", toDir, to);
    return call(fromDir, from, toDir, to);
}
extern "C" int renameat2(int fromDir, const char* from, int toDir, const char* to, unsigned int flags)
{
    static const auto call = real<int (*)(int, const char*, int, const char*, unsigned int)>("renameat2");
    looked("rename", toDir, to);
    return call(fromDir, from, toDir, to, flags);
}
extern "C" int unlink(const char* path)
{
    static const auto call = real<int (*)(const char*)>("unlink");
    looked("unlink", AT_FDCWD, path);
    return call(path);
}
extern "C" int rmdir(const char* path)
{
    static const auto call = real<int (*)(const char*)>("rmdir");
    looked("rmdir", AT_FDCWD, path);
    return call(path);
}
extern "C" ssize_t readlink(const char* path, char* into, size_t size)
{
    static const auto call = real<ssize_t (*)(const char*, char*, size_t)>("readlink");
    looked("readlink", AT_FDCWD, path);
    return call(path, into, size);
}
extern "C" char* realpath(const char* path, char* resolved)
{
    static const auto call = real<char* (*)(const char*, char*)>("realpath");
    looked("realpath", AT_FDCWD, path);
    return call(path, resolved);
}
extern "C" int remove(const char* path)
{
    static const auto call = real<int (*)(const char*)>("remove");
    looked("remove", AT_FDCWD, path);
    return call(path);
}
extern "C" int unlinkat(int dirfd, const char* path, int flags)
{
    static const auto call = real<int (*)(int, const char*, int)>("unlinkat");
    looked(flags & AT_REMOVEDIR ? "rmdir" : "unlink", dirfd, path);
    return call(dirfd, path, flags);
}
extern "C" int mkdirat(int dirfd, const char* path, mode_t mode)
{
    static const auto call = real<int (*)(int, const char*, mode_t)>("mkdirat");
    looked("mkdir", dirfd, path);
    return call(dirfd, path, mode);
}
extern "C" int creat(const char* path, mode_t mode)
{
    static const auto call = real<int (*)(const char*, mode_t)>("creat");
    looked("open", AT_FDCWD, path);
    return call(path, mode);
}
extern "C" int creat64(const char* path, mode_t mode)
{
    static const auto call = real<int (*)(const char*, mode_t)>("creat64");
    looked("open", AT_FDCWD, path);
    return call(path, mode);
}
extern "C" int linkat(int fromDir, const char* from, int toDir, const char* to, int flags)
{
    static const auto call = real<int (*)(int, const char*, int, const char*, int)>("linkat");
    looked("link", toDir, to);
    return call(fromDir, from, toDir, to, flags);
}
extern "C" int link(const char* from, const char* to)
{
    static const auto call = real<int (*)(const char*, const char*)>("link");
    looked("link", AT_FDCWD, to);
    return call(from, to);
}
extern "C" ssize_t readlinkat(int dirfd, const char* path, char* into, size_t size)
{
    static const auto call = real<ssize_t (*)(int, const char*, char*, size_t)>("readlinkat");
    looked("readlink", dirfd, path);
    return call(dirfd, path, into, size);
}
extern "C" int euidaccess(const char* path, int mode)
{
    static const auto call = real<int (*)(const char*, int)>("euidaccess");
    looked("access", AT_FDCWD, path);
    return call(path, mode);
}
extern "C" int eaccess(const char* path, int mode)
{
    static const auto call = real<int (*)(const char*, int)>("eaccess");
    looked("access", AT_FDCWD, path);
    return call(path, mode);
}

// The listings that open their folder inside the C library.
using Filter = int (*)(const struct dirent*);
using Order = int (*)(const struct dirent**, const struct dirent**);
extern "C" int scandir(const char* path, struct dirent*** list, Filter filter, Order order)
{
    static const auto call = real<int (*)(const char*, struct dirent***, Filter, Order)>("scandir");
    looked("scandir", AT_FDCWD, path);
    return call(path, list, filter, order);
}
extern "C" int scandirat(int dirfd, const char* path, struct dirent*** list, Filter filter, Order order)
{
    static const auto call = real<int (*)(int, const char*, struct dirent***, Filter, Order)>("scandirat");
    looked("scandir", dirfd, path);
    return call(dirfd, path, list, filter, order);
}
using Filter64 = int (*)(const struct dirent64*);
using Order64 = int (*)(const struct dirent64**, const struct dirent64**);
extern "C" int scandir64(const char* path, struct dirent64*** list, Filter64 filter, Order64 order)
{
    static const auto call = real<int (*)(const char*, struct dirent64***, Filter64, Order64)>("scandir64");
    looked("scandir", AT_FDCWD, path);
    return call(path, list, filter, order);
}
extern "C" int scandirat64(int dirfd, const char* path, struct dirent64*** list, Filter64 filter, Order64 order)
{
    static const auto call = real<int (*)(int, const char*, struct dirent64***, Filter64, Order64)>("scandirat64");
    looked("scandir", dirfd, path);
    return call(dirfd, path, list, filter, order);
}

// The temporary files and folders, made inside the C library from a template of the folder's path.
#define OXB_SLOW_TEMPORARY(name, parameters, arguments)                                            \
    extern "C" int name parameters                                                                 \
    {                                                                                              \
        static const auto call = real<int(*) parameters>(#name);                                   \
        looked("mkstemp", AT_FDCWD, path);                                                         \
        return call arguments;                                                                     \
    }
OXB_SLOW_TEMPORARY(mkstemp, (char* path), (path))
OXB_SLOW_TEMPORARY(mkstemp64, (char* path), (path))
OXB_SLOW_TEMPORARY(mkostemp, (char* path, int flags), (path, flags))
OXB_SLOW_TEMPORARY(mkostemp64, (char* path, int flags), (path, flags))
OXB_SLOW_TEMPORARY(mkstemps, (char* path, int suffix), (path, suffix))
OXB_SLOW_TEMPORARY(mkstemps64, (char* path, int suffix), (path, suffix))
OXB_SLOW_TEMPORARY(mkostemps, (char* path, int suffix, int flags), (path, suffix, flags))
OXB_SLOW_TEMPORARY(mkostemps64, (char* path, int suffix, int flags), (path, suffix, flags))
extern "C" char* mkdtemp(char* path)
{
    static const auto call = real<char* (*)(char*)>("mkdtemp");
    looked("mkdtemp", AT_FDCWD, path);
    return call(path);
}

extern "C" int inotify_add_watch(int fd, const char* path, uint32_t mask)
{
    static const auto call = real<int (*)(int, const char*, uint32_t)>("inotify_add_watch");
    looked("inotify_add_watch", AT_FDCWD, path);
    return call(fd, path, mask);
}

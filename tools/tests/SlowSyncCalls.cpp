// Makes each call tools/testing/SlowSync.cpp says it holds up, on a path in the folder it is given, on
// its main thread, and prints a line "name milliseconds" for each: the time that call alone took. Each
// call's file or folder is made beforehand, untimed. Run by test_slow_sync.py with SlowSync preloaded
// and without it.
#include <dirent.h>
#include <fcntl.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

// Runs a table of file calls one after another, each under a path of its own, and prints how long
// each took. A row pairs an untimed preparation with the timed call, and main walks the rows in
// table order on one thread. Rows that need a descriptor share two locals of main: the preparation
// stores it, the call uses and closes it, so the two halves of a row must run back to back. What a
// call returns is not reported, so one that fails still gets its line.
extern "C" int __open_2(const char* path, int flags);
// This and __open_2 are the C library's checked forms of openat and open, which a fortified
// build's headers put in place of some calls. They take no mode and end the program if the flags
// would create a file, so their rows pass plain O_RDONLY on a file made beforehand.
extern "C" int __openat_2(int dirfd, const char* path, int flags);

namespace fs = std::filesystem;

namespace {

// Both functions of a row get the same path, before first and call once after it.
struct Call {
    // A label for the output, not always the symbol called: the "stat" row calls stat64. Some
    // labels hold spaces.
    const char* name;
    std::function<void(const std::string& path)> before; // makes what the call needs, untimed
    // The clock runs for all of this, so closing a descriptor or cutting a name out of the path in
    // here counts towards the time.
    std::function<void(const std::string& path)> call;
};

// Leaves an empty file, since "w" makes a new one or cuts an old one to nothing. A failure passes
// silently, and the timed call then meets a missing path.
void file(const std::string& path)
{
    if (FILE* made = std::fopen(path.c_str(), "w"))
        std::fclose(made);
}
void folder(const std::string& path) { ::mkdir(path.c_str(), 0755); }
void nothing(const std::string&) {}
void closed(int fd)
{
    // Callers hand over an open's result unchecked, so the -1 of a failed one is passed over here.
    if (fd >= 0)
        ::close(fd);
}
// Opens the folder the path lies in, not the path itself, which need not exist yet. The caller
// owns the descriptor; it is -1 if the open failed.
int atFolder(const std::string& path)
{
    return ::open(fs::path(path).parent_path().c_str(), O_RDONLY | O_DIRECTORY);
}
// The *at rows need the bare name: given an absolute path, those calls would ignore the folder's
// descriptor and never look anything up through it.
std::string base(const std::string& path) { return fs::path(path).filename().string(); }

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <folder>\n", argv[0]);
        return 2;
    }
    // Must exist already, as nothing here makes it. The names under it are the same in every run,
    // so in a folder used before, the mkdir row would find its path taken.
    const fs::path root = argv[1];
    struct stat64 stats {};
    struct statx extended {};
    // realpath is given no size and may write PATH_MAX bytes, 4096 on Linux, so this must not
    // shrink. The readlink rows pass its size along.
    char buffer[4096];
    int synced = -1; // the file a sync call syncs, opened beforehand
    int at = -1;     // the folder an *at call is given, opened beforehand
    // For the *at calls that need the file there. It stores the descriptor in main's at, which the
    // row's call closes; a new row using at needs a preparation that sets it, or it would get the
    // closed number of an earlier row.
    const auto fileInFolder = [&](const std::string& p) { file(p); at = atFolder(p); };
    // For mkdirat, which must find the name still free.
    const auto inFolder = [&](const std::string& p) { at = atFolder(p); };
    // Rows for calls that make their path prepare nothing, or only the folder's descriptor; rows
    // for calls that take a path away or move it get a fresh one to use up. The mkstemp family
    // writes the chosen name into its template, hence the local string in each of those rows; the
    // 4 given to mkstemps is the length of ".tmp".
    std::vector<Call> calls = {
        {"open", file, [](const std::string& p) { closed(::open(p.c_str(), O_RDONLY)); }},
        {"open64", file, [](const std::string& p) { closed(::open64(p.c_str(), O_RDONLY)); }},
        {"__open_2", file, [](const std::string& p) { closed(::__open_2(p.c_str(), O_RDONLY)); }},
        {"openat", fileInFolder, [&](const std::string& p) { closed(::openat(at, base(p).c_str(), O_RDONLY)); closed(at); }},
        {"openat64", fileInFolder, [&](const std::string& p) { closed(::openat64(at, base(p).c_str(), O_RDONLY)); closed(at); }},
        {"__openat_2", fileInFolder, [&](const std::string& p) { closed(::__openat_2(at, base(p).c_str(), O_RDONLY)); closed(at); }},
        {"creat", nothing, [](const std::string& p) { closed(::creat(p.c_str(), 0644)); }},
        {"fopen", file, [](const std::string& p) { if (FILE* f = std::fopen(p.c_str(), "r")) std::fclose(f); }},
        {"stat", file, [&](const std::string& p) { ::stat64(p.c_str(), &stats); }},
        {"lstat", file, [&](const std::string& p) { ::lstat64(p.c_str(), &stats); }},
        {"fstatat", fileInFolder, [&](const std::string& p) { ::fstatat64(at, base(p).c_str(), &stats, 0); closed(at); }},
        {"statx", file, [&](const std::string& p) { ::statx(AT_FDCWD, p.c_str(), 0, STATX_BASIC_STATS, &extended); }},
        {"access", file, [](const std::string& p) { ::access(p.c_str(), R_OK); }},
        {"faccessat", file, [](const std::string& p) { ::faccessat(AT_FDCWD, p.c_str(), R_OK, 0); }},
        {"euidaccess", file, [](const std::string& p) { ::euidaccess(p.c_str(), R_OK); }},
        {"opendir", folder, [](const std::string& p) { if (DIR* d = ::opendir(p.c_str())) ::closedir(d); }},
        {"scandir", folder, [](const std::string& p) {
             dirent** list = nullptr;
             // On failure n is -1 and the list stays null, so the loop is skipped and the last
             // free does nothing. Otherwise each entry is an allocation of its own, freed before
             // the array that holds it.
             const int n = ::scandir(p.c_str(), &list, nullptr, nullptr);
             for (int i = 0; i < n; ++i) std::free(list[i]);
             std::free(list);
         }},
        {"scandirat", folder, [](const std::string& p) {
             dirent** list = nullptr;
             const int n = ::scandirat(AT_FDCWD, p.c_str(), &list, nullptr, nullptr);
             for (int i = 0; i < n; ++i) std::free(list[i]);
             std::free(list);
         }},
        {"std::filesystem::directory_iterator", folder, [](const std::string& p) { std::error_code ec; for (auto& e : fs::directory_iterator(p, ec)) (void)e; }},
        {"std::filesystem::exists", file, [](const std::string& p) { std::error_code ec; (void)fs::exists(p, ec); }},
        {"mkdir", nothing, [](const std::string& p) { ::mkdir(p.c_str(), 0755); }},
        {"mkdirat", inFolder, [&](const std::string& p) { ::mkdirat(at, base(p).c_str(), 0755); closed(at); }},
        {"std::filesystem::create_directory", nothing, [](const std::string& p) { std::error_code ec; fs::create_directory(p, ec); }},
        {"mkstemp", nothing, [](const std::string& p) { std::string t = p + "XXXXXX"; closed(::mkstemp(t.data())); }},
        {"mkostemp", nothing, [](const std::string& p) { std::string t = p + "XXXXXX"; closed(::mkostemp(t.data(), O_CLOEXEC)); }},
        {"mkstemps", nothing, [](const std::string& p) { std::string t = p + "XXXXXX.tmp"; closed(::mkstemps(t.data(), 4)); }},
        {"mkdtemp", nothing, [](const std::string& p) { std::string t = p + "XXXXXX"; (void)::mkdtemp(t.data()); }},
        {"rename", file, [](const std::string& p) { ::rename(p.c_str(), (p + ".moved").c_str()); }},
        {"renameat", file, [](const std::string& p) { ::renameat(AT_FDCWD, p.c_str(), AT_FDCWD, (p + ".moved").c_str()); }},
        {"renameat2", file, [](const std::string& p) { ::renameat2(AT_FDCWD, p.c_str(), AT_FDCWD, (p + ".moved").c_str(), 0); }},
        {"std::filesystem::rename", file, [](const std::string& p) { std::error_code ec; fs::rename(p, p + ".moved", ec); }},
        {"link", file, [](const std::string& p) { ::link(p.c_str(), (p + ".linked").c_str()); }},
        {"linkat", file, [](const std::string& p) { ::linkat(AT_FDCWD, p.c_str(), AT_FDCWD, (p + ".linked").c_str(), 0); }},
        {"readlink", [](const std::string& p) { ::symlink("elsewhere", p.c_str()); }, [&](const std::string& p) { (void)::readlink(p.c_str(), buffer, sizeof buffer); }},
        {"readlinkat", [](const std::string& p) { ::symlink("elsewhere", p.c_str()); }, [&](const std::string& p) { (void)::readlinkat(AT_FDCWD, p.c_str(), buffer, sizeof buffer); }},
        {"realpath", file, [&](const std::string& p) { (void)::realpath(p.c_str(), buffer); }},
        {"unlink", file, [](const std::string& p) { ::unlink(p.c_str()); }},
        {"unlinkat", file, [](const std::string& p) { ::unlinkat(AT_FDCWD, p.c_str(), 0); }},
        {"unlinkat(AT_REMOVEDIR)", folder, [](const std::string& p) { ::unlinkat(AT_FDCWD, p.c_str(), AT_REMOVEDIR); }},
        {"rmdir", folder, [](const std::string& p) { ::rmdir(p.c_str()); }},
        {"remove (a file)", file, [](const std::string& p) { std::remove(p.c_str()); }},
        {"remove (a folder)", folder, [](const std::string& p) { std::remove(p.c_str()); }},
        {"std::filesystem::remove", file, [](const std::string& p) { std::error_code ec; fs::remove(p, ec); }},
        {"inotify_add_watch", folder, [](const std::string& p) { const int fd = ::inotify_init1(IN_CLOEXEC); ::inotify_add_watch(fd, p.c_str(), IN_CREATE); closed(fd); }},
        {"fsync", [&](const std::string& p) { file(p); synced = ::open(p.c_str(), O_WRONLY); }, [&](const std::string&) { ::fsync(synced); closed(synced); }},
        {"fdatasync", [&](const std::string& p) { file(p); synced = ::open(p.c_str(), O_WRONLY); }, [&](const std::string&) { ::fdatasync(synced); closed(synced); }},
    };
    int number = 0;
    for (const Call& call : calls) {
        // The number gives every row its own path (call-1, call-2 and so on), so what one row
        // leaves behind cannot get in the way of the next.
        const std::string path = (root / ("call-" + std::to_string(++number))).string();
        call.before(path);
        // Read only after the preparation is done, and from a clock that setting the system's time
        // does not move.
        const auto start = std::chrono::steady_clock::now();
        call.call(path);
        const auto took = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        // Whole milliseconds, rounded: 0.4 prints as 0 and 12.6 as 13. The tab ends the name,
        // which may itself hold spaces.
        std::printf("%s\t%.0f\n", call.name, took);
    }
    return 0;
}

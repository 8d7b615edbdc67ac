// What every module's test program does before its first test and after its last, compiled into each
// program on its own (its OXB_TEST_TMP is the program's scratch folder):
//
// - The scratch folder is this run's own. Two runs of one program in one build folder (two suites at
//   once, a test run by hand beside ctest, ctest's own processes for the cases of one program) met in
//   it: a server's socket, a configuration, a lock that another run made or removed meanwhile. In the
//   mount namespace PrivateShm.cpp gave the process, a folder made for this run (runs/run-<pid>-XXXXXX
//   beside the program's folder) is mounted over the program's folder, so every path a test and the
//   servers it starts write under stays the same text and leads to this run's files alone. A run that
//   ends with status 0 takes its folder with it; one that failed keeps it and says where.
// - Its output is kept when it ends badly: standard output goes out a line at a time (ctest reads a
//   pipe, where the C library would hold a whole buffer), and a std::terminate (a thread left running
//   past a failed assertion, an exception out of a thread) first says which test was running and
//   flushes what was written, before the abort the terminate goes on to.
#include "tools/testing/PrivateShm.h"

#include <gtest/gtest.h>

#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <filesystem>
#include <string>
#include <system_error>

#ifndef OXB_TEST_TMP
#error "a test program's run folder needs the program's OXB_TEST_TMP"
#endif

namespace {

namespace fs = std::filesystem;

// Set by the constructor below, which runs before the program's dynamic initialisation: a buffer,
// constant-initialised, that no later initialisation resets.
char runFolder[4096];

[[noreturn]] void sayTheRunningTestAndEnd()
{
    const testing::TestInfo* running = testing::UnitTest::GetInstance()->current_test_info();
    std::fflush(stdout);
    std::fprintf(stderr, "\nstd::terminate while %s%s%s ran",
                 running ? running->test_suite_name() : "no test", running ? "." : "", running ? running->name() : "");
    if (const std::exception_ptr thrown = std::current_exception()) {
        try {
            std::rethrow_exception(thrown);
        } catch (const std::exception& e) {
            std::fprintf(stderr, ", after %s", e.what());
        } catch (...) {
            std::fprintf(stderr, ", after an exception of no standard type");
        }
    }
    if (runFolder[0])
        std::fprintf(stderr, "; this run's files are kept in %s", runFolder);
    std::fprintf(stderr, "\n");
    std::fflush(stderr);
    std::abort();
}

// At the program's exit, by its status: GoogleTest's own record of the run is gone by then (its
// instance ends before a handler registered this early runs), and the status is what it made of it.
void takeTheRunsFolderAlong(int status, void*)
{
    if (!runFolder[0])
        return;
    if (status != 0) {
        std::fprintf(stderr, "This run's files are kept in %s\n", runFolder);
        return;
    }
    // Through the mount the folder is emptied; the folder itself (no mount point) goes after it.
    std::error_code ignored;
    for (const fs::directory_entry& entry : fs::directory_iterator(OXB_TEST_TMP, ignored))
        fs::remove_all(entry.path(), ignored);
    ::umount2(OXB_TEST_TMP, MNT_DETACH);
    fs::remove(fs::path(runFolder), ignored);
}

// After PrivateShm.cpp's constructor, which gives the process its mount namespace.
__attribute__((constructor(102))) void enterTheRunsOwnFolder()
{
    std::setvbuf(stdout, nullptr, _IOLBF, BUFSIZ);
    std::set_terminate(sayTheRunningTestAndEnd);
    if (!OxbTesting::hasPrivateShm())
        return; // no namespace of its own: the run uses the program's folder as it is (PrivateShm said so)
    const fs::path shared = OXB_TEST_TMP;
    // A program this one starts again (a death test's child) inherits the namespace with its mount in
    // place, and keeps it: its parent's files are the ones it is to see.
    const std::string inherited = std::string(shared) + "=";
    if (const char* standing = std::getenv("OXB_TEST_RUN_FOLDER"); standing && std::string(standing).rfind(inherited, 0) == 0)
        return;
    const fs::path runs = shared.parent_path() / "runs";
    std::error_code made;
    fs::create_directories(shared, made);
    fs::create_directories(runs, made);
    std::string pattern = (runs / (shared.filename().string() + "-run-" + std::to_string(::getpid()) + "-XXXXXX")).string();
    if (!::mkdtemp(pattern.data())) {
        std::fprintf(stderr, "No folder of this run's own could be made in %s (%s): the run uses %s as it is.\n",
                     runs.c_str(), std::strerror(errno), shared.c_str());
        return;
    }
    // As open as the program's folder was (mkdtemp's is its owner's alone): a test's other user reaches
    // into it as before.
    std::error_code asBefore;
    fs::permissions(pattern, fs::status(shared, asBefore).permissions(), asBefore);
    if (::mount(pattern.c_str(), shared.c_str(), "none", MS_BIND, nullptr) != 0) {
        std::fprintf(stderr, "This run's folder %s could not stand in for %s (%s): the run uses the latter as it is.\n",
                     pattern.c_str(), shared.c_str(), std::strerror(errno));
        ::rmdir(pattern.c_str());
        return;
    }
    if (pattern.size() >= sizeof runFolder) {
        ::umount2(shared.c_str(), MNT_DETACH);
        ::rmdir(pattern.c_str());
        return;
    }
    std::memcpy(runFolder, pattern.c_str(), pattern.size() + 1);
    ::setenv("OXB_TEST_RUN_FOLDER", (inherited + pattern).c_str(), 1);
    ::on_exit(takeTheRunsFolderAlong, nullptr);
}

} // namespace

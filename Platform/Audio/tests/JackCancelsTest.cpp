// libjack cancels its own threads in this process asynchronously, at any instruction: a cancel that
// lands where a thread holds a lock or allocates leaves that held for good, and the next malloc or
// JACK call that needs it never returns. The studio's JACK device is dropped and joined again many
// times on a private server while other clients come and go (the studio's own probes, each a client
// of the server for a moment), the server running, stopped (SIGSTOP) or killed: every cancel the
// studio's JACK calls make reaches a thread that is gone already or waits for a cycle that cannot
// come, and afterwards every thread of a crowd allocates, and a device joins, starts and leaves,
// within a bound.
//
// The test program's own pthread_create and pthread_cancel come before the C library's: every
// thread made is known by its kernel id, and each cancel is told with where its target stands.
#include "Platform/Audio/AudioSystem.h"
#include "Platform/Audio/JackDevice.h"
#include "Platform/Audio/JackServerProbe.h"
#include "Platform/Audio/tests/JackTestServer.h"
#include "Platform/Audio/tests/ListedDevice.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <future>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include <dlfcn.h>
#include <execinfo.h>
#include <pthread.h>
#include <sys/syscall.h>
#include <unistd.h>

using namespace Platform::Audio;
using Platform::Audio::Test::JackTestServer;
using Platform::Audio::Test::listedDevice;

namespace {

// Every thread the program made: its handle and kernel id, in the order made.
constexpr int kMostThreads = 1 << 14;
struct Made {
    std::atomic<pthread_t> handle{0};
    std::atomic<pid_t> tid{0};
};
Made made[kMostThreads];
std::atomic<int> madeCount{0};

struct Start {
    void* (*routine)(void*);
    void* arg;
};

void* startKnown(void* start)
{
    const Start s = *static_cast<Start*>(start);
    delete static_cast<Start*>(start);
    const int at = madeCount.fetch_add(1);
    if (at < kMostThreads) {
        made[at].tid.store(pid_t(syscall(SYS_gettid)));
        made[at].handle.store(pthread_self());
    }
    return s.routine(s.arg);
}

pid_t tidOf(pthread_t handle)
{
    for (int k = std::min(madeCount.load(), kMostThreads) - 1; k >= 0; --k)
        if (made[k].handle.load() == handle)
            return made[k].tid.load();
    return 0;
}

// Where a cancel from the studio's JACK calls' thread found its target. Those of a client's open
// that failed (libjack's own cleanup of the threads it had started for it) are told apart: see the
// test's end.
std::atomic<int> cancelsOfGone{0}, cancelsInCycleWait{0}, cancelsElsewhere{0}, cancelsOfFailedOpens{0};
char elsewhere[256] = {};

// Whether the calling thread is inside jack_client_open (and not a close or deactivation it makes).
bool inClientOpen()
{
    void* frames[32];
    const int n = backtrace(frames, 32);
    bool open = false;
    for (int k = 0; k < n; ++k) {
        Dl_info info{};
        if (!dladdr(frames[k], &info) || !info.dli_sname)
            continue;
        if (std::strcmp(info.dli_sname, "jack_client_close") == 0 || std::strcmp(info.dli_sname, "jack_deactivate") == 0)
            return false;
        open = open || std::strcmp(info.dli_sname, "jack_client_open") == 0;
    }
    return open;
}

bool onJackCallsThread()
{
    char name[16] = {};
    pthread_getname_np(pthread_self(), name, sizeof name);
    return std::strcmp(name, "oxb-server") == 0;
}

} // namespace

extern "C" int pthread_create(pthread_t* thread, const pthread_attr_t* attributes, void* (*routine)(void*), void* arg)
{
    using Create = int (*)(pthread_t*, const pthread_attr_t*, void* (*)(void*), void*);
    static const auto real = reinterpret_cast<Create>(::dlsym(RTLD_NEXT, "pthread_create"));
    auto* start = new Start{routine, arg};
    const int made = real(thread, attributes, &startKnown, start);
    if (made != 0)
        delete start;
    return made;
}

extern "C" int pthread_cancel(pthread_t thread)
{
    using Cancel = int (*)(pthread_t);
    static const auto real = reinterpret_cast<Cancel>(::dlsym(RTLD_NEXT, "pthread_cancel"));
    if (onJackCallsThread()) {
        char path[64], line[256] = {};
        std::snprintf(path, sizeof path, "/proc/self/task/%d/syscall", int(tidOf(thread)));
        std::FILE* file = tidOf(thread) ? std::fopen(path, "r") : nullptr;
        const bool read = file && std::fgets(line, sizeof line, file);
        if (file)
            std::fclose(file);
        // The process thread's wait for its next cycle is a futex the server wakes (202), which it
        // no longer does for a client it took out of its graph.
        if (inClientOpen())
            ++cancelsOfFailedOpens;
        else if (!read)
            ++cancelsOfGone;
        else if (std::strncmp(line, "202 ", 4) == 0)
            ++cancelsInCycleWait;
        else if (cancelsElsewhere++ == 0)
            std::snprintf(elsewhere, sizeof elsewhere, "%s", line);
    }
    return real(thread);
}

namespace {

struct Silence {
    static int32_t proc(const oxb_audio_buffer_list*, const oxb_audio_time*, oxb_audio_buffer_list*,
                        const oxb_audio_time*, void* self)
    {
        static_cast<std::atomic<int>*>(self)->fetch_add(1);
        return 0;
    }
};

bool within(std::chrono::milliseconds limit, const std::function<bool()>& done)
{
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

// Runs `work` on a thread of its own and waits at most `limit`: a hang fails the test and ends the
// program, which would otherwise wait for it at its exit.
void boundedOrEnd(const char* what, std::chrono::seconds limit, std::function<void()> work)
{
    auto done = std::make_shared<std::promise<void>>();
    std::future<void> finished = done->get_future();
    std::thread([done, work = std::move(work)] {
        work();
        done->set_value();
    }).detach();
    if (finished.wait_for(limit) != std::future_status::ready) {
        ADD_FAILURE() << what << " did not end within " << limit.count() << " s";
        std::fflush(nullptr);
        std::_Exit(1);
    }
}

} // namespace

TEST(JackCancels, ADeviceDroppedOnARunningStoppedOrKilledServerLeavesNoThreadCancelledWhereItHoldsALock)
{
    const std::string name = "oxb-test-platform-cancels"; // one name in every run (see JackTestServer)
    const std::string uid = "jack:" + name;
    setenv("JACK_DEFAULT_SERVER", name.c_str(), 1);
    setenv("OXB_AUDIO_BACKENDS", "jack", 1);
    auto& system = AudioSystem::shared();
    std::optional<JackTestServer> server;
    auto startServer = [&] {
        server.reset();
        // A client timeout of seconds: a server whose graph stopped switching after a stop answers
        // a client's leave once it has waited that out (twice), within a round's bound.
        server.emplace(name, std::vector<std::string>{"--no-realtime", "-t", "3000"},
                       std::vector<std::string>{"-r", "48000", "-p", "256", "-C", "2", "-P", "2"},
                       OXB_TEST_TMP "/jackd-platform-cancels.log");
        return server->waitUntilUp();
    };
    ASSERT_TRUE(startServer()) << server->account();

    // Other clients come and go all the while: each probe is one, in a child process.
    std::atomic<bool> quit{false};
    std::thread others([&] {
        while (!quit)
            probeJackServer(name);
    });

    constexpr int rounds = 24;
    int dropped = 0;
    std::mt19937 random(165);
    for (int round = 0; round < rounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        system.rescanHardware();
        std::shared_ptr<AudioDevice> jack = listedDevice(uid);
        ASSERT_NE(jack, nullptr) << server->account();
        std::atomic<int> cycles{0};
        IOProcID proc = 0;
        ASSERT_EQ(jack->createIOProcID(&Silence::proc, &cycles, proc), kNoError);
        // Every other device is dropped without having started: its client never activated. A
        // dummy server stopped and let go on may switch its graph no more, and run no cycle: the
        // cancels are what is looked at, not the cycles.
        if (round % 2 == 0) {
            ASSERT_EQ(jack->start(proc), kNoError);
            within(std::chrono::seconds(2), [&] { return cycles.load() > 3; });
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(random() % 20));
        const int how = round % 3;
        std::optional<Platform::Audio::Test::ResumeLater> resume;
        if (how == 1) {
            server->pause();
            resume.emplace(*server, std::chrono::milliseconds(300));
        } else if (how == 2) {
            // Its client hears of it (the device goes lost) once libjack reads the server's end; a
            // device dropped before that ends as one whose server answers no more.
            server->killNow();
            within(std::chrono::seconds(2), [&] { return !jack->isAlive(); });
        }
        jack->destroyIOProcID(proc);
        system.remove(jack->id());
        jack.reset();
        ++dropped;
        resume.reset();
        if (how == 2)
            ASSERT_TRUE(startServer()) << server->account();
        JackDevice::callsGivenEnd(std::chrono::seconds(20));
    }
    quit = true;
    others.join();

    // Every thread of a crowd allocates, and the studio's device joins, starts and leaves again.
    boundedOrEnd("a crowd's allocations", std::chrono::seconds(60), [] {
        std::vector<std::thread> crowd;
        for (int t = 0; t < 64; ++t)
            crowd.emplace_back([t] {
                std::mt19937 sizes{uint32_t(t)};
                std::vector<void*> held(64, nullptr);
                for (int k = 0; k < 20000; ++k) {
                    void*& slot = held[sizes() % held.size()];
                    std::free(slot);
                    slot = std::malloc(16 + sizes() % 65536);
                }
                for (void* p : held)
                    std::free(p);
            });
        for (std::thread& t : crowd)
            t.join();
    });
    boundedOrEnd("a device's join, start and end", std::chrono::seconds(60), [&] {
        system.rescanHardware();
        std::shared_ptr<AudioDevice> jack = listedDevice(uid);
        ASSERT_NE(jack, nullptr);
        std::atomic<int> cycles{0};
        IOProcID proc = 0;
        ASSERT_EQ(jack->createIOProcID(&Silence::proc, &cycles, proc), kNoError);
        ASSERT_EQ(jack->start(proc), kNoError);
        within(std::chrono::seconds(2), [&] { return cycles.load() > 3; });
        jack->destroyIOProcID(proc);
        system.remove(jack->id());
        jack.reset();
        JackDevice::callsGivenEnd(std::chrono::seconds(20));
    });

    // libjack's cleanup of an open that failed after it started the client's notification thread
    // (its server went, or took no client, meanwhile) cancels that thread wherever it stands, in its
    // first steps too, where it allocates: nothing the studio does reaches that, and it is counted
    // apart.
    std::printf("%d devices dropped; the cancels of their ends: %d of threads gone, %d of threads waiting for what "
                "cannot come, %d elsewhere; %d of failed opens\n", dropped, cancelsOfGone.load(),
                cancelsInCycleWait.load(), cancelsElsewhere.load(), cancelsOfFailedOpens.load());
    EXPECT_EQ(cancelsElsewhere.load(), 0) << "a cancel reached a thread that was not waiting for a cycle; the first "
                                             "stood in the system call " << elsewhere;
    EXPECT_GT(cancelsOfGone.load() + cancelsInCycleWait.load(), 0) << "libjack cancelled nothing: the watch saw none";

    setenv("OXB_AUDIO_BACKENDS", "none", 1);
    system.rescanHardware();
    server->stop();
    unsetenv("JACK_DEFAULT_SERVER");
}

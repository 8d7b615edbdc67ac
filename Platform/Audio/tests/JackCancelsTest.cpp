// libjack cancels its own threads in this process asynchronously, at any instruction: a cancel that
// lands where a thread holds a lock or allocates leaves that held for good, and the next malloc or
// JACK call that needs it never returns. The studio's JACK device is dropped and joined again many
// times on a private server while other clients come and go (the studio's own probes, each a client
// of the server for a moment), the server running, stopped (SIGSTOP) or killed: every cancel the
// studio's JACK calls make reaches a thread that is gone already, waits for a cycle, or stands in
// the studio's callback holding cancels off; and afterwards every thread of a crowd allocates, and a
// device joins, starts and leaves, within a bound.
//
// The test program's own pthread_create and pthread_cancel come before the C library's: every
// thread made is known by its kernel id, and each cancel is told with where its target stands. That
// place is read from the thread itself: a signal of the test's stops it where it stands (its handler
// notes the instruction, the calls that led there and whether the thread holds cancels off) and
// keeps it there until the cancel has been sent, so that a cancel let in lands right where it was
// judged. Asked from outside, /proc tells only "running" of a thread on a CPU: on a busy machine the
// process thread often is, entering or leaving the futex call it waits for its cycle in, as the
// server takes the client out of its graph without waiting for the cycle it is in.
#include "Platform/Audio/AudioEnvironment.h"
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
#include <signal.h>
#include <sys/syscall.h>
#include <ucontext.h>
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
std::atomic<int> cancelsOfGone{0}, cancelsInCycleWait{0}, cancelsHeldOff{0}, cancelsElsewhere{0},
    cancelsOfFailedOpens{0};
std::atomic<int> cancelsInCycleWaitOnACpu{0}; // of those in the cycle wait, found on a CPU in its futex call
std::atomic<int> letOnThroughLibjack{0};      // times a thread found in libjack's own cycle code was let on
char elsewhere[512] = {};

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

// Where a thread stood when the test's signal stopped it.
struct Stand {
    void* at = nullptr;     // the instruction
    void* frames[24] = {};  // the handler's stack, through the signal's frame to the thread's own calls
    int frameCount = 0;
    bool heldOff = false;   // cancels disabled: one sent now waits until they are let in
};
const int kStandSignal = SIGRTMIN + 7;
std::atomic<pthread_t> standAskedOf{0};
std::atomic<int> standAnswered{0}, standLetGo{0}, standLeft{0};
Stand stood;

void stopWhereItStands(int, siginfo_t* info, void* context)
{
    const int asked = info->si_value.sival_int;
    if (!pthread_equal(pthread_self(), standAskedOf.load()))
        return;
    const auto* registers = static_cast<ucontext_t*>(context)->uc_mcontext.gregs;
    Stand here;
    here.at = reinterpret_cast<void*>(registers[REG_RIP]);
    here.frameCount = backtrace(here.frames, 24);
    int state = PTHREAD_CANCEL_ENABLE;
    pthread_setcancelstate(PTHREAD_CANCEL_DISABLE, &state);
    pthread_setcancelstate(state, nullptr);
    here.heldOff = state == PTHREAD_CANCEL_DISABLE;
    stood = here;
    standAnswered.store(asked);
    // Held here until the cancel was sent (one let in is taken here, where the thread stood), within
    // a bound. A plain system call: the C library's sleep would be a cancellation point of its own.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (standLetGo.load() < asked && std::chrono::steady_clock::now() < until) {
        const timespec pause{0, 50000};
        syscall(SYS_nanosleep, &pause, nullptr);
    }
    standLeft.store(asked);
}

bool threadAlive(pid_t tid)
{
    char path[64];
    std::snprintf(path, sizeof path, "/proc/self/task/%d", int(tid));
    return access(path, F_OK) == 0;
}

bool inObject(const void* at, const char* name)
{
    Dl_info info{};
    return at && dladdr(at, &info) && info.dli_fname && std::strstr(info.dli_fname, name);
}

// The return address of the thread's innermost call from outside the C library and the vDSO (the
// code that called the function it stands in); null when its stack does not show where it stood.
const void* callerOutsideLibc(const Stand& here)
{
    int k = 0;
    while (k < here.frameCount && here.frames[k] != here.at)
        ++k;
    for (++k; k < here.frameCount; ++k)
        if (!inObject(here.frames[k], "libc.so") && !inObject(here.frames[k], "vdso"))
            return here.frames[k];
    return nullptr;
}

// The C library's function `at` lies in, by its exported name ("" outside it).
const char* libcFunction(const void* at)
{
    Dl_info info{};
    return inObject(at, "libc.so") && dladdr(at, &info) && info.dli_sname ? info.dli_sname : "";
}

enum class Stood { Gone, InCycleWait, HeldOff, Elsewhere };

// Whether /proc tells only that the thread runs on a CPU now (not the system call it is in).
bool onACpu(pid_t tid)
{
    char path[64], line[16] = {};
    std::snprintf(path, sizeof path, "/proc/self/task/%d/syscall", int(tid));
    std::FILE* file = std::fopen(path, "r");
    const bool read = file && std::fgets(line, sizeof line, file);
    if (file)
        std::fclose(file);
    return read && std::strncmp(line, "running", 7) == 0;
}

// Stops `thread` where it stands and judges that place; the thread stays there until `letGo`.
// libjack's process thread waits for its next cycle in a futex call of its own (through the C
// library's syscall()); around it, libjack's cycle runs code of its own (the wait's atomic counter,
// the clock, the cycle's accounts in shared memory), with no lock and no allocation. A thread found
// there, or in the hold's own calls, is let on and stopped again, until it stands in the wait or in
// the studio's callback with cancels held off; anywhere else (any other function of the C library
// too, whoever called it) it is judged there.
Stood stopAndJudge(pthread_t thread, int& letGo, bool& wasOnACpu)
{
    const pid_t tid = tidOf(thread);
    if (!tid)
        return Stood::Gone;
    wasOnACpu = onACpu(tid);
    static const bool handled = [] {
        struct sigaction action {};
        action.sa_sigaction = stopWhereItStands;
        action.sa_flags = SA_SIGINFO | SA_RESTART;
        sigemptyset(&action.sa_mask);
        void* first[2];
        backtrace(first, 2); // loads the unwinder now, not inside the handler
        return sigaction(kStandSignal, &action, nullptr) == 0;
    }();
    static std::atomic<int> asked{0};
    if (!handled)
        return Stood::Elsewhere;
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    for (;;) {
        const int ask = ++asked;
        standAskedOf.store(thread);
        if (pthread_sigqueue(thread, kStandSignal, sigval{ask}) != 0)
            return Stood::Gone;
        while (standAnswered.load() < ask) {
            if (!threadAlive(tid))
                return Stood::Gone;
            if (std::chrono::steady_clock::now() >= until) {
                std::snprintf(elsewhere, sizeof elsewhere, "thread %d did not answer", int(tid));
                return Stood::Elsewhere;
            }
            std::this_thread::sleep_for(std::chrono::microseconds(20));
        }
        letGo = ask;
        const Stand here = stood;
        if (here.heldOff)
            return Stood::HeldOff;
        // Every syscall() of libjack's is one of its cycle's futex calls (its wait, or its wake of the
        // next client).
        const char* libc = libcFunction(here.at);
        const void* caller = callerOutsideLibc(here);
        const bool fromLibjack = inObject(caller, "libjack");
        if (std::strcmp(libc, "syscall") == 0 && fromLibjack)
            return Stood::InCycleWait;
        // The C library's functions libjack's cycle calls besides: the clock (and the vDSO's), errno;
        // and the hold's own, which the studio's callbacks call.
        const bool libjacksOwnCalls = fromLibjack && (inObject(here.at, "vdso") || std::strstr(libc, "clock_gettime") ||
                                                      std::strcmp(libc, "__errno_location") == 0);
        const bool passing = inObject(here.at, "libjack") || libjacksOwnCalls || std::strstr(libc, "setcancel");
        if (!passing || std::chrono::steady_clock::now() >= until) {
            Dl_info at{}, to{};
            dladdr(here.at, &at);
            dladdr(caller, &to);
            std::snprintf(elsewhere, sizeof elsewhere, "at %s+%#lx (%s), called from %s+%#lx",
                          at.dli_fname ? at.dli_fname : "?",
                          (unsigned long)(static_cast<const char*>(here.at) - static_cast<const char*>(at.dli_fbase)),
                          at.dli_sname ? at.dli_sname : "?", to.dli_fname ? to.dli_fname : "?",
                          (unsigned long)(static_cast<const char*>(caller) - static_cast<const char*>(to.dli_fbase)));
            return Stood::Elsewhere;
        }
        // Let on for a moment: the next signal, sent while this handler still runs, would stop the
        // thread again where it stood.
        ++letOnThroughLibjack;
        standLetGo.store(ask);
        while (standLeft.load() < ask && threadAlive(tid))
            std::this_thread::sleep_for(std::chrono::microseconds(20));
        std::this_thread::sleep_for(std::chrono::microseconds(100));
    }
}

// Whether the test that judges the cancels runs: the program's other tests (the JACK backend's
// among them) cancel through the C library's own call. A judge's stop of a thread where it stands is
// a signal and a wait of seconds for its answer: beside a test that does not look for it, that only
// holds its device's end (a thread whose signal waits, as ThreadSanitizer holds one back until the
// thread next enters a call it sees, holds it for the handler's 20 s), and a signal sent by handle
// to a thread of an earlier test that ended may reach no thread at all.
std::atomic<bool> judgingCancels{false};

struct JudgingCancels {
    JudgingCancels() { judgingCancels.store(true); }
    ~JudgingCancels() { judgingCancels.store(false); }
    JudgingCancels(const JudgingCancels&) = delete;
    JudgingCancels& operator=(const JudgingCancels&) = delete;
};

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
    if (!judgingCancels.load() || !onJackCallsThread())
        return real(thread);
    if (inClientOpen()) {
        ++cancelsOfFailedOpens;
        return real(thread);
    }
    int letGo = 0;
    bool wasOnACpu = false;
    const Stood where = stopAndJudge(thread, letGo, wasOnACpu);
    if (where == Stood::Gone)
        ++cancelsOfGone;
    else if (where == Stood::InCycleWait)
        ++(wasOnACpu ? cancelsInCycleWaitOnACpu : cancelsInCycleWait);
    else if (where == Stood::HeldOff)
        ++cancelsHeldOff;
    else
        ++cancelsElsewhere;
    const int sent = real(thread);
    if (letGo)
        standLetGo.store(letGo);
    return sent;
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
    const JudgingCancels judging;
    const std::string name = "oxb-test-platform-cancels"; // one name in every run (see JackTestServer)
    const std::string uid = "jack:" + name;
    AudioEnvironment::set("JACK_DEFAULT_SERVER", name.c_str());
    AudioEnvironment::set("OXB_AUDIO_BACKENDS", "jack");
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
        std::optional<Platform::Audio::Test::ResumeLater<JackTestServer>> resume;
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
    const int inCycleWait = cancelsInCycleWait.load() + cancelsInCycleWaitOnACpu.load();
    std::printf("%d devices dropped; the cancels of their ends: %d of threads gone, %d of threads waiting for a "
                "cycle (%d of them on a CPU, in the wait's futex call), %d held off by the studio's callback, %d "
                "elsewhere (%d times let on through libjack's cycle); %d of failed opens\n", dropped,
                cancelsOfGone.load(), inCycleWait, cancelsInCycleWaitOnACpu.load(), cancelsHeldOff.load(),
                cancelsElsewhere.load(), letOnThroughLibjack.load(), cancelsOfFailedOpens.load());
    EXPECT_EQ(cancelsElsewhere.load(), 0) << "a cancel reached a thread that was neither waiting for a cycle nor "
                                             "holding cancels off; the last stood " << elsewhere;
    EXPECT_GT(cancelsOfGone.load() + inCycleWait + cancelsHeldOff.load(), 0) << "libjack cancelled nothing: the watch saw none";

    AudioEnvironment::set("OXB_AUDIO_BACKENDS", "none");
    system.rescanHardware();
    server->stop();
    AudioEnvironment::set("JACK_DEFAULT_SERVER", std::nullopt);
}

namespace {

// A server of the test's own, the one backend the studio looks at while the object lives.
class OwnServer {
public:
    explicit OwnServer(const std::string& name)
        : server_(name, {"--no-realtime"}, {"-r", "48000", "-p", "256", "-C", "2", "-P", "2"},
                  OXB_TEST_TMP "/jackd-" + name + ".log"),
          uid_("jack:" + name)
    {
        AudioEnvironment::set("JACK_DEFAULT_SERVER", name.c_str());
        AudioEnvironment::set("OXB_AUDIO_BACKENDS", "jack");
    }
    ~OwnServer()
    {
        AudioEnvironment::set("OXB_AUDIO_BACKENDS", "none");
        AudioSystem::shared().rescanHardware();
        AudioEnvironment::set("JACK_DEFAULT_SERVER", std::nullopt);
    }
    OwnServer(const OwnServer&) = delete;
    OwnServer& operator=(const OwnServer&) = delete;

    JackTestServer& server() { return server_; }

    // The studio's device of the server, started with `proc`; null (the test failed) when it is not
    // listed or does not start.
    std::shared_ptr<AudioDevice> started(oxb_audio_ioproc proc, void* client, IOProcID& id)
    {
        AudioSystem::shared().rescanHardware();
        std::shared_ptr<AudioDevice> jack = listedDevice(uid_);
        if (!jack || jack->createIOProcID(proc, client, id) != kNoError || jack->start(id) != kNoError) {
            ADD_FAILURE() << "the server's device did not start\n" << server_.account();
            return nullptr;
        }
        return jack;
    }

private:
    JackTestServer server_;
    const std::string uid_;
};

// A cycle that stops half way when told, and says how far it got.
struct HalfWay {
    std::atomic<int> cycles{0};
    std::atomic<pid_t> thread{0};
    std::atomic<bool> stopped{false}, goOn{false}, ended{false};

    static int32_t proc(const oxb_audio_buffer_list*, const oxb_audio_time*, oxb_audio_buffer_list*,
                        const oxb_audio_time*, void* self)
    {
        auto* h = static_cast<HalfWay*>(self);
        if (h->cycles.fetch_add(1) != 8)
            return 0;
        h->thread.store(pid_t(syscall(SYS_gettid)));
        h->stopped.store(true);
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!h->goOn.load() && std::chrono::steady_clock::now() < until) {
        }
        h->ended.store(true);
        return 0;
    }
};

} // namespace

// The C library's pthread_cancel looks whether its target lets cancels in, and then signals it: a
// process thread that entered the studio's callback meanwhile (a busy machine may stop the caller
// between the two for a whole time slice) gets the signal inside the callback, after it held cancels
// off. The signal is sent here as pthread_cancel sends it (glibc's cancel signal, the first real-time
// one, to one thread of this process): the callback's cycle runs to its end, and the thread ends as
// the callback returns.
TEST(JackCancels, ACancelSignalledWhileTheStudiosCallbackHoldsItOffIsTakenAsTheCallbackEnds)
{
    OwnServer own("oxb-test-platform-cancel-late");
    ASSERT_TRUE(own.server().waitUntilUp()) << own.server().account();
    // glibc sets up its cancel signal's handler with the process's first pthread_cancel.
    pthread_t sleeper{};
    ASSERT_EQ(pthread_create(&sleeper, nullptr, [](void*) -> void* {
        for (;;)
            pause();
    }, nullptr), 0);
    pthread_cancel(sleeper);
    pthread_join(sleeper, nullptr);

    boundedOrEnd("a device whose cycle was signalled", std::chrono::seconds(60), [&] {
        HalfWay cycle;
        IOProcID proc = 0;
        std::shared_ptr<AudioDevice> jack = own.started(&HalfWay::proc, &cycle, proc);
        ASSERT_NE(jack, nullptr);
        ASSERT_TRUE(within(std::chrono::seconds(10), [&] { return cycle.stopped.load(); }))
            << own.server().account();
        const pid_t thread = cycle.thread.load();
        // Pending from here on: the thread takes it before it can read that it may go on.
        ASSERT_EQ(syscall(SYS_tgkill, getpid(), thread, __SIGRTMIN), 0);
        cycle.goOn.store(true);
        EXPECT_TRUE(within(std::chrono::seconds(5), [&] { return cycle.ended.load() || !threadAlive(thread); }));
        EXPECT_TRUE(cycle.ended.load()) << "the cancel ended the thread inside the studio's callback";
        EXPECT_TRUE(within(std::chrono::seconds(5), [&] { return !threadAlive(thread); }))
            << "the cancel was lost: the thread lives on";
        jack->destroyIOProcID(proc);
        AudioSystem::shared().remove(jack->id());
        jack.reset();
        JackDevice::callsGivenEnd(std::chrono::seconds(20));
    });
}

namespace {

// Counts the cycles and notes the thread they run on.
struct CycleThread {
    std::atomic<int> cycles{0};
    std::atomic<pid_t> thread{0};

    static int32_t proc(const oxb_audio_buffer_list*, const oxb_audio_time*, oxb_audio_buffer_list*,
                        const oxb_audio_time*, void* self)
    {
        auto* c = static_cast<CycleThread*>(self);
        c->thread.store(pid_t(syscall(SYS_gettid)));
        c->cycles.fetch_add(1);
        return 0;
    }
};

} // namespace

// A killed server leaves its futex files behind, named by server and client: a server started again
// under the same name hands the cycles of the studio's next client out through the very same ones. A
// cycle thread of the lost device's client left waiting there would be woken for the new client, and
// run the callback of a device that is gone (seen: a call through a freed device, the program ended).
// The lost device's end ends its cycle thread.
TEST(JackCancels, ADeviceLostWithItsServerLeavesNoCycleThreadBehind)
{
    OwnServer own("oxb-test-platform-cancel-lost");
    ASSERT_TRUE(own.server().waitUntilUp()) << own.server().account();
    CycleThread cycle;
    IOProcID proc = 0;
    std::shared_ptr<AudioDevice> jack = own.started(&CycleThread::proc, &cycle, proc);
    ASSERT_NE(jack, nullptr);
    ASSERT_TRUE(within(std::chrono::seconds(10), [&] { return cycle.cycles.load() > 3; })) << own.server().account();
    const pid_t thread = cycle.thread.load();
    own.server().killNow();
    ASSERT_TRUE(within(std::chrono::seconds(10), [&] { return !jack->isAlive(); }));
    jack->destroyIOProcID(proc);
    AudioSystem::shared().remove(jack->id());
    jack.reset();
    JackDevice::callsGivenEnd(std::chrono::seconds(20));
    EXPECT_TRUE(within(std::chrono::seconds(5), [&] { return !threadAlive(thread); }))
        << "the lost device's cycle thread lives on, waiting on the server's futex file";
}

// A full session (sixteen tracks with rides and crossfades, both returns, drum bus, master,
// meter, click, eight armed record rings and the tuner tap) cycled thousands of times: the cycle
// must make no allocation, take no lock and make no system call.
#include "TrackerEngine/engine/te_engine.h"
#include "TrackerEngine/tests/realtime/AllocationCounter.h"
#include "TrackerEngine/tests/realtime/LockCounter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <vector>

#include <linux/seccomp.h>
#include <pthread.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

constexpr uint32_t kFrames = 256;
constexpr uint32_t kInputs = 8;

struct Session {
    te_engine* e = te_create();
    std::vector<std::vector<float>> audio;
    std::vector<float> input = std::vector<float>(size_t(kFrames) * kInputs);
    std::vector<float> output = std::vector<float>(size_t(kFrames) * 4);

    Session()
    {
        te_prepare(e, 48000);
        for (int t = 0; t < TE_TRACKS; ++t) {
            std::vector<float> a(48000 * 4);
            for (size_t i = 0; i < a.size(); ++i)
                a[i] = 0.2f * float(std::sin(0.001 * double(i) * (t + 1)));
            audio.push_back(std::move(a));
        }
        audio.push_back(audio[0]); // a second buffer for the swaps
        for (int t = 0; t < TE_TRACKS; ++t) {
            te_set_track_buffer(e, t, audio[size_t(t)].data(), int64_t(audio[size_t(t)].size()));
            te_set_track_pan(e, t, float(t - 8) / 8.0f);
            te_set_send(e, t, 0, 0.3f);
            te_set_send(e, t, 1, 0.2f);
            te_set_track_bus(e, t, t < 4 ? 1 : 0);
            const te_ride_point level[] = {{0, -3}, {48000, 0}, {96000, -6}, {150000, 0}};
            const te_ride_point pan[] = {{0, -0.5f}, {100000, 0.5f}};
            te_set_track_rides(e, t, TE_RIDE_LEVEL, level, 4);
            te_set_track_rides(e, t, TE_RIDE_PAN, pan, 2);
        }
        te_set_drums_on(e, 1);
        te_set_master_on(e, 1);
        te_set_master(e, 0, 6);
        te_set_music_out(e, 0);
        te_set_click(e, 1, 2, 0.5f);
        te_set_click_sound(e, 1);
        te_set_tap(e, 0);
        for (int r = 0; r < 8; ++r)
            te_set_rec_slot(e, r, r);
        for (size_t i = 0; i < input.size(); ++i)
            input[i] = 0.1f * float(std::sin(0.01 * double(i)));
        te_play(e, 0, 1, 0);
    }
    ~Session() { te_destroy(e); }

    // Thousands of cycles, with the control thread's real-time-safe setters between them.
    void cycle(int count)
    {
        for (int c = 0; c < count; ++c) {
            if (c % 100 == 50)
                te_swap_track_buffer(e, c % TE_TRACKS, audio[c % 2 ? TE_TRACKS : size_t(c % TE_TRACKS)].data(),
                                     int64_t(audio[0].size()), 512);
            if (c % 700 == 699)
                te_seek(e, 0);
            te_test_cycle(e, input.data(), kInputs, output.data(), 4, kFrames);
        }
    }
};

} // namespace

TEST(EngineCycleRealtime, FullSessionAllocatesAndLocksNothing)
{
    if (!OXB_COUNTING_ALLOCATOR)
        GTEST_SKIP() << "the sanitizer owns the allocator";
    Session s;
    ASSERT_NE(s.e, nullptr);
    long allocations = 0, locks = 0;
    {
        LockScope lockScope;
        AllocationScope scope;
        s.cycle(3000);
        allocations = scope.count();
        locks = lockScope.count();
    }
    EXPECT_EQ(allocations, 0);
    EXPECT_EQ(locks, 0);
    // The session really ran: tracks, master, returns and the meter all moved.
    EXPECT_GT(te_master_peak(s.e, 0), 0.0f);
    EXPECT_GT(te_return_peak(s.e, 0), 0.0f);
    EXPECT_GT(te_drums_peak(s.e, 0), 0.0f);
    EXPECT_TRUE(std::isfinite(te_meter_momentary(s.e)));
    EXPECT_GT(te_ring_overflows(s.e, 0), 0u); // nobody drains the rings here
}

enum class Calls { none, some, unknown };

// Runs `prepare`, then `work` under strict seccomp, in a child. Strict seccomp allows only read,
// write and exit: any other system call kills the child before it can report that the work
// finished. `unknown` when the kernel or a container does not offer strict seccomp.
template <typename Prepare, typename Work>
Calls systemCallsOf(Prepare prepare, Work work)
{
    int fds[2];
    if (pipe(fds) != 0)
        return Calls::unknown;
    pid_t child = fork();
    if (child < 0)
        return Calls::unknown;
    if (child == 0) {
        close(fds[0]);
        prepare();
        char verdict = 'u';
        if (prctl(PR_SET_SECCOMP, SECCOMP_MODE_STRICT) != 0) {
            if (write(fds[1], &verdict, 1) != 1)
                syscall(SYS_exit, 3);
            syscall(SYS_exit, 2);
        }
        work();
        verdict = 'k';
        if (write(fds[1], &verdict, 1) != 1)
            syscall(SYS_exit, 3);
        syscall(SYS_exit, 0);
    }
    close(fds[1]);
    char got = 0;
    const ssize_t n = read(fds[0], &got, 1);
    close(fds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    if (n == 1 && got == 'u')
        return Calls::unknown;
    return n == 1 && got == 'k' ? Calls::none : Calls::some;
}

template <typename Work>
Calls systemCallsOf(Work work)
{
    return systemCallsOf([] {}, work);
}

TEST(EngineCycleRealtime, CountersSeeLocksAndSystemCalls)
{
    pthread_mutex_t mutex = PTHREAD_MUTEX_INITIALIZER;
    LockScope scope;
    pthread_mutex_lock(&mutex);
    pthread_mutex_unlock(&mutex);
    EXPECT_EQ(scope.count(), 1);
    if (systemCallsOf([] {}) == Calls::unknown)
        GTEST_SKIP() << "strict seccomp is not available here";
    EXPECT_EQ(systemCallsOf([] { syscall(SYS_getppid); }), Calls::some);
    EXPECT_EQ(systemCallsOf([] {}), Calls::none);
}

TEST(EngineCycleRealtime, FullSessionMakesNoSystemCall)
{
    if (!OXB_COUNTING_ALLOCATOR)
        GTEST_SKIP() << "the sanitizer's runtime makes system calls of its own";
    // Made in the child: the engine's record rings are not inherited across a fork.
    std::optional<Session> s;
    const Calls calls = systemCallsOf([&] { s.emplace(); }, [&] { s->cycle(2000); });
    if (calls == Calls::unknown)
        GTEST_SKIP() << "strict seccomp is not available here";
    EXPECT_EQ(calls, Calls::none);
}

#include "Platform/Audio/AlsaDevice.h"
#include "Platform/Audio/AudioEnvironment.h"
#include "Platform/Audio/AudioSystem.h"
#include "Platform/Audio/JackDevice.h"
#include "Platform/Audio/JackServerProbe.h"
#include "Platform/Audio/ServerCalls.h"
#include "Platform/Audio/tests/JackTestServer.h"
#include "Platform/Audio/tests/ListedDevice.h"

#include <gtest/gtest.h>
#include <jack/jack.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <condition_variable>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <functional>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <optional>
#include <string>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

using namespace Platform::Audio;
using Platform::Audio::Test::JackTestServer;
using Platform::Audio::Test::listedDevice;

namespace {

struct Counter {
    std::atomic<int> calls{0};
    std::atomic<uint32_t> frames{0};
    std::atomic<uint32_t> inputs{0};
    std::atomic<uint32_t> inputChannels{0}, outputChannels{0};
    std::atomic<double> lastTime{-1};
    static int32_t proc(const oxb_audio_buffer_list* in, const oxb_audio_time* inTime, oxb_audio_buffer_list* out,
                        const oxb_audio_time*, void* self)
    {
        auto* c = static_cast<Counter*>(self);
        if (out && out->count) {
            c->frames.store(out->buffers[0].bytes / (out->buffers[0].channels * 4));
            for (uint32_t b = 0; b < out->count; ++b)
                for (uint32_t s = 0; s < out->buffers[b].bytes / 4; ++s)
                    out->buffers[b].data[s] = 0.1f;
        }
        c->inputs.store(in ? in->count : 0);
        c->inputChannels.store(in && in->count ? in->buffers[0].channels : 0);
        c->outputChannels.store(out && out->count ? out->buffers[0].channels : 0);
        c->lastTime.store(inTime->sample_time);
        c->calls.fetch_add(1);
        return 0;
    }
};

bool waitFor(const std::function<bool()>& done, int ms)
{
    for (int i = 0; i < ms / 10; ++i) {
        if (done())
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return done();
}

// A private jackd with the dummy driver (see JackTestServer).
class JackServer : public ::testing::Test {
protected:
    void SetUp() override
    {
        AudioEnvironment::set("JACK_DEFAULT_SERVER", name_.c_str());
        ASSERT_TRUE(server_.waitUntilUp()) << "the test's JACK server did not start: " << server_.account();
    }
    void TearDown() override
    {
        server_.stop();
        AudioEnvironment::set("JACK_DEFAULT_SERVER", std::nullopt);
    }
    std::string name_ = "oxb-test-platform";
    JackTestServer server_{name_, {"--no-realtime"}, {"-r", "48000", "-p", "256", "-C", "2", "-P", "2"},
                           OXB_TEST_TMP "/jackd-platform.log"};
};

} // namespace

TEST_F(JackServer, ServerIsOneDeviceThatRunsClients)
{
    auto& system = AudioSystem::shared();
    system.rescanHardware();
    std::shared_ptr<AudioDevice> jack;
    for (DeviceID id : system.devices()) {
        std::string uid;
        system.device(id)->uid(uid);
        if (uid == "jack:" + name_)
            jack = system.device(id);
    }
    ASSERT_NE(jack, nullptr);
    EXPECT_EQ(system.defaultOutputDevice(), jack->id());

    std::vector<uint32_t> in, out;
    jack->streamConfiguration(Scope::input, in);
    jack->streamConfiguration(Scope::output, out);
    EXPECT_EQ(in, (std::vector<uint32_t>{1, 1}));
    EXPECT_EQ(out, (std::vector<uint32_t>{1, 1}));
    double rate = 0;
    jack->nominalSampleRate(rate);
    EXPECT_EQ(rate, 48000);
    EXPECT_NE(jack->setNominalSampleRate(44100), kNoError);
    std::string channel;
    EXPECT_EQ(jack->channelName(Scope::output, 2, channel), kNoError);
    EXPECT_EQ(channel, "system:playback_2");

    Counter a, b;
    IOProcID ia = 0, ib = 0;
    ASSERT_EQ(jack->createIOProcID(&Counter::proc, &a, ia), kNoError);
    ASSERT_EQ(jack->createIOProcID(&Counter::proc, &b, ib), kNoError);
    ASSERT_EQ(jack->start(ia), kNoError);
    ASSERT_EQ(jack->start(ib), kNoError);
    EXPECT_TRUE(waitFor([&] { return a.calls.load() > 5 && b.calls.load() > 5; }, 3000));
    jack->destroyIOProcID(ia);
    jack->destroyIOProcID(ib);
    EXPECT_EQ(a.frames.load(), 256u);
    EXPECT_EQ(a.inputs.load(), 2u);
    EXPECT_GT(a.lastTime.load(), 0);

    // The server quitting takes the device out of the list at the next scan.
    server_.stop();
    waitFor([&] { return !jack->isAlive(); }, 2000);
    system.rescanHardware();
    EXPECT_EQ(system.device(jack->id()), nullptr);
}

TEST(AlsaDevice, NullPcmRunsFloatCycles)
{
    // The "null" PCM exists without a sound card; it takes float through the same path as a card.
    auto alsa = AlsaDevice::probe("null");
    if (!alsa)
        GTEST_SKIP() << "no ALSA null device";
    std::string uid;
    alsa->uid(uid);
    EXPECT_EQ(uid, "alsa:null");
    EXPECT_EQ(alsa->setNominalSampleRate(44100), kNoError);
    alsa->setBufferFrameSize(300);
    uint32_t frames = 0;
    alsa->bufferFrameSize(frames);
    EXPECT_GT(frames, 0u);

    Counter c;
    IOProcID id = 0;
    ASSERT_EQ(alsa->createIOProcID(&Counter::proc, &c, id), kNoError);
    ASSERT_EQ(alsa->start(id), kNoError);
    EXPECT_TRUE(waitFor([&] { return c.calls.load() > 3; }, 3000));
    EXPECT_EQ(alsa->setNominalSampleRate(48000), kIllegalOperation);
    alsa->stop(id);
    alsa->bufferFrameSize(frames);
    EXPECT_EQ(c.frames.load(), frames);
}

TEST(AlsaDevice, MissingPcmIsNoDevice)
{
    EXPECT_EQ(AlsaDevice::probe("oxb_no_such_pcm"), nullptr);
}

namespace {

// The device-list listener's calls, for a test thread to wait on.
struct ListWatch {
    std::mutex lock;
    std::condition_variable told;
    int calls = 0;

    static int32_t heard(void* self)
    {
        auto* watch = static_cast<ListWatch*>(self);
        {
            std::lock_guard guard(watch->lock);
            ++watch->calls;
        }
        watch->told.notify_all();
        return 0;
    }
    // Waits, without a clock, until a call of the listener leaves `done` true.
    void until(const std::function<bool()>& done)
    {
        std::unique_lock guard(lock);
        told.wait(guard, done);
    }
    // The listener's calls so far, once `count` were made or `limit` passed.
    int callsOnce(int count, std::chrono::milliseconds limit)
    {
        std::unique_lock guard(lock);
        told.wait_for(guard, limit, [&] { return calls >= count; });
        return calls;
    }
};

bool listed(const std::string& uid) { return listedDevice(uid) != nullptr; }

} // namespace

namespace {

// The server's ports and their connections as another program's client sees them: jack_lsp's (it
// comes with jackd), `port` followed by the ports it connects to, each line a port. A client of this
// process's own would share libjack with the studio's device, and a device that ends its client's
// notification thread makes libjack take the server for gone for every client of the process, which
// crashes a look that closes then (seen: a segfault in jack_client_close, twice in 60 runs of the
// stopped server's scans in one process).
std::vector<std::pair<std::string, std::vector<std::string>>> seenOn(const std::string& server)
{
    int pipe[2];
    if (::pipe2(pipe, O_CLOEXEC) != 0)
        return {};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipe[1], 1);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    std::string serverName = server;
    char program[] = "jack_lsp", serverOption[] = "-s", connections[] = "-c";
    char* argv[] = {program, serverOption, serverName.data(), connections, nullptr};
    std::vector<std::string> environment = AudioEnvironment::all();
    std::vector<char*> block;
    for (std::string& each : environment)
        block.push_back(each.data());
    block.push_back(nullptr);
    pid_t child = 0;
    const int spawned = posix_spawnp(&child, program, &actions, nullptr, argv, block.data());
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipe[1]);
    std::string printed;
    char chunk[4096];
    for (ssize_t got; spawned == 0 && (got = ::read(pipe[0], chunk, sizeof chunk)) != 0;)
        if (got > 0)
            printed.append(chunk, size_t(got));
        else if (errno != EINTR)
            break;
    ::close(pipe[0]);
    int status = 0;
    if (spawned == 0)
        while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
        }
    if (spawned != 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return {{"(no client could join)", {}}};
    std::vector<std::pair<std::string, std::vector<std::string>>> ports;
    std::istringstream lines(printed);
    for (std::string line; std::getline(lines, line);) {
        if (line.empty())
            continue;
        if (line[0] != ' ')
            ports.push_back({line, {}});
        else if (!ports.empty())
            ports.back().second.push_back(line.substr(line.find_first_not_of(' ')));
    }
    return ports;
}

// The server's connections to its first playback port.
std::vector<std::string> feedingPlayback(const std::string& server)
{
    for (const auto& [port, connected] : seenOn(server))
        if (port == "system:playback_1" || port == "(no client could join)")
            return port == "system:playback_1" ? connected : std::vector<std::string>{port};
    return {};
}

// The ports of the process's own clients on the server (the studio's device, a probe's).
std::vector<std::string> studioPorts(const std::string& server)
{
    std::vector<std::string> names;
    for (const auto& [port, connected] : seenOn(server))
        if (port.rfind("Oxbane Studio", 0) == 0 || port == "(no client could join)")
            names.push_back(port);
    return names;
}

// The probe programs this process started that have not been reaped, by pid.
std::vector<int> probes()
{
    std::vector<int> running;
    const std::string parent = std::to_string(getpid());
    for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
        std::ifstream stat(entry.path() / "stat");
        std::string line;
        if (!std::getline(stat, line))
            continue;
        // pid (comm) state ppid …
        const size_t close = line.rfind(')');
        const size_t open = line.find('(');
        if (close == std::string::npos || open == std::string::npos)
            continue;
        std::istringstream rest(line.substr(close + 2));
        std::string state, ppid;
        rest >> state >> ppid;
        if (ppid == parent && line.substr(open + 1, close - open - 1) == "oxb-jack-probe")
            running.push_back(std::atoi(line.c_str()));
    }
    return running;
}

int probesRunning() { return int(probes().size()); }

double msSince(std::chrono::steady_clock::time_point from)
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - from).count();
}

// The studio's JACK backend alone, on a private jackd that a test stops (SIGSTOP) as a hung one.
class JackServerStopped : public ::testing::Test {
protected:
    void SetUp() override
    {
        AudioEnvironment::set("JACK_DEFAULT_SERVER", name.c_str());
        AudioEnvironment::set("OXB_AUDIO_BACKENDS", "jack");
        ASSERT_TRUE(server.waitUntilUp()) << "the test's JACK server did not start: " << server.account();
        system.rescanHardware();
        jack = listedDevice(uid);
        ASSERT_NE(jack, nullptr);
        ASSERT_EQ(jack->createIOProcID(&Counter::proc, &counter, proc), kNoError);
    }
    void TearDown() override
    {
        if (jack)
            jack->destroyIOProcID(proc);
        jack.reset();
        server.stop();
        waitFor([&] { return !listed(uid) || !listedDevice(uid)->isAlive(); }, 2000);
        system.rescanHardware();
        AudioEnvironment::set("OXB_AUDIO_BACKENDS", "none");
        AudioEnvironment::set("JACK_DEFAULT_SERVER", std::nullopt);
    }
    const std::string name = "oxb-test-platform-stopped"; // one name in every run (see JackServer)
    const std::string uid = "jack:" + name;
    JackTestServer server{name, {"--no-realtime", "-t", "60000"}, {"-r", "48000", "-p", "256", "-C", "2", "-P", "2"},
                          OXB_TEST_TMP "/jackd-platform-stopped.log"};
    AudioSystem& system = AudioSystem::shared();
    // The server's device, listed, with a client of the test's that no test has started yet.
    std::shared_ptr<AudioDevice> jack;
    Counter counter;
    IOProcID proc = 0;
};

} // namespace

// A server stopped (SIGSTOP, as a hung one) while its client is activated keeps the start inside
// libjack: a caller that stops waiting gets away at once with "not answered", and once the server goes
// on the client's late activation is undone (its ports connected nowhere, its clients never called); a
// stop on a server that stopped answering returns at once; a start after either runs the clients.
TEST_F(JackServerStopped, ACallerStopsWaitingForAStartTheServerKeepsAndItsLateAnswerIsUndone)
{

    server.pause();
    std::atomic<bool> wanted{true};
    std::atomic<Status> started{kNoError - 1};
    std::chrono::steady_clock::time_point givenUpAt{};
    double gotAway = -1;
    std::thread starting([&] {
        const ServerCalls::WaitWhile scope([&] { return wanted.load(); });
        started = jack->start(proc);
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_EQ(started.load(), kNoError - 1) << "the start returned while the server was stopped";
    givenUpAt = std::chrono::steady_clock::now();
    wanted = false;
    starting.join();
    gotAway = msSince(givenUpAt);
    EXPECT_EQ(started.load(), kNotAnswered);
    std::printf("the start given up on returned %.1f ms after its caller stopped waiting\n", gotAway);
    EXPECT_LT(gotAway, 200.0);

    server.resume();
    // The activation's answer comes and is undone: the client ends connected nowhere.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_TRUE(waitFor([&] { return feedingPlayback(name).empty(); }, 5000))
        << "still fed by " << (feedingPlayback(name).empty() ? "" : feedingPlayback(name).front());
    EXPECT_EQ(counter.calls.load(), 0);
    EXPECT_FALSE(jack->isRunning());

    // Started for real, then stopped while the server does not answer.
    ASSERT_EQ(jack->start(proc), kNoError);
    EXPECT_TRUE(waitFor([&] { return counter.calls.load() > 5; }, 3000));
    server.pause();
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
    const auto stopAsked = std::chrono::steady_clock::now();
    EXPECT_EQ(jack->stop(proc), kNoError);
    const double stopTook = msSince(stopAsked);
    std::printf("the stop on a stopped server took %.1f ms\n", stopTook);
    EXPECT_LT(stopTook, 200.0);
    server.resume();
    const int before = counter.calls.load();
    ASSERT_EQ(jack->start(proc), kNoError);
    EXPECT_TRUE(waitFor([&] { return counter.calls.load() > before + 5; }, 3000)) << "no cycle after the server went on";
}

// A server stopped (SIGSTOP) keeps a new client's open: a scan whose caller no longer wants its
// answer gets away, its probe killed, and leaves the server's device listed as it was; a scan for a
// device of another backend never waits for the server at all, nor for the scan it keeps; and the
// last owner of a JACK device that lets it go (its client joined, its cycles run) never waits for
// the server, whose client closes once it goes on.
TEST_F(JackServerStopped, ScansAndADroppedDeviceGetAwayFromAServerThatDoesNotAnswer)
{
    ASSERT_EQ(jack->start(proc), kNoError);
    ASSERT_TRUE(waitFor([&] { return counter.calls.load() > 5; }, 3000));
    ASSERT_FALSE(studioPorts(name).empty());
    // The list's own look at the server that came up is over: its probes come and go until then
    // (none may run between two of them), and one begun after the server stops would be counted
    // with the scans' below.
    ASSERT_TRUE(waitFor([&] { return !system.looksAtServer() && probesRunning() == 0; }, 10000));

    server.pause();
    const Platform::Audio::Test::ResumeLater resume(server, std::chrono::seconds(20));
    // Two scans that join the server, each wanted until told otherwise.
    std::atomic<bool> wanted{true};
    std::atomic<int> scanned{0};
    std::vector<std::thread> scanning;
    for (int k = 0; k < 2; ++k)
        scanning.emplace_back([&] {
            const ServerCalls::WaitWhile scope([&] { return wanted.load(); });
            system.rescanHardware();
            ++scanned;
        });
    EXPECT_TRUE(waitFor([] { return probesRunning() == 2; }, 2000)) << probesRunning() << " probes";
    EXPECT_TRUE(waitFor([&] { return system.unansweredServer(std::chrono::milliseconds(200)).has_value(); }, 2000));
    EXPECT_EQ(scanned.load(), 0) << "a scan returned while the server was stopped";

    auto asked = std::chrono::steady_clock::now();
    system.rescanHardwareFor("alsa:hw:CARD=Box,DEV=0");
    const double otherBackend = msSince(asked);
    std::printf("a scan for another backend's device took %.1f ms beside two scans the server keeps\n", otherBackend);
    EXPECT_LT(otherBackend, 1000.0);

    asked = std::chrono::steady_clock::now();
    wanted = false;
    for (std::thread& t : scanning)
        t.join();
    const double gotAway = msSince(asked);
    std::printf("the scans no longer wanted returned %.1f ms after\n", gotAway);
    EXPECT_LT(gotAway, 1000.0);
    EXPECT_EQ(probesRunning(), 0) << "a probe given up on is still running";
    EXPECT_FALSE(system.unansweredServer(std::chrono::milliseconds(0)).has_value());
    EXPECT_EQ(listedDevice(uid), jack) << "a scan that had no answer from the server changed its device";

    // The device taken out of the list and let go of by its last owner, while its cycles run (the
    // server silent long enough for its stop not to wait).
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
    asked = std::chrono::steady_clock::now();
    system.remove(jack->id());
    jack.reset();
    const double dropped = msSince(asked);
    std::printf("the device dropped on a stopped server let its owner go after %.1f ms\n", dropped);
    EXPECT_LT(dropped, 200.0);

    // Once the server goes on, the dropped device's client closes.
    server.resume();
    const auto resumed = std::chrono::steady_clock::now();
    EXPECT_TRUE(waitFor([&] { return studioPorts(name).empty(); }, 10000)) << "still on the server: " << studioPorts(name).front();
    std::printf("its client left the server %.1f ms after the server went on\n", msSince(resumed));
    EXPECT_EQ(counter.calls.load() > 0, true);
    system.rescanHardware();
    EXPECT_TRUE(listed(uid)) << "the server's device did not come back at the next scan";
}

// What the probe program says of a server, through the reader the scans use: a server that runs is
// its ports, rate, buffer size and latencies; no server at all, none; a server stopped (SIGSTOP)
// keeps the probe until its caller stops waiting, and it is killed then.
TEST_F(JackServerStopped, TheProbeProgramSaysWhatTheServerIsAndIsKilledWhenNoLongerWanted)
{
    ASSERT_FALSE(jackProbeProgram().empty()) << "the probe program is neither beside the test nor in the build";
    // The probes counted below are this test's own: the list looks at the server no more (each
    // probe's client is a change in /dev/shm its watch would look again for, which on a slow run
    // is a probe of its own beside this test's, held by the stopped server).
    AudioEnvironment::set("OXB_AUDIO_BACKENDS", "none");
    const JackProbeAnswer running = probeJackServer(name);
    ASSERT_TRUE(running.answered);
    ASSERT_TRUE(running.server.has_value());
    EXPECT_EQ(running.server->server, name);
    EXPECT_EQ(running.server->rate, 48000);
    EXPECT_EQ(running.server->bufferFrames, 256u);
    EXPECT_EQ(running.server->capture, (std::vector<std::string>{"system:capture_1", "system:capture_2"}));
    EXPECT_EQ(running.server->playback, (std::vector<std::string>{"system:playback_1", "system:playback_2"}));
    EXPECT_EQ(running.server->playbackLatency, 512u) << "the dummy driver's playback latency is two periods";

    const auto looked = std::chrono::steady_clock::now();
    const JackProbeAnswer none = probeJackServer("oxb-test-no-such-server");
    std::printf("a probe where no server runs answered in %.1f ms\n", msSince(looked));
    EXPECT_TRUE(none.answered);
    EXPECT_FALSE(none.server.has_value());

    ASSERT_TRUE(waitFor([&] { return !system.looksAtServer() && probesRunning() == 0; }, 10000));
    server.pause();
    const Platform::Audio::Test::ResumeLater resume(server, std::chrono::seconds(20));
    std::atomic<bool> wanted{true};
    std::atomic<bool> returned{false};
    JackProbeAnswer stopped{true, std::nullopt};
    std::thread probing([&] {
        const ServerCalls::WaitWhile scope([&] { return wanted.load(); });
        stopped = probeJackServer(name);
        returned = true;
    });
    EXPECT_TRUE(waitFor([] { return probesRunning() == 1; }, 2000));
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_FALSE(returned.load()) << "the probe answered while the server was stopped";
    const auto asked = std::chrono::steady_clock::now();
    wanted = false;
    probing.join();
    std::printf("the probe no longer wanted was gone %.1f ms after\n", msSince(asked));
    EXPECT_LT(msSince(asked), 1000.0);
    EXPECT_FALSE(stopped.answered);
    EXPECT_EQ(probesRunning(), 0);
}

// A server stopped (SIGSTOP) past the probe's bound is not answering: said so from the look's first
// probe on, and without a break as the look kills that probe at its bound and asks again; once the
// server goes on, the look's next probe is answered, the server's device is listed as it was, and
// it is said no more.
TEST_F(JackServerStopped, AServerStoppedPastTheProbesBoundIsNotAnsweringUntilItGoesOn)
{
    ASSERT_TRUE(waitFor([&] { return !system.looksAtServer() && probesRunning() == 0; }, 10000));
    server.pause();
    const Platform::Audio::Test::ResumeLater resume(server, std::chrono::seconds(60));
    system.rescanLater();
    ASSERT_TRUE(waitFor([] { return probesRunning() == 1; }, 2000)) << probesRunning() << " probes";
    const int first = probes().front();
    const auto seen = std::chrono::steady_clock::now();
    bool saidThroughout = true;
    const bool askedAgain = waitFor([&] {
        // The probe began before it was seen: a second after it began, it is late.
        if (msSince(seen) >= 1000 && !system.unansweredServer(std::chrono::milliseconds(1000)))
            saidThroughout = false;
        const std::vector<int> running = probes();
        return !running.empty() && std::find(running.begin(), running.end(), first) == running.end();
    }, 30000);
    std::printf("the look's probe of the stopped server was killed and another begun %.1f ms after it was seen\n",
                msSince(seen));
    ASSERT_TRUE(askedAgain) << "the look's probe of a stopped server was never killed";
    EXPECT_TRUE(saidThroughout) << "the server was not said to be not answering all the while";
    EXPECT_TRUE(system.unansweredServer(std::chrono::milliseconds(1000)).has_value());
    EXPECT_TRUE(system.looksAtServer());
    EXPECT_EQ(listedDevice(uid), jack) << "a probe killed at its bound changed the server's device";

    server.resume();
    EXPECT_TRUE(waitFor([&] { return !system.looksAtServer(); }, 10000)) << "the look went on after the server did";
    EXPECT_FALSE(system.unansweredServer(std::chrono::milliseconds(0)).has_value());
    EXPECT_EQ(listedDevice(uid), jack);
}

// The reader of the probe's answer takes only a whole answer, and at most as many ports a side as a
// device carries.
TEST(JackProbeAnswer, OnlyAWholeAnswerReads)
{
    const std::string whole = "rate 44100\nframes 128\ncapture-latency 128\nplayback-latency 256\n"
                              "capture system:capture_1\nplayback system:playback_1\nplayback system:playback 2\nend\n";
    std::string many = "rate 48000\nframes 64\n";
    for (int k = 0; k < OXB_AUDIO_MAX_BUFFERS + 3; ++k)
        many += "capture system:capture_" + std::to_string(k + 1) + "\n";
    many += "end\n";
    struct Case {
        const char* what;
        std::string printed;
        bool reads;
        bool server;
    };
    const Case cases[] = {
        {"a whole answer", whole, true, true},
        {"no server", "none\n", true, false},
        {"cut before its end", whole.substr(0, whole.size() - 4), false, false},
        {"nothing", "", false, false},
        {"no rate", "frames 128\nend\n", false, false},
        {"a rate of 0", "rate 0\nframes 128\nend\n", false, false},
        {"a rate that is not a number", "rate fast\nframes 128\nend\n", false, false},
        {"a word it does not know", "rate 48000\nframes 128\nwho knows\nend\n", false, false},
        {"a port with no name", "rate 48000\nframes 128\ncapture \nend\n", false, false},
        {"lines after its end", "rate 48000\nframes 128\nend\nrate 1\n", false, false},
        {"more ports than a device carries", many, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto read = readJackProbeAnswer(c.printed, "box");
        ASSERT_EQ(read.has_value(), c.reads);
        if (!read)
            continue;
        ASSERT_EQ(read->has_value(), c.server);
    }
    const auto read = readJackProbeAnswer(whole, "box");
    ASSERT_TRUE(read && *read);
    const JackServerInfo& info = **read;
    EXPECT_EQ(info.server, "box");
    EXPECT_EQ(info.rate, 44100);
    EXPECT_EQ(info.bufferFrames, 128u);
    EXPECT_EQ(info.captureLatency, 128u);
    EXPECT_EQ(info.playbackLatency, 256u);
    EXPECT_EQ(info.capture, std::vector<std::string>{"system:capture_1"});
    EXPECT_EQ(info.playback, (std::vector<std::string>{"system:playback_1", "system:playback 2"}));
    EXPECT_EQ((*readJackProbeAnswer(many, "box"))->capture.size(), size_t(OXB_AUDIO_MAX_BUFFERS));
}

namespace {

// The JACK backend alone, joining the server named, while it lives; no backend and the default
// server after it, the list scanned again.
struct JackAlone {
    explicit JackAlone(const std::string& name) : uid("jack:" + name)
    {
        AudioEnvironment::set("JACK_DEFAULT_SERVER", name.c_str());
        AudioEnvironment::set("OXB_AUDIO_BACKENDS", "jack");
        AudioSystem::shared().rescanHardware();
    }
    ~JackAlone()
    {
        AudioEnvironment::set("OXB_AUDIO_BACKENDS", "none");
        AudioSystem::shared().rescanHardware();
        AudioEnvironment::set("JACK_DEFAULT_SERVER", std::nullopt);
    }
    JackAlone(const JackAlone&) = delete;
    JackAlone& operator=(const JackAlone&) = delete;
    const std::string uid;
};

} // namespace

// A JACK server started while the process runs joins the device list, and leaves it when it quits;
// the list's listeners hear of both, and nobody scans by hand.
TEST(HardwareWatch, AJackServerStartedLaterJoinsTheListAndLeavesItWhenItStops)
{
    const std::string name = "oxb-test-platform-plug"; // one name in every run (see JackServer)
    const JackAlone alone(name);
    const std::string& uid = alone.uid;
    auto& system = AudioSystem::shared();
    ASSERT_FALSE(listed(uid));
    ListWatch watch;
    ASSERT_EQ(system.addDeviceListListener(&ListWatch::heard, &watch), kNoError);

    JackTestServer server(name, {"--no-realtime", "-t", "60000"}, {"-r", "48000", "-p", "256", "-C", "2", "-P", "2"},
                          OXB_TEST_TMP "/jackd-platform-plug.log");
    // A server that cannot start (the machine's JACK registry full, say) ends: that wakes the
    // wait too, instead of leaving it to wait for a list change that never comes.
    bool ended = false;
    std::thread reaper([&] {
        server.reap();
        std::lock_guard guard(watch.lock);
        ended = true;
        watch.told.notify_all();
    });
    watch.until([&] { return listed(uid) || ended; });
    if (!listed(uid)) {
        reaper.join();
        system.removeDeviceListListener(&ListWatch::heard, &watch);
        FAIL() << "the test's JACK server ended before it joined the list: " << server.account();
    }

    server.terminate();
    reaper.join();
    watch.until([&] { return !listed(uid); });
    // The list changes before its listeners are called (on another thread): a busy machine may show
    // the change first.
    EXPECT_GE(watch.callsOnce(2, std::chrono::seconds(10)), 2);

    system.removeDeviceListListener(&ListWatch::heard, &watch);
}

namespace {

// A stand-in for the probe program: a shell script of the test's, named as the probe is (its
// process is counted with the probes), that runs `body` and then never ends.
std::filesystem::path standInProbe(const std::string& folder, const std::string& body)
{
    const std::filesystem::path made = std::filesystem::path(OXB_TEST_TMP) / folder;
    std::filesystem::create_directories(made);
    const std::filesystem::path program = made / "oxb-jack-probe";
    // `exit` after it: a shell may run its script's last command in its own place.
    const std::string text = "#!/bin/sh\n" + body + "sleep 1000000\nexit 1\n";
    // Closed on every exec: a probe the list spawns meanwhile, holding it open for writing, would keep
    // the script from running (ETXTBSY) for as long as it lives.
    const int file = ::open(program.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0700);
    EXPECT_GE(file, 0) << program << ": " << std::strerror(errno);
    EXPECT_EQ(::write(file, text.data(), text.size()), ssize_t(text.size()));
    EXPECT_EQ(::fchmod(file, 0700), 0);
    ::close(file);
    return program;
}

// The device of `uid` the list has, once it has one that is not `other` and not lost.
std::shared_ptr<AudioDevice> listedOtherThan(const std::string& uid, const std::shared_ptr<AudioDevice>& other,
                                             std::chrono::seconds limit)
{
    std::shared_ptr<AudioDevice> found;
    waitFor([&] {
        found = listedDevice(uid);
        return found && found != other && found->isAlive();
    }, int(std::chrono::milliseconds(limit).count()));
    return found && found != other && found->isAlive() ? found : nullptr;
}

} // namespace

// A probe that hangs, whether after its answer or without ever giving one, holds the list's look at
// the server for its bound at most: a server started while such a probe holds the look is listed
// once it is over, and so is one restarted while it holds the look again. The answer of a probe that
// hangs after it is taken at once; the looks are asked for by the server's socket alone.
TEST(HardwareWatch, AServerStartedOrRestartedBesideAProbeThatHangsIsListed)
{
    const std::filesystem::path real = jackProbeProgram();
    ASSERT_FALSE(real.empty()) << "the probe program is neither beside the test nor in the build";
    // The studio's own probe again once the test is over, however it ends.
    const struct OwnProbeAfter {
        ~OwnProbeAfter() { standInJackProbe({}); }
    } ownProbeAfter;
    const std::string name = "oxb-test-platform-hung-probe"; // one name in every run (see JackServer)
    const JackAlone alone(name);
    const std::string& uid = alone.uid;
    auto& system = AudioSystem::shared();
    ASSERT_FALSE(listed(uid));

    struct Case {
        const char* what;
        std::filesystem::path holding; // the probe while the server starts or stops
        std::filesystem::path after;   // the probe once the server is there
        bool answers;                  // `holding` answers (and then hangs)
    };
    const std::filesystem::path hangsAfter = standInProbe("probe-hangs-after-its-answer", "'" + real.string() + "' $$ \"$2\"\n");
    const std::filesystem::path neverAnswers = standInProbe("probe-never-answers", "");
    const Case cases[] = {
        {"a probe that hangs after its answer", hangsAfter, hangsAfter, true},
        {"a probe that never answers", neverAnswers, real, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::optional<JackTestServer> server;
        const auto startServer = [&] {
            server.reset();
            server.emplace(name, std::vector<std::string>{"--no-realtime"},
                           std::vector<std::string>{"-r", "48000", "-p", "256", "-C", "2", "-P", "2"},
                           OXB_TEST_TMP "/jackd-platform-hung-probe.log");
        };
        // The list's look, held by the probe where it never answers, while the server comes.
        const auto holdTheLook = [&] {
            standInJackProbe(c.holding);
            if (!c.answers)
                ASSERT_TRUE(waitFor([] { return probesRunning() == 1; }, 10000)) << probesRunning() << " probes";
            standInJackProbe(c.after);
        };
        ASSERT_TRUE(waitFor([&] { return !system.looksAtServer() && probesRunning() == 0; }, 10000));

        standInJackProbe(c.holding);
        system.rescanLater();
        ASSERT_NO_FATAL_FAILURE(holdTheLook());
        const auto started = std::chrono::steady_clock::now();
        startServer();
        const std::shared_ptr<AudioDevice> first = listedOtherThan(uid, nullptr, std::chrono::seconds(60));
        std::printf("%s: a server started beside it was listed %.1f ms after its start\n", c.what, msSince(started));
        ASSERT_NE(first, nullptr) << "the server started was never listed: " << server->account();
        ASSERT_TRUE(waitFor([&] { return !system.looksAtServer() && probesRunning() == 0; }, 10000))
            << probesRunning() << " probes left running";

        // Restarted: stopped (its device lost, its socket gone) and started again under the same name.
        standInJackProbe(c.holding);
        const auto restarted = std::chrono::steady_clock::now();
        server->stop();
        ASSERT_NO_FATAL_FAILURE(holdTheLook());
        startServer();
        const std::shared_ptr<AudioDevice> second = listedOtherThan(uid, first, std::chrono::seconds(60));
        std::printf("%s: the server restarted was listed again %.1f ms after its stop\n", c.what, msSince(restarted));
        ASSERT_NE(second, nullptr) << "the server restarted was never listed again: " << server->account();
        EXPECT_FALSE(first->isAlive()) << "the stopped server's device lives on";
        EXPECT_TRUE(waitFor([&] { return !system.looksAtServer() && probesRunning() == 0; }, 10000))
            << probesRunning() << " probes left running";
        server->stop();
    }
}

namespace {

// An ALSA configuration of its own, so no sound card is needed: PCMs that take exactly n channels
// (a `multi` over a `null` slave), and three interfaces described with hints, as a user's
// configuration or a card's own would describe them.
std::string multiChannelPcm(const std::string& name, int channels)
{
    std::string bindings;
    for (int c = 0; c < channels; ++c)
        bindings += "        " + std::to_string(c) + " { slave a channel " + std::to_string(c) + " }\n";
    return "pcm." + name + " {\n    type multi\n    slaves.a { pcm { type null } channels " + std::to_string(channels)
         + " }\n    bindings {\n" + bindings + "    }\n}\n";
}

std::string interfacesConfiguration()
{
    return multiChannelPcm("two", 2) + multiChannelPcm("eight", 8) + multiChannelPcm("eighteen", 18)
         + multiChannelPcm("twenty", 20)
         + "pcm.box2 { type asym playback.pcm \"two\" capture.pcm \"two\" "
           "hint { show on description \"Two Box\" } }\n"
           "pcm.box8 { type asym playback.pcm \"eight\" capture.pcm \"eight\" "
           "hint { show on description \"Eight Box\nUSB audio, eight channels\" } }\n"
           "pcm.desk { type asym playback.pcm \"twenty\" capture.pcm \"eighteen\" "
           "hint { show on description \"Big Desk\" } }\n";
}

} // namespace

// Every interface the ALSA configuration names is a device of its own, with its name, its input and
// output channel counts and its rates, and opens with its own channel counts.
TEST(AlsaInterfaces, EachPcmTheConfigurationNamesIsADeviceWithItsOwnChannels)
{
    const std::string folder = "/tmp/oxb-alsa-" + std::to_string(getpid());
    mkdir(folder.c_str(), 0755);
    const std::string path = folder + "/asound.conf";
    {
        FILE* file = fopen(path.c_str(), "w");
        ASSERT_NE(file, nullptr);
        const std::string text = interfacesConfiguration();
        fwrite(text.data(), 1, text.size(), file);
        fclose(file);
    }
    AudioEnvironment::set("ALSA_CONFIG_PATH", path.c_str());

    struct Expected {
        const char* uid;
        const char* name;
        uint32_t inputs, outputs;
    };
    const Expected expected[] = {{"alsa:box2", "Two Box", 2, 2},
                                 {"alsa:box8", "Eight Box", 8, 8},
                                 {"alsa:desk", "Big Desk", 18, 20}};
    const auto found = AlsaDevice::probeAll();
    std::vector<std::string> uids;
    for (const auto& device : found) {
        std::string uid;
        device->uid(uid);
        uids.push_back(uid);
    }
    EXPECT_EQ(uids, (std::vector<std::string>{"alsa:box2", "alsa:box8", "alsa:desk"})) << "the list, in the configuration's order";
    for (const Expected& e : expected) {
        const auto device = std::find_if(found.begin(), found.end(), [&](const auto& d) {
            std::string uid;
            d->uid(uid);
            return uid == e.uid;
        });
        ASSERT_NE(device, found.end()) << e.uid;
        std::string name;
        (*device)->name(name);
        EXPECT_EQ(name, e.name);
        std::vector<uint32_t> in, out;
        (*device)->streamConfiguration(Scope::input, in);
        (*device)->streamConfiguration(Scope::output, out);
        EXPECT_EQ(in, std::vector<uint32_t>{e.inputs}) << e.uid;
        EXPECT_EQ(out, std::vector<uint32_t>{e.outputs}) << e.uid;
        std::vector<RateRange> rates;
        (*device)->availableNominalSampleRates(rates);
        ASSERT_FALSE(rates.empty()) << e.uid;
        EXPECT_EQ(rates.front().minimum, 44100) << e.uid;
        EXPECT_EQ(rates.back().minimum, 192000) << e.uid;
    }

    // The desk runs with its 18 inputs and 20 outputs in one cycle.
    const auto desk = std::find_if(found.begin(), found.end(), [](const auto& d) {
        std::string uid;
        d->uid(uid);
        return uid == "alsa:desk";
    });
    ASSERT_NE(desk, found.end());
    Counter counter;
    IOProcID proc = 0;
    ASSERT_EQ((*desk)->createIOProcID(&Counter::proc, &counter, proc), kNoError);
    // The null slave takes each period at once and keeps no clock; the device keeps its rate by the
    // clock instead, as a card would: twelve cycles from the start take at least nine periods. Timed
    // from the start, not from a later cycle: a loop woken late catches up on the periods it owes
    // by running its next cycles at once, as it should, so a stretch begun at a late cycle can be
    // shorter than its periods on a busy machine while the rate kept from the start is exact.
    const auto began = std::chrono::steady_clock::now();
    ASSERT_EQ((*desk)->start(proc), kNoError);
    while (counter.calls.load() < 12)
        std::this_thread::yield();
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    (*desk)->destroyIOProcID(proc);
    double rate = 0;
    (*desk)->nominalSampleRate(rate);
    EXPECT_GE(seconds, 9 * double(counter.frames.load()) / rate) << counter.frames.load() << " frames a cycle";
    EXPECT_EQ(counter.inputs.load(), 1u) << "one interleaved input buffer";
    EXPECT_EQ(counter.inputChannels.load(), 18u);
    EXPECT_EQ(counter.outputChannels.load(), 20u);
    AudioEnvironment::set("ALSA_CONFIG_PATH", std::nullopt);
    std::remove(path.c_str());
    rmdir(folder.c_str());
}

// A server stopped (SIGSTOP) while the watch looks at it keeps the look's probe, not the watch: an
// interface that appears meanwhile (a PCM added to the ALSA configuration, the watch told as a card's
// nodes or the Interface screen's refresh tell it) is listed within the cards' own scan time, and the
// server's device stays listed as it was; once the server goes on, the look answers and it still is.
TEST_F(JackServerStopped, AnInterfaceThatAppearsWhileTheServerIsStoppedIsListedAtOnce)
{
    const std::string folder = "/tmp/oxb-alsa-stopped-" + std::to_string(getpid());
    mkdir(folder.c_str(), 0755);
    const std::string path = folder + "/asound.conf";
    const auto configure = [&](const std::string& text) {
        std::ofstream(path, std::ios::trunc) << text;
    };
    const std::string box2 = multiChannelPcm("two", 2)
                           + "pcm.box2 { type asym playback.pcm \"two\" capture.pcm \"two\" hint { show on description \"Two Box\" } }\n";
    configure(box2);
    AudioEnvironment::set("ALSA_CONFIG_PATH", path.c_str());
    AudioEnvironment::set("OXB_AUDIO_BACKENDS", "jack,alsa");
    system.rescanHardware();
    ASSERT_TRUE(listed("alsa:box2"));
    ASSERT_TRUE(waitFor([&] { return !system.looksAtServer() && probesRunning() == 0; }, 10000));

    server.pause();
    const Platform::Audio::Test::ResumeLater resume(server, std::chrono::seconds(15));
    // The watch looks at the server, which keeps the probe.
    system.rescanLater();
    EXPECT_TRUE(waitFor([] { return probesRunning() == 1; }, 2000)) << probesRunning() << " probes";
    std::this_thread::sleep_for(std::chrono::milliseconds(300));

    configure(box2 + multiChannelPcm("eight", 8)
              + "pcm.box8 { type asym playback.pcm \"eight\" capture.pcm \"eight\" hint { show on description \"Eight Box\" } }\n");
    const auto appeared = std::chrono::steady_clock::now();
    system.rescanLater();
    const bool seen = waitFor([] { return listed("alsa:box8"); }, 20000);
    const double took = msSince(appeared);
    std::printf("an interface that appeared while the server was stopped was listed after %.1f ms\n", took);
    EXPECT_TRUE(seen);
    EXPECT_LT(took, 1000.0) << "the watch waited for the stopped server";
    EXPECT_EQ(listedDevice(uid), jack) << "a scan without the server's answer changed its device";

    server.resume();
    EXPECT_TRUE(waitFor([] { return probesRunning() == 0; }, 10000)) << "the look's probe never answered";
    EXPECT_EQ(listedDevice(uid), jack);
    EXPECT_TRUE(listed("alsa:box8"));

    AudioEnvironment::set("ALSA_CONFIG_PATH", std::nullopt);
    AudioEnvironment::set("OXB_AUDIO_BACKENDS", "jack");
    std::remove(path.c_str());
    rmdir(folder.c_str());
}

// Three threads at the loader's turn, in the order that lost the start its bound: the device list's
// probes one after another, a JACK client's open that a stopped server keeps (it holds the turn, and
// says it waits on a server only once it has it), and a card's start asked behind them. The start
// takes the turn from the open that hangs within the turn's bound, whoever looked at the turn first:
// 50 starts, each within 1.5 s, the server kept stopped for 2 s each time.
TEST(LoadingTurn, AStartBehindAProbeAndAHungJackOpenTakesItsTurnWithinTheBound)
{
    auto null = AlsaDevice::probe("null");
    if (!null)
        GTEST_SKIP() << "no ALSA null device";
    const std::string name = "oxb-test-platform-turn"; // one name in every run (see JackServer)
    JackTestServer server{name, {"--no-realtime", "-t", "60000"}, {"-r", "48000", "-p", "256", "-C", "2", "-P", "2"},
                          OXB_TEST_TMP "/jackd-platform-turn.log"};
    ASSERT_TRUE(server.waitUntilUp()) << "the test's JACK server did not start: " << server.account();
    const JackProbeAnswer found = probeJackServer(name);
    ASSERT_TRUE(found.answered && found.server) << server.account();
    Counter counter;
    IOProcID proc = 0;
    ASSERT_EQ(null->createIOProcID(&Counter::proc, &counter, proc), kNoError);

    std::vector<double> starts;
    for (int trial = 0; trial < 50; ++trial) {
        SCOPED_TRACE("trial " + std::to_string(trial));
        server.pause();
        const Platform::Audio::Test::ResumeLater resume(server, std::chrono::seconds(20));
        std::atomic<bool> scanning{true};
        std::thread probes([&] {
            while (scanning.load())
                AlsaDevice::probe("null");
        });
        // The probes hold the turn now and then; the open asks for it among them, the start after.
        std::this_thread::sleep_for(std::chrono::milliseconds(trial % 5));
        std::shared_ptr<JackDevice> joining = JackDevice::join(*found.server);
        std::this_thread::sleep_for(std::chrono::microseconds(200 * (trial % 7)));
        const auto asked = std::chrono::steady_clock::now();
        const Status started = null->start(proc);
        starts.push_back(msSince(asked));
        scanning = false;
        probes.join();
        EXPECT_EQ(started, kNoError);
        EXPECT_LT(starts.back(), 1500.0) << "the start waited for the open the server keeps";
        // Kept stopped for 2 s in all: a start that waited for the open waits that long.
        std::this_thread::sleep_for(std::chrono::milliseconds(std::max(0, 2000 - int(starts.back()))));
        null->stop(proc);
        server.resume();
        joining.reset();
        JackDevice::callsGivenEnd(std::chrono::seconds(10));
    }
    null->destroyIOProcID(proc);
    std::sort(starts.begin(), starts.end());
    std::printf("50 starts behind a probe and a hung JACK open: median %.1f ms, longest %.1f ms\n", starts[starts.size() / 2],
                starts.back());
}

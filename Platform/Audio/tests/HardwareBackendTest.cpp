#include "Platform/Audio/AlsaDevice.h"
#include "Platform/Audio/AudioSystem.h"
#include "Platform/Audio/JackDevice.h"
#include "Platform/Audio/ServerCalls.h"
#include "Platform/Audio/tests/JackTestServer.h"

#include <gtest/gtest.h>
#include <jack/jack.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <condition_variable>
#include <csignal>
#include <fcntl.h>
#include <functional>
#include <cstdlib>
#include <mutex>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

using namespace Platform::Audio;
using Platform::Audio::Test::JackTestServer;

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
        setenv("JACK_DEFAULT_SERVER", name_.c_str(), 1);
        ASSERT_TRUE(server_.waitUntilUp()) << "the test's JACK server did not start: " << server_.account();
    }
    void TearDown() override
    {
        server_.stop();
        unsetenv("JACK_DEFAULT_SERVER");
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
};

bool listed(const std::string& uid)
{
    auto& system = AudioSystem::shared();
    for (DeviceID id : system.devices()) {
        std::string each;
        if (auto device = system.device(id); device && device->uid(each) == kNoError && each == uid)
            return true;
    }
    return false;
}

} // namespace

namespace {

// The server's connections to its first playback port, as another client of it sees them.
std::vector<std::string> feedingPlayback(const std::string& server)
{
    std::vector<std::string> names;
    jack_status_t why;
    jack_client_t* look = jack_client_open("look", JackOptions(JackNoStartServer | JackServerName), &why, server.c_str());
    if (!look)
        return {"(no client could join)"};
    if (jack_port_t* port = jack_port_by_name(look, "system:playback_1"))
        if (const char** feeding = jack_port_get_all_connections(look, port)) {
            for (const char** p = feeding; *p; ++p)
                names.emplace_back(*p);
            jack_free(feeding);
        }
    jack_client_close(look);
    return names;
}

} // namespace

// A server stopped (SIGSTOP, as a hung one) while its client is activated keeps the start inside
// libjack: a caller that stops waiting gets away at once with "not answered", and once the server goes
// on the client's late activation is undone (its ports connected nowhere, its clients never called); a
// stop on a server that stopped answering returns at once; a start after either runs the clients.
TEST(JackServerStopped, ACallerStopsWaitingForAStartTheServerKeepsAndItsLateAnswerIsUndone)
{
    const std::string name = "oxb-test-platform-stopped"; // one name in every run (see JackServer)
    setenv("JACK_DEFAULT_SERVER", name.c_str(), 1);
    setenv("OXB_AUDIO_BACKENDS", "jack", 1);
    JackTestServer server(name, {"--no-realtime", "-t", "60000"}, {"-r", "48000", "-p", "256", "-C", "2", "-P", "2"},
                          OXB_TEST_TMP "/jackd-platform-stopped.log");
    ASSERT_TRUE(server.waitUntilUp()) << "the test's JACK server did not start: " << server.account();
    auto& system = AudioSystem::shared();
    system.rescanHardware();
    std::shared_ptr<AudioDevice> jack;
    for (DeviceID id : system.devices()) {
        std::string uid;
        if (system.device(id)->uid(uid) == kNoError && uid == "jack:" + name)
            jack = system.device(id);
    }
    ASSERT_NE(jack, nullptr);
    Counter counter;
    IOProcID proc = 0;
    ASSERT_EQ(jack->createIOProcID(&Counter::proc, &counter, proc), kNoError);
    const auto since = [](std::chrono::steady_clock::time_point from) {
        return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - from).count();
    };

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
    gotAway = since(givenUpAt);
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
    const double stopTook = since(stopAsked);
    std::printf("the stop on a stopped server took %.1f ms\n", stopTook);
    EXPECT_LT(stopTook, 200.0);
    server.resume();
    const int before = counter.calls.load();
    ASSERT_EQ(jack->start(proc), kNoError);
    EXPECT_TRUE(waitFor([&] { return counter.calls.load() > before + 5; }, 3000)) << "no cycle after the server went on";
    jack->destroyIOProcID(proc);

    server.stop();
    waitFor([&] { return !jack->isAlive(); }, 2000);
    system.rescanHardware();
    setenv("OXB_AUDIO_BACKENDS", "none", 1);
    unsetenv("JACK_DEFAULT_SERVER");
}

// A JACK server started while the process runs joins the device list, and leaves it when it quits;
// the list's listeners hear of both, and nobody scans by hand.
TEST(HardwareWatch, AJackServerStartedLaterJoinsTheListAndLeavesItWhenItStops)
{
    const std::string name = "oxb-test-platform-plug"; // one name in every run (see JackServer)
    const std::string uid = "jack:" + name;
    setenv("JACK_DEFAULT_SERVER", name.c_str(), 1);
    setenv("OXB_AUDIO_BACKENDS", "jack", 1);
    auto& system = AudioSystem::shared();
    system.rescanHardware();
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
        setenv("OXB_AUDIO_BACKENDS", "none", 1);
        unsetenv("JACK_DEFAULT_SERVER");
        FAIL() << "the test's JACK server ended before it joined the list: " << server.account();
    }

    server.terminate();
    reaper.join();
    watch.until([&] { return !listed(uid); });
    EXPECT_GE(watch.calls, 2);

    system.removeDeviceListListener(&ListWatch::heard, &watch);
    setenv("OXB_AUDIO_BACKENDS", "none", 1);
    unsetenv("JACK_DEFAULT_SERVER");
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
    setenv("ALSA_CONFIG_PATH", path.c_str(), 1);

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
    unsetenv("ALSA_CONFIG_PATH");
    std::remove(path.c_str());
    rmdir(folder.c_str());
}

// A JACK server's buffer size belongs to every program on it: the studio follows it, changes it only
// when the user picks a size in the settings' audio pane, and puts the server's own size back when
// it quits. Against a private `jackd -d dummy -p 128`, read with jack_bufsize as any user would, and
// heard by a client of the test's own as the server takes each new size.

#include "DiskSyncWatch.h"
#include "StudioTestSupport.h"
#include "VirtualRig.h"

#include "OxbaneStudio/Views/Controls/StudioMenu.h"
#include "OxbaneStudio/Views/Settings/AudioSettings.h"
#include "Platform/Audio/AudioSystem.h"
#include "Platform/Audio/tests/JackTestServer.h"
#include "RuruvavOzed/Song/WAVFile.h"
#include "WriteBackSeam.h"

#include <QAction>
#include <QMenu>
#include <QProcess>
#include <QRegularExpression>

#include <gtest/gtest.h>
#include <jack/jack.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <iterator>
#include <map>
#include <memory>
#include <mutex>
#include <numeric>
#include <sstream>
#include <thread>
#include <sched.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace OxbaneStudio;
using Platform::Audio::Test::JackTestServer;
namespace fs = std::filesystem;

namespace {

// What jack_bufsize says the server's buffer is; 0 when it cannot say, within a minute.
int serverFrames()
{
    QProcess tool;
    tool.start(QStringLiteral("jack_bufsize"), {});
    if (!tool.waitForFinished(60'000)) {
        tool.kill();
        tool.waitForFinished(-1);
        ADD_FAILURE() << "jack_bufsize did not answer within a minute";
        return 0;
    }
    const QString said = QString::fromLocal8Bit(tool.readAllStandardOutput());
    const QRegularExpressionMatch number = QRegularExpression(QStringLiteral("(\\d+)")).match(said);
    return number.hasMatch() ? number.captured(1).toInt() : 0;
}

// The test's own client on the server, told of every buffer size the server takes: a new size
// reaches the server through its request thread and driver restart, which a loaded machine can hold
// up for long, and the server tells its clients when it has it.
class BufferWatch {
public:
    explicit BufferWatch(const std::string& server)
    {
        jack_status_t why;
        client_ = jack_client_open("buffer-watch", JackOptions(JackNoStartServer | JackServerName), &why, server.c_str());
        if (!client_)
            return;
        jack_set_buffer_size_callback(client_, &BufferWatch::told, this);
        // Only an active client hears of the server's changes; without a process callback it plays
        // no part in the server's cycles.
        if (jack_activate(client_) != 0) {
            jack_client_close(client_);
            client_ = nullptr;
            return;
        }
        std::lock_guard guard(lock_);
        if (sizes_.empty())
            sizes_.push_back(int(jack_get_buffer_size(client_)));
    }
    ~BufferWatch()
    {
        if (client_) {
            jack_deactivate(client_);
            jack_client_close(client_);
        }
    }
    BufferWatch(const BufferWatch&) = delete;
    BufferWatch& operator=(const BufferWatch&) = delete;

    bool joined() const { return client_ != nullptr; }

    // The server's buffer once it is `wanted` frames. The bound is against a hang only: the size it
    // last had then.
    int framesOnceAt(int wanted)
    {
        std::unique_lock guard(lock_);
        changed_.wait_for(guard, std::chrono::minutes(5), [&] { return !sizes_.empty() && sizes_.back() == wanted; });
        return sizes_.empty() ? 0 : sizes_.back();
    }

    // The sizes the server has had since the watch joined, for a failure's message.
    std::string sizes()
    {
        std::lock_guard guard(lock_);
        std::string text;
        for (const int frames : sizes_)
            text += (text.empty() ? "" : ", ") + std::to_string(frames);
        return "the server's buffer sizes since the test joined: " + text;
    }

private:
    static int told(jack_nframes_t frames, void* self)
    {
        auto* watch = static_cast<BufferWatch*>(self);
        {
            std::lock_guard guard(watch->lock_);
            watch->sizes_.push_back(int(frames));
        }
        watch->changed_.notify_all();
        return 0;
    }

    jack_client_t* client_ = nullptr;
    std::mutex lock_;
    std::condition_variable changed_;
    std::vector<int> sizes_;
};

// The studio's own account of its device, for a failure's message.
std::string deviceState(const AppModel& model)
{
    return "engine open: " + std::string(model.engine.isOpen() ? "yes" : "no") + ", engine buffer "
           + std::to_string(model.engine.bufferFrames()) + ", device error: " + model.deviceError.value_or("none")
           + ", message: " + model.message;
}

// Until the song's interface is open: on a server the open runs off the window's thread, and the
// loop takes its outcome in.
bool opened(AppModel& model)
{
    return StudioTest::until([&] { return model.device && model.engine.isOpen(); });
}

// What the server's log says went wrong: its own late cycles (the driver woke after a period was
// due, so every client lost it) and, per client, the cycles it had not finished when the next one
// began (woken too late, or still running).
struct ServerAccount {
    int driverLate = 0;
    std::map<std::string, int> clientLate;

    // The cycles the clients whose names begin with `name` had not finished.
    int late(const std::string& name) const
    {
        int n = 0;
        for (const auto& [client, count] : clientLate)
            if (client.rfind(name, 0) == 0)
                n += count;
        return n;
    }
};

ServerAccount readServerLog(const fs::path& log)
{
    ServerAccount account;
    std::ifstream in(log);
    const std::string client = "JackEngine::XRun: client = ";
    for (std::string line; std::getline(in, line);) {
        if (line.find("JackTimedDriver::Process XRun") != std::string::npos)
            ++account.driverLate;
        else if (const size_t at = line.find(client); at != std::string::npos) {
            const size_t from = at + client.size();
            const size_t to = line.find(" was not finished", from);
            if (to != std::string::npos)
                ++account.clientLate[line.substr(from, to - from)];
        }
    }
    return account;
}

// One histogram of the device's cycle times as "≤2 µs: n" steps, empty buckets left out.
std::string histogram(const Platform::Audio::CycleTimes::Histogram& counts)
{
    std::string text;
    for (int k = 0; k < Platform::Audio::CycleTimes::kBuckets; ++k) {
        if (counts[k] == 0)
            continue;
        const bool last = k == Platform::Audio::CycleTimes::kBuckets - 1;
        text += (text.empty() ? "" : ", ") + std::string(last ? ">" : "<") + std::to_string(1u << (last ? k - 1 : k))
                + " µs: " + std::to_string(counts[k]);
    }
    return text;
}

// The page faults and the times the kernel took the core away from this process's real-time
// threads (the JACK client's): what a late cycle would show if memory or the core were the cause.
std::string realTimeThreads()
{
    std::string text;
    for (const auto& task : fs::directory_iterator("/proc/self/task")) {
        std::ifstream stat(task.path() / "stat");
        std::string line;
        std::getline(stat, line);
        const size_t close = line.rfind(')');
        if (close == std::string::npos)
            continue;
        std::istringstream fields(line.substr(close + 2));
        std::vector<std::string> f{std::istream_iterator<std::string>(fields), {}};
        // From the state (field 3): minflt 10, majflt 12, policy 41.
        if (f.size() < 39 || f[38] == "0")
            continue;
        std::ifstream status(task.path() / "status");
        std::string forced;
        for (std::string l; std::getline(status, l);)
            if (l.rfind("nonvoluntary_ctxt_switches:", 0) == 0)
                forced = l.substr(l.find(':') + 1);
        text += "thread " + task.path().filename().string() + ": minor faults " + f[7] + ", major faults " + f[9]
                + ", preempted" + forced + " times; ";
    }
    return text;
}

// Real-time scheduling, as a user's server has it, only when asked (OXB_JACK_REALTIME=1): a test
// machine may not grant it.
//
// The server waits for a client's activation (and deactivation, and a new buffer size) to reach its
// graph for ten client timeouts only, and without -t that timeout is two periods: 53 ms here. A busy
// machine that kept the server's thread off a core that long made the studio's jack_activate fail.
// With a minute's timeout the server waits for the graph change itself; a late client still shows in
// its log as late.
std::vector<std::string> serverOptions()
{
    return {std::getenv("OXB_JACK_REALTIME") ? "--realtime" : "--no-realtime", "-t", "60000"};
}

const std::vector<std::string> dummyDriver{"-r", "48000", "-p", "128", "-C", "4", "-P", "2"};

struct JackBuffer : ::testing::Test {
    std::string server = "oxb-test-studio"; // one name in every run (see JackTestServer)
    fs::path serverLog = StudioTest::scratch("jack-server") / "jackd.log";
    JackTestServer jackd{server, serverOptions(), dummyDriver, serverLog};
    std::unique_ptr<BufferWatch> sizes;

    void SetUp() override
    {
        setenv("JACK_DEFAULT_SERVER", server.c_str(), 1);
        ASSERT_TRUE(jackd.waitUntilUp()) << "the test's JACK server did not start: " << jackd.account();
        sizes = std::make_unique<BufferWatch>(server);
        ASSERT_TRUE(sizes->joined()) << "the test's own client could not join its JACK server: " << jackd.account();
        setenv("OXB_AUDIO_BACKENDS", "jack", 1);
        Platform::Audio::AudioSystem::shared().rescanHardware();
    }

    void TearDown() override
    {
        // The studio's client, and the test's own, leave the server before the server stops: libjack
        // can hang closing a client whose server went away before the client heard of it (a loaded
        // machine delays the news).
        setenv("OXB_AUDIO_BACKENDS", "none", 1);
        Platform::Audio::AudioSystem::shared().rescanHardware();
        sizes.reset();
        jackd.stop();
        unsetenv("JACK_DEFAULT_SERVER");
    }

    // The song at `folder` open on this server, its first track armed alone on the first input.
    void openArmedOnTheFirstInput(AppModel& model, const fs::path& folder)
    {
        model.window.alert = [](const AppModel::Alert&) { return true; };
        model.openSong(folder);
        ASSERT_TRUE(opened(model)) << deviceState(model);
        const int64_t track = model.doc->song.tracks.front().id;
        model.setInput(track, 0);
        model.arm(track, false);
    }

    // A fresh song in the scratch folder `scratch` that plays on this server.
    fs::path songOnTheServer(const std::string& scratch, const std::string& name, int bufferFrames = 0)
    {
        const fs::path folder = StudioTest::scratch(scratch) / (name + ".talvek");
        auto document = StudioTest::makeSong(folder, name);
        document.song.deviceUID = "jack:" + server;
        if (bufferFrames > 0)
            document.song.bufferFrames = bufferFrames;
        document.save();
        return folder;
    }
};

TEST_F(JackBuffer, TheStudioFollowsTheServerAndPutsBackTheSizeItWasAskedFor)
{
    ASSERT_EQ(serverFrames(), 128);
    const fs::path folder = songOnTheServer("jack-buffer", "Jack", 256); // a size a song made elsewhere may carry

    {
        StudioTest::Studio studio;
        AppModel& model = *studio.model;
        model.openSong(folder);
        ASSERT_TRUE(opened(model)) << deviceState(model);
        ASSERT_EQ(model.device->uid, "jack:" + server);
        EXPECT_EQ(model.engine.bufferFrames(), 128);
        EXPECT_EQ(serverFrames(), 128) << "opening a song changed the server";
        model.terminate();
        EXPECT_EQ(serverFrames(), 128);
    }

    // The user picks 256 frames in the settings' audio pane: the server follows, until the studio quits.
    StudioTest::Studio studio;
    AppModel& model = *studio.model;
    model.openSong(folder);
    ASSERT_TRUE(opened(model)) << deviceState(model);
    AudioSettings pane(model);
    auto* picker = pane.findChild<StudioMenu*>(QStringLiteral("BufferPicker"));
    ASSERT_NE(picker, nullptr);
    QMenu menu;
    picker->buildMenu(menu);
    QAction* size = StudioTest::menuItem(menu, QStringLiteral("256 frames"));
    ASSERT_NE(size, nullptr);
    size->trigger();
    EXPECT_TRUE(opened(model)) << deviceState(model);
    EXPECT_EQ(model.engine.bufferFrames(), 256) << deviceState(model);
    EXPECT_EQ(sizes->framesOnceAt(256), 256) << sizes->sizes() << "; " << deviceState(model);
    EXPECT_EQ(serverFrames(), 256);
    model.terminate(); // what quitting (the menu, SIGTERM) runs
    EXPECT_EQ(sizes->framesOnceAt(128), 128) << sizes->sizes();
    EXPECT_EQ(serverFrames(), 128);
}

// A JACK server started while the studio runs shows in its device list, and goes from it when it
// quits: the studio hears of both from the platform's watch, nobody scans by hand.
TEST(JackHotPlug, TheStudiosDeviceListFollowsAServerStartedAndStoppedWhileItRuns)
{
    const std::string server = "oxb-test-studio-plug"; // one name in every run (see JackTestServer)
    const std::string uid = "jack:" + server;
    setenv("JACK_DEFAULT_SERVER", server.c_str(), 1);
    setenv("OXB_AUDIO_BACKENDS", "jack", 1);
    StudioTest::Studio studio;
    AppModel& model = *studio.model;
    model.refreshDevices();
    const auto listed = [&] {
        return std::any_of(model.devices.begin(), model.devices.end(),
                           [&](const RuruvavOzed::AudioDeviceInfo& info) { return info.uid == uid; });
    };
    ASSERT_FALSE(listed());

    JackTestServer jackd(server, {"--no-realtime", "-t", "60000"}, dummyDriver,
                         StudioTest::scratch("jack-hot-plug") / "jackd.log");
    // A server that cannot start ends (JACK's registry of servers is full when eight servers of
    // other names ended without leaving it, for one), and the wait with it.
    EXPECT_TRUE(StudioTest::waitFor(listed, [&] { return jackd.ended(); }))
        << "the test's JACK server ended before the studio saw it: " << jackd.account();

    jackd.stop();
    EXPECT_TRUE(StudioTest::waitFor([&] { return !listed(); }));
    setenv("OXB_AUDIO_BACKENDS", "none", 1);
    unsetenv("JACK_DEFAULT_SERVER");
}

// A song whose server is not running opens on another interface in its place, and says so; the
// server started while the song is open takes the song back, said as an interface connecting is.
// Never under a take: one running goes on where it began, whole, and the song goes back once it has
// stopped. The song's file names its own interface all along, never the stand-in.
TEST(JackHotPlug, ASongPlayingElsewhereGoesBackToItsServerOnceTheServerStarts)
{
    const std::string server = "oxb-test-studio-back"; // one name in every run (see JackTestServer)
    const std::string uid = "jack:" + server;
    struct Case {
        const char* what;
        bool recording;
    };
    for (const Case& c : {Case{"nothing running", false}, Case{"a take running", true}}) {
        SCOPED_TRACE(c.what);
        setenv("JACK_DEFAULT_SERVER", server.c_str(), 1);
        setenv("OXB_AUDIO_BACKENDS", "jack", 1);
        Platform::Audio::AudioSystem::shared().rescanHardware();
        const std::string scratch = c.recording ? "jack-back-take" : "jack-back";
        const fs::path folder = StudioTest::scratch(scratch) / "Back.talvek";
        auto document = StudioTest::makeSong(folder, "Back");
        document.song.deviceUID = uid;
        document.save();
        StudioTest::Studio studio;
        AppModel& model = *studio.model;
        model.window.alert = [](const AppModel::Alert&) { return true; };
        auto tick = [&] {
            studio.clock->advance(AppModel::tickInterval);
            model.onTick();
        };
        model.openSong(folder);
        ASSERT_TRUE(opened(model)) << deviceState(model);
        const std::string standIn = model.device->name;
        ASSERT_NE(model.device->uid, uid);
        EXPECT_EQ(model.message, "JACK (" + server + ") is not connected: the song plays on " + standIn + ".");
        if (c.recording) {
            const int64_t track = model.doc->song.tracks.front().id;
            model.setInput(track, 0);
            model.arm(track, false);
            model.record();
            ASSERT_TRUE(StudioTest::waitFor([&] { return model.isRecording && model.recordStart; })) << model.message;
        }

        JackTestServer jackd(server, {"--no-realtime", "-t", "60000"}, dummyDriver,
                             StudioTest::scratch(scratch + "-server") / "jackd.log");
        const auto listed = [&] {
            return std::any_of(model.devices.begin(), model.devices.end(),
                               [&](const RuruvavOzed::AudioDeviceInfo& info) { return info.uid == uid; });
        };
        ASSERT_TRUE(StudioTest::waitFor(listed, [&] { return jackd.ended(); }))
            << "the test's JACK server ended before the studio saw it: " << jackd.account();
        if (c.recording) {
            // A second of the take's ticks with the server listed: the take goes on where it began.
            const int64_t listedAt = model.engine.position();
            StudioTest::waitFor([&] {
                tick();
                return model.engine.position() >= listedAt + 48000 || !model.isRecording;
            });
            EXPECT_TRUE(model.isRecording) << model.message;
            EXPECT_EQ(model.device->name, standIn);
            EXPECT_NE(model.message, "JACK (" + server + ") connected.");
            const int64_t recorded = model.engine.position() - *model.recordStart - model.doc->song.compensationSamples;
            ASSERT_TRUE(StudioTest::stopAndTakeIn(model));
            ASSERT_EQ(model.doc->song.takes.size(), 1u) << model.message;
            EXPECT_GE(model.doc->song.takes[0].lengthSamples, recorded) << "the take did not end where it was stopped";
        }
        // The open waits for the server's answer: a minute is for a loaded machine.
        EXPECT_TRUE(StudioTest::waitUntil([&] {
            tick();
            return (model.device && model.device->uid == uid && model.engine.isOpen()) || jackd.ended();
        })) << deviceState(model);
        ASSERT_TRUE(model.device && model.device->uid == uid) << deviceState(model);
        EXPECT_EQ(model.device->name, "JACK (" + server + ")");
        EXPECT_EQ(model.message, "JACK (" + server + ") connected.");
        // It plays there: the server calls the studio's client.
        const auto open = Platform::Audio::AudioSystem::shared().device(model.device->id);
        ASSERT_TRUE(open);
        const uint64_t cycles = open->cycleTimes().cycles;
        EXPECT_TRUE(StudioTest::waitFor([&] { return open->cycleTimes().cycles >= cycles + 10; }, [&] { return jackd.ended(); }));
        model.waitForWrites();
        EXPECT_EQ(RuruvavOzed::SongDocument::open(folder).song.deviceUID, uid) << "the song took the stand-in as its own";
        model.terminate();
        setenv("OXB_AUDIO_BACKENDS", "none", 1);
        Platform::Audio::AudioSystem::shared().rescanHardware();
        jackd.stop();
    }
    unsetenv("JACK_DEFAULT_SERVER");
}

// Another program's JACK client that is late now and then: every fiftieth cycle it works for a
// period and a half, until it has missed `wanted` cycles. It counts the cycles it missed (the
// server's frame clock moved while it worked) and the xrun notices the server sent it.
struct LateNeighbour {
    jack_client_t* client = nullptr;
    int wanted = 12;
    uint64_t cycles = 0;
    std::atomic<int> missed{0}, heard{0};

    static int process(jack_nframes_t frames, void* self)
    {
        auto* n = static_cast<LateNeighbour*>(self);
        const jack_nframes_t began = jack_last_frame_time(n->client);
        if (n->missed.load() < n->wanted && ++n->cycles % 50 == 0)
            usleep(useconds_t(frames * 1500000.0 / jack_get_sample_rate(n->client)));
        if (jack_last_frame_time(n->client) != began)
            n->missed.fetch_add(1);
        return 0;
    }
    static int xrun(void* self)
    {
        static_cast<LateNeighbour*>(self)->heard.fetch_add(1);
        return 0;
    }
};

// The server tells every client of every late cycle, whoever's it was. The studio's takes count
// only the cycles the studio lost: its own late ones (the server's log names it) and the ones the
// server itself lost (its driver woke late); a neighbour's lateness is not the studio's dropout.
TEST_F(JackBuffer, ANeighboursLateCyclesAreNotTheStudiosDropouts)
{
    const fs::path folder = songOnTheServer("jack-neighbour", "Next");
    StudioTest::Studio studio;
    AppModel& model = *studio.model;
    model.openSong(folder);
    ASSERT_TRUE(opened(model)) << deviceState(model);
    const auto device = Platform::Audio::AudioSystem::shared().device(model.device->id);
    ASSERT_TRUE(device);

    const ServerAccount before = readServerLog(serverLog);
    const uint64_t counted = model.engine.xruns();
    const Platform::Audio::CycleTimes start = device->cycleTimes();
    LateNeighbour neighbour;
    neighbour.client = jack_client_open("neighbour", JackNoStartServer, nullptr);
    ASSERT_NE(neighbour.client, nullptr);
    jack_set_process_callback(neighbour.client, &LateNeighbour::process, &neighbour);
    jack_set_xrun_callback(neighbour.client, &LateNeighbour::xrun, &neighbour);
    ASSERT_EQ(jack_activate(neighbour.client), 0);
    // Until the neighbour has missed its cycles and heard the server tell of them (the studio's
    // client hears the same notices), then a few more of the studio's cycles.
    StudioTest::waitFor([&] { return neighbour.missed.load() >= neighbour.wanted && neighbour.heard.load() >= neighbour.wanted; });
    jack_deactivate(neighbour.client);
    jack_client_close(neighbour.client);
    const uint64_t cyclesNow = device->cycleTimes().cycles;
    StudioTest::waitFor([&] { return device->cycleTimes().cycles >= cyclesNow + 20; });

    const uint64_t studioCounted = model.engine.xruns() - counted;
    const ServerAccount after = readServerLog(serverLog);
    const int neighbourLate = after.late("neighbour") - before.late("neighbour");
    const int studioLate = after.late("Oxbane Studio") - before.late("Oxbane Studio");
    const int serverLate = after.driverLate - before.driverLate;
    ASSERT_GE(neighbourLate, neighbour.wanted / 2) << "the server did not see the neighbour late";
    // A loaded machine makes the studio late too; each such cycle is one the server names. Half the
    // neighbour's is room for the studio's own misses the server names no one for (while the
    // neighbour still works on a cycle, the server checks only the first one it misses).
    EXPECT_LE(studioCounted, uint64_t(studioLate + serverLate + neighbourLate / 2))
        << "the studio counted " << studioCounted << "; the server's log: the neighbour was late " << neighbourLate
        << " times, the studio " << studioLate << ", the server itself " << serverLate;

    // The JACK client times every cycle against the server's clock.
    const Platform::Audio::CycleTimes times = device->cycleTimes().since(start);
    EXPECT_GT(times.cycles, 0u);
    EXPECT_EQ(std::accumulate(times.wake.begin(), times.wake.end(), uint64_t(0)), times.cycles);
    model.terminate();
}

// A client of the test's own that plays a count, one step a sample, into the studio's first input:
// a take holds every sample it was given exactly when its values count up without a gap. Asked
// to, it also plays the server's frame clock, counted the same way, into another input: a take of
// that one holds every frame of the server's exactly when it counts up without a gap.
//
// It can keep a log of its own calls (`keepCalls` before `start`): where its count stood as each
// began, the frame time it wrote into the clock, and the frame time once it was done. Its own
// misses show there: a call that read a frame time the one before it had read already was called
// for the cycle before, after the server began the next, so the clock it played skipped one
// cycle's frame times and then gave the next cycle's twice, although the server lost nothing.
struct CountingFeeder {
    static constexpr int64_t wrap = int64_t(1) << 22;
    struct Call {
        int64_t played = 0;  // the count's first value in this call
        uint32_t frame = 0;  // the frame time it wrote into the clock, read as it began
        uint32_t after = 0;  // the frame time once it was done
    };
    jack_client_t* client = nullptr;
    jack_port_t* out = nullptr;
    jack_port_t* clock = nullptr;
    std::atomic<int64_t> played{0};
    std::vector<Call> calls;
    std::atomic<size_t> logged{0};

    void keepCalls(size_t most) { calls.assign(most, {}); }

    static int process(jack_nframes_t frames, void* self)
    {
        auto* feeder = static_cast<CountingFeeder*>(self);
        const jack_nframes_t at = jack_last_frame_time(feeder->client);
        auto* samples = static_cast<float*>(jack_port_get_buffer(feeder->out, frames));
        const int64_t first = feeder->played.load(std::memory_order_relaxed);
        int64_t n = first;
        for (jack_nframes_t k = 0; k < frames; ++k, ++n)
            samples[k] = float(n % wrap) / 8388608.0f;
        if (feeder->clock) {
            auto* ticks = static_cast<float*>(jack_port_get_buffer(feeder->clock, frames));
            for (jack_nframes_t k = 0; k < frames; ++k)
                ticks[k] = float((int64_t(at) + k) % wrap) / 8388608.0f;
        }
        if (const size_t i = feeder->logged.load(std::memory_order_relaxed); i < feeder->calls.size()) {
            feeder->calls[i] = {first, at, jack_last_frame_time(feeder->client)};
            feeder->logged.store(i + 1, std::memory_order_release);
        }
        feeder->played.store(n, std::memory_order_release);
        return 0;
    }
    static int64_t countOf(float sample) { return int64_t(std::llround(double(sample) * 8388608.0)); }

    // The count into every port of the studio's client called `studioPort`, the server's clock
    // into every one called `clockPort` when one is named.
    bool start(const std::string& studioPort, const std::string& clockPort = {})
    {
        client = jack_client_open("counting-feeder", JackNoStartServer, nullptr);
        if (!client)
            return false;
        out = jack_port_register(client, "out", JACK_DEFAULT_AUDIO_TYPE, JackPortIsOutput, 0);
        if (!clockPort.empty())
            clock = jack_port_register(client, "clock", JACK_DEFAULT_AUDIO_TYPE, JackPortIsOutput, 0);
        jack_set_process_callback(client, &CountingFeeder::process, this);
        if (!out || (!clockPort.empty() && !clock) || jack_activate(client) != 0)
            return false;
        return connect(out, studioPort) && (!clock || connect(clock, clockPort));
    }
    bool connect(jack_port_t* from, const std::string& studioPort)
    {
        const char** ports = jack_get_ports(client, ("Oxbane Studio.*:" + studioPort).c_str(), nullptr, JackPortIsInput);
        bool connected = false;
        for (const char** p = ports; p && *p; ++p)
            connected = jack_connect(client, jack_port_name(from), *p) == 0 || connected;
        jack_free(ports);
        return connected;
    }
    ~CountingFeeder()
    {
        if (client) {
            jack_deactivate(client);
            jack_client_close(client);
        }
    }
};

// A busy loop on every core for as long as it lives, each at the lowest priority (nice 19), as a
// build beside the studio runs: every core is taken whenever nothing else wants it.
struct BusyCores {
    std::atomic<bool> quit{false};
    std::vector<std::thread> loops;
    BusyCores()
    {
        for (unsigned core = 0; core < std::max(1u, std::thread::hardware_concurrency()); ++core)
            loops.emplace_back([this] {
                setpriority(PRIO_PROCESS, pid_t(syscall(SYS_gettid)), 19);
                volatile uint64_t spin = 0;
                while (!quit.load(std::memory_order_relaxed))
                    spin = spin + 1;
            });
    }
    ~BusyCores()
    {
        quit = true;
        for (std::thread& loop : loops)
            loop.join();
    }
};

// Another program's client that only watches the server's frame clock: the cycles whose frame time
// is not the last one's plus its length are jumps of the clock.
// Asked to (`keepFrames` before `start`), it keeps the frame time of each of its calls.
struct ClockWatch {
    jack_client_t* client = nullptr;
    std::atomic<int64_t> jumps{0};
    jack_nframes_t next = 0;
    bool seen = false;
    std::vector<uint32_t> frames;
    std::atomic<size_t> logged{0};

    void keepFrames(size_t most) { frames.assign(most, 0); }

    static int process(jack_nframes_t length, void* self)
    {
        auto* w = static_cast<ClockWatch*>(self);
        const jack_nframes_t now = jack_last_frame_time(w->client);
        if (w->seen && now != w->next)
            w->jumps.fetch_add(1);
        w->seen = true;
        w->next = now + length;
        if (const size_t i = w->logged.load(std::memory_order_relaxed); i < w->frames.size()) {
            w->frames[i] = now;
            w->logged.store(i + 1, std::memory_order_release);
        }
        return 0;
    }
    bool start()
    {
        client = jack_client_open("clock-watch", JackNoStartServer, nullptr);
        if (!client)
            return false;
        jack_set_process_callback(client, &ClockWatch::process, this);
        return jack_activate(client) == 0;
    }
    ~ClockWatch()
    {
        if (client) {
            jack_deactivate(client);
            jack_client_close(client);
        }
    }
};

// A take recorded on a disk whose every write-back and sync of the song's files takes 2 s, with
// every core busy and the server held for a moment (its driver wakes late, as a busy machine does
// to a server without real-time scheduling): the take holds what the studio's cycles recorded, up
// to the stop, and every cycle the studio missed is counted; the time the server was held, whose
// frames come late but come, is not a dropout of its own. The jumps of the server's clock another
// client saw meanwhile are printed beside the count.
TEST_F(JackBuffer, ATakeOnASlowDiskAndABusyMachineKeepsWhatItWasGivenAndCountsOnlyWhatItLost)
{
    const fs::path folder = songOnTheServer("jack-take", "Take");
    StudioTest::Studio studio;
    AppModel& model = *studio.model;
    ASSERT_NO_FATAL_FAILURE(openArmedOnTheFirstInput(model, folder));
    CountingFeeder feeder;
    ASSERT_TRUE(feeder.start("in_1")) << "the test's client could not reach the studio's first input";
    ClockWatch watch;
    ASSERT_TRUE(watch.start());
    const auto device = Platform::Audio::AudioSystem::shared().device(model.device->id);
    ASSERT_TRUE(device);
    model.waitForWrites();

    const std::string watched = folder.string();
    std::strncpy(DiskSyncWatch::folder, watched.c_str(), sizeof DiskSyncWatch::folder - 1);
    DiskSyncWatch::syncSlownessMs = 2000;
    DiskSyncWatch::armed = true;
    const WriteBackSeam slowWriteBack(folder, std::chrono::milliseconds(2000));
    int64_t playedAtStop = 0, jumps = 0;
    {
        const BusyCores busy;
        const int64_t jumpsBefore = watch.jumps.load();
        model.record();
        ASSERT_TRUE(model.isRecording) << model.message;
        StudioTest::outlast(1500);
        jackd.pause();
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        const uint64_t cyclesBefore = device->cycleTimes().cycles;
        jackd.resume();
        while (device->cycleTimes().cycles < cyclesBefore + 3)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        StudioTest::outlast(2500);
        playedAtStop = feeder.played.load();
        model.stop();
        ASSERT_TRUE(StudioTest::until([&] { return !model.takesFinishing(); }));
        jumps = watch.jumps.load() - jumpsBefore;
    }
    // What the cycles recorded: from the punch-in at the song's start to where the stop left the
    // transport, less the round trip taken off the take's front.
    const int64_t recorded = model.engine.position() - model.doc->song.compensationSamples;
    DiskSyncWatch::armed = false;
    DiskSyncWatch::syncSlownessMs = 300;

    ASSERT_EQ(model.doc->song.takes.size(), 1u) << model.message;
    const RuruvavOzed::Take take = model.doc->song.takes[0];
    const std::vector<float> samples = RuruvavOzed::WAVFile::read(model.doc->audioURL() / take.file).channels.at(0);
    ASSERT_FALSE(samples.empty());
    EXPECT_EQ(int64_t(samples.size()), take.lengthSamples);
    // Where the count skips, the studio missed the server's cycles (its own were late).
    int64_t gaps = 0;
    for (size_t k = 1; k < samples.size(); ++k)
        gaps += CountingFeeder::countOf(samples[k]) != (CountingFeeder::countOf(samples[k - 1]) + 1) % CountingFeeder::wrap;
    const int64_t last = CountingFeeder::countOf(samples.back());
    const double kept = double(samples.size()) / double(recorded);
    std::cout << "take: " << samples.size() << " samples of the " << recorded << " recorded (" << kept * 100
              << " %), " << gaps << " cycles missed, " << take.dropouts << " dropouts; the feeder played "
              << playedAtStop % CountingFeeder::wrap - last << " more before the stop; the server's clock jumped "
              << jumps << " times; \"" << model.message << "\"\n";
    EXPECT_GE(kept, 0.999);
    EXPECT_GE(take.dropouts, gaps) << "cycles the studio missed went uncounted";
    // The stop's own cycle and the one the server was running may come after the stop was read.
    EXPECT_GE(last, playedAtStop % CountingFeeder::wrap - 4 * 128) << "the take ended before the stop";
    const std::string said = take.dropouts < 1 ? "Take recorded."
                             : "⚠︎ That take had " + std::to_string(take.dropouts) + " dropout" +
                                   (take.dropouts == 1 ? "" : "s") + " — it is flagged; record it again or delete it.";
    EXPECT_EQ(model.message, said);
    model.terminate();
}

// The figure for a recording on a JACK server, measured by hand rather than in CI (it takes five
// minutes of real time and wants a quiet machine): four armed tracks record for
// OXB_JACK_RECORD_SECONDS (300 by default) on the private dummy server while JACK's own jack_rec
// records the same four ports for as long, on the core after the studio's, so the two are measured
// on the same server at the same time. It prints what the server's log says each of them missed
// and the studio device's account of its cycles (a histogram of wake, work and CPU times). Pin the
// studio to a core of its own, the server keeps the others:
//   OXB_JACK_REALTIME=1 taskset -c 7 OxbaneStudio_studio_tests --gtest_also_run_disabled_tests --gtest_filter='JackBuffer.DISABLED_FourArmedTracksRecordWithoutADropout'
TEST_F(JackBuffer, DISABLED_FourArmedTracksRecordWithoutADropout)
{
    const char* asked = std::getenv("OXB_JACK_RECORD_SECONDS");
    const int64_t seconds = asked ? std::max(1, std::atoi(asked)) : 300;
    const fs::path folder = songOnTheServer("jack-record", "Four");
    StudioTest::Studio studio;
    AppModel& model = *studio.model;
    model.window.alert = [](const AppModel::Alert&) { return true; };
    model.openSong(folder);
    ASSERT_TRUE(opened(model)) << deviceState(model);
    for (std::int64_t input = 1; input < 4; ++input)
        model.addRow(input, false);
    for (const RuruvavOzed::Track& track : std::vector<RuruvavOzed::Track>(model.doc->song.tracks))
        model.arm(track.id, true);
    ASSERT_EQ(model.doc->song.tracks.size(), 4u);

    cpu_set_t mine;
    CPU_ZERO(&mine);
    sched_getaffinity(0, sizeof mine, &mine);
    int last = -1;
    for (int core = 0; core < CPU_SETSIZE; ++core)
        if (CPU_ISSET(core, &mine))
            last = core;
    const pid_t recorder = fork();
    if (recorder == 0) {
        const int devnull = open("/dev/null", O_WRONLY);
        dup2(devnull, 1);
        dup2(devnull, 2);
        if (CPU_COUNT(&mine) < sysconf(_SC_NPROCESSORS_ONLN)) {
            cpu_set_t next;
            CPU_ZERO(&next);
            CPU_SET((last + 1) % int(sysconf(_SC_NPROCESSORS_ONLN)), &next);
            sched_setaffinity(0, sizeof next, &next);
        }
        const std::string take = (folder.parent_path() / "jack_rec.wav").string();
        const std::string length = std::to_string(seconds);
        execlp("jack_rec", "jack_rec", "-f", take.c_str(), "-d", length.c_str(), "-b", "24", "system:capture_1",
               "system:capture_2", "system:capture_3", "system:capture_4", static_cast<char*>(nullptr));
        _exit(127);
    }
    ASSERT_GT(recorder, 0);

    const auto device = Platform::Audio::AudioSystem::shared().device(model.device->id);
    ASSERT_TRUE(device);
    // OXB_JACK_AUDIO_CORE_ALONE=1: the studio's other threads (and those they start) move to the
    // core after jack_rec's, so only the real-time one keeps the pinned core.
    if (std::getenv("OXB_JACK_AUDIO_CORE_ALONE") && CPU_COUNT(&mine) < sysconf(_SC_NPROCESSORS_ONLN)) {
        cpu_set_t away;
        CPU_ZERO(&away);
        CPU_SET((last + 2) % int(sysconf(_SC_NPROCESSORS_ONLN)), &away);
        for (const auto& task : fs::directory_iterator("/proc/self/task")) {
            const pid_t tid = std::stoi(task.path().filename().string());
            if (sched_getscheduler(tid) == SCHED_OTHER)
                sched_setaffinity(tid, sizeof away, &away);
        }
    }
    const ServerAccount before = readServerLog(serverLog);
    const Platform::Audio::CycleTimes start = device->cycleTimes();
    model.record();
    ASSERT_TRUE(model.isRecording) << model.message;
    const int64_t until = *model.recordStart + seconds * 48000;
    StudioTest::waitFor([&] {
        studio.clock->advance(AppModel::tickInterval);
        model.onTick();
        return model.engine.position() >= until;
    }, [&] { return !model.isRecording; });
    const Platform::Audio::CycleTimes times = device->cycleTimes().since(start);
    ASSERT_TRUE(StudioTest::stopAndTakeIn(model));
    model.onTick();
    int status = 0;
    waitpid(recorder, &status, 0);
    const ServerAccount after = readServerLog(serverLog);
    auto late = [&](const std::string& name) { return after.late(name) - before.late(name); };
    std::cout << "recorded " << seconds << " s on 4 tracks: \"" << model.message << "\"; xruns the engine counted: "
              << model.engine.xruns() << "; take lengths:";
    for (const RuruvavOzed::Take& take : model.doc->song.takes)
        std::cout << " " << take.lengthSamples;
    std::cout << "\nthe server's log: its own late cycles " << after.driverLate - before.driverLate
              << "; the studio's unfinished cycles " << late("Oxbane Studio") << "; jack_rec's " << late("jackrec")
              << " (jack_rec exited " << (WIFEXITED(status) ? WEXITSTATUS(status) : -1) << ")"
              << "\nthe studio's cycles: " << times.cycles << ", " << times.late << " lost late; "
              << times.waited << " waited, " << times.preempted << " were preempted, " << times.faults
              << " page faults"
              << "\n  woken after the cycle began: " << histogram(times.wake) << " (longest "
              << times.longestWake / 1000 << " µs)\n  clients' calls by the clock: " << histogram(times.work)
              << " (longest " << times.longestWork / 1000 << " µs)\n  in CPU time: " << histogram(times.cpu)
              << " (longest " << times.longestCpu / 1000 << " µs)\n" << realTimeThreads() << std::endl;
    EXPECT_EQ(model.doc->song.takes.size(), 4u);
    EXPECT_EQ(model.message.find("dropout"), std::string::npos) << model.message;
    EXPECT_EQ(model.engine.xruns(), 0u);
    model.terminate();
}

// A take of the feeder's two inputs read against the feeder's own log of its calls. Each sample's
// count names the feeder's call that played it, and the clock beside it must be the frame time that
// call wrote, plus the sample's place in it. The feeder's own misses are its calls that re-read the
// frame time the call before had read: that call before was for the cycle before, called after the
// server had begun the next, so the clock it played skips its own cycle's frame times and gives the
// next cycle's twice, where the server lost nothing. Read with each call put at the cycle it was
// for, the take must hold no cycle twice, and the places it misses are the places it lost: cycles
// the server's clock jumped over (no client was called), cycles the feeder was not called for
// either (the studio's input waits on it), and calls of the feeder's the take holds nothing of.
struct RampProof {
    int64_t missing = 0;          // places where the clock's ramp as recorded skips
    int64_t twice = 0;            // places where it repeats (steps back or stands)
    int64_t feederMisses = 0;     // the feeder's calls in the take's span that re-read the frame time
    int64_t twiceAtAMiss = 0;     // places held twice that begin such a call
    int64_t lostFrames = 0;       // the server's frames the take misses, each call at its own cycle
    int64_t lost = 0;             // the places it misses so
    int64_t noneCalled = 0;       // of those: cycles no client was called for (the clock jumped)
    int64_t feederNotCalled = 0;  // cycles another client was called for, not the feeder
    int64_t feederCalled = 0;     // calls of the feeder's the take holds nothing of (its count skips)
    int64_t cycleTwice = 0;       // places where a cycle comes again, each call at its own cycle
    int64_t lostAtTheEnds = 0;    // places lost within the take's first or last four cycles
    int64_t lostInARow = 0;       // places lost one cycle or less after the last one lost
    int64_t countTwice = 0;       // places where the count repeats: a call recorded twice
    int64_t notAsWritten = 0;     // samples whose clock is not what the call their count names wrote
    std::vector<std::string> odd; // the first few places no account explains, for a failure

    void add(const RampProof& o)
    {
        missing += o.missing, twice += o.twice, feederMisses += o.feederMisses, twiceAtAMiss += o.twiceAtAMiss;
        lostFrames += o.lostFrames, lost += o.lost, noneCalled += o.noneCalled, feederNotCalled += o.feederNotCalled;
        feederCalled += o.feederCalled, cycleTwice += o.cycleTwice, countTwice += o.countTwice;
        lostAtTheEnds += o.lostAtTheEnds, lostInARow += o.lostInARow;
        notAsWritten += o.notAsWritten;
    }

    // `count` and `clock` the two takes, sample for sample; `playedNear` the feeder's count near
    // the take's first sample (within half the count's wrap); `calls` the feeder's log; `watched`
    // the frame times another client was called at, in order.
    static RampProof of(const std::vector<float>& count, const std::vector<float>& clock, int64_t playedNear,
                        const std::vector<CountingFeeder::Call>& calls, const std::vector<uint32_t>& watched)
    {
        constexpr int64_t wrap = CountingFeeder::wrap;
        RampProof p;
        if (count.empty() || count.size() != clock.size() || calls.size() < 3) {
            p.odd.push_back("the takes or the log are empty or of other lengths");
            return p;
        }
        auto forward = [](int64_t from, int64_t to) { return ((to - from) % wrap + wrap) % wrap; };
        auto note = [&](std::string what) {
            if (p.odd.size() < 12)
                p.odd.push_back(std::move(what));
        };
        // The count unwrapped: the feeder's own count, from which its call is found.
        const int64_t first = CountingFeeder::countOf(count[0]);
        int64_t played = playedNear + forward(playedNear, first);
        if (played - playedNear > wrap / 2)
            played -= wrap;
        auto callOf = [&](int64_t n) -> int64_t {
            const auto after = std::upper_bound(calls.begin(), calls.end(), n,
                                                [](int64_t v, const CountingFeeder::Call& c) { return v < c.played; });
            return int64_t(after - calls.begin()) - 1;
        };
        const int64_t lastCall = int64_t(calls.size()) - 1; // its length is not known yet
        auto length = [&](int64_t i) { return calls[size_t(i + 1)].played - calls[size_t(i)].played; };
        auto rereads = [&](int64_t i) {
            return i > 0 && i <= lastCall && calls[size_t(i)].frame == calls[size_t(i - 1)].frame;
        };
        // The frame time of the cycle a call was for: each call after it that read the same frame
        // time puts it a cycle earlier.
        auto cycleOf = [&](int64_t i) {
            int64_t at = int64_t(calls[size_t(i)].frame);
            for (int64_t j = i + 1; rereads(j); ++j)
                at -= length(j - 1);
            return at;
        };
        const int64_t firstCall = callOf(played);
        int64_t call = firstCall, last = -1;
        std::optional<int64_t> before; // the cycle frame time of the sample before
        std::optional<size_t> lastLost; // the sample after the last place lost
        for (size_t k = 0; k < count.size(); ++k) {
            bool countSkipped = false;
            if (k > 0) {
                const int64_t step = forward(CountingFeeder::countOf(count[k - 1]), CountingFeeder::countOf(count[k]));
                if (step == 0 || step > wrap / 2) {
                    ++p.countTwice;
                    played -= (step == 0 ? 0 : wrap - step);
                    note("the count repeats at sample " + std::to_string(k));
                } else {
                    countSkipped = step != 1;
                    played += step;
                }
            }
            call = callOf(played);
            if (call < 0 || call >= lastCall || played - calls[size_t(call)].played >= length(call)) {
                ++p.notAsWritten;
                note("sample " + std::to_string(k) + "'s count is in no call of the log");
                continue;
            }
            last = call;
            const CountingFeeder::Call& c = calls[size_t(call)];
            const int64_t written = (int64_t(c.frame) + played - c.played) % wrap;
            const int64_t heard = CountingFeeder::countOf(clock[k]);
            if (heard != written) {
                ++p.notAsWritten;
                note("sample " + std::to_string(k) + ": clock " + std::to_string(heard) + ", the feeder wrote " +
                     std::to_string(written));
            }
            const bool begins = played == c.played;
            if (k > 0) {
                const int64_t step = forward(CountingFeeder::countOf(clock[k - 1]), heard);
                if (step == 0 || step > wrap / 2) {
                    ++p.twice;
                    if (begins && rereads(call))
                        ++p.twiceAtAMiss;
                    else
                        note("held twice at sample " + std::to_string(k) + ", frame time " + std::to_string(heard) +
                             ", where the feeder's call did not re-read its frame time");
                } else if (step != 1) {
                    ++p.missing;
                }
            }
            const int64_t at = cycleOf(call) + played - c.played;
            if (before && at <= *before) {
                ++p.cycleTwice;
                note("the cycle at frame " + std::to_string(at) + " comes again at sample " + std::to_string(k));
            } else if (before && at != *before + 1) {
                ++p.lost;
                p.lostFrames += at - *before - 1;
                const uint32_t skipped = uint32_t(*before + 1);
                const char* why = "no client was called";
                if (countSkipped)
                    ++p.feederCalled, why = "the feeder's call is not in the take";
                else if (std::binary_search(watched.begin(), watched.end(), skipped))
                    ++p.feederNotCalled, why = "the feeder was not called";
                else
                    ++p.noneCalled;
                const size_t cycle = size_t(length(call));
                if (k < 4 * cycle || count.size() - k <= 4 * cycle) {
                    ++p.lostAtTheEnds;
                    note("lost " + std::to_string(at - *before - 1) + " frames before sample " + std::to_string(k) +
                         " of " + std::to_string(count.size()) + ": " + why);
                }
                p.lostInARow += lastLost && k - *lastLost <= cycle;
                lastLost = k;
            }
            before = at;
        }
        for (int64_t i = firstCall + 1; i <= last; ++i)
            p.feederMisses += rereads(i);
        return p;
    }
};

// The take table, measured by hand rather than in CI (it wants every core busy for minutes):
// OXB_JACK_TAKES takes (10 unless set) of OXB_JACK_TAKE_SECONDS seconds (4) on the private dummy
// server, every core the test may use busy at the lowest priority (pin it with taskset to the cores
// to load). A client of the test's plays two counts into the studio's first two inputs, each
// recorded on a track of its own: its own count, one step a frame it played, and the server's frame
// clock; it keeps a log of its calls, and another client one of the frame times it was called at.
// Each row says the dropouts the take said; the places the clock's ramp misses and holds twice as
// recorded; the feeder's own misses (its calls that re-read the frame time of the call before) and
// how many of the places held twice begin one; the places the take lost, each of the feeder's calls
// put at the cycle it was for (see RampProof), and of those the ones no client was called for, the
// ones another client was called for but not the feeder, and the feeder's calls the take holds
// nothing of; cycles the take holds twice; the places lost within its first or last four cycles and
// those lost a cycle or less after the one before; the jumps of the server's clock another client
// saw; and what the message line said. The take must hold every sample as the feeder wrote it and
// no cycle twice, each place held twice must begin a miss of the feeder's, and the dropouts said
// must be the places lost. With OXB_JACK_REALTIME=1 the server runs with real-time scheduling.
TEST_F(JackBuffer, DISABLED_TheTakeTableOnBusyCores)
{
    const char* askedTakes = std::getenv("OXB_JACK_TAKES");
    const char* askedSeconds = std::getenv("OXB_JACK_TAKE_SECONDS");
    const int takes = askedTakes ? std::max(1, std::atoi(askedTakes)) : 10;
    const int seconds = askedSeconds ? std::max(1, std::atoi(askedSeconds)) : 4;
    const fs::path folder = songOnTheServer("jack-take-table", "Table");
    StudioTest::Studio studio;
    AppModel& model = *studio.model;
    ASSERT_NO_FATAL_FAILURE(openArmedOnTheFirstInput(model, folder));
    model.addRow(1, false);
    model.arm(model.doc->song.tracks.back().id, true);
    const int64_t clockTrack = model.doc->song.tracks.back().id;
    CountingFeeder feeder;
    // Room for every call of the feeder's at the server's rate, and a minute a take and five more
    // for the rest of the test.
    feeder.keepCalls(size_t((int64_t(takes) * (seconds + 60) + 300) * 48000 / 64));
    ASSERT_TRUE(feeder.start("in_1", "in_2"));
    ClockWatch watch;
    watch.keepFrames(feeder.calls.size());
    ASSERT_TRUE(watch.start());

    std::cout << "take | frames | dropouts said | places missing | held twice | the feeder's own misses | held "
                 "twice at one | places lost (frames) | no client called | the feeder not called | the feeder's "
                 "call not recorded | cycles twice | lost at the ends | lost in a row | clock jumps another "
                 "client saw | message\n";
    RampProof all;
    int64_t saidAll = 0, jumpsAll = 0;
    for (int n = 0; n < takes; ++n) {
        int64_t jumps = 0, playedAtRecord = 0;
        {
            const BusyCores busy;
            const int64_t jumpsBefore = watch.jumps.load();
            playedAtRecord = feeder.played.load();
            model.record();
            ASSERT_TRUE(model.isRecording) << model.message;
            StudioTest::outlast(seconds * 1000);
            ASSERT_TRUE(StudioTest::stopAndTakeIn(model));
            jumps = watch.jumps.load() - jumpsBefore;
        }
        const auto& every = model.doc->song.takes;
        ASSERT_EQ(every.size(), size_t(2 * (n + 1))) << model.message;
        const bool clockFirst = every[every.size() - 2].track == clockTrack;
        const RuruvavOzed::Take& fedTake = clockFirst ? every.back() : every[every.size() - 2];
        const RuruvavOzed::Take& clockTake = clockFirst ? every[every.size() - 2] : every.back();
        auto samplesOf = [&](const RuruvavOzed::Take& take) {
            return RuruvavOzed::WAVFile::read(model.doc->audioURL() / take.file).channels.at(0);
        };
        const size_t logged = feeder.logged.load(std::memory_order_acquire);
        ASSERT_LT(logged, feeder.calls.size()) << "the feeder's log ran out of room";
        const std::vector<CountingFeeder::Call> calls(feeder.calls.begin(), feeder.calls.begin() + std::ptrdiff_t(logged));
        const std::vector<uint32_t> watched(watch.frames.begin(),
                                            watch.frames.begin() + std::ptrdiff_t(watch.logged.load(std::memory_order_acquire)));
        const RampProof proof = RampProof::of(samplesOf(fedTake), samplesOf(clockTake), playedAtRecord, calls, watched);
        EXPECT_EQ(clockTake.dropouts, fedTake.dropouts) << "both inputs were recorded by the same cycles";
        std::string odd;
        for (const std::string& one : proof.odd)
            odd += "\n  " + one;
        EXPECT_EQ(proof.notAsWritten, 0) << "take " << n + 1 << odd;
        EXPECT_EQ(proof.countTwice, 0) << "take " << n + 1 << odd;
        EXPECT_EQ(proof.twiceAtAMiss, proof.twice) << "take " << n + 1 << odd;
        EXPECT_EQ(proof.cycleTwice, 0) << "take " << n + 1 << odd;
        EXPECT_EQ(clockTake.dropouts, proof.lost) << "take " << n + 1 << odd;
        saidAll += clockTake.dropouts;
        jumpsAll += jumps;
        all.add(proof);
        auto row = [](const RampProof& r) {
            return std::to_string(r.missing) + " | " + std::to_string(r.twice) + " | " + std::to_string(r.feederMisses) +
                   " | " + std::to_string(r.twiceAtAMiss) + " | " + std::to_string(r.lost) + " (" +
                   std::to_string(r.lostFrames) + ") | " + std::to_string(r.noneCalled) + " | " +
                   std::to_string(r.feederNotCalled) + " | " + std::to_string(r.feederCalled) + " | " +
                   std::to_string(r.cycleTwice) + " | " + std::to_string(r.lostAtTheEnds) + " | " +
                   std::to_string(r.lostInARow);
        };
        std::cout << n + 1 << " | " << clockTake.lengthSamples << " | " << clockTake.dropouts << " | " << row(proof)
                  << " | " << jumps << " | " << model.message << std::endl;
        model.seek(0, false);
    }
    std::cout << "all | | " << saidAll << " | " << all.missing << " | " << all.twice << " | " << all.feederMisses << " | "
              << all.twiceAtAMiss << " | " << all.lost << " (" << all.lostFrames << ") | " << all.noneCalled << " | "
              << all.feederNotCalled << " | " << all.feederCalled << " | " << all.cycleTwice << " | "
              << all.lostAtTheEnds << " | " << all.lostInARow << " | " << jumpsAll
              << " |" << std::endl;
    model.terminate();
}

} // namespace

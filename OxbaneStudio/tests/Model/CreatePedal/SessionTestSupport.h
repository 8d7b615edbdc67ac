#pragma once
// A capture session on a scratch library, an application object for its event loop, and a virtual
// interface plugged in for it whose clock runs as fast as the session's engine keeps up.

#include "OxbaneStudio/Model/CreatePedal/CaptureRack.h"
#include "OxbaneStudio/Model/CreatePedal/CreatePedalSession.h"
#include "RuruvavOzed/Song/QueuedFiles.h"
#include "RuruvavOzed/Capture/CaptureManifest.h"
#include "InterfacePacing.h"
#include "Platform/Audio/VirtualDevice.h"
#include "RuruvavOzed/Engine/AudioDevices.h"
#include "TrackerEngine/engine/te_engine.h"
#include "TrackerEngine/record/te_record_bank.h"

#include <QCoreApplication>
#include <QCoroTask>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <utility>
#include <cmath>
#include <filesystem>
#include <thread>
#include <vector>

namespace OxbaneStudioTests {

inline QCoreApplication& captureTestApp()
{
    if (auto* app = QCoreApplication::instance())
        return *app;
    static int argc = 1;
    static char name[] = "capture-session-tests";
    static char* argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv); // ends with the program
    return app;
}

// Runs a task to its end on the event loop and passes its failure on.
template <typename T>
T finish(QCoro::Task<T> task)
{
    std::exception_ptr error;
    std::optional<std::conditional_t<std::is_void_v<T>, bool, T>> value;
    auto waiting = [](QCoro::Task<T> t, std::exception_ptr& error, auto& value) -> QCoro::Task<> {
        try {
            if constexpr (std::is_void_v<T>) {
                co_await t;
                value.emplace(true);
            } else {
                value.emplace(co_await t);
            }
        } catch (...) {
            error = std::current_exception();
        }
    };
    QCoro::waitFor(waiting(std::move(task), error, value));
    if (error)
        std::rethrow_exception(error);
    if constexpr (!std::is_void_v<T>)
        return std::move(*value);
}

// A test clock that is the plugged interface's own: a second passes when the interface has
// delivered a second of audio, however long a busy machine took to run it. A sleep asks the
// interface for the audio it waits for, which then runs its cycles back to back instead of at
// hardware's pace; a device thread that holds a cycle back until the engine has taken the
// recorded audio delivers nothing meanwhile. So the session hears the same probes, steady spells
// and stalls on an idle machine as on a loaded one, and a test waits on the interface, not on
// wall time. While no plugged interface runs (none plugged, unplugged, or closed) every sleep
// moves the clock on by `step` and waits a millisecond for real, so a stall shows.
inline std::atomic<double> rigSeconds{0};   // audio the plugged interfaces have delivered
inline std::atomic<double> rigWanted{0};    // … and what a sleeping session waits for them to reach

// The interfaces this file's tests have plugged in; on the main thread only.
inline std::vector<Platform::Audio::VirtualDevice*>& pluggedRigs()
{
    static std::vector<Platform::Audio::VirtualDevice*> rigs;
    return rigs;
}

inline bool aRigRuns()
{
    const auto& rigs = pluggedRigs();
    return std::any_of(rigs.begin(), rigs.end(), [](const Platform::Audio::VirtualDevice* d) { return d->isRunning(); });
}

struct SteppedClock {
    std::shared_ptr<double> seconds = std::make_shared<double>(0);
    double step = 0.04;

    OxbaneStudio::CaptureSession::Clock clock() const
    {
        auto at = seconds;
        const double by = step;
        return {[at] { return *at; },
                [at, by](double wait, VornAPIKit::CancellationToken token) -> QCoro::Task<> {
                    const double from = rigSeconds.load();
                    // At least one cycle: a sleep of nothing still lets the interface move.
                    const double until = from + (std::isfinite(wait) && wait > 1e-9 ? wait : 1e-9);
                    for (double wanted = rigWanted.load(); wanted < until && !rigWanted.compare_exchange_weak(wanted, until);)
                        ;
                    bool runs = aRigRuns();
                    while (runs && rigSeconds.load() < until) {
                        auto pause = VornAPIKit::sleepFor(0.001, token);
                        co_await pause;
                        runs = aRigRuns();
                    }
                    if (runs) {
                        *at += rigSeconds.load() - from;
                        co_return;
                    }
                    *at += by;
                    auto pause = VornAPIKit::sleepFor(0.001, token);
                    co_await pause;
                }};
    }
};

class VirtualInterface {
public:
    // `speed`: times real time; 0 runs as fast as the session's engine keeps up.
    VirtualInterface(OxbaneStudio::CaptureSession& session, Platform::Audio::VirtualDeviceConfig config, double speed = 0)
    {
        config.clock = Platform::Audio::VirtualDeviceConfig::Clock::realTime;
        config.clockSpeed = speed;
        auto* engine = &session.engine();
        const double rate = config.sampleRate > 0 ? config.sampleRate : 48000;
        config.beforeCycle = [this, engine, rate](uint32_t frames) {
            // Paced like hardware (see InterfacePacing.h) unless the session's clock waits for audio.
            if (!quit_.load() && rigSeconds.load() >= rigWanted.load())
                OxbaneTestSupport::keepRealTimeWhileIdle(*engine, frames, rate);
            OxbaneTestSupport::waitForRecordRoom(*engine, frames, quit_);
            // Counted once the cycle is free to run: a cycle held back for the engine is not yet delivered.
            rigSeconds.fetch_add(frames / rate);
        };
        device_ = Platform::Audio::VirtualDevice::plug(config);
        pluggedRigs().push_back(device_.get());
    }
    ~VirtualInterface()
    {
        quit_.store(true);
        if (plugged_)
            unplug();
    }
    void unplug()
    {
        device_->unplug();
        if (std::exchange(plugged_, false))
            std::erase(pluggedRigs(), device_.get());
    }
    Platform::Audio::VirtualDevice& device() { return *device_; }

private:
    std::shared_ptr<Platform::Audio::VirtualDevice> device_;
    std::atomic<bool> quit_{false};
    bool plugged_ = true;
};

// Feeds the guitar into input 0 from the first cycle after the answered flag is set: a test sets
// it once the take to record is playing.
inline std::shared_ptr<std::atomic<bool>> playGuitarInto(Platform::Audio::VirtualDevice& device, std::vector<float> samples)
{
    const auto guitar = std::make_shared<const std::vector<float>>(std::move(samples));
    const auto start = std::make_shared<std::atomic<int64_t>>(-1);
    auto armed = std::make_shared<std::atomic<bool>>(false);
    device.setInputSource([guitar, start, armed](uint32_t channel, int64_t frame, float* out, uint32_t frames) {
        int64_t from = start->load();
        if (from < 0 && armed->load() && channel == 0) {
            start->store(frame);
            from = frame;
        }
        for (uint32_t i = 0; i < frames; ++i) {
            const int64_t at = frame + i - from;
            out[i] = channel == 0 && from >= 0 && at >= 0 && at < int64_t(guitar->size()) ? (*guitar)[size_t(at)] : 0.0f;
        }
    });
    return armed;
}

// Blocks until events arrive and handles them: the session changes its state only on this thread,
// from events, so a loop waiting for a state sees every change without spinning.
inline void handleNextEvents()
{
    QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
}

// Each test gets a library folder of its own.
class SessionTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        captureTestApp();
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        library = std::filesystem::path(OXB_TEST_TMP) / "libraries" / (std::string(info->test_suite_name()) + "." + info->name());
        std::filesystem::remove_all(library);
        std::filesystem::create_directories(library);
        session = std::make_unique<OxbaneStudio::CaptureSession>();
        session->library = library;
    }
    void TearDown() override
    {
        session.reset();
        onDisk();
        if (!HasFailure())
            std::filesystem::remove_all(library);
    }

    // The capture's files are written off the window's thread: lands those given, before a test
    // reads them back.
    static void onDisk() { RuruvavOzed::QueuedFiles::shared().finish(); }

    std::filesystem::path library;
    std::unique_ptr<OxbaneStudio::CaptureSession> session;
};

// An interface with two inputs and `outputs` outputs whose output 0 comes back on input 0 300
// frames later.
inline Platform::Audio::VirtualDeviceConfig interfaceConfig(std::string uid, uint32_t outputs = 8)
{
    Platform::Audio::VirtualDeviceConfig c;
    c.uid = std::move(uid);
    c.name = "Test Interface";
    c.inputBuffers = {2};
    c.outputBuffers = {outputs};
    c.sampleRate = 48000;
    c.loops = {{0, 0}};
    c.loopDelay = 300;
    return c;
}

// The session lists the interfaces and reads the library on a worker: lets the reads asked for
// come back.
inline void readNow(OxbaneStudio::CaptureSession& session)
{
    while (session.isReading())
        handleNextEvents();
}

// Picks the interface with that uid: send on output 0, return on input 0, click on output 2.
inline void pickInterface(OxbaneStudio::CaptureSession& session, const std::string& uid)
{
    session.refresh();
    readNow(session);
    const auto found = RuruvavOzed::AudioDevices::find(uid);
    ASSERT_TRUE(found);
    session.pick(*found);
    session.output = 0;
    session.input = 0;
    session.monitorOutput = 2;
}

// Begins a capture of that grid size and fixes its chain on the interface with that uid, wired as
// pickInterface wires it.
inline void beginOn(OxbaneStudio::CaptureSession& session, const std::string& uid,
                    RuruvavOzed::CaptureGridSize size = RuruvavOzed::CaptureGridSize::standard)
{
    session.name = "Chain Test";
    session.size = size;
    ASSERT_TRUE(session.begin());
    pickInterface(session, uid);
    ASSERT_TRUE(session.openChain()) << session.message;
}

// Stores a second of a quiet sine as the capture's keeper dry take (into `keeper` too when given)
// and, when `calibrated`, a calibration by hand at the interface's loop latency.
inline void storeQuietKeeper(OxbaneStudio::CaptureSession& session, bool calibrated, std::vector<float>* keeper = nullptr)
{
    auto& state = *session.state;
    const auto where = *session.folder();
    std::vector<float> sine(48000);
    for (size_t n = 0; n < sine.size(); ++n)
        sine[n] = 0.25f * float(std::sin(2 * M_PI * 330.0 * double(n) / 48000.0));
    const auto m = where.store(sine, where.diURL("g", "b", "short-c", 1), RuruvavOzed::CaptureFileKind::di, state, nullptr, 1, true);
    state.takes.push_back({1, m.file, true, m.peakDBFS});
    if (calibrated) {
        RuruvavOzed::CaptureCalibrationRecord record;
        record.level = {-18, -18, false};
        record.latencySamples = 300;
        record.date = RuruvavOzed::CaptureState::now();
        state.calibration = record;
    }
    ASSERT_TRUE(session.save());
    if (keeper)
        *keeper = std::move(sine);
}

class CaptureOnInterface : public SessionTest {
protected:
    void beginOn(const std::string& uid,
                 RuruvavOzed::CaptureGridSize size = RuruvavOzed::CaptureGridSize::standard)
    {
        OxbaneStudioTests::beginOn(*session, uid, size);
    }
    void pickInterface(const std::string& uid) { OxbaneStudioTests::pickInterface(*session, uid); }

    // Lets the running job go on until the session is idle again.
    void waitForIdle()
    {
        while (session->activity.isBusy())
            handleNextEvents();
    }
};

// A rack with no engine behind it: keeps the registry it is given, counts board loads and notes
// the pedals a profile was attached to.
struct BoardRack : OxbaneStudio::CaptureRack {
    RuruvavOzed::EffectsRegistry held;
    int loads = 0;
    std::vector<QUuid> profiled;
    bool isMonitoring() const override { return false; }
    void stopMonitoring() override {}
    RuruvavOzed::EffectsRegistry registry() const override { return held; }
    void setRegistry(const RuruvavOzed::EffectsRegistry& registry) override { held = registry; }
    void loadBoard() override { ++loads; }
    void attachProfile(const QUuid& pedal, const RuruvavOzed::PedalProfile&, std::optional<uint32_t>) override
    {
        profiled.push_back(pedal);
    }
};

} // namespace OxbaneStudioTests

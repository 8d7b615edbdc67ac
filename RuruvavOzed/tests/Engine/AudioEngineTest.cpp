// The engine owner on virtual devices whose cycles a test thread runs faster than real time.
#include "RuruvavOzed/Engine/AudioEngine.h"
#include "RuruvavOzed/Engine/EngineError.h"
#include "RuruvavOzed/Engine/Latency.h"
#include "RuruvavOzed/Engine/RingReader.h"
#include "RuruvavOzed/Song/Render.h"
#include "RuruvavOzed/Song/SongDocument.h"
#include "RuruvavOzed/Song/WAVError.h"
#include "RuruvavOzed/Song/WAVFile.h"

#include "Platform/Audio/VirtualDevice.h"
#include "TrackerEngine/engine/EngineRecord.h"
#include "TrackerEngine/engine/te_engine.h"
#include "TrackerEngine/record/te_record_bank.h"
#include "TrackerEngine/tests/MemoryLockLimit.h"

#include "WriteBackSeam.h"

#include <QDir>
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <fstream>
#include <sys/mman.h>
#include <sys/resource.h>
#include <unistd.h>
#include <atomic>
#include <cmath>
#include <condition_variable>
#include <dlfcn.h>
#include <cstring>
#include <functional>
#include <memory>
#include <mutex>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

using namespace RuruvavOzed;
using namespace Platform::Audio;
using namespace std::chrono_literals;

namespace {

// What every input carries at every device frame; exact in a 24-bit file. As 31 is odd, the value
// tells the frame back (modulo 65,536), so a take shows where in device time it began.
float known(uint32_t channel, int64_t frame)
{
    int64_t v = (frame * 31 + int64_t(channel) * 1009) % 65536 - 32768;
    return float(v) / 8388608.0f;
}

int64_t frameOf(uint32_t channel, float value)
{
    int64_t v = int64_t(std::llround(double(value) * 8388608.0)) + 32768 - int64_t(channel) * 1009;
    const int64_t inverse31 = 31711; // 31 × 31,711 = 1 (mod 65,536)
    return (((v % 65536) + 65536) % 65536) * inverse31 % 65536;
}

std::filesystem::path scratch(const std::string& name)
{
    auto dir = std::filesystem::path(OXB_TEST_TMP) / "owner" / name;
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

// Plays the device's I/O thread: runs cycles at `speed` times real time until stopped.
// The disk thread runs at normal priority, so on a busy machine it may get no time for longer than
// a record ring lasts at these speeds; a real I/O thread would then overflow the rings (the bank's
// own tests cover that). So before each cycle the driver waits for the disk thread's progress to
// leave room for the cycle in every ring of `engine`.
class Driver {
public:
    Driver(VirtualDevice& device, double speed, const te_engine* engine)
        : device_(device), speed_(speed), engine_(engine)
    {
        thread_ = std::thread([this] { run(); });
    }
    ~Driver() { halt(); }
    // Holds the cycles back until resume: a test waits for the ring reader, not the clock.
    void pause() { paused_ = true; }
    void resume() { paused_ = false; }
    void halt()
    {
        quit_ = true;
        if (thread_.joinable())
            thread_.join();
    }

private:
    void run()
    {
        const auto begin = std::chrono::steady_clock::now();
        const double cycleSeconds = 256.0 / 48000.0 / speed_;
        for (int64_t n = 1; !quit_; ++n) {
            while (paused_ && !quit_)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            waitForRoom(256);
            device_.runCycles(1);
            std::this_thread::sleep_until(begin + std::chrono::duration<double>(cycleSeconds * double(n)));
        }
    }
    void waitForRoom(uint32_t frames)
    {
        for (int32_t ring = 0; ring < TE_RECORD_RINGS; ++ring) {
            while (!quit_ && te_ring_pending(engine_, ring) + frames >= TE_RING_SAMPLES)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    VirtualDevice& device_;
    double speed_;
    const te_engine* engine_;
    std::atomic<bool> quit_{false};
    std::atomic<bool> paused_{false};
    std::thread thread_;
};

VirtualDeviceConfig eightInputs();

class EngineOwner : public ::testing::Test {
protected:
    void start(VirtualDeviceConfig config, double speed, bool source = true)
    {
        config.bufferFrames = 256;
        device = VirtualDevice::plug(config);
        if (source)
            device->setInputSource([](uint32_t channel, int64_t frame, float* out, uint32_t frames) {
            for (uint32_t k = 0; k < frames; ++k)
                out[k] = known(channel, frame + k);
        });
        driver = std::make_unique<Driver>(*device, speed, engine.kernel());
        engine.open(device->id(), 48000, 256);
    }
    void TearDown() override
    {
        engine.close();
        if (driver)
            driver->halt();
        if (device)
            device->unplug();
    }
    // Opens an interface of eight inputs whose first output channel is kept in `heard`, played at
    // four times real time, the click off.
    void startHearing()
    {
        VirtualDeviceConfig config = eightInputs();
        config.bufferFrames = 256;
        device = VirtualDevice::plug(config);
        heard.reserve(1 << 22);
        device->setOutputSink([this](const oxb_audio_buffer_list& output, int64_t) {
            std::lock_guard guard(heardLock);
            for (uint32_t k = 0; k < 256; ++k)
                heard.push_back(output.buffers[0].data[size_t(k) * output.buffers[0].channels]);
        });
        driver = std::make_unique<Driver>(*device, 4, engine.kernel());
        engine.open(device->id(), 48000, 256);
        engine.setClick(false, 0, 0);
    }
    // Waits until the transport has played `frames` frames.
    void playFor(int64_t frames)
    {
        const int64_t until = engine.position() + frames;
        while (engine.position() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }

    AudioEngine engine;
    std::shared_ptr<VirtualDevice> device;
    std::unique_ptr<Driver> driver;
    std::mutex heardLock;
    std::vector<float> heard;
};

VirtualDeviceConfig eightInputs()
{
    VirtualDeviceConfig c;
    c.uid = "owner-eight";
    c.inputBuffers = {8};
    c.outputBuffers = {2};
    return c;
}

// A measurement records into the system's temporary folder. Tests that count those files get a
// folder of their own: other tests measure beside them.
void usePrivateTemp()
{
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    const QString dir = QStringLiteral(OXB_TEST_TMP "/tmp-%1-%2").arg(test->test_suite_name(), test->name());
    QDir().mkpath(dir);
    qputenv("TMPDIR", dir.toLocal8Bit());
}

size_t loopbackFiles()
{
    return size_t(QDir(QDir::tempPath()).entryList({"oxbane-studio-loopback-*"}, QDir::Files).size());
}

} // namespace

TEST(EngineOwnerClosed, TransportNeedsADevice)
{
    AudioEngine engine;
    EXPECT_FALSE(engine.isOpen());
    try {
        engine.play(0);
        FAIL() << "play without a device";
    } catch (const EngineError& e) {
        EXPECT_EQ(e.kind(), EngineError::Kind::notOpen);
        EXPECT_STREQ(e.what(), "No audio device is open.");
    }
    EXPECT_THROW(engine.record(0, 0, {}), EngineError);
    engine.seek(1000);
    EXPECT_EQ(engine.position(), 0);
    EXPECT_TRUE(engine.stop().empty());
    EXPECT_FALSE(engine.isRecording());

    // A measurement without a device fails like the recording and leaves no file behind.
    usePrivateTemp();
    const size_t before = loopbackFiles();
    EXPECT_THROW(Latency::measure(engine, 0, 0, [](auto) {}), EngineError);
    EXPECT_EQ(loopbackFiles(), before);
}

TEST(EngineOwnerClosed, RefusedDeviceIsForgotten)
{
    VirtualDeviceConfig c;
    c.uid = "owner-refusing";
    c.startStatus = 1852797029;
    auto device = VirtualDevice::plug(c);
    AudioEngine engine;
    try {
        engine.open(device->id(), 48000, 256);
        FAIL() << "the device refuses to start";
    } catch (const EngineError& e) {
        EXPECT_EQ(e.kind(), EngineError::Kind::open);
        EXPECT_EQ(e.status(), 1852797029);
    }
    EXPECT_FALSE(engine.device().has_value());
    EXPECT_FALSE(engine.isOpen());
    EXPECT_THROW(engine.open(device->id(), 48000, int64_t(1) << 33), std::out_of_range);
    device->unplug();
}

TEST(EngineOwnerClosed, EmptyAudioSilencesTheTrack)
{
    AudioEngine engine;
    engine.prepareHeadless(48000);
    engine.setTrackAudio(3, std::vector<float>(4096, 0.5f));
    engine.setTrackAudio(16, std::vector<float>(4096, 1.0f)); // ignored
    EXPECT_FALSE(engine.swapTrackAudio(-1, {1.0f}, 0));
    // Stopped: a swap replaces at once.
    EXPECT_TRUE(engine.swapTrackAudio(5, std::vector<float>(4096, 0.25f), 64));

    te_play(engine.kernel(), 0, 0, 0);
    engine.testCycle(nullptr, 0, 256);
    EXPECT_FLOAT_EQ(engine.trackPeak(3), 0.5f);
    EXPECT_FLOAT_EQ(engine.trackPeak(5), 0.25f);

    engine.setTrackAudio(3, nullptr); // stops the transport first
    EXPECT_FALSE(engine.isPlaying());
    te_play(engine.kernel(), 0, 0, 0);
    engine.testCycle(nullptr, 0, 256);
    EXPECT_EQ(engine.trackPeak(3), 0.0f);
    EXPECT_FLOAT_EQ(engine.trackPeak(5), 0.25f);
}

TEST(EngineOwnerClosed, SongSettingsReachTheKernel)
{
    AudioEngine engine;
    const te_engine& k = *engine.kernel();

    // A return with two knobs sets its level and those two knobs only.
    const float third = k.returnKnobs[1][2].load(), fourth = k.returnKnobs[1][3].load();
    engine.setReturn(ReturnBus(ReturnKind::plate, 0.7, {1.25, 2.75}));
    EXPECT_FLOAT_EQ(k.returnLevel[1].load(), 0.7f);
    EXPECT_FLOAT_EQ(k.returnKnobs[1][0].load(), 1.25f);
    EXPECT_FLOAT_EQ(k.returnKnobs[1][1].load(), 2.75f);
    EXPECT_EQ(k.returnKnobs[1][2].load(), third);
    EXPECT_EQ(k.returnKnobs[1][3].load(), fourth);
    EXPECT_FLOAT_EQ(k.returnLevel[0].load(), 1.0f);

    // Bus parameters 0 to 7 in the record's order, then the switch.
    const Master master(true, 4, 5, 6, 2, -1, 3, -1.5, -1, std::nullopt);
    const Master drums(false, 1, 2, 3, 4, 5, 6, 7, 0, std::nullopt);
    engine.setMaster(master);
    engine.setDrumBus(drums);
    for (int p = 0; p < 8; ++p) {
        EXPECT_FLOAT_EQ(k.masterParams[p].load(), master.engineValues()[size_t(p)]) << p;
        EXPECT_FLOAT_EQ(k.drumsParams[p].load(), drums.engineValues()[size_t(p)]) << p;
    }
    EXPECT_EQ(k.masterOn.load(), 1);
    EXPECT_EQ(k.drumsOn.load(), 0);

    TempoGrid grid;
    grid.bpm = 93.5;
    grid.numerator = 7;
    grid.denominator = 8;
    engine.setGrid(grid);
    EXPECT_EQ(k.numerator.load(), 7);
    EXPECT_EQ(k.denominator.load(), 8);
    EXPECT_DOUBLE_EQ(k.tempo.load(), 93.5);

    engine.setClick(true, 0.25, 1);
    engine.setClickSound(ClickSound::drums);
    EXPECT_EQ(k.clickOn.load(), 1);
    EXPECT_FLOAT_EQ(k.clickGain.load(), 0.25f);
    EXPECT_EQ(k.clickPair.load(), 1);
    EXPECT_EQ(k.clickDrums.load(), 1);
    engine.setClickSound(ClickSound::tick);
    EXPECT_EQ(k.clickDrums.load(), 0);
}

TEST_F(EngineOwner, EightInputsRecordSampleIdenticalTakes)
{
    start(eightInputs(), 30);
    auto dir = scratch("eight");
    std::vector<RecordTarget> targets;
    for (int32_t i = 0; i < 9; ++i) {
        RecordTarget t;
        t.input = i % 8;
        t.url = dir / ("take-" + std::to_string(i) + ".wav");
        targets.push_back(t);
    }
    engine.record(0, 0, targets);
    EXPECT_TRUE(engine.isRecording());
    playFor(20 * 48000); // 20 s of audio, at 30 times real time
    const auto files = engine.stop();
    EXPECT_FALSE(engine.isRecording());

    ASSERT_EQ(files.size(), 8u);
    EXPECT_FALSE(std::filesystem::exists(targets[8].url)) << "only eight inputs record";
    for (uint32_t i = 0; i < 8; ++i) {
        EXPECT_EQ(files[i].url, targets[i].url);
        EXPECT_EQ(files[i].dropouts, 0u);
        const auto samples = WAVFile::read(files[i].url).channels.at(0);
        ASSERT_GE(samples.size(), size_t(20 * 48000));
        EXPECT_EQ(int64_t(samples.size()), files[i].frames);
        const int64_t first = frameOf(i, samples[0]);
        EXPECT_EQ(first % 256, 0) << "the take begins on the cycle that took up the transport";
        size_t wrong = 0;
        for (size_t k = 0; k < samples.size(); ++k)
            wrong += samples[k] != known(i, first + int64_t(k));
        EXPECT_EQ(wrong, 0u) << "input " << i;
    }
}

TEST_F(EngineOwner, PunchInSkipAndXrunsReachTheTakes)
{
    start(eightInputs(), 20);
    auto dir = scratch("punch");
    RecordTarget plain, compensated;
    plain.input = compensated.input = 5;
    plain.url = dir / "plain.wav";
    compensated.url = dir / "compensated.wav";
    compensated.skipFrames = 512;
    // Pre-roll from 0, the punch-in falls inside the fourth cycle.
    engine.record(0, 1000, {plain, compensated});
    playFor(48000);
    device->jumpSampleTime(2000);
    playFor(48000);
    const auto files = engine.stop();

    ASSERT_EQ(files.size(), 2u);
    EXPECT_EQ(files[0].url, plain.url);
    EXPECT_EQ(files[1].url, compensated.url);
    for (const RecordedFile& f : files)
        EXPECT_EQ(f.dropouts, 1u) << "one xrun while recording";
    const auto a = WAVFile::read(plain.url).channels.at(0);
    const auto b = WAVFile::read(compensated.url).channels.at(0);
    EXPECT_EQ(b.size() + 512, a.size());
    EXPECT_EQ(frameOf(5, a[0]) % 256, 1000 % 256) << "nothing before the punch-in";
    EXPECT_EQ(frameOf(5, b[0]), frameOf(5, a[512]));
    EXPECT_TRUE(std::equal(b.begin(), b.end(), a.begin() + 512));

    // Nothing recording: stop reports nothing.
    engine.play(0);
    EXPECT_TRUE(engine.stop().empty());
}

// A take whose file the disk refused to write back keeps every sample that reached it, is flagged
// with a dropout and says why; the next take, on a disk that takes it, is whole and says nothing.
TEST_F(EngineOwner, ATakeTheDiskRefusedToWriteBackIsFlaggedAndSaysWhy)
{
    start(eightInputs(), 30);
    const auto dir = scratch("refused");
    RecordTarget t;
    t.input = 2;
    for (const bool refuse : {true, false}) {
        t.url = dir / (refuse ? "refused.wav" : "taken.wav");
        std::optional<WriteBackSeam> seam;
        if (refuse)
            seam.emplace(dir, 0ms, EIO);
        engine.record(0, 0, {t});
        playFor(12 * 48000); // more than the stretches the disk is sent at a time
        const auto files = engine.stop();
        ASSERT_EQ(files.size(), 1u);
        EXPECT_GE(files[0].frames, 12 * 48000);
        EXPECT_EQ(WAVFile::info(t.url).frames, files[0].frames);
        if (refuse) {
            EXPECT_GE(seam->calls(), 1);
            EXPECT_NE(files[0].error.find("Input/output error"), std::string::npos) << files[0].error;
            EXPECT_GE(files[0].dropouts, 1u);
        } else {
            EXPECT_EQ(files[0].error, "");
            EXPECT_EQ(files[0].dropouts, 0u);
        }
    }
}

TEST_F(EngineOwner, RecordingsThatCannotOrNeedNotWrite)
{
    start(eightInputs(), 20);
    auto dir = scratch("edges");

    // A take file that cannot be created: the error comes back and nothing has started.
    RecordTarget good, bad;
    good.url = dir / "good.wav";
    bad.url = dir / "missing-folder" / "bad.wav";
    EXPECT_THROW(engine.record(0, 0, {good, bad}), WAVError);
    EXPECT_FALSE(engine.isRecording());
    EXPECT_FALSE(engine.isPlaying());

    // No targets: the transport plays, no file, nothing to report.
    engine.record(480, 480, {});
    EXPECT_TRUE(engine.isPlaying());
    EXPECT_GE(engine.position(), 480);
    EXPECT_TRUE(engine.stop().empty());
    EXPECT_FALSE(engine.isPlaying());
}

TEST_F(EngineOwner, ClosingMidTakeLeavesCompleteFiles)
{
    start(eightInputs(), 20);
    auto dir = scratch("closing");
    RecordTarget t;
    t.input = 2;
    t.url = dir / "take.wav";
    // A transport stopped directly on the kernel: the next recording finishes this take first.
    RecordTarget earlier = t;
    earlier.url = dir / "earlier.wav";
    engine.record(0, 0, {earlier});
    playFor(12000);
    te_stop(engine.kernel());
    engine.record(0, 0, {t});
    EXPECT_GE(WAVFile::info(earlier.url).frames, 12000);
    playFor(24000);
    engine.close();
    EXPECT_FALSE(engine.isRecording());
    EXPECT_FALSE(engine.device().has_value());
    const auto info = WAVFile::info(t.url);
    EXPECT_GE(info.frames, 24000);

    // The owner going away mid-take finishes the file too.
    engine.open(device->id(), 48000, 256);
    {
        AudioEngine other;
        other.open(device->id(), 48000, 256);
        other.record(0, 0, {t});
        const int64_t until = other.position() + 24000;
        while (other.position() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_GE(WAVFile::info(t.url).frames, 24000);
}

// A take handed over at the stop is finished on another thread, whole and sample-exact; a new
// recording started before that finish ran finishes it first, so that its drain never reads rings
// armed anew; and an owner going away with a take unfinished finishes it before its kernel goes.
TEST_F(EngineOwner, ATakeHandedOverIsFinishedWholeElsewhereAndBeforeItsRingsAreArmedAgain)
{
    start(eightInputs(), 20);
    const auto dir = scratch("handed");
    const auto target = [&](const std::string& name) {
        RecordTarget t;
        t.input = 3;
        t.url = dir / name;
        return t;
    };
    // The file holds at least `frames` samples of input 3 in a row, each the one its frame carried.
    const auto expectWhole = [](const RecordedFile& file, int64_t frames) {
        const auto samples = WAVFile::read(file.url).channels.at(0);
        EXPECT_EQ(int64_t(samples.size()), file.frames) << file.url;
        ASSERT_GE(int64_t(samples.size()), frames) << file.url;
        const int64_t first = frameOf(3, samples[0]);
        size_t wrong = 0;
        for (size_t k = 0; k < samples.size(); ++k)
            wrong += samples[k] != known(3, first + int64_t(k));
        EXPECT_EQ(wrong, 0u) << file.url;
    };

    engine.record(0, 0, {target("first.wav")});
    playFor(24000);
    const std::shared_ptr<AudioEngine::Stopped> first = engine.handOver();
    ASSERT_TRUE(first);
    EXPECT_FALSE(engine.isRecording());
    EXPECT_FALSE(engine.isPlaying());
    std::vector<RecordedFile> files;
    std::thread([&] { files = first->finish(); }).join();
    ASSERT_EQ(files.size(), 1u);
    expectWhole(files[0], 24000);
    EXPECT_EQ(first->finish(), files) << "a later call answers what the finish found";
    EXPECT_FALSE(engine.handOver()) << "nothing records";

    engine.record(0, 0, {target("second.wav")});
    playFor(24000);
    const std::shared_ptr<AudioEngine::Stopped> second = engine.handOver();
    engine.record(0, 0, {target("third.wav")});
    ASSERT_TRUE(second->finishedWithin(std::chrono::milliseconds(0))) << "the rings were armed before the take was finished";
    expectWhole(second->finish().at(0), 24000);

    std::shared_ptr<AudioEngine::Stopped> kept;
    {
        AudioEngine other;
        other.open(device->id(), 48000, 256);
        other.record(0, 0, {target("fourth.wav")});
        const int64_t until = other.position() + 24000;
        while (other.position() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        kept = other.handOver();
    }
    ASSERT_TRUE(kept->finishedWithin(std::chrono::milliseconds(0))) << "the kernel went before the take was finished";
    expectWhole(kept->finish().at(0), 24000);
}

TEST_F(EngineOwner, SecondSwapWaitsForTheFirstCrossfade)
{
    start(eightInputs(), 4);
    engine.setTrackAudio(0, std::vector<float>(480000, 0.5f));
    engine.play(0);
    // The track's audio taken up by a cycle first: a device whose first cycle comes late would
    // otherwise still hold it in flight at the first swap, which is then rightly refused.
    playFor(512);
    // The cycles wait between the two swaps, so the first crossfade still runs at the second
    // however long the machine takes to make the samples.
    const std::vector<float> quarter(480000, 0.25f), eighth(480000, 0.125f);
    driver->pause();
    EXPECT_TRUE(engine.swapTrackAudio(0, quarter, 4800));
    EXPECT_FALSE(engine.swapTrackAudio(0, eighth, 4800));
    driver->resume();
    playFor(4800 + 512);
    EXPECT_TRUE(engine.swapTrackAudio(0, std::vector<float>(480000, 0.125f), 0));
    playFor(512);
    engine.trackPeak(0);
    playFor(512);
    EXPECT_FLOAT_EQ(engine.trackPeak(0), 0.125f);
}

TEST_F(EngineOwner, LatencyOnALoopbackEqualsItsDelay)
{
    struct Case {
        bool cable;
        uint32_t delay;
    };
    usePrivateTemp();
    const size_t before = loopbackFiles();
    for (Case c : {Case{true, 300}, Case{true, 411}, Case{true, 1000}, Case{false, 300}}) {
        VirtualDeviceConfig config;
        config.uid = "owner-loop";
        config.inputBuffers = {2};
        if (c.cable)
            config.loops = {{0, 0}};
        config.loopDelay = c.delay;
        config.loopGain = 0.6f;
        config.loopNoise = 0.001f;
        start(config, 40, false);
        // The recording's length is counted in device time, not wall time.
        auto m = Latency::measure(engine, 0, 0, [this](std::chrono::milliseconds length) {
            playFor(int64_t(length.count()) * 48);
        });
        if (c.cable) {
            EXPECT_EQ(m.samples, int64_t(c.delay));
            EXPECT_EQ(m.perBeat, std::vector<int64_t>(3, c.delay));
        } else {
            // No cable: only the noise floor comes back, which counts as silence.
            EXPECT_EQ(m.samples, std::nullopt);
            EXPECT_TRUE(m.perBeat.empty());
            EXPECT_LE(m.peak, 0.003f);
        }
        EXPECT_FALSE(engine.isRecording());
        EXPECT_FALSE(engine.isPlaying());
        TearDown();
        driver.reset();
        device.reset();
    }
    EXPECT_EQ(loopbackFiles(), before);
}

namespace {

// Sample i of a mapped test track: (i mod 2^16 + 1) / 2^20, so the value tells its position back.
float rampAt(int64_t i) { return float(i % 65536 + 1) / 1048576.0f; }

std::shared_ptr<const SampleFile> mappedTrack(int64_t length, float constant = 0)
{
    std::vector<float> samples(size_t(length), constant);
    if (constant == 0)
        for (int64_t i = 0; i < length; ++i)
            samples[size_t(i)] = rampAt(i);
    return SampleFile::of(scratch("mapped"), samples);
}

// Until `holds` says yes or `seconds` pass; whether it did.
template <typename Holds>
bool within(double seconds, Holds holds)
{
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!holds()) {
        if (std::chrono::steady_clock::now() > until)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

} // namespace

TEST_F(EngineOwner, FileTracksPlaySampleExactFromWhereTheyStartAndCrossfadeLikeHeapOnes)
{
    startHearing();

    // Far into a long track: the reader has to fill the start first, and the transport waits for
    // it where it lands. The cycles are held back at the swaps, so that the first swap is still
    // under way at the second however slow the machine.
    constexpr int64_t block = TE_PLAY_RING_BLOCK;
    const int64_t length = 400 * block, from = 180 * block + 123;
    const auto ramp = mappedTrack(length), half = mappedTrack(length, 0.5f), quarter = mappedTrack(length, 0.25f);
    engine.setTrackFile(0, ramp);
    engine.play(from);
    playFor(3 * block);
    driver->pause();
    EXPECT_TRUE(engine.swapTrackFile(0, half, 4800));
    EXPECT_FALSE(engine.swapTrackFile(0, quarter, 4800)) << "the first swap is still under way";
    driver->resume();
    ASSERT_TRUE(within(20, [&] { return te_track_swap_busy(engine.kernel(), 0) == 0; }));
    engine.trackPeak(0);
    playFor(512);
    EXPECT_FLOAT_EQ(engine.trackPeak(0), 0.5f);
    engine.stop();
    driver->halt();

    std::lock_guard guard(heardLock);
    const auto first = std::find_if(heard.begin(), heard.end(), [](float s) { return s != 0.0f; });
    ASSERT_NE(first, heard.end());
    const int64_t at = int64_t(std::llround(double(*first) * 1048576.0)) - 1;
    EXPECT_EQ(at, from % 65536) << "the first sample heard is the one played from";
    for (int64_t i = 0; i < 2 * block; ++i)
        ASSERT_EQ(first[i], rampAt(from + i)) << "frame " << i;
    EXPECT_EQ(engine.dropouts(), 0u);
}

// A track heard straight from its take, as where no scratch file can be made, is read through its
// ring like any file track: far into it, from a take that starts part-way into its file, the first
// samples heard are the take's from there, none missing.
TEST_F(EngineOwner, ATrackReadStraightFromItsTakePlaysSampleExactThroughItsRing)
{
    startHearing();
    constexpr int64_t block = TE_PLAY_RING_BLOCK;
    const int64_t length = 200 * block, offset = 1000, from = 90 * block + 77;
    SongDocument document = SongDocument::create(scratch("from-takes") / "Takes.talvek", "Takes");
    std::vector<float> samples(size_t(length + offset));
    for (size_t i = 0; i < samples.size(); ++i)
        samples[i] = rampAt(int64_t(i));
    std::filesystem::create_directories(document.audioURL());
    WAVFile::write(document.audioURL() / "ramp.wav", {samples}, 48000);
    document.song.takes.emplace_back(1, "ramp.wav", 0, length);
    document.song.takes.back().fileOffset = offset;
    const auto track = Render::playedFromTakes(1, std::make_shared<const SongDocument>(std::move(document)), length);
    ASSERT_FALSE(track->mapped()) << "no file of its own";

    engine.setTrackFile(0, track);
    engine.play(from);
    playFor(3 * block);
    engine.stop();
    driver->halt();
    std::lock_guard guard(heardLock);
    const auto first = std::find_if(heard.begin(), heard.end(), [](float s) { return s != 0.0f; });
    ASSERT_GE(heard.end() - first, 2 * block);
    for (int64_t i = 0; i < 2 * block; ++i)
        ASSERT_EQ(first[i], rampAt(offset + from + i)) << "frame " << i;
    EXPECT_EQ(engine.dropouts(), 0u);
}

namespace {

// The kilobytes this process has locked in memory (VmLck of /proc/self/status).
long lockedKilobytes()
{
    // The program's own code and constants, locked once per process as the first engine's reader
    // starts, are in before the rings are counted: this waits for that lock if it is under way.
    te_keep_cycle_resident();
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmLck:", 0) == 0)
            return std::stol(line.substr(6));
    return -1;
}

// Why this process cannot lock `bytes` more; empty when it can.
std::string lockRefusal([[maybe_unused]] std::size_t bytes)
{
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    return "the sanitizer ignores mlock";
#else
    std::vector<char> probe(bytes + 4096);
    if (mlock(probe.data(), bytes) != 0)
        return "the memory-lock limit leaves no room for " + std::to_string(bytes / 1024) + " kB";
    munlock(probe.data(), bytes);
    return {};
#endif
}

} // namespace

// What the cycle reads of a file track is memory the engine owns and keeps: every track's ring is
// locked while the track has it, and unlocked when the track lets it go.
TEST_F(EngineOwner, EveryTracksRingIsLockedWhileTheTrackHasIt)
{
    const long ringKilobytes = long(RingReader::ringBlocks(48000)) * TE_PLAY_RING_BLOCK * long(sizeof(float)) / 1024;
    const std::string refusal = lockRefusal(size_t(2 * ringKilobytes + 64) * 1024);
    if (!refusal.empty())
        GTEST_SKIP() << refusal;
    // As where nothing could swap the engine's own memory out: with a swap in use on the machine,
    // the keeper of what a cycle touches locks the engine's state beside the rings as it runs.
    te_record_banks_assume_pageable(0);
    const long before = lockedKilobytes();
    const auto first = mappedTrack(20 * TE_PLAY_RING_BLOCK), second = mappedTrack(20 * TE_PLAY_RING_BLOCK, 0.5f);
    engine.setTrackFile(0, first);
    engine.setTrackFile(1, second);
    const long both = lockedKilobytes() - before;
    EXPECT_GE(both, 2 * ringKilobytes);
    EXPECT_LE(both, 2 * ringKilobytes + 64) << "more than the rings is locked";
    engine.setTrackFile(0, nullptr);
    EXPECT_TRUE(within(20, [&] { return lockedKilobytes() - before == both / 2; })) << lockedKilobytes() - before;
    engine.setTrackFile(1, nullptr);
    EXPECT_TRUE(within(20, [&] { return lockedKilobytes() - before == 0; })) << lockedKilobytes() - before;
    te_record_banks_assume_pageable(-1);
}

// A ring made before the device opens is sized for 48 kHz; a device that opens at 96 kHz has each
// track's ring made again at its rate, so that it holds the same seconds ahead there (twice the
// samples, and twice the memory the engine locks for it), and the track plays on from the new one.
TEST(EngineOwnerRates, ARingMadeBeforeTheDeviceOpensHoldsItsSecondsAtTheDevicesRate)
{
    const auto ringKilobytes = [](double rate) {
        return long(RingReader::ringBlocks(rate)) * TE_PLAY_RING_BLOCK * long(sizeof(float)) / 1024;
    };
    ASSERT_GT(ringKilobytes(96000), ringKilobytes(48000));
    const std::string refusal = lockRefusal(size_t(2 * ringKilobytes(96000) + 64) * 1024);
    if (!refusal.empty())
        GTEST_SKIP() << refusal;
    AudioEngine engine;
    engine.setTrackFile(0, mappedTrack(400 * TE_PLAY_RING_BLOCK, 0.5f));

    VirtualDeviceConfig config;
    config.sampleRate = 96000;
    auto device = VirtualDevice::plug(config);
    Driver driver(*device, 4, engine.kernel());
    engine.open(device->id(), 96000, 256);
    ASSERT_EQ(engine.sampleRate(), 96000);
    engine.setClick(false, 0, 0);
    engine.play(0);
    ASSERT_TRUE(within(20, [&] { return engine.position() > 8192; }));
    EXPECT_FLOAT_EQ(engine.trackPeak(0), 0.5f) << "the track is not heard from its new ring";
    engine.stop();

    // What the track's ring holds locked goes when the track lets it go.
    const long withRing = lockedKilobytes();
    engine.setTrackFile(0, nullptr);
    EXPECT_TRUE(within(20, [&] { return withRing - lockedKilobytes() >= ringKilobytes(96000); }))
        << "the ring held " << withRing - lockedKilobytes() << " kB, not its seconds at 96 kHz";
    EXPECT_LE(withRing - lockedKilobytes(), ringKilobytes(96000) + 64);
    engine.close();
    driver.halt();
    device->unplug();
}

// A new print swapped onto a playing track fades in from what it holds: the output never falls
// below the fade's floor, however far the reader was behind when the swap was asked for. Every
// swap of the table lands on a fresh file whose ring holds nothing yet, a moment after the last.
TEST_F(EngineOwner, ASwapOntoAFileNeverFadesIntoSilence)
{
    startHearing();
    const int64_t length = 200 * TE_PLAY_RING_BLOCK;
    engine.setTrackFile(0, mappedTrack(length, 0.5f));
    engine.play(0);
    ASSERT_TRUE(within(20, [&] { return engine.position() > 4096; }));
    for (const float level : {0.25f, 1.0f, 0.5f}) {
        ASSERT_TRUE(engine.swapTrackFile(0, mappedTrack(length, level), 1920));
        ASSERT_TRUE(within(20, [&] { return te_track_swap_busy(engine.kernel(), 0) == 0; }));
    }
    const int64_t end = engine.position() + 1024;
    ASSERT_TRUE(within(20, [&] { return engine.position() > end; }));
    engine.stop();
    driver->halt();
    std::lock_guard guard(heardLock);
    const auto first = std::find_if(heard.begin(), heard.end(), [](float s) { return s != 0.0f; });
    ASSERT_NE(first, heard.end());
    const auto last = std::find_if(heard.rbegin(), heard.rend(), [](float s) { return s != 0.0f; }).base();
    EXPECT_GE(*std::min_element(first, last), 0.25f - 1e-6f) << "the output fell below the fade's floor";
    EXPECT_EQ(engine.dropouts(), 0u);
}

// A crossfade's old side lives as long as it sounds: once the fade onto the new file ends, its
// file is read no more (the reader fills only what plays) and is let go, without waiting for the
// next swap or a stop.
namespace {
TEST_F(EngineOwner, ACrossfadesOldFileIsLetGoAsTheFadeEnds)
{
    startHearing();
    const int64_t length = 2000 * TE_PLAY_RING_BLOCK; // 170 s
    std::atomic<int> reads{0};
    auto old = SampleFile::readingThrough(length, [&reads](int64_t, size_t n, float* out) {
        ++reads;
        std::fill(out, out + n, 0.25f);
        return 0;
    });
    const std::weak_ptr<const SampleFile> held = old;
    engine.setTrackFile(0, std::move(old));
    engine.play(0);
    playFor(4096);
    ASSERT_TRUE(engine.swapTrackFile(0, mappedTrack(length, 0.5f), 4800));
    ASSERT_TRUE(within(20, [&] { return te_track_swap_busy(engine.kernel(), 0) == 0; }));
    EXPECT_TRUE(within(5, [&] { return held.expired(); })) << "the old file is still held after its fade";
    const int afterFade = reads;
    playFor(10 * 48000); // ten seconds, the reader reading ahead all along
    EXPECT_EQ(reads - afterFade, 0) << "the old file was read after its fade ended";
    EXPECT_FLOAT_EQ(engine.trackPeak(0), 0.5f);
    engine.stop();
    EXPECT_EQ(engine.dropouts(), 0u);
}
} // namespace

// A block the disk refuses costs that block: the track is silent over it alone while the reader
// reads on around it, a refusal that does not last is read again before the playhead gets there,
// and the file is said once, as the track that plays it, however often its reads fail.
namespace {
TEST_F(EngineOwner, ABlockTheDiskRefusesSilencesThatBlockAlone)
{
    constexpr int64_t block = TE_PLAY_RING_BLOCK, bad = 60; // five seconds in
    struct Case {
        const char* what;
        int refusals; // of the bad block's reads
        int64_t leastSilence, mostSilence;
    };
    const Case cases[] = {
        {"a block the disk always refuses", 1 << 30, block, block + 256},
        {"a block the disk refuses once", 1, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        startHearing();
        auto refusals = std::make_shared<std::atomic<int>>(c.refusals);
        auto file = SampleFile::readingThrough(400 * block, [refusals](int64_t at, size_t n, float* out) {
            std::fill(out, out + n, 0.5f);
            if (at < (bad + 1) * block && at + int64_t(n) > bad * block && refusals->fetch_sub(1) > 0) {
                std::fill(out, out + n, 0.0f);
                return EIO;
            }
            return 0;
        });
        engine.setTrackFile(0, file);
        engine.play(0);
        playFor((bad + 40) * block); // well past a refusal's retry
        engine.stop();
        driver->halt();
        const std::vector<AudioEngine::ReadFailure> said = engine.readFailures();
        ASSERT_EQ(said.size(), 1u) << "said once for the file";
        EXPECT_EQ(said[0].track, 0);
        EXPECT_EQ(said[0].reason, std::strerror(EIO));
        {
            std::lock_guard guard(heardLock);
            const auto first = std::find_if(heard.begin(), heard.end(), [](float v) { return v != 0.0f; });
            const auto last = std::find_if(heard.rbegin(), heard.rend(), [](float v) { return v != 0.0f; }).base();
            ASSERT_LT(first, last);
            const int64_t silence = std::count(first, last, 0.0f);
            EXPECT_GE(silence, c.leastSilence);
            EXPECT_LE(silence, c.mostSilence);
            heard.clear();
        }
        engine.setTrackFile(0, nullptr);
        engine.close();
        device->unplug();
        driver.reset();
        device.reset();
    }
}
} // namespace

// The reader fills every ring at every spot the transport may jump to, not only at the playhead:
// a seek to a spot held beforehand starts at once, with nothing missing.
TEST(RingReaderSpots, ASpotHeldBeforeASeekIsInTheRingWhenTheTransportGetsThere)
{
    te_engine* e = te_create();
    te_prepare(e, 48000);
    const int64_t length = 400 * TE_PLAY_RING_BLOCK, spot = 300 * TE_PLAY_RING_BLOCK + 77;
    const auto track = std::make_shared<const TrackRing>(mappedTrack(length), RingReader::ringBlocks(48000));
    {
        RingReader reader(e);
        te_set_track_ring(e, 0, track->ring());
        reader.watch({track});
        reader.hold({spot});
        const int64_t landing = int64_t(RingReader::landingSeconds * 48000);
        const int64_t ahead = int64_t(RingReader::secondsAhead * 48000);
        EXPECT_TRUE(within(20, [&] { return te_play_ring_covers(track->ring(), spot, spot + landing) != 0; }));
        EXPECT_TRUE(within(20, [&] { return te_play_ring_covers(track->ring(), 0, ahead) != 0; }));
        te_play(e, spot, 0, 0);
        std::vector<float> out(512);
        te_test_cycle(e, nullptr, 0, out.data(), 2, 256);
        EXPECT_EQ(te_position(e), spot + 256) << "the transport waited at a spot held beforehand";
        for (int i = 0; i < 256; ++i)
            ASSERT_EQ(out[size_t(2 * i)], rampAt(spot + i)) << i;
        EXPECT_EQ(te_dropouts(e), 0u);
        reader.watch({});
    }
    te_destroy(e);
}

// A file the disk stops reading (here: it lost its samples under the reader) is said once, and
// what could not be read plays as a dropout, never as silence taken for the track's audio.
TEST(RingReaderSpots, AReadTheDiskRefusesIsSaidOnceAndDropsOut)
{
    te_engine* e = te_create();
    te_prepare(e, 48000);
    const std::filesystem::path folder = scratch("unreadable");
    const auto file = SampleFile::of(folder, std::vector<float>(size_t(100 * TE_PLAY_RING_BLOCK), 0.5f));
    // The scratch file has no name; its descriptor still says where it lives.
    int fd = -1;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
        std::error_code error;
        const std::filesystem::path target = std::filesystem::read_symlink(entry.path(), error);
        if (!error && target.string().rfind(folder.string(), 0) == 0)
            fd = std::atoi(entry.path().filename().c_str());
    }
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::ftruncate(fd, 0), 0);
    const auto track = std::make_shared<const TrackRing>(file, RingReader::ringBlocks(48000));
    {
        RingReader reader(e);
        te_set_track_ring(e, 0, track->ring());
        reader.watch({track});
        std::vector<RingReader::Failure> said;
        ASSERT_TRUE(within(20, [&] { return !(said = reader.failures()).empty(); }));
        ASSERT_EQ(said.size(), 1u);
        EXPECT_EQ(said[0].file.lock(), file);
        EXPECT_NE(said[0].error, 0);
        te_play(e, 0, 0, 0);
        std::vector<float> out(512);
        for (int c = 0; c < int(48000 * TE_LANDING_WAIT_SECONDS / 256) + 2; ++c)
            te_test_cycle(e, nullptr, 0, out.data(), 2, 256);
        EXPECT_GT(te_dropouts(e), 0u);
        std::this_thread::sleep_for(std::chrono::milliseconds(600));
        EXPECT_TRUE(reader.failures().empty()) << "said again";
        reader.watch({});
    }
    te_destroy(e);
}

namespace {

// While it lives, this thread and the threads it starts may lock no memory, as a normal user past
// the memory-lock limit: the limit is zero and CAP_IPC_LOCK (which lets root pass it) is out of
// the thread's effective set. Both come back when it goes.
class NoMemoryLock {
public:
    NoMemoryLock()
    {
        ::getrlimit(RLIMIT_MEMLOCK, &limit_);
        rlimit none = limit_;
        none.rlim_cur = 0;
        ::setrlimit(RLIMIT_MEMLOCK, &none);
        capabilities(false);
    }
    ~NoMemoryLock()
    {
        capabilities(true);
        ::setrlimit(RLIMIT_MEMLOCK, &limit_);
    }

private:
    static void capabilities(bool lock) { MemoryLockLimit::mayLockPastTheLimit(lock); }
    rlimit limit_{};
};

// What Qt's log is told while it lives.
class LoggedMessages {
public:
    LoggedMessages() { previous_ = qInstallMessageHandler(&LoggedMessages::keep); }
    ~LoggedMessages() { qInstallMessageHandler(previous_); }
    static QStringList taken()
    {
        std::lock_guard guard(lock());
        return messages();
    }

private:
    static void keep(QtMsgType, const QMessageLogContext&, const QString& text)
    {
        std::lock_guard guard(lock());
        messages() << text;
    }
    static std::mutex& lock()
    {
        static std::mutex m;
        return m;
    }
    static QStringList& messages()
    {
        static QStringList m;
        return m;
    }
    QtMessageHandler previous_;
};

} // namespace

// A normal user may lock 8 MB, which the record rings alone fill: with no lock allowed at all, the
// rings record and the track's ring plays as before, unlocked, and the log says so once where a swap
// could page them out, a swap turned on during the session too (a swap file added as memory ran
// short: it was never seen, the machine's list read once a process).
TEST(EngineOwnerUnlocked, RecordsAndPlaysWithoutLockedMemoryAndSaysSoOnce)
{
    if (!lockRefusal(4096).empty())
        GTEST_SKIP() << lockRefusal(4096);
    LoggedMessages log;
    NoMemoryLock noLock;
    ASSERT_FALSE(lockRefusal(4096).empty()) << "this thread may still lock memory";
    const struct {
        const char* what;
        bool atStart; // a swap in use as the engine is made
        bool since;   // one turned on as it plays
    } cases[] = {{"a swap in use", true, false}, {"no swap", false, false}, {"no swap at the start, one turned on since", false, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const bool pageable = c.atStart || c.since;
        // The machine's list of swaps, as the kernel writes it.
        const std::filesystem::path swaps = scratch(std::string("swaps-") + (c.atStart ? "1" : "0") + (c.since ? "1" : "0")) / "swaps";
        const char* const swapLine = "/swapfile                               file\t\t4194300\t\t0\t\t-2\n";
        std::ofstream(swaps) << "Filename\t\t\t\tType\t\tSize\t\tUsed\t\tPriority\n" << (c.atStart ? swapLine : "");
        te_record_banks_read_swaps_from(swaps.c_str());
        te_record_banks_assume_pageable(-1);
        const qsizetype saidBefore = LoggedMessages::taken().filter("Audio memory could not be locked").size();
        const long before = lockedKilobytes();
        AudioEngine engine;
        auto device = VirtualDevice::plug(eightInputs());
        device->setInputSource([](uint32_t channel, int64_t frame, float* out, uint32_t frames) {
            for (uint32_t k = 0; k < frames; ++k)
                out[k] = known(channel, frame + k);
        });
        Driver driver(*device, 8, engine.kernel());
        engine.open(device->id(), 48000, 256);
        engine.setClick(false, 0, 0);

        const auto track = mappedTrack(40 * 8 * TE_PLAY_RING_BLOCK);
        engine.setTrackFile(0, track);
        RecordTarget target;
        target.input = 3;
        target.url = scratch(std::string("unlocked-") + (c.atStart ? "1" : "0") + (c.since ? "1" : "0")) / "take.wav";
        const int64_t from = 5 * 8 * TE_PLAY_RING_BLOCK;
        engine.record(from, from, {target});
        const auto playedTo = [&](int64_t at) {
            return within(60, [&] { return engine.position() >= at; });
        };
        ASSERT_TRUE(playedTo(from + 4 * 8 * TE_PLAY_RING_BLOCK));
        EXPECT_GT(engine.trackPeak(0), 0.0f) << "the track is not heard";
        if (c.since) {
            std::ofstream(swaps, std::ios::app) << swapLine;
            // As the window's tick asks.
            engine.lockRefusals();
        }
        const auto files = engine.stop();
        engine.close();
        driver.halt();
        device->unplug();

        EXPECT_EQ(lockedKilobytes(), before);
        ASSERT_EQ(files.size(), 1u);
        const auto samples = WAVFile::read(files[0].url).channels.at(0);
        ASSERT_GE(samples.size(), size_t(4 * 8 * TE_PLAY_RING_BLOCK));
        const int64_t first = frameOf(3, samples[0]);
        size_t wrong = 0;
        for (size_t k = 0; k < samples.size(); ++k)
            wrong += samples[k] != known(3, first + int64_t(k));
        EXPECT_EQ(wrong, 0u) << "the unlocked rings lost or changed samples";
        // Said where a swap could take the unlocked rings' pages; where nothing can, they stay as
        // resident as locked ones, and nothing is said.
        const QStringList told = LoggedMessages::taken().filter("Audio memory could not be locked");
        ASSERT_EQ(told.size(), saidBefore + (pageable ? 1 : 0)) << told.join("\n").toStdString();
        if (pageable)
            EXPECT_TRUE(told.back().contains("RLIMIT_MEMLOCK is 0 kB")) << told.back().toStdString();
    }
    te_record_banks_read_swaps_from(nullptr);
    te_record_banks_assume_pageable(-1);
}

// The cycle's code is locked once a process, where the limit allows: under a limit that allows
// nothing, the log says once, however many engines start, how much could not be locked and which
// limit to raise. In a program of its own, whose first engine is the one under the limit.
TEST(EngineOwnerUnlocked, TheCyclesCodeRefusedIsSaidOnceWithTheLimitToRaise)
{
    if (!lockRefusal(4096).empty())
        GTEST_SKIP() << lockRefusal(4096);
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            LoggedMessages log;
            NoMemoryLock noLock;
            for (int engines = 0; engines < 2; ++engines)
                AudioEngine engine; // its reader has locked or said by the time it is gone
            const QStringList told = LoggedMessages::taken().filter("engine's code");
            for (const QString& line : told)
                std::fprintf(stderr, "%s\n", qPrintable(line));
            std::exit(int(told.size()));
        },
        ::testing::ExitedWithCode(1),
        "The audio engine's code \\([0-9]+ kB\\) could not be locked in memory \\(RLIMIT_MEMLOCK is 0 kB\\).*"
        "Raise the memory-lock limit \\(ulimit -l; a memlock line in /etc/security/limits.conf, such as the audio group's "
        "“@audio - memlock unlimited” with you in the group\\)");
}

// A plug-in's code locked after the engine was made finds no room under the limit but the farthest
// record rings' (TrackerEngine's RecordBankTest.cpp): it takes their locks, and the engine, which had
// all eight, says its audio memory could not all be locked, in the log and on the message line once,
// however often it is asked. In a program of its own, as the code is locked once a process: the
// engine and the cycle's code under a limit that holds them and 32 kB more, or, past a normal user's
// hard limit (8 MB, the eight rings alone), locked past the limit (CAP_IPC_LOCK), the limit then
// held; then the plug-in's 128 kB (HeavyCode.c's light build), which the rings make room for down
// to the two a bank keeps, the cycle's code beside them within the 8 MB.
namespace {

using MemoryLockLimit::limitLocksTo;
using MemoryLockLimit::mayLockPastTheLimitNow;
using MemoryLockLimit::hardLimit;

int memorySentences(const std::vector<std::string>& told)
{
    return int(std::count_if(told.begin(), told.end(),
                             [](const std::string& s) { return s.find("Audio memory could not be locked") != std::string::npos; }));
}

} // namespace

TEST(EngineOwnerUnlocked, RingsGivenUpToAPlugInsCodeAreSaidOnce)
{
    if (!lockRefusal(4096).empty())
        GTEST_SKIP() << lockRefusal(4096);
    const rlim_t engineAndCode =
        rlim_t(TE_RECORD_RINGS) * TE_RING_SAMPLES * sizeof(float) + te_cycle_resident_bytes() + (32 << 10);
    const bool pastTheLimit = hardLimit() != RLIM_INFINITY && hardLimit() < engineAndCode;
    if (pastTheLimit && !mayLockPastTheLimitNow())
        GTEST_SKIP() << "the hard memory-lock limit is " << hardLimit() / 1024
                     << " kB, and this process may not lock past it";
    // The plug-in's 128 kB are locked under the hard limit once the rings gave up theirs, down to two.
    const rlim_t codeTwoRingsAndPlugIn =
        rlim_t(TE_RECORD_RINGS_KEPT) * TE_RING_SAMPLES * sizeof(float) + te_cycle_resident_bytes() + (128 << 10);
    if (hardLimit() != RLIM_INFINITY && hardLimit() < codeTwoRingsAndPlugIn)
        GTEST_SKIP() << "the hard memory-lock limit is " << hardLimit() / 1024 << " kB: the cycle's code ("
                     << te_cycle_resident_bytes() / 1024 << " kB), two rings and the plug-in's 128 kB do not fit in it";
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            LoggedMessages log;
            // The rings' yield told as where a swap could take their pages (elsewhere nothing is said).
            te_record_banks_assume_pageable(1);
            if (!pastTheLimit)
                limitLocksTo(engineAndCode);
            AudioEngine engine;
            lockedKilobytes(); // the cycle's code locked
            if (pastTheLimit)
                limitLocksTo(hardLimit());
            if (!LoggedMessages::taken().filter("Audio memory").isEmpty())
                std::exit(100); // not all eight at the start
            void* library = ::dlopen(OXB_TEST_LIGHT_CODE, RTLD_NOW);
            const void* run = library ? ::dlsym(library, "heavy_run") : nullptr;
            if (!run || te_keep_library_resident(run, nullptr) == 0)
                std::exit(101);
            std::vector<std::string> told;
            const auto ask = [&] {
                for (std::string& sentence : engine.lockRefusals())
                    told.push_back(std::move(sentence));
                return memorySentences(told) > 0;
            };
            within(20, ask);
            for (int again = 0; again < 3; ++again)
                ask();
            for (const std::string& sentence : told)
                std::fprintf(stderr, "told: %s\n", sentence.c_str());
            const auto logged = LoggedMessages::taken().filter("Audio memory could not be locked");
            std::exit(10 * memorySentences(told) + int(logged.size()));
        },
        ::testing::ExitedWithCode(11), "told: Audio memory could not be locked \\(RLIMIT_MEMLOCK is [0-9]+ kB\\)");
}

// Where a swap could take it, what a cycle touches and the limit leaves (here none of it may be
// locked: the stack the device's cycles run on, the engine's state, the track's ring) is said
// once, naming what was left and the limit to raise, however many keeps (one a second) find it
// left again. In a program of its own, as it is said once a process.
TEST(EngineOwnerUnlocked, WhatACycleTouchesThatTheLimitLeftIsSaidOnceNamingWhat)
{
    if (!lockRefusal(4096).empty())
        GTEST_SKIP() << lockRefusal(4096);
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            LoggedMessages log;
            te_record_banks_assume_pageable(1);
            NoMemoryLock noLock;
            AudioEngine engine;
            auto device = VirtualDevice::plug(eightInputs());
            Driver driver(*device, 8, engine.kernel());
            engine.open(device->id(), 48000, 256);
            engine.setTrackFile(0, mappedTrack(40 * 8 * TE_PLAY_RING_BLOCK));
            std::vector<std::string> told;
            const auto cycleSentences = [&] {
                for (std::string& sentence : engine.lockRefusals())
                    told.push_back(std::move(sentence));
                return int(std::count_if(told.begin(), told.end(), [](const std::string& s) { return s.rfind("With swap in use", 0) == 0; }));
            };
            within(20, [&] { return cycleSentences() > 0; });
            // Three keeps more, each finding the same left.
            for (const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(3500);
                 std::chrono::steady_clock::now() < until;) {
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
                cycleSentences();
            }
            engine.close();
            driver.halt();
            device->unplug();
            for (const std::string& sentence : told)
                std::fprintf(stderr, "told: %s\n", sentence.c_str());
            std::exit(10 * cycleSentences() + int(LoggedMessages::taken().filter("With swap in use").size()));
        },
        ::testing::ExitedWithCode(11),
        "told: With swap in use, [0-9]+ kB of the memory the audio thread touches every cycle \\(its stack, the engine's "
        "state and buffers and the ring of 1 track\\) could not be locked in memory \\(RLIMIT_MEMLOCK is 0 kB\\): under "
        "memory pressure the kernel may swap it out, and the audio thread wait on the disk for it, and drop out\\. Raise "
        "the memory-lock limit");
}

// The engine ends while a server holds a device job in the device's open (here a buffer size the
// interface does not answer yet), as at the quit with a JACK server that never answers. The end does not
// wait for the job; the kernel and the audio its cycles may read stay while the job may open the
// device and play it, and go once the last job still on its way has let go and closed the device.
// The old side of a crossfade under way is among them: a ring the reader held, which the kernel's
// slot still plays from until the swap is taken up. Without a held job the engine's own end lets it
// go, after the kernel's end has closed the device.
namespace {

// A server's answer to the buffer size asked, held until the test lets it go.
struct HeldAnswer {
    std::mutex lock;
    std::condition_variable changed;
    bool asked = false, answered = false;

    uint32_t answer(uint32_t frames)
    {
        std::unique_lock guard(lock);
        asked = true;
        changed.notify_all();
        changed.wait(guard, [this] { return answered; });
        return frames;
    }
    void letGo()
    {
        std::lock_guard guard(lock);
        answered = true;
        changed.notify_all();
    }
};

// `held`, told as its last holder lets go of it, on that holder's thread.
template <class T>
class Telling {
public:
    Telling(std::shared_ptr<const T> held, std::function<void()> gone) : held_(std::move(held)), gone_(std::move(gone)) {}
    ~Telling() { gone_(); }
    Telling(const Telling&) = delete;
    Telling& operator=(const Telling&) = delete;
    const T* get() const { return held_.get(); }

private:
    std::shared_ptr<const T> held_;
    std::function<void()> gone_;
};

template <class T>
std::shared_ptr<const T> telling(std::shared_ptr<const T> held, std::function<void()> gone)
{
    auto owner = std::make_shared<const Telling<T>>(std::move(held), std::move(gone));
    const T* what = owner->get();
    return std::shared_ptr<const T>(std::move(owner), what);
}

std::shared_ptr<const SampleFile> constantFile(float value)
{
    return SampleFile::readingThrough(100 * TE_PLAY_RING_BLOCK, [value](int64_t, size_t n, float* out) {
        std::fill(out, out + n, value);
        return 0;
    });
}

TEST(EngineOwnerEnd, WhatTheKernelMayReadGoesOnlyOnceNoDeviceRunsIt)
{
    enum class End {
        held,        // a job held in the device's open
        newerJob,    // and a close given while it opens, waiting behind it for the kernel
        noJob,       // the ordinary end
    };
    struct Case {
        const char* what;
        End end;
        bool crossfade; // both tracks swapped while playing (a buffer, a ring), neither swap taken up yet
    };
    for (const Case c : {Case{"one job held", End::held, false},
                         Case{"a newer job waiting behind the held one", End::newerJob, false},
                         Case{"a crossfade under way, one job held", End::held, true},
                         Case{"a crossfade under way, no job held", End::noJob, true}}) {
        SCOPED_TRACE(c.what);
        HeldAnswer server;
        VirtualDeviceConfig config;
        config.uid = "owner-held-answer";
        config.clock = VirtualDeviceConfig::Clock::realTime;
        config.bufferAnswer = [&server](uint32_t frames) { return server.answer(frames); };
        const auto device = VirtualDevice::plug(config);
        // The device the crossfade plays on: its cycles run only when asked, so its swap stays under
        // way, the old side in the slot, whatever the machine's load.
        VirtualDeviceConfig playingConfig;
        playingConfig.uid = "owner-crossfading";
        const auto playing = VirtualDevice::plug(playingConfig);

        // Shared with what it watches, which a failing case may leave behind.
        struct Watch {
            std::shared_ptr<const VirtualDevice> device, playing;
            std::mutex lock;
            std::vector<std::string> wentWhileRunning;
        };
        const auto watch = std::make_shared<Watch>();
        watch->device = device;
        watch->playing = playing;
        // Every piece of audio given to the engine, with whether it went.
        std::vector<std::pair<std::string, std::function<bool()>>> pieces;
        const auto watched = [watch, &pieces](auto held, std::string what) {
            auto told = telling(std::move(held), [watch, what] {
                if (watch->device->isRunning() || watch->playing->isRunning()) {
                    std::lock_guard guard(watch->lock);
                    watch->wentWhileRunning.push_back(what);
                }
            });
            pieces.emplace_back(what, [gone = std::weak_ptr(told)] { return gone.expired(); });
            return told;
        };
        const auto heapOf = [](float value) { return std::make_shared<const std::vector<float>>(size_t(48000), value); };

        auto engine = std::make_unique<AudioEngine>();
        engine->setTrackAudio(0, watched(heapOf(0.25f), c.crossfade ? "the crossfade's old buffer" : "the track's audio"));
        engine->setTrackFile(1, watched(constantFile(0.5f), c.crossfade ? "the crossfade's old ring" : "the track's ring"));
        if (c.crossfade) {
            engine->open(playing->id(), 48000, 256);
            engine->play(0);
            ASSERT_TRUE(engine->swapTrackAudio(0, watched(heapOf(0.125f), "the crossfade's new buffer"), 48000));
            ASSERT_TRUE(engine->swapTrackFile(1, watched(constantFile(0.75f), "the crossfade's new ring"), 48000));
            ASSERT_EQ(te_track_swap_busy(engine->kernel(), 0), 1);
            ASSERT_EQ(te_track_swap_busy(engine->kernel(), 1), 1);
        }
        const auto allGone = [&] {
            return std::all_of(pieces.begin(), pieces.end(), [](const auto& piece) { return piece.second(); });
        };

        if (c.end == End::noJob) {
            engine.reset();
            for (const auto& [what, gone] : pieces)
                EXPECT_TRUE(gone()) << what << " outlived the engine";
        } else {
            engine->changeDevice([id = device->id()](AudioEngine::DeviceSide& side) -> AudioEngine::Landing {
                side.open(id, 48000, 256);
                return {};
            }, true);
            {
                std::unique_lock guard(server.lock);
                ASSERT_TRUE(server.changed.wait_for(guard, 20s, [&] { return server.asked; })) << "the job never asked the device";
            }
            if (c.end == End::newerJob)
                engine->changeDevice([](AudioEngine::DeviceSide& side) -> AudioEngine::Landing {
                    side.close();
                    return {};
                }, true);
            // An end that waited for the held job would wait until this lets it go.
            std::thread patience([&server] {
                std::unique_lock guard(server.lock);
                if (!server.changed.wait_for(guard, 20s, [&] { return server.answered; })) {
                    server.answered = true;
                    server.changed.notify_all();
                }
            });
            engine.reset();
            {
                std::lock_guard guard(server.lock);
                EXPECT_FALSE(server.answered) << "the engine's end waited for the job the server held";
            }
            for (const auto& [what, gone] : pieces)
                EXPECT_FALSE(gone()) << what << " went while the held job may still play it";

            server.letGo();
            patience.join();
            EXPECT_TRUE(within(20, allGone)) << "what the engine left to its device jobs outlived them";
        }
        {
            std::lock_guard guard(watch->lock);
            for (const std::string& what : watch->wentWhileRunning)
                ADD_FAILURE() << what << " went while a device still ran the kernel";
        }
        EXPECT_FALSE(device->isRunning()) << "the device was left open";
        EXPECT_FALSE(playing->isRunning()) << "the device the crossfade played on was left open";
        playing->unplug();
        device->unplug();
    }
}

} // namespace

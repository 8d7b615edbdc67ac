// Takes recorded through a JACK server's cycles as the JACK interface hands them out (JackCycles):
// a model of a server whose calls come late, whose frame clock jumps, which calls a late client
// again in a cycle it already read, or which begins its next cycle while a call copies its inputs.
// A count, one step a sample, plays into the input as another program's client would: the take
// shows which of the server's frames it holds: each of its gaps is a dropout it says, and a cycle
// lost before the first frame the file keeps (the count-in, the compensation it drops) none.
#include "RuruvavOzed/Engine/AudioEngine.h"
#include "RuruvavOzed/Song/WAVFile.h"

#include "Platform/Audio/AudioSystem.h"
#include "Platform/Audio/JackCycles.h"
#include "TrackerEngine/engine/te_engine.h"
#include "TrackerEngine/record/te_record_bank.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <iostream>
#include <optional>
#include <random>
#include <thread>

using namespace RuruvavOzed;
using namespace Platform::Audio;

namespace {

constexpr uint32_t period = 256;
// Cycles come eight times faster than at 48 kHz: a take of seconds in a fraction of one.
constexpr double speed = 8;
const auto cycleTime = std::chrono::duration<double>(double(period) / 48000.0 / speed);

float countAt(int64_t n) { return float(n % (int64_t(1) << 22)) / 8388608.0f; }
int64_t countOf(float sample) { return int64_t(std::llround(double(sample) * 8388608.0)); }

// What the server does to the studio's client now and then, while it records.
enum class Mishap {
    none,       // every call late by up to half a period by the wall clock, the frame clock regular
    clockJumps, // the server runs 1, 2 or 3 cycles without the client: its clock jumps past them
    lateCall,   // the call for a cycle begins after the next one did, and the server calls again in it
    lateOwnCycle, // the same, but the late call still reads its own cycle (the next not written yet)
    lateOverAJump, // a late call reads its own cycle, but the clock jumped past the next one meanwhile
    lateTwoRunning, // two late calls running, each reading its own cycle and the next one's clock
    lateRun,    // late calls for six cycles running, each reading the next cycle's inputs
    torn,       // the server begins its next cycle while the call copies its inputs
    stepsBack,  // the server's clock steps back two periods (the cycle itself comes as ever)
    silent,     // the server stops answering (SIGSTOP) well into the take, until the take is finished
    silentAfterJump, // the same, right after a cycle its clock jumped to: the take's last cycle
};

// One mono input and a stereo output, cycled by a thread of the test as a JACK server would: each
// call reads the server's frame clock, copies the input, reads the clock again, and the interface's
// account of the server's cycles decides what the clients get. A server that stops answering calls
// nothing until it is let go on.
class ModelServer : public AudioDevice {
public:
    ModelServer(Mishap mishap, int mishaps) : mishap_(mishap), wanted_(mishaps) {}
    ~ModelServer() override { halt(); }

    Status uid(std::string& out) const override
    {
        out = "jack:model";
        return kNoError;
    }
    Status name(std::string& out) const override
    {
        out = "JACK (model)";
        return kNoError;
    }
    Status streamConfiguration(Scope scope, std::vector<uint32_t>& out) const override
    {
        if (scope == Scope::global)
            return kUnknownProperty;
        out.assign(scope == Scope::input ? 1 : 2, 1u);
        return kNoError;
    }
    Status bufferFrameSize(uint32_t& frames) const override
    {
        frames = period;
        return kNoError;
    }
    Status setBufferFrameSize(uint32_t frames) override { return frames == period ? kNoError : kUnsupportedOperation; }
    Status nominalSampleRate(double& rate) const override
    {
        rate = 48000;
        return kNoError;
    }
    Status setNominalSampleRate(double rate) override { return rate == 48000 ? kNoError : kUnsupportedOperation; }
    bool jumpsShowOneCycleLate() const override { return true; }

    // Runs the server's cycles until halted, leaving room in the engine's rings as a disk that keeps
    // up would (the disk thread is not what is tested here).
    void run(const te_engine* engine)
    {
        engine_ = engine;
        thread_ = std::thread([this] { serve(); });
    }
    void halt()
    {
        quit_ = true;
        if (thread_.joinable())
            thread_.join();
    }
    // From now on the mishaps happen, every 61st cycle until there were as many as wanted; a
    // silence comes once, two and a half seconds after.
    void arm() { armed_ = true; }
    void goOn() { goOn_ = true; }
    int mishaps() const { return made_.load(); }
    bool steppedBack() const { return steppedBack_.load(); }

protected:
    Status startHardware() override { return kNoError; }
    void stopHardware() override {}
    uint32_t maxCycleFrames() const override { return 8192; }

private:
    void serve()
    {
        std::mt19937 random(165);
        std::uniform_real_distribution<double> lateness(0.0, 0.5);
        const auto begin = std::chrono::steady_clock::now();
        uint32_t frame = 0xffff0000u; // the clock wraps during the take
        int64_t count = 0;            // where the other program's count stands
        int64_t armedCycles = 0;
        for (int64_t n = 1; !quit_; ++n) {
            for (int32_t ring = 0; ring < TE_RECORD_RINGS; ++ring)
                while (!quit_ && te_ring_pending(engine_, ring) + 4 * period >= TE_RING_SAMPLES)
                    std::this_thread::sleep_for(std::chrono::milliseconds(1));
            armedCycles += armed_ ? 1 : 0;
            const bool silence = mishap_ == Mishap::silent || mishap_ == Mishap::silentAfterJump;
            const bool mishap = armed_ && mishap_ != Mishap::none && made_ < wanted_ &&
                                (silence ? armedCycles == int64_t(2.5 * 48000 / period) : n % 61 == 0);
            if (mishap) {
                switch (mishap_) {
                case Mishap::clockJumps: {
                    const uint32_t cycles = uint32_t(made_ % 3 + 1);
                    frame += cycles * period;
                    count += int64_t(cycles) * period;
                    call(frame, frame, count, count);
                    break;
                }
                case Mishap::lateCall:
                    // The other program played the next cycle's count already: both calls read it.
                    call(frame + period, frame + period, count + period, count + period);
                    call(frame + period, frame + period, count + period, count + period);
                    frame += period;
                    count += period;
                    break;
                case Mishap::lateRun:
                    for (int k = 0; k < 6; ++k) {
                        call(frame + period, frame + period, count + period, count + period);
                        call(frame + period, frame + period, count + period, count + period);
                        frame += 2 * period;
                        count += 2 * period;
                    }
                    frame -= period;
                    count -= period;
                    break;
                case Mishap::lateOwnCycle:
                    // The other program has not played the next cycle yet: the late call reads this
                    // cycle's count, the second call the next one's.
                    call(frame + period, frame + period, count, count);
                    call(frame + period, frame + period, count + period, count + period);
                    frame += period;
                    count += period;
                    break;
                case Mishap::lateOverAJump:
                    // The server ran the next cycle without the client (its clock skips it): the
                    // late call reads the clock of the one after, with its own cycle's count, and the
                    // server calls again in that one.
                    call(frame + 2 * period, frame + 2 * period, count, count);
                    call(frame + 2 * period, frame + 2 * period, count + 2 * period, count + 2 * period);
                    frame += 2 * period;
                    count += 2 * period;
                    break;
                case Mishap::lateTwoRunning:
                    // Each of two calls begins after the next cycle did, with its own cycle's count,
                    // and the server calls again in the second one's next cycle.
                    call(frame + period, frame + period, count, count);
                    call(frame + 2 * period, frame + 2 * period, count + period, count + period);
                    call(frame + 2 * period, frame + 2 * period, count + 2 * period, count + 2 * period);
                    frame += 2 * period;
                    count += 2 * period;
                    break;
                case Mishap::torn:
                    // Half the buffer is the next cycle's count by the time the copy reads it.
                    call(frame, frame + period, count + period, count);
                    call(frame + period, frame + period, count + period, count + period);
                    frame += period;
                    count += period;
                    break;
                case Mishap::stepsBack:
                    frame -= 3 * period;
                    call(frame, frame, count, count);
                    break;
                case Mishap::silentAfterJump:
                    frame += period;
                    count += period;
                    [[fallthrough]];
                case Mishap::silent:
                    call(frame, frame, count, count);
                    ++made_;
                    while (!goOn_ && !quit_)
                        std::this_thread::sleep_for(std::chrono::milliseconds(1));
                    --made_;
                    break;
                case Mishap::none:
                    break;
                }
                ++made_;
            } else {
                // Late by the wall clock, as a busy machine wakes a server's client: its frame clock
                // does not move for it.
                if (mishap_ == Mishap::none)
                    std::this_thread::sleep_for(cycleTime * lateness(random));
                call(frame, frame, count, count);
            }
            frame += period;
            count += period;
            std::this_thread::sleep_until(begin + cycleTime * double(n));
        }
    }

    // One call of the server: the input holds the count from `firstHalf` in its first half and
    // from `secondHalf` + half a period in the second (the same count unless torn).
    void call(uint32_t frame, uint32_t settled, int64_t firstHalf, int64_t secondHalf)
    {
        if (!isRunning())
            return;
        for (uint32_t k = 0; k < period; ++k)
            input_[k] = countAt((k < period / 2 ? firstHalf : secondHalf) + k);
        const bool same = std::equal(input_.begin(), input_.end(), handed_.begin());
        const JackCycles::Verdict verdict = cycles_.take(frame, settled, period, same);
        if (!verdict.run)
            return;
        handed_ = input_;
        if (lastTime_ && verdict.sampleTime <= *lastTime_)
            steppedBack_ = true;
        lastTime_ = verdict.sampleTime;
        oxb_audio_buffer_list in{}, out{};
        in.count = 1;
        in.buffers[0] = {1, period * sizeof(float), input_.data()};
        out.count = 2;
        out.buffers[0] = {1, period * sizeof(float), left_.data()};
        out.buffers[1] = {1, period * sizeof(float), right_.data()};
        const oxb_audio_time t = verdict.stamp(0, 0);
        runCycle(&in, &t, &out, &t);
    }

    const Mishap mishap_;
    const int wanted_;
    const te_engine* engine_ = nullptr;
    JackCycles cycles_;
    std::array<float, period> input_{}, handed_{}, left_{}, right_{};
    std::optional<double> lastTime_;
    std::atomic<bool> quit_{false}, armed_{false}, steppedBack_{false}, goOn_{false};
    std::atomic<int> made_{0};
    std::thread thread_;
};

struct ServerCase {
    const char* what;
    Mishap mishap;
    int mishaps;
    int gaps;     // the places the take misses
    int dropouts; // what it says it lost
    int64_t punch = 0; // where the take begins; the count-in runs before it
    int64_t skip = 0;  // frames of compensation the file drops from its front
};

TEST(ServerClockTakes, ATakeHoldsEveryCycleTheServerGaveOnceAndSaysEachPlaceItMisses)
{
    const ServerCase cases[] = {
        {"calls late by up to half a period, the frame clock regular", Mishap::none, 0, 0, 0},
        {"the frame clock jumps by 1, 2 and 3 periods", Mishap::clockJumps, 6, 6, 6},
        {"a late call reads the next cycle, which the server calls again", Mishap::lateCall, 5, 5, 5},
        {"a late call reads its own cycle, the next call the next one's", Mishap::lateOwnCycle, 5, 0, 0},
        {"a late call reads its own cycle after the clock jumped past the next", Mishap::lateOverAJump, 5, 5, 5},
        {"two late calls running read their own cycles, the next call the next one's", Mishap::lateTwoRunning, 5, 0, 0},
        {"the next cycle begins while a call copies its inputs", Mishap::torn, 5, 5, 5},
        {"the frame clock steps back", Mishap::stepsBack, 3, 0, 0},
        {"late calls for six cycles running, twice", Mishap::lateRun, 2, 12, 12},
        // The take ends while the server is silent: the cycle after its last one, which would tell
        // of a place just before that one, comes only once the take is finished.
        {"the server stops answering", Mishap::silent, 1, 0, 0},
        {"the server stops answering right after its clock jumped", Mishap::silentAfterJump, 1, 1, 1},
        // The mishaps come every 61st cycle from the start, before the first frame the file keeps.
        {"the frame clock jumps while the count-in runs", Mishap::clockJumps, 2, 0, 0, 48000},
        {"the frame clock jumps in the compensation the file drops", Mishap::clockJumps, 2, 0, 0, 0, 40000},
    };
    const auto folder = std::filesystem::path(OXB_TEST_TMP) / "server-clock-takes";
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    for (const ServerCase& c : cases) {
        SCOPED_TRACE(c.what);
        AudioEngine engine;
        auto server = std::make_shared<ModelServer>(c.mishap, c.mishaps);
        const DeviceID id = AudioSystem::shared().add(server);
        server->run(engine.kernel());
        engine.open(id, 48000, period);
        RecordTarget target;
        target.input = 0;
        target.url = folder / (std::string(c.what) + ".wav");
        target.skipFrames = c.skip;
        engine.record(0, c.punch, {target});
        server->arm();
        // Two seconds of the take, and every mishap the server was to make.
        while (engine.position() < c.punch + c.skip + 2 * 48000 || server->mishaps() < c.mishaps)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        const auto files = engine.stop();
        server->goOn();
        engine.close();
        server->halt();
        AudioSystem::shared().remove(id);

        ASSERT_EQ(files.size(), 1u);
        const std::vector<float> take = WAVFile::read(files[0].url).channels.at(0);
        ASSERT_GE(take.size(), size_t(2 * 48000 - 4 * period));
        EXPECT_EQ(int64_t(take.size()), files[0].frames);
        // The count never repeats nor steps back; where it skips, the take misses the server's frames.
        int64_t gaps = 0, missing = 0, garbled = 0;
        for (size_t k = 1; k < take.size(); ++k) {
            const int64_t step = countOf(take[k]) - countOf(take[k - 1]);
            if (step <= 0)
                ++garbled;
            else if (step > 1) {
                ++gaps;
                missing += step - 1;
            }
        }
        EXPECT_EQ(garbled, 0) << "the take holds a cycle twice, or parts of two";
        EXPECT_FALSE(server->steppedBack()) << "the sample time stepped back";
        EXPECT_EQ(gaps, c.gaps);
        EXPECT_EQ(int64_t(files[0].dropouts), c.dropouts);
        EXPECT_EQ(missing % period, 0) << "a gap that is not whole cycles";
        std::cout << c.what << ": " << take.size() << " frames, " << gaps << " gaps (" << missing << " frames), "
                  << files[0].dropouts << " dropouts" << std::endl;
    }
}

} // namespace

/*
 * Checks the virtual audio device from a client's side: a test fills in a config, builds a device
 * from it, registers a callback with a client pointer, starts it and compares what the callback
 * recorded. Most tests drive the device by hand with runCycles(), so what they expect is exact to
 * the sample; those with a real-time clock have the callback run on another thread and use atomics
 * or cyclesRun() to follow it. The plug and listener tests go through the one shared AudioSystem,
 * so they must take their listeners off it again before their locals go out of scope.
 */
#include "Platform/Audio/AudioSystem.h"
#include "Platform/Audio/VirtualDevice.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <atomic>
#include <thread>
#include <vector>

using namespace Platform::Audio;

namespace {

// What one client saw and what it writes: a constant per client, so sums are easy to check.
struct Probe {
    // Tests pick values that binary floats hold exactly (0.25, 0.5), so that sums can be compared
    // with plain equality.
    float write = 0;
    int calls = 0;
    // -1 stands for no call yet, since a device's first cycle has sample time 0.
    double lastInTime = -1, lastOutTime = -1;
    uint32_t lastFrames = 0;
    std::vector<float> firstInput; // input channel 0 of every call, in order
    // The fields are plain, not atomic: read them only between runCycles() calls or once the
    // device has stopped, never while a real-time clock runs.
    static int32_t proc(const oxb_audio_buffer_list* in, const oxb_audio_time* inTime, oxb_audio_buffer_list* out,
                        const oxb_audio_time* outTime, void* client)
    {
        auto* p = static_cast<Probe*>(client);
        ++p->calls;
        p->lastInTime = inTime->sample_time;
        p->lastOutTime = outTime->sample_time;
        if (in && in->count) {
            const oxb_audio_buffer& b = in->buffers[0];
            // Samples are 4-byte floats, interleaved: a stereo buffer of 512 bytes holds 512 / (2
            // * 4) = 64 frames.
            uint32_t frames = b.bytes / (b.channels * 4);
            p->lastFrames = frames;
            for (uint32_t k = 0; k < frames; ++k)
                p->firstInput.push_back(b.data[k * b.channels]);
        }
        // Assigns rather than adds, into each channel of each buffer; adding the clients together
        // is left to the device, which is what the sum test relies on.
        if (out)
            for (uint32_t i = 0; i < out->count; ++i)
                for (uint32_t s = 0; s < out->buffers[i].bytes / 4; ++s)
                    out->buffers[i].data[s] = p->write;
        return 0;
    }
};

// Leaves the rest at the config's defaults, and the tests lean on those: a rate of 48000, stereo
// buffers, and a clock that only moves with runCycles().
VirtualDeviceConfig named(const std::string& uid)
{
    VirtualDeviceConfig c;
    c.uid = uid;
    c.name = uid;
    return c;
}

} // namespace

TEST(VirtualDevice, AnswersItsScriptedProperties)
{
    auto c = named("props");
    c.inputBuffers = {2, 4};
    c.inputNames = {{1, "Mic"}, {3, "Line 3"}};
    c.inputLatency = 12;
    c.outputSafetyOffset = 24;
    // Only the input side is scripted as 16-bit integer; the output side, left unset, must still
    // answer with one 32-bit float stream.
    c.inputStreams = std::vector<StreamInfo>{StreamInfo{StreamFormat{kFormatLinearPCM, false, 16, 2}, 5u}};
    // Rounds a request up to the next power of two, as hardware that takes only such sizes would:
    // 500 doubles p from 1 up to 512.
    c.bufferAnswer = [](uint32_t asked) {
        uint32_t p = 1;
        while (p < asked)
            p <<= 1;
        return p;
    };
    VirtualDevice d(c);

    std::vector<uint32_t> config;
    ASSERT_EQ(d.streamConfiguration(Scope::input, config), kNoError);
    EXPECT_EQ(config, (std::vector<uint32_t>{2, 4}));
    std::string name;
    EXPECT_EQ(d.channelName(Scope::input, 1, name), kNoError);
    EXPECT_EQ(name, "Mic");
    // Channel 2 lies between the two named ones, so it must answer with an error and not with a
    // neighbour's name.
    EXPECT_NE(d.channelName(Scope::input, 2, name), kNoError);
    uint32_t frames = 0;
    d.latency(Scope::input, frames);
    EXPECT_EQ(frames, 12u);
    d.safetyOffset(Scope::output, frames);
    EXPECT_EQ(frames, 24u);
    std::vector<StreamInfo> streams;
    d.streams(Scope::input, streams);
    ASSERT_EQ(streams.size(), 1u);
    EXPECT_FALSE(streams[0].format->isFloat);
    d.streams(Scope::output, streams);
    ASSERT_EQ(streams.size(), 1u);
    EXPECT_TRUE(streams[0].format->isFloat);
    EXPECT_EQ(streams[0].format->bitsPerChannel, 32u);

    // The size read back is the one the device settled on, not the one asked for, so a caller has
    // to read it again after setting it.
    d.setBufferFrameSize(500);
    d.bufferFrameSize(frames);
    EXPECT_EQ(frames, 512u);
}

TEST(VirtualDevice, RateSwitchesTakeTheirTimeOrNeverHappen)
{
    auto c = named("rates");
    c.rateSwitch = VirtualDeviceConfig::RateSwitch::delayed;
    c.rateSwitchSeconds = 0.1;
    VirtualDevice slow(c);
    slow.setNominalSampleRate(44100);
    double rate = 0;
    slow.nominalSampleRate(rate);
    // The switch was accepted but its 0.1 s have not passed, so the old rate must still be
    // reported; the 120 ms sleep then goes past that time.
    EXPECT_EQ(rate, 48000);
    std::this_thread::sleep_for(std::chrono::milliseconds(120));
    slow.nominalSampleRate(rate);
    EXPECT_EQ(rate, 44100);

    c.rateSwitch = VirtualDeviceConfig::RateSwitch::never;
    VirtualDevice stuck(c);
    stuck.setNominalSampleRate(44100);
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    stuck.nominalSampleRate(rate);
    EXPECT_EQ(rate, 48000);
    // The request is counted although the rate never moves, which lets a test tell a device that
    // ignored a switch from one that was never asked.
    EXPECT_EQ(stuck.rateSets(), 1);
    // An unsupported rate is refused at the call itself, unlike the supported one above, which is
    // accepted and then never takes effect.
    EXPECT_EQ(stuck.setNominalSampleRate(12345), kUnsupportedOperation);
}

TEST(VirtualDevice, ScriptedFailuresReachTheCaller)
{
    auto c = named("fails");
    c.createStatus = 1234;
    VirtualDevice refusesProc(c);
    Probe p;
    IOProcID id = 0;
    EXPECT_EQ(refusesProc.createIOProcID(&Probe::proc, &p, id), 1234);

    // Creation has to succeed again, or the start failure would never be reached.
    c.createStatus = kNoError;
    c.startStatus = fourcc("bust");
    VirtualDevice refusesStart(c);
    ASSERT_EQ(refusesStart.createIOProcID(&Probe::proc, &p, id), kNoError);
    EXPECT_EQ(refusesStart.start(id), fourcc("bust"));
    EXPECT_FALSE(refusesStart.isRunning());
    // A client whose start failed must not be called even when cycles are run by hand.
    refusesStart.runCycles(3);
    EXPECT_EQ(p.calls, 0);
}

TEST(VirtualDevice, ClientsShareInputsAndSumOutputs)
{
    auto c = named("shared");
    c.bufferFrames = 64;
    VirtualDevice d(c);
    // Each sample spells out its own channel and frame, so a wrong offset shows in the value:
    // channel 0 at frame 100 is 100, which is sample 36 of the second 64-frame cycle.
    d.setInputSource([](uint32_t channel, int64_t frame, float* out, uint32_t frames) {
        for (uint32_t k = 0; k < frames; ++k)
            out[k] = float(channel * 1000 + frame + k);
    });
    std::vector<float> heard;
    // Keeps one sample per cycle, so the length of the list also tells how many cycles reached the
    // sink.
    d.setOutputSink([&](const oxb_audio_buffer_list& out, int64_t) { heard.push_back(out.buffers[0].data[0]); });

    Probe a, b;
    a.write = 0.25f;
    b.write = 0.5f;
    IOProcID ia = 0, ib = 0;
    ASSERT_EQ(d.createIOProcID(&Probe::proc, &a, ia), kNoError);
    ASSERT_EQ(d.createIOProcID(&Probe::proc, &b, ib), kNoError);
    ASSERT_EQ(d.start(ia), kNoError);
    ASSERT_EQ(d.start(ib), kNoError);
    d.runCycles(2);
    EXPECT_EQ(a.calls, 2);
    EXPECT_EQ(b.calls, 2);
    EXPECT_EQ(a.firstInput, b.firstInput);
    ASSERT_EQ(a.firstInput.size(), 128u);
    EXPECT_EQ(a.firstInput[100], 100.0f);
    // 0.25 from one client plus 0.5 from the other, once for each of the two cycles.
    EXPECT_EQ(heard, (std::vector<float>{0.75f, 0.75f}));

    // One client leaving keeps the device running for the other.
    d.stop(ia);
    EXPECT_TRUE(d.isRunning());
    d.runCycles(1);
    EXPECT_EQ(a.calls, 2);
    EXPECT_EQ(heard.back(), 0.5f);
    // Destroyed without a stop first: removing the last started client must also stop the device,
    // although the other client is still registered.
    d.destroyIOProcID(ib);
    EXPECT_FALSE(d.isRunning());
    d.runCycles(1);
    EXPECT_EQ(b.calls, 3);
}

TEST(VirtualDevice, SampleTimesAdvanceAndJump)
{
    auto c = named("clock");
    c.bufferFrames = 100;
    c.ioOffset = 7;
    VirtualDevice d(c);
    Probe p;
    IOProcID id = 0;
    d.createIOProcID(&Probe::proc, &p, id);
    d.start(id);
    d.runCycles(2);
    // Cycles start at 0 and 100, so the second one reads input at 100 and writes output 7 samples
    // later, at 107.
    EXPECT_EQ(p.lastInTime, 100);
    EXPECT_EQ(p.lastOutTime, 107);
    // Moves the clock by a fraction of a sample: the next cycle, due at 200, comes at 200.6.
    d.jumpSampleTime(0.6);
    d.runCycles(1);
    EXPECT_DOUBLE_EQ(p.lastInTime, 200.6);
    d.stop(id);
}

TEST(VirtualDevice, LoopbackReturnsOutputWithKnownDelayAndGain)
{
    auto c = named("loop");
    c.bufferFrames = 128;
    // The pair names the output channel first, then the input channel it returns on: the pulse
    // goes out on 1 and comes back on 0.
    c.loops = {{1, 0}};
    // Longer than two buffers and no multiple of one, so the delay has to hold across cycles: the
    // pulse of the first cycle returns in the third, at frame 54.
    c.loopDelay = 300;
    c.loopGain = 0.5f;
    VirtualDevice d(c);

    // An impulse on output channel 1 at sample 10.
    struct Pulse {
        int64_t at = 0;
        std::vector<float> input;
        static int32_t proc(const oxb_audio_buffer_list* in, const oxb_audio_time* t, oxb_audio_buffer_list* out,
                            const oxb_audio_time*, void* self)
        {
            auto* p = static_cast<Pulse*>(self);
            // Two interleaved channels of 4-byte floats make 8 bytes a frame.
            uint32_t frames = out->buffers[0].bytes / 8;
            for (uint32_t k = 0; k < frames; ++k) {
                p->input.push_back(in->buffers[0].data[k * 2]);
                // No other output sample is written, so the zeros expected below also rest on the
                // device handing over a cleared output buffer.
                if (int64_t(t->sample_time) + k == 10)
                    out->buffers[0].data[k * 2 + 1] = 1.0f;
            }
            return 0;
        }
    } pulse;
    IOProcID id = 0;
    d.createIOProcID(&Pulse::proc, &pulse, id);
    d.start(id);
    d.runCycles(5);
    d.stop(id);
    ASSERT_EQ(pulse.input.size(), 640u);
    // Sent at 10 with a delay of 300, the pulse must arrive at 310 with half its height; five
    // cycles of 128 give the 640 samples looked at.
    for (size_t i = 0; i < pulse.input.size(); ++i)
        EXPECT_EQ(pulse.input[i], i == 310 ? 0.5f : 0.0f) << i;
}

TEST(VirtualDevice, ReturnRouteChoosesWhatReachesTheLoopInput)
{
    auto c = named("routes");
    c.bufferFrames = 128;
    c.loops = {{0, 0}};
    c.loopDelay = 128;
    // Doubles what it is given; the unprocessed routes never pass through it.
    c.loopProcessor = [](float* samples, uint32_t frames) {
        for (uint32_t k = 0; k < frames; ++k)
            samples[k] *= 2;
    };
    VirtualDevice d(c);
    // Channel 1 gets a value of its own, so that reading the wrong source channel would not pass
    // for channel 0.
    d.setInputSource([](uint32_t channel, int64_t, float* out, uint32_t frames) {
        for (uint32_t k = 0; k < frames; ++k)
            out[k] = channel == 0 ? 0.25f : 0.125f;
    });
    Probe p;
    p.write = 0.5f;   // every output sample, so the loop brings back 0.5 after its delay
    IOProcID id = 0;
    d.createIOProcID(&Probe::proc, &p, id);
    d.start(id);
    // With a delay of one buffer, the first cycle's loop input is still silent and the second is
    // the first to carry the 0.5.
    d.runCycles(2);   // the loop's history is full from here on
    using R = VirtualDevice::Return;
    struct Case { R route; float input0; };
    // Source 0.25 and loop 0.5 give 0.75 mixed; the processed routes double the one signal they
    // carry, to 1.0 for the loop and 0.5 for the source.
    for (const Case k : {Case{R::mixed, 0.75f}, Case{R::silent, 0.0f}, Case{R::loop, 0.5f},
                         Case{R::loopProcessed, 1.0f}, Case{R::source, 0.25f}, Case{R::sourceProcessed, 0.5f}}) {
        d.setReturn(k.route);
        EXPECT_EQ(d.returnRoute(), k.route);
        // Drops what earlier routes brought, so the 128 samples checked all come from the cycle
        // after the change: a route must hold from that cycle's first sample.
        p.firstInput.clear();
        d.runCycles(1);
        ASSERT_EQ(p.firstInput.size(), 128u);
        for (float v : p.firstInput)
            ASSERT_EQ(v, k.input0) << int(k.route);
    }
    d.stop(id);
}

// The device list asks a running device for its rate on its own thread (the window's, a song's
// opening) while the clock thread paces each cycle by that rate: a switch that lands in between
// is read by both, and a read must write nothing the clock reads (a read that folded the landed
// switch into the rate raced the clock thread: ThreadSanitizer, which runs this, reports that).
TEST(VirtualDevice, ARunningDevicesRateIsReadFromAnotherThreadAsASwitchLands)
{
    auto c = named("switching");
    c.clock = VirtualDeviceConfig::Clock::realTime;
    c.clockSpeed = 50;
    c.bufferFrames = 64;
    c.rateSwitch = VirtualDeviceConfig::RateSwitch::delayed;
    c.rateSwitchSeconds = 0.02;
    VirtualDevice d(c);
    Probe p;
    IOProcID id = 0;
    d.createIOProcID(&Probe::proc, &p, id);
    d.start(id);
    // Asked for after the start, so that the switch lands while the clock thread is running
    // cycles.
    ASSERT_EQ(d.setNominalSampleRate(44100), kNoError);
    std::vector<double> seen;
    auto read = [&] {
        double rate = 0;
        d.nominalSampleRate(rate);
        // Stores changes only, so the list is the sequence of rates seen, however many reads were
        // made.
        if (seen.empty() || seen.back() != rate)
            seen.push_back(rate);
    };
    const auto start = std::chrono::steady_clock::now();
    do
        read();
    while (seen.back() != 44100 && std::chrono::steady_clock::now() - start < std::chrono::seconds(10));
    // The clock goes on at the new rate while the reads go on.
    const uint64_t landed = d.cyclesRun();
    while (d.cyclesRun() < landed + 20 && std::chrono::steady_clock::now() - start < std::chrono::seconds(10))
        read();
    const uint64_t cycles = d.cyclesRun();
    d.stop(id);
    // 48000 until the switch's time, then 44100 for good (a stalled first read may see only 44100).
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen.back(), 44100);
    // A rate that fell back after the switch (48000, 44100, 48000) would make three entries.
    EXPECT_LE(seen.size(), 2u);
    if (seen.size() == 2)
        EXPECT_EQ(seen.front(), 48000);
    // The wait above also ends at its time limit, so the count is checked again here: a clock that
    // stalled after the switch fails.
    EXPECT_GE(cycles, landed + 20);
}

TEST(VirtualDevice, FastClockWaitsForItsGate)
{
    auto c = named("fast");
    c.clock = VirtualDeviceConfig::Clock::realTime;
    c.clockSpeed = 0;
    std::atomic<uint64_t> allowed{40};
    std::atomic<uint64_t> asked{0};
    // Counts the cycle before holding it back: the 41st raises asked to 41, above the 40 allowed,
    // and spins there until the limit is raised.
    c.beforeCycle = [&](uint32_t) {
        asked.fetch_add(1);
        while (asked.load() > allowed.load())
            std::this_thread::yield();
    };
    VirtualDevice d(c);
    Probe p;
    IOProcID id = 0;
    d.createIOProcID(&Probe::proc, &p, id);
    d.start(id);
    // The clock runs the forty cycles it is let through and then waits in the gate for the next.
    while (asked.load() < 41)
        std::this_thread::yield();
    EXPECT_EQ(d.cyclesRun(), 40u);
    // The gate must open before the stop: the clock thread is spinning in it, and a stop that
    // waits for that thread would never return.
    allowed.store(1000000);
    d.stop(id);
}

TEST(VirtualDevice, LoopbackNoiseStaysWithinItsAmplitude)
{
    auto c = named("noisy");
    c.bufferFrames = 256;
    c.loops = {{0, 1}};
    c.loopDelay = 256;
    c.loopNoise = 0.01f;
    VirtualDevice d(c);
    struct Grab {
        float maxAbs = 0;
        double sum = 0;
        // Writes nothing to the output, so what comes back through the loop is the noise alone.
        static int32_t proc(const oxb_audio_buffer_list* in, const oxb_audio_time*, oxb_audio_buffer_list*,
                            const oxb_audio_time*, void* self)
        {
            auto* g = static_cast<Grab*>(self);
            for (uint32_t k = 0; k < 256; ++k) {
                float v = in->buffers[0].data[k * 2 + 1];
                g->maxAbs = std::max(g->maxAbs, std::fabs(v));
                g->sum += std::fabs(v);
            }
            return 0;
        }
    } grab;
    IOProcID id = 0;
    d.createIOProcID(&Grab::proc, &grab, id);
    d.start(id);
    d.runCycles(8);
    d.stop(id);
    EXPECT_LE(grab.maxAbs, 0.01f);
    // The bound above would also pass with no noise at all, so the mean is checked too: samples
    // spread evenly over -0.01 to 0.01 average 0.005 in size, over 8 * 256 = 2048 samples.
    EXPECT_GT(grab.sum / 2048, 0.003); // uniform noise averages a quarter of its span
}

TEST(VirtualDevice, PlugAndUnplugTellTheListeners)
{
    auto& system = AudioSystem::shared();
    int heard = 0;
    auto listener = [](void* count) -> int32_t {
        ++*static_cast<int*>(count);
        return 0;
    };
    system.addDeviceListListener(listener, &heard);
    auto d = VirtualDevice::plug(named("usb-plug"));
    // A plain int read right after the call: the listeners have been told by the time plug()
    // returns, on the calling thread.
    EXPECT_EQ(heard, 1);
    auto ids = system.devices();
    EXPECT_NE(std::find(ids.begin(), ids.end(), d->id()), ids.end());
    EXPECT_EQ(system.device(d->id()), d);

    Probe p;
    IOProcID id = 0;
    d->createIOProcID(&Probe::proc, &p, id);
    d->start(id);
    d->unplug();
    EXPECT_EQ(heard, 2);
    // The system forgets the device at once, but the pointer held here keeps the object alive, so
    // the calls below can still be made and must be harmless.
    EXPECT_EQ(system.device(d->id()), nullptr);
    EXPECT_FALSE(d->isRunning());
    d->runCycles(1);
    EXPECT_EQ(p.calls, 0);
    EXPECT_EQ(d->start(id), kBadDevice);
    // The function and the pointer together name the listener. Left in place, it would write to a
    // dead local when a later test plugs a device.
    system.removeDeviceListListener(listener, &heard);
}

// A controller frees its listener's record right after removing it, so a removal must wait for
// a call already under way on another thread, and a listener removed mid-round is not called.
TEST(VirtualDevice, RemovingAListenerWaitsForItsCallAndStopsTheRound)
{
    auto& system = AudioSystem::shared();
    struct Slow {
        // removed is set only once the removal has returned, so a call that still finds it set was
        // left running by a removal that did not wait.
        std::atomic<bool> entered{false}, release{false}, removed{false}, removedWhileRunning{false};
        static int32_t heard(void* self)
        {
            auto* s = static_cast<Slow*>(self);
            s->entered = true;
            while (!s->release)
                std::this_thread::yield();
            if (s->removed)
                s->removedWhileRunning = true;
            return 0;
        }
    } slow;
    system.addDeviceListListener(&Slow::heard, &slow);
    std::thread plugger([&] { VirtualDevice::plug(named("slow-plug"))->unplug(); });
    // The removal may start only once a call is under way; otherwise there would be nothing for it
    // to wait for.
    while (!slow.entered)
        std::this_thread::yield();
    std::thread remover([&] {
        system.removeDeviceListListener(&Slow::heard, &slow);
        slow.removed = true;
    });
    // Give the remover time to reach the lock; the assertion below cannot pass falsely either way.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    // Must come before the joins: the remover waits for the call and the call waits for this flag,
    // so joining first would hang.
    slow.release = true;
    remover.join();
    plugger.join();
    EXPECT_FALSE(slow.removedWhileRunning);

    struct Pair {
        int firstCalls = 0, secondCalls = 0;
        static int32_t first(void* self)
        {
            auto* p = static_cast<Pair*>(self);
            ++p->firstCalls;
            // Removes itself from inside its own call: a removal that waited for that call here
            // would wait for itself for ever.
            AudioSystem::shared().removeDeviceListListener(&Pair::first, self);
            AudioSystem::shared().removeDeviceListListener(&Pair::second, self);
            return 0;
        }
        static int32_t second(void* self)
        {
            ++static_cast<Pair*>(self)->secondCalls;
            return 0;
        }
    } pair;
    system.addDeviceListListener(&Pair::first, &pair);
    // Added after the first, and the test counts on the round going in that order: the first
    // listener takes this one off before its turn.
    system.addDeviceListListener(&Pair::second, &pair);
    auto d = VirtualDevice::plug(named("pair-plug"));
    d->unplug();
    // The unplug sets off a second round, so a count of 1 also shows that the listener's removal
    // of itself lasted.
    EXPECT_EQ(pair.firstCalls, 1);
    EXPECT_EQ(pair.secondCalls, 0);
}

TEST(VirtualDevice, OverloadListenersHearOverloads)
{
    VirtualDevice d(named("over"));
    int count = 0;
    auto listener = [](void* c) -> int32_t {
        ++*static_cast<int*>(c);
        return 0;
    };
    ASSERT_EQ(d.addOverloadListener(listener, &count), kNoError);
    d.signalOverload();
    d.signalOverload();
    EXPECT_EQ(count, 2);
    ASSERT_EQ(d.removeOverloadListener(listener, &count), kNoError);
    d.signalOverload();
    EXPECT_EQ(count, 2);
}

TEST(VirtualDevice, BuiltInDeviceKeepsRealTime)
{
    auto& system = AudioSystem::shared();
    auto d = system.device(system.builtInVirtualDevice());
    ASSERT_NE(d, nullptr);
    // Atomic because the built-in device calls back from a thread of its own while the test reads
    // the count.
    std::atomic<int> calls{0};
    auto proc = [](const oxb_audio_buffer_list*, const oxb_audio_time*, oxb_audio_buffer_list* out,
                   const oxb_audio_time*, void* c) -> int32_t {
        if (out && out->count)
            static_cast<std::atomic<int>*>(c)->fetch_add(1);
        return 0;
    };
    IOProcID id = 0;
    ASSERT_EQ(d->createIOProcID(proc, &calls, id), kNoError);
    // Taken before the start, so the time measured is never shorter than the time the device has
    // run.
    auto begin = std::chrono::steady_clock::now();
    auto secondsSinceStart = [&] {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
    };
    // 256 frames at 48 kHz. The device never runs ahead of the time that passed, and a late clock
    // catches up: once the device thread gets the processor again it makes up the cycles it missed.
    auto cyclesIn = [](double seconds) { return seconds * 48000 / 256; };
    ASSERT_EQ(d->start(id), kNoError);
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    // Two cycles of slack for the start: 0.1 s makes 18.75 cycles, cut to 18, so at least 16 are
    // owed.
    int owed = int(cyclesIn(secondsSinceStart())) - 2;
    // A loaded machine may keep the device thread waiting for a while; how long decides nothing, the
    // catching up does. The limit only keeps a broken clock from hanging the test.
    while (calls.load() < owed && secondsSinceStart() < 30)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    // The count is read before the time: the other way round, a cycle run in between would look
    // like one run too early.
    int made = calls.load();
    double elapsed = secondsSinceStart();
    // Ends the callbacks before the counter they write to goes out of scope; the device itself
    // outlives this test.
    d->destroyIOProcID(id);
    EXPECT_GE(made, owed) << "the device did not make up the cycles of the first 100 ms";
    EXPECT_LE(made, int(cyclesIn(elapsed)) + 2) << "the device ran ahead of the clock";
}

/*
 * Runs an audio engine against a virtual device so that tests can play a signal through the pedal,
 * or feed in a guitar, and get the recorded samples back. The device's thread calls the lambdas
 * set up in the constructor, while the test's thread drives the takes and polls the transport
 * position. The two meet in the atomics: quit_ ends the waits, hold_ and parked_ stop the clock
 * between cycles, and guitarStart_ ties the guitar to a device frame.
 */
#include "CaptureRig.h"
#include "InterfacePacing.h"

#include "RuruvavOzed/Capture/CaptureAligner.h"
#include "RuruvavOzed/Song/WAVFile.h"

#include <algorithm>
#include <stdexcept>
#include <thread>

namespace OxbaneTestSupport {

using Platform::Audio::VirtualDevice;
using Platform::Audio::VirtualDeviceConfig;

CaptureRig::CaptureRig(Config config, std::filesystem::path scratch)
    : config_(std::move(config)), scratch_(std::move(scratch)), pedal_(config_.pedal, config_.sampleRate)
{
    std::filesystem::create_directories(scratch_);
    VirtualDeviceConfig c;
    c.uid = config_.uid;
    c.name = "Capture Rig";
    c.inputBuffers = {2};
    c.outputBuffers = {2};
    c.inputNames = {{1, "Return"}, {2, "Spare"}};
    c.outputNames = {{1, "Send"}, {2, "Spare"}};
    c.sampleRate = config_.sampleRate;
    c.bufferFrames = config_.bufferFrames;
    c.loops = {{0, 0}};
    c.loopDelay = config_.loopDelay;
    c.clock = VirtualDeviceConfig::Clock::realTime;
    // The pace comes from beforeCycle below: real time while the engine is idle, otherwise as fast
    // as the record rings are emptied.
    c.clockSpeed = 0;
    c.loopProcessor = [this](float* samples, uint32_t frames) { pedal_.process(samples, frames); };
    // Paced like hardware (see InterfacePacing.h); while the test holds the clock, the rig parks
    // between two cycles.
    const double rate = config_.sampleRate;
    c.beforeCycle = [this, rate](uint32_t frames) {
        while (hold_.load() && !quit_.load()) {
            parked_.store(true);
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        // Cleared as the cycle is let go, so that a later hold does not take an old true for its
        // own.
        parked_.store(false);
        if (!quit_.load())
            keepRealTimeWhileIdle(engine_, frames, rate);
        waitForRecordRoom(engine_, frames, quit_);
    };
    device_ = VirtualDevice::plug(c);
    device_->setInputSource([this](uint32_t channel, int64_t frame, float* out, uint32_t frames) {
        if (channel != 0 || guitar_.empty())
            return;
        // A negative start means the guitar is waiting: the first cycle to ask for it claims its
        // own frame as sample 0. With a start of 1000, frame 1256 and k = 4 read guitar sample
        // 260; past the guitar's end the input is silent.
        int64_t start = guitarStart_.load(std::memory_order_acquire);
        if (start < 0) {
            guitarStart_.store(frame, std::memory_order_release);
            start = frame;
        }
        for (uint32_t k = 0; k < frames; ++k) {
            const int64_t i = frame + k - start;
            out[k] = i >= 0 && i < int64_t(guitar_.size()) ? guitar_[std::size_t(i)] : 0.0f;
        }
    });
    device_->setReturn(Return::silent);
    engine_.open(device_->id(), config_.sampleRate, config_.bufferFrames);
    // Only the test signal may leave the send: no click on it.
    engine_.setClick(false, 0, 1);
}

CaptureRig::~CaptureRig()
{
    // Set before closing, so that a cycle waiting in beforeCycle runs on instead of holding up the
    // shutdown.
    quit_.store(true);
    engine_.close();
    device_->unplug();
}


// Blocks until the transport has passed the samples and the tail, and throws if no file came back
// or the take has dropouts.
std::vector<float> CaptureRig::playAndRecord(const std::vector<float>& samples, Return route, int64_t tail)
{
    device_->setReturn(route);
    // Clears the filters' memory so that a take does not depend on what the pedal played before.
    pedal_.reset();
    engine_.setTrackAudio(0, samples);
    RuruvavOzed::RecordTarget target;
    target.input = 0;
    target.url = scratch_ / ("take-" + std::to_string(++takes_) + ".wav");
    engine_.record(0, 0, {target});
    const int64_t until = int64_t(samples.size()) + tail;
    while (engine_.position() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    const auto files = engine_.stop();
    device_->setReturn(Return::silent);
    engine_.setTrackAudio(0, nullptr);
    if (files.empty() || files.front().dropouts != 0)
        throw std::runtime_error("the rig's recording dropped samples");
    auto recorded = RuruvavOzed::WAVFile::read(files.front().url).channels.at(0);
    // The position is polled, so the take may run past the end; this cuts or pads it to exactly
    // the asked length. 48000 samples with a tail of 4800 give 52800.
    recorded.resize(std::size_t(until), 0.0f);
    return recorded;
}

std::vector<float> CaptureRig::recordGuitar(const std::vector<float>& guitar, bool throughPedal)
{
    guitar_ = guitar;
    pedal_.reset();
    RuruvavOzed::RecordTarget target;
    target.input = 0;
    target.url = scratch_ / ("take-" + std::to_string(++takes_) + ".wav");
    engine_.setTrackAudio(0, nullptr);
    engine_.record(0, 0, {target});
    // Between two cycles, with the clock held: the guitar starts on the next cycle, which records
    // at the transport position the take has reached.
    hold_.store(true);
    // Only once the clock is parked does the position stand still, so the offset read next is the
    // one the guitar's first cycle records at.
    while (!parked_.load())
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    const int64_t offset = engine_.position();
    // Re-armed and routed while the clock is held, so the next cycle sees both changes together.
    guitarStart_.store(-1, std::memory_order_release);
    device_->setReturn(throughPedal ? Return::sourceProcessed : Return::source);
    hold_.store(false);
    const int64_t until = offset + int64_t(guitar.size());
    while (engine_.position() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    const auto files = engine_.stop();
    device_->setReturn(Return::silent);
    if (files.empty() || files.front().dropouts != 0)
        throw std::runtime_error("the rig's recording dropped samples");
    const auto recorded = RuruvavOzed::WAVFile::read(files.front().url).channels.at(0);
    // Drops the frames recorded before the guitar began: with an offset of 5120, recorded sample
    // 5120 becomes sample 0.
    return RuruvavOzed::CaptureAligner::shift(recorded, offset, int64_t(guitar.size()));
}

} // namespace OxbaneTestSupport

// Live monitoring: an input of the interface, or a recorded track in a loop, through the current
// board's loaded units to the interface, with a level meter after the board.

#include "OxbaneStudio/Model/EffectsHost/EffectsRack.h"

#include "Platform/Audio/AudioDevice.h"
#include "Platform/Audio/AudioSystem.h"
#include "Platform/Settings/SettingsStore.h"
#include "Platform/Units/LiveGraph.h"
#include "Platform/Units/UnitStatus.h"

#include <QTimer>

#include <algorithm>

namespace OxbaneStudio {

using namespace RuruvavOzed;

namespace {

// Thrown by build and caught as std::exception in startMonitoring and restart, so its text ends up
// in the message: "Monitoring did not start: the interface is gone".
struct MonitorError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

} // namespace

void EffectsRack::stopGraph() {
    if (graph_) graph_->stop();
    // Only now that the device no longer calls the graph may its units go.
    chained_.clear();
}

// Makes the graph anew from the present state: source, chain and volume are set before the device
// starts. It reads device_ unchecked, so callers test it first, and it throws on failure, leaving
// the message and isMonitoring_ to them.
void EffectsRack::build() {
    stopGraph();
    if (!graph_) graph_ = std::make_unique<Platform::Units::LiveGraph>();
    auto device = Platform::Audio::AudioSystem::shared().device(device_->id);
    if (!device) throw MonitorError("the interface is gone");

    if (auditionAudio_) {
        graph_->play(auditionAudio_->first, auditionAudio_->second);
    } else {
        // The input channel, kept within the interface's inputs.
        const int64_t inputs = std::max<int64_t>(device_->inputChannels(), 1);
        // With 2 inputs a remembered channel 5 listens to channel 1. The lower bound of 1 input
        // keeps the clamp's upper end from falling below 0.
        graph_->listen(uint32_t(std::clamp<int64_t>(inputChannel_, 0, inputs - 1)));
    }
    std::vector<Platform::Units::EffectUnit*> chain;
    for (const Pedal& pedal : registry_.boardPedals()) {
        // A board pedal without a loaded unit is passed over and the signal goes on to the next
        // one. The chain holds bare pointers, so chained_ shares ownership of the same units while
        // the graph uses them.
        const auto found = units_.find(pedal.id);
        if (found == units_.end()) continue;
        chained_.push_back(found->second);
        chain.push_back(found->second.get());
    }
    graph_->setChain(std::move(chain));
    graph_->setVolume(float(volume_));
    try {
        graph_->start(std::move(device));
    } catch (...) {
        chained_.clear();
        throw;
    }
    // configurationChanged ignores changes for these two seconds, so one reported while the device
    // is still starting does not set off another rebuild.
    settledAt_ = QDateTime::currentDateTimeUtc().addMSecs(2000);
}

void EffectsRack::startMonitoring() {
    if (!device_) {
        setMessage("No audio interface.");
        return;
    }
    // A recorded track needs no input, so an interface with outputs alone can still audition one.
    if (device_->inputChannels() < 1 && !auditionAudio_) {
        setMessage(device_->name + " has no inputs.");
        return;
    }
    try {
        build();
    } catch (const std::exception& error) {
        stopGraph();
        isMonitoring_ = false;
        setMessage(std::string("Monitoring did not start: ") + error.what());
        return;
    }
    isMonitoring_ = true;
    meterTimer_->start();
    setMessage({});
}

void EffectsRack::stopMonitoring() {
    stopGraph();
    meterTimer_->stop();
    isMonitoring_ = false;
    level_ = 0;
    publish();
    rememberAll();
}

// Rebuilds without touching isMonitoring_ on success. After a failure the flag is false, which is
// how configurationChanged learns the outcome.
void EffectsRack::restart() {
    stopGraph();
    if (!device_) {
        // Stopped as stopMonitoring stops: no meter left running, the knobs remembered.
        stopMonitoring();
        return;
    }
    try {
        build();
    } catch (const std::exception& error) {
        stopMonitoring();
        setMessage(std::string("Monitoring stopped: ") + error.what());
    }
}

void EffectsRack::setAudition(std::optional<int64_t> track, std::vector<float> samples, double rate) {
    if (samples.empty()) {
        auditionTrack_.reset();
        auditionAudio_.reset();
    } else {
        auditionTrack_ = track;
        auditionAudio_.emplace(std::move(samples), rate);
    }
    publish();
    if (isMonitoring_) restart();
}

// The channel is stored as given and limited in build, so a choice too high for this interface
// survives for a larger one.
void EffectsRack::setInputChannel(int64_t channel) {
    inputChannel_ = channel;
    Platform::Settings::SettingsStore::shared().setValue(QStringLiteral("effectsInputChannel"), qint64(channel));
    publish();
    if (isMonitoring_) restart();
}

void EffectsRack::setVolume(double volume) {
    volume_ = volume;
    Platform::Settings::SettingsStore::shared().setValue(QStringLiteral("effectsMonitorLevel"), volume);
    if (graph_) graph_->setVolume(float(volume));
    if (demoGraph_) demoGraph_->setVolume(demoVolume());
    publish();
}

void EffectsRack::meterStep() {
    if (graph_ && graph_->configurationChanged()) {
        configurationChanged();
        if (!isMonitoring_) return;
    }
    const float peak = graph_ ? graph_->takePeak() : 0.0f;
    // The level rises at once and falls by a fifth per step: 0.5 goes to 0.4, then 0.32. From 1.0
    // silence reaches the floor after 49 steps and becomes exactly 0, after which nothing more is
    // published.
    const float value = std::max(peak, level_ * 0.8f);
    const float next = value < 0.00002f ? 0.0f : value;
    if (next == level_) return;
    level_ = next;
    publish();
}

void EffectsRack::configurationChanged() {
    if (!isMonitoring_) return;
    if (QDateTime::currentDateTimeUtc() <= settledAt_) return;
    // The interface the graph was built on: gone, or at another rate.
    if (device_ && !Platform::Audio::AudioSystem::shared().device(device_->id)) device_.reset();
    restart();
    if (!isMonitoring_) setMessage("The interface changed — monitoring stopped.");
}

} // namespace OxbaneStudio

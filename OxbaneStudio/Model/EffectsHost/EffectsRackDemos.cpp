// Pedal demos: a cut played, looped, through a stand-alone instance of the pedal shown on the pedal
// page, on a live graph of its own beside monitoring, with the page's knobs and footswitch.

#include "OxbaneStudio/Model/EffectsHost/EffectsRack.h"

#include "Platform/Audio/AudioSystem.h"
#include "Platform/Units/LiveGraph.h"
#include "Platform/Units/UnitRegistry.h"

#include <QTimer>

#include <algorithm>

namespace OxbaneStudio {

using namespace RuruvavOzed;

// Plays a cut through a pedal instance of its own, apart from the board's units. playDemo gets the
// instance from standDemoPedal, clears it while the graph is stopped, then gives demoGraph_ the
// samples, chain and volume and starts it on the chosen interface. playingDemo_ names the cut
// being played, and a timer ends the demo when the interface changes. demoUnit_ and demoComponent_
// outlast stopDemo, so the page can go on reading and turning the knobs, and the next cut through
// the same component reuses the unit.
float EffectsRack::demoVolume() const {
    // Alone on the interface a demo is heard at least at 0.8; beside monitoring at its volume.
    return isMonitoring_ ? float(volume_) : std::max(float(volume_), 0.8f);
}

Platform::Units::EffectUnit* EffectsRack::standDemoPedal(const EffectComponent& component, const ParameterValues& values) {
    // With the same component the unit stays as it is, knob positions included; values only sets
    // up a newly made one.
    if (!(demoUnit_ && demoComponent_ == component)) {
        std::unique_ptr<Platform::Units::EffectUnit> made;
        try {
            made = unitRegistry_->instantiate({component.type, component.subType, component.manufacturer, 0, 0});
        } catch (const std::exception&) {
        }
        // An exception and an empty result end here alike, before the previous unit or the graph
        // has been touched.
        if (!made) {
            setMessage("The pedal is not installed.");
            return nullptr;
        }
        for (const auto& parameter : made->parameters()) {
            if (!parameter.isWritable()) continue;
            // Values are keyed by the address in decimal text, so address 12 is looked up as "12".
            // demoValues writes the same keys.
            const auto found = values.find(std::to_string(parameter.address));
            if (found != values.end()) made->setValue(parameter.address, parameter.clamped(found->second));
        }
        // The graph plays the old unit: it stops before the unit goes.
        if (demoGraph_) demoGraph_->stop();
        demoUnit_ = std::move(made);
        demoComponent_ = component;
    }
    // Each demo starts with the effect engaged, even if the footswitch was off before.
    demoOn_ = true;
    demoUnit_->setShouldBypassEffect(false);
    return demoUnit_.get();
}

void EffectsRack::playDemo(std::vector<float> samples, double rate, const std::string& id,
                           const EffectComponent& through, const ParameterValues& values) {
    // Asking for the cut that is already playing stops it, so one button can serve for both.
    if (playingDemo_ == id) {
        stopDemo();
        return;
    }
    if (!device_) {
        setMessage("No audio interface.");
        return;
    }
    Platform::Units::EffectUnit* pedal = standDemoPedal(through, values);
    if (!pedal) return;
    if (!demoGraph_) demoGraph_ = std::make_unique<Platform::Units::LiveGraph>();
    // standDemoPedal stops the graph only when it swaps the unit; a reused one may still be
    // rendering here.
    demoGraph_->stop();
    // The cut starts from silence in the pedal, cleared while nothing renders it: once the graph has
    // started, the pedal's state is the audio thread's.
    pedal->reset();
    try {
        // The interface is looked up again by id, since it may have gone since it was chosen. The
        // throw sends that case through the same handler as a failed start.
        auto device = Platform::Audio::AudioSystem::shared().device(device_->id);
        if (!device) throw Platform::Units::LiveGraphError("the interface is gone");
        demoGraph_->play(std::move(samples), rate);
        demoGraph_->setChain({pedal});
        demoGraph_->setVolume(demoVolume());
        demoGraph_->start(std::move(device));
    } catch (const std::exception& error) {
        demoGraph_->stop();
        setMessage(std::string("The demo did not play: ") + error.what());
        return;
    }
    playingDemo_ = id;
    watchDemo();
    publish();
}

void EffectsRack::watchDemo() {
    if (!demoTimer_) {
        // Made once and owned by the rack through its parent, so later demos only restart it.
        demoTimer_ = new QTimer(this);
        demoTimer_->setInterval(250);
        connect(demoTimer_, &QTimer::timeout, this, [this] {
            if (!demoGraph_ || !demoGraph_->isRunning()) return;
            if (!demoGraph_->configurationChanged()) return;
            // Also stops this timer, so the change is reported once.
            stopDemo();
            setMessage("The interface changed — the demo stopped.");
        });
    }
    demoTimer_->start();
}

void EffectsRack::stopDemo() {
    // Nothing plays once the graph stops: the page must not show a cut as playing.
    if (demoGraph_) demoGraph_->stop();
    if (demoTimer_) demoTimer_->stop();
    // The graph and timer are stopped in any case, but the page is only told when a cut was
    // playing.
    if (!playingDemo_) return;
    playingDemo_.reset();
    publish();
}

void EffectsRack::setDemoOn(bool on) {
    demoOn_ = on;
    if (demoUnit_) demoUnit_->setShouldBypassEffect(!on);
    publish();
}

std::vector<Platform::Units::UnitParameter> EffectsRack::demoKnobs(const std::optional<Pedal>& pedal) const {
    std::vector<Platform::Units::UnitParameter> writable;
    if (demoUnit_)
        for (const auto& parameter : demoUnit_->parameters())
            if (parameter.isWritable()) writable.push_back(parameter);
    // A pedal's own choice sets the knobs and their order, and addresses the demo unit does not
    // offer are left out. Without a choice the first six writable parameters are used, so a unit
    // with nine shows six.
    if (pedal && !pedal->knobs.empty()) {
        std::vector<Platform::Units::UnitParameter> chosen;
        for (const uint64_t address : pedal->knobs) {
            const auto found = std::find_if(writable.begin(), writable.end(),
                                            [&](const auto& parameter) { return parameter.address == address; });
            if (found != writable.end()) chosen.push_back(*found);
        }
        return chosen;
    }
    if (writable.size() > 6) writable.resize(6);
    return writable;
}

ParameterValues EffectsRack::demoValues() const {
    ParameterValues values;
    if (demoUnit_)
        for (const auto& parameter : demoUnit_->parameters())
            if (parameter.isWritable()) values[std::to_string(parameter.address)] = demoUnit_->value(parameter.address);
    return values;
}

namespace {
// Both components must be present: comparing the two optionals directly would also match when both
// are empty.
bool keptFor(const std::optional<EffectComponent>& kept, const PedalDetailsSubject& subject) {
    return kept && subject.component && *kept == *subject.component;
}
} // namespace

// The live positions count only while the kept unit is the pedal on the page; for another subject
// its own stored values are shown.
ParameterValues EffectsRack::demoValues(const PedalDetailsSubject& subject) const {
    return demoUnit_ && keptFor(demoComponent_, subject) ? demoValues() : subject.values;
}

std::vector<Platform::Units::UnitParameter> EffectsRack::demoKnobs(const PedalDetailsSubject& subject) const {
    if (demoUnit_ && keptFor(demoComponent_, subject)) return demoKnobs(subject.pedal);
    // Falls back to the knobs of the pedal as loaded on the board, or to none when the subject has
    // no pedal.
    return subject.pedal ? knobs(*subject.pedal) : std::vector<Platform::Units::UnitParameter>{};
}

void EffectsRack::setDemoValue(uint64_t address, float value) {
    if (!demoUnit_) return;
    // An unknown or read-only address is ignored, and the value is clamped before it reaches the
    // unit.
    if (const auto* parameter = demoUnit_->parameter(address); parameter && parameter->isWritable())
        demoUnit_->setValue(address, parameter->clamped(value));
}

} // namespace OxbaneStudio

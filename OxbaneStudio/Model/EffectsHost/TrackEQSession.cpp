/*
 * Plays a track's recorded samples through one EQ unit to an audio interface while its curve is
 * being edited. The session holds the curve and the on switch itself, and push copies them into
 * the unit, so edits work with or without a running audition. Starting first ends an earlier
 * audition, then loads the unit, prepares the graph and hands it the device; a failure on the way
 * leaves a message and neither graph nor unit. The values the session opened with are kept to tell
 * whether anything has changed.
 */
#include "OxbaneStudio/Model/EffectsHost/TrackEQSession.h"

#include "Platform/Audio/AudioDevice.h"
#include "Platform/Audio/AudioSystem.h"
#include "Platform/Units/EffectUnit.h"
#include "Platform/Units/LiveGraph.h"
#include "Platform/Units/NBandEQUnit.h"
#include "Platform/Units/UnitRegistry.h"
#include "RuruvavOzed/Song/SampleFile.h"

#include <algorithm>

namespace OxbaneStudio {

using RuruvavOzed::EQShape;

namespace {

// The audition's track as the graph's worker reads it: a scratch file through the file, a
// buffer from memory; silence past the end.
Platform::Units::LiveGraph::TrackReader readerOf(RuruvavOzed::HeldSamples audio) {
    // Read before the next statement moves the samples into the reader.
    const int64_t length = audio.length();
    return {length, [audio = std::move(audio)](int64_t at, size_t n, float* out) {
                if (const auto& file = audio.file()) return file->read(at, n, out);
                const std::span<const float> held = audio.samples();
                // With 5 samples held, a read of 4 from position 3 gives samples 3 and 4 and then
                // two zeros.
                for (size_t k = 0; k < n; ++k)
                    out[k] = at + int64_t(k) < int64_t(held.size()) ? held[size_t(at) + k] : 0.0f;
            }};
}

} // namespace

// Without a current EQ the session opens flat and switched on. before_ and beforeOn_ copy shape_
// and on_, so the class has to declare them after those two.
TrackEQSession::TrackEQSession(std::optional<std::pair<EQShape, bool>> current, Platform::Units::UnitRegistry* units,
                               QObject* parent)
    : QObject(parent),
      shape_(current ? current->first : EQShape::flat()),
      on_(current ? current->second : true),
      hadEQ_(current.has_value()),
      before_(shape_),
      beforeOn_(on_),
      units_(units ? units : &Platform::Units::UnitRegistry::shared()) {}

// Without this the device could go on calling a graph whose unit is being destroyed.
TrackEQSession::~TrackEQSession() { stop(); }

void TrackEQSession::publish() { emit changedState(); }

void TrackEQSession::setShape(const EQShape& shape) {
    shape_ = shape;
    push();
    publish();
}

void TrackEQSession::setOn(bool on) {
    on_ = on;
    push();
    publish();
}

void TrackEQSession::setPreparing(bool preparing) {
    if (preparing_ == preparing) return;
    preparing_ = preparing;
    publish();
}

void TrackEQSession::setRemoved(bool removed) {
    removed_ = removed;
    publish();
}

void TrackEQSession::setScope(Scope scope) {
    if (scope_ == scope) return;
    scope_ = scope;
    publish();
}

// Compares values, so a curve moved and put back counts as unchanged. Removing counts only if the
// track had an EQ at the start.
bool TrackEQSession::changed() const {
    if (removed_) return hadEQ_;
    return shape_ != before_ || on_ != beforeOn_;
}

void TrackEQSession::start(std::vector<float> audio, double sampleRate, std::optional<uint32_t> deviceID, float level) {
    start(RuruvavOzed::HeldSamples(std::make_shared<const std::vector<float>>(std::move(audio))), sampleRate, deviceID,
          level);
}

void TrackEQSession::start(RuruvavOzed::HeldSamples audio, double sampleRate, std::optional<uint32_t> deviceID,
                           float level) {
    stop();
    // Ends a start at whatever point it failed, dropping the graph before the unit its chain
    // points to.
    const auto fail = [this](std::string text) {
        graph_.reset();
        unit_.reset();
        message_ = std::move(text);
        publish();
    };
    if (audio.empty()) return fail("Nothing is recorded on this track yet.");
    // Written as a negation so that a NaN rate is refused too.
    if (!(sampleRate > 0)) return fail("The EQ could not be loaded.");
    try {
        // Instantiating may throw or return nothing; both end in the same message below.
        unit_ = units_->instantiate(Platform::Units::NBandEQUnit::description());
    } catch (const std::exception&) {
        unit_.reset();
    }
    if (!unit_) return fail("The EQ could not be loaded.");

    auto& system = Platform::Audio::AudioSystem::shared();
    auto device = system.device(deviceID ? *deviceID : system.defaultOutputDevice());
    if (!device) return fail("The audition did not start: the audio interface is gone.");

    graph_ = std::make_unique<Platform::Units::LiveGraph>();
    graph_->play(readerOf(std::move(audio)), sampleRate);
    graph_->setChain({unit_.get()});
    graph_->setVolume(level);
    // Before the device starts, so the first sound already has the edited curve.
    push();
    try {
        graph_->start(std::move(device));
    } catch (const std::exception& error) {
        return fail(std::string("The audition did not start: ") + error.what());
    }
    isPlaying_ = true;
    message_.clear();
    publish();
}

void TrackEQSession::stop() {
    if (!graph_) return;
    // The device stops calling the graph before the unit goes.
    graph_->stop();
    graph_.reset();
    unit_.reset();
    // After a start that failed nothing was playing, so there is no change to announce.
    if (isPlaying_) {
        isPlaying_ = false;
        publish();
    }
}

// The curve's values are keyed by parameter address in decimal, address 12 under "12"; a parameter
// without an entry keeps what the unit has.
void TrackEQSession::push() {
    if (!unit_) return;
    const auto values = shape_.values();
    for (const auto& parameter : unit_->parameters()) {
        if (!parameter.isWritable()) continue;
        const auto found = values.find(std::to_string(parameter.address));
        if (found == values.end()) continue;
        // Clamped before the comparison: a value beyond the range would otherwise differ from the
        // unit's at each push and be set again.
        const float value = parameter.clamped(found->second);
        if (unit_->value(parameter.address) != value) unit_->setValue(parameter.address, value);
    }
    // Switched off, the track goes on playing without the EQ, so both can be compared by ear.
    unit_->setShouldBypassEffect(!on_);
}

} // namespace OxbaneStudio

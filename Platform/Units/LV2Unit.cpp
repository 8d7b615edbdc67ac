/*
 * Plays an LV2 plug-in as an effect of the chain. The constructor turns its control inputs into
 * parameters, prepare makes and wires the instances, and process runs them. Host values cross to
 * the cycle through atomics and an edit count, and are copied into the floats the plug-in reads
 * once the count has moved. A separate instance, behind a mutex that process does not take,
 * measures the latency.
 */
#include "Platform/Units/LV2Unit.h"

#include "Platform/Audio/CycleCode.h"
#include "Platform/Units/LV2Instance.h"

#include <lv2/core/lv2.h>

#include <algorithm>
#include <cmath>

namespace Platform::Units::LV2 {

namespace {

// Frames of the silent block the latency is read after.
constexpr uint32_t latencyFrames = 64;

std::string portText(LilvNode* node, const std::string& otherwise) {
    if (!node) return otherwise;
    std::string out = lilv_node_as_string(node);
    lilv_node_free(node);
    return out.empty() ? otherwise : out;
}

} // namespace

Unit::Unit(const ComponentDescription& description, std::string name, const LilvPlugin* plugin)
    : EffectUnit(description, std::move(name)), plugin_(plugin) {
    std::lock_guard hold(world().lock);
    ports_ = ports(plugin);
    // One slot per port, not per control, so a port index addresses both arrays directly: a
    // control input at port 4 is parameter 4, controls_[4] and values_[4].
    controls_.assign(ports_.all.size(), 0.0f);
    for (uint32_t index : ports_.controlIn) {
        const LilvPort* port = lilv_plugin_get_port_by_index(plugin, index);
        const Port& known = ports_.all[index];
        UnitParameter parameter;
        parameter.identifier = lilv_node_as_string(lilv_port_get_symbol(plugin, port));
        parameter.name = portText(lilv_port_get_name(plugin, port), parameter.identifier);
        parameter.address = index;
        parameter.minimum = known.minimum;
        parameter.maximum = known.maximum;
        parameter.initial = known.initial;
        controls_[index] = parameter.initial;
        parameters_.push_back(parameter);
    }
    values_ = std::make_unique<std::atomic<float>[]>(controls_.size());
    for (size_t i = 0; i < controls_.size(); ++i) values_[i].store(controls_[i]);
    inPlace_ = !lilv_plugin_has_feature(plugin, world().inPlaceBroken);
}

Unit::~Unit() { unprepare(); }

float Unit::value(uint64_t address) const {
    return parameter(address) ? values_[address].load(std::memory_order_relaxed) : 0.0f;
}

void Unit::setValue(uint64_t address, float value) {
    const auto* p = parameter(address);
    if (!p) return;
    const float clamped = p->clamped(value);
    // The value is stored before the count goes up with release, so a cycle that sees the new
    // count also sees the value. An unchanged value skips the measure, which runs the plug-in on
    // the calling thread.
    const bool changed = values_[address].exchange(clamped, std::memory_order_relaxed) != clamped;
    edits_.fetch_add(1, std::memory_order_release);
    if (changed && ports_.latency >= 0) measureLatency();
}

double Unit::latency() const {
    return rate_ > 0 && ports_.latency >= 0 ? double(latencyFrames_.load()) / rate_ : 0.0;
}

void Unit::measureLatency() {
    std::lock_guard hold(latencyLock_);
    if (!latencyInstance_) return;
    // latencyControls_ is the array this instance was given when it was made, so the run below
    // sees what is written here.
    for (uint32_t index : ports_.controlIn) latencyControls_[index] = values_[index].load(std::memory_order_relaxed);
    latencyInstance_->run(latencyFrames);
    latencyFrames_.store(latencyInstance_->output(uint32_t(ports_.latency)));
}

void Unit::prepare(double sampleRate, uint32_t capacity) {
    unprepare();
    rate_ = sampleRate;
    // The playing instances start at the values the host set, as a plug-in made for them would.
    for (uint32_t index : ports_.controlIn) controls_[index] = values_[index].load(std::memory_order_relaxed);
    seen_ = edits_.load(std::memory_order_acquire);
    // A plug-in with one audio input gets an instance per channel, two for stereo; any other gets
    // a single instance for all channels.
    const size_t runs = ports_.audioIn.size() == 1 ? inputFormat().channels : 1;
    try {
        for (size_t i = 0; i < runs; ++i)
            instances_.push_back(std::make_unique<Instance>(plugin_, ports_, sampleRate, capacity, controls_.data()));
        if (ports_.latency >= 0) {
            std::lock_guard hold(latencyLock_);
            latencyControls_ = controls_;
            latencyIn_.assign(latencyFrames, 0.0f);
            latencyOut_.assign(latencyFrames, 0.0f);
            latencyInstance_ = std::make_unique<Instance>(plugin_, ports_, sampleRate, latencyFrames, latencyControls_.data());
            for (uint32_t index : ports_.audioIn) latencyInstance_->connectAudio(index, latencyIn_.data());
            for (uint32_t index : ports_.audioOut) latencyInstance_->connectAudio(index, latencyOut_.data());
            latencyInstance_->activate();
        }
    } catch (...) {
        // Unwinding has already released the lock taken inside the try, so unprepare can take it
        // again; the mutex is not recursive. It drops whatever was made before the failure.
        unprepare();
        throw;
    }
    measureLatency();
    for (auto& instance : instances_) instance->activate();
    const bool mono = ports_.audioIn.size() == 1;
    const uint32_t last = inputFormat().channels - 1;
    for (uint32_t i = 0; i < uint32_t(instances_.size()); ++i) {
        // With one input, instance i serves channel i; otherwise port p does, held to the last
        // channel: on stereo, inputs 0, 1 and 2 read channels 0, 1 and 1. The null buffer makes
        // the first process connect the port.
        for (uint32_t p = 0; p < uint32_t(ports_.audioIn.size()); ++p)
            inWires_.push_back({instances_[i].get(), ports_.audioIn[p], std::min(mono ? i : p, last), nullptr});
        for (uint32_t p = 0; p < uint32_t(ports_.audioOut.size()); ++p)
            outWires_.push_back({instances_[i].get(), ports_.audioOut[p], std::min(mono ? i : p, last), nullptr});
    }
}

// The wires hold bare pointers to the instances, so both go together, and process must not be
// running. The lock waits for a measure that setValue began on another thread.
void Unit::unprepare() {
    instances_.clear();
    inWires_.clear();
    outWires_.clear();
    std::lock_guard hold(latencyLock_);
    latencyInstance_.reset();
}

OXB_CYCLE_CODE bool Unit::processesInPlace() const { return inPlace_; }

OXB_CYCLE_CODE void Unit::process(const BufferList& input, BufferList& output, uint32_t frames) noexcept {
    // The values are read again only after an edit.
    if (const uint32_t edits = edits_.load(std::memory_order_acquire); edits != seen_) {
        // The count is taken before the values: an edit landing between the two leaves the count
        // different, so the next block reads again.
        seen_ = edits;
        for (uint32_t index : ports_.controlIn) controls_[index] = values_[index].load(std::memory_order_relaxed);
    }
    // A chain hands the same buffers block after block: a port is connected again only when its
    // buffer moved. The lists hold the channels of the format the wires were made for.
    connect(inWires_, input);
    connect(outWires_, output);
    for (auto& instance : instances_) instance->run(frames);
}

OXB_CYCLE_CODE void Unit::connect(std::vector<Wire>& wires, const BufferList& list) noexcept {
    for (Wire& wire : wires)
        if (float* data = list.buffers[wire.channel].data; wire.connected != data) {
            wire.instance->connectAudio(wire.port, data);
            wire.connected = data;
        }
}

} // namespace Platform::Units::LV2

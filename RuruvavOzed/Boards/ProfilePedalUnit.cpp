/*
 * Plays a fitted design through a pk kernel. Knob positions are the state that counts: each change
 * goes through push, which turns all the positions and the sample rate into kernel settings and a
 * new latency. prepare must run before process, since it sets the rate and sizes the mono buffer.
 * process folds the input to mono, runs the kernel once and copies the result to the other
 * outputs.
 */
#include "RuruvavOzed/Boards/ProfilePedalUnit.h"

#include "Platform/Audio/CycleCode.h"
#include "RuruvavOzed/Boards/ProfilePedals.h"


#include <cmath>
#include <cstring>

namespace RuruvavOzed {
namespace Units = Platform::Units;
namespace {

// An unregistered subtype still gets a unit: its design has no voices, so push leaves the kernel
// alone.
PedalDesign designFor(const Units::ComponentDescription& d) {
    if (auto found = ProfilePedals::design(d.subType)) return *found;
    PedalDesign empty;
    empty.id = "empty";
    empty.name = "Empty pedal";
    empty.createdAt = PedalDesign::now();
    return empty;
}

} // namespace

ProfilePedalUnit::ProfilePedalUnit(const Units::ComponentDescription& d)
    : EffectUnit(d, "Oxbane: " + designFor(d).name), design_(designFor(d)) {
    kernel_ = pk_create(48000);
    if (kernel_ == nullptr) throw Units::UnitError(Units::Status::failedInitialization, "no memory for the pedal");
    // The positions must be filled before push reads them; rate_ already holds 48000 from its
    // initialiser.
    positions_ = restPositions(design_);
    setFormats({48000, 2}, {48000, 2});
    parameters_ = knobParameters(design_);
    push();
}

std::array<float, PedalKnobs::count> ProfilePedalUnit::restPositions(const PedalDesign& design) {
    std::array<float, PedalKnobs::count> positions;
    positions.fill(5.0f);
    // The voice knob has a range to sweep only with two or more voices; 0 then selects the first.
    if (design.voices.size() > 1) positions[size_t(PedalKnob::voice)] = 0;
    return positions;
}

std::vector<Units::UnitParameter> ProfilePedalUnit::knobParameters(const PedalDesign& design) {
    const std::array<float, PedalKnobs::count> rest = restPositions(design);
    std::vector<Units::UnitParameter> made;
    // The address is the knob's raw value, not its place in the list, so it indexes positions_
    // correctly even when some knobs are not shown.
    for (PedalKnob knob : PedalKnobs::shown(design))
        made.push_back({PedalKnobs::identifier(knob), PedalKnobs::name(knob, design), uint64_t(knob), 0, 10,
                        Units::UnitParameter::readable | Units::UnitParameter::writable, rest[size_t(knob)]});
    return made;
}

ProfilePedalUnit::~ProfilePedalUnit() { pk_destroy(kernel_); }

float ProfilePedalUnit::value(uint64_t address) const { return address < positions_.size() ? positions_[address] : 0; }

void ProfilePedalUnit::setValue(uint64_t address, float value) {
    if (address >= positions_.size()) return;
    // NaN needs its own case because std::clamp would return it unchanged. Otherwise 12 becomes 10
    // and -3 becomes 0.
    positions_[address] = std::isnan(value) ? 0.0f : std::clamp(value, 0.0f, 10.0f);
    push();
}

void ProfilePedalUnit::push() {
    // A design without voices has nothing to fit: the kernel keeps the settings it was made with.
    if (design_.voices.empty()) return;
    const auto s = PedalKnobs::setting(design_, std::vector<float>(positions_.begin(), positions_.end()));
    const pk_params params = s.profile.kernelSettings(rate_, s.turn, true);
    // Counted in samples and divided by rate_ in latency(), so 48 samples at 48000 report 0.001
    // seconds.
    late_ = s.profile.latency(rate_);
    pk_set(kernel_, &params);
}

void ProfilePedalUnit::reset() { pk_reset(kernel_); }

void ProfilePedalUnit::prepare(double sampleRate, uint32_t capacity) {
    // Set before push, which computes both the settings and the latency from it.
    rate_ = int(std::lround(sampleRate));
    pk_set_rate(kernel_, sampleRate);
    pk_reset(kernel_);
    push();
    // process may write one sample per frame here, so its frame count must not exceed this
    // capacity.
    mono_.assign(capacity, 0.0f);
}

void ProfilePedalUnit::unprepare() { mono_ = {}; }

OXB_CYCLE_CODE void ProfilePedalUnit::process(const Units::BufferList& in, Units::BufferList& out, uint32_t n) noexcept {
    const float* a = in.buffers[0].data;
    const float* b = in.count > 1 ? in.buffers[1].data : nullptr;
    const float* mono = a;
    // Two separate channels are averaged, so 0.6 and 0.2 give 0.4. When both point at one buffer
    // the average would be the same samples, and the copy is skipped.
    if (b != nullptr && b != a) {
        for (uint32_t i = 0; i < n; ++i) mono_[i] = 0.5f * (a[i] + b[i]);
        mono = mono_.data();
    }
    // The model runs into the first output (the kernel takes its input in place too), which the
    // other channels copy.
    float* first = out.count > 0 ? out.buffers[0].data : nullptr;
    // Without a usable first output the kernel still runs, into the scratch buffer.
    if (first == nullptr) first = mono_.data();
    pk_process(kernel_, mono, first, int32_t(n));
    for (uint32_t c = 0; c < out.count; ++c)
        if (out.buffers[c].data && out.buffers[c].data != first)
            std::memcpy(out.buffers[c].data, first, sizeof(float) * n);
}

} // namespace RuruvavOzed

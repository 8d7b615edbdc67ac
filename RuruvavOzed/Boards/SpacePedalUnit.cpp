/*
 * Plays one space kernel as an effect unit: the description selects the pedal, parameters go
 * straight to the kernel, and process folds the input to mono and spreads the kernel's two sides
 * over the output. prepare must come before process, because it sets the rate and sizes the
 * scratch buffers that process falls back on. The kernel lives as long as the unit, so knob values
 * can be set and read outside of prepare and unprepare.
 */
#include "RuruvavOzed/Boards/SpacePedalUnit.h"

#include "Platform/Audio/CycleCode.h"
#include "TrackerEngine/space_kernel/sk_kernel.h"

#include <QString>

#include <cstring>

namespace RuruvavOzed {
namespace Units = Platform::Units;
namespace {

SpacePedal pedalFor(const Units::ComponentDescription& d) {
    return SpacePedals::of({d.type, d.subType, d.manufacturer}).value_or(SpacePedal::tape);
}

} // namespace

// pedalFor runs twice because the base class needs the name before pedal_ exists.
SpacePedalUnit::SpacePedalUnit(const Units::ComponentDescription& d)
    : EffectUnit(d, "Oxbane: " + SpacePedals::name(pedalFor(d))), pedal_(pedalFor(d)) {
    // 48000 is a starting rate; prepare replaces it with the actual one.
    kernel_ = sk_create(uint32_t(pedal_), 48000);
    if (kernel_ == nullptr) throw Units::UnitError(Units::Status::failedInitialization, "no memory for the pedal");
    setFormats({48000, 2}, {48000, 2});
    parameters_ = knobParameters(pedal_);
}

// The address is the knob's index and the identifier its name in lower case: for Dust, "Mix"
// becomes "mix" at address 3.
std::vector<Units::UnitParameter> SpacePedalUnit::knobParameters(SpacePedal pedal) {
    std::vector<Units::UnitParameter> made;
    const auto& names = SpacePedals::knobs(pedal);
    for (uint32_t k = 0; k < 4; ++k)
        made.push_back({QString::fromStdString(names[k]).toLower().toStdString(), names[k], k, 0, 10,
                        Units::UnitParameter::readable | Units::UnitParameter::writable, sk_default(uint32_t(pedal), k)});
    return made;
}

SpacePedalUnit::~SpacePedalUnit() { sk_destroy(kernel_); }

// Addresses past 3 read as 0 and are ignored by setValue.
float SpacePedalUnit::value(uint64_t address) const { return address < 4 ? sk_get(kernel_, uint32_t(address)) : 0; }

void SpacePedalUnit::setValue(uint64_t address, float value) {
    if (address < 4) sk_set(kernel_, uint32_t(address), value);
}

void SpacePedalUnit::reset() { sk_reset(kernel_); }

void SpacePedalUnit::prepare(double sampleRate, uint32_t capacity) {
    sk_set_rate(kernel_, sampleRate);
    sk_reset(kernel_);
    // Sized here so that process need not allocate; it may therefore be given at most capacity
    // frames.
    mono_.assign(capacity, 0.0f);
    left_.assign(capacity, 0.0f);
    right_.assign(capacity, 0.0f);
}

void SpacePedalUnit::unprepare() {
    mono_ = {};
    left_ = {};
    right_ = {};
}

OXB_CYCLE_CODE void SpacePedalUnit::process(const Units::BufferList& in, Units::BufferList& out, uint32_t n) noexcept {
    const float* a = in.buffers[0].data;
    const float* b = in.count > 1 ? in.buffers[1].data : nullptr;
    float* left = out.count == 2 ? out.buffers[0].data : nullptr;
    float* right = out.count == 2 ? out.buffers[1].data : nullptr;
    // The kernel reads its mono input apart from the two buffers it writes.
    const float* mono = a;
    if (b != nullptr && b != a) {
        // Averaged rather than summed, so two equal sides keep their level: 0.4 and 0.2 give 0.3.
        for (uint32_t i = 0; i < n; ++i) mono_[i] = 0.5f * (a[i] + b[i]);
        mono = mono_.data();
    } else if (a == left || a == right) {
        // When the host processes in place, the kernel would overwrite input it has yet to read,
        // hence the copy.
        std::memcpy(mono_.data(), a, sizeof(float) * n);
        mono = mono_.data();
    }
    // A stereo output of two buffers takes the kernel's left and right where they are written.
    if (left != nullptr && right != nullptr && left != right) {
        sk_process(kernel_, mono, left, right, int32_t(n));
        return;
    }
    // For other layouts the kernel writes to scratch first, which also keeps a shared input buffer
    // intact until it is read. Buffer 0 then gets the left side and later ones the right, so a
    // mono output carries the left alone.
    sk_process(kernel_, mono, left_.data(), right_.data(), int32_t(n));
    for (uint32_t c = 0; c < out.count; ++c)
        if (out.buffers[c].data) std::memcpy(out.buffers[c].data, c == 0 ? left_.data() : right_.data(), sizeof(float) * n);
}

} // namespace RuruvavOzed

#pragma once
// The unit that plays a fitted model pedal: one parameter per knob the design shows (0 to 10),
// the knob positions turned into a profile and a turn for the fitted-profile kernel, mono inside.

#include "Platform/Units/EffectUnit.h"
#include "RuruvavOzed/Boards/PedalDesign.h"

#include <array>

struct pk_kernel;

namespace RuruvavOzed {

class ProfilePedalUnit final : public Platform::Units::EffectUnit {
public:
    // The design registered for the subtype, else the empty design. Throws UnitError when the
    // kernel cannot be made.
    explicit ProfilePedalUnit(const Platform::Units::ComponentDescription& description);
    ~ProfilePedalUnit() override;

    // One parameter per knob the design shows, as the unit offers them, known without making one.
    static std::vector<Platform::Units::UnitParameter> knobParameters(const PedalDesign& design);

    const PedalDesign& design() const { return design_; }
    float value(uint64_t address) const override;
    void setValue(uint64_t address, float value) override;
    double latency() const override { return double(late_) / double(rate_); }
    void reset() override;

protected:
    void prepare(double sampleRate, uint32_t capacity) override;
    void unprepare() override;
    void process(const Platform::Units::BufferList& input, Platform::Units::BufferList& output,
                 uint32_t frames) noexcept override;

private:
    // Where the knobs rest: all at 5, a design of several voices on its first voice.
    static std::array<float, PedalKnobs::count> restPositions(const PedalDesign& design);
    void push();

    PedalDesign design_;
    pk_kernel* kernel_ = nullptr;
    std::array<float, PedalKnobs::count> positions_;
    int rate_ = 48000;
    int late_ = 0;
    std::vector<float> mono_;
};

} // namespace RuruvavOzed

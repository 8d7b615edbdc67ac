#pragma once
// The unit through which every space pedal plays: one space kernel of its pedal's kind, the four
// knobs as parameters 0..3 (0 to 10), stereo in and out, the input mixed to mono for the kernel.

#include "Platform/Units/EffectUnit.h"
#include "RuruvavOzed/Boards/SpacePedal.h"

struct sk_kernel;

namespace RuruvavOzed {

class SpacePedalUnit final : public Platform::Units::EffectUnit {
public:
    // The pedal is found from the description; "tape" when it names none. Throws UnitError when the
    // kernel cannot be made.
    explicit SpacePedalUnit(const Platform::Units::ComponentDescription& description);
    ~SpacePedalUnit() override;

    // The four knobs as the unit offers them, known without making one.
    static std::vector<Platform::Units::UnitParameter> knobParameters(SpacePedal pedal);

    SpacePedal pedal() const { return pedal_; }
    float value(uint64_t address) const override;
    void setValue(uint64_t address, float value) override;
    double tailTime() const override { return SpacePedals::tailTime(pedal_); }
    void reset() override;

protected:
    void prepare(double sampleRate, uint32_t capacity) override;
    void unprepare() override;
    void process(const Platform::Units::BufferList& input, Platform::Units::BufferList& output,
                 uint32_t frames) noexcept override;

private:
    SpacePedal pedal_;
    sk_kernel* kernel_ = nullptr;
    std::vector<float> mono_, left_, right_;
};

} // namespace RuruvavOzed

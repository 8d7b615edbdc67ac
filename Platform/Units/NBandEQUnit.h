#pragma once
// The N-band parametric EQ: the platform EQ's component (aufx nbeq appl) and parameters, so
// stored boards keep their values. Each band is one second-order section; the filters are the
// standard audio-EQ-cookbook designs, in double precision.
//
// Parameters: 0 global gain (dB); per band i: 1000+i bypass (1 = off), 2000+i filter type,
// 3000+i frequency (Hz), 4000+i gain (dB), 5000+i bandwidth (octaves).

#include "Platform/Units/EffectUnit.h"

#include <array>

namespace Platform::Units {

class NBandEQUnit final : public EffectUnit {
public:
    static constexpr uint32_t bandCount = 16;

    enum FilterType : int {
        parametric = 0,
        butterworthLowPass = 1,
        butterworthHighPass = 2,
        resonantLowPass = 3,
        resonantHighPass = 4,
        bandPass = 5,
        bandStop = 6,
        lowShelf = 7,
        highShelf = 8,
        resonantLowShelf = 9,
        resonantHighShelf = 10,
    };

    struct Band {
        bool bypass = true;
        int type = parametric;
        double frequency = 1000;
        double gain = 0;
        double bandwidth = 0.5;
    };
    // Unnormalised section (a0 kept).
    struct Section {
        double b0 = 1, b1 = 0, b2 = 0, a0 = 1, a1 = 0, a2 = 0;
    };

    static ComponentDescription description();
    explicit NBandEQUnit(const ComponentDescription& component = description());

    float value(uint64_t address) const override;
    void setValue(uint64_t address, float value) override;
    void reset() override;

    // The band's filter at a rate; a band that passes the sound unchanged gives the identity.
    static Section section(const Band& band, double sampleRate);
    // The unit's magnitude response in dB at a frequency, from its current values.
    double response(double at, double sampleRate) const;

protected:
    void prepare(double sampleRate, uint32_t capacity) override;
    void process(const BufferList& input, BufferList& output, uint32_t frames) noexcept override;

private:
    struct Coefficients {
        double b0, b1, b2, a1, a2;   // normalised by a0
    };
    void refresh();   // recomputes the sections from the bands; called off the render thread

    std::array<Band, bandCount> bands_{};
    float globalGain_ = 0;
    double rate_ = 48000;
    // The render thread reads the current set; a parameter change fills the other set and then
    // flips the index, so a block starting after one change never reads half of it. Hosts change
    // parameters one at a time, so two flips inside one block do not happen in practice.
    struct Active {
        std::array<Coefficients, bandCount> sections;
        uint32_t count = 0;
        double gain = 1;
    };
    std::array<Active, 2> active_{};
    std::atomic<int> current_{0};
    std::array<std::array<std::array<double, 2>, bandCount>, BufferList::maxChannels> state_{};
};

} // namespace Platform::Units

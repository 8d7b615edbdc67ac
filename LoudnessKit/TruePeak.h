#pragma once

#include <array>
#include <span>
#include <vector>

namespace LoudnessKit {

/// The oversampled peak of BS.1770-4 Annex 2: a 48-tap interpolation filter as four 12-tap phases.
struct TruePeak {
    using Phase = std::array<double, 12>;
    static const std::array<Phase, 4> phases;

    /// 4 below 96 kHz, 2 from 96 kHz, 1 (the sample peak) from 192 kHz.
    static int factor(double sampleRate);
    /// The linear true peak of one channel.
    static double peak(std::span<const double> samples, double sampleRate);
    /// 20·log10 of the peak; minus infinity for silence.
    static double dBTP(std::span<const double> samples, double sampleRate);

    /// The true peak of one channel that arrives a block at a time: after any split of the
    /// samples into blocks, the same value as `peak` of them all.
    class Running {
    public:
        explicit Running(double sampleRate);
        void add(std::span<const double> samples);
        double peak() const;

    private:
        static constexpr std::size_t history = 11;
        static constexpr std::size_t block = 256;
        int factor_;
        std::array<double, history + block> window_{};  // the last 11 samples, then the block
        std::array<double, 4> lane_{};
        double best_ = 0;
    };
};

} // namespace LoudnessKit

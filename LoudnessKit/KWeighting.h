#pragma once

#include "LoudnessKit/Biquad.h"

#include <array>
#include <span>

namespace LoudnessKit {

/// The two K-weighting sections of BS.1770 (a high shelf, then the RLB high-pass), designed for
/// any sample rate from the analogue prototype rather than tabulated per rate.
struct KWeighting {
    struct Sections {
        Biquad pre;
        Biquad rlb;
    };

    /// The coefficients BS.1770-4 tabulates for 48 kHz (b, then a), for reference and tests.
    struct Coefficients {
        std::array<double, 3> b;
        std::array<double, 3> a;
    };
    static const Coefficients itu48k;
    static const Coefficients itu48kRLB;

    static Sections design(double sampleRate);

    /// Filters the samples in place through pre and then rlb, from zero state.
    static void apply(std::span<double> samples, double sampleRate);
};

} // namespace LoudnessKit

#pragma once

#include <cstdint>

namespace RuruvavOzed {

// The song's fixed tempo and meter as a grid of bars and beats over sample positions. Every
// position goes through the engine's beat functions, so screens, exports and the click agree to
// the sample. Bars and beats count from 0, except in barBeat, which gives what the user reads.
struct TempoGrid {
    double bpm = 120;           // quarter notes per minute
    int64_t numerator = 4;      // beats in one bar
    int64_t denominator = 4;    // note value of one beat (4 = quarter, 8 = eighth)
    double sampleRate = 48000;

    struct BarBeat {
        int64_t bar;    // 1-based
        int64_t beat;   // 1-based
        bool operator==(const BarBeat&) const = default;
    };

    int64_t barStart(int64_t bar) const;
    int64_t beatStart(int64_t beat) const;
    int64_t beatIndex(int64_t at) const;
    int64_t barIndex(int64_t at) const;
    BarBeat barBeat(int64_t at) const;
    int64_t floorToBar(int64_t position) const;
    // The nearer bar start; exactly half-way goes to the earlier bar.
    int64_t snapToBar(int64_t position) const;

    bool operator==(const TempoGrid&) const = default;

private:
    // A grid outside what a song allows (numerator 0, a denominator beyond 32 bits) is read as
    // the nearest valid one rather than dividing by zero.
    int64_t beatsPerBar() const { return numerator < 1 ? 1 : numerator; }
    int32_t beatDenominator() const;
};

} // namespace RuruvavOzed

/*
 * Converts between sample positions and bars or beats. Beat positions come from the engine's two
 * beat functions, and bars are multiples of beatsPerBar on top of them. Positions before 0 count
 * as 0 in barBeat, floorToBar and snapToBar.
 */
#include "RuruvavOzed/Song/TempoGrid.h"

#include "TrackerEngine/engine/te_beat.h"

#include <algorithm>
#include <cstdint>

namespace RuruvavOzed {

int32_t TempoGrid::beatDenominator() const {
    return int32_t(std::clamp<int64_t>(denominator, 1, INT32_MAX));
}

int64_t TempoGrid::beatStart(int64_t beat) const {
    return te_beat_start(beat, beatDenominator(), sampleRate, bpm);
}

int64_t TempoGrid::beatIndex(int64_t at) const {
    return te_beat_index_at(at, beatDenominator(), sampleRate, bpm);
}

int64_t TempoGrid::barStart(int64_t bar) const { return beatStart(bar * beatsPerBar()); }

// Division rounds toward zero, so beat -1 in 4/4 would land in bar 0; the methods below clamp
// first.
int64_t TempoGrid::barIndex(int64_t at) const { return beatIndex(at) / beatsPerBar(); }

TempoGrid::BarBeat TempoGrid::barBeat(int64_t at) const {
    const int64_t b = beatIndex(std::max<int64_t>(at, 0));
    return {b / beatsPerBar() + 1, b % beatsPerBar() + 1};
}

int64_t TempoGrid::floorToBar(int64_t position) const {
    return barStart(barIndex(std::max<int64_t>(position, 0)));
}

// With bars of 96000 samples, 48000 goes to 0 and 48001 to 96000.
int64_t TempoGrid::snapToBar(int64_t position) const {
    const int64_t n = barIndex(std::max<int64_t>(position, 0));
    const int64_t lower = barStart(n);
    const int64_t upper = barStart(n + 1);
    return upper - position < position - lower ? upper : lower;
}

} // namespace RuruvavOzed

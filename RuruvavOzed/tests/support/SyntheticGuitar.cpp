/*
 * Builds a test signal by walking the passage's sections bar by bar and adding notes into one
 * zeroed mono buffer. The section id picks what each bar plays, and an id without a branch leaves
 * its bars silent. Bar positions come from the passage itself, so the audio lines up with its own
 * layout. Notes are added, not stored, so they may overlap and ring into later bars.
 */
#include "SyntheticGuitar.h"

#include <cmath>
#include <numbers>
#include <string>

namespace OxbaneTestSupport {

namespace {

// A plucked string: six harmonics falling as 1/k, decaying with the time constant.
void pluck(std::vector<float>& out, int64_t at, int64_t length, double hz, double amplitude, double decaySeconds,
           int rate)
{
    // The note is clipped to the buffer, while t still counts from `at`, so clipping does not
    // shift its envelope.
    const auto end = std::min<int64_t>(int64_t(out.size()), at + length);
    for (int64_t i = std::max<int64_t>(at, 0); i < end; ++i) {
        const double t = double(i - at) / rate;
        // The last factor is a 2 ms attack: t * 500 reaches 1 at t = 0.002, so a note starts
        // without a step.
        const double envelope = amplitude * std::exp(-t / decaySeconds) * std::min(1.0, t * 500);
        double v = 0;
        // Harmonics at or above 0.45 of the rate are dropped to stay below Nyquist and not alias.
        for (int k = 1; k <= 6 && k * hz < 0.45 * rate; ++k)
            v += std::sin(2 * std::numbers::pi * k * hz * t) / k;
        out[std::size_t(i)] += float(envelope * v * 0.5);
    }
}

// Equal temperament from note 69 = 440 Hz; note 40 gives about 82.4 Hz.
double midiHz(int note) { return 440 * std::pow(2.0, (note - 69) / 12.0); }

} // namespace

std::vector<float> syntheticGuitar(const RuruvavOzed::CapturePassage& passage, int rate)
{
    std::vector<float> out(std::size_t(passage.frames(rate)), 0.0f);
    static const int riff[8] = {40, 40, 43, 45, 40, 47, 45, 43};
    static const int chord[6] = {40, 47, 52, 56, 59, 64};
    int bar = 0;
    for (const auto& section : passage.sections) {
        // `bar` counts through the whole passage and `b` restarts in each section.
        for (int b = 0; b < section.bars; ++b, ++bar) {
            const int64_t start = passage.barStart(bar, rate);
            const int64_t length = passage.barStart(bar + 1, rate) - start;
            const int64_t eighth = length / 8;
            const std::string& id = section.id;
            if (id == "riff" || id == "riff-low" || id == "dynamics") {
                static const double dig[4] = {0.04, 0.25, 0.7, 0.25};
                const double level = id == "dynamics" ? dig[b % 4] : 0.35;
                for (int k = 0; k < 8; ++k)
                    pluck(out, start + k * eighth, length, midiHz(riff[k] - (id == "riff-low" ? 5 : 0)), level, 0.25,
                          rate);
            } else if (id == "chords") {
                // Strings start 10 ms apart, the sixth 50 ms after the first; the shape climbs two
                // semitones a bar and repeats every four.
                for (int s = 0; s < 6; ++s)
                    pluck(out, start + s * rate / 100, length, midiHz(chord[s] + 2 * (b % 4)), 0.15, 0.8, rate);
            } else if (id == "notes") {
                for (int k = 0; k < 4; ++k)
                    pluck(out, start + k * 2 * eighth, 2 * eighth, midiHz(40 + 4 * b + k), 0.3, 0.4, rate);
            } else if (id == "mutes") {
                for (int k = 0; k < 8; ++k)
                    pluck(out, start + k * eighth, eighth, midiHz(40), 0.3, 0.04, rate);
            } else if (id == "vsweep") {
                // bar - b is the section's first bar, so the swell rises from 0 across all its
                // bars instead of restarting in each.
                const int64_t sectionLength = passage.barStart(bar - b + section.bars, rate) - passage.barStart(bar - b, rate);
                for (int s = 0; s < 6; ++s) {
                    const int64_t from = start, to = start + length;
                    for (int64_t i = from; i < to && i < int64_t(out.size()); ++i) {
                        // Time runs from the passage start, which keeps each sine's phase
                        // continuous over bar lines.
                        const double t = double(i) / rate;
                        const double swell = 0.12 * double(i - passage.barStart(bar - b, rate)) / double(sectionLength);
                        out[std::size_t(i)] += float(swell * std::sin(2 * std::numbers::pi * midiHz(chord[s]) * t));
                    }
                }
            }
        }
    }
    return out;
}

} // namespace OxbaneTestSupport

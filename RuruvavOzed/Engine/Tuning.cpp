/*
 * Converts between frequencies and MIDI notes in equal temperament, where note 69 sounds at the
 * reference and twelve notes double the frequency.
 */
#include "RuruvavOzed/Engine/Tuning.h"

#include <cmath>

namespace RuruvavOzed::Tuning {

const std::array<std::string, 12>& names()
{
    static const std::array<std::string, 12> table{
        "C", "C\u266F", "D", "D\u266F", "E", "F", "F\u266F", "G", "G\u266F", "A", "A\u266F", "B"};
    return table;
}

double frequency(int64_t midi, double reference)
{
    return reference * std::pow(2.0, double(midi - 69) / 12.0);
}

std::string name(int64_t midi)
{
    int64_t index = midi % 12;
    // The remainder keeps the sign of midi: -1 gives -1, raised here to 11, "B".
    if (index < 0)
        index += 12;
    return names()[size_t(index)];
}

int64_t octave(int64_t midi)
{
    return midi / 12 - 1;
}

NoteReading reading(double f, double reference)
{
    double exact = 12.0 * std::log2(f / reference) + 69.0;
    // Rounding keeps the cents within 50 either way: 450 Hz against 440 gives about 69.39, so note
    // 69 and about 39 cents sharp.
    int64_t midi = int64_t(std::round(exact));
    return NoteReading{name(midi), octave(midi), midi, (exact - double(midi)) * 100.0, f};
}

std::optional<int> nearestString(double f, double reference, TunerMode mode)
{
    std::vector<int> strings = mode.strings();
    if (strings.empty())
        return std::nullopt;
    double exact = 12.0 * std::log2(f / reference) + 69.0;
    int best = strings.front();
    for (int s : strings)
        if (std::fabs(s - exact) < std::fabs(best - exact))
            best = s;
    return best;
}

} // namespace RuruvavOzed::Tuning

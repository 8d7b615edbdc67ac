/*
 * Maps each tuner mode to its stored text, title, lowest frequency and open strings, with
 * chromatic as the fallback after each switch.
 */
#include "RuruvavOzed/Engine/TunerMode.h"

namespace RuruvavOzed {

const std::vector<TunerMode>& TunerMode::allCases()
{
    static const std::vector<TunerMode> all{chromatic, guitar, bass};
    return all;
}

std::optional<TunerMode> TunerMode::fromRawValue(const std::string& raw)
{
    // Compares through rawValue, so each spelling is kept in one place; case matters, and "Guitar"
    // matches nothing.
    for (TunerMode mode : allCases())
        if (mode.rawValue() == raw)
            return mode;
    return std::nullopt;
}

std::string TunerMode::rawValue() const
{
    switch (value_) {
    case guitar:
        return "guitar";
    case bass:
        return "bass";
    case chromatic:
        break;
    }
    return "chromatic";
}

std::string TunerMode::title() const
{
    switch (value_) {
    case guitar:
        return "Guitar";
    case bass:
        return "Bass";
    case chromatic:
        break;
    }
    return "Chromatic";
}

double TunerMode::minFrequency() const
{
    // With A4 at 440 Hz, 70 lies below the guitar's low E2 (about 82.4 Hz) and 28 below the bass's
    // E1 (about 41.2 Hz).
    switch (value_) {
    case guitar:
        return 70;
    case bass:
        return 28;
    case chromatic:
        break;
    }
    return 27.5;
}

std::vector<int> TunerMode::strings() const
{
    switch (value_) {
    case guitar:
        return {40, 45, 50, 55, 59, 64}; // E2 A2 D3 G3 B3 E4
    case bass:
        return {28, 33, 38, 43}; // E1 A1 D2 G2
    case chromatic:
        break;
    }
    return {};
}

} // namespace RuruvavOzed

#pragma once
// The settings of one bus processor: the song's master bus, and, with the same record, its drum bus.

#include "RuruvavOzed/Export/LoudnessTarget.h"

#include <nlohmann/json.hpp>

#include <array>
#include <optional>
#include <string>

namespace RuruvavOzed {



struct Master {
    bool on;        // the processor is in the signal path
    double glue;    // glue compressor amount, knob 0 to 10
    double attack;  // compressor attack, knob 0 to 10
    double release; // compressor release, knob 0 to 10
    double low;     // low band gain, dB, -12 to +12
    double mid;     // mid band gain, dB, -12 to +12
    double high;    // high band gain, dB, -12 to +12
    double gain;    // output gain, dB, -24 to +24
    double ceiling; // limiter ceiling, dB true peak, -12 to 0
    std::optional<std::string> target; // id of the loudness target the master is matched to

    Master(bool on, double glue, double attack, double release, double low, double mid, double high, double gain,
           double ceiling, std::optional<std::string> target);

    static Master defaultMaster();  // off, ceiling -1
    static Master defaultDrumBus(); // off, ceiling 0: the master's limiter already guards the mix

    // Clamps every knob to its range (a value that is not a number to the bottom of it) and drops a
    // target that names no loudness target. `on` is never changed.
    void normalize();
    // Replaces only values that are not finite numbers, the way `normalize` would, and leaves the
    // rest as stored: the drum bus keeps what it was set to, but must stay saveable.
    void repairNonFinite();

    // The bus processor's parameters 0 to 7.
    std::array<float, 8> engineValues() const;
    void setEngineValue(int index, double value);

    std::optional<LoudnessTarget> loudnessTarget() const;

    std::string summary() const;    // "Glue 4 · Low +2 dB · Gain −1.5 dB · Ceiling −1.0 dBTP"
    std::string busSummary() const; // as the summary without the ceiling; "at rest" when nothing is set
    static std::string dbText(double value); // "+2 dB", "−1.5 dB", "0 dB"

    // Every key may be missing in older files and takes its default; `target` is left out when absent.
    nlohmann::json toJSON() const;
    static Master fromJSON(const nlohmann::json& value, const std::string& where);

    bool operator==(const Master&) const = default;
};

} // namespace RuruvavOzed

#pragma once
// How a sitting hears, without a click or a key, that a pedal is plugged in and switched on and
// later that it is gone: every probe plays a short 1 kHz tone through whatever is plugged in, and
// the level that comes back is compared with the level the same tone had through the bare chain.

#include <optional>
#include <string>

namespace RuruvavOzed {

namespace SittingEar {

inline constexpr double probeSeconds = 0.5;       // length of each probe tone
inline constexpr double probeInterval = 2.0;      // wait between probes while listening for a pedal
inline constexpr double doneProbeInterval = 1.0;  // wait between probes until a finished pedal is unplugged
inline constexpr double silenceFloorDBFS = -70;   // below this a reading is silence
inline constexpr double cableBandDB = 1.0;        // this close to the calibration level: a cable
inline constexpr double heardFloorDBFS = -45;     // below this (above the silence floor): faint
inline constexpr double steadyDB = 2.0;           // largest step between pedal readings of one sound
inline constexpr double steadySeconds = 2.0;      // how long a pedal must hold to start a run
inline constexpr double unplugSeconds = 3.0;      // how long silence must hold to count as unplugged
inline constexpr double bumpDB = 1.0;             // largest level change over a run that is no bumped knob

enum class Sound { silence, cable, pedal, faint };

Sound classify(double dbfs, double calibration);

} // namespace SittingEar

// Follows the probe readings over time: the class of the current sound and since when it holds.
struct SittingListener {
    double calibration = 0;   // the calibration tone's level through the bare chain, dBFS
    std::optional<SittingEar::Sound> sound;
    std::optional<double> since;
    std::optional<double> lastLevel;
    std::optional<double> lastAt;

    SittingListener() = default;
    explicit SittingListener(double calibrationDBFS) : calibration(calibrationDBFS) {}

    void reset();
    void feed(double dbfs, double at);
    // Seconds the current sound has held at that time; never negative.
    double held(double at) const;
    bool pedalHeard(double at) const;
    bool unplugged(double at) const;

    bool operator==(const SittingListener&) const = default;
};

// What a sitting remembers of one pedal it heard.
struct SittingPedal {
    int number = 0;
    double heardDBFS = 0;
    std::optional<std::string> cardName;
    std::optional<bool> fitted;
    std::optional<double> fitError;
    std::optional<std::string> flag;

    SittingPedal() = default;
    SittingPedal(int number, double heardDBFS) : number(number), heardDBFS(heardDBFS) {}
    int id() const { return number; }

    bool operator==(const SittingPedal&) const = default;
};

} // namespace RuruvavOzed

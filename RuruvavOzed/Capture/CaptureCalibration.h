#pragma once
// Reading a returned calibration tone: its level at a frequency, the recording's peak, clipping.

#include <nlohmann/json_fwd.hpp>

#include <cstddef>

namespace RuruvavOzed {

struct CaptureLevel {
    double toneDBFS = -200;
    double peakDBFS = -200;
    bool clipped = false;

    bool withinTolerance() const;
    // Positive when the return is too loud.
    double offset() const;

    bool operator==(const CaptureLevel&) const = default;
};

// All three keys are required; a missing one throws nlohmann::json::exception.
void to_json(nlohmann::json& j, const CaptureLevel& level);
void from_json(const nlohmann::json& j, CaptureLevel& level);

namespace CaptureCalibration {

inline constexpr double targetDBFS = -18;
inline constexpr double toleranceDB = 0.5;
inline constexpr double driftDB = 0.5;
inline constexpr double sendFloorDBFS = -70;
inline constexpr float clipCeiling = 0.999f;

float peak(const float* samples, std::size_t count);
double dbfs(double x);
bool clips(const float* samples, std::size_t count);
// The amplitude of the sine component at the frequency over the whole cycles of the stretch.
double toneAmplitude(const float* samples, std::size_t count, double frequencyHz, int sampleRate);
CaptureLevel read(const float* samples, std::size_t count, int sampleRate, double frequencyHz);

} // namespace CaptureCalibration

} // namespace RuruvavOzed

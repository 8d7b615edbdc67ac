/*
 * Projects a stretch of samples onto a sine and a cosine at one frequency to get the tone's
 * amplitude, takes the plain peak beside it, and gives both in dBFS. read runs the helpers in that
 * order, and its result is what the JSON pair stores and the level's own methods compare with the
 * target.
 */
#include "RuruvavOzed/Capture/CaptureCalibration.h"

#include "Platform/DSP/Vector.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <numbers>

namespace RuruvavOzed {

bool CaptureLevel::withinTolerance() const
{
    return std::abs(toneDBFS - CaptureCalibration::targetDBFS) <= CaptureCalibration::toleranceDB && !clipped;
}

double CaptureLevel::offset() const { return toneDBFS - CaptureCalibration::targetDBFS; }

void to_json(nlohmann::json& j, const CaptureLevel& level)
{
    j = nlohmann::json{{"toneDBFS", level.toneDBFS}, {"peakDBFS", level.peakDBFS}, {"clipped", level.clipped}};
}

void from_json(const nlohmann::json& j, CaptureLevel& level)
{
    j.at("toneDBFS").get_to(level.toneDBFS);
    j.at("peakDBFS").get_to(level.peakDBFS);
    j.at("clipped").get_to(level.clipped);
}

namespace CaptureCalibration {

float peak(const float* samples, std::size_t count)
{
    return count == 0 ? 0.0f : Platform::DSP::maxMagnitude(samples, count);
}

// Zero, negative and NaN input give -200, the level an unread CaptureLevel holds, so no infinity
// reaches the JSON.
double dbfs(double x) { return x > 0 ? 20 * std::log10(x) : -200; }

bool clips(const float* samples, std::size_t count)
{
    return count > 0 && peak(samples, count) >= clipCeiling;
}

double toneAmplitude(const float* samples, std::size_t count, double frequencyHz, int sampleRate)
{
    const double period = double(sampleRate) / frequencyHz;
    // Part of a cycle would unbalance the sums and let a constant offset in: 1000 samples of 1 kHz
    // at 48000 Hz keep 20 cycles, 960 samples.
    const auto g = int64_t(period * std::floor(double(count) / period));
    if (g <= 0)
        return 0;
    double s = 0, c = 0;
    for (int64_t i = 0; i < g; ++i) {
        const double angle = 2 * std::numbers::pi * frequencyHz * double(i) / sampleRate;
        s += std::sin(angle) * samples[i];
        c += std::cos(angle) * samples[i];
    }
    return 2 * std::sqrt(s * s + c * c) / double(g);
}

CaptureLevel read(const float* samples, std::size_t count, int sampleRate, double frequencyHz)
{
    // Leaves out the first tenth of a second when there is more than half a second; the peak below
    // still covers everything.
    const std::size_t skip = count > std::size_t(sampleRate / 2) ? std::size_t(sampleRate / 10) : 0;
    const double tone = toneAmplitude(samples + skip, count - skip, frequencyHz, sampleRate);
    const float p = peak(samples, count);
    return CaptureLevel{dbfs(tone), dbfs(p), p >= clipCeiling};
}

} // namespace CaptureCalibration

} // namespace RuruvavOzed

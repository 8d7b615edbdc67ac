// Tape echo (kind 0) and bucket-brigade echo (kind 10) on the 2.3 s main line.
#include "TrackerEngine/space_kernel/SpaceRecord.h"

namespace TrackerEngine::Space {

void runTape(Record& r, const float* in, float* left, float* right, int32_t frames)
{
    const double fs = r.rate;
    const float windG = glideG(0.12, fs); // the time winds to a new setting over 120 ms
    const float g3200 = cornerG(3200, fs);
    const float g110 = cornerG(110, fs);
    float u[4];
    for (int32_t i = 0; i < frames; ++i) {
        r.smoothKnobs(u);
        const float x = in[i];
        if (r.memo[0].stale(fs, u[0]))
            r.memo[0].wide[0] = fs * 0.045 * std::pow(20.0, double(u[0]));
        const double target = r.memo[0].wide[0];
        if (r.glided <= 0)
            r.glided = target;
        r.glided += (target - r.glided) * windG;
        advance(r.phaseA, 0.55, fs);
        advance(r.phaseB, 6.3, fs);
        const double w = 0.0022 * osc(r.phaseA) + 0.00025 * osc(r.phaseB);
        const float L = r.main.tap(r.glided * (1.0 + u[2] * w));
        const float R = r.main.tap(0.985 * r.glided * (1.0 - u[2] * w));
        r.filter[0] += g3200 * (L - r.filter[0]);
        r.filter[1] += g110 * (r.filter[0] - r.filter[1]);
        const float band = r.filter[0] - r.filter[1];
        r.main.push(x + 1.08f * u[1] * std::tanh(1.4f * band) / 1.4f);
        left[i] = x + u[3] * L;
        right[i] = x + u[3] * R;
    }
}

void runAnalog(Record& r, const float* in, float* left, float* right, int32_t frames)
{
    const double fs = r.rate;
    const float windG = glideG(0.08, fs);
    const float g150 = cornerG(150, fs);
    float u[4];
    for (int32_t i = 0; i < frames; ++i) {
        r.smoothKnobs(u);
        const float x = in[i];
        KnobMemo& m = r.memo[0];
        if (m.stale(fs, u[0], u[2])) {
            m.wide[0] = 0.03 * std::pow(15.0, double(u[0]));
            const double buckets = 4096.0 / (1.0 + 3.0 * u[2]);
            m.wide[1] = std::fmin(buckets / (2.0 * m.wide[0]), fs);
            m.value[0] = cornerG(std::fmin(0.45 * m.wide[1], 3000.0), fs);
        }
        const double T = m.wide[0];
        const double clock = m.wide[1];
        const float g = m.value[0];
        if (r.glided <= 0)
            r.glided = fs * T;
        r.glided += (fs * T - r.glided) * windG;
        const float tap = r.main.tap(r.glided);
        r.filter[0] += g * (tap - r.filter[0]);
        r.filter[1] += g * (r.filter[0] - r.filter[1]);
        r.wet[0] += g150 * (r.filter[1] - r.wet[0]);
        r.clockPhase += clock / fs;
        if (r.clockPhase >= 1.0) {
            r.clockPhase -= 1.0;
            r.held = r.filter[1] - r.wet[0]; // 150 Hz low-cut of the sampled signal
        }
        r.lowpass2 += g * (r.held - r.lowpass2);
        r.main.push(x + 1.1f * u[1] * std::tanh(1.2f * r.held) / 1.2f);
        left[i] = right[i] = x + u[3] * r.lowpass2;
    }
}

} // namespace TrackerEngine::Space

// Room reverb (2), plate (11) and spring (7).
#include "TrackerEngine/space_kernel/SpaceRecord.h"

namespace TrackerEngine::Space {

namespace {

// Per-pass gain of each tank line so that it loses 60 dB in t60 seconds.
void lineGains(float gain[8], const double* nominalMs, double t60)
{
    for (int i = 0; i < 8; ++i)
        gain[i] = float(std::pow(10.0, -3.0 * (nominalMs[i] / 1000.0) / t60));
}

// Eight-line feedback delay network with a Householder mix; returns the wet pair.
void network(Record& r, float z, const double delay[8], const float gain[8], float dampG, float& wetL,
             float& wetR)
{
    float y[8];
    float sum = 0;
    for (int i = 0; i < 8; ++i) {
        const float tap = r.tank[i].tap(delay[i]);
        r.tankDamp[i] += dampG * (tap - r.tankDamp[i]) + kGuard;
        y[i] = r.tankDamp[i] * gain[i];
        sum += y[i];
    }
    for (int i = 0; i < 8; ++i)
        r.tank[i].push(y[i] + 0.5f * z - 0.25f * sum);
    wetL = 0.5f * (y[0] - y[2] + y[4] - y[6]);
    wetR = 0.5f * (y[1] - y[3] + y[5] - y[7]);
}

} // namespace

void runRoom(Record& r, const float* in, float* left, float* right, int32_t frames)
{
    const double fs = r.rate;
    const double preDelay = std::fmax(1.0, 0.012 * fs);
    double delay[8];
    for (int i = 0; i < 8; ++i)
        delay[i] = fs * kRoomMs[i] / 1000.0;
    float u[4];
    for (int32_t i = 0; i < frames; ++i) {
        r.smoothKnobs(u);
        const float x = in[i];
        float z = r.shortLine.tap(preDelay);
        r.shortLine.push(x);
        for (Line& d : r.diffuser)
            z = schroeder(d, double(d.length - 3), 0.6f, z);
        advance(r.phaseA, 0.31, fs);
        advance(r.phaseB, 0.47, fs);
        const double m = fs * 0.0009 * u[2];
        delay[2] = fs * kRoomMs[2] / 1000.0 + (osc(r.phaseA) + 1.0) * m;
        delay[5] = fs * kRoomMs[5] / 1000.0 + (osc(r.phaseB) + 1.0) * m;
        if (r.memo[0].stale(fs, u[0]))
            lineGains(r.memo[0].value, kRoomMs, 0.3 * std::pow(40.0, double(u[0])));
        const float dampG = knobCorner(r.memo[1], u[1], 1200.0, 10.0, fs);
        float wetL, wetR;
        network(r, z, delay, r.memo[0].value, dampG, wetL, wetR);
        left[i] = x + u[3] * wetL;
        right[i] = x + u[3] * wetR;
    }
}

void runPlate(Record& r, const float* in, float* left, float* right, int32_t frames)
{
    const double fs = r.rate;
    const double firstDelay = std::fmax(1.0, 0.0031 * fs);
    double delay[8];
    for (int i = 0; i < 8; ++i)
        delay[i] = fs * kPlateMs[i] / 1000.0;
    float u[4];
    for (int32_t i = 0; i < frames; ++i) {
        r.smoothKnobs(u);
        const float x = in[i];
        const float lowCutG = knobCorner(r.memo[2], u[2], 60.0, 12.0, fs);
        r.plateLowCut += lowCutG * (x - r.plateLowCut) + kGuard;
        float z = x - r.plateLowCut;
        z = schroeder(r.shortLine, firstDelay, 0.7f, z);
        for (Line& d : r.diffuser)
            z = schroeder(d, double(d.length - 3), 0.7f, z);
        if (r.memo[0].stale(fs, u[0]))
            lineGains(r.memo[0].value, kPlateMs, 0.4 * std::pow(15.0, double(u[0])));
        const float dampG = knobCorner(r.memo[1], u[1], 2500.0, 6.4, fs);
        float wetL, wetR;
        network(r, z, delay, r.memo[0].value, dampG, wetL, wetR);
        left[i] = x + u[3] * wetL;
        right[i] = x + u[3] * wetR;
    }
}

void runSpring(Record& r, const float* in, float* left, float* right, int32_t frames)
{
    const double fs = r.rate;
    const float g4200 = cornerG(4200, fs);
    const float g180 = cornerG(180, fs);
    const double delay[2] = {fs * kSpringMs[0] / 1000.0, fs * kSpringMs[1] / 1000.0};
    float u[4];
    for (int32_t i = 0; i < frames; ++i) {
        r.smoothKnobs(u);
        const float x = in[i];
        r.springBand[0] += g4200 * (x - r.springBand[0]) + kGuard;
        r.springBand[1] += g180 * (r.springBand[0] - r.springBand[1]) + kGuard;
        const float band = r.springBand[0] - r.springBand[1];
        if (r.memo[0].stale(fs, u[0])) {
            const double t60 = 0.6 * std::pow(7.0, double(u[0]));
            for (int s = 0; s < 2; ++s)
                r.memo[0].value[s] = float(std::pow(10.0, -3.0 * (kSpringMs[s] / 1000.0) / t60));
        }
        const float toneG = knobCorner(r.memo[1], u[1], 1500.0, 5.0, fs);
        const float a = 0.25f + 0.5f * u[2];
        float w[2];
        for (int s = 0; s < 2; ++s) {
            float v = r.spring[s].tap(delay[s]);
            for (float& state : r.springAllpass[s]) {
                const float out = state - a * v;
                state = v + a * out + kGuard;
                v = out;
            }
            r.springDamp[s] += toneG * (v - r.springDamp[s]) + kGuard;
            w[s] = r.springDamp[s];
            r.spring[s].push(band + r.memo[0].value[s] * w[s]);
        }
        left[i] = x + u[3] * 1.15f * (w[0] + 0.4f * w[1]);
        right[i] = x + u[3] * 1.15f * (w[1] + 0.4f * w[0]);
    }
}

} // namespace TrackerEngine::Space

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

// Eight-line feedback delay network with a Householder mix; returns the wet pair. The lines and
// their damping states are the caller's copies for the block.
inline void network(Line tank[8], float damp[8], float z, const Line::Delay delay[8], const float gain[8], float dampG,
                    float& wetL, float& wetR)
{
    float y[8];
    float sum = 0;
    for (int i = 0; i < 8; ++i) {
        const float tap = tank[i].tap(delay[i]);
        damp[i] += dampG * (tap - damp[i]) + kGuard;
        y[i] = damp[i] * gain[i];
        sum += y[i];
    }
    for (int i = 0; i < 8; ++i)
        tank[i].push(y[i] + 0.5f * z - 0.25f * sum);
    wetL = 0.5f * (y[0] - y[2] + y[4] - y[6]);
    wetR = 0.5f * (y[1] - y[3] + y[5] - y[7]);
}

// The reverbs' lines and damping, copied out of the record for a block and back after it, with
// what the block reads them by.
struct Tank {
    Line shortLine;
    Line diffuser[3];
    Line lines[8];
    float damp[8];
    Line::Delay diffusion[3]; // each diffuser reads three frames short of its length
    Line::Delay delay[8];     // each line's nominal length
    float gain[8];            // each line's loss a pass, as the first knob's memo holds it

    Tank(const Record& r, const double nominalMs[8]) : shortLine(r.shortLine)
    {
        std::copy_n(r.diffuser, 3, diffuser);
        std::copy_n(r.tank, 8, lines);
        std::copy_n(r.tankDamp, 8, damp);
        for (int i = 0; i < 3; ++i)
            diffusion[i] = diffuser[i].delay(double(diffuser[i].length - 3));
        for (int i = 0; i < 8; ++i)
            delay[i] = lines[i].delay(r.rate * nominalMs[i] / 1000.0);
        std::copy_n(r.memo[0].value, 8, gain);
    }
    void storeInto(Record& r) const
    {
        r.shortLine = shortLine;
        std::copy_n(diffuser, 3, r.diffuser);
        std::copy_n(lines, 8, r.tank);
        std::copy_n(damp, 8, r.tankDamp);
    }
};

} // namespace

void runRoom(Record& r, const float u[4], const float* in, float* left, float* right, int32_t frames)
{
    const double fs = r.rate;
    const double preDelay = std::fmax(1.0, 0.012 * fs);
    const double m = fs * 0.0009 * u[2];
    if (r.memo[0].stale(fs, u[0]))
        lineGains(r.memo[0].value, kRoomMs, 0.3 * std::pow(40.0, double(u[0])));
    const float dampG = knobCorner(r.memo[1], u[1], 1200.0, 10.0, fs);
    const float mix = u[3];
    Tank t(r, kRoomMs);
    const Line::Delay before = t.shortLine.delay(preDelay);
    double phaseA = r.phaseA, phaseB = r.phaseB;
    for (int32_t i = 0; i < frames; ++i) {
        const float x = in[i];
        float z = t.shortLine.tap(before);
        t.shortLine.push(x);
        for (int d = 0; d < 3; ++d)
            z = schroeder(t.diffuser[d], t.diffusion[d], 0.6f, z);
        advance(phaseA, 0.31, fs);
        advance(phaseB, 0.47, fs);
        // Two lines sway with slow sines.
        t.delay[2] = t.lines[2].delay(fs * kRoomMs[2] / 1000.0 + (osc(phaseA) + 1.0) * m);
        t.delay[5] = t.lines[5].delay(fs * kRoomMs[5] / 1000.0 + (osc(phaseB) + 1.0) * m);
        float wetL, wetR;
        network(t.lines, t.damp, z, t.delay, t.gain, dampG, wetL, wetR);
        left[i] = x + mix * wetL;
        right[i] = x + mix * wetR;
    }
    t.storeInto(r);
    r.phaseA = phaseA;
    r.phaseB = phaseB;
}

void runPlate(Record& r, const float u[4], const float* in, float* left, float* right, int32_t frames)
{
    const double fs = r.rate;
    const double firstDelay = std::fmax(1.0, 0.0031 * fs);
    const float lowCutG = knobCorner(r.memo[2], u[2], 60.0, 12.0, fs);
    if (r.memo[0].stale(fs, u[0]))
        lineGains(r.memo[0].value, kPlateMs, 0.4 * std::pow(15.0, double(u[0])));
    const float dampG = knobCorner(r.memo[1], u[1], 2500.0, 6.4, fs);
    const float mix = u[3];
    Tank t(r, kPlateMs);
    const Line::Delay first = t.shortLine.delay(firstDelay);
    float lowCut = r.plateLowCut;
    for (int32_t i = 0; i < frames; ++i) {
        const float x = in[i];
        lowCut += lowCutG * (x - lowCut) + kGuard;
        float z = x - lowCut;
        z = schroeder(t.shortLine, first, 0.7f, z);
        for (int d = 0; d < 3; ++d)
            z = schroeder(t.diffuser[d], t.diffusion[d], 0.7f, z);
        float wetL, wetR;
        network(t.lines, t.damp, z, t.delay, t.gain, dampG, wetL, wetR);
        left[i] = x + mix * wetL;
        right[i] = x + mix * wetR;
    }
    t.storeInto(r);
    r.plateLowCut = lowCut;
}

void runSpring(Record& r, const float u[4], const float* in, float* left, float* right, int32_t frames)
{
    const double fs = r.rate;
    const float g4200 = cornerG(4200, fs);
    const float g180 = cornerG(180, fs);
    const Line::Delay delay[2] = {r.spring[0].delay(fs * kSpringMs[0] / 1000.0), r.spring[1].delay(fs * kSpringMs[1] / 1000.0)};
    if (r.memo[0].stale(fs, u[0])) {
        const double t60 = 0.6 * std::pow(7.0, double(u[0]));
        for (int s = 0; s < 2; ++s)
            r.memo[0].value[s] = float(std::pow(10.0, -3.0 * (kSpringMs[s] / 1000.0) / t60));
    }
    const float toneG = knobCorner(r.memo[1], u[1], 1500.0, 5.0, fs);
    const float a = 0.25f + 0.5f * u[2];
    for (int32_t i = 0; i < frames; ++i) {
        const float x = in[i];
        r.springBand[0] += g4200 * (x - r.springBand[0]) + kGuard;
        r.springBand[1] += g180 * (r.springBand[0] - r.springBand[1]) + kGuard;
        const float band = r.springBand[0] - r.springBand[1];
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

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

// The most frames the reverbs run stage by stage: each stage's lines are read for all of them
// before any is written, which holds while the block is no longer than the shortest delay.
constexpr int32_t kTankBlock = 64;
static_assert(kTankBlock <= kSineBlock, "the room takes a stretch's sines at once");

// Schroeder allpasses over a block of z in place: every frame's tap, then the sums, then the writes.
void schroeders(Line& line, Line::Delay delay, float g, float* z, int32_t n)
{
    float r[kTankBlock], v[kTankBlock];
    line.taps(delay, r, n);
    for (int32_t k = 0; k < n; ++k)
        v[k] = z[k] - g * r[k];
    line.pushes(v, n);
    for (int32_t k = 0; k < n; ++k)
        z[k] = r[k] + g * v[k];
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
    // The frames a stage-by-stage block may hold: no more than the shortest of these delays.
    int32_t block(Line::Delay first) const
    {
        int32_t n = std::min(kTankBlock, first.whole);
        for (const Line::Delay& d : diffusion)
            n = std::min(n, d.whole);
        for (const Line::Delay& d : delay)
            n = std::min(n, d.whole);
        return std::max(n, 1);
    }
    // The three diffusers over a block of z in place.
    void diffuse(float g, float* z, int32_t n)
    {
        for (int d = 0; d < 3; ++d)
            schroeders(diffuser[d], diffusion[d], g, z, n);
    }
    // Eight-line feedback delay network with a Householder mix over a block: tap[i] holds line
    // i's taps for the frames, z the input; gives each frame's wet pair, then writes the lines.
    void network(const float (&tap)[8][kTankBlock], const float* z, float dampG, float* wetL, float* wetR, int32_t n)
    {
        float feed[8][kTankBlock];
        float d[8];
        std::copy_n(damp, 8, d);
        for (int32_t k = 0; k < n; ++k) {
            float y[8];
            float sum = 0;
            for (int i = 0; i < 8; ++i) {
                d[i] += dampG * (tap[i][k] - d[i]) + kGuard;
                y[i] = d[i] * gain[i];
                sum += y[i];
            }
            for (int i = 0; i < 8; ++i)
                feed[i][k] = y[i] + 0.5f * z[k] - 0.25f * sum;
            wetL[k] = 0.5f * (y[0] - y[2] + y[4] - y[6]);
            wetR[k] = 0.5f * (y[1] - y[3] + y[5] - y[7]);
        }
        std::copy_n(d, 8, damp);
        for (int i = 0; i < 8; ++i)
            lines[i].pushes(feed[i], n);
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
    // Two lines sway with slow sines, never shorter than their nominal length.
    const int32_t most = t.block(before);
    double phaseA = r.phaseA, phaseB = r.phaseB;
    for (int32_t start = 0; start < frames; start += most) {
        const int32_t n = std::min(most, frames - start);
        float z[kTankBlock], tap[8][kTankBlock], wetL[kTankBlock], wetR[kTankBlock];
        t.shortLine.taps(before, z, n);
        t.shortLine.pushes(in + start, n);
        t.diffuse(0.6f, z, n);
        float wave[2][kSineBlock];
        twoSines(phaseA, 0.31, phaseB, 0.47, fs, wave[0], wave[1], n);
        for (int i = 0; i < 8; ++i)
            if (i != 2 && i != 5)
                t.lines[i].taps(t.delay[i], tap[i], n);
        for (int32_t k = 0; k < n; ++k) {
            tap[2][k] = t.lines[2].tap(t.lines[2].delay(fs * kRoomMs[2] / 1000.0 + (wave[0][k] + 1.0) * m), k);
            tap[5][k] = t.lines[5].tap(t.lines[5].delay(fs * kRoomMs[5] / 1000.0 + (wave[1][k] + 1.0) * m), k);
        }
        t.network(tap, z, dampG, wetL, wetR, n);
        for (int32_t k = 0; k < n; ++k) {
            const float x = in[start + k];
            left[start + k] = x + mix * wetL[k];
            right[start + k] = x + mix * wetR[k];
        }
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
    const int32_t most = t.block(first);
    float lowCut = r.plateLowCut;
    for (int32_t start = 0; start < frames; start += most) {
        const int32_t n = std::min(most, frames - start);
        float z[kTankBlock], tap[8][kTankBlock], wetL[kTankBlock], wetR[kTankBlock];
        for (int32_t k = 0; k < n; ++k) {
            const float x = in[start + k];
            lowCut += lowCutG * (x - lowCut) + kGuard;
            z[k] = x - lowCut;
        }
        schroeders(t.shortLine, first, 0.7f, z, n);
        t.diffuse(0.7f, z, n);
        for (int i = 0; i < 8; ++i)
            t.lines[i].taps(t.delay[i], tap[i], n);
        t.network(tap, z, dampG, wetL, wetR, n);
        for (int32_t k = 0; k < n; ++k) {
            const float x = in[start + k];
            left[start + k] = x + mix * wetL[k];
            right[start + k] = x + mix * wetR[k];
        }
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

// Compressor (8), auto-wah (9), gate (13), sub-octave (14), de-esser (15), transient shaper (16).
// All mono: left and right carry the same value.
#include "TrackerEngine/space_kernel/SpaceRecord.h"

namespace TrackerEngine::Space {

// The gain is worked out afresh for each sample from the envelope, so the envelope's attack and
// release are its only smoothing.
void runCompressor(Record& r, const float u[4], const float* in, float* left, float* right, int32_t frames)
{
    const double fs = r.rate;
    const float releaseG = timeG(0.18, fs);
    const float T = -12.0f - 30.0f * u[0];
    // The ratio runs from 2:1 at u[0] = 0 (slope 0.5) to 12:1 at u[0] = 1 (slope 0.917), while the
    // threshold falls from -12 to -42 dB.
    const float slope = 1.0f - 1.0f / (2.0f + 10.0f * u[0]);
    const float attackG = knobTime(r.memo[1], u[1], 0.001, 50.0, fs);
    // Make-up: what a -20 dBFS level would be reduced by (a cut while T is above -20 dBFS).
    const float makeUp = (-20.0f - T) * slope;
    // A setting of 5 is unity and each step is 2.4 dB, so 10 gives +12 dB. The power is taken
    // again only when the setting or the rate changes.
    if (r.memo[3].stale(fs, r.smooth[3]))
        r.memo[3].value[0] = std::pow(10.0f, 2.4f * (r.smooth[3] - 5.0f) / 20.0f);
    const float level = r.memo[3].value[0];
    const float blend = u[2], squeezed = 1.0f - u[2];
    float envelope = r.envelope[0], gain = r.dynamicsGain;
    for (int32_t i = 0; i < frames; ++i) {
        const float x = in[i];
        const float e = follow(envelope, x, attackG, releaseG);
        // The small offset keeps the logarithm finite on silence, where it reads -180 dB and
        // leaves the reduction at zero.
        const float over = 20.0f * std::log10(e + 1e-9f) - T;
        const float reduction = over > 0 ? slope * over : 0.0f;
        gain = std::pow(10.0f, (makeUp - reduction) / 20.0f);
        left[i] = right[i] = level * (blend * x + squeezed * gain * x);
    }
    r.envelope[0] = envelope;
    r.dynamicsGain = gain;
}

// The envelope steers the cutoff of a two-integrator resonant filter, and the output blends its
// low and band signals with the dry input.
void runAutoWah(Record& r, const float u[4], const float* in, float* left, float* right, int32_t frames)
{
    const double fs = r.rate;
    const float attackG = cornerG(250, fs);
    const float releaseG = timeG(0.12, fs);
    if (r.memo[0].stale(fs, r.smooth[0]))
        r.memo[0].value[0] = std::pow(10.0f, 4.0f * (r.smooth[0] - 3.0f) / 20.0f);
    for (int32_t i = 0; i < frames; ++i) {
        const float x = in[i];
        const float e = follow(r.envelope[0], x, attackG, releaseG);
        // Drive stops at 1, the top of the sweep. At a sensitivity setting of 3 the factor is 6,
        // so an envelope of 0.167 already reaches it.
        const float drive = std::fmin(1.0f, 6.0f * r.memo[0].value[0] * e);
        // The sweep is exponential: with u[1] = 1 it goes from 280 Hz at rest to 2800 Hz at full
        // drive, and with u[1] = 0 it stays at 280 Hz. The cap holds c to about 0.91 at most,
        // within the filter's stable range.
        const double f = std::fmin(280.0 * std::pow(1.0 + 9.0 * u[1], double(drive)), 0.15 * fs);
        const float c = float(2.0 * std::sin(std::numbers::pi * f / fs));
        const float q = 0.6f - 0.42f * u[2];
        r.wahLow += c * r.wahBand;
        // The band step uses the low value just updated; swapping the two lines would change the
        // filter. A smaller q means less damping and a sharper peak.
        r.wahBand += c * (x - r.wahLow - q * r.wahBand) + kGuard;
        const float wet = 1.4f * (0.3f * r.wahLow + 0.9f * r.wahBand);
        left[i] = right[i] = u[3] * wet + (1.0f - u[3]) * x;
    }
}

// The gate's gain also drives a low-pass, so a closing gate can darken the sound as it fades.
void runGate(Record& r, const float u[4], const float* in, float* left, float* right, int32_t frames)
{
    const double fs = r.rate;
    const float attackG = cornerG(1000, fs);
    const float releaseG = timeG(0.03, fs);
    const float openG = cornerG(2000, fs);
    if (r.memo[0].stale(fs, u[0]))
        r.memo[0].value[0] = std::pow(10.0f, (-70.0f + 50.0f * u[0]) / 20.0f);
    const float theta = r.memo[0].value[0];
    const float closeG = knobTime(r.memo[1], u[1], 0.02, 50.0, fs);
    if (r.memo[2].stale(fs, u[2]))
        r.memo[2].value[0] = std::pow(10.0f, -4.0f * u[2]);
    // The gain left when closed: u[2] of 0 gives 1, which takes no level away, and 1 gives 0.0001,
    // or -80 dB.
    const float floor = r.memo[2].value[0];
    for (int32_t i = 0; i < frames; ++i) {
        const float x = in[i];
        const float e = follow(r.envelope[0], x, attackG, releaseG);
        // Between half the threshold and the threshold neither branch runs and the gate keeps its
        // state, so a level hovering there does not make it chatter.
        if (e > theta)
            r.gateOpen = 1;
        else if (e < 0.5f * theta)
            r.gateOpen = 0; // 6 dB of hysteresis
        if (r.gateOpen)
            r.gateGain += openG * (1.0f - r.gateGain);
        else
            r.gateGain += closeG * (0.0f - r.gateGain);
        const float g = r.gateGain;
        // Nearly open, the filter is bypassed and its state follows the input, so it starts from
        // the current sample when the gate begins to close.
        if (g > 0.999f) {
            r.gateFade = x;
        } else {
            // The corner falls exponentially with the gain. At 48 kHz it is 21600 Hz at g = 1,
            // about 1610 Hz at 0.5 and 120 Hz at 0.
            const double corner = 120.0 * std::pow(0.45 * fs / 120.0, double(g));
            r.gateFade += cornerG(corner, fs) * (x - r.gateFade) + kGuard;
        }
        const float sig = x + u[3] * (r.gateFade - x);
        left[i] = right[i] = (floor + g * (1.0f - floor)) * sig;
    }
}

// A heavily low-passed copy of the input is used only to time a square wave; that square then
// carries either the input's envelope or its low-passed signal.
void runSubOctave(Record& r, const float u[4], const float* in, float* left, float* right, int32_t frames)
{
    const double fs = r.rate;
    const float g150 = cornerG(150, fs);
    const float g20 = cornerG(20, fs);
    const float attackG = cornerG(500, fs);
    const float releaseG = cornerG(25, fs);
    const float g700 = cornerG(700, fs);
    if (r.memo[1].stale(fs, u[1], u[2]))
        r.memo[1].value[0] = cornerG(80.0 * std::pow(7.5, double(u[1])) * (1.0 + 3.0 * u[2]), fs);
    const float toneG = r.memo[1].value[0];
    for (int32_t i = 0; i < frames; ++i) {
        const float x = in[i];
        float t = x;
        for (float& s : r.subTrack) {
            s += g150 * (t - s) + kGuard;
            t = s;
        }
        const float a = std::fabs(t);
        // The peak rises at once and decays slowly, so the trigger levels scale with the playing.
        if (a > r.subPeak)
            r.subPeak = a;
        else
            r.subPeak += g20 * (a - r.subPeak);
        // One flip of the square per input cycle: one octave down.
        if (r.subTrigger == 0 && r.subPeak > 1e-5f && t > 0.35f * r.subPeak) {
            // The trigger rearms only after a swing below -35 percent of the peak, so ripple near
            // zero cannot flip the square twice. A 100 Hz input flips it 100 times a second, which
            // makes 50 Hz.
            r.subTrigger = 1;
            r.subSquare = -r.subSquare;
        } else if (r.subTrigger == 1 && t < -0.35f * r.subPeak) {
            r.subTrigger = 0;
        }
        const float e = follow(r.envelope[0], x, attackG, releaseG);
        r.subLow += g700 * (x - r.subLow) + kGuard;
        // u[2] crossfades from the low-passed input multiplied by the square to a plain square
        // that follows the envelope.
        const float source = r.subSquare * (0.7f * u[2] * e + (1.0f - u[2]) * r.subLow);
        r.subTone[0] += toneG * (source - r.subTone[0]) + kGuard;
        r.subTone[1] += toneG * (r.subTone[0] - r.subTone[1]) + kGuard;
        left[i] = right[i] = 2.0f * u[0] * r.subTone[1] + u[3] * x;
    }
}

// The band is subtracted from the input rather than filtered out of it, so with no reduction the
// input passes unchanged.
void runDeEsser(Record& r, const float u[4], const float* in, float* left, float* right, int32_t frames)
{
    const double fs = r.rate;
    const float bandAttack = cornerG(2000, fs), bandRelease = cornerG(25, fs);
    const float inAttack = cornerG(200, fs), inRelease = cornerG(5, fs);
    const float up = cornerG(2000, fs), down = cornerG(25, fs);
    KnobMemo& m = r.memo[0];
    if (m.stale(fs, u[0], u[2])) { // band-pass design from Tune and Width
        const double f0 = std::fmin(3000.0 * std::pow(10.0 / 3.0, double(u[0])), 0.42 * fs);
        const double bw = 0.33 + 1.67 * u[2];
        const double w = kTwoPi * f0 / fs;
        const double sw = std::sin(w);
        // Width is in octaves, 0.33 to 2 as u[2] goes from 0 to 1, and w / sw corrects it for the
        // digital frequency scale. The resulting band-pass has unity gain at its centre.
        const double alpha = sw * std::sinh(std::log(2.0) / 2.0 * bw * w / sw);
        m.value[0] = float(alpha / (1.0 + alpha));
        m.value[1] = float(-2.0 * std::cos(w) / (1.0 + alpha));
        m.value[2] = float((1.0 - alpha) / (1.0 + alpha));
    }
    const float b0 = m.value[0], a1 = m.value[1], a2 = m.value[2];
    const bool listen = r.smooth[3] > 5.0f; // the band taken out, alone
    for (int32_t i = 0; i < frames; ++i) {
        const float x = in[i];
        // A band-pass of this form has no term for the previous input, so only the input two
        // samples back appears here.
        const float band = b0 * x - b0 * r.deessIn[1] - a1 * r.deessOut[0] - a2 * r.deessOut[1];
        r.deessIn[1] = r.deessIn[0];
        r.deessIn[0] = x;
        r.deessOut[1] = r.deessOut[0];
        r.deessOut[0] = band + kGuard;
        const float be = follow(r.deessBandEnv, band, bandAttack, bandRelease);
        const float ie = follow(r.envelope[0], x, inAttack, inRelease);
        // The band is measured against the whole input, not a fixed level, so quiet and loud
        // passages are treated alike. Reduction starts once the band is less than 8 dB below the
        // input.
        const float excess = 20.0f * std::log10((be + 1e-9f) / (ie + 1e-9f)) + 8.0f;
        const float reduction = std::fmin(excess > 0 ? 3.0f * excess : 0.0f, 18.0f * u[1]);
        // This is the share of the band to remove. A band 4 dB below the input has an excess of 4,
        // so 12 dB of reduction if u[1] allows it, and a share of 0.75.
        const float target = 1.0f - std::pow(10.0f, -reduction / 20.0f);
        r.deessReduction += (target > r.deessReduction ? up : down) * (target - r.deessReduction);
        const float removed = r.deessReduction * band;
        left[i] = right[i] = listen ? removed : x - removed;
    }
}

// Two envelopes with different speeds are compared: where the fast one leads, the attack setting
// shapes the gain, and elsewhere the sustain setting does.
void runTransient(Record& r, const float u[4], const float* in, float* left, float* right, int32_t frames)
{
    const double fs = r.rate;
    const float fastRise = cornerG(5000, fs);
    const float slowFall = timeG(0.15, fs);
    const float speedG = knobTime(r.memo[2], u[2], 0.03, 0.1, fs);
    const float A = 12.0f * (r.smooth[0] - 5.0f) / 5.0f;
    const float S = 12.0f * (r.smooth[1] - 5.0f) / 5.0f;
    if (r.memo[3].stale(fs, r.smooth[3]))
        r.memo[3].value[0] = std::pow(10.0f, 1.2f * (r.smooth[3] - 5.0f) / 20.0f);
    const float level = r.memo[3].value[0];
    for (int32_t i = 0; i < frames; ++i) {
        const float x = in[i];
        const float fast = follow(r.envelope[0], x, fastRise, speedG);
        const float slow = follow(r.envelope[1], x, speedG, slowFall);
        // Full hit is a lead of 18 dB; a fast envelope four times the slow one is 12 dB, or 0.67.
        const float hit = std::clamp(20.0f * std::log10((fast + 1e-9f) / (slow + 1e-9f)), 0.0f, 18.0f) / 18.0f;
        // Below 1e-4 the sustain gain fades out in proportion, so near silence is not lifted along
        // with the tails.
        const float presence = slow > 1e-4f ? 1.0f : slow / 1e-4f;
        const float gainDB = std::fmin(A * hit + presence * S * (1.0f - hit), 12.0f);
        const float target = level * std::pow(10.0f, gainDB / 20.0f);
        // Each sample closes 30 percent of the gap to the target, which rounds off gain jumps.
        r.dynamicsGain += 0.3f * (target - r.dynamicsGain);
        left[i] = right[i] = x * r.dynamicsGain;
    }
}

} // namespace TrackerEngine::Space

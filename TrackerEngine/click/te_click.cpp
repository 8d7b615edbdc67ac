/*
 * Synthesises the voices into tables and mixes them onto a beat grid. kit_make allocates and fills
 * a kit, kit_add reads it without allocating, and kit_free releases it; te_click_render runs the
 * three in that order. Beat positions come from te_beat_index_at and te_beat_start, so kit_add
 * keeps nothing between calls and any span can be rendered on its own.
 */
#include "TrackerEngine/click/te_click.h"

#include "TrackerEngine/engine/te_beat.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <numbers>

namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;

// A linear congruential generator that relies on 32-bit wraparound. The top 24 bits divided by
// 2^23 give 0 up to 2, and subtracting 1 gives values from -1 up to but not including 1.
struct Noise {
    uint32_t x;
    double next()
    {
        x = x * 1664525u + 1013904223u;
        return double(x >> 8) / 8388608.0 - 1.0;
    }
};

// Truncates to whole samples: the 0.05 s hat is 2400 samples at 48 kHz. `voice` indexes the table
// directly, so it must be below TE_VOICE_COUNT.
int32_t voiceLength(int32_t voice, double rate)
{
    static constexpr double kSeconds[TE_VOICE_COUNT] = {0.05, 0.18, 0.15, 0.03, 0.03};
    return int32_t(kSeconds[voice] * rate);
}

// Voices that sound on one beat, as bits (1 << voice).
uint32_t beatVoices(int32_t sound, int64_t beat, int32_t numerator)
{
    const int64_t w = beat % numerator;
    // Half the bar, rounded up: 4 beats put the snare on w = 2, 3 beats also on 2, and 5 beats on
    // 3.
    const int64_t half = (numerator + numerator % 2) / 2;
    if (sound == TE_SOUND_DRUMS) {
        if (w == 0)
            return (1u << TE_VOICE_HAT) | (1u << TE_VOICE_KICK);
        if (w == half && numerator > 1)
            return (1u << TE_VOICE_HAT) | (1u << TE_VOICE_SNARE);
        return 1u << TE_VOICE_HAT;
    }
    return w == 0 ? 1u << TE_VOICE_ACCENT : 1u << TE_VOICE_CLICK;
}

// Sums the chosen voices at `offset` samples after their beat. Offsets before the beat or past a
// voice's end add nothing, and neither does an emptied kit, so callers need no range checks.
float voicesAt(const te_drum_kit* kit, uint32_t voices, int64_t offset)
{
    float s = 0.0f;
    if (offset < 0)
        return s;
    for (int v = 0; v < TE_VOICE_COUNT; ++v)
        if ((voices & (1u << v)) && offset < kit->lengths[v] && kit->voices[v])
            s += kit->voices[v][offset];
    return s;
}

} // namespace

extern "C" {

int32_t te_click_length(double sampleRate)
{
    return voiceLength(TE_VOICE_CLICK, sampleRate);
}

// A decaying cosine. It starts at its peak, so the first sample is the loudest: 1.0 for the accent
// and 0.7 for the plain click.
void te_click_table(float* destination, int32_t count, int32_t accent, double sampleRate)
{
    if (count <= 0)
        return;
    const double f = accent ? 1760.0 : 1100.0;
    const double scale = accent ? 1.0 : 0.7;
    const int32_t q = count / 5;
    for (int32_t j = 0; j < count; ++j) {
        const double t = double(j) / sampleRate;
        double v = std::cos(kTwoPi * f * t) * std::exp(-t / 0.006);
        const int32_t r = count - j;
        // Fades the last fifth. With count = 10, q is 2 and only the final sample is scaled, by
        // 1/2; unlike the drum fade, this one does not reach 0.
        if (count >= 5 && r < q)
            v = double(r) / double(q) * v;
        destination[j] = float(v * scale);
    }
}

void te_drum_table(float* destination, int32_t count, int32_t voice, double sampleRate)
{
    if (count <= 0)
        return;
    if (voice < 0 || voice > 2) {
        std::fill_n(destination, count, 0.0f);
        return;
    }
    const double rate = sampleRate;
    if (voice == 0) {
        Noise noise{2654435769u};
        const double c = 1.0 / (kTwoPi * 7000.0);
        // Coefficient of a one-pole high-pass at 7 kHz, about 0.52 at 48 kHz. Two passes in series
        // make the hat's cut steeper.
        const double alpha = c / (1.0 / rate + c);
        double n0 = 0, y1 = 0, y2 = 0;
        for (int32_t j = 0; j < count; ++j) {
            const double t = double(j) / rate;
            const double n = noise.next();
            const double y1n = alpha * (y1 + n - n0);
            // Needs the old y1 as well as the new one, so the state is updated only after both
            // stages.
            const double y2n = alpha * (y2 + y1n - y1);
            n0 = n;
            y1 = y1n;
            y2 = y2n;
            destination[j] = float(y2 * std::exp(-t / 0.011));
        }
    } else if (voice == 1) {
        Noise noise{2654435768u};
        // Starting at a quarter turn puts the sine at its peak, which gives the kick an immediate
        // attack.
        double phase = std::numbers::pi / 2.0;
        for (int32_t j = 0; j < count; ++j) {
            const double t = double(j) / rate;
            double v = std::sin(phase) * std::exp(-t / 0.075);
            // The phase is accumulated because the pitch changes at each sample; sin(2 * pi * f(t)
            // * t) would not follow the intended frequency.
            phase += kTwoPi * (48.0 + 102.0 * std::exp(-t / 0.03)) / rate; // 150 Hz falling to 48 Hz
            if (t < 0.002)
                v += 0.35 * noise.next() * (1.0 - t / 0.002);
            destination[j] = float(v);
        }
    } else {
        Noise noise{2654435771u};
        const double c = 1.0 / (kTwoPi * 1500.0);
        const double alpha = c / (1.0 / rate + c);
        double n0 = 0, y = 0;
        for (int32_t j = 0; j < count; ++j) {
            const double t = double(j) / rate;
            const double n = noise.next();
            y = alpha * (y + n - n0);
            n0 = n;
            // The snare body is two decaying tones under the high-passed noise; the higher one
            // dies away sooner.
            const double tone = 0.6 * std::sin(kTwoPi * 185.0 * t) * std::exp(-t / 0.035)
                                + 0.4 * std::sin(kTwoPi * 330.0 * t) * std::exp(-t / 0.022);
            destination[j] = float(0.9 * std::exp(-t / 0.045) * y + 0.7 * tone);
        }
    }
    // The fade ends each voice in exactly 0.
    if (count >= 5) {
        const int32_t q = count / 5;
        for (int32_t j = 0; j < count; ++j) {
            const int32_t r = count - j;
            // Gain falls from (q - 1) / q to 0. With count = 10, the last two samples are scaled
            // by 1/2 and 0.
            if (r <= q)
                destination[j] = float(double(destination[j]) * double(r - 1) / double(q));
        }
    }
    static constexpr double kTarget[3] = {0.3, 0.7, 0.65};
    // Levels are set after the fade, so each voice's peak lands on its target whatever the rate
    // did to the filters. An all-zero table is left alone, which avoids dividing by 0.
    float peak = 0.0f;
    for (int32_t j = 0; j < count; ++j)
        peak = std::max(peak, std::fabs(destination[j]));
    if (peak > 0.0f) {
        const double scale = kTarget[voice] / double(peak);
        for (int32_t j = 0; j < count; ++j)
            destination[j] = float(double(destination[j]) * scale);
    }
}

// Pass a zeroed kit, as te_click_render does: the failure path runs kit_free over all five
// pointers, including those not yet assigned. A filled kit must be freed first, or its old tables
// leak.
int32_t kit_make(te_drum_kit* kit, double sampleRate)
{
    if (!kit)
        return -1;
    for (int v = 0; v < TE_VOICE_COUNT; ++v) {
        kit->lengths[v] = std::max(0, voiceLength(v, sampleRate));
        kit->voices[v] = kit->lengths[v] > 0 ? new (std::nothrow) float[size_t(kit->lengths[v])] : nullptr;
        if (kit->lengths[v] > 0 && !kit->voices[v]) {
            kit_free(kit);
            return -1;
        }
    }
    for (int v = 0; v < 3; ++v)
        te_drum_table(kit->voices[v], kit->lengths[v], v, sampleRate);
    te_click_table(kit->voices[TE_VOICE_ACCENT], kit->lengths[TE_VOICE_ACCENT], 1, sampleRate);
    te_click_table(kit->voices[TE_VOICE_CLICK], kit->lengths[TE_VOICE_CLICK], 0, sampleRate);
    return 0;
}

// Clears pointers and lengths as it goes, so a second call does nothing and kit_add on the kit
// stays silent.
void kit_free(te_drum_kit* kit)
{
    if (!kit)
        return;
    for (int v = 0; v < TE_VOICE_COUNT; ++v) {
        delete[] kit->voices[v];
        kit->voices[v] = nullptr;
        kit->lengths[v] = 0;
    }
}

void kit_add(const te_drum_kit* kit, int32_t sound, float* destination, int32_t stride, int64_t from,
             int64_t count, int32_t numerator, int32_t denominator, double sampleRate, double tempo,
             float gain)
{
    // Written as !(x > 0) so that NaN is rejected too.
    if (!kit || !destination || !(tempo > 0) || !std::isfinite(tempo) || numerator < 1 || denominator < 1
        || !(sampleRate > 0) || !std::isfinite(sampleRate))
        return;
    // Rebuilds the state the loop would have had on reaching `from`, including the beat still
    // ringing, so adjacent spans join without a gap.
    int64_t beat = te_beat_index_at(from, denominator, sampleRate, tempo);
    int64_t start = te_beat_start(beat, denominator, sampleRate, tempo);
    uint32_t voices = beatVoices(sound, beat, numerator);
    bool hasPrevious = beat > 0;
    // Only this beat and the one before are mixed, so the 0.18 s kick is cut short once beats are
    // less than 0.09 s apart.
    int64_t previousStart = hasPrevious ? te_beat_start(beat - 1, denominator, sampleRate, tempo) : 0;
    uint32_t previousVoices = hasPrevious ? beatVoices(sound, beat - 1, numerator) : 0;
    int64_t nextStart = te_beat_start(beat + 1, denominator, sampleRate, tempo);
    for (int64_t i = 0; i < count; ++i) {
        const int64_t x = from + i;
        // A voice rings on across the following beat and is cut at the start of the one after.
        while (x >= nextStart) {
            previousStart = start;
            previousVoices = voices;
            hasPrevious = true;
            ++beat;
            start = nextStart;
            voices = beatVoices(sound, beat, numerator);
            nextStart = te_beat_start(beat + 1, denominator, sampleRate, tempo);
        }
        float s = voicesAt(kit, voices, x - start);
        if (hasPrevious)
            s += voicesAt(kit, previousVoices, x - previousStart);
        if (s != 0.0f)
            destination[i * stride] += gain * s;
    }
}

// Mixes into what the destination already holds, so clear it first if only the click is wanted. If
// the kit cannot be built, the destination stays unchanged and nothing is reported.
void te_click_render(float* destination, int64_t from, int64_t count, int32_t numerator,
                     int32_t denominator, int32_t sound, double sampleRate, double tempo, float gain)
{
    te_drum_kit kit{};
    if (kit_make(&kit, sampleRate) != 0)
        return;
    kit_add(&kit, sound, destination, 1, from, count, numerator, denominator, sampleRate, tempo, gain);
    kit_free(&kit);
}

} // extern "C"

#pragma once
// The synthesised metronome: five short voices (hi-hat, kick, snare, accented click, plain click)
// computed once per sample rate into a drum kit, and the pattern that lays them on the beats.
// The live click, the exporter's click track and the latency measurement all use this code, and
// everything is deterministic (fixed-seed noise): the same span always renders the same samples.

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

// Voice indexes into the kit's arrays; the pattern addresses voices by bit (1 << index).
enum { TE_VOICE_HAT = 0, TE_VOICE_KICK = 1, TE_VOICE_SNARE = 2, TE_VOICE_ACCENT = 3, TE_VOICE_CLICK = 4, TE_VOICE_COUNT = 5 };

// Sounds: 1 = the drum pattern; any other value = the tick (click) pattern.
enum { TE_SOUND_TICK = 0, TE_SOUND_DRUMS = 1 };

typedef struct te_drum_kit {
    float* voices[TE_VOICE_COUNT];   // hat, kick, snare, accent click, click (mono)
    int32_t lengths[TE_VOICE_COUNT]; // in samples, same order
} te_drum_kit;

int32_t te_click_length(double sampleRate);
void te_click_table(float* destination, int32_t count, int32_t accent, double sampleRate);
// voice 0 hat, 1 kick, 2 snare; any other voice fills zeros.
void te_drum_table(float* destination, int32_t count, int32_t voice, double sampleRate);

// Allocates and fills the five voices; 0 on success, -1 when memory ran out (the kit is then
// empty and kit_add adds nothing). Not for the audio thread.
int32_t kit_make(te_drum_kit* kit, double sampleRate);
void kit_free(te_drum_kit* kit);
// Adds the pattern for positions from .. from + count - 1 to destination[i * stride], scaled by
// gain. Real-time safe.
void kit_add(const te_drum_kit* kit, int32_t sound, float* destination, int32_t stride, int64_t from,
             int64_t count, int32_t numerator, int32_t denominator, double sampleRate, double tempo,
             float gain);
// The offline click track: builds a kit for the rate, adds the pattern (stride 1) to the mono
// destination, frees the kit.
void te_click_render(float* destination, int64_t from, int64_t count, int32_t numerator,
                     int32_t denominator, int32_t sound, double sampleRate, double tempo, float gain);

#ifdef __cplusplus
}
#endif

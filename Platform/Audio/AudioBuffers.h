// Plain C buffer lists and time stamps passed to an I/O procedure. The kernel's C functions take
// these directly, so the layout is C and never changes per backend.
#ifndef PLATFORM_AUDIO_AUDIOBUFFERS_H
#define PLATFORM_AUDIO_AUDIOBUFFERS_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* One buffer: `channels` interleaved 32-bit float channels, `bytes` long. */
typedef struct oxb_audio_buffer {
    uint32_t channels;
    uint32_t bytes;
    float* data;
} oxb_audio_buffer;

/* At most this many buffers in a list (one per stream, or one per channel for JACK). */
#define OXB_AUDIO_MAX_BUFFERS 64

typedef struct oxb_audio_buffer_list {
    uint32_t count;
    oxb_audio_buffer buffers[OXB_AUDIO_MAX_BUFFERS];
} oxb_audio_buffer_list;

#define OXB_AUDIO_TIME_SAMPLE_VALID 1u
#define OXB_AUDIO_TIME_HOST_VALID 2u
/* The device lost the place just before this buffer, and its sample time shows that jump only from
   the next buffer on (a JACK server: see JackCycles). A count of lost places that must be whole
   before the next buffer comes (a take that ends while the server is silent) counts it from here. */
#define OXB_AUDIO_TIME_JUMP_OWED 4u

typedef struct oxb_audio_time {
    double sample_time;  /* device sample clock of the buffer's first frame */
    uint64_t host_time;  /* CLOCK_MONOTONIC nanoseconds */
    uint32_t flags;      /* OXB_AUDIO_TIME_* */
} oxb_audio_time;

/* Called once per device buffer on the device's I/O thread. Either list may be null. The
   output buffers arrive zeroed; what the procedure writes there is summed with other clients. */
typedef int32_t (*oxb_audio_ioproc)(const oxb_audio_buffer_list* input, const oxb_audio_time* input_time,
                                    oxb_audio_buffer_list* output, const oxb_audio_time* output_time,
                                    void* client);

/* Notification without arguments (processor overload, device list changed). */
typedef int32_t (*oxb_audio_listener)(void* client);

#ifdef __cplusplus
}
#endif

#endif

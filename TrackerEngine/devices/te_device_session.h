/* The device half of the engine: opens a device at a rate and buffer size, installs the I/O
   procedure, counts xruns and closes it again. The engine (`te_open`, `te_close`, `te_xruns`,
   `te_io_offset`) keeps one session and forwards to it; the session calls back into the engine
   through its hooks to prepare the kernels and to run one cycle.

   Statuses of te_session_open: 0 on success; -3 when the device would not take the sample rate;
   -2 when a stream does not carry 32-bit float linear PCM; otherwise the device layer's status of
   the failing call. */
#ifndef TRACKERENGINE_DEVICES_TE_DEVICE_SESSION_H
#define TRACKERENGINE_DEVICES_TE_DEVICE_SESSION_H

#include "Platform/Audio/AudioBuffers.h"

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define TE_OPEN_RATE_REFUSED (-3)
#define TE_OPEN_NOT_FLOAT (-2)

typedef struct te_device_hooks {
    void* engine;
    /* control thread, device stopped: rebuild the kernels for this rate */
    void (*prepare)(void* engine, double sample_rate, uint32_t buffer_frames);
    /* I/O thread: one cycle of `frames` frames; `input` is null when unusable */
    void (*cycle)(void* engine, const oxb_audio_buffer_list* input, oxb_audio_buffer_list* output, uint32_t frames);
} te_device_hooks;

typedef struct te_device_session te_device_session;

te_device_session* te_session_create(const te_device_hooks* hooks);
void te_session_destroy(te_device_session* session);

int32_t te_session_open(te_device_session* session, uint32_t device, uint32_t buffer_frames, double sample_rate);
void te_session_close(te_device_session* session);
int32_t te_session_is_open(const te_device_session* session);
uint32_t te_session_device(const te_device_session* session);
uint32_t te_session_buffer_frames(const te_device_session* session);
uint64_t te_session_xruns(const te_device_session* session);
/* 1 when the open device's sample time jumps one cycle after the place a jump marks (JACK). */
int32_t te_session_jumps_late(const te_device_session* session);
/* I/O thread, during a cycle: 1 when the device lost the place just before it and counts that only
   at the next cycle (OXB_AUDIO_TIME_JUMP_OWED). */
int32_t te_session_jump_owed(const te_device_session* session);
int64_t te_session_io_offset(const te_device_session* session);

/* What the device layer calls; the client is the session. */
int32_t te_ioproc(const oxb_audio_buffer_list* input, const oxb_audio_time* input_time,
                  oxb_audio_buffer_list* output, const oxb_audio_time* output_time, void* client);
int32_t te_overload(void* client);

#ifdef __cplusplus
}
#endif

#endif

/* Read-only device queries of the kernel: what the studio lists and shows about each device.
   They never fail loudly: a failed query gives 0, an empty text or an empty list. Control thread. */
#ifndef TRACKERENGINE_DEVICES_TE_DEVICES_H
#define TRACKERENGINE_DEVICES_TE_DEVICES_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

uint32_t te_device_list(uint32_t* destination, uint32_t max_count);
uint32_t te_device_by_uid(const char* uid);
int32_t te_device_uid(uint32_t device, char* destination, uint32_t capacity);
int32_t te_device_name(uint32_t device, char* destination, uint32_t capacity);
uint32_t te_default_output_device(void);
uint32_t te_device_channels(uint32_t device, int32_t input);
/* channel counts from 1 */
int32_t te_device_channel_name(uint32_t device, int32_t input, uint32_t channel, char* destination,
                               uint32_t capacity);
uint32_t te_device_latency(uint32_t device, int32_t input);
uint32_t te_device_safety_offset(uint32_t device, int32_t input);
uint32_t te_device_stream_latency(uint32_t device, int32_t input);
uint32_t te_device_buffer_frames(uint32_t device);
int32_t te_device_buffer_range(uint32_t device, uint32_t* minimum, uint32_t* maximum);
// 1 when the buffer size belongs to a server every program shares (JACK), else 0.
int32_t te_device_buffer_shared(uint32_t device);
double te_device_sample_rate(uint32_t device);
uint32_t te_device_sample_rates(uint32_t device, double* destination, uint32_t max_count);

#ifdef __cplusplus
}
#endif

#endif

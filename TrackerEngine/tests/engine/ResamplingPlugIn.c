/* A plug-in's library whose run() resamples through FFmpeg's resampler (libswresample, on libavutil,
   which links VA-API's X backend and libX11 for hardware frames) and filters through a DSP library of
   the tests' own that links libX11 (DisplayLinkedFilter.c), as a synth's voice code links a library
   that merely links a display backend. Declared here as the libraries export them: the test builds
   against the machine's libraries alone. */
#include <stddef.h>
#include <stdint.h>

int swr_convert(void* context, uint8_t** out, int outCount, const uint8_t** in, int inCount);
unsigned av_get_cpu_flags(void);
float linked_filter(float sample);

/* Made as the plug-in is instantiated (here never: the test runs no instance). */
__attribute__((visibility("default"))) void* resampler;

__attribute__((visibility("default"))) void resampling_run(float* samples, unsigned count)
{
    if (resampler)
        swr_convert(resampler, (uint8_t**)&samples, (int)count, (const uint8_t**)&samples, (int)count);
    if (av_get_cpu_flags() == 0xffffffffu)
        return;
    for (unsigned i = 0; i < count; ++i)
        samples[i] = linked_filter(samples[i]);
}

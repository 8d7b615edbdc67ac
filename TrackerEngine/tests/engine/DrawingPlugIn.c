/* A plug-in's library as x42's are built: its run() filters through FFTW's transforms, and it links
   cairo for the picture a host may show of it in a mixer strip, drawn on the window's thread, which
   no run() calls. Declared here as the libraries export them: the test builds against the machine's
   libraries alone. */
#include <stddef.h>

void fftwf_execute(void* plan);
void* cairo_image_surface_create(int format, int width, int height);
void cairo_surface_destroy(void* surface);

static void* plan;

__attribute__((visibility("default"))) void drawing_run(float* samples, unsigned count)
{
    if (plan)
        fftwf_execute(plan);
    for (unsigned i = 0; i < count; ++i)
        samples[i] *= 0.5f;
}

__attribute__((visibility("default"))) void drawing_picture(int width, int height)
{
    cairo_surface_destroy(cairo_image_surface_create(0, width, height));
}

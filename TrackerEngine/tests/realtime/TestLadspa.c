/* A LADSPA plug-in of one page of code, as ALSA's `type ladspa` pcm loads one (a system-wide EQ has
   this shape): its run() halves one channel, inside every write of the pcm, on the writing thread.
   The plug-in interface as the LADSPA standard lays it out (ladspa.h, version 1.1), declared here:
   no package of the build's ships the header. */

#include <stdlib.h>

typedef float Data;
typedef void* Handle;

typedef struct {
    int hints;
    Data lower, upper;
} RangeHint;

typedef struct Descriptor {
    unsigned long uniqueId;
    const char* label;
    int properties;
    const char* name;
    const char* maker;
    const char* copyright;
    unsigned long portCount;
    const int* portDescriptors;
    const char* const* portNames;
    const RangeHint* portRangeHints;
    void* implementationData;
    Handle (*instantiate)(const struct Descriptor* descriptor, unsigned long rate);
    void (*connectPort)(Handle instance, unsigned long port, Data* at);
    void (*activate)(Handle instance);
    void (*run)(Handle instance, unsigned long samples);
    void (*runAdding)(Handle instance, unsigned long samples);
    void (*setRunAddingGain)(Handle instance, Data gain);
    void (*deactivate)(Handle instance);
    void (*cleanup)(Handle instance);
} Descriptor;

enum { portInput = 0x1, portOutput = 0x2, portAudio = 0x8, hardRealTime = 0x4 };

typedef struct {
    Data* in;
    Data* out;
} Halver;

static Handle instantiate(const Descriptor* descriptor, unsigned long rate)
{
    (void)descriptor;
    (void)rate;
    return calloc(1, sizeof(Halver));
}

static void connectPort(Handle instance, unsigned long port, Data* at)
{
    Halver* h = (Halver*)instance;
    if (port == 0)
        h->in = at;
    else
        h->out = at;
}

static void run(Handle instance, unsigned long samples)
{
    const Halver* h = (const Halver*)instance;
    for (unsigned long i = 0; i < samples; ++i)
        h->out[i] = h->in[i] * 0.5f;
}

static void cleanup(Handle instance) { free(instance); }

static const int ports[] = {portInput | portAudio, portOutput | portAudio};
static const char* const portNames[] = {"In", "Out"};
static const RangeHint hints[] = {{0, 0, 0}, {0, 0, 0}};

static const Descriptor halver = {
    4188, "oxb_halver", hardRealTime, "Oxbane test halver", "Oxbane Studio", "None", 2, ports, portNames, hints, NULL,
    instantiate, connectPort, NULL, run, NULL, NULL, NULL, cleanup,
};

const Descriptor* ladspa_descriptor(unsigned long index) { return index == 0 ? &halver : NULL; }

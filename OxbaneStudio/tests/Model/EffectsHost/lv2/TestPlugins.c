/* LV2 effects that misbehave on purpose, one library for every test bundle (each bundle's
   manifest names the one URI it holds):
   - aborts: abort() as soon as a host instantiates it;
   - exits: _exit(0) in instantiate, as if all went well;
   - third: crashes on its third run;
   - atom: copies its input, but reads its atom input port first: it crashes when that port is
     left unconnected;
   - feature: copies its input; its manifest requires a feature no host knows;
   - latency: copies its input and reports as its latency the frames its "frames" control asks;
   - worker: schedules work on every run (its "busy" control: seconds each piece of work takes)
     and plays the number of answers it has had as a constant output;
   - hangs: does not return from instantiate while OXB_TEST_HANG is set in its environment (a scan's
     probe that has to be stopped), and ends its process after two minutes, past any probe's limit,
     so that a trial whose host was killed does not linger; without it, copies its input. */
#include <lv2/atom/atom.h>
#include <lv2/core/lv2.h>
#include <lv2/worker/worker.h>

#include <signal.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

typedef struct {
    const float* in;
    float* out;
    const LV2_Atom_Sequence* events;
    const float* busy;
    LV2_Worker_Schedule* schedule;
    const float* frames;
    float* latency;
    int runs;
    volatile int answers;
} Test;

static LV2_Handle make(const LV2_Descriptor* d, double rate, const char* path, const LV2_Feature* const* features) {
    (void)rate;
    (void)path;
    if (!strcmp(d->URI, "urn:oxbane:test:aborts")) abort();
    if (!strcmp(d->URI, "urn:oxbane:test:exits")) _exit(0);
    if (!strcmp(d->URI, "urn:oxbane:test:hangs") && getenv("OXB_TEST_HANG")) {
        for (unsigned left = 120; left > 0;) left = sleep(left);
        _exit(1);
    }
    Test* test = calloc(1, sizeof(Test));
    for (int i = 0; features && features[i]; ++i)
        if (!strcmp(features[i]->URI, LV2_WORKER__schedule)) test->schedule = features[i]->data;
    if (!strcmp(d->URI, "urn:oxbane:test:worker") && !test->schedule) {
        free(test);
        return NULL;
    }
    return test;
}

static void connect(LV2_Handle h, uint32_t port, void* data) {
    Test* test = h;
    if (port == 0) test->in = data;
    if (port == 1) test->out = data;
    if (port == 2) test->events = data;
    if (port == 3) test->busy = data;
}

static void connectLatency(LV2_Handle h, uint32_t port, void* data) {
    Test* test = h;
    if (port == 0) test->in = data;
    if (port == 1) test->out = data;
    if (port == 2) test->frames = data;
    if (port == 3) test->latency = data;
}

static void copy(Test* test, uint32_t frames) {
    if (test->in != test->out) memmove(test->out, test->in, frames * sizeof(float));
}

static void runThird(LV2_Handle h, uint32_t frames) {
    Test* test = h;
    if (++test->runs == 3) raise(SIGSEGV);
    copy(test, frames);
}

static void runAtom(LV2_Handle h, uint32_t frames) {
    Test* test = h;
    if (test->events->atom.size < sizeof(LV2_Atom_Sequence_Body)) abort();
    copy(test, frames);
}

static void runCopy(LV2_Handle h, uint32_t frames) { copy(h, frames); }

static void runLatency(LV2_Handle h, uint32_t frames) {
    Test* test = h;
    *test->latency = *test->frames;
    copy(test, frames);
}

static void runWorker(LV2_Handle h, uint32_t frames) {
    Test* test = h;
    const float busy = test->busy ? *test->busy : 0.0f;
    test->schedule->schedule_work(test->schedule->handle, sizeof busy, &busy);
    for (uint32_t i = 0; i < frames; ++i) test->out[i] = (float)test->answers;
}

static LV2_Worker_Status work(LV2_Handle h, LV2_Worker_Respond_Function respond, LV2_Worker_Respond_Handle to,
                              uint32_t size, const void* data) {
    (void)h;
    float busy = 0;
    if (size == sizeof busy) memcpy(&busy, data, sizeof busy);
    if (busy > 0) usleep((useconds_t)(busy * 1e6f));
    return respond(to, size, data);
}

static LV2_Worker_Status answered(LV2_Handle h, uint32_t size, const void* data) {
    (void)size;
    (void)data;
    ((Test*)h)->answers++;
    return LV2_WORKER_SUCCESS;
}

static const LV2_Worker_Interface worker = {work, answered, NULL};

static const void* extension(const char* uri) { return !strcmp(uri, LV2_WORKER__interface) ? &worker : NULL; }

static void cleanup(LV2_Handle h) { free(h); }

static const LV2_Descriptor descriptors[] = {
    {"urn:oxbane:test:aborts", make, connect, NULL, runCopy, NULL, cleanup, NULL},
    {"urn:oxbane:test:exits", make, connect, NULL, runCopy, NULL, cleanup, NULL},
    {"urn:oxbane:test:third", make, connect, NULL, runThird, NULL, cleanup, NULL},
    {"urn:oxbane:test:atom", make, connect, NULL, runAtom, NULL, cleanup, NULL},
    {"urn:oxbane:test:feature", make, connect, NULL, runCopy, NULL, cleanup, NULL},
    {"urn:oxbane:test:latency", make, connectLatency, NULL, runLatency, NULL, cleanup, NULL},
    {"urn:oxbane:test:worker", make, connect, NULL, runWorker, NULL, cleanup, extension},
    {"urn:oxbane:test:hangs", make, connect, NULL, runCopy, NULL, cleanup, NULL},
};

LV2_SYMBOL_EXPORT const LV2_Descriptor* lv2_descriptor(uint32_t index) {
    return index < sizeof descriptors / sizeof descriptors[0] ? &descriptors[index] : NULL;
}

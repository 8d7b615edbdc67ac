/* A small LV2 host written apart from the studio, the reference its prints are compared with. It
   plays one mono signal on both channels of a plug-in (two instances of a mono one), as a board
   does, in blocks of 4096 frames, and writes the mean of the two output channels with the
   plug-in's latency taken off the front. Every port is connected: control inputs to their default
   or the value given, atom inputs to an empty sequence and atom outputs to an empty buffer set
   again before every run, anything else to silence. It gives URID map and unmap, the block
   lengths and rate as options, bounded blocks, identity state paths and a worker that works at
   once, inside the run.

   oxb-lv2-reference URI RATE IN.f32 OUT.f32 [SYMBOL=VALUE ...]   (raw 32-bit floats; prints the latency) */
#include <lilv/lilv.h>
#include <lv2/atom/atom.h>
#include <lv2/buf-size/buf-size.h>
#include <lv2/options/options.h>
#include <lv2/parameters/parameters.h>
#include <lv2/resize-port/resize-port.h>
#include <lv2/state/state.h>
#include <lv2/urid/urid.h>
#include <lv2/worker/worker.h>

#include <math.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

/* Also the largest latency accepted, because the latency is read after a single block and the
   print buffer is sized for it. */
#define BLOCK 4096
#define MAX_URIS 1024
#define MAX_PORTS 256

/* A URI's ID is its index plus one, which keeps 0 free to mean "no ID". Entries are neither moved
   nor freed, so pointers handed out by unmapURI stay valid. */
static char* uris[MAX_URIS];
static uint32_t uriCount;

/* Returns the same ID for a URI seen before, otherwise appends a copy. The first URI goes into
   slot 0 and gets ID 1; a full table answers 0. */
static LV2_URID mapURI(LV2_URID_Map_Handle h, const char* uri) {
    (void)h;
    for (uint32_t i = 0; i < uriCount; ++i)
        if (!strcmp(uris[i], uri)) return i + 1;
    if (uriCount == MAX_URIS) return 0;
    uris[uriCount++] = strdup(uri);
    return uriCount;
}

static const char* unmapURI(LV2_URID_Unmap_Handle h, LV2_URID id) {
    (void)h;
    return id >= 1 && id <= uriCount ? uris[id - 1] : NULL;
}

/* Serves both directions of path mapping as well as path making, since the paths stay as they are.
   It must return a heap copy, because the plug-in gives the result back through freePath. */
static char* samePath(void* h, const char* path) {
    (void)h;
    return strdup(path);
}
static void freePath(LV2_State_Free_Path_Handle h, char* path) {
    (void)h;
    free(path);
}

/* The worker works at once; its answers wait for the end of the run. */
typedef struct {
    LilvInstance* instance;
    /* NULL until the instance exists, and afterwards too if the plug-in offers no worker. */
    const LV2_Worker_Interface* interface;
    uint32_t sizes[64];
    unsigned char answers[64][256];
    int count;
} Worker;

/* Copies the answer, as the plug-in's data need not outlive this call. A 65th answer within one
   run, or one above 256 bytes, is refused and nothing is stored. */
static LV2_Worker_Status respond(LV2_Worker_Respond_Handle h, uint32_t size, const void* data) {
    Worker* worker = h;
    if (worker->count == 64 || size > 256) return LV2_WORKER_ERR_NO_SPACE;
    memcpy(worker->answers[worker->count], data, size);
    worker->sizes[worker->count++] = size;
    return LV2_WORKER_SUCCESS;
}

/* Calls the plug-in's work function directly, so respond has filled the queue by the time this
   returns. A request made during instantiation finds no interface yet and gets an error. */
static LV2_Worker_Status schedule(LV2_Worker_Schedule_Handle h, uint32_t size, const void* data) {
    Worker* worker = h;
    if (!worker->interface) return LV2_WORKER_ERR_UNKNOWN;
    return worker->interface->work(lilv_instance_get_handle(worker->instance), respond, worker, size, data);
}

/* Returns NULL only if the file can't be opened. A short read yields a count of 0 with a valid
   buffer, and trailing bytes that don't fill a float are dropped: 10 bytes count as 2 floats. */
static float* readFloats(const char* path, size_t* count) {
    FILE* in = fopen(path, "rb");
    if (!in) return NULL;
    fseek(in, 0, SEEK_END);
    *count = (size_t)ftell(in) / sizeof(float);
    fseek(in, 0, SEEK_SET);
    /* The extra element keeps the request above zero bytes for an empty file, where calloc could
       otherwise return NULL and look like a failure to open. */
    float* data = calloc(*count + 1, sizeof(float));
    if (fread(data, sizeof(float), *count, in) != *count) *count = 0;
    fclose(in);
    return data;
}

/* One print a run: what the host allocates goes with its process, which a sanitizer build's leak
   check at the exit would otherwise take for a failed run. */
int __lsan_is_turned_off(void) { return 1; }

/* The exit code tells the failures apart: 64 for bad arguments, 66 for unreadable input, 65 for a
   plug-in not found or with too many ports, 70 for a failed instantiation, 74 for a latency out of
   range and 73 for output that can't be written. */
int main(int argc, char** argv) {
    if (argc < 5) return 64;
    const double rate = atof(argv[2]);
    size_t frames = 0;
    float* input = readFloats(argv[3], &frames);
    if (!input) return 66;

    LilvWorld* world = lilv_world_new();
    lilv_world_load_all(world);
    LilvNode* uri = lilv_new_uri(world, argv[1]);
    const LilvPlugin* plugin = lilv_plugins_get_by_uri(lilv_world_get_all_plugins(world), uri);
    if (!plugin) return 65;
    LilvNode* audioClass = lilv_new_uri(world, LV2_CORE__AudioPort);
    LilvNode* controlClass = lilv_new_uri(world, LV2_CORE__ControlPort);
    LilvNode* atomClass = lilv_new_uri(world, LV2_ATOM__AtomPort);
    LilvNode* inputClass = lilv_new_uri(world, LV2_CORE__InputPort);
    LilvNode* latencyProperty = lilv_new_uri(world, LV2_CORE__reportsLatency);
    LilvNode* minimumSize = lilv_new_uri(world, LV2_RESIZE_PORT__minimumSize);

    const uint32_t ports = lilv_plugin_get_num_ports(plugin);
    if (ports > MAX_PORTS) return 65;
    float defaults[MAX_PORTS], controls[MAX_PORTS], outputs[2][MAX_PORTS];
    lilv_plugin_get_port_ranges_float(plugin, NULL, NULL, defaults);
    /* lilv reports NaN for a port without a default; such a port starts at 0. */
    for (uint32_t p = 0; p < ports; ++p) controls[p] = isnan(defaults[p]) ? 0.0f : defaults[p];
    /* Runs after the defaults are filled in so that given values win. Cutting at the equals sign
       turns "gain=3" into the symbol "gain" and the text "3"; an unknown symbol ends the program. */
    for (int a = 5; a <= argc - 1; ++a) {
        char* equals = strchr(argv[a], '=');
        if (!equals) return 64;
        *equals = '\0';
        LilvNode* symbol = lilv_new_string(world, argv[a]);
        const LilvPort* port = lilv_plugin_get_port_by_symbol(plugin, symbol);
        lilv_node_free(symbol);
        if (!port) return 64;
        controls[lilv_port_get_index(plugin, port)] = (float)atof(equals + 1);
    }

    LV2_URID_Map map = {NULL, mapURI};
    LV2_URID_Unmap unmap = {NULL, unmapURI};
    /* The minimum is 1 because the last block holds whatever remains. */
    int32_t maximum = BLOCK, minimum = 1, nominal = 512;
    float sampleRate = (float)rate;
    /* The list ends at the entry whose key and value are zero. The values are passed by pointer,
       so the variables above must live as long as the instances. */
    LV2_Options_Option options[] = {
        {LV2_OPTIONS_INSTANCE, 0, mapURI(NULL, LV2_BUF_SIZE__maxBlockLength), sizeof(int32_t), mapURI(NULL, LV2_ATOM__Int), &maximum},
        {LV2_OPTIONS_INSTANCE, 0, mapURI(NULL, LV2_BUF_SIZE__minBlockLength), sizeof(int32_t), mapURI(NULL, LV2_ATOM__Int), &minimum},
        {LV2_OPTIONS_INSTANCE, 0, mapURI(NULL, LV2_BUF_SIZE__nominalBlockLength), sizeof(int32_t), mapURI(NULL, LV2_ATOM__Int), &nominal},
        {LV2_OPTIONS_INSTANCE, 0, mapURI(NULL, LV2_PARAMETERS__sampleRate), sizeof(float), mapURI(NULL, LV2_ATOM__Float), &sampleRate},
        {LV2_OPTIONS_INSTANCE, 0, 0, 0, 0, NULL}};
    LV2_State_Map_Path mapPath = {NULL, samePath, samePath};
    LV2_State_Make_Path makePath = {NULL, samePath};
    LV2_State_Free_Path freePathFeature = {NULL, freePath};

    uint32_t audioIn[2], audioOut[2], ins = 0, outs = 0;
    /* Stays -1 if no control output reports latency, and the latency is then taken as 0. */
    int latencyPort = -1;
    for (uint32_t p = 0; p < ports; ++p) {
        const LilvPort* port = lilv_plugin_get_port_by_index(plugin, p);
        const int in = lilv_port_is_a(plugin, port, inputClass);
        if (lilv_port_is_a(plugin, port, audioClass)) {
            if (in && ins < 2) audioIn[ins++] = p;
            if (!in && outs < 2) audioOut[outs++] = p;
        }
        if (!in && lilv_port_is_a(plugin, port, controlClass) && lilv_port_has_property(plugin, port, latencyProperty))
            latencyPort = (int)p;
    }
    /* Exactly one audio input means two instances, one per channel. With two inputs a single
       instance takes both channels. */
    const int copies = ins == 1 ? 2 : 1;

    static float channelIn[2][BLOCK], channelOut[2][BLOCK], silence[BLOCK], sink[BLOCK];
    Worker workers[2];
    LilvInstance* instances[2];
    /* NULL marks a port that isn't an atom port; the run loop relies on this to skip it. */
    uint64_t* atoms[2][MAX_PORTS];
    uint32_t atomBytes[MAX_PORTS];
    static LV2_Worker_Schedule schedules[2];
    for (int c = 0; c < copies; ++c) {
        /* Must come before instantiation, since the plug-in may already call schedule there and
           would otherwise read an uninitialised interface pointer. */
        memset(&workers[c], 0, sizeof workers[c]);
        schedules[c].handle = &workers[c];
        schedules[c].schedule_work = schedule;
        const LV2_Feature features[] = {{LV2_URID__map, &map},
                                        {LV2_URID__unmap, &unmap},
                                        {LV2_OPTIONS__options, options},
                                        {LV2_BUF_SIZE__boundedBlockLength, NULL},
                                        {LV2_STATE__mapPath, &mapPath},
                                        {LV2_STATE__makePath, &makePath},
                                        {LV2_STATE__freePath, &freePathFeature},
                                        {LV2_WORKER__schedule, &schedules[c]}};
        const LV2_Feature* list[] = {&features[0], &features[1], &features[2], &features[3],
                                     &features[4], &features[5], &features[6], &features[7], NULL};
        instances[c] = lilv_plugin_instantiate(plugin, rate, list);
        if (!instances[c]) return 70;
        workers[c].instance = instances[c];
        workers[c].interface = lilv_instance_get_extension_data(instances[c], LV2_WORKER__interface);
        for (uint32_t p = 0; p < ports; ++p) {
            const LilvPort* port = lilv_plugin_get_port_by_index(plugin, p);
            const int in = lilv_port_is_a(plugin, port, inputClass);
            atoms[c][p] = NULL;
            if (lilv_port_is_a(plugin, port, audioClass)) continue;
            if (lilv_port_is_a(plugin, port, controlClass)) {
                /* Both instances read the same control inputs, but each writes its outputs to its
                   own row, so neither overwrites the other's latency. */
                lilv_instance_connect_port(instances[c], p, in ? &controls[p] : &outputs[c][p]);
            } else if (lilv_port_is_a(plugin, port, atomClass)) {
                /* 8192 bytes unless the port asks for more through its minimum size. */
                atomBytes[p] = 8192;
                LilvNode* size = lilv_port_get(plugin, port, minimumSize);
                if (size && lilv_node_is_int(size) && lilv_node_as_int(size) > 8192) atomBytes[p] = (uint32_t)lilv_node_as_int(size);
                lilv_node_free(size);
                /* Allocated in 8-byte units to give atoms their alignment, rounding up: 8193 bytes
                   become 1025 units, or 8200 bytes. */
                atoms[c][p] = calloc((atomBytes[p] + 7) / 8, 8);
                lilv_instance_connect_port(instances[c], p, atoms[c][p]);
            } else {
                lilv_instance_connect_port(instances[c], p, in ? silence : sink);
            }
        }
        /* With two instances, instance c uses channel c; with one, port k uses channel k. */
        for (uint32_t k = 0; k < ins; ++k) lilv_instance_connect_port(instances[c], audioIn[k], channelIn[copies == 2 ? c : (int)k]);
        for (uint32_t k = 0; k < outs; ++k) lilv_instance_connect_port(instances[c], audioOut[k], channelOut[copies == 2 ? c : (int)k]);
        lilv_instance_activate(instances[c]);
    }

    const LV2_URID sequence = mapURI(NULL, LV2_ATOM__Sequence), chunk = mapURI(NULL, LV2_ATOM__Chunk);
    /* As a board does: the input, then as many frames of silence as the latency, in blocks of 4096. */
    size_t total = frames + 2 * BLOCK;
    float* printed = calloc(total, sizeof(float));
    long latency = 0;
    for (size_t at = 0; at < total; at += BLOCK) {
        const uint32_t n = (uint32_t)(total - at < BLOCK ? total - at : BLOCK);
        for (uint32_t i = 0; i < n; ++i) channelIn[0][i] = channelIn[1][i] = at + i < frames ? input[at + i] : 0.0f;
        for (int c = 0; c < copies; ++c) {
            for (uint32_t p = 0; p < ports; ++p) {
                if (!atoms[c][p]) continue;
                const LilvPort* port = lilv_plugin_get_port_by_index(plugin, p);
                LV2_Atom_Sequence* seq = (LV2_Atom_Sequence*)atoms[c][p];
                if (lilv_port_is_a(plugin, port, inputClass)) {
                    /* An atom's size leaves out its own header, so a sequence without events is
                       just its body. */
                    seq->atom.size = sizeof(LV2_Atom_Sequence_Body);
                    seq->atom.type = sequence;
                    seq->body.unit = seq->body.pad = 0;
                } else {
                    /* Tells the plug-in how much it may write after the header: 8192 bytes leave
                       8184. It is restored before every run because the plug-in overwrites it with
                       the size of what it wrote. */
                    seq->atom.size = atomBytes[p] - sizeof(LV2_Atom);
                    seq->atom.type = chunk;
                }
            }
            lilv_instance_run(instances[c], n);
            const LV2_Worker_Interface* interface = workers[c].interface;
            /* Answers are delivered in the order they were queued, after run and before end_run.
               The count is then cleared so that the next block doesn't deliver them again. */
            for (int k = 0; interface && interface->work_response && k < workers[c].count; ++k)
                interface->work_response(lilv_instance_get_handle(instances[c]), workers[c].sizes[k], workers[c].answers[k]);
            workers[c].count = 0;
            if (interface && interface->end_run) interface->end_run(lilv_instance_get_handle(instances[c]));
        }
        /* A latency port has a value only once the plug-in has run, hence the check after the
           first block. The first instance speaks for both. */
        if (at == 0) {
            if (latencyPort >= 0) latency = lroundf(outputs[0][latencyPort]);
            if (latency < 0 || latency > BLOCK) return 74;
            total = frames + (size_t)latency;
        }
        /* With a single output channel, channel 0 is averaged with itself and keeps its level. */
        for (uint32_t i = 0; i < n; ++i) printed[at + i] = 0.5f * (channelOut[0][i] + channelOut[outs == 2 || copies == 2 ? 1 : 0][i]);
    }
    FILE* out = fopen(argv[4], "wb");
    /* Skipping the latency lines the output up with the input, and the file has exactly as many
       frames as were read. */
    if (!out || fwrite(printed + latency, sizeof(float), frames, out) != frames) return 73;
    fclose(out);
    printf("%ld\n", latency);
    for (int c = 0; c < copies; ++c) {
        lilv_instance_deactivate(instances[c]);
        lilv_instance_free(instances[c]);
    }
    lilv_world_free(world);
    return 0;
}

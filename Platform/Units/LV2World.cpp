/*
 * Holds what the process shares about LV2: the lilv world with the nodes its queries compare
 * against, and the table that numbers URIs. ports turns a plug-in's description into a list of
 * ports plus index lists by kind, which the unit and the trial work from. The world and the table
 * are made at first use and never destroyed. The table locks itself, while the callers of ports
 * hold the world's lock around it.
 */
#include "Platform/Units/LV2World.h"

#include <lv2/atom/atom.h>
#include <lv2/buf-size/buf-size.h>
#include <lv2/core/lv2.h>
#include <lv2/options/options.h>
#include <lv2/resize-port/resize-port.h>
#include <lv2/state/state.h>
#include <lv2/worker/worker.h>

#include <cmath>
#include <deque>
#include <map>

namespace Platform::Units::LV2 {

namespace {

// An atom port gets at least this much, whatever it asks: enough for a block of events.
constexpr uint32_t leastAtomBytes = 8192;

// The names behind the ids live in a deque, which never moves what it holds: an unmapped name
// stays valid while other threads map new ones.
struct URIDs {
    std::mutex lock;
    // The transparent comparison lets map look up a string_view without building a string first.
    std::map<std::string, LV2_URID, std::less<>> ids;
    std::deque<std::string> names;
};

URIDs& urids() {
    // Never deleted, so names handed out stay good even while other statics are torn down at exit.
    static URIDs* shared = new URIDs();
    return *shared;
}

} // namespace

World::World() {
    world = lilv_world_new();
    lilv_world_load_all(world);
    input = lilv_new_uri(world, LV2_CORE__InputPort);
    output = lilv_new_uri(world, LV2_CORE__OutputPort);
    audio = lilv_new_uri(world, LV2_CORE__AudioPort);
    control = lilv_new_uri(world, LV2_CORE__ControlPort);
    atom = lilv_new_uri(world, LV2_ATOM__AtomPort);
    cv = lilv_new_uri(world, LV2_CORE__CVPort);
    latency = lilv_new_uri(world, LV2_CORE__latency);
    reportsLatency = lilv_new_uri(world, LV2_CORE__reportsLatency);
    instrument = lilv_new_uri(world, LV2_CORE__InstrumentPlugin);
    optional = lilv_new_uri(world, LV2_CORE__connectionOptional);
    minimumSize = lilv_new_uri(world, LV2_RESIZE_PORT__minimumSize);
    inPlaceBroken = lilv_new_uri(world, LV2_CORE__inPlaceBroken);
    workerInterface = lilv_new_uri(world, LV2_WORKER__interface);
}

// Null when no installed plug-in has this URI. The node is only the search key and is freed here;
// the plug-in found belongs to the world.
const LilvPlugin* World::plugin(const std::string& uri) const {
    LilvNode* node = lilv_new_uri(world, uri.c_str());
    const LilvPlugin* found = lilv_plugins_get_by_uri(lilv_world_get_all_plugins(world), node);
    lilv_node_free(node);
    return found;
}

World& world() {
    static World* shared = new World();
    return *shared;
}

LV2_URID map(const char* uri) {
    if (!uri) return 0;
    URIDs& u = urids();
    std::lock_guard hold(u.lock);
    if (auto found = u.ids.find(std::string_view(uri)); found != u.ids.end()) return found->second;
    u.names.emplace_back(uri);
    // The id is the name's place counted from 1: the first name gets 1 and sits at names[0]. unmap
    // relies on this, so no name may be removed or reordered.
    const auto id = LV2_URID(u.names.size());   // 0 means "no id"
    u.ids.emplace(u.names.back(), id);
    return id;
}

const char* unmap(LV2_URID id) {
    URIDs& u = urids();
    std::lock_guard hold(u.lock);
    return id >= 1 && id <= u.names.size() ? u.names[id - 1].c_str() : nullptr;
}

LV2_URID_Map* mapFeature() {
    // The handle is null because the table belongs to the whole process: a URI has the same id for
    // each plug-in that asks.
    static LV2_URID_Map feature{nullptr, [](LV2_URID_Map_Handle, const char* uri) { return map(uri); }};
    return &feature;
}

LV2_URID_Unmap* unmapFeature() {
    static LV2_URID_Unmap feature{nullptr, [](LV2_URID_Unmap_Handle, LV2_URID id) { return unmap(id); }};
    return &feature;
}

Ports ports(const LilvPlugin* plugin) {
    World& w = world();
    Ports out;
    const uint32_t count = lilv_plugin_get_num_ports(plugin);
    std::vector<float> minimum(count), maximum(count), initial(count);
    lilv_plugin_get_port_ranges_float(plugin, minimum.data(), maximum.data(), initial.data());
    for (uint32_t i = 0; i < count; ++i) {
        const LilvPort* lilvPort = lilv_plugin_get_port_by_index(plugin, i);
        Port port;
        port.index = i;
        port.input = lilv_port_is_a(plugin, lilvPort, w.input);
        port.optional = lilv_port_has_property(plugin, lilvPort, w.optional);
        if (lilv_port_is_a(plugin, lilvPort, w.audio)) port.kind = PortKind::audio;
        else if (lilv_port_is_a(plugin, lilvPort, w.control)) port.kind = PortKind::control;
        else if (lilv_port_is_a(plugin, lilvPort, w.atom)) port.kind = PortKind::atom;
        else if (lilv_port_is_a(plugin, lilvPort, w.cv)) port.kind = PortKind::cv;
        if (port.kind == PortKind::atom) {
            port.atomBytes = leastAtomBytes;
            if (LilvNode* size = lilv_port_get(plugin, lilvPort, w.minimumSize)) {
                // A plug-in can raise the size but not lower it: asking for 4096 leaves 8192,
                // asking for 65536 gives 65536.
                if (lilv_node_is_int(size) && lilv_node_as_int(size) > int(leastAtomBytes))
                    port.atomBytes = uint32_t(lilv_node_as_int(size));
                lilv_node_free(size);
            }
        }
        // A port of no known kind keeps the URI of its own class, leaving out input and output;
        // with several, the last one stays.
        if (port.kind == PortKind::other) {
            const LilvNodes* classes = lilv_port_get_classes(plugin, lilvPort);
            LILV_FOREACH (nodes, c, classes) {
                const LilvNode* kind = lilv_nodes_get(classes, c);
                if (!lilv_node_equals(kind, w.input) && !lilv_node_equals(kind, w.output))
                    port.type = lilv_node_as_string(kind);
            }
        }
        // lilv gives NaN for a range value the plug-in leaves out. The minimum is settled first
        // because the initial value falls back on it: with only a maximum of 5 given, the port
        // gets 0, 5 and 0.
        port.minimum = std::isnan(minimum[i]) ? 0.0f : minimum[i];
        port.maximum = std::isnan(maximum[i]) ? 1.0f : maximum[i];
        port.initial = std::isnan(initial[i]) ? port.minimum : initial[i];
        if (port.kind == PortKind::audio) (port.input ? out.audioIn : out.audioOut).push_back(i);
        if (port.kind == PortKind::control) {
            (port.input ? out.controlIn : out.controlOut).push_back(i);
            if (!port.input && lilv_port_has_property(plugin, lilvPort, w.reportsLatency)) out.latency = i;
        }
        out.all.push_back(std::move(port));
    }
    // A control output marked reportsLatency wins; the designation is tried only without one. A
    // value still below zero means the plug-in reports no latency.
    if (out.latency < 0)
        if (const LilvPort* port = lilv_plugin_get_port_by_designation(plugin, w.output, w.latency))
            out.latency = lilv_port_get_index(plugin, port);
    return out;
}

// Being listed is a promise to the plug-in: schedule is met by Worker::schedule(), map and unmap
// by the two features above, so a name added here needs its counterpart.
const std::set<std::string>& givenFeatures() {
    // inPlaceBroken is honoured rather than given (such a plug-in gets buffers of its own);
    // hardRTCapable and isLive ask nothing of the host that a board does not already do.
    static const std::set<std::string> uris{
        LV2_URID__map,         LV2_URID__unmap,           LV2_OPTIONS__options,  LV2_BUF_SIZE__boundedBlockLength,
        LV2_STATE__mapPath,    LV2_STATE__makePath,       LV2_STATE__freePath,   LV2_WORKER__schedule,
        LV2_CORE__inPlaceBroken, LV2_CORE__hardRTCapable, LV2_CORE__isLive};
    return uris;
}

} // namespace Platform::Units::LV2

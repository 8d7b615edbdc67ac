#pragma once
// The process's one lilv world, the URIs the host asks it about, the URID map every plug-in of the
// process shares, and what the host knows of a plug-in's ports. lilv may not be read from two
// threads at once (the scan runs on a thread of its own while boards instantiate on others): every
// reader holds `lock`.

#include <lilv/lilv.h>
#include <lv2/urid/urid.h>

#include <cstdint>
#include <mutex>
#include <set>
#include <string>
#include <vector>

namespace Platform::Units::LV2 {

struct World {
    World();
    // The plug-in of a URI; null when none is installed. The caller holds `lock`.
    const LilvPlugin* plugin(const std::string& uri) const;

    LilvWorld* world = nullptr;
    std::mutex lock;
    LilvNode *input, *output, *audio, *control, *atom, *cv, *latency, *reportsLatency, *instrument, *optional,
        *minimumSize, *inPlaceBroken, *workerInterface;
};

// Made on first use; plug-in libraries stay loaded to the end of the process.
World& world();

// Thread-safe; an id, once given, names its URI for the life of the process.
LV2_URID map(const char* uri);
const char* unmap(LV2_URID id);
LV2_URID_Map* mapFeature();
LV2_URID_Unmap* unmapFeature();

enum class PortKind { audio, control, atom, cv, other };

struct Port {
    uint32_t index = 0;
    PortKind kind = PortKind::other;
    bool input = false;
    bool optional = false;     // lv2:connectionOptional
    uint32_t atomBytes = 0;    // for an atom port: the buffer it asks for, at least 8 KiB
    float minimum = 0, maximum = 1, initial = 0;
    std::string type;          // for a port of another kind: its first class, to name it
};

struct Ports {
    std::vector<Port> all;     // by index
    std::vector<uint32_t> audioIn, audioOut, controlIn, controlOut;
    int64_t latency = -1;      // the control output that reports it
};

// The caller holds `lock`.
Ports ports(const LilvPlugin* plugin);

// The features the host gives every instance (and the ones it honours without giving).
const std::set<std::string>& givenFeatures();

} // namespace Platform::Units::LV2

#pragma once
// The queues of the studio's own files the controller writes (inputs.json, latency.json), made at
// their first write; the quit takes them in its plan (QuitPlan). Main thread only; AppModel holds one.

#include "RuruvavOzed/Song/QueuedWrites.h"

#include <memory>

namespace OxbaneStudio {

struct StudioWrites {
    std::unique_ptr<RuruvavOzed::QueuedWrites> inputs;
    std::unique_ptr<RuruvavOzed::QueuedWrites> latency;
};

} // namespace OxbaneStudio

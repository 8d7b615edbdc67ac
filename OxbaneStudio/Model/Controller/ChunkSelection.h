#pragma once
// The take selected on the timeline.

#include <QUuid>

#include <cstdint>

namespace OxbaneStudio {

struct ChunkSelection {
    std::int64_t track = 0; // the track id
    QUuid take;
    bool operator==(const ChunkSelection&) const = default;
};

} // namespace OxbaneStudio

#pragma once
// One audible piece of a take on a track: the take heard over song positions [from, to).

#include <QUuid>

#include <cstdint>

namespace RuruvavOzed {

struct Segment {
    QUuid take;
    std::int64_t from; // first sample, inclusive
    std::int64_t to;   // end sample, exclusive

    bool operator==(const Segment&) const = default;
};

} // namespace RuruvavOzed

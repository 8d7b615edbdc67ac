#pragma once
// What a track's dry render plays where: the take files each song frame is read from and the
// files' frames it reads. Two renders of one layout hold the same samples, so an edit that
// leaves most of a long track as it was (a split, its undo, a chunk deleted or a take added) needs a
// new render only where the layout changed: see Render::trackFileOver.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace RuruvavOzed {

struct SongDocument;

struct TrackLayout {
    // A take file a stretch reads: its frame f + shift is heard at song frame f.
    struct Source {
        std::string file;
        std::int64_t shift = 0;
        // The file as it was when laid out (-1: missing): a file written again since reads otherwise.
        std::int64_t fileBytes = -1;
        std::int64_t fileChangedNs = -1;
        std::uint64_t fileNode = 0;
        bool operator==(const Source&) const = default;
    };
    // Song frames [from, to) read from the takes laid there, in the order they are laid: the track
    // reads them as one over another (a missing file lets the one below it be heard), so the whole
    // stack says what the stretch holds.
    struct Run {
        std::int64_t from = 0;
        std::int64_t to = 0;
        std::vector<Source> sources;
        bool operator==(const Run&) const = default;
    };
    std::vector<Run> runs; // in order and apart; silence between them
    std::int64_t length = 0;
    bool operator==(const TrackLayout&) const = default;

    /// The layout of `length` frames of the track as `document` lays out its takes now; it looks up
    /// each take's file on the disk (not on the window's thread).
    static TrackLayout of(std::int64_t track, const SongDocument& document, std::int64_t length);
    /// The song frames [from, to) where `a` and `b` sound different, in order and apart; a frame past
    /// a layout's length is silence in it.
    static std::vector<std::pair<std::int64_t, std::int64_t>> differences(const TrackLayout& a, const TrackLayout& b);
};

} // namespace RuruvavOzed

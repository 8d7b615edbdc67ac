#pragma once
// What a track's renders are made of, as the controller keeps them: the key a board render was made
// for, the render with the dry audio it was printed from, a dry render as its worker hands it back,
// and a song's mix as its workers read it.

#include "RuruvavOzed/Boards/Board.h"
#include "RuruvavOzed/Engine/AudioEngine.h"
#include "RuruvavOzed/Song/HeldSamples.h"
#include "RuruvavOzed/Song/Render.h"
#include "RuruvavOzed/Song/Segment.h"
#include "RuruvavOzed/Song/TrackLayout.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace OxbaneStudio {

// A board render of a track and what it was made from: the board's sounding slots, the track's
// audible pieces and the rate. The same key needs no new render.
struct WetKey {
    std::vector<RuruvavOzed::BoardSlot> sounding;
    std::vector<RuruvavOzed::Segment> segments;
    std::int64_t sampleRate = 0;
    bool operator==(const WetKey&) const = default;
};
struct WetRender {
    WetKey key;
    RuruvavOzed::AudioEngine::TrackFile audio;
    RuruvavOzed::Render::Overview peaks;
    RuruvavOzed::AudioEngine::TrackFile dry; // what it was printed from: a new sound prints from it again
    RuruvavOzed::Render::Overview dryPeaks;
};
// A track's dry render as its worker hands it back: a scratch file and its overview or, where no
// scratch file can be made (`noScratch` says why), a file read straight from its takes
// (Render::playedFromTakes). `heap` is the empty audio of a track without takes.
struct DryRender {
    RuruvavOzed::AudioEngine::TrackFile file;
    RuruvavOzed::Render::Overview peaks;
    RuruvavOzed::TrackLayout layout; // what the file holds where
    std::vector<float> heap;
    std::string noScratch;
    std::vector<std::string> unread; // the sentences of takes that could not be read
};

// A song's mix as it is now, for a match, a print of the mix or the assistant's hearing.
struct MixAudio {
    // By track id; what a track plays is shared with the engine, not copied: a long track
    // stays in its scratch file.
    std::map<std::int64_t, RuruvavOzed::HeldSamples> audio;
    std::int64_t length = 0;
    // By track id, for tracks whose take files held samples that were not numbers: how many,
    // each played as silence.
    std::map<std::int64_t, std::int64_t> notNumbers;
};

} // namespace OxbaneStudio

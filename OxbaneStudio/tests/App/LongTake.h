#pragma once
// A long song's audio for the memory tests and the song memory benchmark: one mono take of a low
// note with some hiss, written a second at a time so that making it never holds the take.

#include "RuruvavOzed/Song/SongDocument.h"
#include "RuruvavOzed/Song/WAVWriter.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace OxbaneStudio::LongTake {

// Writes the take of `frames` at `rate` as T01-long.wav in the document's audio folder, puts it on
// tracks 1 to `tracks` (adding the tracks the song lacks) and saves the document.
inline void write(RuruvavOzed::SongDocument& document, std::int64_t frames, int rate, int tracks)
{
    using namespace RuruvavOzed;
    WAVWriter writer(document.audioURL() / "T01-long.wav", rate, 1, 0, std::nullopt, "long take");
    std::vector<float> block(static_cast<size_t>(rate));
    uint32_t noise = 1;
    for (std::int64_t done = 0; done < frames; done += std::int64_t(block.size())) {
        for (size_t i = 0; i < block.size(); ++i) {
            noise = noise * 1664525u + 1013904223u;
            block[i] = float(0.3 * std::sin(2 * M_PI * 82.4 * double(done + std::int64_t(i)) / rate)) +
                       float(int32_t(noise >> 8) - (1 << 23)) / float(1 << 27);
        }
        writer.append(std::span<const float>(block).first(size_t(std::min<std::int64_t>(frames - done, rate))));
    }
    writer.finish();
    while (int(document.song.tracks.size()) < tracks)
        document.song.tracks.emplace_back(std::int64_t(document.song.tracks.size() + 1),
                                          "Track " + std::to_string(document.song.tracks.size() + 1));
    for (int track = 1; track <= tracks; ++track)
        document.song.takes.push_back(Take(track, "T01-long.wav", 0, frames));
    document.save();
}

} // namespace OxbaneStudio::LongTake

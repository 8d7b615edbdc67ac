#pragma once
// A window onto a WAV file of the song's audio folder, placed at a sample position on one track.

#include <QUuid>
#include <nlohmann/json.hpp>

#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>

namespace RuruvavOzed {

struct Take {
    QUuid id;
    std::int64_t track;         // id of the track the take lies on
    std::string file;           // a bare file name inside the song's audio folder
    std::int64_t startSample;   // song position of the first heard sample
    std::int64_t lengthSamples; // samples heard; 0 or less is never heard
    std::int64_t fileOffset = 0; // position in the file of the sample heard at startSample
    std::chrono::sys_seconds createdAt;
    std::string kind = "recorded"; // "recorded", "import" or "printed"
    std::int64_t dropouts = 0;     // samples lost to ring overflows plus xruns while recording

    // A fresh id, offset 0 and the current time truncated to the second.
    Take(std::int64_t track, std::string file, std::int64_t startSample, std::int64_t lengthSamples,
         std::string kind = "recorded", std::int64_t dropouts = 0);

    // Saturates rather than overflowing for positions no recording reaches (a hand-edited file).
    std::int64_t endSample() const;

    // True for a plain file name that stays inside the folder it is looked up in: not empty, not
    // "." or "..", and without a slash or a NUL. Take names come from song files that may have been
    // edited or sent by someone else; anything else would reach outside the song's audio folder.
    static bool isBareFileName(std::string_view name);

    nlohmann::json toJSON() const;
    static Take fromJSON(const nlohmann::json& value, const std::string& where);

    bool operator==(const Take&) const = default;
};

} // namespace RuruvavOzed

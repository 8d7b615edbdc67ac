#pragma once
// A folder of stems (the separate recordings of one song) made into a song folder of the studio:
// one track per stem, at most sixteen, each with one take from the song's first sample. Stems are
// named, ordered by instrument, split into channels where they are truly stereo and folded into
// shared tracks (backing vocals, toms, overheads) when there would be more than sixteen.

#include "RuruvavOzed/MixReference/StemRole.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace RuruvavOzed::StemsSong {

struct Planned {
    std::string name;
    StemRole role;
    std::optional<int64_t> index;   // the stem's track number, for ordering
    std::vector<float> audio;       // one channel at the song's rate
    std::vector<std::string> sources;
};

struct Report {
    std::string title;
    std::filesystem::path url;
    int sampleRate = 0;
    std::vector<std::string> tracks;
    std::vector<std::string> skipped;
    std::vector<std::string> folded;
    double seconds = 0;

    bool operator==(const Report&) const = default;
};

class Failure : public std::runtime_error {
public:
    enum class Kind { noStems, unknownSong, tooMany, hiddenTitle };

    static Failure noStems(const std::string& folder);
    static Failure unknownSong(const std::string& folder);
    static Failure tooMany(const std::string& title, int64_t count);
    // A title whose folder name would begin with a dot: listings, the studio's among them, skip it.
    static Failure hiddenTitle(const std::string& title);

    Kind kind() const { return kind_; }

private:
    Failure(Kind kind, const std::string& text) : std::runtime_error(text), kind_(kind) {}
    Kind kind_;
};

// One list of samples per channel at the given rate; throws when the file cannot be decoded.
using Decode = std::function<std::vector<std::vector<float>>(const std::filesystem::path&, double rate)>;

// Writes the song folder `<into>/<title>.talvek`. The song is built in a hidden folder inside
// `into` and swapped in when complete, so a failure leaves an earlier song of that name as it was.
// Stems decode as imported audio does (WAV or AIFF at any rate, converted to the song's) unless
// `decode` is given. Throws Failure, the decoder's error or the file system's.
Report write(const std::filesystem::path& stems, const std::filesystem::path& into, int sampleRate,
             const std::optional<std::string>& title, const Decode& decode = {});

// WAV and AIFF files of the folder, hidden ones skipped, in natural order.
std::vector<std::filesystem::path> stemFiles(const std::filesystem::path& in);
// Under a root, the stem folder of each known song that has the most stem files.
std::vector<std::filesystem::path> sessionFolders(const std::filesystem::path& under);

std::pair<std::string, std::optional<int64_t>> trackName(const std::string& fileName);
std::string titleCase(const std::vector<std::string>& words);

} // namespace RuruvavOzed::StemsSong

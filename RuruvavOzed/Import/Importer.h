#pragma once
// Brings audio files from elsewhere into a song: decoded at the song's rate, each channel written
// as a mono take into the audio folder and laid at bar 1 on an empty track of its own.

#include "RuruvavOzed/Import/ImportError.h"
#include "RuruvavOzed/Song/Take.h"

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace RuruvavOzed {

class RenderCancel;
struct SongDocument;

namespace Importer {

/// Longest file decoded, in samples of all its channels, as it stands and at the target rate.
inline constexpr std::int64_t maxSamples = std::int64_t{1} << 30;
inline constexpr int maxChannels = 16;

/// A file that ended before the length its header gives, without a read error: `frames` it held
/// (all of which were taken), `declared` by its header (0 when the file has lost the part that
/// tells its length), at the file's own `rate`.
struct Shortfall {
    std::int64_t frames = 0;
    std::int64_t declared = 0;
    int rate = 0;
};

/// What a long import tells and hears while it works on one file: the fraction of the file done
/// (0...1, on the importing thread), the flag that stops it, and a file that ended early (on the
/// importing thread, once it is read through), and a file cut where a take ends at the latest
/// (`longest` samples at the song's rate; unset: the longest a song lasts), told the samples kept.
/// Any may be left unset.
struct Watch {
    std::function<void(double)> progress;
    const RenderCancel* cancel = nullptr;
    std::function<void(const Shortfall&)> endedEarly;
    std::optional<std::int64_t> longest;
    std::function<void(std::int64_t kept)> cutAtTheLongest;
};

/// One list of samples per channel at `targetRate` (unconverted within 0.5 Hz). Converted audio is
/// aligned with the original (no priming delay) and ⌈frames × target ÷ file rate⌉ long. Throws
/// ImportError::unreadable for anything that is not a readable audio file (a Sound Designer II file
/// is read with its resource fork, bare or in an AppleDouble file, as "._name" beside it or in
/// ".AppleDouble"; without one it says so, naming where it looked),
/// ImportError::notNumbers for one holding a NaN or infinite sample, ImportError::stopped once the
/// watch's flag is set, and SoundReadError when the decoder reports an error on a read. A file that
/// ends early without one gives what it holds and tells the watch.
std::vector<std::vector<float>> decode(const std::filesystem::path& file, double targetRate, const Watch& watch = {});

/// Imports one file into the document: a take per channel at sample 0, each on a free (or new)
/// track that takes the file's name. The file is read, converted and written into its takes a
/// block at a time, never held whole, so the tracks it needs are checked (ImportError::noFreeTrack)
/// from its description before its samples are read. A file that would make its takes end past the
/// longest a song lasts is cut to end there, so that the song saved with it opens again, and the
/// watch is told. Returns the takes added, in channel order. All or nothing:
/// on ImportError (ImportError::stopped among them), or the file system's and WAV writer's
/// errors, the document is unchanged and no take file of this import is left.
std::vector<Take> importFile(const std::filesystem::path& file, SongDocument& into, const Watch& watch = {});

/// The endings of the file names of every kind of audio file `decode` reads (lower case, without the
/// dot, in name order): each kind the sound file library here opens by itself, by the endings the
/// library gives it and their usual other spellings (".wave", ".aif", ".mp3"…), but for the endings
/// most files that bear them are not of the library's kind (".mat", ".mpc"). Read from the library
/// itself, so the same wherever the same library is installed.
std::vector<std::string> readableEndings();

} // namespace Importer
} // namespace RuruvavOzed

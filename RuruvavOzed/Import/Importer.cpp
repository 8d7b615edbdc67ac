#include "RuruvavOzed/Import/Importer.h"

#include "RuruvavOzed/Song/SongDocument.h"
#include "RuruvavOzed/Song/WAVWriter.h"

#include <samplerate.h>
#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace RuruvavOzed {

ImportError ImportError::unreadable(const std::string& name) { return {Kind::unreadable, "Cannot read " + name}; }

ImportError ImportError::notNumbers(const std::string& name)
{
    return {Kind::notNumbers, name + " holds samples that are not numbers."};
}

ImportError ImportError::noFreeTrack(int needed, int available)
{
    return {Kind::noFreeTrack, "That needs " + std::to_string(needed) + " empty track" + (needed == 1 ? "" : "s") +
                                   "; " + std::to_string(available) + (available == 1 ? " is" : " are") + " empty."};
}

namespace Importer {

namespace {

struct SoundFile {
    SNDFILE* file = nullptr;
    int fd = -1;
    ~SoundFile()
    {
        if (file)
            sf_close(file);
        if (fd >= 0)
            ::close(fd);
    }
};

} // namespace

std::vector<std::vector<float>> decode(const std::filesystem::path& path, double targetRate)
{
    const std::string name = path.filename().string();
    SoundFile sound;
    // Only a regular file is read: a pipe or device would block or never end.
    sound.fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    struct stat st {};
    if (sound.fd < 0 || ::fstat(sound.fd, &st) != 0 || !S_ISREG(st.st_mode))
        throw ImportError::unreadable(name);
    ::fcntl(sound.fd, F_SETFL, ::fcntl(sound.fd, F_GETFL) & ~O_NONBLOCK);
    SF_INFO info{};
    sound.file = sf_open_fd(sound.fd, SFM_READ, &info, SF_FALSE);
    if (!sound.file)
        throw ImportError::unreadable(name);
    if (info.frames <= 0 || info.channels < 1 || info.channels > maxChannels || info.samplerate <= 0 ||
        info.frames > maxSamples / info.channels)
        throw ImportError::unreadable(name);

    const int channels = info.channels;
    std::vector<float> interleaved(static_cast<std::size_t>(info.frames) * static_cast<std::size_t>(channels));
    const sf_count_t read = sf_readf_float(sound.file, interleaved.data(), info.frames);
    if (read <= 0)
        throw ImportError::unreadable(name);
    std::int64_t frames = read;
    interleaved.resize(static_cast<std::size_t>(frames) * static_cast<std::size_t>(channels));
    // A NaN or infinite sample would spread through the converter, every filter and every meter
    // that meets it; the file is refused instead of being brought in with a hole in it.
    if (!std::all_of(interleaved.begin(), interleaved.end(), [](float x) { return std::isfinite(x); }))
        throw ImportError::notNumbers(name);

    if (std::fabs(static_cast<double>(info.samplerate) - targetRate) > 0.5) {
        const double ratio = targetRate / info.samplerate;
        const auto outFrames = static_cast<std::int64_t>(std::ceil(targetRate * static_cast<double>(frames) /
                                                                   info.samplerate));
        if (outFrames < 1 || outFrames > maxSamples / channels)
            throw ImportError::unreadable(name);
        std::vector<float> converted(static_cast<std::size_t>(outFrames) * static_cast<std::size_t>(channels), 0.0f);
        SRC_DATA data{};
        data.data_in = interleaved.data();
        data.input_frames = static_cast<long>(frames);
        data.data_out = converted.data();
        data.output_frames = static_cast<long>(outFrames);
        data.end_of_input = 1;
        data.src_ratio = ratio;
        // The sinc converters hand back output aligned with the input; what they cannot produce at
        // the very end stays silent, so the take is exactly as long as the conversion says.
        if (src_simple(&data, SRC_SINC_BEST_QUALITY, channels) != 0)
            throw ImportError::unreadable(name);
        interleaved = std::move(converted);
        frames = outFrames;
    }

    std::vector<std::vector<float>> result(static_cast<std::size_t>(channels));
    for (int c = 0; c < channels; ++c) {
        auto& out = result[static_cast<std::size_t>(c)];
        out.resize(static_cast<std::size_t>(frames));
        for (std::int64_t i = 0; i < frames; ++i)
            out[static_cast<std::size_t>(i)] = interleaved[static_cast<std::size_t>(i * channels + c)];
    }
    return result;
}

std::vector<Take> importFile(const std::filesystem::path& file, SongDocument& into)
{
    Song& song = into.song;
    const std::vector<std::vector<float>> channels = decode(file, static_cast<double>(song.sampleRate));
    const int needed = static_cast<int>(channels.size());

    std::vector<std::int64_t> free;
    for (const Track& track : song.tracks)
        if (song.takesOnTrack(track.id).empty())
            free.push_back(track.id);
    const int available =
        static_cast<int>(free.size()) + static_cast<int>(Song::trackCount) - static_cast<int>(song.tracks.size());
    if (available < needed)
        throw ImportError::noFreeTrack(needed, available);
    while (static_cast<int>(free.size()) < needed) {
        const std::optional<Track> added = song.addTrack();
        if (!added)
            break;
        free.push_back(added->id);
    }

    std::filesystem::create_directories(into.audioURL());
    const std::string base = file.stem().string();
    std::vector<Take> added;
    for (int c = 0; c < needed && c < static_cast<int>(free.size()); ++c) {
        const std::int64_t t = free[static_cast<std::size_t>(c)];
        const std::string takeName =
            needed == 1 ? base : base + " " + (c == 0 ? "L" : c == 1 ? "R" : std::to_string(c + 1));
        const std::string slug = Song::slug(takeName);
        char prefix[8];
        std::snprintf(prefix, sizeof prefix, "T%02lld-", static_cast<long long>(t));
        std::string name = prefix + slug + "-import.wav";
        for (int i = 2; std::filesystem::exists(std::filesystem::symlink_status(into.audioURL() / name)); ++i)
            name = prefix + slug + "-import" + std::to_string(i) + ".wav";

        const auto& samples = channels[static_cast<std::size_t>(c)];
        WAVWriter writer(into.audioURL() / name, static_cast<int>(song.sampleRate), 1, 0,
                         WAVTempo{song.bpm, static_cast<int>(song.numerator), static_cast<int>(song.denominator)},
                         "import: " + file.filename().string());
        writer.append(std::span<const float>(samples));
        writer.finish();

        Take take(t, name, 0, static_cast<std::int64_t>(samples.size()), "import", 0);
        song.takes.push_back(take);
        if (Track* track = song.track(t)) {
            track->name = takeName;
            track->armed = false;
        }
        added.push_back(std::move(take));
    }
    return added;
}

} // namespace Importer
} // namespace RuruvavOzed

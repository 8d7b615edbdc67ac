#include "RuruvavOzed/Import/Importer.h"

#include "RuruvavOzed/Boards/RenderCancel.h"
#include "RuruvavOzed/Song/SongDocument.h"
#include "RuruvavOzed/Song/WAVWriter.h"

#include <samplerate.h>
#include <sndfile.h>

#include <algorithm>
#include <array>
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

ImportError ImportError::stopped() { return {Kind::stopped, "Import stopped."}; }

ImportError ImportError::noFreeTrack(int needed, int available)
{
    return {Kind::noFreeTrack, "That needs " + std::to_string(needed) + " empty track" + (needed == 1 ? "" : "s") +
                                   "; " + std::to_string(available) + (available == 1 ? " is" : " are") + " empty."};
}

namespace Importer {

namespace {

namespace fs = std::filesystem;

// Frames read, converted or written between two looks at the watch.
constexpr std::int64_t blockFrames = std::int64_t{1} << 16;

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

struct Converter {
    SRC_STATE* state = nullptr;
    ~Converter()
    {
        if (state)
            src_delete(state);
    }
};

// How far the work on one file is: reading, converting (when the rates differ) and writing (when
// importing) each take their share, by what they roughly cost; the stop flag is read before
// every block of each.
class Stages {
public:
    enum Stage { reading, converting, writing };

    Stages(const Watch& watch, bool writes) : watch_(watch) { weight_[writing] = writes ? 1 : 0; }
    void converts() { weight_[converting] = 4; } // the best sinc converter is the slow part

    void at(Stage stage, double fraction) const
    {
        if (watch_.cancel && watch_.cancel->isCancelled())
            throw ImportError::stopped();
        if (!watch_.progress)
            return;
        double before = 0, total = 0;
        for (int s = 0; s < int(weight_.size()); ++s) {
            total += weight_[std::size_t(s)];
            if (s < stage)
                before += weight_[std::size_t(s)];
        }
        watch_.progress(std::clamp((before + weight_[stage] * std::clamp(fraction, 0.0, 1.0)) / total, 0.0, 1.0));
    }

private:
    const Watch& watch_;
    std::array<double, 3> weight_{1, 0, 0};
};

std::vector<std::vector<float>> decodeIn(const fs::path& path, double targetRate, Stages& stages)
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
    const bool convert = std::fabs(static_cast<double>(info.samplerate) - targetRate) > 0.5;
    if (convert)
        stages.converts();
    const auto sampleAt = [channels](std::int64_t frame) { return static_cast<std::size_t>(frame * channels); };

    std::vector<float> interleaved(sampleAt(info.frames));
    std::int64_t frames = 0;
    while (frames < info.frames) {
        stages.at(Stages::reading, double(frames) / double(info.frames));
        const sf_count_t read =
            sf_readf_float(sound.file, interleaved.data() + sampleAt(frames), std::min(blockFrames, info.frames - frames));
        if (read <= 0)
            break; // a file shorter than its header says ends here
        frames += read;
    }
    if (frames <= 0)
        throw ImportError::unreadable(name);
    interleaved.resize(sampleAt(frames));
    // A NaN or infinite sample would spread through the converter, every filter and every meter
    // that meets it; the file is refused instead of being brought in with a hole in it.
    if (!std::all_of(interleaved.begin(), interleaved.end(), [](float x) { return std::isfinite(x); }))
        throw ImportError::notNumbers(name);

    if (convert) {
        const double ratio = targetRate / info.samplerate;
        const auto outFrames = static_cast<std::int64_t>(std::ceil(targetRate * static_cast<double>(frames) /
                                                                   info.samplerate));
        if (outFrames < 1 || outFrames > maxSamples / channels)
            throw ImportError::unreadable(name);
        std::vector<float> converted(sampleAt(outFrames), 0.0f);
        Converter converter;
        int error = 0;
        converter.state = src_new(SRC_SINC_BEST_QUALITY, channels, &error);
        if (!converter.state)
            throw ImportError::unreadable(name);
        // The sinc converters hand back output aligned with the input; what they cannot produce at
        // the very end stays silent, so the take is exactly as long as the conversion says. Fed a
        // block at a time, they give the samples they give the whole input at once.
        std::int64_t in = 0, out = 0;
        while (out < outFrames) {
            stages.at(Stages::converting, double(in) / double(frames));
            SRC_DATA data{};
            const std::int64_t count = std::min(blockFrames, frames - in);
            data.data_in = interleaved.data() + sampleAt(in);
            data.input_frames = static_cast<long>(count);
            data.data_out = converted.data() + sampleAt(out);
            data.output_frames = static_cast<long>(outFrames - out);
            data.end_of_input = in + count >= frames ? 1 : 0;
            data.src_ratio = ratio;
            if (src_process(converter.state, &data) != 0)
                throw ImportError::unreadable(name);
            in += data.input_frames_used;
            out += data.output_frames_gen;
            if (data.end_of_input && data.input_frames_used == 0 && data.output_frames_gen == 0)
                break; // drained
        }
        interleaved = std::move(converted);
        frames = outFrames;
    }

    std::vector<std::vector<float>> result(static_cast<std::size_t>(channels));
    for (int c = 0; c < channels; ++c) {
        auto& out = result[static_cast<std::size_t>(c)];
        out.resize(static_cast<std::size_t>(frames));
        for (std::int64_t i = 0; i < frames; ++i)
            out[static_cast<std::size_t>(i)] = interleaved[sampleAt(i) + static_cast<std::size_t>(c)];
    }
    return result;
}

} // namespace

std::vector<std::vector<float>> decode(const fs::path& path, double targetRate, const Watch& watch)
{
    Stages stages(watch, false);
    return decodeIn(path, targetRate, stages);
}

std::vector<Take> importFile(const fs::path& file, SongDocument& into, const Watch& watch)
{
    // The song changes on a copy, which replaces the document's only once every take is written.
    Song song = into.song;
    Stages stages(watch, true);
    const std::vector<std::vector<float>> channels = decodeIn(file, static_cast<double>(song.sampleRate), stages);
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

    const fs::path folder = into.audioURL();
    const bool hadFolder = fs::exists(fs::symlink_status(folder));
    std::vector<fs::path> written;
    std::vector<Take> added;
    try {
        fs::create_directories(folder);
        const std::string base = file.stem().string();
        for (int c = 0; c < needed && c < static_cast<int>(free.size()); ++c) {
            const std::int64_t t = free[static_cast<std::size_t>(c)];
            const std::string takeName =
                needed == 1 ? base : base + " " + (c == 0 ? "L" : c == 1 ? "R" : std::to_string(c + 1));
            const std::string slug = Song::slug(takeName);
            char prefix[8];
            std::snprintf(prefix, sizeof prefix, "T%02lld-", static_cast<long long>(t));
            std::string name = prefix + slug + "-import.wav";
            for (int i = 2; fs::exists(fs::symlink_status(folder / name)); ++i)
                name = prefix + slug + "-import" + std::to_string(i) + ".wav";

            const auto& samples = channels[static_cast<std::size_t>(c)];
            // Exclusive: a file that appeared under the name meanwhile is never written over.
            WAVWriter writer(folder / name, static_cast<int>(song.sampleRate), 1, 0,
                             WAVTempo{song.bpm, static_cast<int>(song.numerator), static_cast<int>(song.denominator)},
                             "import: " + file.filename().string(), std::chrono::system_clock::now(), true);
            written.push_back(folder / name);
            for (std::size_t at = 0; at < samples.size(); at += static_cast<std::size_t>(blockFrames)) {
                stages.at(Stages::writing, (c + double(at) / double(samples.size())) / needed);
                writer.append(std::span<const float>(samples).subspan(
                    at, std::min(samples.size() - at, static_cast<std::size_t>(blockFrames))));
            }
            writer.finish();

            Take take(t, name, 0, static_cast<std::int64_t>(samples.size()), "import", 0);
            song.takes.push_back(take);
            if (Track* track = song.track(t)) {
                track->name = takeName;
                track->armed = false;
            }
            added.push_back(std::move(take));
        }
        stages.at(Stages::writing, 1);
    } catch (...) {
        std::error_code ignored;
        for (const fs::path& path : written)
            fs::remove(path, ignored);
        if (!hadFolder)
            fs::remove(folder, ignored); // only when still empty
        throw;
    }
    into.song = std::move(song);
    return added;
}

} // namespace Importer
} // namespace RuruvavOzed

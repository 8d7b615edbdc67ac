#include "RuruvavOzed/Import/Importer.h"

#include "RuruvavOzed/Boards/RenderCancel.h"
#include "RuruvavOzed/Song/SongDocument.h"
#include "RuruvavOzed/Song/WAVWriter.h"

#include "Platform/DSP/RateConverter.h"

#include <QString>
#include <sndfile.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace RuruvavOzed {

ImportError ImportError::unreadable(const std::string& name) { return {Kind::unreadable, "Cannot read " + name}; }

ImportError ImportError::notNumbers(const std::string& name)
{
    return {Kind::notNumbers, name + " holds samples that are not numbers."};
}

ImportError ImportError::missingFork(const std::string& name, const std::vector<std::string>& lookedFor)
{
    std::string places;
    for (std::size_t i = 0; i < lookedFor.size(); ++i)
        places += (i == 0 ? "" : i + 1 == lookedFor.size() ? " and " : ", ") + lookedFor[i];
    return {Kind::unreadable, "Cannot read " + name + ": its resource fork is missing (looked for " + places + " beside it)"};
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
using Platform::DSP::RateConversionError;
using Platform::DSP::RateConverter;

// Frames read, converted or written between two looks at the watch.
constexpr std::int64_t blockFrames = std::int64_t{1} << 16;

struct SoundFile {
    SNDFILE* file = nullptr;
    int fd = -1;   // the file's own, checked to be a regular file
    int fork = -1; // a Sound Designer II file's resource fork, checked the same way
    ~SoundFile()
    {
        if (file)
            sf_close(file);
        for (const int each : {fd, fork})
            if (each >= 0)
                ::close(each);
    }
};

// A descriptor of the regular file at `path`, or -1: only a regular file is read, as a pipe or a
// device would block or never end. Opened without waiting, as the open of a pipe waits for a writer.
int openRegular(const fs::path& path)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return -1;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return -1;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return fd;
}

// The library reads a copy of the checked descriptor and closes the copy itself: on a file it cannot
// open it closes the descriptor it was given even when told not to (libsndfile 1.0.30 on), and a
// second close of that number would close whatever another thread opened under it meanwhile.
SNDFILE* openByDescriptor(int fd, SF_INFO& info)
{
    const int copy = ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
    return copy < 0 ? nullptr : sf_open_fd(copy, SFM_READ, &info, SF_TRUE);
}

// A Sound Designer II file keeps its description in a resource fork. On a disk that has no forks a Mac
// leaves it beside the file as "._name", and a file server (netatalk) in ".AppleDouble/name": each an
// AppleDouble file (RFC 1740) holding the fork as one of its entries, or, as the sound file library
// itself writes one, the bare fork.
//
// The most a fork holds: the Resource Manager's offsets into a fork's data are 24 bits, so no fork it
// made is longer than 16 MiB. A longer one is refused before a byte of it is read, as the library
// would read it whole into memory first.
constexpr std::int64_t maxForkBytes = std::int64_t{1} << 24;

// AppleDouble's header: magic, version, 16 bytes of filler and the number of entries, then the
// entries (id, offset, length), big-endian, in any order; the resource fork is entry 2, the Finder's
// information (entry 9) and others stand beside it.
constexpr std::uint32_t appleDoubleMagic = 0x00051607, appleDoubleVersion = 0x00020000;
constexpr std::uint32_t resourceForkEntry = 2;
constexpr std::size_t appleDoubleHeaderBytes = 26, appleDoubleEntryBytes = 12;

std::uint32_t bigEndian32(const unsigned char* at)
{
    return std::uint32_t(at[0]) << 24 | std::uint32_t(at[1]) << 16 | std::uint32_t(at[2]) << 8 | at[3];
}

// `n` bytes of `fd` from `at`, whole, or false.
bool readWhole(int fd, unsigned char* into, std::size_t n, std::int64_t at)
{
    while (n > 0) {
        const ssize_t got = ::pread(fd, into, n, off_t(at));
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return false;
        into += got;
        at += got;
        n -= std::size_t(got);
    }
    return true;
}

// What one place a fork may be in holds.
struct ForkLook {
    enum class Found { absent, noFork, unusable, fork } found = Found::absent;
    int fd = -1;                    // the place's file, once opened; the caller closes it
    std::int64_t offset = 0, length = 0; // where the bare fork lies in it
};

// Reads only the AppleDouble header and its entry table, each checked against the file's size: the
// fork's own bytes are read later, once its length is known to be within bounds.
ForkLook lookForFork(const fs::path& place)
{
    ForkLook look;
    look.fd = ::open(place.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (look.fd < 0) {
        look.found = errno == ENOENT || errno == ENOTDIR ? ForkLook::Found::absent : ForkLook::Found::unusable;
        return look;
    }
    struct stat st {};
    // Only a regular file: a pipe would block, a device never end.
    if (::fstat(look.fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        look.found = ForkLook::Found::unusable;
        return look;
    }
    const std::int64_t size = st.st_size;
    unsigned char head[appleDoubleHeaderBytes];
    if (size < 8 || !readWhole(look.fd, head, 8, 0) || bigEndian32(head) != appleDoubleMagic) {
        // The bare fork, as the sound file library writes one.
        look.found = size == 0 ? ForkLook::Found::noFork
                     : size > maxForkBytes ? ForkLook::Found::unusable
                                           : ForkLook::Found::fork;
        look.length = size;
        return look;
    }
    look.found = ForkLook::Found::unusable;
    if (bigEndian32(head + 4) != appleDoubleVersion || size < std::int64_t(appleDoubleHeaderBytes) ||
        !readWhole(look.fd, head, appleDoubleHeaderBytes, 0))
        return look;
    const std::size_t entries = std::size_t(head[24]) << 8 | head[25]; // at most 65535: 768 KiB of table
    if (std::int64_t(appleDoubleHeaderBytes + entries * appleDoubleEntryBytes) > size)
        return look;
    std::vector<unsigned char> table(entries * appleDoubleEntryBytes);
    if (!readWhole(look.fd, table.data(), table.size(), appleDoubleHeaderBytes))
        return look;
    for (std::size_t i = 0; i < entries; ++i) {
        const unsigned char* entry = table.data() + i * appleDoubleEntryBytes;
        if (bigEndian32(entry) != resourceForkEntry)
            continue;
        const std::int64_t offset = bigEndian32(entry + 4), length = bigEndian32(entry + 8);
        if (length == 0) {
            look.found = ForkLook::Found::noFork;
        } else if (offset + length <= size && length <= maxForkBytes) {
            look.found = ForkLook::Found::fork;
            look.offset = offset;
            look.length = length;
        }
        return look;
    }
    // Only the Finder's information and the like: a Mac writes "._name" for any file it has tagged.
    look.found = ForkLook::Found::noFork;
    return look;
}

// The bare fork `length` bytes long at `offset` in `from`, copied into a file in memory of its own,
// or -1: the library is shown this copy alone, so it reads what was bounded here and nothing the
// file outside grew to since.
int bareForkCopy(int from, std::int64_t offset, std::int64_t length)
{
    const int copy = ::memfd_create("oxb-fork", MFD_CLOEXEC);
    if (copy < 0)
        return -1;
    std::vector<unsigned char> block(std::size_t(std::min<std::int64_t>(length, std::int64_t{1} << 16)));
    for (std::int64_t done = 0; done < length;) {
        const std::size_t n = std::size_t(std::min<std::int64_t>(length - done, std::int64_t(block.size())));
        bool written = readWhole(from, block.data(), n, offset + done);
        for (std::size_t put = 0; written && put < n;) {
            const ssize_t wrote = ::write(copy, block.data() + put, n - put);
            if (wrote < 0 && errno == EINTR)
                continue;
            written = wrote > 0;
            put += written ? std::size_t(wrote) : 0;
        }
        if (!written) {
            ::close(copy);
            return -1;
        }
        done += std::int64_t(n);
    }
    return copy;
}

// The file's ending in lower case, without the dot.
std::string lowerEnding(const fs::path& path)
{
    std::string ending = path.extension().string();
    if (!ending.empty())
        ending.erase(0, 1);
    std::transform(ending.begin(), ending.end(), ending.begin(), [](unsigned char c) { return std::tolower(c); });
    return ending;
}

// The library finds a fork only by the file's name. It is shown the file and the bare fork under
// names in a private folder that lead to the descriptors already checked (the file's own, the fork's
// copy), so that what it opens is those and nothing put in their place since. A Sound Designer II
// file with a fork in neither place is refused saying so, with where it was looked for.
SNDFILE* openWithFork(const fs::path& path, SoundFile& sound, SF_INFO& info)
{
    const fs::path name = path.filename();
    const fs::path places[] = {"._" + name.string(), fs::path(".AppleDouble") / name};
    bool unusable = false;
    for (const fs::path& place : places) {
        ForkLook look = lookForFork(path.parent_path() / place);
        if (look.found == ForkLook::Found::fork)
            sound.fork = bareForkCopy(look.fd, look.offset, look.length);
        if (look.fd >= 0)
            ::close(look.fd);
        unusable = unusable || look.found == ForkLook::Found::unusable ||
                   (look.found == ForkLook::Found::fork && sound.fork < 0);
        if (sound.fork >= 0)
            break;
    }
    if (sound.fork < 0) {
        if (!unusable && lowerEnding(path) == "sd2")
            throw ImportError::missingFork(name.string(), {places[0].string(), places[1].string()});
        return nullptr;
    }
    std::error_code failed;
    const fs::path temporary = fs::temp_directory_path(failed);
    if (failed)
        return nullptr;
    std::string folder = (temporary / "oxbane-fork-XXXXXX").string();
    if (!::mkdtemp(folder.data()))
        return nullptr;
    const fs::path data = fs::path(folder) / "sound";
    const auto opened = [](int fd) { return fs::path("/proc/self/fd") / std::to_string(fd); };
    fs::create_symlink(opened(sound.fd), data, failed);
    if (!failed)
        fs::create_symlink(opened(sound.fork), fs::path(folder) / "._sound", failed);
    info = {}; // as the open by descriptor may have left it
    SNDFILE* file = failed ? nullptr : sf_open(data.c_str(), SFM_READ, &info);
    std::error_code ignored;
    fs::remove_all(folder, ignored); // the library holds its own descriptors
    return file;
}

// How far the work on one file is. The file is read, converted (when the rates differ) and written
// (when importing) a block at a time: each block of the file takes its share of the whole, by its
// frames, and within it reading, converting and writing take theirs by what they roughly cost. The
// stop flag is read before every step.
class Stages {
public:
    Stages(const Watch& watch, bool writes) : watch_(watch), writes_(writes ? 1 : 0) {}
    void converts() { converts_ = 4; } // the very-high-quality converter is the slow part
    void length(std::int64_t frames) { length_ = std::max<std::int64_t>(frames, 1); }

    // Reading of the block at `at`, `frames` long, is about to start.
    void reading(std::int64_t at, std::int64_t frames) const { report(at, frames, 0); }
    // The block at `at`, `frames` long, is read and the share `done` (0...1) of it converted and
    // written: what comes next is the rest.
    void working(std::int64_t at, std::int64_t frames, double done) const
    {
        const double total = 1 + converts_ + writes_;
        report(at, frames, (1 + (converts_ + writes_) * std::clamp(done, 0.0, 1.0)) / total);
    }
    void finished() const { report(length_, 0, 0); }
    void endedEarly(const Shortfall& shortfall) const
    {
        if (watch_.endedEarly)
            watch_.endedEarly(shortfall);
    }

private:
    void report(std::int64_t at, std::int64_t frames, double part) const
    {
        if (watch_.cancel && watch_.cancel->isCancelled())
            throw ImportError::stopped();
        if (watch_.progress)
            watch_.progress(std::clamp((double(at) + double(frames) * part) / double(length_), 0.0, 1.0));
    }

    const Watch& watch_;
    double writes_ = 0, converts_ = 0;
    std::int64_t length_ = 1;
};

// Where the decoded audio goes, one channel of a block at a time, in order: `frames` samples of
// channel `channel`.
using Sink = std::function<void(int channel, const float* samples, std::size_t frames)>;

// One file decoded at a target rate a block at a time, so that no whole file is ever held: opening
// reads its description (and refuses what cannot be imported), `run` hands every block over.
class Decoder {
public:
    Decoder(const fs::path& path, double targetRate) : name_(path.filename().string()), targetRate_(targetRate)
    {
        sound_.fd = openRegular(path);
        if (sound_.fd < 0)
            throw ImportError::unreadable(name_);
        sound_.file = openByDescriptor(sound_.fd, info_);
        if (!sound_.file)
            sound_.file = openWithFork(path, sound_, info_);
        if (!sound_.file)
            throw ImportError::unreadable(name_);
        if (info_.channels < 1 || info_.channels > maxChannels || info_.samplerate <= 0)
            throw ImportError::unreadable(name_);
        // A file of unknown length is read to its end, and the limits are kept as it is read.
        if (!lengthUnknown()) {
            if (info_.frames <= 0 || info_.frames > maxSamples / info_.channels)
                throw ImportError::unreadable(name_);
            // The converted length counts too: a few frames at a rate of a few hertz would otherwise
            // ask for billions of samples at the song's rate.
            if (double(info_.frames) * targetRate_ / info_.samplerate * info_.channels > double(maxSamples))
                throw ImportError::unreadable(name_);
        }
        declared_ = lengthUnknown() ? 0 : std::max<std::int64_t>(info_.frames, headerFrames());
    }

    int channels() const { return info_.channels; }

    // Reads the file through, converting it when its rate differs from the target by more than
    // 0.5 Hz, and hands every block to `sink`; returns the frames handed over, per channel.
    std::int64_t run(Stages& stages, const Sink& sink);

private:
    // libsndfile's length of a file whose end it cannot find: an Ogg file cut before its last page.
    bool lengthUnknown() const { return info_.frames == SF_COUNT_MAX; }
    // The frames a WAV file's data chunk says it holds, 0 when it does not tell.
    std::int64_t headerFrames();
    std::size_t sampleAt(std::int64_t frame) const { return static_cast<std::size_t>(frame * info_.channels); }
    // `frames` interleaved frames, each channel handed over in turn.
    void hand(const float* interleaved, std::int64_t frames, const Sink& sink,
              const std::function<void(int)>& beforeChannel);

    SoundFile sound_;
    SF_INFO info_{};
    std::string name_;
    double targetRate_;
    std::int64_t declared_ = 0;
    std::vector<float> channel_;
};

// libsndfile counts the frames a cut WAV file still holds and reads those without a word; the data
// chunk keeps the size its writer gave it. That size counts frames only for samples of a fixed size,
// and 0 and 0xFFFFFFFF are what writers that cannot seek back leave there for "unknown".
std::int64_t Decoder::headerFrames()
{
    const int major = info_.format & SF_FORMAT_TYPEMASK;
    if (major != SF_FORMAT_WAV && major != SF_FORMAT_WAVEX)
        return 0;
    std::int64_t bytes = 0;
    switch (info_.format & SF_FORMAT_SUBMASK) {
    case SF_FORMAT_PCM_S8:
    case SF_FORMAT_PCM_U8:
    case SF_FORMAT_ULAW:
    case SF_FORMAT_ALAW:
        bytes = 1;
        break;
    case SF_FORMAT_PCM_16:
        bytes = 2;
        break;
    case SF_FORMAT_PCM_24:
        bytes = 3;
        break;
    case SF_FORMAT_PCM_32:
    case SF_FORMAT_FLOAT:
        bytes = 4;
        break;
    case SF_FORMAT_DOUBLE:
        bytes = 8;
        break;
    default:
        return 0;
    }
    SF_CHUNK_INFO wanted{};
    std::memcpy(wanted.id, "data", 4);
    wanted.id_size = 4;
    SF_CHUNK_INFO found{};
    SF_CHUNK_ITERATOR* chunk = sf_get_chunk_iterator(sound_.file, &wanted);
    if (!chunk || sf_get_chunk_size(chunk, &found) != SF_ERR_NO_ERROR || found.datalen == 0 ||
        found.datalen == 0xFFFFFFFFu)
        return 0;
    return std::int64_t(found.datalen) / (bytes * info_.channels);
}

void Decoder::hand(const float* interleaved, std::int64_t frames, const Sink& sink,
                   const std::function<void(int)>& beforeChannel)
{
    const int channels = info_.channels;
    channel_.resize(static_cast<std::size_t>(frames));
    for (int c = 0; c < channels; ++c) {
        beforeChannel(c);
        for (std::int64_t i = 0; i < frames; ++i)
            channel_[static_cast<std::size_t>(i)] = interleaved[sampleAt(i) + static_cast<std::size_t>(c)];
        sink(c, channel_.data(), static_cast<std::size_t>(frames));
    }
}

std::int64_t Decoder::run(Stages& stages, const Sink& sink)
{
    const int channels = info_.channels;
    const bool convert = std::fabs(static_cast<double>(info_.samplerate) - targetRate_) > 0.5;
    if (convert)
        stages.converts();
    const std::int64_t outLimit = maxSamples / channels;
    stages.length(lengthUnknown() ? outLimit : info_.frames);

    std::optional<RateConverter> converter;
    if (convert) {
        try {
            converter.emplace(static_cast<double>(info_.samplerate), targetRate_, channels);
        } catch (const RateConversionError&) {
            throw ImportError::unreadable(name_);
        }
    }
    // Going up in rate, a block reads fewer frames, so that what it converts to stays about a block:
    // a file at a few hertz would otherwise ask for room for billions of frames however short it is.
    const std::int64_t readFrames =
        convert ? std::clamp<std::int64_t>(std::int64_t(double(blockFrames) * info_.samplerate / targetRate_), 1,
                                           blockFrames)
                : blockFrames;
    std::vector<float> input(sampleAt(readFrames));
    // Room for all a block converts to, and the frame or two the filter's rounding may add.
    const std::int64_t room =
        convert ? RateConverter::convertedLength(readFrames, info_.samplerate, targetRate_) + 16 : 0;
    std::vector<float> output(sampleAt(room));
    std::int64_t frames = 0; // read from the file
    std::int64_t out = 0;    // handed over, converted
    // The converted frames now in `output`, handed over; `done` tells how far into the block at
    // `at` the input they came from reaches.
    const auto handConverted = [&](std::int64_t made, std::int64_t at, std::int64_t n, double done) {
        if (out + made > outLimit)
            throw ImportError::unreadable(name_);
        if (made == 0)
            return;
        hand(output.data(), made, sink, [&](int) { stages.working(at, n, done); });
        out += made;
    };
    for (bool end = false; !end;) {
        const std::int64_t at = frames;
        stages.reading(at, readFrames);
        const std::int64_t asked = lengthUnknown() ? readFrames : std::min(readFrames, info_.frames - frames);
        std::int64_t n = 0;
        if (asked > 0) {
            n = std::max<sf_count_t>(sf_readf_float(sound_.file, input.data(), asked), 0);
            // The decoder's error stands only until the next call: it is looked at on the read that
            // came up short. A file that merely ends early gives what it holds.
            if (n < asked && sf_error(sound_.file) != SF_ERR_NO_ERROR)
                throw SoundReadError(sf_strerror(sound_.file));
        }
        frames += n;
        end = n == 0 || (!lengthUnknown() && frames >= info_.frames);
        if (frames <= 0 || frames > outLimit)
            throw ImportError::unreadable(name_);
        if (end && (lengthUnknown() || frames < declared_))
            stages.endedEarly({frames, declared_, info_.samplerate});
        // A NaN or infinite sample would spread through the converter, every filter and every meter
        // that meets it; the file is refused instead of being brought in with a hole in it.
        if (!std::all_of(input.begin(), input.begin() + static_cast<std::ptrdiff_t>(sampleAt(n)),
                         [](float x) { return std::isfinite(x); }))
            throw ImportError::notNumbers(name_);

        if (!convert) {
            hand(input.data(), n, sink, [&](int c) { stages.working(at, n, double(c) / channels); });
            continue;
        }
        // The block goes in whole before the next is read; whatever it converts to so far is
        // written at once. At the end the filter gives what it still holds.
        try {
            for (std::int64_t used = 0; used < n;) {
                stages.working(at, n, double(used) / double(n));
                const RateConverter::Step step = converter->convert(input.data() + sampleAt(used),
                                                                    std::size_t(n - used), output.data(), std::size_t(room));
                if (step.used == 0 && step.made == 0)
                    throw ImportError::unreadable(name_);
                used += std::int64_t(step.used);
                handConverted(std::int64_t(step.made), at, n, double(used) / double(n));
            }
            if (end)
                while (const std::size_t made = converter->finish(output.data(), std::size_t(room)))
                    handConverted(std::int64_t(made), at, n, 1.0);
        } catch (const RateConversionError&) {
            throw ImportError::unreadable(name_);
        }
    }
    return convert ? out : frames;
}

} // namespace

std::vector<std::vector<float>> decode(const fs::path& path, double targetRate, const Watch& watch)
{
    Stages stages(watch, false);
    Decoder decoder(path, targetRate);
    std::vector<std::vector<float>> result(static_cast<std::size_t>(decoder.channels()));
    decoder.run(stages, [&](int channel, const float* samples, std::size_t frames) {
        std::vector<float>& to = result[static_cast<std::size_t>(channel)];
        to.insert(to.end(), samples, samples + frames);
    });
    return result;
}

std::vector<Take> importFile(const fs::path& file, SongDocument& into, const Watch& watch)
{
    // The song changes on a copy, which replaces the document's only once every take is written.
    Song song = into.song;
    Stages stages(watch, true);
    // The file is converted as it is written into its takes, so the tracks it needs are known
    // from its description, before a sample of it is read.
    Decoder decoder(file, static_cast<double>(song.sampleRate));
    const int needed = decoder.channels();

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
    const int takes = std::min(needed, static_cast<int>(free.size()));

    const fs::path folder = into.audioURL();
    const bool hadFolder = fs::exists(fs::symlink_status(folder));
    std::vector<fs::path> written;
    std::vector<Take> added;
    try {
        fs::create_directories(folder);
        // The track is named as the person read the file's name: a name whose bytes are not UTF-8
        // (a file from another system) with the replacement mark, so that song.json stays UTF-8
        // and opens again.
        const std::string base = QString::fromUtf8(file.stem().string()).toStdString();
        std::vector<std::string> takeNames;
        std::vector<std::unique_ptr<WAVWriter>> writers;
        for (int c = 0; c < takes; ++c) {
            const std::int64_t t = free[static_cast<std::size_t>(c)];
            const std::string takeName =
                needed == 1 ? base : base + " " + (c == 0 ? "L" : c == 1 ? "R" : std::to_string(c + 1));
            const std::string slug = Song::slug(takeName);
            char prefix[8];
            std::snprintf(prefix, sizeof prefix, "T%02lld-", static_cast<long long>(t));
            std::string name = prefix + slug + "-import.wav";
            for (int i = 2; fs::exists(fs::symlink_status(folder / name)); ++i)
                name = prefix + slug + "-import" + std::to_string(i) + ".wav";
            // Exclusive: a file that appeared under the name meanwhile is never written over.
            writers.push_back(std::make_unique<WAVWriter>(
                folder / name, static_cast<int>(song.sampleRate), 1, 0,
                WAVTempo{song.bpm, static_cast<int>(song.numerator), static_cast<int>(song.denominator)},
                "import: " + file.filename().string(), std::chrono::system_clock::now(), true));
            written.push_back(folder / name);
            takeNames.push_back(takeName);
        }
        // Takes start at the song's start, so they end where the file does: what lies past the
        // longest a song lasts is left out, or the song would not open again once saved.
        const std::int64_t longest = std::max<std::int64_t>(
            watch.longest ? *watch.longest : SongDocument::longestSongSamples(song.sampleRate), 0);
        std::vector<std::int64_t> kept(static_cast<std::size_t>(takes), 0);
        const std::int64_t decoded = decoder.run(stages, [&](int channel, const float* samples, std::size_t n) {
            if (channel >= takes)
                return;
            std::int64_t& so = kept[static_cast<std::size_t>(channel)];
            const std::size_t fits = static_cast<std::size_t>(std::clamp<std::int64_t>(longest - so, 0, std::int64_t(n)));
            if (fits > 0)
                writers[static_cast<std::size_t>(channel)]->append(std::span<const float>(samples, fits));
            so += std::int64_t(fits);
        });
        const std::int64_t frames = std::min(decoded, longest);
        for (int c = 0; c < takes; ++c) {
            writers[static_cast<std::size_t>(c)]->finish();
            const std::int64_t t = free[static_cast<std::size_t>(c)];
            Take take(t, written[static_cast<std::size_t>(c)].filename().string(), 0, frames, "import", 0);
            song.takes.push_back(take);
            if (Track* track = song.track(t)) {
                track->name = takeNames[static_cast<std::size_t>(c)];
                track->armed = false;
            }
            added.push_back(std::move(take));
        }
        if (frames < decoded && watch.cutAtTheLongest)
            watch.cutAtTheLongest(frames);
        stages.finished();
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

std::vector<std::string> readableEndings()
{
    // The endings files of a kind are also given, beside the one the library names for it.
    static const std::map<int, std::vector<std::string>> otherSpellings = {
        {SF_FORMAT_WAV, {"wave"}},
        {SF_FORMAT_AIFF, {"aif", "aifc"}},
        {SF_FORMAT_AU, {"snd"}},
        {SF_FORMAT_OGG, {"ogg", "opus"}},
        {SF_FORMAT_MPEG, {"mp1", "mp2", "mp3"}},
    };
    std::set<std::string> endings;
    const auto take = [&](int format, const char* ending) {
        const int kind = format & SF_FORMAT_TYPEMASK;
        // Audio without a header says nothing of what it holds: the library opens it only when told,
        // and the importer never tells it. And files named as the library names its MATLAB and Akai
        // MPC 2000 kinds are mostly others: ".mat" is MATLAB's data of any shape (the library reads
        // only a sound laid out as it writes one), ".mpc" is Musepack.
        if (kind == SF_FORMAT_RAW || kind == SF_FORMAT_MAT4 || kind == SF_FORMAT_MAT5 || kind == SF_FORMAT_MPC2K ||
            !ending || !*ending)
            return;
        std::string lower(ending);
        std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
        endings.insert(lower);
        if (const auto also = otherSpellings.find(kind); also != otherSpellings.end())
            endings.insert(also->second.begin(), also->second.end());
    };
    // The kinds the library reads, then its common sorts of each (whose endings name a kind's codec:
    // ".ogg" and ".opus" in the Ogg container).
    for (const auto& [count, each] : {std::pair{SFC_GET_FORMAT_MAJOR_COUNT, SFC_GET_FORMAT_MAJOR},
                                      std::pair{SFC_GET_SIMPLE_FORMAT_COUNT, SFC_GET_SIMPLE_FORMAT}}) {
        int kinds = 0;
        sf_command(nullptr, count, &kinds, sizeof kinds);
        for (int i = 0; i < kinds; ++i) {
            SF_FORMAT_INFO info{};
            info.format = i;
            if (sf_command(nullptr, each, &info, sizeof info) == 0)
                take(info.format, info.extension);
        }
    }
    return {endings.begin(), endings.end()};
}

} // namespace Importer
} // namespace RuruvavOzed

/*
 * Measures integrated loudness and true peak, for sample arrays in memory and for export packages
 * on disk. Each path feeds the nested Meter, which regroups whatever it is given into blocks of
 * 4096 frames, so the size of the pieces a caller reads does not change the reading. For a
 * package, the reference mix is streamed through the meter if it exists; otherwise the numbered
 * track files are summed block by block and the sum is metered. Callers add all their audio first
 * and call finish() once at the end.
 */
#include "RuruvavOzed/Export/Loudness.h"

#include "RuruvavOzed/Export/LoudnessError.h"
#include "RuruvavOzed/Song/WAVFileReader.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <system_error>

namespace RuruvavOzed {

namespace {

/// The package's preset from its song.json; any trouble with the file only leaves it absent.
std::optional<std::string> presetOf(const std::filesystem::path& folder) {
    // A missing file, malformed JSON (where parse throws), a document that is not an object and a
    // preset that is not a string all end at the same nullopt, so the package measurement goes on
    // without a preset.
    try {
        std::ifstream in(folder / "song.json", std::ios::binary);
        if (!in)
            return std::nullopt;
        const nlohmann::json doc = nlohmann::json::parse(in);
        if (doc.is_object()) {
            auto it = doc.find("preset");
            if (it != doc.end() && it->is_string())
                return it->get<std::string>();
        }
    } catch (const std::exception&) {
    }
    return std::nullopt;
}

// Compares directly because std::isdigit is undefined for negative char values, which the bytes of
// a non-ASCII file name can be.
bool isAsciiDigit(char c) { return c >= '0' && c <= '9'; }

} // namespace

// Passes on only the addresses of the channels, so no samples are copied; they stay valid because
// the caller's vectors outlive the call.
LoudnessReading Loudness::measure(const std::vector<std::vector<float>>& channels, int sampleRate) {
    std::vector<const std::vector<float>*> inPlace;
    for (const auto& c : channels)
        inPlace.push_back(&c);
    return measure(inPlace, sampleRate);
}

namespace {
constexpr std::size_t meterBlock = 4096;
}

// The buffers get their full size here and are never resized. A negative channel count gives no
// buffers.
Loudness::Meter::Meter(int sampleRate, int channels)
    : meter_(static_cast<double>(sampleRate), channels),
      block_(static_cast<std::size_t>(std::max(channels, 0)), std::vector<double>(meterBlock))
{
    // These addresses are taken once and used by every flush, so anything that reallocates block_
    // would leave them dangling.
    for (const auto& b : block_)
        pointers_.push_back(b.data());
}

Loudness::Meter::~Meter() = default;

// Fills the held block and flushes it whenever it is full, widening float to double on the way.
// Adding 5000 frames to an empty meter passes 4096 on and leaves 904 held for the next call.
void Loudness::Meter::add(const float* const* channels, std::size_t frames) {
    for (std::size_t at = 0; at < frames;) {
        // This is at least 1, since a full block is flushed before the loop comes round again, so
        // the loop always advances.
        const std::size_t n = std::min(meterBlock - held_, frames - at);
        for (std::size_t c = 0; c < block_.size(); ++c)
            std::copy_n(channels[c] + at, n, block_[c].begin() + static_cast<std::ptrdiff_t>(held_));
        held_ += n;
        at += n;
        if (held_ == meterBlock)
            flush();
    }
}

void Loudness::Meter::flush() {
    if (held_ > 0)
        meter_.add(pointers_, held_);
    held_ = 0;
}

// The last, partly filled block has to be flushed first, or up to 4095 frames at the end would be
// missing from the reading.
LoudnessReading Loudness::Meter::finish() {
    flush();
    const LoudnessKit::LoudnessMeasurement m = meter_.finish();
    return {m.integratedLUFS, m.truePeakDBTP};
}

LoudnessReading Loudness::measure(const std::vector<const std::vector<float>*>& channels, int sampleRate) {
    // Fed to the meter a block at a time, so a long mix never needs a second, wider copy. Every
    // channel is taken as long as the first, a shorter one padded with silence.
    Meter meter(sampleRate, static_cast<int>(channels.size()));
    // The first channel sets the length, so a longer one is cut there; with no channels nothing is
    // fed to the meter.
    const std::size_t frames = channels.empty() ? 0 : channels.front()->size();
    std::vector<std::vector<float>> padded(channels.size());
    std::vector<const float*> pointers(channels.size());
    for (std::size_t at = 0; at < frames; at += meterBlock) {
        const std::size_t n = std::min(meterBlock, frames - at);
        for (std::size_t c = 0; c < channels.size(); ++c) {
            const std::vector<float>& x = *channels[c];
            if (x.size() >= at + n) {
                pointers[c] = x.data() + at;
                continue;
            }
            // With a first channel of 9000 frames and another of 5000, the block at 4096 takes 904
            // real frames and 3192 zeros, and the block at 8192 is all silence.
            const std::size_t have = x.size() > at ? x.size() - at : 0;
            padded[c].assign(n, 0.0f);
            std::copy_n(x.data() + at, have, padded[c].begin());
            pointers[c] = padded[c].data();
        }
        meter.add(pointers.data(), n);
    }
    return meter.finish();
}

std::vector<std::filesystem::path> Loudness::trackFiles(const std::filesystem::path& folder) {
    std::vector<std::filesystem::path> files;
    std::error_code ec;
    std::filesystem::directory_iterator it(folder, ec), end;
    if (ec)
        return files;
    for (; it != end; it.increment(ec)) {
        if (ec)
            break;
        const std::string name = it->path().filename().string();
        if (name.empty() || name[0] == '.')
            continue;
        std::string ext = it->path().extension().string();
        std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return char(std::tolower(c)); });
        if (ext != ".wav")
            continue;
        // The length test comes first because it guards the indexing. "01 Guitar.wav" passes; "1
        // Guitar.wav" and "01-Guitar.wav" do not.
        if (name.size() < 3 || !isAsciiDigit(name[0]) || !isAsciiDigit(name[1]) || name[2] != ' ')
            continue;
        // A case-sensitive prefix test after the number, so "02 Clicks.wav" is left out as well as
        // "02 Click.wav".
        if (name.compare(3, 5, "Click") == 0)
            continue;
        files.push_back(it->path());
    }
    // Directory order is unspecified. Sorting fixes the order of the sum, which file gives the
    // sample rate, and the order in which LoudnessCache::key fingerprints the files.
    std::sort(files.begin(), files.end(),
              [](const auto& a, const auto& b) { return a.filename().string() < b.filename().string(); });
    return files;
}

namespace {

// Frames read from each file between two hand-overs to the meter.
constexpr std::int64_t readBlock = std::int64_t{1} << 16;

/// The reference mix, every channel at the file's rate, read a block at a time: the reading the
/// whole file's channels give, without holding them.
LoudnessReading measureFile(const std::filesystem::path& file) {
    WAVFile::Reader reader(file);
    const int channels = reader.info().channels;
    Loudness::Meter meter(reader.info().sampleRate, channels);
    std::vector<std::vector<float>> block(static_cast<std::size_t>(std::max(channels, 0)),
                                          std::vector<float>(static_cast<std::size_t>(readBlock)));
    std::vector<float*> out;
    for (auto& channel : block)
        out.push_back(channel.data());
    // The end is found by a read that returns no frames, not by the frame count in the file's
    // info.
    for (std::int64_t at = 0;;) {
        const std::int64_t n = reader.read(at, readBlock, out.data());
        if (n <= 0)
            break;
        meter.add(out.data(), static_cast<std::size_t>(n));
        at += n;
    }
    return meter.finish();
}

} // namespace

ExportLoudness Loudness::measure(const std::filesystem::path& folder) {
    ExportLoudness result;
    result.preset = presetOf(folder);

    const std::filesystem::path reference = folder / referenceMixName;
    std::error_code ec;
    // Once a reference mix exists it is the only source: an error while reading it goes to the
    // caller, and the tracks are not tried instead.
    if (std::filesystem::exists(reference, ec)) {
        const LoudnessReading r = measureFile(reference);
        result.integratedLUFS = r.integratedLUFS;
        result.truePeakDBTP = r.truePeakDBTP;
        result.source = referenceMixName;
        return result;
    }

    const std::vector<std::filesystem::path> tracks = trackFiles(folder);
    if (tracks.empty())
        throw LoudnessError::noAudio();
    // Every track file is open at once and read side by side, a block of each: the unity sum is
    // made a block at a time, each sample added in file order as a whole-file sum adds it.
    std::vector<WAVFile::Reader> used;
    int rate = 0;
    std::int64_t length = 0;
    for (const auto& file : tracks) {
        WAVFile::Reader reader(file);
        if (reader.info().channels < 1)
            continue;
        if (used.empty())
            rate = reader.info().sampleRate;
        // The longest file sets the length of the sum; shorter ones simply stop contributing.
        length = std::max(length, reader.info().frames);
        used.push_back(std::move(reader));
    }
    if (used.empty() || rate < 1)
        throw LoudnessError::noAudio();

    // BS.1770 adds up the power of the channels, so the same signal on two channels reads about 3
    // LU louder than on one.
    Meter meter(rate, 2);
    std::vector<float> sum(static_cast<std::size_t>(readBlock)), first(sum.size());
    for (std::int64_t at = 0; at < length; at += readBlock) {
        const std::size_t n = static_cast<std::size_t>(std::min(readBlock, length - at));
        std::fill_n(sum.begin(), n, 0.0f);
        for (WAVFile::Reader& reader : used) {
            // Reads channel 0 only. Near the end of a shorter file fewer than n frames come back,
            // and the rest of the block keeps what the other files added.
            const std::int64_t got = reader.read(at, static_cast<std::int64_t>(n), 0, first.data());
            for (std::int64_t i = 0; i < got; ++i)
                sum[static_cast<std::size_t>(i)] += first[static_cast<std::size_t>(i)];
        }
        const float* pair[2] = {sum.data(), sum.data()};
        meter.add(pair, n);
    }
    const LoudnessReading r = meter.finish();
    result.integratedLUFS = r.integratedLUFS;
    result.truePeakDBTP = r.truePeakDBTP;
    const std::size_t n = tracks.size();
    result.source = "Sum of " + std::to_string(n) + " track" + (n == 1 ? "" : "s") + " at unity";
    return result;
}

} // namespace RuruvavOzed

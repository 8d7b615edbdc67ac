#include "RuruvavOzed/Export/SongExporter.h"

#include "RuruvavOzed/Boards/RenderCancel.h"
#include "RuruvavOzed/Export/ExportClaim.h"
#include "RuruvavOzed/Export/ExportError.h"
#include "RuruvavOzed/Export/Exporter.h"
#include "RuruvavOzed/Export/LiveSet.h"
#include "RuruvavOzed/Export/LoudnessTarget.h"
#include "RuruvavOzed/Export/MasterMatch.h"
#include "RuruvavOzed/Export/MIDIFile.h"
#include "RuruvavOzed/Export/Mix.h"
#include "RuruvavOzed/Export/MixBlocks.h"
#include "RuruvavOzed/Export/PackageZip.h"
#include "RuruvavOzed/Export/RemoveTree.h"
#include "RuruvavOzed/Export/ScratchAudio.h"
#include "RuruvavOzed/Export/SongSheet.h"
#include "RuruvavOzed/Export/TrackMix.h"
#include "RuruvavOzed/Export/WatchedInput.h"
#include "RuruvavOzed/Mastering/MasterModel.h"
#include "RuruvavOzed/Song/AtomicFile.h"
#include "RuruvavOzed/Song/JSONWriter.h"
#include "RuruvavOzed/Song/SongDocument.h"
#include "RuruvavOzed/Song/TempoGrid.h"
#include "RuruvavOzed/Song/TrackReader.h"
#include "RuruvavOzed/Song/WAVFile.h"
#include "RuruvavOzed/Song/WAVWriter.h"
#include "TrackerEngine/click/te_click.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <fcntl.h>
#include <memory>
#include <span>
#include <stdexcept>
#include <system_error>

namespace RuruvavOzed::Exporter {

namespace {

namespace fs = std::filesystem;

constexpr std::size_t blockFrames = MixBlocks::blockFrames;

// The highest revision an export tries: past it something other than packages fills the numbers
// (a folder whose locks fail on every name), and the export says so instead of trying for ever.
constexpr int lastRevision = 10000;

bool diskFull(const std::exception_ptr& failure)
{
    try {
        std::rethrow_exception(failure);
    } catch (const std::system_error& error) {
        return error.code() == std::errc::no_space_on_device || error.code().value() == EDQUOT;
    } catch (...) {
        return false;
    }
}

void append(WAVWriter& file, const float* left, const float* right, std::size_t frames)
{
    const float* channels[2] = {left, right};
    file.appendChannels(std::span<const float* const>(channels, 2), frames);
}

// Renames without replacing anything that appeared at `to` meanwhile.
void renameNew(const fs::path& from, const fs::path& to)
{
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) != 0)
        throw fs::filesystem_error("Cannot move the package into place", from, to,
                                   std::error_code(errno, std::generic_category()));
}

bool taken(const fs::path& path)
{
    std::error_code ec;
    const auto status = fs::symlink_status(path, ec);
    return status.type() != fs::file_type::not_found || (ec && ec != std::errc::no_such_file_or_directory);
}

std::string knobList(const std::vector<double>& knobs)
{
    std::string text;
    for (std::size_t i = 0; i < knobs.size(); ++i)
        text += (i ? " \u00b7 " : "") + knobText(knobs[i]);
    return text;
}

// Everything one export collects while it writes: the files, the Live Set's tracks and the sheet.
class Package {
public:
    Package(const Song& song, fs::path work, fs::path folder)
        : song_(song), work_(std::move(work)), folder_(std::move(folder)),
          description_(song.name + " \u2014 " + bpmString(song.bpm) + " bpm " + song.signature() +
                       " \u2014 starts at bar 1 beat 1"),
          tempo_{song.bpm, static_cast<int>(song.numerator), static_cast<int>(song.denominator)}
    {
    }

    // Opens one WAV of one or two channels and notes it for the Live Set; the caller appends the
    // samples and finishes it.
    std::unique_ptr<WAVWriter> open(const std::string& name, int channels, const std::optional<LiveSet::Track>& live)
    {
        auto writer = std::make_unique<WAVWriter>(work_ / name, static_cast<int>(song_.sampleRate), channels, 0,
                                                  tempo_, description_);
        noteFile(name);
        if (live) {
            LiveSet::Track track = *live;
            track.file = folder_ / name;
            liveTracks.push_back(std::move(track));
        }
        return writer;
    }

    void noteFile(const std::string& name)
    {
        files.push_back(name);
        urls.push_back(folder_ / name);
    }

    LiveSet::Track liveTrack(std::string name, double level, double pan, bool muted,
                             std::vector<LiveVolumePoint> ride = {}) const
    {
        return LiveSet::Track{std::move(name), {}, length, static_cast<int>(song_.sampleRate), level, pan, muted,
                              std::move(ride)};
    }

    std::int64_t length = 0;
    std::vector<std::string> files;
    std::vector<fs::path> urls;
    std::vector<LiveSet::Track> liveTracks;

private:
    const Song& song_;
    fs::path work_;
    fs::path folder_;
    std::string description_;
    WAVTempo tempo_;
};

// The export's steps, for its progress: one per file or mix it makes. Between steps it stops when
// the user asked it to.
class Steps {
public:
    Steps(const std::function<void(double)>& progress, const RenderCancel* cancel)
        : progress_(progress), cancel_(cancel)
    {
    }

    void plan(int total) { total_ = std::max(total, 1); }
    void check() const
    {
        if (cancel_ && cancel_->isCancelled())
            throw ExportError::stopped();
    }
    void done()
    {
        done_ = std::min(done_ + 1, total_);
        shown_ = double(done_) / double(total_);
        if (progress_)
            progress_(shown_);
        check();
    }
    // `fraction` of the step under way is done (a long step, such as the master's loudness passes):
    // the progress moves within the step, never back, and only by a visible amount at a time.
    void partly(double fraction)
    {
        const double at = (double(done_) + std::clamp(fraction, 0.0, 1.0)) / double(total_);
        if (progress_ && at >= shown_ + visibleStep) {
            shown_ = at;
            progress_(at);
        }
        check();
    }
    // The last step: the export is complete, a stop asked now comes too late.
    void finish()
    {
        done_ = total_;
        if (progress_)
            progress_(1.0);
    }

private:
    const std::function<void(double)>& progress_;
    const RenderCancel* cancel_;
    int total_ = 1;
    int done_ = 0;
    double shown_ = 0;
    // The least rise of the whole export's progress a step's own progress reports.
    static constexpr double visibleStep = 0.005;
};

// The click track, written a block at a time from one drum kit; a stop is heard within a block (the
// click of a long song is seconds of writing).
void writeClick(const Song& song, std::int64_t length, WAVWriter& file, const Steps& steps)
{
    te_drum_kit kit{};
    if (kit_make(&kit, song.sampleRate) != 0)
        throw std::bad_alloc();
    std::vector<float> block(blockFrames);
    try {
        for (std::int64_t at = 0; at < length; at += static_cast<std::int64_t>(blockFrames)) {
            steps.check();
            const auto n = static_cast<std::size_t>(std::min<std::int64_t>(static_cast<std::int64_t>(blockFrames), length - at));
            std::fill_n(block.data(), n, 0.0f);
            kit_add(&kit, engineValue(song.clickSound), block.data(), 1, at, static_cast<std::int64_t>(n),
                    static_cast<std::int32_t>(song.numerator), static_cast<std::int32_t>(song.denominator),
                    song.sampleRate, song.bpm, clickGain);
            file.append(std::span<const float>(block.data(), n));
        }
    } catch (...) {
        kit_free(&kit);
        throw;
    }
    kit_free(&kit);
    file.finish();
}

// One recorded track on its way through the export: read from its files a block at a time (its
// board's print from a scratch file), into its stems and the mixes.
struct Stem {
    const Track* track;
    TrackReader reader;
    std::unique_ptr<ScratchAudio> print; // when the board changed the sound
    bool ridesIn = false;
    std::unique_ptr<WAVWriter> soundFile, recordingFile;
    std::optional<std::size_t> inMix, inNoVocals;
};

// The reference mix made from the mix kept on disk: through the master when there is one, else
// scaled by `factor` when it has one; into every file and the meter given.
void printMix(const ScratchAudio& mix, const std::optional<Master>& master, std::optional<float> factor, int rate,
              const std::vector<WAVWriter*>& files, Loudness::Meter* meter, const Steps& steps)
{
    const auto emit = [&](const float* left, const float* right, std::size_t n) {
        for (WAVWriter* file : files)
            append(*file, left, right, n);
        if (meter) {
            const float* channels[2] = {left, right};
            meter->add(channels, n);
        }
    };
    if (master) {
        // The print stops within a block once the export is stopped.
        const std::function<void(std::int64_t)> look = [&steps](std::int64_t) { steps.check(); };
        MasterModel(*master, rate).renderEach(WatchedInput(mix, look), emit);
        return;
    }
    std::vector<float> left(blockFrames), right(blockFrames);
    for (std::int64_t at = 0; at < mix.frames(); at += static_cast<std::int64_t>(blockFrames)) {
        steps.check();
        const auto n = static_cast<std::size_t>(std::min<std::int64_t>(static_cast<std::int64_t>(blockFrames), mix.frames() - at));
        mix.read(at, n, left.data(), right.data());
        if (factor)
            for (std::size_t i = 0; i < n; ++i) {
                left[i] *= *factor;
                right[i] *= *factor;
            }
        emit(left.data(), right.data(), n);
    }
}

// The factor that brings a mix whose largest sample is `peak` down to 0.98, when it is above.
std::optional<float> peakFactor(float peak)
{
    return peak <= 0.98f ? std::nullopt : std::optional(0.98f / peak);
}

// The package is made in passes that each hold a block of every track and mix, never a whole
// one, so a long song costs no more memory than a short one: the click; the boards' prints, each
// kept on disk; one pass that reads every track from its files, writes the stems and the returns
// and sums the mixes onto disk; the master's loudness passes over the mix; and the pass that
// prints the reference mixes.
ExportResult writePackage(const SongDocument& document, ExportPreset preset, const ExportOptions& options,
                          const Print& through, const fs::path& work, const fs::path& folder, int revision,
                          Steps& steps)
{
    const Song& song = document.song;
    const bool pellor = preset == ExportPreset::pellor;
    const int rate = static_cast<int>(song.sampleRate);
    Package package(song, work, folder);
    const std::int64_t length = song.exportLength();
    package.length = length;
    const bool solo = anySolo(song);

    std::vector<std::string> boarded, ridden, returned, leftOut;
    ExportResult result;
    result.folder = folder;
    result.frames = length;
    result.revision = revision;

    int number = 1;
    if (pellor) {
        writeClick(song, length, *package.open("01 Click.wav", 1, package.liveTrack("Click", 1, 0, false)), steps);
        number = 2;
    }

    // The mixes. The no-vocals mix has its own drum bus and returns, so that a left-out drum track
    // does not reach it through a bus both mixes would otherwise share.
    const bool noVocals = pellor && !options.withoutVocals.empty();
    const Master drumSettings = song.drumBus();
    const bool drumBusOn = pellor && drumSettings.on;
    const std::vector<ReturnKind> buses = pellor ? song.busesInUse() : std::vector<ReturnKind>{};

    int recorded = 0;
    for (const Track& track : song.tracks)
        recorded += song.segments(track.id).empty() ? 0 : 1;
    // Click, tracks, drum bus, returns, the reference mixes, the texts, the zip.
    steps.plan((pellor ? 1 : 0) + recorded +
               (pellor ? int(drumBusOn) + int(buses.size()) + 1 + int(noVocals) + int(options.distroKid) : 0) + 2);
    if (pellor)
        steps.done();
    // The tracks, drum bus and returns are one step each; a board's print takes its track's step,
    // the pass over every track the rest as its frames go by.
    int passSteps = recorded + (pellor ? int(drumBusOn) + int(buses.size()) : 0);

    std::vector<Stem> stems;
    stems.reserve(static_cast<std::size_t>(recorded));
    std::vector<const Track*> mixTracks, noVocalsTracks;
    {
        std::vector<float> dry(blockFrames), printed(blockFrames);
        for (const Track& track : song.tracks) {
            if (song.segments(track.id).empty())
                continue;
            steps.check();
            Stem& stem = stems.emplace_back(Stem{&track, TrackReader(track.id, document, length), {}, false, {}, {}, {}, {}});
            bool changed = false;
            const std::optional<Board> board = song.board(track.id);
            if (through && board && !board->sounding().empty()) {
                // The board prints the track onto disk; the print counts as changed when a sample differs.
                TrackReader input(track.id, document, length);
                const TrackPrint print =
                    through(track, length, [&input](std::int64_t from, std::size_t frames, float* out) {
                        input.read(from, frames, out);
                    });
                std::string pedals;
                for (const BoardSlot& slot : board->sounding())
                    pedals += (pedals.empty() ? "" : " \u2192 ") + slot.name;
                boarded.push_back(track.name + " \u2014 " + board->name + " (" + pedals + ")");
                if (print) {
                    auto scratch = std::make_unique<ScratchAudio>(work, 1);
                    for (std::int64_t at = 0; at < length; at += static_cast<std::int64_t>(blockFrames)) {
                        steps.check();
                        const auto n = static_cast<std::size_t>(
                            std::min<std::int64_t>(static_cast<std::int64_t>(blockFrames), length - at));
                        print(n, printed.data());
                        stem.reader.read(at, n, dry.data());
                        changed = changed || !std::equal(printed.begin(), printed.begin() + static_cast<std::ptrdiff_t>(n),
                                                         dry.begin());
                        const float* channel = printed.data();
                        scratch->append(&channel, n);
                    }
                    if (changed)
                        stem.print = std::move(scratch);
                }
                --passSteps;
                steps.done();
            }

            const Rides::Curves curves = Rides::curves(track, song.ridesOn, 0, 1);
            if (!curves.isEmpty())
                ridden.push_back(rideLines(track, song.grid()));
            stem.ridesIn = options.ridesIntoStems && curves.gain.has_value();
            const std::vector<LiveVolumePoint> ride = song.ridesOn && !stem.ridesIn ? liveVolumeRide(track, song)
                                                                                    : std::vector<LiveVolumePoint>{};
            // Room for any int: the stems are numbered from 1, two digits at least.
            char numberText[12];
            std::snprintf(numberText, sizeof numberText, "%02d", number);
            const std::string safe = Song::fileSafe(track.name);
            const std::string trackFile = std::string(numberText) + " " + safe + ".wav";
            const auto live = [&](std::string name, bool muted) {
                return pellor ? std::optional(package.liveTrack(std::move(name), track.level, track.pan, muted, ride))
                              : std::nullopt;
            };
            if (!pellor || !changed || options.stems != ExportStems::dry)
                stem.soundFile = package.open(trackFile, 1, live(track.name, track.muted));
            if (pellor && changed && options.stems != ExportStems::wet) {
                if (options.stems == ExportStems::both)
                    stem.recordingFile = package.open(std::string(numberText) + " " + safe + " (dry).wav", 1,
                                                      live(track.name + " (dry)", true));
                else
                    stem.recordingFile = package.open(trackFile, 1, live(track.name, track.muted));
            }
            ++number;
            if (!pellor)
                continue;

            const bool leftOutHere = noVocals && options.withoutVocals.count(track.id) != 0;
            if (leftOutHere)
                leftOut.push_back(track.name);
            if (!sounds(track, solo))
                continue;
            stem.inMix = mixTracks.size();
            mixTracks.push_back(&track);
            if (noVocals && !leftOutHere) {
                stem.inNoVocals = noVocalsTracks.size();
                noVocalsTracks.push_back(&track);
            }
        }
    }

    std::optional<MixBlocks> mix, noVocalsMix;
    std::unique_ptr<ScratchAudio> mixed, noVocalsMixed;
    std::vector<std::unique_ptr<WAVWriter>> returnFiles;
    if (pellor) {
        mix.emplace(song, length, mixTracks, buses);
        mixed = std::make_unique<ScratchAudio>(work, 2);
        if (noVocals) {
            noVocalsMix.emplace(song, length, noVocalsTracks, buses);
            noVocalsMixed = std::make_unique<ScratchAudio>(work, 2);
        }
        for (const ReturnKind kind : buses)
            returnFiles.push_back(package.open(returnFileName(kind), 2,
                                               package.liveTrack(std::string(title(kind)) + " return", 1, 0, false)));
    }

    std::vector<float> recording(blockFrames), sound(blockFrames), rideBlock(blockFrames);
    int passDone = 0;
    for (std::int64_t at = 0;;) {
        steps.check();
        std::int64_t from = at;
        std::size_t n = static_cast<std::size_t>(std::clamp<std::int64_t>(length - at, 0, static_cast<std::int64_t>(blockFrames)));
        if (mix) {
            // The mixes run on past the tracks by the drum bus's delay.
            n = mix->begin();
            from = mix->from();
            if (noVocalsMix)
                noVocalsMix->begin();
        }
        if (n == 0)
            break;
        at = from + static_cast<std::int64_t>(n);
        const auto frames = static_cast<std::size_t>(std::clamp<std::int64_t>(length - from, 0, static_cast<std::int64_t>(n)));
        for (Stem& stem : stems) {
            if (frames == 0)
                break;
            stem.reader.read(from, frames, recording.data());
            const float* heard = recording.data();
            if (stem.print) {
                float* channel = sound.data();
                stem.print->read(from, frames, &channel);
                heard = sound.data();
            }
            const Rides::Curves curves = Rides::curves(*stem.track, song.ridesOn, from, static_cast<std::int64_t>(frames));
            const auto throughRides = [&](const float* x) {
                if (!stem.ridesIn)
                    return std::span<const float>(x, frames);
                const std::vector<float>& gain = *curves.gain;
                for (std::size_t i = 0; i < frames; ++i)
                    rideBlock[i] = x[i] * gain[i];
                return std::span<const float>(rideBlock.data(), frames);
            };
            if (stem.soundFile)
                stem.soundFile->append(throughRides(heard));
            if (stem.recordingFile)
                stem.recordingFile->append(throughRides(recording.data()));
            if (stem.inMix)
                mix->add(*stem.inMix, heard, frames, curves);
            if (stem.inNoVocals)
                noVocalsMix->add(*stem.inNoVocals, heard, frames, curves);
        }
        if (mix) {
            const MixBlocks::Out out = mix->end();
            const float* pair[2] = {out.left, out.right};
            mixed->append(pair, out.frames);
            for (std::size_t k = 0; k < returnFiles.size(); ++k)
                append(*returnFiles[k], mix->wetLeft(k), mix->wetRight(k), out.frames);
            if (noVocalsMix) {
                const MixBlocks::Out without = noVocalsMix->end();
                const float* withoutPair[2] = {without.left, without.right};
                noVocalsMixed->append(withoutPair, without.frames);
            }
        }
        for (const std::int64_t due = passSteps * std::min(at, length) / std::max<std::int64_t>(length, 1); passDone < due;
             ++passDone)
            steps.done();
    }
    for (Stem& stem : stems) {
        for (auto* file : {&stem.soundFile, &stem.recordingFile})
            if (*file)
                (*file)->finish();
        stem.print.reset();
    }
    for (auto& file : returnFiles)
        file->finish();
    for (; passDone < passSteps; ++passDone)
        steps.done();

    std::optional<Master> masterUsed;
    if (pellor) {
        if (drumBusOn) {
            std::string names;
            for (const std::int64_t id : song.drumTracks())
                if (const Track* t = song.track(id); t && !song.segments(id).empty())
                    names += (names.empty() ? "" : ", ") + t->name;
            returned.push_back("Drum bus: " + names + " \u2014 " + drumSettings.busSummary() +
                               " (the drums summed apart and run through the bus; the track files are not)");
        }
        for (const ReturnKind kind : buses) {
            const ReturnBus bus = song.returnBus(kind);
            returned.push_back(std::string(title(kind)) + ": " + std::string(pedalName(kind)) + ", level " +
                               sendText(bus.level) + ", knobs " + knobList(bus.knobs));
        }

        Master master = song.masterBus();
        if (master.on) {
            if (const auto target = master.target ? LoudnessTarget::named(*master.target) : std::nullopt) {
                const MasterModel::Match match = matchMix(master, *target, *mixed, rate, [&](double fraction) {
                    // The passes take most of the reference mix's step; its print through the master the rest.
                    steps.partly(0.8 * fraction);
                });
                master.gain = match.gain;
                result.masterGain = match.gain;
            }
            masterUsed = master;
        }
        const auto reference = package.open(Loudness::referenceMixName, 2,
                                            package.liveTrack("Reference mix", 1, 0, true));
        std::unique_ptr<WAVWriter> distroKid;
        const std::string distroKidFile = distroKidName(song);
        if (options.distroKid)
            distroKid = std::make_unique<WAVWriter>(
                work / distroKidFile, rate, 2, 0,
                WAVTempo{song.bpm, static_cast<int>(song.numerator), static_cast<int>(song.denominator)},
                song.name + " \u2014 the reference mix" + (master.on ? " through the master" : "") + ", for DistroKid");
        std::vector<WAVWriter*> files{reference.get()};
        if (distroKid)
            files.push_back(distroKid.get());
        std::optional<Loudness::Meter> meter;
        if (masterUsed)
            meter.emplace(rate, 2);
        printMix(*mixed, masterUsed, peakFactor(mixed->peak()), rate, files, meter ? &*meter : nullptr, steps);
        mixed.reset();
        for (WAVWriter* file : files)
            file->finish();
        if (meter)
            result.masterLoudness = meter->finish();
        steps.done();
        if (noVocals) {
            const auto file = package.open(noVocalsName, 2, package.liveTrack("Reference mix (no vocals)", 1, 0, true));
            printMix(*noVocalsMixed, masterUsed, peakFactor(noVocalsMixed->peak()), rate, {file.get()}, nullptr, steps);
            noVocalsMixed.reset();
            file->finish();
            result.noVocalsMix = folder / noVocalsName;
            steps.done();
        }
        if (distroKid) {
            package.noteFile(distroKidFile);
            result.distroKid = folder / distroKidFile;
            steps.done();
        }
    }

    const std::int64_t bars = 1 + song.grid().barIndex(length - 1);
    result.audioFiles = package.urls;
    const std::string safeName = Song::fileSafe(song.name);
    std::optional<std::string> liveSetName;
    if (pellor) {
        const std::string midiName = safeName + " tempo.mid";
        const auto midi = MIDIFile::tempoFile(song.name, song.bpm, static_cast<int>(song.numerator),
                                              static_cast<int>(song.denominator), static_cast<int>(song.countInBars),
                                              "First played bar (bar " + std::to_string(song.countInBars + 1) + ")",
                                              static_cast<int>(bars));
        AtomicFile::write(work / midiName, std::string_view(reinterpret_cast<const char*>(midi.data()), midi.size()));
        package.files.push_back(midiName);

        liveSetName = safeName + ".als";
        LiveSet::write(song.name, song.bpm, static_cast<int>(song.numerator), static_cast<int>(song.denominator),
                       package.liveTracks, "", work / *liveSetName, folder);
        // The set names the files where the package will lie; it was written beside them in the work folder.
        result.liveSet = folder / *liveSetName;
        package.files.insert(package.files.begin(), *liveSetName);
    }

    const double seconds = static_cast<double>(length) / static_cast<double>(song.sampleRate);
    const std::optional<std::string> distroKid =
        result.distroKid ? std::optional(result.distroKid->filename().string()) : std::nullopt;
    const std::string sheet =
        songSheet(song, preset, revision, bars, length, seconds, package.files, boarded, options.stems,
                  noVocals ? std::optional(leftOut) : std::nullopt, distroKid, returned, masterUsed,
                  result.masterLoudness, ridden, options.ridesIntoStems);
    AtomicFile::write(work / "SONG.txt", sheet);

    Facts facts;
    facts.name = song.name;
    facts.bpm = song.bpm;
    facts.signature = song.signature();
    facts.sampleRate = song.sampleRate;
    facts.bitDepth = song.bitDepth;
    facts.bars = bars;
    facts.lengthSamples = length;
    facts.lengthSeconds = seconds;
    facts.countInBars = song.countInBars;
    facts.firstPlayedBar = song.countInBars + 1;
    facts.key = song.key;
    facts.notes = song.notes;
    facts.revision = revision;
    facts.preset = std::string(rawValue(preset));
    facts.files = package.files;
    facts.liveSet = liveSetName;
    if (noVocals)
        facts.noVocalsMix = noVocalsName;
    facts.distroKid = distroKid;
    AtomicFile::write(work / "song.json", JSONWriter::pretty(facts.toJSON()));
    steps.done();
    return result;
}

} // namespace

std::string distroKidName(const Song& song) { return Song::fileSafe(song.name) + " - DistroKid.wav"; }

std::string packageBaseName(const Song& song, ExportPreset preset)
{
    return "Talvek - " + Song::fileSafe(song.name) + " - " + bpmString(song.bpm) + " bpm - " +
           std::to_string(song.numerator) + "-" + std::to_string(song.denominator) +
           (preset == ExportPreset::mix ? " - mix" : "");
}

nlohmann::json Facts::toJSON() const
{
    nlohmann::json j = {
        {"name", name}, {"bpm", bpm}, {"signature", signature}, {"sampleRate", sampleRate},
        {"bitDepth", bitDepth}, {"bars", bars}, {"lengthSamples", lengthSamples}, {"lengthSeconds", lengthSeconds},
        {"countInBars", countInBars}, {"firstPlayedBar", firstPlayedBar}, {"key", key}, {"notes", notes},
        {"revision", revision}, {"preset", preset}, {"files", files},
    };
    if (liveSet)
        j["liveSet"] = *liveSet;
    if (noVocalsMix)
        j["noVocalsMix"] = *noVocalsMix;
    if (distroKid)
        j["distroKid"] = *distroKid;
    return j;
}

Facts Facts::fromJSON(const nlohmann::json& value)
{
    Facts f;
    value.at("name").get_to(f.name);
    value.at("bpm").get_to(f.bpm);
    value.at("signature").get_to(f.signature);
    value.at("sampleRate").get_to(f.sampleRate);
    value.at("bitDepth").get_to(f.bitDepth);
    value.at("bars").get_to(f.bars);
    value.at("lengthSamples").get_to(f.lengthSamples);
    value.at("lengthSeconds").get_to(f.lengthSeconds);
    value.at("countInBars").get_to(f.countInBars);
    value.at("firstPlayedBar").get_to(f.firstPlayedBar);
    value.at("key").get_to(f.key);
    value.at("notes").get_to(f.notes);
    value.at("revision").get_to(f.revision);
    value.at("preset").get_to(f.preset);
    value.at("files").get_to(f.files);
    const auto optional = [&](const char* key, std::optional<std::string>& out) {
        if (const auto it = value.find(key); it != value.end() && !it->is_null())
            out = it->get<std::string>();
    };
    optional("liveSet", f.liveSet);
    optional("noVocalsMix", f.noVocalsMix);
    optional("distroKid", f.distroKid);
    return f;
}

ExportResult exportSong(const SongDocument& document, ExportPreset preset, bool zip, const ExportOptions& options,
                        const Print& through, const std::function<void(double)>& progress,
                        const RenderCancel* cancel)
{
    Steps steps(progress, cancel);
    const Song& song = document.song;
    if (song.exportLength() < 1)
        throw ExportError::nothingRecorded();

    const fs::path exports = document.exportsURL();
    fs::create_directories(exports);
    const std::string base = packageBaseName(song, preset);
    // What killed exports left goes first: their numbers count for nothing.
    ExportClaim::sweep(exports);
    int revision = 1;
    std::string name;
    fs::path work;
    ExportClaim claim;
    // The number is free when no package has it and no running export holds it; the claim keeps it
    // ours until the package and its zip are in place. Where nothing can be locked the export goes on
    // without a claim, and the work folder, which only one export can make, keeps the number.
    for (;; ++revision) {
        steps.check();
        if (revision > lastRevision)
            throw std::runtime_error("No revision number is left for " + base + " in " + exports.string() + ".");
        name = base + " - r" + std::to_string(revision);
        if (taken(exports / name) || claim.claim(exports, name) == LockFile::Outcome::heldElsewhere)
            continue;
        work = exports / ExportClaim::partialName(name);
        std::error_code ec;
        if (fs::create_directory(work, ec))
            break;
        claim.release();
        if (ec && ec != std::errc::file_exists)
            throw fs::filesystem_error("Cannot create the package folder", work, ec);
    }
    const fs::path folder = exports / name;
    const fs::path archive = exports / (name + ".zip");
    const fs::path partialZip = exports / ExportClaim::partialName(name + ".zip");

    // Until the package is whole it stands only under hidden names: the zip is made from the work
    // folder, with the package's own name inside, and only then do both move into place. A stop, a
    // failure, a quit or a kill at any moment thus leaves nothing the Exports screen lists, and what
    // is removed is hidden before its removal starts (a kill half-way leaves it to the next sweep).
    ExportResult result;
    bool zipped = false;
    try {
        result = writePackage(document, preset, options, through, work, folder, revision, steps);
        zipped = zip && PackageZip::write(work, name, partialZip, cancel);
        steps.check();
        renameNew(work, folder);
    } catch (...) {
        removeTree(partialZip);
        removeTree(work);
        // A board print stopped on the same flag ends the export as stopped, however it says so.
        if (cancel && cancel->isCancelled())
            throw ExportError::stopped();
        // The file it names was in the hidden work folder, gone by the time the user reads this.
        if (diskFull(std::current_exception()))
            throw std::runtime_error("The disk holding " + exports.string() + " is full: " + name +
                                     " could not be written, and nothing of it was kept.");
        throw;
    }
    // The package is in place: a stop asked now comes too late, and a zip that cannot follow it is
    // only missing, as when it cannot be made.
    if (zipped) {
        try {
            renameNew(partialZip, archive);
            result.zip = archive;
        } catch (const fs::filesystem_error&) {
            removeTree(partialZip);
        }
    }
    steps.finish();
    return result;
}

ExportResult exportSong(const SongDocument& document, ExportPreset preset, bool zip, ExportStems stems,
                        const Print& through)
{
    ExportOptions options;
    options.stems = stems;
    return exportSong(document, preset, zip, options, through);
}

} // namespace RuruvavOzed::Exporter

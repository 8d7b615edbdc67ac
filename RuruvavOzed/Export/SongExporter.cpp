#include "RuruvavOzed/Export/SongExporter.h"

#include "RuruvavOzed/Boards/RenderCancel.h"
#include "RuruvavOzed/Export/ExportClaim.h"
#include "RuruvavOzed/Export/ExportError.h"
#include "RuruvavOzed/Export/Exporter.h"
#include "RuruvavOzed/Export/LiveSet.h"
#include "RuruvavOzed/Export/LoudnessTarget.h"
#include "RuruvavOzed/Export/MIDIFile.h"
#include "RuruvavOzed/Export/Mix.h"
#include "RuruvavOzed/Export/PackageZip.h"
#include "RuruvavOzed/Export/SongSheet.h"
#include "RuruvavOzed/Export/TrackMix.h"
#include "RuruvavOzed/Mastering/MasterModel.h"
#include "RuruvavOzed/Song/AtomicFile.h"
#include "RuruvavOzed/Song/JSONWriter.h"
#include "RuruvavOzed/Song/Render.h"
#include "RuruvavOzed/Song/SongDocument.h"
#include "RuruvavOzed/Song/TempoGrid.h"
#include "RuruvavOzed/Song/WAVFile.h"
#include "RuruvavOzed/Song/WAVWriter.h"
#include "TrackerEngine/click/te_click.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <fcntl.h>
#include <future>
#include <span>

namespace RuruvavOzed::Exporter {

namespace {

namespace fs = std::filesystem;

constexpr std::size_t interleaveFrames = 65536;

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

    // Writes one WAV of one or two channels and notes it for the Live Set.
    void wav(const std::string& name, const std::vector<const std::vector<float>*>& channels,
             const std::optional<LiveSet::Track>& live)
    {
        WAVWriter writer(work_ / name, static_cast<int>(song_.sampleRate), static_cast<int>(channels.size()), 0,
                         tempo_, description_);
        if (channels.size() == 1) {
            writer.append(std::span<const float>(*channels[0]));
        } else {
            std::size_t frames = channels[0]->size();
            for (const auto* c : channels)
                frames = std::min(frames, c->size());
            std::vector<float> block(interleaveFrames * channels.size());
            for (std::size_t at = 0; at < frames; at += interleaveFrames) {
                const std::size_t n = std::min(interleaveFrames, frames - at);
                for (std::size_t i = 0; i < n; ++i)
                    for (std::size_t c = 0; c < channels.size(); ++c)
                        block[i * channels.size() + c] = (*channels[c])[at + i];
                writer.append(std::span<const float>(block.data(), n * channels.size()));
            }
        }
        writer.finish();
        noteFile(name);
        if (live) {
            LiveSet::Track track = *live;
            track.file = folder_ / name;
            liveTracks.push_back(std::move(track));
        }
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

void scaleToPeak(StereoPair& pair)
{
    float peak = 0;
    for (const auto* channel : {&pair.left, &pair.right})
        for (const float x : *channel)
            peak = std::max(peak, std::fabs(x));
    if (peak <= 0.98f)
        return;
    const float factor = 0.98f / peak;
    for (auto* channel : {&pair.left, &pair.right})
        for (float& x : *channel)
            x *= factor;
}

// Adds the pair, run through a bus with the settings, to `into` a block at a time.
void addPrinted(const Master& settings, const StereoPair& pair, StereoPair& into, int rate)
{
    MasterModel model(settings, rate);
    const std::size_t end = std::min(into.left.size(), into.right.size());
    std::size_t at = 0;
    model.renderEach(pair.left, pair.right, [&](const float* l, const float* r, std::size_t frames) {
        const std::size_t n = at < end ? std::min(frames, end - at) : 0;
        float* il = into.left.data() + at;
        float* ir = into.right.data() + at;
        for (std::size_t i = 0; i < n; ++i) {
            il[i] += l[i];
            ir[i] += r[i];
        }
        at += frames;
    });
}

// Runs the pair through the master, over its own samples.
void throughMaster(const Master& settings, StereoPair& pair, int rate)
{
    MasterModel(settings, rate).renderInPlace(pair.left, pair.right);
}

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
        if (progress_)
            progress_(double(done_) / double(total_));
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
};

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
    // One track's recording and its ridden copy at a time, their memory reused from track to track.
    std::vector<float> recording, rideCopy;

    std::vector<std::string> boarded, ridden, returned, leftOut;
    ExportResult result;
    result.folder = folder;
    result.frames = length;
    result.revision = revision;

    int number = 1;
    if (pellor) {
        std::vector<float> click(static_cast<std::size_t>(length), 0.0f);
        te_click_render(click.data(), 0, length, static_cast<std::int32_t>(song.numerator),
                        static_cast<std::int32_t>(song.denominator), engineValue(song.clickSound), song.sampleRate,
                        song.bpm, clickGain);
        package.wav("01 Click.wav", {&click}, package.liveTrack("Click", 1, 0, false));
        number = 2;
    }

    // The mixes. The no-vocals mix has its own drum-bus pair, so that a left-out drum track does not
    // reach it through the bus both mixes would otherwise share.
    const bool noVocals = pellor && !options.withoutVocals.empty();
    const Master drumSettings = song.drumBus();
    const bool drumBusOn = pellor && drumSettings.on;
    const std::vector<ReturnKind> buses = pellor ? song.busesInUse() : std::vector<ReturnKind>{};
    StereoPair mix(pellor ? length : 0), noVocalsMix(noVocals ? length : 0);
    StereoPair drums(drumBusOn ? length : 0), noVocalsDrums(drumBusOn && noVocals ? length : 0);
    std::array<std::vector<float>, 2> sends, noVocalsSends;
    for (const ReturnKind kind : buses) {
        const auto index = static_cast<std::size_t>(engineIndex(kind));
        sends[index].assign(static_cast<std::size_t>(length), 0.0f);
        if (noVocals)
            noVocalsSends[index].assign(static_cast<std::size_t>(length), 0.0f);
    }

    int recorded = 0;
    for (const Track& track : song.tracks)
        recorded += song.segments(track.id).empty() ? 0 : 1;
    // Click, tracks, drum bus, returns, the reference mixes, the texts, the zip.
    steps.plan((pellor ? 1 : 0) + recorded +
               (pellor ? int(drumBusOn) + int(buses.size()) + 1 + int(noVocals) + int(options.distroKid) : 0) + 2);
    if (pellor)
        steps.done();

    for (const Track& track : song.tracks) {
        if (song.segments(track.id).empty())
            continue;
        steps.check();
        Render::track(track.id, document, length, recording);
        std::vector<float> print;
        bool changed = false;
        const std::optional<Board> board = song.board(track.id);
        if (through && board && !board->sounding().empty()) {
            print = through(track, recording);
            std::string pedals;
            for (const BoardSlot& slot : board->sounding())
                pedals += (pedals.empty() ? "" : " \u2192 ") + slot.name;
            boarded.push_back(track.name + " \u2014 " + board->name + " (" + pedals + ")");
            changed = print != recording;
        }
        const std::vector<float>& sound = changed ? print : recording;

        const Rides::Curves curves = Rides::curves(track, song.ridesOn, length);
        if (!curves.isEmpty())
            ridden.push_back(rideLines(track, song.grid()));
        const bool ridesIn = options.ridesIntoStems && curves.gain.has_value();
        std::vector<LiveVolumePoint> ride = song.ridesOn && !ridesIn ? liveVolumeRide(track, song)
                                                                     : std::vector<LiveVolumePoint>{};
        const auto throughRides = [&](const std::vector<float>& x) -> const std::vector<float>& {
            if (!ridesIn)
                return x;
            rideCopy.resize(std::min(x.size(), curves.gain->size()));
            for (std::size_t i = 0; i < rideCopy.size(); ++i)
                rideCopy[i] = x[i] * (*curves.gain)[i];
            return rideCopy;
        };

        char numberText[8];
        std::snprintf(numberText, sizeof numberText, "%02d", number);
        const std::string safe = Song::fileSafe(track.name);
        const std::string trackFile = std::string(numberText) + " " + safe + ".wav";
        const auto live = [&](std::string name, bool muted) {
            return pellor ? std::optional(package.liveTrack(std::move(name), track.level, track.pan, muted, ride))
                          : std::nullopt;
        };
        if (!pellor || !changed || options.stems != ExportStems::dry) {
            const std::vector<float>& file = throughRides(sound);
            package.wav(trackFile, {&file}, live(track.name, track.muted));
        }
        if (pellor && changed && options.stems != ExportStems::wet) {
            const std::vector<float>& file = throughRides(recording);
            if (options.stems == ExportStems::both)
                package.wav(std::string(numberText) + " " + safe + " (dry).wav", {&file},
                            live(track.name + " (dry)", true));
            else
                package.wav(trackFile, {&file}, live(track.name, track.muted));
        }
        ++number;
        steps.done();
        if (!pellor)
            continue;

        const bool leftOutHere = noVocals && options.withoutVocals.count(track.id) != 0;
        if (leftOutHere)
            leftOut.push_back(track.name);
        if (!sounds(track, solo))
            continue;
        const bool drum = drumBusOn && isDrumTrack(track);
        TrackMixTargets targets;
        targets.pairs.push_back(drum ? &drums : &mix);
        if (noVocals && !leftOutHere)
            targets.pairs.push_back(drum ? &noVocalsDrums : &noVocalsMix);
        for (const ReturnKind kind : buses) {
            const auto index = static_cast<std::size_t>(engineIndex(kind));
            targets.sends[index].push_back(&sends[index]);
            if (noVocals && !leftOutHere)
                targets.sends[index].push_back(&noVocalsSends[index]);
        }
        addTrack(track, sound, length, curves, targets);
    }

    std::optional<Master> masterUsed;
    if (pellor) {
        // The returns render on their own threads while the drum bus prints here. Each is added to
        // the mix after the drums and in the buses' order, as one thread would add them.
        struct ReturnPrint {
            ReturnKind kind;
            ReturnBus bus;
            std::future<StereoPair> wet, noVocalsWet;
        };
        std::vector<ReturnPrint> prints;
        for (const ReturnKind kind : buses) {
            const auto index = static_cast<std::size_t>(engineIndex(kind));
            ReturnPrint p{kind, song.returnBus(kind), {}, {}};
            const auto render = [bus = p.bus, rate](const std::vector<float>& input) {
                return std::async(std::launch::async,
                                  [&input, bus, rate] { return renderReturn(bus, input, rate); });
            };
            p.wet = render(sends[index]);
            if (noVocals)
                p.noVocalsWet = render(noVocalsSends[index]);
            prints.push_back(std::move(p));
        }
        if (drumBusOn) {
            addPrinted(drumSettings, drums, mix, rate);
            if (noVocals)
                addPrinted(drumSettings, noVocalsDrums, noVocalsMix, rate);
            std::string names;
            for (const std::int64_t id : song.drumTracks())
                if (const Track* t = song.track(id); t && !song.segments(id).empty())
                    names += (names.empty() ? "" : ", ") + t->name;
            returned.push_back("Drum bus: " + names + " \u2014 " + drumSettings.busSummary() +
                               " (the drums summed apart and run through the bus; the track files are not)");
            steps.done();
        }
        for (ReturnPrint& p : prints) {
            const StereoPair wet = p.wet.get();
            mix.add(wet);
            package.wav(returnFileName(p.kind), {&wet.left, &wet.right},
                        package.liveTrack(std::string(title(p.kind)) + " return", 1, 0, false));
            returned.push_back(std::string(title(p.kind)) + ": " + std::string(pedalName(p.kind)) + ", level " +
                               sendText(p.bus.level) + ", knobs " + knobList(p.bus.knobs));
            if (noVocals)
                noVocalsMix.add(p.noVocalsWet.get());
            steps.done();
        }

        Master master = song.masterBus();
        StereoPair reference;
        std::future<LoudnessReading> loudness;
        if (master.on) {
            if (const auto target = master.target ? LoudnessTarget::named(*master.target) : std::nullopt) {
                const MasterModel::Match match = MasterModel::match(master, *target, mix.left, mix.right, rate);
                master.gain = match.gain;
                result.masterGain = match.gain;
            }
            throughMaster(master, mix, rate);
            reference = std::move(mix);
            // Measured beside the writing of the file and the no-vocals print, which only read it.
            loudness = std::async(std::launch::async, [&reference, rate] {
                return Loudness::measure(
                    std::vector<const std::vector<float>*>{&reference.left, &reference.right}, rate);
            });
            if (noVocals)
                throughMaster(master, noVocalsMix, rate);
            masterUsed = master;
        } else {
            scaleToPeak(mix);
            reference = std::move(mix);
            if (noVocals)
                scaleToPeak(noVocalsMix);
        }
        package.wav(Loudness::referenceMixName, {&reference.left, &reference.right},
                    package.liveTrack("Reference mix", 1, 0, true));
        if (loudness.valid())
            result.masterLoudness = loudness.get();
        steps.done();
        if (noVocals) {
            package.wav(noVocalsName, {&noVocalsMix.left, &noVocalsMix.right},
                        package.liveTrack("Reference mix (no vocals)", 1, 0, true));
            result.noVocalsMix = folder / noVocalsName;
            steps.done();
        }
        if (options.distroKid) {
            const std::string name = distroKidName(song);
            WAVFile::write(work / name, {reference.left, reference.right}, rate, 0,
                           WAVTempo{song.bpm, static_cast<int>(song.numerator), static_cast<int>(song.denominator)},
                           song.name + " \u2014 the reference mix" + (master.on ? " through the master" : "") +
                               ", for DistroKid");
            package.noteFile(name);
            result.distroKid = folder / name;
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
    // ours until the package and its zip are in place.
    for (;; ++revision) {
        name = base + " - r" + std::to_string(revision);
        if (taken(exports / name) || !claim.claim(exports, name))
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

    ExportResult result;
    try {
        result = writePackage(document, preset, options, through, work, folder, revision, steps);
        renameNew(work, folder);
    } catch (...) {
        std::error_code ec;
        fs::remove_all(work, ec); // removes links themselves, never what they point to
        // A board print stopped on the same flag ends the export as stopped, however it says so.
        if (cancel && cancel->isCancelled())
            throw ExportError::stopped();
        throw;
    }

    if (zip) {
        const fs::path archive = exports / (name + ".zip");
        const fs::path partial = exports / ExportClaim::partialName(name + ".zip");
        if (PackageZip::write(folder, partial, cancel)) {
            try {
                renameNew(partial, archive);
                result.zip = archive;
            } catch (const fs::filesystem_error&) {
                std::error_code ec;
                fs::remove(partial, ec);
            }
        }
    }
    if (cancel && cancel->isCancelled()) {
        // Stopped while zipping: the package goes too, as if it had never been started.
        std::error_code ec;
        if (result.zip)
            fs::remove(*result.zip, ec);
        fs::remove_all(folder, ec);
        throw ExportError::stopped();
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

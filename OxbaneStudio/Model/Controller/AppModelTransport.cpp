// The transport: play, record with a count-in and latency compensation, stop (which turns the
// recorded files into takes), seek, scrub, nudge and tap tempo.

#include "OxbaneStudio/Model/Controller/AppModel.h"
#include "OxbaneStudio/Model/Controller/Background.h"

#include "RuruvavOzed/Song/TempoGrid.h"

#include <algorithm>
#include <cmath>
#include <set>

namespace OxbaneStudio {

using namespace RuruvavOzed;

void AppModel::play()
{
    if (!doc || isPlaying)
        return;
    pushParams();
    try {
        engine.play(live->playhead);
        publish(&AppModel::isPlaying, true);
    } catch (const std::exception& error) {
        setMessage(error.what());
    }
}

void AppModel::stop() { stopWith({}); }

void AppModel::stopWith(const std::string& lead)
{
    if (!isPlaying && !isRecording)
        return;
    const bool givenUp = recording_.takesComing.has_value();
    recording_.takesComing.reset();
    const std::shared_ptr<AudioEngine::Stopped> stopped = engine.handOver();
    isPlaying = false;
    live->publishPlayhead(engine.position());
    // trySwap takes entries out of the map: walk a copy of its (shared) entries.
    for (const auto& [track, audio] : decltype(pendingSwap)(pendingSwap))
        trySwap(track);
    if (!staleBoardTracks.empty())
        scheduleBoardRender();

    if (isRecording && doc) {
        isRecording = false;
        recordStart.reset();
        TakesFinishing finishing;
        finishing.id = ++recording_.finishes;
        finishing.stopped = stopped;
        finishing.pending = std::exchange(pending, {});
        finishing.skipped = unrecordedWarning();
        finishing.silence = silenceOfTheTake();
        finishing.lead = lead;
        recording_.unrecorded.clear();
        if (!finishing.lead.empty())
            message = finishing.lead;
        finishing.shown = message;
        if (!stopped) {
            // Given up before its files were there: nothing was recorded, nothing waits.
            joinTakes(songOwner(), finishing, {});
        } else {
            // The files' last drain, sizes and write-behind wait on the disk: on the take files'
            // thread, which a new start's files queue behind, so that no ring is armed anew while
            // this drain reads it. A file that got nothing goes there too.
            const std::uint64_t id = finishing.id;
            songOwner().finishing.push_back(std::move(finishing));
            inBackground<bool>(
                this,
                [stopped] {
                    for (const RecordedFile& file : stopped->finish())
                        if (file.frames <= 0) {
                            std::error_code ignored;
                            std::filesystem::remove(file.url, ignored);
                        }
                    return true;
                },
                [this, id](bool) { takesFinished(id); }, &takeFiles_);
        }
    }
    isRecording = false;
    recordStart.reset();
    pushParams();
    emit changed();
    if (givenUp)
        emit recordStartEnded(RecordStart::stopped, message);
}

void AppModel::takesFinished(std::uint64_t finish)
{
    const auto [owner, at] = songs_.finishingOf(finish);
    if (!owner)
        return; // the quit took them in already
    owner->finishing[at].filesFinished = true;
    // The takes join in the order stopped, whichever the take files' thread finished first: each join
    // writes the song with the takes before it in.
    while (!owner->finishing.empty() && owner->finishing.front().filesFinished) {
        TakesFinishing finishing = std::move(owner->finishing.front());
        owner->finishing.erase(owner->finishing.begin());
        // Finished on the take files' thread before this was told: this returns at once.
        joinTakes(*owner, finishing, finishing.stopped->finish());
    }
    // A closed song's owner ends once the write of its takes is in, or at once when there was none.
    owner->endIfDone();
    emit changed();
    if (!takesFinishing())
        for (const std::function<void()>& action : std::exchange(recording_.afterTakes, {}))
            action();
}

bool AppModel::whenTakesIn(std::function<void()> action)
{
    if (!takesFinishing() || !doc)
        return false;
    recording_.afterTakes.push_back(std::move(action));
    return true;
}

void AppModel::joinTakes(SongOwner& owner, TakesFinishing& finishing, const std::vector<RecordedFile>& files)
{
    const bool open = doc && &owner == songs_.open.get();
    if (!open && !owner.closedSong)
        return;
    SongDocument& document = open ? *doc : *owner.closedSong;
    // What the file holds past the song's longest end (the tick stops the recording there, a cycle
    // late at most) is not heard: a take ending past it would keep the song shut.
    const std::int64_t limit = takeLimit_ ? *takeLimit_ : SongDocument::longestSongSamples(document.song.sampleRate);
    const bool anyAudio = std::any_of(files.begin(), files.end(), [](const RecordedFile& f) { return f.frames > 0; });
    if (anyAudio && open)
        remember("Recording");
    std::vector<std::int64_t> recorded;
    std::int64_t dropouts = 0;
    bool added = false;
    std::string unwritten; // why a take's file lost what it was given, the first one
    for (const RecordedFile& file : files)
        if (unwritten.empty() && !file.error.empty())
            unwritten = file.error;
    for (size_t i = 0; i < std::min(files.size(), finishing.pending.size()); ++i) {
        const RecordedFile& file = files[i];
        const PendingTake& take = finishing.pending[i];
        // A track removed while its take was finished takes it along, as removing it afterwards would.
        if (file.frames <= 0 || !document.song.track(take.track))
            continue;
        const std::int64_t frames = std::min<std::int64_t>(file.frames, std::max<std::int64_t>(limit - take.start, 0));
        document.song.takes.push_back(Take(take.track, take.file, take.start, frames, "recorded", std::int64_t(file.dropouts)));
        recorded.push_back(take.track);
        dropouts += std::int64_t(file.dropouts);
        added = true;
    }
    if (!open) {
        // Closed before its takes were in: they go into its song.json behind the close's save, and
        // its lock stays until they are there.
        if (added)
            owner.save(document, false, true);
        return;
    }
    rebuild(recorded);
    saveNow();
    std::optional<std::string> said;
    if (dropouts >= 1)
        said = "⚠︎ That take had " + std::to_string(dropouts) + " dropout" + (dropouts == 1 ? "" : "s") +
               " — it is flagged; record it again or delete it." +
               (unwritten.empty() ? "" : " The disk refused part of it: " + unwritten + ".");
    else if (!unwritten.empty())
        said = "⚠︎ The take could not be written: " + unwritten + ".";
    else if (!finishing.skipped.empty())
        said = finishing.skipped;
    else if (added)
        said = "Take recorded.";
    // The time the interface's server did not answer is said of a take it is missing from; with no
    // take kept there is nothing it is missing from.
    if (added && !finishing.silence.empty())
        said = !said || *said == "Take recorded." ? finishing.silence : *said + " " + finishing.silence;
    if (!finishing.lead.empty())
        said = finishing.lead + (!said || *said == "Take recorded." ? "" : " " + *said);
    // What was said after the stop (a device gone, a new start) is newer than the take's news.
    if (said && message == finishing.shown)
        message = *said;
}

std::int64_t AppModel::takeLimit() const
{
    return takeLimit_ ? *takeLimit_ : SongDocument::longestSongSamples(doc ? doc->song.sampleRate : 48000);
}

const std::string AppModel::recordingStoppedAtTheLimit =
    "Recording stopped at 12 hours, the longest a song can last; the take was kept.";

// Names the armed tracks a recording leaves out: the engine records eight inputs at most.
std::string AppModel::unrecordedWarning() const
{
    if (recording_.unrecorded.empty() || !doc)
        return {};
    std::string names;
    for (const std::int64_t id : recording_.unrecorded) {
        const Track* track = doc->song.track(id);
        if (!names.empty())
            names += ", ";
        names += track ? track->name : "track " + std::to_string(id);
    }
    return "⚠︎ Only " + std::to_string(AudioEngine::maxTargets) + " tracks record at once; not recorded: " + names + ".";
}

std::optional<std::vector<Track>> AppModel::armedForRecording()
{
    if (!doc)
        return std::nullopt;
    const auto anyArmed = [this] {
        return std::any_of(doc->song.tracks.begin(), doc->song.tracks.end(), [](const Track& t) { return t.armed; });
    };
    if (!anyArmed()) {
        const std::vector<std::int64_t> live = doc->song.liveEmptyTracks(liveInputs);
        if (live.size() >= 2) {
            for (const std::int64_t id : live)
                if (Track* t = doc->song.track(id))
                    t->armed = true;
            songChanged();
        }
    }
    if (!anyArmed()) {
        const Song::ArmChoice choice = doc->song.trackToArm(lastTouched);
        std::int64_t id = choice.track;
        if (choice.kind == Song::ArmChoice::Kind::full) {
            setMessage("All 16 tracks hold audio — arm the one to record over.");
            return std::nullopt;
        }
        if (choice.kind == Song::ArmChoice::Kind::addTrack) {
            const auto added = doc->song.addTrack(freeInput());
            if (!added)
                return std::nullopt;
            id = added->id;
            applyMemory(id);
            resyncTracks();
        }
        if (Track* t = doc->song.track(id))
            t->armed = true;
        lastTouched = id;
        songChanged();
    }
    std::vector<Track> armed;
    for (const Track& t : doc->song.tracks)
        if (t.armed && armed.size() < 16)
            armed.push_back(t);
    return armed;
}

void AppModel::record()
{
    if (!doc || isPlaying)
        return;
    if (!engine.isOpen() || !device) {
        setMessage("No audio device is open.");
        return;
    }
    if (device->inputChannels() == 0) {
        setMessage(device->name + " has no inputs — pick the interface in Settings › Audio.");
        return;
    }
    if (micDenied) {
        setMessage("Microphone access is off for Oxbane Studio.");
        return;
    }
    const auto armed = armedForRecording();
    if (!armed)
        return;

    Song& song = doc->song;
    const TempoGrid g = song.grid();
    const std::int64_t punch = g.floorToBar(live->playhead);
    const std::int64_t punchBar = g.barIndex(punch);
    const std::int64_t preRoll = punch == 0 ? 0 : g.barStart(std::max<std::int64_t>(0, punchBar - song.countInBars));
    const std::int64_t c = compensation();
    const std::int64_t start = std::max<std::int64_t>(punch - c, 0);
    const std::int64_t skip = std::max<std::int64_t>(c - punch, 0);
    if (start >= takeLimit()) {
        setMessage("Recording cannot start at 12 hours or later, the longest a song can last.");
        return;
    }

    pending.clear();
    recording_.unrecorded.clear();
    std::vector<std::int64_t> tracks;
    std::vector<RecordTarget> targets;
    for (const Track& track : *armed) {
        RecordTarget target;
        target.input = int32_t(track.input);
        target.skipFrames = skip;
        target.timeReference = start;
        target.tempo = WAVTempo{song.bpm, int(song.numerator), int(song.denominator)};
        target.exclusive = true;
        targets.push_back(std::move(target));
        tracks.push_back(track.id);
        if (targets.size() > AudioEngine::maxTargets)
            recording_.unrecorded.push_back(track.id);
    }

    song.compensationSamples = c;
    // A server that stopped answering before R loses the take nothing of the time before it.
    deviceState_.recordingSince = std::chrono::steady_clock::now();
    deviceState_.recordingSilence = {};
    // The transport shows the start at once; the engine starts it when the take files are there,
    // playing from where it was pressed, and a file that cannot be made fails it then.
    isRecording = true;
    isPlaying = true;
    recordStart = punch;
    const std::uint64_t ticket = ++recording_.takeStarts;
    recording_.takesComing = ticket;
    pushParams();
    struct Made {
        std::shared_ptr<AudioEngine::Takes> takes;
        std::vector<PendingTake> pending;
        std::string error;
    };
    inBackground<Made>(
        this,
        [audio = doc->audioURL(), rate = engine.sampleRate(), targets, tracks, start,
         song = std::make_shared<const Song>(song)]() mutable -> Made {
            try {
                std::filesystem::create_directories(audio);
                // Files of deleted takes stay in audio/ for undo, and a take still being finished is in no
                // list yet: their names are not free, and take files are created exclusively so that
                // nothing recorded is ever written over.
                const auto exists = [&audio](const std::string& name) { return takeFileExists(audio, name); };
                std::set<std::string> given;
                std::vector<PendingTake> pending;
                for (size_t i = 0; i < targets.size(); ++i) {
                    std::string file = song->nextTakeFile(tracks[i], exists);
                    while (given.count(file) || exists(file))
                        file = "x" + file;
                    given.insert(file);
                    targets[i].url = audio / file;
                    pending.push_back({tracks[i], file, start});
                }
                auto takes = std::make_shared<AudioEngine::Takes>(AudioEngine::createTakes(rate, targets));
                return {std::move(takes), std::move(pending), {}};
            } catch (const std::exception& error) {
                return {nullptr, {}, error.what()};
            }
        },
        [this, ticket, preRoll, punch](Made made) {
            if (recording_.takesComing == ticket)
                pending = std::move(made.pending);
            takesMade(ticket, preRoll, punch, std::move(made.takes), made.error);
        },
        &takeFiles_);
    std::string text;
    if (preRoll < punch)
        text = "Pre-roll from bar " + std::to_string(g.barIndex(preRoll) + 1) + "; recording at bar " +
               std::to_string(punchBar + 1) + ".";
    if (const std::string skipped = unrecordedWarning(); !skipped.empty())
        text = text.empty() ? skipped : skipped + " " + text;
    message = text;
    emit changed();
}

void AppModel::takesMade(std::uint64_t start, std::int64_t preRoll, std::int64_t punch,
                         std::shared_ptr<AudioEngine::Takes> takes, const std::string& error)
{
    if (recording_.takesComing != start) {
        // Stopped before its files were there: nothing was recorded into them.
        discardTakes(std::move(takes));
        return;
    }
    recording_.takesComing.reset();
    if (!takes) {
        recordFailed(error);
        return;
    }
    try {
        engine.recordInto(preRoll, punch, std::move(*takes));
        emit recordStartEnded(RecordStart::recording, message);
    } catch (const std::exception& failure) {
        discardTakes(std::move(takes));
        recordFailed(failure.what());
    }
}

void AppModel::recordFailed(const std::string& why)
{
    isRecording = false;
    isPlaying = false;
    recordStart.reset();
    pending.clear();
    recording_.unrecorded.clear();
    pushParams();
    message = "Could not start recording: " + why;
    emit changed();
    emit recordStartEnded(RecordStart::failed, message);
}

void AppModel::discardTakes(std::shared_ptr<AudioEngine::Takes> takes)
{
    if (takes && !takes->files.empty())
        takeFiles_.start(Platform::Process::handedOver([takes = std::move(takes)] { takes->discard(); }));
}

void AppModel::tap()
{
    if (!doc || !doc->song.takes.empty())
        return;
    const double now = clock_->uptime();
    if (!taps.empty() && now - taps.back() > 2)
        taps.clear();
    if (taps.size() == 6)
        taps.erase(taps.begin());
    taps.push_back(now);
    if (taps.size() < 3)
        return;
    const double interval = (taps.back() - taps.front()) / double(taps.size() - 1);
    if (interval <= 0)
        return;
    doc->song.bpm = std::round(60 / interval);
    doc->song.normalize();
    songChanged();
}

void AppModel::seek(std::int64_t to, bool snap)
{
    releaseFocus();
    if (isRecording)
        return;
    std::int64_t position = std::max<std::int64_t>(to, 0);
    if (snap)
        position = grid().snapToBar(position);
    live->publishPlayhead(position);
    if (isPlaying)
        engine.seek(position);
}

void AppModel::scrub(std::int64_t to)
{
    if (!doc || isRecording)
        return;
    scrubbing = true;
    live->publishPlayhead(std::clamp<std::int64_t>(to, 0, timelineEnd()));
}

void AppModel::nudge(int bars)
{
    if (!doc || isRecording)
        return;
    const TempoGrid g = grid();
    const std::int64_t bar = g.barIndex(live->playhead);
    seek(g.barStart(std::max<std::int64_t>(bar + bars, 0)), true);
}

} // namespace OxbaneStudio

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

void AppModel::stop()
{
    if (!isPlaying && !isRecording)
        return;
    const bool givenUp = takesComing_.has_value();
    takesComing_.reset();
    const std::vector<RecordedFile> files = engine.stop();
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
        const bool anyAudio = std::any_of(files.begin(), files.end(), [](const RecordedFile& f) { return f.frames > 0; });
        if (anyAudio)
            remember("Recording");
        std::vector<std::int64_t> recorded;
        const std::int64_t limit = takeLimit();
        std::int64_t dropouts = 0;
        bool added = false;
        for (size_t i = 0; i < std::min(files.size(), pending.size()); ++i) {
            const RecordedFile& file = files[i];
            if (file.frames <= 0) {
                std::error_code ignored;
                std::filesystem::remove(file.url, ignored);
                continue;
            }
            // What the file holds past the song's longest end (the tick stops the recording there, a
            // cycle late at most) is not heard: a take ending past it would keep the song shut.
            const std::int64_t frames = std::min<std::int64_t>(file.frames, std::max<std::int64_t>(limit - pending[i].start, 0));
            doc->song.takes.push_back(Take(pending[i].track, pending[i].file, pending[i].start, frames, "recorded",
                                           std::int64_t(file.dropouts)));
            recorded.push_back(pending[i].track);
            dropouts += std::int64_t(file.dropouts);
            added = true;
        }
        pending.clear();
        rebuild(recorded);
        saveNow();
        const std::string skipped = unrecordedWarning();
        unrecorded_.clear();
        if (dropouts >= 1)
            message = "⚠︎ That take had " + std::to_string(dropouts) + " dropout" + (dropouts == 1 ? "" : "s") +
                      " — it is flagged; record it again or delete it.";
        else if (!skipped.empty())
            message = skipped;
        else if (added)
            message = "Take recorded.";
    }
    isRecording = false;
    recordStart.reset();
    pushParams();
    emit changed();
    if (givenUp)
        emit recordStartEnded(RecordStart::stopped, message);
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
    if (unrecorded_.empty() || !doc)
        return {};
    std::string names;
    for (const std::int64_t id : unrecorded_) {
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
    unrecorded_.clear();
    std::vector<RecordTarget> targets;
    std::set<std::string> given;
    for (const Track& track : *armed) {
        // Files of deleted takes stay in audio/ for undo: their names are not free, and take files
        // are created exclusively so that nothing recorded is ever written over.
        std::string file = song.nextTakeFile(track.id, [this](const std::string& n) { return takeFileExists(n); });
        while (given.count(file) || takeFileExists(file))
            file = "x" + file;
        given.insert(file);
        RecordTarget target;
        target.input = int32_t(track.input);
        target.url = doc->audioURL() / file;
        target.skipFrames = skip;
        target.timeReference = start;
        target.tempo = WAVTempo{song.bpm, int(song.numerator), int(song.denominator)};
        target.exclusive = true;
        targets.push_back(std::move(target));
        pending.push_back({track.id, file, start});
        if (targets.size() > AudioEngine::maxTargets)
            unrecorded_.push_back(track.id);
    }

    song.compensationSamples = c;
    // The transport shows the start at once; the engine starts it when the take files are there,
    // playing from where it was pressed, and a file that cannot be made fails it then.
    isRecording = true;
    isPlaying = true;
    recordStart = punch;
    const std::uint64_t ticket = ++takeStarts_;
    takesComing_ = ticket;
    pushParams();
    struct Made {
        std::shared_ptr<AudioEngine::Takes> takes;
        std::string error;
    };
    inBackground<Made>(
        this,
        [audio = doc->audioURL(), rate = engine.sampleRate(), targets]() -> Made {
            try {
                std::filesystem::create_directories(audio);
                return {std::make_shared<AudioEngine::Takes>(AudioEngine::createTakes(rate, targets)), {}};
            } catch (const std::exception& error) {
                return {nullptr, error.what()};
            }
        },
        [this, ticket, preRoll, punch](Made made) { takesMade(ticket, preRoll, punch, std::move(made.takes), made.error); },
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
    if (takesComing_ != start) {
        // Stopped before its files were there: nothing was recorded into them.
        discardTakes(std::move(takes));
        return;
    }
    takesComing_.reset();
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
    unrecorded_.clear();
    pushParams();
    message = "Could not start recording: " + why;
    emit changed();
    emit recordStartEnded(RecordStart::failed, message);
}

void AppModel::discardTakes(std::shared_ptr<AudioEngine::Takes> takes)
{
    if (takes && !takes->files.empty())
        takeFiles_.start([takes = std::move(takes)] { takes->discard(); });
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

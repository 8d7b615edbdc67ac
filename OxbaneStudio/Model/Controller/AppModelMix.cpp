// Mix edits: the one path that changes a track's settings, fader rides written while the song
// plays, the rides switch, the master and drum-bus settings, and each track's audio for the
// mastering and the assistant's hearing.

#include "OxbaneStudio/Model/Controller/AppModel.h"

#include "OxbaneStudio/Model/Controller/Background.h"

#include "RuruvavOzed/Export/LoudnessTarget.h"
#include "RuruvavOzed/Export/MasterMatch.h"
#include "RuruvavOzed/Song/Render.h"
#include "RuruvavOzed/Song/SampleFile.h"
#include "RuruvavOzed/Song/TempoGrid.h"

#include <QPointer>

#include <algorithm>
#include <chrono>
#include <cmath>

namespace OxbaneStudio {

using namespace RuruvavOzed;

namespace {

constexpr double rideFloor = 0.001;
constexpr double rideMin = -24, rideMax = 12;
constexpr double settlePoll = 0.04;

Master defaultMaster() { return Song("", 1).masterBus(); }
Master defaultDrumBus() { return Song("", 1).drumBus(); }

} // namespace

void AppModel::editTrack(std::int64_t id, const std::function<void(Track&)>& change)
{
    Song song = songBinding().get();
    const auto found = std::find_if(song.tracks.begin(), song.tracks.end(), [&](const Track& t) { return t.id == id; });
    if (found == song.tracks.end())
        return;
    change(*found);
    songBinding().set(std::move(song));
    touch(id);
}

void AppModel::setRide(std::int64_t id, RideParam param, RidePoints points, bool)
{
    if (!doc || !doc->song.track(id))
        return;
    editTrack(id, [&](Track& track) { track.setRide(param, points); });
}

void AppModel::writeRide(std::int64_t id, double faderValue)
{
    if (!isPlaying || !doc)
        return;
    const Track* track = doc->song.track(id);
    if (!track || !(track->level > 0))
        return;
    if (ridePass != id) {
        remember("Ride: " + track->name + " level");
        ridePass = id;
    }
    const TempoGrid grid = doc->song.grid();
    const std::int64_t at = grid.beatStart(grid.beatIndex(live->playhead));
    const double db = 20 * std::log10(std::max(faderValue, rideFloor) / track->level);
    const double value = std::clamp(std::round(db * 10) / 10, rideMin, rideMax);
    RidePoints points = track->ride(RideParam::level);
    points.erase(std::remove_if(points.begin(), points.end(), [&](const RidePoint& p) { return p.sample == at; }),
                 points.end());
    if (points.empty())
        points.push_back({0, 0});
    points.push_back({at, value});
    setRide(id, RideParam::level, std::move(points), false);
}

void AppModel::setRidesOn(bool on)
{
    if (!doc)
        return;
    remember(on ? "Rides On" : "Rides Off");
    Song song = doc->song;
    song.ridesOn = on;
    songBinding().set(std::move(song));
}

Master AppModel::MasterBinding::get() const
{
    if (!model->doc)
        return drums ? defaultDrumBus() : defaultMaster();
    return drums ? model->doc->song.drumBus() : model->doc->song.masterBus();
}

void AppModel::MasterBinding::set(Master value) const
{
    if (!model->doc)
        return;
    Song song = model->doc->song;
    value.normalize();
    if (drums) {
        value.target.reset(); // the drum bus never carries a loudness target
        song.drums = value;
    } else {
        song.master = value;
    }
    model->songBinding().set(std::move(song));
}

void AppModel::mixAudio(std::function<void(std::optional<MixAudio>)> done)
{
    if (!doc || doc->song.takes.empty()) {
        done(std::nullopt);
        return;
    }
    MixAudio mix;
    mix.length = doc->song.exportLength();
    if (mix.length <= 0) {
        done(std::nullopt);
        return;
    }
    std::vector<std::int64_t> toRender, toCount;
    for (const Track& track : doc->song.tracks) {
        if (doc->song.segments(track.id).empty())
            continue;
        toCount.push_back(track.id);
        const auto played = heard.find(int(track.id));
        const auto playedFile = heardFiles.find(int(track.id));
        const std::optional<Board> board = doc->song.board(track.id);
        const bool sounding = board && !board->sounding().empty();
        const bool hasFile = playedFile != heardFiles.end() && playedFile->second && playedFile->second->mapped();
        if (played != heard.end() && played->second) {
            mix.audio[track.id] = HeldSamples(played->second);
        } else if (hasFile && sounding) {
            // What the board makes of the track, as it plays.
            mix.audio[track.id] = HeldSamples(playedFile->second);
        } else if (AudioEngine::TrackFile dry = sounding ? nullptr : currentDry(track.id)) {
            // The dry render the track plays, heard as long as the song's export.
            mix.audio[track.id] = HeldSamples(std::move(dry), mix.length);
        } else {
            // Not played yet, or its new render is still on the way: rendered on the worker as the
            // song now is.
            toRender.push_back(track.id);
        }
    }
    struct Gathered {
        MixAudio mix;
        std::vector<std::string> unread;
    };
    auto source = std::make_shared<const SongDocument>(*doc);
    inBackground<Gathered>(
        this,
        [source, counts = cache, toRender = std::move(toRender), toCount = std::move(toCount),
         mix = std::move(mix)]() mutable {
            Gathered gathered;
            for (const std::int64_t id : toRender) {
                // Into a scratch file where one can be made; else read straight from the takes a
                // block at a time as the mix's readers go, never whole into memory.
                try {
                    mix.audio[id] = HeldSamples(
                        Render::trackFile(id, *source, mix.length, SampleFile::scratchFolder(), &gathered.unread));
                } catch (const std::exception&) {
                    mix.audio[id] = HeldSamples(Render::playedFromTakes(id, source, mix.length, &gathered.unread));
                }
            }
            {
                const std::lock_guard hold(counts->lock);
                for (const std::int64_t id : toCount)
                    if (const std::int64_t notNumbers = Render::notNumbers(id, *source, counts->cache); notNumbers > 0)
                        mix.notNumbers[id] = notNumbers;
                for (std::string& sentence : counts->cache.failures())
                    gathered.unread.push_back(std::move(sentence));
            }
            gathered.mix = std::move(mix);
            return gathered;
        },
        [this, done = std::move(done)](Gathered gathered) {
            sayOnce(gathered.unread);
            done(std::move(gathered.mix));
        },
        &renderPool());
}

void AppModel::settledMixAudio(double limit, std::function<void(std::optional<MixAudio>)> done)
{
    settle(clock_->uptime() + limit, std::move(done));
}

// Looks every 40 ms whether the board renders are in; the main thread runs their completions between looks.
void AppModel::settle(double until, std::function<void(std::optional<MixAudio>)> done)
{
    if (rendering.empty() || clock_->uptime() >= until) {
        mixAudio(std::move(done));
        return;
    }
    const int key = ++pendingWork_.settleCounter;
    QPointer<AppModel> self(this);
    pendingWork_.settles[key] = clock_->after(settlePoll, [self, key, until, done = std::move(done)] {
        if (!self)
            return;
        const auto keep = self->pendingWork_.settles.extract(key); // this call's own handle, let go when it returns
        self->settle(until, done);
    });
}

void AppModel::matchMaster()
{
    if (whenTakesIn([this] { matchMaster(); }))
        return;
    if (!doc || doc->song.takes.empty() || busy)
        return;
    const Master master = doc->song.masterBus();
    const std::optional<LoudnessTarget> target = master.target ? LoudnessTarget::named(*master.target) : std::nullopt;
    if (!target)
        return;
    stop();
    const std::shared_ptr<RenderCancel> cancel = beginStoppable("Matching the master to " + target->name + "\u2026");
    const std::function<void(double)> progress = busyReporter();
    const std::filesystem::path folder = doc->url;
    mixAudio([this, folder, target = *target, progress, cancel](std::optional<MixAudio> mix) {
        // Stopped, or another song open, while the mix was gathered.
        if (cancel->isCancelled() || !doc || doc->url != folder || !mix) {
            setBusy(std::nullopt);
            if (cancel->isCancelled() && doc && doc->url == folder)
                setMessage("Master match stopped.");
            return;
        }
        matchGathered(std::move(*mix), target, progress, cancel);
    });
}

void AppModel::matchGathered(MixAudio mix, RuruvavOzed::LoudnessTarget target, std::function<void(double)> progress,
                             std::shared_ptr<RuruvavOzed::RenderCancel> cancel)
{
    struct Outcome {
        std::optional<MasterModel::Match> match; // none when stopped or failed
        std::string failure;
    };
    const std::filesystem::path folder = doc->url;
    inBackground<Outcome>(
        this,
        [song = doc->song, mix = std::move(mix), target = std::move(target), folder, progress, cancel]() {
            Outcome outcome;
            try {
                // The mix waits on disk in the song's folder between the sum and the passes.
                outcome.match = Exporter::matchSong(song, mix.length, mix.audio, target, folder, progress, cancel.get());
            } catch (const std::exception& error) {
                outcome.failure = error.what();
            }
            return outcome;
        },
        [this, folder, cancel](Outcome outcome) {
            setBusy(std::nullopt);
            // The gain belongs to the song it was measured for; another song open by now keeps its own.
            if (!doc || doc->url != folder)
                return;
            if (!outcome.match || cancel->isCancelled()) {
                setMessage(cancel->isCancelled() ? std::string("Master match stopped.") : "\u26a0\ufe0e " + outcome.failure);
                return;
            }
            const MasterModel::Match& result = *outcome.match;
            Master matched = doc->song.masterBus();
            matched.on = true;
            matched.gain = result.gain;
            setMaster(matched); // normalizes, stores and runs songChanged
            if (!result.integratedLUFS) {
                setMessage("The mix is silent \u2014 nothing to match.");
                return;
            }
            const std::string peak =
                result.truePeakDBTP ? LoudnessTarget::number(*result.truePeakDBTP, 1, true) : std::string("\u2014");
            setMessage("Master gain " + Master::dbText(doc->song.masterBus().gain) + ": the mix lands at " +
                       LoudnessTarget::number(*result.integratedLUFS, 1, true) + " LUFS, true peak " + peak + " dBTP.");
        },
        &busyJobs_);
}

} // namespace OxbaneStudio

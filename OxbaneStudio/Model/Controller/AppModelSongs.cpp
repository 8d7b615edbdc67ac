// Song documents: new, open, load, the change path with its debounced save, saving, closing with
// the orphan sweep, and what goes to the engine.

#include "OxbaneStudio/Model/Controller/AppModel.h"

#include "OxbaneStudio/Model/Controller/Background.h"
#include "OxbaneStudio/Model/Controller/OrphanAudio.h"
#include "Platform/Settings/PathSetting.h"
#include "Platform/Settings/SettingsStore.h"
#include "RuruvavOzed/Song/AtomicFile.h"
#include "RuruvavOzed/Song/SongFileError.h"
#include "RuruvavOzed/Song/TempoGrid.h"

#include <QPointer>
#include <QTimer>

#include <algorithm>

namespace OxbaneStudio {

using namespace RuruvavOzed;
namespace fs = std::filesystem;

namespace {

std::string folderExtension()
{
    std::string extension(1, '.');
    return extension += SongDocument::folderExtension;
}

} // namespace

void AppModel::newSong()
{
    if (!window.savePanel)
        return;
    const auto chosen = window.savePanel({"New Song", "Create", "Song name:", "Untitled"});
    if (!chosen)
        return;
    fs::path folder = *chosen;
    const std::string name = folder.stem().string();
    if (folder.extension().string() != folderExtension())
        folder.replace_extension(folderExtension());
    // A song being read for an earlier click is no longer wanted.
    ++songOpening_.asked;
    try {
        SongDocument document = createSong(folder, name);
        load(std::move(document), true);
    } catch (const std::exception& error) {
        setMessage(std::string("Could not create the song: ") + error.what());
    }
}

void AppModel::openSong()
{
    if (!window.openPanel)
        return;
    // Among the songs: the folder that holds the song opened last, not wherever a file was last
    // chosen (a take's folder, an attachment's); with none yet, the window's choice (the music folder).
    const fs::path songs = recents.empty() ? fs::path() : fs::path(recents.front()).parent_path();
    if (const auto chosen = window.openPanel({"Open Song", "Choose a .talvek song folder", songs}))
        beginOpenSong(*chosen, OpenAsked::openPanel);
}

void AppModel::openSong(const fs::path& folder)
{
    ++songOpening_.asked;
    // A song this studio holds, open or still closing, is read once its owner has ended: song.json
    // then holds what the close wrote.
    if (const auto identity = SongLock::identity(folder))
        if (SongOwner* owner = songs_.of(*identity)) {
            if (owner == songs_.open.get())
                closeSong();
            owner->finish();
        }
    opened(folder, SongRead::of(folder, {}));
}

void AppModel::beginOpenSong(const fs::path& folder, OpenAsked where)
{
    if (openingSong() == folder)
        return;
    const uint64_t asked = ++songOpening_.asked;
    ++songOpening_.reading;
    songOpening_.newest = {asked, folder};
    songOpening_.where = where;
    emit changed();
    readElsewhere(folder, asked);
}

std::optional<fs::path> AppModel::openingSong() const
{
    // An open or a new song asked for since has put this one aside.
    if (songOpening_.reading == 0 || songOpening_.newest.first != songOpening_.asked)
        return std::nullopt;
    return songOpening_.newest.second;
}

void AppModel::readElsewhere(const fs::path& folder, std::uint64_t asked)
{
    // An owner whose lock is still being taken (a song just made) or could not be had knows its song
    // by its folder alone: the worker looks at that folder, so the song is this studio's all the same.
    SongRead::Held held;
    for (const SongOwner* owner : songs_.all()) {
        if (const auto identity = owner->identity())
            held.identities.push_back(*identity);
        else
            held.folders.push_back(owner->folder());
    }
    // song.json, the takes' files it names, the exports' leftovers and the lock's file may sit on a
    // slow disk.
    inBackground<SongRead>(
        this, [folder, held] { return SongRead::of(folder, held); },
        [this, folder, asked](SongRead read) {
            if (asked != songOpening_.asked) {
                --songOpening_.reading;
                emit changed();
                return;
            }
            if (read.heldHere) {
                // The song is this studio's: it is read again once its owner has ended, its close's
                // write in song.json, the studio showing "Opening…" meanwhile.
                SongOwner* owner = read.identity ? songs_.of(*read.identity) : nullptr;
                if (!owner && read.heldBy) {
                    const std::vector<SongOwner*> all = songs_.all();
                    const auto known = std::find_if(all.begin(), all.end(),
                                                    [&](const SongOwner* o) { return o->folder() == *read.heldBy; });
                    owner = known == all.end() ? nullptr : *known;
                }
                if (owner && owner == songs_.open.get())
                    closeSong();
                if (owner && !owner->ended()) {
                    owner->whenEnded([this, folder, asked] { readElsewhere(folder, asked); });
                    return;
                }
                readElsewhere(folder, asked);
                return;
            }
            --songOpening_.reading;
            opened(folder, std::move(read));
        });
}

void AppModel::opened(const fs::path& folder, SongRead read)
{
    if (read.locked == SongLock::Outcome::heldElsewhere) {
        setMessage(folder.filename().string() + " is already open in another Oxbane Studio (a song opens in one studio at a time).");
        return;
    }
    if (!read.document) {
        if (read.takeError) {
            // A song folder after all: it stays in the recent list, to be opened once its take is mended.
            setMessage(*read.takeError);
            return;
        }
        notASongFolder(folder);
        return;
    }
    try {
        load(std::move(*read.document), false, std::move(read.lock), std::move(read.bytes), read.seen);
    } catch (const std::exception& error) {
        // What could not be laid out for the engine leaves no song half open.
        closeSong();
        setMessage(folder.filename().string() + " could not be opened: " + error.what());
        return;
    }
    // What the song file refused or cannot play is said once, on the status line.
    if (!read.notices.empty()) {
        std::string text = message;
        for (const std::string& notice : read.notices)
            text += (text.empty() ? "" : " ") + notice;
        setMessage(text);
    }
}

void AppModel::notASongFolder(const fs::path& folder)
{
    const std::string path = folder.string();
    recents.erase(std::remove(recents.begin(), recents.end(), path), recents.end());
    writeRecents();
    message = folder.filename().string() + " is not a song folder (no readable song.json).";
    emit changed();
}

SongDocument AppModel::createSong(const fs::path& folder, const std::string& name)
{
    // A song already there keeps its takes: creating over it would orphan them.
    std::error_code error;
    if (fs::symlink_status(folder / "song.json", error).type() != fs::file_type::not_found)
        throw SongFileError(SongFileError::Kind::folder,
                            folder.filename().string() + " already holds a song; open it instead.");
    // Its song.json is written by the save its load makes, off the window's thread.
    SongDocument document = SongDocument::made(folder, name);
    const Platform::Settings::SettingsStore& settings = Platform::Settings::SettingsStore::shared();
    if (settings.contains("defaultCountInBars"))
        document.song.countInBars = settings.value("defaultCountInBars").toLongLong();
    if (settings.contains("defaultClickLevel"))
        document.song.clickLevel = settings.value("defaultClickLevel").toDouble();
    if (const auto sound = clickSoundFromId(settings.value("defaultClickSound").toString().toStdString()))
        document.song.clickSound = *sound;
    document.song.normalize();
    return document;
}

void AppModel::load(SongDocument document, bool isNew, std::optional<SongLock> lock, std::optional<std::string> written,
                    std::optional<FileIdentity> seen)
{
    closeSong();
    listening = false;
    doc = std::move(document);
    ++songOpening_.loads;
    // A song just made, or loaded by a caller that tried no lock, is locked by its first write.
    songs_.open = ownSong(doc->url, std::move(lock));
    cache = std::make_shared<TakeCounts>();
    saidOnce_.clear();
    heard.clear();
    heardFiles.clear();
    wetCache.clear();
    dryRenders.clear();
    pendingSwap.clear();
    staleBoardTracks.clear();
    lackingPlugIns.clear();
    rendering.clear();
    forgetRenders();
    doc->song.followBoards(myBoards);
    lastTouched.reset();
    selectedChunk.reset();
    history.clear();
    dismissedInputs.clear();
    offeredInputs.clear();
    autoRowsAtTick = isNew ? std::optional<int>(tick + 40) : std::nullopt;
    section = StudioSection::tracks;
    live->publishPlayhead(0);
    // What the settings file's trouble said stays: it is about the studio, not the song before,
    // and a song opened at the start would otherwise take it off the line before anyone read it.
    if (message != Platform::Settings::SettingsStore::shared().problem().toStdString())
        message.clear();
    emit changed();

    openDevice(); // an open device brings every track to the engine
    if (!device)
        rebuild(trackIDs());

    const std::string path = doc->url.string();
    recents.erase(std::remove(recents.begin(), recents.end(), path), recents.end());
    recents.insert(recents.begin(), path);
    if (recents.size() > size_t(maxRecents))
        recents.resize(size_t(maxRecents));
    writeRecents();

    // A song opened as this studio wrote it is not written again: that save, at every open, waited
    // for the disk on the window's thread. What the file holds is noted as written, so the save below
    // writes only a song that encodes otherwise (one from an older file, or changed as it came in).
    if (!isNew && written)
        songs_.open->noteWritten(doc->jsonURL(), std::move(*written), seen);
    saveNow();

    QPointer<AppModel> self(this);
    pendingWork_.focus = clock_->after(0.3, [self] {
        if (self)
            self->releaseFocus();
    });
}

void AppModel::closeSong()
{
    if (!doc)
        return;
    stop();
    cancelFloorMeasurement();
    if (pendingWork_.board) {
        pendingWork_.board->cancel();
        pendingWork_.board.reset();
    }
    // What waited for the takes of this song waits no more.
    recording_.afterTakes.clear();
    // A take still being finished is in no take list yet: the song as closed is kept for the takes to
    // join, one copy for them all, and their files are no orphans.
    const bool finishing = !songOwner().finishing.empty();
    if (finishing)
        songs_.open->closedSong = *doc;
    // Files are swept only once the song's save has landed: until then song.json on disk may still
    // name takes that the song in memory has let go.
    saveNow(!finishing);
    SongOwner* closing = songs_.open.get();
    songs_.closing.push_back(std::move(songs_.open));
    history.clear();
    for (int slot = 0; slot < AudioEngine::tracks; ++slot) {
        engine.setTrackAudio(slot, nullptr);
        for (const RideParam param : {RideParam::level, RideParam::pan, RideParam::room, RideParam::plate})
            engine.setTrackRides(slot, param, {});
    }
    pushedRides_.clear();
    pushedRidesKnown_.clear();
    closeDevice();
    device.reset();
    doc.reset();
    selectedChunk.reset();
    if (section == StudioSection::tuner)
        showTuner();
    else
        section = StudioSection::songs;
    overviews.assign(16, {});
    rendering.clear();
    forgetRenders();
    heard.clear();
    heardFiles.clear();
    wetCache.clear();
    dryRenders.clear();
    pendingSwap.clear();
    staleBoardTracks.clear();
    lackingPlugIns.clear();
    emit changed();
    // Its lock goes once its last write and takes are in: at once when none is on its way.
    closing->close();
}

std::unique_ptr<SongOwner> AppModel::ownSong(const fs::path& folder, std::optional<SongLock> lock)
{
    return std::make_unique<SongOwner>(
        folder, std::move(lock), [this](const SongOwner::Outcome& outcome) { songWritten(outcome); },
        [this] {
            // Not from inside the owner's own end.
            QTimer::singleShot(0, this, [this] {
                std::erase_if(songs_.closing, [](const auto& owner) { return owner->ended(); });
            });
        });
}

SongOwner& AppModel::songOwner()
{
    if (!songs_.open || songs_.open->folder() != doc->url) {
        if (songs_.open) {
            songs_.closing.push_back(std::move(songs_.open));
            songs_.closing.back()->close();
        }
        songs_.open = ownSong(doc->url, std::nullopt);
    }
    return *songs_.open;
}

bool AppModel::takesFinishing() const { return songs_.takesFinishing(); }

Song AppModel::SongBinding::get() const
{
    return model->doc ? model->doc->song : Song("", 1);
}

void AppModel::SongBinding::set(Song value) const
{
    if (!model->doc || value == model->doc->song)
        return;
    value.normalize();
    model->doc->song = std::move(value);
    model->songChanged();
}

void AppModel::songChanged()
{
    pushParams();
    updateTimeline();
    emit changed();
    QPointer<AppModel> self(this);
    if (pendingWork_.save)
        pendingWork_.save->cancel();
    pendingWork_.save = clock_->after(saveDelay, [self] {
        if (self)
            self->saveNow();
    });
}

void AppModel::saveNow(bool sweep)
{
    if (pendingWork_.save) {
        pendingWork_.save->cancel();
        pendingWork_.save.reset();
    }
    if (memoryDirty)
        writeInputs();
    if (!doc)
        return;
    songOwner().save(*doc, sweep);
}

void AppModel::songWritten(const SongOwner::Outcome& outcome)
{
    if (!outcome.ok)
        setMessage("Could not save song.json: " + outcome.error);
    else if (outcome.movedAside)
        setMessage("⚠︎ song.json could not be read back and was kept as " + outcome.movedAside->filename().string() + ".");
}

void AppModel::waitForWrites()
{
    if (studioWrites_.inputs)
        studioWrites_.inputs->finish();
    if (studioWrites_.latency)
        studioWrites_.latency->finish();
    // A closed song's owner may end in its finish, and then leaves the list.
    for (const auto& owner : songs_.closing)
        owner->finish();
    if (songs_.open)
        songs_.open->finish();
    lastUsed_.finish();
}

void AppModel::resyncTracks()
{
    if (!doc)
        return;
    rebuild(trackIDs());
    for (size_t slot = doc->song.tracks.size(); slot < size_t(AudioEngine::tracks); ++slot) {
        engine.setTrackAudio(int(slot), nullptr);
        overviews[slot] = {};
    }
    for (auto it = heard.begin(); it != heard.end();)
        it = doc->song.track(it->first) ? std::next(it) : heard.erase(it);
    for (auto it = heardFiles.begin(); it != heardFiles.end();)
        it = doc->song.track(it->first) ? std::next(it) : heardFiles.erase(it);
    emit changed();
}

void AppModel::pushParams()
{
    if (!doc)
        return;
    const Song& song = doc->song;
    engine.setGrid(song.grid());
    engine.setClick(song.clickOn, song.clickLevel, int32_t(song.clickOutput));
    engine.setClickSound(song.clickSound);
    engine.setMusicOutput(int32_t(song.musicOutput));

    const bool anySolo = std::any_of(song.tracks.begin(), song.tracks.end(), [](const Track& t) { return t.solo; });
    for (size_t i = 0; i < song.tracks.size(); ++i) {
        const Track& track = song.tracks[i];
        const int slot = int(i);
        const bool audible = !track.muted && (!anySolo || track.solo);
        const double gain = !audible || (isRecording && track.armed) ? 0.0 : track.level;
        engine.setTrackGain(slot, gain);
        engine.setTrackPan(slot, track.pan);
        engine.setSend(slot, ReturnKind::room, track.room);
        engine.setSend(slot, ReturnKind::plate, track.plate);
        static const std::optional<Rides> noRides;
        const std::optional<Rides>& rides = song.ridesOn ? track.rides : noRides;
        const auto pushed = pushedRides_.find(slot);
        if (pushed == pushedRides_.end() || pushed->second != rides || !pushedRidesKnown_.count(slot)) {
            for (const RideParam param : {RideParam::level, RideParam::pan, RideParam::room, RideParam::plate})
                engine.setTrackRides(slot, param, rides ? track.ride(param) : RidePoints{});
            pushedRides_[slot] = rides;
            pushedRidesKnown_.insert(slot);
        }
    }
    for (int slot = int(song.tracks.size()); slot < AudioEngine::tracks; ++slot) {
        if (!pushedRides_.count(slot))
            continue;
        for (const RideParam param : {RideParam::level, RideParam::pan, RideParam::room, RideParam::plate})
            engine.setTrackRides(slot, param, {});
        pushedRides_.erase(slot);
    }
    engine.setReturn(song.returnBus(ReturnKind::room));
    engine.setReturn(song.returnBus(ReturnKind::plate));
    engine.setMaster(song.masterBus());
    const bool drumBusOn = song.drumBus().on;
    for (size_t i = 0; i < song.tracks.size(); ++i)
        engine.setTrackBus(int32_t(i), drumBusOn && song.tracks[i].effectiveRole().isDrum());
    engine.setDrumBus(song.drumBus());
}

void AppModel::updateTimeline()
{
    if (!doc)
        return;
    const TempoGrid grid = doc->song.grid();
    const std::int64_t end = doc->song.contentEnd();
    const std::int64_t e = grid.barIndex(end > 0 ? end - 1 : 0);
    const std::int64_t p = grid.barIndex(live->playhead);
    const std::int64_t m = std::max(e + 9, p + 5);
    const int bars = m <= 32 ? 32 : int((m + 7) / 8 * 8);
    publish(&AppModel::timelineBars, bars);
}

std::vector<std::int64_t> AppModel::trackIDs() const
{
    std::vector<std::int64_t> ids;
    if (doc)
        for (const Track& track : doc->song.tracks)
            ids.push_back(track.id);
    return ids;
}

void AppModel::writeRecents()
{
    QList<QByteArray> paths;
    for (const std::string& path : recents)
        paths << QByteArray::fromStdString(path);
    Platform::Settings::SettingsStore::shared().setValue("recentSongs", Platform::Settings::PathSetting::ofList(paths));
}

} // namespace OxbaneStudio

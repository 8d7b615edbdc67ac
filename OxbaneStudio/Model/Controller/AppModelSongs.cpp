// Song documents: new, open, load, the change path with its debounced save, saving, closing with
// the orphan sweep, and what goes to the engine.

#include "OxbaneStudio/Model/Controller/AppModel.h"

#include "OxbaneStudio/Model/Controller/Background.h"
#include "OxbaneStudio/Model/Controller/OrphanAudio.h"
#include "Platform/Settings/SettingsStore.h"
#include "RuruvavOzed/Song/AtomicFile.h"
#include "RuruvavOzed/Song/SongFileError.h"
#include "RuruvavOzed/Song/TempoGrid.h"

#include <QPointer>
#include <QTimer>
#include <QStringList>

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
    ++songsAsked_;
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
    if (const auto chosen = window.openPanel({"Open Song", "Choose a .talvek song folder"}))
        beginOpenSong(*chosen);
}

void AppModel::openSong(const fs::path& folder)
{
    ++songsAsked_;
    opened(folder, readSong(folder));
}

void AppModel::beginOpenSong(const fs::path& folder)
{
    const uint64_t asked = ++songsAsked_;
    ++songsReading_;
    emit changed();
    // song.json, the takes' files it names and the exports' leftovers may sit on a slow disk.
    inBackground<SongRead>(
        this, [folder] { return readSong(folder); },
        [this, folder, asked](SongRead read) {
            --songsReading_;
            if (asked == songsAsked_)
                opened(folder, std::move(read));
            else
                emit changed();
        });
}

AppModel::SongRead AppModel::readSong(const fs::path& folder)
{
    SongRead read;
    try {
        read.document = SongDocument::open(folder, &read.notices, &read.bytes);
    } catch (const SongFileError& error) {
        if (error.kind() == SongFileError::Kind::take)
            read.takeError = error.what();
    } catch (const std::exception&) {
    }
    return read;
}

void AppModel::opened(const fs::path& folder, SongRead read)
{
    // A song opens in one studio at a time: two studios on one song would each save song.json in
    // turn, and the later save would put back what the other had changed.
    SongLock lock;
    const bool reopening = songLock_.holds(folder);
    if (reopening) {
        lock = std::move(songLock_);
    } else if (lock.take(folder) == SongLock::Outcome::heldElsewhere) {
        setMessage(folder.filename().string() + " is already open in another Oxbane Studio (a song opens in one studio at a time).");
        return;
    }
    if (!read.document) {
        if (reopening)
            songLock_ = std::move(lock);
        if (read.takeError) {
            // A song folder after all: it stays in the recent list, to be opened once its take is mended.
            setMessage(*read.takeError);
            return;
        }
        notASongFolder(folder);
        return;
    }
    try {
        load(std::move(*read.document), false, std::move(lock), std::move(read.bytes));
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

void AppModel::load(SongDocument document, bool isNew, SongLock lock, std::optional<std::string> written)
{
    closeSong();
    listening = false;
    doc = std::move(document);
    ++songOpens_;
    // A song just made, or loaded by a caller that took no lock, is held from here on; should
    // another studio have taken it in the moment since it was made, this one still loads it.
    songLock_ = std::move(lock);
    if (!songLock_.held())
        songLock_.take(doc->url);
    cache = TakeCache();
    heard.clear();
    heardFiles.clear();
    wetCache.clear();
    pendingSwap.clear();
    staleBoardTracks.clear();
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
        noteWritten(doc->jsonURL(), std::move(*written));
    else if (!isNew)
        written_.reset();
    saveNow();

    QPointer<AppModel> self(this);
    focusWork_ = clock_->after(0.3, [self] {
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
    if (boardWork_) {
        boardWork_->cancel();
        boardWork_.reset();
    }
    // What waited for the takes of this song waits no more.
    afterTakes_.clear();
    // A take still being finished is in no take list yet: the song as closed is kept for it to join,
    // and its files are no orphans.
    bool finishing = false;
    for (TakesFinishing& f : finishing_)
        if (f.song == doc->url) {
            f.closed = *doc;
            finishing = true;
        }
    // Files are swept only once the song's save has landed: until then song.json on disk may still
    // name takes that the song in memory has let go.
    saveNow(!finishing);
    if (songWrites_)
        closedSongWrites_.push_back(std::move(songWrites_));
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
    songLock_.release();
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
    pendingSwap.clear();
    staleBoardTracks.clear();
    emit changed();
}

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
    if (saveWork_)
        saveWork_->cancel();
    saveWork_ = clock_->after(saveDelay, [self] {
        if (self)
            self->saveNow();
    });
}

void AppModel::saveNow(bool sweep)
{
    if (saveWork_) {
        saveWork_->cancel();
        saveWork_.reset();
    }
    if (memoryDirty)
        writeInputs();
    if (!doc)
        return;
    if (!songWrites_)
        songWrites_ = std::make_unique<SongWrites>([this](SongWrites& writes, bool ok) { songWritten(writes, ok); });
    // A song that song.json already holds as this studio wrote it is not written again: on a busy
    // disk a write and its rename take seconds, and a quit waits for them. (One that does not encode
    // is left to the save, which says why.)
    std::string bytes;
    try {
        bytes = doc->song.encode();
    } catch (const std::exception&) {
        bytes.clear();
    }
    bool held = false;
    const bool onItsWay = songWrites_->queue.pending();
    if (bytes.empty()) {
    } else if (!onItsWay) {
        held = alreadyWritten(bytes);
    } else if (const auto& newest = songWrites_->newest; newest && newest->file == doc->jsonURL() && newest->bytes == bytes) {
        // The write on its way holds the song: it is, or will be, the file, unless another program
        // replaced the file since it landed.
        std::lock_guard lock(newest->mutex);
        held = !newest->landed || stillStands(newest->file, newest->time, newest->size);
    }
    // The sweep lists the audio folder, which may sit on a slow disk: the write's job does it. Only a
    // song being closed is swept, so the take cache, which goes with it, need forget nothing.
    if (held && !sweep)
        return;
    auto save = std::make_shared<SongWrites::Save>();
    save->file = doc->jsonURL();
    save->bytes = bytes;
    songWrites_->newest = save;
    // A write given stands in for one of the queue not begun yet: a sweep leaves out the song's save
    // only when song.json holds the song as the sweep begins.
    songWrites_->queue.start(songWrite(*doc, save, held, sweep));
}

std::function<bool()> AppModel::songWrite(SongDocument document, std::shared_ptr<SongWrites::Save> save, bool held,
                                          bool sweep)
{
    return [document = std::move(document), save = std::move(save), held, sweep] {
        try {
            bool saves = !held;
            if (held) {
                try {
                    saves = AtomicFile::read(save->file) != save->bytes;
                } catch (const std::exception&) {
                    saves = true;
                }
            }
            if (saves)
                save->movedAside = document.save();
        } catch (const std::exception& error) {
            save->error = error.what();
            return false;
        }
        std::error_code error;
        {
            std::lock_guard lock(save->mutex);
            save->time = fs::last_write_time(save->file, error);
            save->size = error ? 0 : fs::file_size(save->file, error);
            save->landed = !error;
        }
        if (sweep) {
            const fs::path audio = document.audioURL();
            for (const std::string& name : OrphanAudio::find(audio, document.song))
                OrphanAudio::trash(audio / name);
        }
        return true;
    };
}

void AppModel::saveClosed(const SongDocument& document)
{
    // The close's write of the same file may still be on its way: this one goes behind it, on its
    // queue, or on a queue of its own once that one has told its last.
    SongWrites* writes = nullptr;
    for (const auto& closed : closedSongWrites_)
        if (closed->newest && closed->newest->file == document.jsonURL())
            writes = closed.get();
    if (!writes) {
        closedSongWrites_.push_back(std::make_unique<SongWrites>([this](SongWrites& w, bool ok) { songWritten(w, ok); }));
        writes = closedSongWrites_.back().get();
    }
    auto save = std::make_shared<SongWrites::Save>();
    save->file = document.jsonURL();
    try {
        save->bytes = document.song.encode();
    } catch (const std::exception&) {
        save->bytes.clear();
    }
    writes->newest = save;
    writes->queue.start(songWrite(document, save, false, false));
}

void AppModel::songWritten(SongWrites& writes, bool ok)
{
    SongWrites::Save& save = *writes.newest;
    std::lock_guard lock(save.mutex);
    if (!ok) {
        written_.reset();
        setMessage("Could not save song.json: " + save.error);
        return;
    }
    if (save.movedAside)
        setMessage("⚠︎ song.json could not be read back and was kept as " + save.movedAside->filename().string() + ".");
    if (!save.landed || save.bytes.empty())
        written_.reset();
    else
        written_ = Written{save.file, save.bytes, save.time, save.size};
    // A closed song's queue goes once it has told its last write (not from inside its telling).
    if (&writes != songWrites_.get())
        QTimer::singleShot(0, this, [this] {
            std::erase_if(closedSongWrites_, [](const auto& closed) { return !closed->queue.pending(); });
        });
}

void AppModel::waitForWrites()
{
    if (inputWrites_)
        inputWrites_->finish();
    if (latencyWrites_)
        latencyWrites_->finish();
    for (const auto& closed : closedSongWrites_)
        closed->queue.finish();
    if (songWrites_)
        songWrites_->queue.finish();
    lastUsed_.finish();
}

void AppModel::noteWritten(const fs::path& file, std::string bytes)
{
    std::error_code error;
    const auto time = fs::last_write_time(file, error);
    const auto size = error ? 0 : fs::file_size(file, error);
    if (error || bytes.empty())
        written_.reset();
    else
        written_ = Written{file, std::move(bytes), time, size};
}

bool AppModel::alreadyWritten(const std::string& bytes) const
{
    if (!written_ || written_->file != doc->jsonURL() || written_->bytes != bytes)
        return false;
    return stillStands(written_->file, written_->time, written_->size);
}

bool AppModel::stillStands(const fs::path& file, fs::file_time_type time, std::uintmax_t size)
{
    // The file is still the one written, not one another program (or the user) put in its place.
    std::error_code error;
    const auto now = fs::last_write_time(file, error);
    const auto bytes = fs::file_size(file, error);
    return !error && now == time && bytes == size;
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
    QStringList list;
    for (const std::string& path : recents)
        list << QString::fromStdString(path);
    Platform::Settings::SettingsStore::shared().setValue("recentSongs", list);
}

} // namespace OxbaneStudio

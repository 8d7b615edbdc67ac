// The open song's tracks, the transport, recording, printing, export packages and pedal reports,
// as the assistant reads and drives them. Each handler returns at once: the work it starts runs on
// in the studio.
#include "OxbaneStudio/Model/Zorlo/ZorloStudioTools.h"
#include "OxbaneStudio/Model/Zorlo/ZorloToolSteps.h"

#include "RuruvavOzed/Boards/SpacePedal.h"
#include "RuruvavOzed/Export/Exporter.h"
#include "RuruvavOzed/Song/ReturnBus.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

using namespace RuruvavOzed;
using VornAPIKit::JSONValue;

namespace OxbaneStudio {

namespace {

using ZorloSteps::text;

// The shared refusal of the handlers that need an open song. listTracks answers with a note of its
// own instead, because there the lack of a song is a valid result.
const QString noSong = QStringLiteral("No song is open.");

// Room gets the reverb and every other kind the plate, so a further return kind would be listed
// with the plate's name and knobs until it has a branch here.
SpacePedal spacePedal(ReturnKind kind) { return kind == ReturnKind::room ? SpacePedal::reverb : SpacePedal::plate; }

// The knob names come from SpacePedals while the bus holds bare values, so the two are joined by
// position. The level goes out as display text, the knobs as numbers.
JSONValue returnJSON(const ReturnBus &bus)
{
    const auto &names = SpacePedals::knobs(spacePedal(bus.kind));
    JSONValue::Object knobs;
    // Stops at the shorter list: with four names and three values the fourth name is left out,
    // rather than a value read past the end.
    for (size_t i = 0; i < std::min(names.size(), bus.knobs.size()); ++i)
        knobs[text(names[i])] = bus.knobs[i];
    return JSONValue::object({{"bus", text(title(bus.kind))},
                              {"pedal", text(SpacePedals::name(spacePedal(bus.kind)))},
                              {"level", text(Exporter::sendText(bus.level))},
                              {"knobs", JSONValue(std::move(knobs))}});
}

JSONValue listedMaster(const Master &master)
{
    // The target key is written even when the master has none, then with a default JSONValue in
    // place of the text.
    return JSONValue::object({{"on", master.on},
                              {"glue", master.glue},
                              {"attack", master.attack},
                              {"release", master.release},
                              {"low_db", master.low},
                              {"mid_db", master.mid},
                              {"high_db", master.high},
                              {"gain_db", master.gain},
                              {"ceiling_dbtp", master.ceiling},
                              {"target", master.target ? JSONValue(text(*master.target)) : JSONValue()}});
}

} // namespace

// Takes one snapshot of the song and builds the answer from it; the playing and recording flags
// are asked of the surface as the answer is put together. Fader levels and knobs go out as raw
// numbers, pan and sends as the text the Exporter writes.
VornDeviceToolResult ZorloStudioTools::listTracks() const
{
    const std::optional<Song> song = surface->song();
    if (!song) {
        // No open song counts as a success here: the call asks what is there, and a null song with
        // its note is the answer.
        const JSONValue none = JSONValue::object({{"note", QString::fromUtf8("No song is open \u2014 open or create one on the Songs screen.")}, {"song", nullptr}});
        return VornDeviceToolResult::success(ZorloFormat::compact(none), QStringLiteral("no song"));
    }
    JSONValue::Array tracks;
    for (size_t i = 0; i < song->tracks.size(); ++i) {
        const Track &track = song->tracks[i];
        // The track's index and its input are shown one higher than they are held: the track at
        // index 0 with input 0 is listed as number 1, input 1. The number has to stay in step with
        // trackArgument, which accepts track numbers from 1.
        JSONValue::Object object{
            {"number", int64_t(i + 1)},
            {"track", text(track.name)},
            {"input", int64_t(track.input + 1)},
            {"armed", track.armed},
            {"muted", track.muted},
            {"solo", track.solo},
            {"takes", int64_t(song->takesOnTrack(track.id).size())},
            {"level", track.level},
            {"pan", text(Exporter::panText(track.pan))},
            {"room_send", text(Exporter::sendText(track.room))},
            {"plate_send", text(Exporter::sendText(track.plate))},
        };
        // The key is added only when the track has a board, so its absence means there is none.
        if (const std::optional<Board> board = song->board(track.id))
            object["board"] = text(board->name);
        tracks.emplace_back(std::move(object));
    }
    JSONValue::Array returns;
    // Walks allReturnKinds, so a return is listed even when no track sends to it.
    for (ReturnKind kind : allReturnKinds)
        returns.push_back(returnJSON(song->returnBus(kind)));
    const JSONValue object = JSONValue::object({
        {"song", text(song->name)},
        {"bpm", song->bpm},
        {"signature", text(song->signature())},
        {"key", text(song->key)},
        {"count_in_bars", song->countInBars},
        {"sample_rate", song->sampleRate},
        {"playing", surface->isPlaying()},
        {"recording", surface->isRecording()},
        {"tracks", JSONValue(std::move(tracks))},
        {"returns", JSONValue(std::move(returns))},
        {"master", listedMaster(song->masterBus())},
    });
    return VornDeviceToolResult::success(ZorloFormat::compact(object),
                                         text(song->name) + QString::fromUtf8(" \u00b7 ") + ZorloSteps::count(song->tracks.size(), "track", "tracks"));
}

// Arms through the surface and then reports the state found afterwards, not the state asked for.
// Once the checks are passed the answer is a success either way, and the armed field tells which
// it was.
VornDeviceToolResult ZorloStudioTools::armTrack(const QString &name, bool additive) const
{
    const std::optional<Song> song = surface->song();
    if (!song)
        return VornDeviceToolResult::failure(noSong);
    const std::optional<Track> found = track(name, *song);
    if (!found) {
        QStringList names;
        for (const Track &each : song->tracks)
            names.append(text(each.name));
        // Lists the valid names so that the caller can try again without another call. The asked
        // name goes through echoed because it can be of any length.
        return VornDeviceToolResult::failure("No track '" + ZorloSteps::echoed(name) + "'. The tracks: " + names.join(QStringLiteral(", ")) + ".");
    }
    if (surface->isRecording())
        return VornDeviceToolResult::failure(QString::fromUtf8("A take is being recorded \u2014 stop first."));
    surface->arm(found->id, additive);
    // What the controller really did: it may refuse or move the track to a free input.
    bool armed = false;
    // The song held above was taken before arm and would still show the old flag, so it is fetched
    // again and the track found by its id. If the song or the track is gone by now, armed stays
    // false.
    if (const std::optional<Song> after = surface->song())
        if (const Track *now = after->track(found->id))
            armed = now->armed;
    return VornDeviceToolResult::success(ZorloFormat::compact(JSONValue::object({{"track", text(found->name)}, {"armed", armed}})),
                                         armed ? QStringLiteral("armed") : QStringLiteral("disarmed"));
}

// Matches play and stop by their exact names; any other action goes to the start of the song, so a
// new action needs its own branch above that last step.
VornDeviceToolResult ZorloStudioTools::transport(const QString &action) const
{
    if (!surface->song())
        return VornDeviceToolResult::failure(noSong);
    if (action == QLatin1String("play")) {
        // Answers without calling play again, so a repeated request leaves the running transport
        // alone.
        if (surface->isPlaying())
            return VornDeviceToolResult::success(QStringLiteral("Already playing."), QStringLiteral("playing"));
        const std::optional<std::string> reason = surface->play();
        // "Playing." only when the transport really runs: a device that failed to start says why.
        if (!surface->isPlaying())
            return VornDeviceToolResult::failure(reason ? text(*reason) : QStringLiteral("Playback did not start."));
        return VornDeviceToolResult::success(QStringLiteral("Playing."), QStringLiteral("playing"));
    }
    if (action == QLatin1String("stop")) {
        surface->stop();
        return VornDeviceToolResult::success(QStringLiteral("Stopped."), QStringLiteral("stopped"));
    }
    surface->toStart();
    return VornDeviceToolResult::success(QStringLiteral("At bar 1."), QStringLiteral("bar 1"));
}

// A coroutine, as the surface's record is itself awaited. The answer waits for that result: a
// returned string is the reason recording did not start, no value means that it did.
QCoro::Task<VornDeviceToolResult> ZorloStudioTools::record() const
{
    // Copied into the coroutine's frame because the object behind this may be destroyed while the
    // coroutine is suspended. Code after the co_await must go through tools, not this.
    const ZorloStudioTools tools = *this;
    if (!tools.surface->song())
        co_return VornDeviceToolResult::failure(noSong);
    if (tools.surface->isPlaying())
        co_return VornDeviceToolResult::failure(QString::fromUtf8("The transport is running \u2014 stop first."));
    auto starting = tools.surface->record();
    if (const std::optional<std::string> reason = co_await starting)
        co_return VornDeviceToolResult::failure(text(*reason));
    co_return VornDeviceToolResult::success(QStringLiteral("Recording from the playhead's bar on the armed tracks."), QStringLiteral("recording"));
}

// Checks song, track, board and takes in that order, so the answer names the first thing missing.
// A success means the surface accepted the print, not that the new take is finished.
VornDeviceToolResult ZorloStudioTools::bounce(const QString &name) const
{
    const std::optional<Song> song = surface->song();
    if (!song)
        return VornDeviceToolResult::failure(noSong);
    const std::optional<Track> found = track(name, *song);
    if (!found)
        return VornDeviceToolResult::failure("No track '" + ZorloSteps::echoed(name) + "'.");
    const std::optional<Board> board = song->board(found->id);
    // A board with nothing in sounding() is refused like a missing one: neither gives the print
    // anything to run the takes through.
    if (!board || board->sounding().empty())
        return VornDeviceToolResult::failure(text(found->name) + QString::fromUtf8(" plays no board \u2014 nothing to print."));
    // Looks at this track's takes alone; exportPackage is content with a take anywhere in the
    // song.
    if (song->takesOnTrack(found->id).empty())
        return VornDeviceToolResult::failure("Nothing is recorded on " + text(found->name) + " yet.");
    if (const std::optional<std::string> reason = surface->bounce(found->id))
        return VornDeviceToolResult::failure(text(*reason));
    return VornDeviceToolResult::success("Printing " + text(found->name) + " through " + text(board->name) + " as a new take.",
                                         QStringLiteral("printing"));
}

VornDeviceToolResult ZorloStudioTools::exportPackage() const
{
    const std::optional<Song> song = surface->song();
    if (!song)
        return VornDeviceToolResult::failure(noSong);
    if (song->takes.empty())
        return VornDeviceToolResult::failure(QString::fromUtf8("Nothing is recorded yet \u2014 a package needs at least one take."));
    // No value means the export was accepted; a string is the reason it was not and is passed on
    // as it stands.
    if (const std::optional<std::string> reason = surface->exportPackage())
        return VornDeviceToolResult::failure(text(*reason));
    return VornDeviceToolResult::success(
        QString::fromUtf8("Exporting \u2014 the package (the Live Set, the click, every track, the reference mix, the tempo MIDI file, "
                          "SONG.txt) lands zipped in the song's exports folder."),
        QStringLiteral("package"));
}

VornDeviceToolResult ZorloStudioTools::listExports() const
{
    // Without a song the folder is not asked for, and a song that has no folder ends in the same
    // answer.
    const std::optional<std::filesystem::path> folder = surface->song() ? surface->exportsFolder() : std::nullopt;
    if (!folder)
        return VornDeviceToolResult::failure(noSong);
    const QString path = text(folder->string());
    // A folder that is not there yet lists nothing; hidden entries are left out.
    QFileInfoList entries = QDir(path).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System, QDir::NoSort);
    entries.erase(std::remove_if(entries.begin(), entries.end(), [](const QFileInfo &entry) { return entry.fileName().startsWith(u'.'); }),
                  entries.end());
    // Newest first. An entry without a valid time gets the smallest number and sorts last, and
    // equal times keep the order they were listed in: times of 3000, none and 5000 come out as
    // 5000, 3000, none.
    std::stable_sort(entries.begin(), entries.end(), [](const QFileInfo &a, const QFileInfo &b) {
        const QDateTime left = a.lastModified(), right = b.lastModified();
        return (left.isValid() ? left.toMSecsSinceEpoch() : LLONG_MIN) > (right.isValid() ? right.toMSecsSinceEpoch() : LLONG_MIN);
    });
    QStringList names;
    for (const QFileInfo &entry : entries) {
        // The cut comes after the sort, so it is the newest 40 that stay.
        if (names.size() == 40)
            break;
        names.append(entry.fileName());
    }
    // Counts the names kept, not the entries found: a folder with 55 entries answers "40
    // packages".
    const size_t kept = size_t(names.size());
    return VornDeviceToolResult::success(ZorloFormat::compact(JSONValue::object({{"folder", path}, {"packages", JSONValue(names)}})),
                                         ZorloSteps::count(kept, "package", "packages"));
}

// Each step needs the one before it: a pedal by that name, its capture, then a path to the report.
// Only then is the file opened.
VornDeviceToolResult ZorloStudioTools::openReport(const QString &name) const
{
    const std::optional<Pedal> found = pedal(name, std::nullopt);
    if (!found)
        return VornDeviceToolResult::failure("No pedal named '" + ZorloSteps::echoed(name) + "'.");
    if (!found->capture)
        return VornDeviceToolResult::failure(text(found->name) + " was not captured from hardware, so it has no report.");
    const std::optional<std::filesystem::path> report = surface->reportURL(*found);
    // No path is taken to mean that the capture was not analysed yet, so the answer names the tool
    // that writes the report.
    if (!report)
        return VornDeviceToolResult::failure(text(found->name) + QString::fromUtf8(" has not been analysed yet \u2014 make_playable writes the report."));
    const QString path = text(report->string());
    if (!surface->openFile(*report))
        return VornDeviceToolResult::failure("Could not open " + path);
    return VornDeviceToolResult::success("Opened " + path, QStringLiteral("opened"));
}

// Makes the same pedal and capture checks as openReport, then hands the pedal to the surface for
// fitting. The answer goes out once the fitting is accepted; the knobs and the sound come later.
VornDeviceToolResult ZorloStudioTools::makePlayable(const QString &name) const
{
    const std::optional<Pedal> found = pedal(name, std::nullopt);
    if (!found)
        return VornDeviceToolResult::failure("No pedal named '" + ZorloSteps::echoed(name) + "'.");
    if (!found->capture)
        return VornDeviceToolResult::failure(text(found->name) + QString::fromUtf8(" was not captured from hardware \u2014 only a capture is fitted."));
    if (const std::optional<std::string> reason = surface->makePlayable(*found))
        return VornDeviceToolResult::failure(text(*reason));
    return VornDeviceToolResult::success(
        "Fitting " + text(found->name) + QString::fromUtf8(" \u2014 the card on the board gets knobs and makes sound when it is done (about a minute)."),
        QStringLiteral("fitting"));
}

} // namespace OxbaneStudio

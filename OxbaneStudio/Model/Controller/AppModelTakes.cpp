// Take edits: select the chunk under a click, split the take under the playhead, delete one chunk,
// the newest take or a track's takes, remove a track. Each edit is one undo step; no edit deletes a
// file, so undo brings a take back with its audio (the files go to the trash when the song closes).

#include "OxbaneStudio/Model/Controller/AppModel.h"

#include "RuruvavOzed/Song/TempoGrid.h"

#include <algorithm>

namespace OxbaneStudio {

using namespace RuruvavOzed;

namespace {

// Carries out the edits that split, select and remove takes, and removes whole tracks. An edit
// first checks that a song is open and the transport is stopped, then calls remember() before it
// touches the song, because the undo step has to hold the state from before the change. Deletions
// then drop a selection that pointed at what went, rebuild the affected track, report the change
// and save at once. deleteTakes and removeTrack ask the user first and share trashTakes for the
// removal. Clicks set lastTouched and selectedChunk, which the later split and the Delete key work
// from.
std::string trackName(const Song& song, std::int64_t id)
{
    const Track* track = song.track(id);
    return track ? track->name : "track " + std::to_string(id);
}

std::string plural(std::size_t count) { return count == 1 ? "" : "s"; }

// Starts with a space because it is appended to another sentence. It is used only when the takes
// being deleted are all the takes in the song.
constexpr const char* unlockSentence = " With no takes left, the tempo and signature unlock.";

} // namespace

void AppModel::touch(std::int64_t track)
{
    // splitAtPlayhead falls back on this track when it is called without one, and a recording with
    // nothing armed passes it to trackToArm.
    publish(&AppModel::lastTouched, std::optional<std::int64_t>(track));
}

void AppModel::selectChunk(std::int64_t track, std::int64_t at)
{
    touch(track);
    std::optional<ChunkSelection> chosen;
    // A click left of the song's start counts as sample 0. Where no take lies under the click,
    // chosen stays empty and the publish clears the old selection.
    if (doc)
        if (const auto take = doc->song.take(track, std::max<std::int64_t>(at, 0)))
            chosen = ChunkSelection{track, take->id};
    publish(&AppModel::selectedChunk, chosen);
}

void AppModel::splitAtPlayhead(std::optional<std::int64_t> track)
{
    if (!doc || isPlaying)
        return;
    // The track is chosen in order: the one passed in, the last one touched, then the song's only
    // track. With several tracks and none touched, the user is asked to click one.
    std::optional<std::int64_t> id = track ? track : lastTouched;
    if (!id && doc->song.tracks.size() == 1)
        id = doc->song.tracks.front().id;
    if (!id) {
        setMessage("Click a track first, then split it at the playhead.");
        return;
    }
    const std::string name = trackName(doc->song, *id);
    const std::int64_t at = live->playhead;
    const auto under = doc->song.take(*id, at);
    if (!under) {
        setMessage("Nothing to split on " + name + " at the playhead — move it onto a chunk.");
        return;
    }
    // A split on the take's first sample changes nothing: leave the history as it was.
    if (at <= under->startSample) {
        setMessage("Nothing to split on " + name + " at the playhead — it is on a chunk's edge.");
        return;
    }
    remember("Split");
    const auto second = doc->song.splitTake(*id, at);
    if (!second) {
        setMessage("Nothing to split on " + name + " at the playhead — it is on a chunk's edge.");
        return;
    }
    // The take that splitTake returns becomes the selection, so the Delete key can remove it
    // without another click.
    selectedChunk = ChunkSelection{*id, second->id};
    songChanged();
    const TempoGrid::BarBeat position = doc->song.grid().barBeat(at);
    setMessage("Split " + name + " at bar " + std::to_string(position.bar) + " · " + std::to_string(position.beat) +
               "; click a chunk and press Delete to remove it.");
}

void AppModel::deleteChunk(std::int64_t track, const QUuid& takeID)
{
    if (!doc || isPlaying)
        return;
    const auto& takes = doc->song.takes;
    const auto found = std::find_if(takes.begin(), takes.end(), [&](const Take& t) { return t.id == takeID; });
    if (found == takes.end())
        return;
    // A copy, because removeTake changes the list that found points into, while the message below
    // still needs the start and length.
    const Take take = *found;
    remember("Delete Chunk");
    doc->song.removeTake(takeID);
    // Left in place, the selection would name a take that is no longer in the song, and the Delete
    // key acts on it.
    if (selectedChunk && selectedChunk->take == takeID)
        selectedChunk.reset();
    rebuild({track});
    songChanged();
    saveNow();
    const TempoGrid g = doc->song.grid();
    // The last sample inside the take, not the one after it: a take at 96000 with 96000 samples
    // gives 191999, so a chunk ending on a bar line is not said to reach the next bar. The max
    // keeps an empty take at its own start.
    const std::int64_t last = std::max(take.startSample, take.startSample + take.lengthSamples - 1);
    setMessage("Deleted the chunk of " + trackName(doc->song, track) + " from bar " +
               std::to_string(g.barBeat(take.startSample).bar) + " to bar " + std::to_string(g.barBeat(last).bar) +
               " (Ctrl+Z to undo).");
}

void AppModel::deleteLastTake()
{
    if (!doc || isPlaying || doc->song.takes.empty())
        return;
    remember("Delete Last Take");
    // The removed take is handed back, and its track tells what to rebuild and name.
    const auto take = doc->song.deleteLastTake();
    if (!take)
        return;
    if (selectedChunk && selectedChunk->take == take->id)
        selectedChunk.reset();
    rebuild({take->track});
    songChanged();
    saveNow();
    setMessage("Deleted the last take of " + trackName(doc->song, take->track) + " (Ctrl+Z to undo).");
}

// Expects an open song and a remember() already made by the caller, as it checks neither. That way
// removeTrack can put the takes and the track into one undo step.
void AppModel::trashTakes(std::int64_t onTrack)
{
    doc->song.removeTakes(onTrack);
    if (selectedChunk && selectedChunk->track == onTrack)
        selectedChunk.reset();
    rebuild({onTrack});
    songChanged();
    saveNow();
}

void AppModel::deleteTakes(std::int64_t onTrack)
{
    if (!doc || isPlaying || !doc->song.track(onTrack))
        return;
    // Counted before the removal, since the question and the closing message both need the number.
    const std::size_t count = doc->song.takesOnTrack(onTrack).size();
    if (count == 0)
        return;
    const std::string name = trackName(doc->song, onTrack);
    std::string text = "The track stays. Undo (Ctrl+Z) brings the takes back; the audio files go to the Trash when "
                       "the song is closed.";
    if (count == doc->song.takes.size())
        text += unlockSentence;
    const Alert alert{QString::fromStdString("Delete the " + std::to_string(count) + " take" + plural(count) +
                                             " on “" + name + "”?"),
                      QString::fromStdString(text), "Delete Takes", "Cancel"};
    // With no alert handler set, the answer counts as Cancel. Nothing has been changed up to here,
    // so returning leaves no undo step.
    if (!window.alert || !window.alert(alert))
        return;
    remember("Delete Takes");
    trashTakes(onTrack);
    setMessage("Deleted " + std::to_string(count) + " take" + plural(count) + " on " + name + " (Ctrl+Z to undo).");
}

void AppModel::removeTrack(std::int64_t id)
{
    // The song's last track cannot be removed.
    if (!doc || isPlaying || !doc->song.track(id) || doc->song.tracks.size() < 2)
        return;
    const std::size_t count = doc->song.takesOnTrack(id).size();
    const std::string name = trackName(doc->song, id);
    // Read now, because the track is gone by the time its input is added to dismissedInputs.
    const std::int64_t input = doc->song.track(id)->input;
    if (count > 0) {
        // With 5 takes in the song and 2 on this track, others is 3 and the text says that 3 takes
        // on other tracks keep the tempo locked.
        const std::size_t others = doc->song.takes.size() - count;
        std::string text = "Undo (Ctrl+Z) brings them back; the audio files go to the Trash when the song is closed.";
        text += others == 0 ? std::string(unlockSentence)
                            : " " + std::to_string(others) + " take" + plural(others) +
                                  " on other tracks keep the tempo locked.";
        const Alert alert{QString::fromStdString("Remove “" + name + "” and its " + std::to_string(count) + " take" +
                                                 plural(count) + "?"),
                          QString::fromStdString(text), "Remove Track", "Cancel"};
        if (!window.alert || !window.alert(alert))
            return;
        remember("Remove Track");
        trashTakes(id);
    } else {
        remember("Remove Track");
    }
    if (!doc->song.removeTrack(id))
        return;
    // No new row is offered for the input the removed track used.
    dismissedInputs.insert(input);
    if (lastTouched == id)
        lastTouched.reset();
    resyncTracks();
    songChanged();
    setMessage(count > 0 ? "Removed " + name + " and its " + std::to_string(count) + " take" + plural(count) +
                               " (Ctrl+Z to undo)."
                         : "Removed " + name + " (Ctrl+Z to undo).");
}

} // namespace OxbaneStudio

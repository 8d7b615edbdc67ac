// The song's operations on its track list: adding and removing, rows per input, unique names,
// the track to arm, vocal and drum tracks, and the song's own copies of its boards.

#include "RuruvavOzed/Song/Song.h"

#include <QString>

#include <algorithm>

namespace RuruvavOzed {

namespace {

QString loweredName(const std::string& text) { return QString::fromStdString(text).toLower(); }

bool hasTakes(const Song& song, std::int64_t track)
{
    return std::any_of(song.takes.begin(), song.takes.end(), [&](const Take& take) { return take.track == track; });
}

} // namespace

const Track* Song::track(std::int64_t id) const
{
    const auto it = std::find_if(tracks.begin(), tracks.end(), [&](const Track& t) { return t.id == id; });
    return it == tracks.end() ? nullptr : &*it;
}

// The cast is sound because this overload runs only on a song that is not const. The pointer goes
// stale once tracks are added or removed.
Track* Song::track(std::int64_t id)
{
    return const_cast<Track*>(static_cast<const Song*>(this)->track(id));
}

// Takes the lowest free id and puts the track before the first one with a larger id, so a sorted
// list stays sorted. Tracks 1 and 3 get track 2 between them.
std::optional<Track> Song::addTrack()
{
    if (static_cast<std::int64_t>(tracks.size()) >= trackCount)
        return std::nullopt;
    std::int64_t id = 1;
    while (id <= trackCount && track(id))
        ++id;
    if (id > trackCount)
        return std::nullopt; // only reachable with ids outside 1...16 in a hand-edited file
    Track added(id, "Track " + std::to_string(id));
    const auto at = std::find_if(tracks.begin(), tracks.end(), [&](const Track& t) { return t.id > id; });
    tracks.insert(at, added);
    return added;
}

std::optional<Track> Song::addTrack(std::int64_t input)
{
    auto added = addTrack();
    if (!added)
        return std::nullopt;
    added->input = input;
    // addTrack() returned a copy, so the input must be set on the stored track as well.
    track(added->id)->input = input;
    return added;
}

// The last track stays, and so does one that still has takes, which would otherwise point at an id
// that is gone.
bool Song::canRemoveTrack(std::int64_t id) const
{
    return tracks.size() >= 2 && track(id) && !hasTakes(*this, id);
}

bool Song::removeTrack(std::int64_t id)
{
    if (!canRemoveTrack(id))
        return false;
    tracks.erase(std::find_if(tracks.begin(), tracks.end(), [&](const Track& t) { return t.id == id; }));
    return true;
}

// Replaces the whole track list with one track per input, numbered from 1. It refuses once the
// song has takes, because they refer to tracks by id, and leaves the list alone when no inputs are
// given. Inputs beyond trackCount are dropped.
bool Song::setRows(const std::vector<std::int64_t>& forInputs,
                   const std::function<std::optional<RememberedInput>(std::int64_t)>& remembered)
{
    if (!takes.empty() || forInputs.empty())
        return false;
    const auto count = std::min<std::size_t>(forInputs.size(), static_cast<std::size_t>(trackCount));
    // The rows grow in a copy, so that a remembered name is checked against the new rows and not
    // against the tracks being replaced. Two inputs both remembered as Bass become Bass and Bass
    // 2.
    Song rows = *this;
    rows.tracks.clear();
    for (std::size_t i = 0; i < count; ++i) {
        const auto k = static_cast<std::int64_t>(i) + 1;
        Track row(k, "Track " + std::to_string(k));
        row.input = forInputs[i];
        if (remembered) {
            if (const auto memory = remembered(forInputs[i])) {
                row.name = rows.uniqueTrackName(memory->name, k);
                row.icon = memory->icon;
            }
        }
        rows.tracks.push_back(std::move(row));
    }
    tracks = std::move(rows.tracks);
    return true;
}

// Names that differ only in case count as the same. The track's own name is left out, so giving a
// track the name it already has adds no number.
std::string Song::uniqueTrackName(const std::string& name, std::int64_t forTrack) const
{
    std::vector<QString> taken;
    for (const Track& other : tracks)
        if (other.id != forTrack)
            taken.push_back(loweredName(other.name));
    const auto isFree = [&](const std::string& candidate) {
        return std::find(taken.begin(), taken.end(), loweredName(candidate)) == taken.end();
    };
    if (isFree(name))
        return name;
    // Counting starts at 2, the bare name standing for the first; it ends because only finitely
    // many names are taken.
    for (std::int64_t number = 2;; ++number) {
        const std::string candidate = name + " " + std::to_string(number);
        if (isFree(candidate))
            return candidate;
    }
}

// The rules run from the surest choice down: the only track, the only empty track, the track last
// touched, and then the first empty one. The only track is armed even when it has takes.
Song::ArmChoice Song::trackToArm(std::optional<std::int64_t> lastTouched) const
{
    if (tracks.size() == 1)
        return ArmChoice::arm(tracks.front().id);
    std::vector<std::int64_t> empty;
    for (const Track& t : tracks)
        if (!hasTakes(*this, t.id))
            empty.push_back(t.id);
    if (empty.size() == 1)
        return ArmChoice::arm(empty.front());
    // The touched track may have been removed since, so it must still exist. It wins over several
    // empty tracks even if it has takes itself.
    if (lastTouched && track(*lastTouched))
        return ArmChoice::arm(*lastTouched);
    // No empty track is left here, so a new one is needed, unless the song already has 16.
    if (empty.empty())
        return static_cast<std::int64_t>(tracks.size()) > 15 ? ArmChoice::isFull() : ArmChoice::add();
    return ArmChoice::arm(empty.front());
}

std::vector<std::int64_t> Song::liveEmptyTracks(const std::set<std::int64_t>& live) const
{
    std::vector<std::int64_t> result;
    std::set<std::int64_t> used;
    for (const Track& t : tracks) {
        // The insert comes last so that a track with takes does not use up its input: if tracks 1
        // and 2 share a live input and only track 1 has takes, track 2 is returned. Of several
        // empty tracks on one input the first is taken.
        if (live.count(t.input) && !hasTakes(*this, t.id) && used.insert(t.input).second)
            result.push_back(t.id);
    }
    return result;
}

// A set role decides alone, so a track with a role that is not vocal is left out even if its name
// is Vox. Without a role one of the two icons is enough, and after that the name.
std::vector<std::int64_t> Song::vocalTracks() const
{
    static const char* const words[] = {"vocal", "vox", "voice", "sing", "harmon"};
    std::vector<std::int64_t> result;
    for (const Track& t : tracks) {
        bool vocal = false;
        if (t.role) {
            vocal = t.role->isVocal();
        } else if (t.icon && (*t.icon == "sf:music.mic" || *t.icon == "sf:person.2.wave.2")) {
            vocal = true;
        } else {
            const QString name = loweredName(t.name);
            // The word may stand anywhere in the lowered name: harmon finds both Harmony and
            // Harmonies.
            vocal = std::any_of(std::begin(words), std::end(words),
                                [&](const char* word) { return name.contains(QLatin1String(word)); });
        }
        if (vocal)
            result.push_back(t.id);
    }
    return result;
}

std::vector<std::int64_t> Song::drumTracks() const
{
    std::vector<std::int64_t> result;
    for (const Track& t : tracks)
        if (t.effectiveRole().isDrum())
            result.push_back(t.id);
    return result;
}

// The track holds only the board's id; the board itself comes from the song's copies, and the
// result is empty when no copy has that id.
std::optional<Board> Song::board(std::int64_t forTrack) const
{
    const Track* t = track(forTrack);
    if (!t || !t->board || !boards)
        return std::nullopt;
    for (const Board& copy : *boards)
        if (copy.id == *t->board)
            return copy;
    return std::nullopt;
}

// Points the track at the board, stores the board among the song's copies, and drops copies no
// track uses any more. Without a board it detaches the track. An unknown track changes nothing.
void Song::attach(const std::optional<Board>& board, std::int64_t toTrack)
{
    Track* t = track(toTrack);
    if (!t)
        return;
    // This has to come before the copies are sifted, which goes by the ids the tracks hold now.
    t->board = board ? std::optional<QUuid>(board->id) : std::nullopt;
    std::vector<Board> copies = boards.value_or(std::vector<Board>{});
    if (board) {
        const auto same = std::find_if(copies.begin(), copies.end(), [&](const Board& b) { return b.id == board->id; });
        // Tracks with the same board id share one copy, so replacing it changes the board for all
        // of them.
        if (same != copies.end())
            *same = *board;
        else
            copies.push_back(*board);
    }
    std::vector<Board> used;
    for (Board& copy : copies) {
        const bool inUse = std::any_of(tracks.begin(), tracks.end(),
                                       [&](const Track& other) { return other.board == copy.id; });
        if (inUse)
            used.push_back(std::move(copy));
    }
    // With no copies left the list becomes absent rather than empty.
    if (used.empty())
        boards.reset();
    else
        boards = std::move(used);
}

// Refreshes the song's copies from the registry and returns the ids of the tracks whose sounding()
// changed. Other differences are copied too but report no track.
std::vector<std::int64_t> Song::followBoards(const std::vector<Board>& registry)
{
    std::vector<std::int64_t> changed;
    if (!boards)
        return changed;
    bool replaced = false;
    std::vector<Board> copies = *boards;
    for (Board& copy : copies) {
        const auto fresh = std::find_if(registry.begin(), registry.end(), [&](const Board& b) { return b.id == copy.id; });
        // A board the registry does not have keeps the song's copy.
        if (fresh == registry.end() || *fresh == copy)
            continue;
        // The comparison needs the old copy, so it must run before the assignment below.
        if (fresh->sounding() != copy.sounding()) {
            for (const Track& t : tracks)
                if (t.board == copy.id)
                    changed.push_back(t.id);
        }
        copy = *fresh;
        replaced = true;
    }
    if (replaced)
        boards = std::move(copies);
    return changed;
}

} // namespace RuruvavOzed

// The song's operations on its takes: segments, splitting, removal and file names.

#include "RuruvavOzed/Song/Song.h"

#include "RuruvavOzed/Song/TempoGrid.h"

#include <QList>
#include <QString>

#include <algorithm>
#include <cstdio>
#include <unordered_set>

namespace RuruvavOzed {

namespace {

// Only the prefix and the number pass through the fixed buffer; slug and tag are appended as
// strings, so a long track name is not cut. With the format T%02lld-, track 3, slug bass, number 7
// and tag amp give T03-bass-take07-amp.
std::string formatted(const char* format, std::int64_t track, const std::string& slug, std::int64_t number,
                      const std::string& tag = {})
{
    char buffer[64];
    const int prefix = std::snprintf(buffer, sizeof buffer, format, static_cast<long long>(track));
    // A failed snprintf returns a negative number, which would turn into a huge length without the
    // max.
    std::string text(buffer, static_cast<std::size_t>(std::max(prefix, 0)));
    text += slug;
    std::snprintf(buffer, sizeof buffer, "-take%02lld", static_cast<long long>(number));
    text += buffer;
    if (!tag.empty())
        text += "-" + tag;
    return text;
}

// Imported and printed takes do not count, so they do not push the take number up.
std::int64_t recordedCount(const Song& song, std::int64_t track)
{
    return std::count_if(song.takes.begin(), song.takes.end(),
                         [&](const Take& take) { return take.track == track && take.kind == "recorded"; });
}

std::string trackName(const Song& song, std::int64_t track)
{
    const Track* found = song.track(track);
    return found ? found->name : "track";
}

} // namespace

std::vector<Take> Song::takesOnTrack(std::int64_t track) const
{
    std::vector<Take> result;
    for (const Take& take : takes)
        if (take.track == track)
            result.push_back(take);
    return result;
}

// Lays the takes over each other in list order, each later one covering what it overlaps. Take A
// at 0 to 100 followed by take B at 40 to 60 gives A 0 to 40, B 40 to 60 and A 60 to 100. The
// order of the takes list therefore decides what is heard, and whoever changes the list must keep
// it.
std::vector<Segment> Song::segments(std::int64_t forTrack) const
{
    std::vector<Segment> current;
    for (const Take& take : takes) {
        if (take.track != forTrack || take.lengthSamples <= 0)
            continue;
        const std::int64_t s = take.startSample;
        const std::int64_t e = take.endSample();
        std::vector<Segment> next;
        // A take adds at most two segments: its own, and one more when it falls inside a segment
        // and cuts that in two.
        next.reserve(current.size() + 2);
        for (const Segment& segment : current) {
            // Ranges are half open, so a segment that ends where the take starts is left whole.
            if (!(s < segment.to && segment.from < e)) {
                next.push_back(segment);
                continue;
            }
            if (segment.from < s)
                next.push_back({segment.take, segment.from, s});
            if (e < segment.to)
                next.push_back({segment.take, e, segment.to});
        }
        next.push_back({take.id, s, e});
        current = std::move(next);
    }
    // Pieces were appended in the order of covering; as they do not overlap, sorting by start
    // alone puts them in song order.
    std::sort(current.begin(), current.end(), [](const Segment& a, const Segment& b) { return a.from < b.from; });
    return current;
}

std::optional<Take> Song::take(std::int64_t onTrack, std::int64_t at) const
{
    for (const Segment& segment : segments(onTrack)) {
        if (segment.from <= at && at < segment.to) {
            for (const Take& take : takes)
                if (take.id == segment.take)
                    return take;
            return std::nullopt;
        }
    }
    return std::nullopt;
}

// Cuts the take heard at the position, not one hidden beneath it. A take at 100 with length 50 and
// file offset 10, cut at 120, keeps 20 samples; the new one starts at 120 with offset 30 and
// length 30. Both go on using the same file.
std::optional<Take> Song::splitTake(std::int64_t onTrack, std::int64_t at)
{
    const auto heard = take(onTrack, at);
    if (!heard)
        return std::nullopt;
    // take() returned a copy, so the stored take is looked up again by id to be changed in place.
    const auto it = std::find_if(takes.begin(), takes.end(), [&](const Take& t) { return t.id == heard->id; });
    const std::int64_t s = it->startSample;
    const std::int64_t e = it->endSample();
    // A cut on the first sample would leave a first half of no length.
    if (at <= s || at >= e)
        return std::nullopt;
    Take second = *it;
    second.id = QUuid::createUuid();
    second.startSample = at;
    second.fileOffset = it->fileOffset + (at - s);
    second.lengthSamples = e - at;
    it->lengthSamples = at - s;
    // The second half goes right behind the first, so both keep their place above and below the
    // other takes. The insert may move the vector's storage, so the iterator must not be used
    // after it.
    takes.insert(it + 1, second);
    return second;
}

// Returns the file name only when no remaining take uses it, as the halves of a split share one
// file. An empty result means either an unknown id or a file still needed.
std::optional<std::string> Song::removeTake(const QUuid& id)
{
    const auto it = std::find_if(takes.begin(), takes.end(), [&](const Take& t) { return t.id == id; });
    if (it == takes.end())
        return std::nullopt;
    // Copied first, since the erase ends the life of the take it comes from.
    std::string file = it->file;
    takes.erase(it);
    if (references(file))
        return std::nullopt;
    return file;
}

bool Song::references(std::string_view file) const
{
    return std::any_of(takes.begin(), takes.end(), [&](const Take& take) { return take.file == file; });
}

// Gives back whole takes in their list order and, unlike removeTake, does not tell whether their
// files are still used by takes on other tracks.
std::vector<Take> Song::removeTakes(std::int64_t onTrack)
{
    std::vector<Take> removed;
    std::vector<Take> kept;
    for (Take& take : takes)
        (take.track == onTrack ? removed : kept).push_back(std::move(take));
    takes = std::move(kept);
    return removed;
}

std::optional<Take> Song::deleteLastTake()
{
    if (takes.empty())
        return std::nullopt;
    Take last = std::move(takes.back());
    takes.pop_back();
    return last;
}

std::int64_t Song::contentEnd() const
{
    std::int64_t end = 0;
    for (const Take& take : takes)
        end = std::max(end, take.endSample());
    return end;
}

// Rounds up to whole bars and leaves two more after the last bar with content. With a numerator of
// 4 and the last sample in beat 6, counted from 0, the bar is 1 and the length runs to the start
// of beat 16.
std::int64_t Song::exportLength() const
{
    const std::int64_t end = contentEnd();
    if (end <= 0)
        return 0;
    const TempoGrid grid = this->grid();
    // The last sample inside the content is asked for, so a take ending exactly on a bar line does
    // not count the next bar.
    const std::int64_t lastBeat = grid.beatIndex(end - 1);
    const std::int64_t bar = lastBeat / numerator;
    return grid.beatStart((bar + 3) * numerator);
}

// Numbering starts after the count of recorded takes and moves on while a name is in use. With two
// recorded takes it tries take03 first, then take04.
std::string Song::nextTakeFile(std::int64_t track, const NameTaken& taken) const
{
    const std::string slugged = slug(trackName(*this, track));
    for (std::int64_t number = recordedCount(*this, track) + 1;; ++number) {
        const std::string candidate = formatted("T%02lld-", track, slugged, number) + ".wav";
        if (!references(candidate) && !(taken && taken(candidate)))
            return candidate;
    }
}

std::string Song::printFile(std::int64_t track, const Board& board, const NameTaken& taken) const
{
    std::string tag = board.fileTag();
    if (tag.empty())
        tag = "board";
    // A track without recorded takes still gets number 1.
    const std::int64_t number = std::max<std::int64_t>(recordedCount(*this, track), 1);
    const std::string base = formatted("T%02lld-", track, slug(trackName(*this, track)), number, tag);
    std::string candidate = base + ".wav";
    // The first name has no counter, so the first clash yields -2.
    for (int counter = 2; references(candidate) || (taken && taken(candidate)); ++counter)
        candidate = base + "-" + std::to_string(counter) + ".wav";
    return candidate;
}

// Runs of other characters become one hyphen, written only once a further letter or digit follows,
// so none stands at either end: " Lead Vox (2)" becomes lead-vox-2. Composing first makes both
// spellings of an accented letter give the same slug.
std::string Song::slug(std::string_view text)
{
    const QString lower = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()))
                              .normalized(QString::NormalizationForm_C)
                              .toLower();
    QString result;
    bool pendingHyphen = false;
    for (const char32_t code : lower.toUcs4()) {
        if (!QChar::isLetterOrNumber(code)) {
            pendingHyphen = true;
            continue;
        }
        if (pendingHyphen && !result.isEmpty())
            result += u'-';
        pendingHyphen = false;
        result += QString::fromUcs4(&code, 1);
    }
    return result.isEmpty() ? "track" : result.toStdString();
}

std::string Song::fileSafe(std::string_view text)
{
    static constexpr std::string_view unsafe = "/:\\?%*|\"<>";
    std::string result(text);
    for (char& c : result)
        if (unsafe.find(c) != std::string_view::npos)
            c = '-';
    // Blanks are trimmed only at the ends, and a text of nothing else would leave no name at all.
    const auto first = result.find_first_not_of(" \t");
    if (first == std::string::npos)
        return "Untitled";
    const auto last = result.find_last_not_of(" \t");
    return result.substr(first, last - first + 1);
}

} // namespace RuruvavOzed

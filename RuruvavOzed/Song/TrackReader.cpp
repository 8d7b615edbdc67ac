/*
 * Finds the pieces of a track that can be played and reads them block by block from their take
 * files. The constructor fixes the pieces once; read and audible then walk them and get each file
 * through readerFor, which keeps one file open and remembers those it could not open. Failures
 * become sentences that wait in failures_ until collected, and the audio carries on as silence.
 */
#include "RuruvavOzed/Song/TrackReader.h"

#include "RuruvavOzed/Song/SongDocument.h"

#include <algorithm>
#include <limits>
#include <map>

namespace RuruvavOzed {

std::vector<TrackReader::Piece> TrackReader::pieces(std::int64_t track, const Song& song, std::int64_t length)
{
    // A hand-edited song may hold two takes with one id; the first one is used.
    std::map<QUuid, const Take*> byId;
    // emplace leaves an existing key alone, which is what makes the first take win.
    for (const Take& take : song.takes)
        byId.emplace(take.id, &take);
    std::vector<Piece> result;
    for (const Segment& segment : song.segments(track)) {
        const auto found = byId.find(segment.take);
        if (found == byId.end())
            continue;
        const Take& take = *found->second;
        // The file position below is worked out from the clamped start, so cutting off frames
        // before 0 skips the same number in the file.
        const std::int64_t start = std::max<std::int64_t>(segment.from, 0);
        const std::int64_t end = std::min(segment.to, length);
        if (start >= end)
            continue;
        // Wide arithmetic: positions in a hand-edited file may be anywhere in 64 bits.
        const __int128 wide = static_cast<__int128>(start) - take.startSample + take.fileOffset;
        // A segment from 48000 of a take with startSample 24000 and fileOffset 100 reads from file
        // frame 24100. A result before the file's start or beyond 64 bits drops the whole piece.
        if (wide < 0 || wide > std::numeric_limits<std::int64_t>::max())
            continue;
        // The piece points into song.takes, so it is valid only while that list stays unchanged.
        result.push_back(Piece{&take, start, end, static_cast<std::int64_t>(wide)});
    }
    return result;
}

TrackReader::TrackReader(std::int64_t track, const SongDocument& document, std::int64_t length)
    : document_(document), pieces_(pieces(track, document.song, length))
{
}

WAVFile::Reader* TrackReader::readerFor(const Take& take)
{
    if (reader_ && openFile_ == take.file)
        return &*reader_;
    // A file that failed to open is not tried again by this reader, even if it appears later.
    if (absent_.count(take.file))
        return nullptr;
    // Closes the old file before opening the next and clears its name, so a failed opening leaves
    // nothing that the first check could match.
    reader_.reset();
    openFile_.clear();
    try {
        if (document_.audioFile(take)) {
            reader_.emplace(document_.audioURL(), take.file);
            openFile_ = take.file;
            return &*reader_;
        }
    } catch (const std::exception& error) {
        // A link, not a WAV file or an unsupported format: silence, and said.
        failed(take.file, error.what());
    }
    // A file that is not there at all is a missing take, which the lanes show: silence.
    absent_.insert(take.file);
    return nullptr;
}

void TrackReader::read(std::int64_t from, std::size_t n, float* out)
{
    // Pieces are written in the order they are laid, so a later one overwrites an earlier one.
    // Where a later file cannot be opened, the earlier samples stay.
    std::fill(out, out + n, 0.0f);
    const std::int64_t to = from + static_cast<std::int64_t>(n);
    for (const Piece& piece : pieces_) {
        const std::int64_t start = std::max(piece.from, from);
        const std::int64_t end = std::min(piece.to, to);
        if (start >= end)
            continue;
        float* into = out + (start - from);
        WAVFile::Reader* reader = readerFor(*piece.take);
        if (!reader)
            continue;
        try {
            // For a piece at [1000, 3000) from file frame 200, a block of 512 at 2048 reads 512
            // frames from file frame 1248.
            reader->read(piece.fileAt + (start - piece.from), end - start, 0, into);
        } catch (const std::exception& error) {
            // The file went bad while it was read: this part of its piece is silent.
            std::fill(into, into + (end - start), 0.0f);
            failed(piece.take->file, error.what());
        }
    }
}

void TrackReader::failed(const std::string& file, const char* why)
{
    // told_ is not emptied when failures are collected, so a file that fails in every block is
    // reported once.
    if (told_.insert(file).second)
        failures_.push_back(unreadable(file, why));
}

std::string TrackReader::unreadable(const std::string& file, const std::string& why)
{
    return "The take " + file + " could not be read (" + why + "); it plays as silence.";
}

std::vector<std::pair<std::int64_t, std::int64_t>> TrackReader::audible()
{
    std::vector<std::pair<std::int64_t, std::int64_t>> ranges;
    for (const Piece& piece : pieces_) {
        WAVFile::Reader* reader = readerFor(*piece.take);
        if (!reader || reader->info().frames <= piece.fileAt)
            continue;
        // A piece [0, 1000) from file frame 200 of a 700-frame file ends at 500.
        const std::int64_t end = piece.from + std::min(piece.to - piece.from, reader->info().frames - piece.fileAt);
        ranges.emplace_back(piece.from, end);
    }
    // Pieces come in laying order, not by position; the merge looks only at the last range and
    // needs them sorted. Ranges that touch are joined too.
    std::sort(ranges.begin(), ranges.end());
    std::vector<std::pair<std::int64_t, std::int64_t>> merged;
    for (const auto& range : ranges) {
        if (!merged.empty() && range.first <= merged.back().second)
            merged.back().second = std::max(merged.back().second, range.second);
        else
            merged.push_back(range);
    }
    return merged;
}

} // namespace RuruvavOzed

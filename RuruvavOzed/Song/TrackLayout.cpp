/*
 * Works out which file frames each stretch of a track reads, and compares two such layouts. Both
 * jobs cut the timeline at each place where something starts or ends, so that the content cannot
 * change within a stretch, then join equal or touching neighbours. TrackLayout::of builds on
 * TrackReader::pieces and adds each file's state on disk; differences needs only the two layouts.
 */
#include "RuruvavOzed/Song/TrackLayout.h"

#include "RuruvavOzed/Song/SongDocument.h"
#include "RuruvavOzed/Song/TrackReader.h"

#include <algorithm>
#include <map>
#include <sys/stat.h>

namespace RuruvavOzed {

namespace {

using Range = std::pair<std::int64_t, std::int64_t>;

// The run over `at` (null: silence), the runs being in order and apart.
const TrackLayout::Run* runAt(const TrackLayout& layout, std::int64_t at)
{
    // Finds the first run that ends after `at`. Run ends are exclusive, so frame 100 is not in [0,
    // 100). The second check catches a gap before the found run.
    const auto found = std::upper_bound(layout.runs.begin(), layout.runs.end(), at,
                                        [](std::int64_t p, const TrackLayout::Run& r) { return p < r.to; });
    return found != layout.runs.end() && found->from <= at ? &*found : nullptr;
}

void add(std::vector<Range>& ranges, std::int64_t from, std::int64_t to)
{
    // Callers add stretches in ascending order, so looking at the last range is enough to join
    // neighbours.
    if (from >= to)
        return;
    if (!ranges.empty() && ranges.back().second == from)
        ranges.back().second = to;
    else
        ranges.emplace_back(from, to);
}

} // namespace

TrackLayout TrackLayout::of(std::int64_t track, const SongDocument& document, std::int64_t length)
{
    TrackLayout layout;
    layout.length = std::max<std::int64_t>(length, 0);
    const std::vector<TrackReader::Piece> pieces = TrackReader::pieces(track, document.song, layout.length);
    std::map<std::string, Source> files;
    std::vector<Source> sources;
    std::vector<std::int64_t> edges;
    for (const TrackReader::Piece& piece : pieces) {
        // Each file is looked up once per layout, so pieces of one file carry the same state and
        // can compare equal.
        auto [file, fresh] = files.try_emplace(piece.take->file);
        if (fresh) {
            file->second.file = piece.take->file;
            struct stat status {};
            if (::stat((document.audioURL() / piece.take->file).c_str(), &status) == 0) {
                file->second.fileBytes = std::int64_t(status.st_size);
                file->second.fileChangedNs = std::int64_t(status.st_mtim.tv_sec) * 1'000'000'000 + status.st_mtim.tv_nsec;
                file->second.fileNode = std::uint64_t(status.st_ino);
            }
        }
        Source source = file->second;
        // Stays the same across a split: [1000, 3000) from file frame 200 has shift -800, and its
        // second half [2000, 3000) from frame 1200 has -800 too. The joining below relies on this.
        source.shift = piece.fileAt - piece.from;
        sources.push_back(std::move(source));
        edges.push_back(piece.from);
        edges.push_back(piece.to);
    }
    std::sort(edges.begin(), edges.end());
    edges.erase(std::unique(edges.begin(), edges.end()), edges.end());
    // Pieces [0, 100) and [50, 150) give the edges 0, 50, 100, 150: the first alone, both, then
    // the second alone. The inner loop keeps the order in which they are laid, which the
    // comparison of sources counts.
    for (size_t e = 0; e + 1 < edges.size(); ++e) {
        Run run{edges[e], edges[e + 1], {}};
        for (size_t p = 0; p < pieces.size(); ++p)
            if (pieces[p].from <= run.from && run.to <= pieces[p].to)
                run.sources.push_back(sources[p]);
        if (run.sources.empty())
            continue;
        // One take split in two is heard as it was: the pieces side by side make one run.
        if (!layout.runs.empty() && layout.runs.back().to == run.from && layout.runs.back().sources == run.sources)
            layout.runs.back().to = run.to;
        else
            layout.runs.push_back(std::move(run));
    }
    return layout;
}

std::vector<std::pair<std::int64_t, std::int64_t>> TrackLayout::differences(const TrackLayout& a, const TrackLayout& b)
{
    const std::int64_t end = std::max(a.length, b.length);
    // With both lengths as edges, no stretch straddles the end of the shorter layout.
    std::vector<std::int64_t> edges{0, a.length, b.length, end};
    for (const TrackLayout* layout : {&a, &b})
        for (const Run& run : layout->runs) {
            edges.push_back(run.from);
            edges.push_back(run.to);
        }
    std::sort(edges.begin(), edges.end());
    edges.erase(std::unique(edges.begin(), edges.end()), edges.end());
    std::vector<Range> changed;
    for (size_t e = 0; e + 1 < edges.size() && edges[e] < end; ++e) {
        const std::int64_t from = edges[e], to = edges[e + 1];
        const Run* x = from < a.length ? runAt(a, from) : nullptr;
        const Run* y = from < b.length ? runAt(b, from) : nullptr;
        // No run compares as an empty stack, so extra length that holds only silence is not
        // reported as a change.
        if ((x ? x->sources : std::vector<Source>{}) != (y ? y->sources : std::vector<Source>{}))
            add(changed, from, to);
    }
    return changed;
}

} // namespace RuruvavOzed

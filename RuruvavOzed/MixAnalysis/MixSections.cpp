// Sections of a song from its bars: cut where the lead vocal or the solo comes in or drops out for
// good and where the level steps, merge what is too short, rank by loudness, then name.
#include "RuruvavOzed/MixAnalysis/MixAnalysis.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>

namespace RuruvavOzed::MixAnalysis {

namespace {

// Stands in for a bar without a reading. It equals what meanDB gives for an empty list, and a
// section left at it reports no loudness.
constexpr double silentDB = -70;

// Bars from...to, 0-based with the end excluded; the shares are fractions of the active bars only,
// 0 when there are none.
struct Raw {
    int64_t from = 0, to = 0;
    double loud = silentDB;
    double vocalShare = 0, soloShare = 0;
};

// Marks the active bars within 25 dB of the stem's own loudest one: with a loudest of -12 the gate
// is -37, so an active bar at -40 counts as off. Bars past the stem's end stay off.
std::vector<bool> sounding(const std::vector<BarHearing>* stem, size_t n)
{
    std::vector<bool> on(n, false);
    if (!stem || stem->empty()) return on;
    std::optional<double> loudest;
    for (const BarHearing& bar : *stem)
        if (bar.active && bar.rmsDBFS && (!loudest || *bar.rmsDBFS > *loudest)) loudest = *bar.rmsDBFS;
    const double gate = loudest ? *loudest - 25 : -125;
    for (size_t p = 0; p < n && p < stem->size(); ++p) {
        const BarHearing& bar = (*stem)[p];
        on[p] = bar.active && bar.rmsDBFS.value_or(-100) > gate;
    }
    return on;
}

bool anyActive(const std::vector<BarHearing>* bars)
{
    return bars && std::any_of(bars->begin(), bars->end(), [](const BarHearing& b) { return b.active; });
}

std::vector<MixSection> wholeSong(const std::vector<BarHearing>& sum, const std::vector<BarHearing>* vocal,
                                  const std::vector<BarHearing>* solo)
{
    MixSection s;
    s.kind = "whole";
    s.name = "the whole song";
    s.first = 1;
    s.last = std::max<int64_t>(int64_t(sum.size()), 1);
    std::vector<double> levels;
    for (const BarHearing& bar : sum)
        if (bar.rmsDBFS) levels.push_back(*bar.rmsDBFS);
    if (!levels.empty()) s.loudnessDBFS = meanDB(levels);
    s.energyRank = 1;
    s.vocal = anyActive(vocal);
    s.solo = anyActive(solo);
    return {s};
}

// A power mean, so loud bars dominate: -10 and -20 give about -12.6, not -15.
double meanOver(const std::vector<double>& level, int64_t from, int64_t to)
{
    return meanDB(std::vector<double>(level.begin() + from, level.begin() + to));
}

} // namespace

std::vector<MixSection> sections(const std::vector<BarHearing>& sum, const std::vector<BarHearing>* vocal,
                                 const std::vector<BarHearing>* solo, int minBars)
{
    const auto n = int64_t(sum.size());
    const int64_t shortest = std::max(minBars, 1);
    // A cut needs room for two sections of the shortest length: with four bars each, at least
    // eight.
    if (n < 2 * shortest) return wholeSong(sum, vocal, solo);

    std::vector<double> level(n);
    std::vector<bool> active(n);
    int64_t start = -1, stop = -1;
    for (int64_t p = 0; p < n; ++p) {
        level[p] = sum[p].rmsDBFS.value_or(silentDB);
        active[p] = sum[p].active;
        if (active[p]) {
            if (start < 0) start = p;
            stop = p;
        }
    }
    if (start < 0 || stop - start + 1 < 2 * shortest) return wholeSong(sum, vocal, solo);

    const std::vector<bool> vocalOn = sounding(vocal, size_t(n));
    const std::vector<bool> soloOn = sounding(solo, size_t(n));
    // The new state has to hold in the following bar too, so off, on, off gives no cut at the
    // second bar. Needs b of at least 1, which the loop from start + 1 ensures.
    const auto changesForGood = [n](const std::vector<bool>& on, int64_t b) {
        return on[b] != on[b - 1] && b + 1 < n && on[b + 1] == on[b];
    };
    // The set keeps cuts sorted and unique, so the bounds built from it strictly increase and no
    // section is empty.
    std::set<int64_t> cuts;
    for (int64_t b = start + 1; b <= stop; ++b) {
        if (changesForGood(vocalOn, b) || changesForGood(soloOn, b)) cuts.insert(b);
        // Both four-bar windows must lie within the active span. One step can cut at neighbouring
        // bars as well: going from -20 to -10, the window one bar early already averages about
        // -11.1. The merging below thins such clusters.
        if (b - 4 >= start && b + 3 <= stop) {
            const double before = meanOver(level, b - 4, b);
            const double after = meanOver(level, b, b + 4);
            if (std::fabs(after - before) >= sectionStepDB) cuts.insert(b);
        }
    }
    std::vector<int64_t> bounds{start};
    bounds.insert(bounds.end(), cuts.begin(), cuts.end());
    bounds.push_back(stop + 1);
    if (bounds.size() < 3) return wholeSong(sum, vocal, solo);

    // Each pass removes one inner bound of the first section that is too short, then scans again
    // from the front, so the loop ends.
    while (bounds.size() > 2) {
        size_t i = 0;
        while (i + 1 < bounds.size() && bounds[i + 1] - bounds[i] >= shortest) ++i;
        if (i + 1 >= bounds.size()) break;
        const double here = meanOver(level, bounds[i], bounds[i + 1]);
        const bool hasPrevious = i > 0;
        const bool hasNext = i + 2 < bounds.size();
        const double prevDiff = hasPrevious ? std::fabs(meanOver(level, bounds[i - 1], bounds[i]) - here) : 0;
        const double nextDiff = hasNext ? std::fabs(meanOver(level, bounds[i + 1], bounds[i + 2]) - here) : 0;
        // The short section joins the neighbour closer in level, the previous one on a tie: at -18
        // between -20 and -12 it joins the -20 side.
        if (hasPrevious && (!hasNext || prevDiff <= nextDiff))
            bounds.erase(bounds.begin() + long(i));
        else
            bounds.erase(bounds.begin() + long(i) + 1);
    }
    if (bounds.size() <= 2) return wholeSong(sum, vocal, solo);
    // The silent ends are added only after merging, so they cannot help a section reach the
    // shortest length.
    bounds.front() = 0;
    bounds.back() = n;

    std::vector<Raw> raws;
    for (size_t i = 0; i + 1 < bounds.size(); ++i) {
        Raw raw;
        raw.from = bounds[i];
        raw.to = bounds[i + 1];
        std::vector<double> loud;
        int64_t vocalCount = 0, soloCount = 0;
        for (int64_t p = raw.from; p < raw.to; ++p) {
            if (!active[p]) continue;
            loud.push_back(level[p]);
            vocalCount += vocalOn[p];
            soloCount += soloOn[p];
        }
        if (!loud.empty()) {
            raw.loud = meanDB(loud);
            raw.vocalShare = double(vocalCount) / double(loud.size());
            raw.soloShare = double(soloCount) / double(loud.size());
        }
        raws.push_back(raw);
    }

    const size_t count = raws.size();
    std::vector<size_t> byLoudness(count);
    for (size_t i = 0; i < count; ++i) byLoudness[i] = i;
    // Stable, so of equally loud sections the earlier one ranks higher.
    std::stable_sort(byLoudness.begin(), byLoudness.end(),
                     [&](size_t a, size_t b) { return raws[a].loud > raws[b].loud; });
    std::vector<int64_t> rank(count);
    for (size_t place = 0; place < count; ++place) rank[byLoudness[place]] = int64_t(place) + 1;

    // A third of the sections, rounded up: 7 sections give 3.
    const auto top = std::max<int64_t>(1, (int64_t(count) + 2) / 3);
    double loudest = raws[0].loud;
    for (const Raw& raw : raws) loudest = std::max(loudest, raw.loud);
    const double near = loudest - 1.5;

    std::vector<std::string> kinds(count);
    for (size_t k = 0; k < count; ++k) {
        const Raw& raw = raws[k];
        // A sung section is a verse only when it is both more than 1.5 dB below the loudest and
        // outside the top third. The vocal is tested before position, so a sung first or last
        // section is never an intro or outro.
        if (raw.vocalShare >= 0.4)
            kinds[k] = raw.loud < near && rank[k] > top ? "verse" : "chorus";
        else if (k == 0)
            kinds[k] = "intro";
        else if (k + 1 == count)
            kinds[k] = "outro";
        else
            kinds[k] = raw.soloShare >= 0.5 ? "solo" : "bridge";
    }
    // Totals come first, so that the first of several verses is already named "verse 1".
    std::map<std::string, int> total, seen;
    for (const auto& kind : kinds) ++total[kind];

    std::vector<MixSection> result;
    for (size_t k = 0; k < count; ++k) {
        const Raw& raw = raws[k];
        MixSection s;
        s.kind = kinds[k];
        s.name = total[s.kind] == 1 ? s.kind : s.kind + " " + std::to_string(++seen[s.kind]);
        // From 0-based with the end excluded to 1-based inclusive: 8 to 16 becomes bars 9 to 16.
        s.first = raw.from + 1;
        s.last = raw.to;
        if (raw.loud > silentDB) s.loudnessDBFS = raw.loud;
        s.energyRank = rank[k];
        s.vocal = raw.vocalShare >= 0.4;
        s.solo = raw.soloShare >= 0.5;
        result.push_back(std::move(s));
    }
    return result;
}

} // namespace RuruvavOzed::MixAnalysis

#include "vorn-parse/src/parse/ColonMatcher.h"

#include <algorithm>
#include <iterator>

namespace vorn_parse {

ColonMatcher::ColonMatcher(std::vector<DirectiveLine> directives, bool fences)
    : events_(std::move(directives)), fences_(fences)
{
}

void ColonMatcher::build_tables()
{
    if (tables_built_) return;
    tables_built_ = true;
    closer_of_.assign(events_.size(), npos);
    answered_.assign(events_.size(), 0);
    for (std::size_t e = 0; e < events_.size(); ++e)
        if (events_[e].closer()) closers_.push_back(e);
    openers_by_count_.build(events_, &DirectiveLine::opener);
    closers_by_count_.build(events_, &DirectiveLine::closer);
    next_free_.resize(closers_.size() + 1);
    for (std::size_t r = 0; r < next_free_.size(); ++r) next_free_[r] = r;
}

// Colon counts are small numbers, so a long list is bucketed by count in two passes; a list with
// a count far above its length is sorted instead.
void ColonMatcher::ByCount::build(const std::vector<DirectiveLine>& all, std::size_t (DirectiveLine::*count_of)() const)
{
    events.clear();
    groups.clear();
    std::size_t n = 0, most = 0;
    for (const DirectiveLine& d : all) {
        if (const std::size_t c = (d.*count_of)()) {
            ++n;
            most = std::max(most, c);
        }
    }
    if (n == 0) return;
    events.resize(n);
    if (most <= 2 * n + 64) {
        std::vector<std::size_t> at(most + 2, 0);
        for (const DirectiveLine& d : all)
            if (const std::size_t c = (d.*count_of)()) ++at[c + 1];
        for (std::size_t c = 1; c < at.size(); ++c) at[c] += at[c - 1];
        for (std::size_t c = 1; c <= most; ++c)
            if (at[c + 1] > at[c]) groups.emplace_back(c, at[c]);
        for (std::size_t e = 0; e < all.size(); ++e)
            if (const std::size_t c = (all[e].*count_of)()) events[at[c]++] = e;
        return;
    }
    std::vector<std::pair<std::size_t, std::size_t>> sorted; // (count, event)
    sorted.reserve(n);
    for (std::size_t e = 0; e < all.size(); ++e)
        if (const std::size_t c = (all[e].*count_of)()) sorted.emplace_back(c, e);
    std::sort(sorted.begin(), sorted.end());
    for (std::size_t i = 0; i < n; ++i) {
        events[i] = sorted[i].second;
        if (i == 0 || sorted[i].first != sorted[i - 1].first) groups.emplace_back(sorted[i].first, i);
    }
}

std::size_t ColonMatcher::ByCount::from(std::size_t count) const
{
    const auto g = std::lower_bound(groups.begin(), groups.end(), count,
                                    [](const std::pair<std::size_t, std::size_t>& a, std::size_t c) { return a.first < c; });
    return g == groups.end() ? events.size() : g->second;
}

std::pair<const std::size_t*, const std::size_t*> ColonMatcher::ByCount::of(std::size_t count) const
{
    const auto g = std::lower_bound(groups.begin(), groups.end(), count,
                                    [](const std::pair<std::size_t, std::size_t>& a, std::size_t c) { return a.first < c; });
    if (g == groups.end() || g->first != count) return {nullptr, nullptr};
    const std::size_t end = g + 1 == groups.end() ? events.size() : (g + 1)->second;
    return {events.data() + g->second, events.data() + end};
}

// Inside a fence (seen from a walk that starts at `parity`), an opener written with a blank after
// its colons is text to the body reader.
bool ColonMatcher::counted(const DirectiveLine& d, std::uint8_t parity) const
{
    return !(fences_ && d.blank_after_colons() && (d.fence_parity() ^ parity) != 0);
}

std::size_t ColonMatcher::event_at(std::size_t line) const
{
    const auto it = std::lower_bound(events_.begin(), events_.end(), line,
                                     [](const DirectiveLine& d, std::size_t l) { return d.line() < l; });
    return it != events_.end() && it->line() == line ? static_cast<std::size_t>(it - events_.begin()) : npos;
}

std::size_t ColonMatcher::first_free_closer(std::size_t rank)
{
    std::size_t root = rank;
    while (next_free_[root] != root) root = next_free_[root];
    while (next_free_[rank] != root) { // path compression; only claimed ranks are ever rewritten
        const std::size_t next = next_free_[rank];
        next_free_[rank] = root;
        rank = next;
    }
    return root;
}

// Seen from count c, an opener of at least c colons and the closer that balances it (bracket
// matching over those openers and all closers) enclose lines the walk passes at depth > 0, so the
// walk jumps from the opener to just after that closer; an opener without one ends the walk
// without a match. Closers that no such opener claims are met at depth 0, where only those of
// exactly c colons matter.
void ColonMatcher::answer(std::size_t c, std::uint8_t parity)
{
    build_tables();
    std::vector<std::size_t>& openers = openers_; // counted openers of at least c colons, in line order
    openers.clear();
    for (std::size_t i = openers_by_count_.from(c); i < openers_by_count_.events.size(); ++i)
        if (counted(events_[openers_by_count_.events[i]], parity)) openers.push_back(openers_by_count_.events[i]);
    std::sort(openers.begin(), openers.end());

    // Bracket matching from the last opener back: each claims the first unclaimed closer after it.
    std::vector<std::size_t>& claimed = claimed_;
    claimed.assign(openers.size(), npos);
    for (std::size_t k = openers.size(); k-- > 0;) {
        const auto first = static_cast<std::size_t>(
            std::lower_bound(closers_.begin(), closers_.end(), openers[k]) - closers_.begin());
        const std::size_t rank = first_free_closer(first);
        if (rank == closers_.size()) continue;
        claimed[k] = closers_[rank];
        next_free_[rank] = rank + 1;
        touched_.push_back(rank);
    }
    for (const std::size_t rank : touched_) next_free_[rank] = rank;
    touched_.clear();

    // The events the walk can stop at, in line order: those openers and the closers of c colons.
    std::vector<std::size_t>& stops = stops_;
    stops.clear();
    const auto [exact_from, exact_to] = closers_by_count_.of(c);
    auto opener_at = openers.begin();
    for (const std::size_t* exact = exact_from; exact != exact_to || opener_at != openers.end();) {
        if (exact == exact_to || (opener_at != openers.end() && *opener_at < *exact)) stops.push_back(*opener_at++);
        else stops.push_back(*exact++);
    }

    // reach[k]: the closer a walk that reaches stops[k] at depth 0 ends at.
    std::vector<std::size_t>& reach = reach_;
    reach.assign(stops.size() + 1, npos);
    std::size_t opener_index = openers.size();
    for (std::size_t k = stops.size(); k-- > 0;) {
        const std::size_t e = stops[k];
        if (events_[e].closer()) {
            reach[k] = e;
            continue;
        }
        --opener_index; // the stops hold the openers in the same order
        const DirectiveLine& d = events_[e];
        if (d.opener() == c && (!fences_ || d.fence_parity() == parity)) {
            closer_of_[e] = reach[k + 1];
            answered_[e] = 1;
        }
        const std::size_t balance = claimed[opener_index];
        if (balance == npos) continue; // the walk never climbs back to depth 0
        const auto after = static_cast<std::size_t>(std::upper_bound(stops.begin(), stops.end(), balance) - stops.begin());
        reach[k] = reach[after];
    }
}

std::size_t ColonMatcher::closer_of(std::size_t e)
{
    if (e >= events_.size() || !events_[e].opener()) return npos;
    if (tables_built_ && answered_[e]) return closer_of_[e];
    const std::size_t c = events_[e].opener();
    const std::uint8_t parity = fences_ ? events_[e].fence_parity() : 0;
    // Most blocks close a few directive lines further on: walk those first, and answer for the
    // whole count only when the walk is still open after them.
    std::size_t depth = 0;
    const std::size_t end = std::min(events_.size(), e + 1 + kShortWalk);
    for (std::size_t k = e + 1; k < end; ++k) {
        const DirectiveLine& d = events_[k];
        if (const std::size_t closer = d.closer()) {
            if (depth > 0) --depth;
            else if (closer == c) return k;
        } else if (d.opener() >= c && counted(d, parity)) {
            ++depth;
        }
    }
    if (end == events_.size()) return npos;
    answer(c, parity);
    return closer_of_[e];
}

bool ColonMatcher::same_count_after(std::size_t e)
{
    build_tables();
    const auto [from, to] = openers_by_count_.of(events_[e].opener());
    return from != to && *(to - 1) > e;
}

} // namespace vorn_parse

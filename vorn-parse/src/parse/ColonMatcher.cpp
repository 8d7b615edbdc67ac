#include "vorn-parse/src/parse/ColonMatcher.h"

#include <algorithm>
#include <iterator>

namespace vorn_parse {
namespace {

// Orders (count, event) pairs against a bare count.
struct CountOrder {
    bool operator()(const std::pair<std::size_t, std::size_t>& a, std::size_t count) const { return a.first < count; }
    bool operator()(std::size_t count, const std::pair<std::size_t, std::size_t>& a) const { return count < a.first; }
};

// Orders (count, event) pairs made in event order by count, then event. Colon counts are small
// numbers, so a long list is bucketed by count in two passes instead of compared.
void sort_by_count(std::vector<std::pair<std::size_t, std::size_t>>& v)
{
    std::size_t most = 0;
    for (const auto& p : v) most = std::max(most, p.first);
    if (v.size() < 64 || most > 2 * v.size()) {
        std::sort(v.begin(), v.end());
        return;
    }
    std::vector<std::size_t> at(most + 2, 0);
    for (const auto& p : v) ++at[p.first + 1];
    for (std::size_t c = 1; c < at.size(); ++c) at[c] += at[c - 1];
    std::vector<std::pair<std::size_t, std::size_t>> sorted(v.size());
    for (const auto& p : v) sorted[at[p.first]++] = p;
    v.swap(sorted);
}

} // namespace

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
    for (std::size_t e = 0; e < events_.size(); ++e) {
        if (const std::size_t c = events_[e].closer()) {
            closers_.push_back(e);
            closers_by_count_.emplace_back(c, e);
        } else if (const std::size_t o = events_[e].opener()) {
            openers_by_count_.emplace_back(o, e);
        }
    }
    sort_by_count(openers_by_count_);
    sort_by_count(closers_by_count_);
    next_free_.resize(closers_.size() + 1);
    for (std::size_t r = 0; r < next_free_.size(); ++r) next_free_[r] = r;
}

std::pair<const ColonMatcher::CountedEvent*, const ColonMatcher::CountedEvent*>
ColonMatcher::of_count(const std::vector<CountedEvent>& by_count, std::size_t count)
{
    const auto [from, to] = std::equal_range(by_count.begin(), by_count.end(), count, CountOrder{});
    return {by_count.data() + (from - by_count.begin()), by_count.data() + (to - by_count.begin())};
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
    const auto first_of_c = std::lower_bound(openers_by_count_.begin(), openers_by_count_.end(), c, CountOrder{});
    for (auto it = first_of_c; it != openers_by_count_.end(); ++it)
        if (counted(events_[it->second], parity)) openers.push_back(it->second);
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
    const auto [exact_from, exact_to] = of_count(closers_by_count_, c);
    auto opener_at = openers.begin();
    for (auto exact = exact_from; exact != exact_to || opener_at != openers.end();) {
        if (exact == exact_to || (opener_at != openers.end() && *opener_at < exact->second)) stops.push_back(*opener_at++);
        else stops.push_back((exact++)->second);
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
    const auto [from, to] = of_count(openers_by_count_, events_[e].opener());
    return from != to && (to - 1)->second > e;
}

} // namespace vorn_parse

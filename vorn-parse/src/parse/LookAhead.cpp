#include "vorn-parse/src/parse/LookAhead.h"

#include <algorithm>

namespace vorn_parse {

LookAhead::LookAhead(std::vector<DirectiveLine> directives)
    : events_(std::move(directives)), closer_found_(events_.size(), -1)
{
    for (std::size_t e = 0; e < events_.size(); ++e) {
        if (events_[e].closer) {
            closers_.push_back(e);
            closers_by_count_[events_[e].closer].push_back(e);
        } else if (events_[e].opener) {
            openers_by_count_[events_[e].opener].push_back(e);
        }
    }
    next_free_.resize(closers_.size() + 1);
    for (std::size_t r = 0; r < next_free_.size(); ++r) next_free_[r] = r;
}

std::size_t LookAhead::first_free_closer(std::size_t rank)
{
    std::size_t root = rank;
    while (next_free_[root] != root) root = next_free_[root];
    while (next_free_[rank] != root) { // path compression; only matched ranks are ever rewritten
        const std::size_t next = next_free_[rank];
        next_free_[rank] = root;
        rank = next;
    }
    return root;
}

// The rule, for a walk that starts at depth 0 after an opener of c colons: an opener of c or more
// colons goes one level down; a closer at depth 0 of exactly c colons is the match; any other
// closer goes one level up (never above 0).
//
// Seen from one count c, an opener of at least c colons and the closer that balances it (bracket
// matching over those openers and all closers) enclose lines the walk passes at depth > 0, so it
// jumps from the opener to just after that closer; an opener without one ends the walk without a
// match. Closers that no such opener claims are met at depth 0, where only those of exactly c
// colons matter. So a pass for c needs the openers of c or more colons, the closers they claim and
// the closers of c colons, and nothing else.
void LookAhead::answer_all(std::size_t c)
{
    std::vector<std::size_t> openers; // of at least c colons, in line order
    for (auto it = openers_by_count_.lower_bound(c); it != openers_by_count_.end(); ++it)
        openers.insert(openers.end(), it->second.begin(), it->second.end());
    std::sort(openers.begin(), openers.end());

    // Bracket matching from the last opener back: each takes the first unclaimed closer after it.
    std::vector<std::size_t> claimed(openers.size(), SIZE_MAX); // event index of the balancing closer
    for (std::size_t k = openers.size(); k-- > 0;) {
        const auto first = static_cast<std::size_t>(
            std::lower_bound(closers_.begin(), closers_.end(), openers[k]) - closers_.begin());
        const std::size_t rank = first_free_closer(first);
        if (rank == closers_.size()) continue;
        claimed[k] = closers_[rank];
        next_free_[rank] = rank + 1;
        touched_.push_back(rank);
    }

    // The events the walk can stop at, in line order: those openers and the closers of c colons.
    static const std::vector<std::size_t> none;
    const auto by_count = closers_by_count_.find(c);
    const std::vector<std::size_t>& exact = by_count == closers_by_count_.end() ? none : by_count->second;
    std::vector<std::size_t> stops;
    stops.reserve(openers.size() + exact.size());
    std::merge(openers.begin(), openers.end(), exact.begin(), exact.end(), std::back_inserter(stops));

    // found[k]: a walk that reaches stops[k] at depth 0 meets a match.
    std::vector<std::uint8_t> found(stops.size() + 1, 0);
    std::size_t opener_index = openers.size();
    for (std::size_t k = stops.size(); k-- > 0;) {
        const std::size_t e = stops[k];
        if (events_[e].closer) {
            found[k] = 1;
            continue;
        }
        --opener_index; // stops hold the openers in the same order
        if (events_[e].opener == c) closer_found_[e] = static_cast<std::int8_t>(found[k + 1]);
        const std::size_t balance = claimed[opener_index];
        if (balance == SIZE_MAX) continue; // never climbs back to depth 0
        const auto after = static_cast<std::size_t>(std::upper_bound(stops.begin(), stops.end(), balance) - stops.begin());
        found[k] = found[after];
    }

    for (const std::size_t rank : touched_) next_free_[rank] = rank;
    touched_.clear();
    answered_counts_.insert(c);
}

LookAhead::Result LookAhead::query(std::size_t line, std::size_t colons)
{
    const auto it = std::lower_bound(events_.begin(), events_.end(), line,
                                     [](const DirectiveLine& d, std::size_t l) { return d.line < l; });
    if (it == events_.end() || it->line != line || it->opener != colons) return {};
    const auto e = static_cast<std::size_t>(it - events_.begin());
    if (!answered_counts_.contains(colons)) answer_all(colons);
    Result result;
    result.closer_found = closer_found_[e] == 1;
    const auto& same = openers_by_count_[colons];
    result.same_count_seen = !same.empty() && same.back() > e;
    return result;
}

} // namespace vorn_parse

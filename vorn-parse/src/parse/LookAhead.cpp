#include "vorn-parse/src/parse/LookAhead.h"

#include <algorithm>

namespace vorn_parse {

LookAhead::LookAhead(std::vector<DirectiveLine> directives)
    : events_(std::move(directives)), closer_found_(events_.size(), -1)
{
    for (std::size_t e = 0; e < events_.size(); ++e)
        if (events_[e].opener) last_opener_of_count_[events_[e].opener] = e;
}

// The forward rule, for a walk started at depth 0 with count c: an opener of c or more colons
// goes one level down; a closer at depth 0 of exactly c colons is the match, any other closer
// goes one level up (never above 0). Walking backwards, `found_from[e]` says whether a walk that
// starts at event e with depth 0 meets a match; an opener of c or more colons jumps to the closer
// that balances it (bracket matching with a stack of closers).
void LookAhead::answer_all(std::size_t c)
{
    const std::size_t count = events_.size();
    std::vector<std::uint8_t> found_from(count + 1, 0);
    std::vector<std::size_t> closers; // unmatched closers after the current event, nearest on top
    for (std::size_t e = count; e-- > 0;) {
        const DirectiveLine& ev = events_[e];
        if (ev.closer) {
            found_from[e] = ev.closer == c ? 1 : found_from[e + 1];
            closers.push_back(e);
            continue;
        }
        if (ev.opener == c) closer_found_[e] = static_cast<std::int8_t>(found_from[e + 1]);
        if (ev.opener >= c) {
            if (closers.empty()) {
                found_from[e] = 0;
            } else {
                found_from[e] = found_from[closers.back() + 1];
                closers.pop_back();
            }
        } else {
            found_from[e] = found_from[e + 1];
        }
    }
    answered_counts_.insert(c);
}

LookAhead::Result LookAhead::query(std::size_t line, std::size_t colons)
{
    const auto it = std::lower_bound(events_.begin(), events_.end(), line,
                                     [](const DirectiveLine& d, std::size_t l) { return d.line < l; });
    if (it == events_.end() || it->line != line) return {};
    const auto e = static_cast<std::size_t>(it - events_.begin());
    if (!answered_counts_.contains(colons)) answer_all(colons);
    Result result;
    result.closer_found = closer_found_[e] == 1;
    const auto last = last_opener_of_count_.find(colons);
    result.same_count_seen = last != last_opener_of_count_.end() && last->second > e;
    return result;
}

} // namespace vorn_parse

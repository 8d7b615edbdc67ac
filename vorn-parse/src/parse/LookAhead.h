#pragma once
// The scanner's look-ahead for a top-level opener: is there a matching closer further down, and
// does a later opener have the same colon count? Answered for all openers of one count at once
// (ColonMatcher), so documents of many body-less openers stay O(n log n).
#include "vorn-parse/src/parse/ColonMatcher.h"

#include <cstddef>
#include <vector>

namespace vorn_parse {

class LookAhead {
public:
    struct Result {
        bool closer_found = false;
        bool same_count_seen = false; // any later opener of the same count; decides only without a closer
    };

    // `directives` in line order: every opener and closer line of the body.
    explicit LookAhead(std::vector<DirectiveLine> directives) : matcher_(std::move(directives), false) {}

    // For the opener at `line` with `colons` colons (the line must be one of the openers).
    Result query(std::size_t line, std::size_t colons)
    {
        const std::size_t e = matcher_.event_at(line);
        if (e == ColonMatcher::npos || matcher_.events()[e].opener() != colons) return {};
        return {matcher_.closer_of(e) != ColonMatcher::npos, matcher_.same_count_after(e)};
    }

private:
    ColonMatcher matcher_;
};

} // namespace vorn_parse

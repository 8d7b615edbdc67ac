#pragma once
// The scanner's look-ahead for a top-level opener: is there a matching closer further down, and
// does a later opener have the same colon count? Walking the later lines for every opener costs
// quadratic time on documents of many body-less openers; this answers all openers of one colon
// count at once, touching only the directive lines that can matter for that count, so a whole
// document costs O(n log n) in its directive lines whatever their colon counts.
#include <cstddef>
#include <cstdint>
#include <map>
#include <unordered_set>
#include <vector>

namespace vorn_parse {

struct DirectiveLine {
    std::size_t line = 0;   // 0-based line index
    std::size_t opener = 0; // colon count when the line is an opener, else 0
    std::size_t closer = 0; // colon count when the line is a closer, else 0
};

class LookAhead {
public:
    struct Result {
        bool closer_found = false;
        bool same_count_seen = false; // any later opener of the same count; decides only without a closer
    };

    // `directives` in line order: every opener and closer line of the body.
    explicit LookAhead(std::vector<DirectiveLine> directives);

    // For the opener at `line` with `colons` colons (the line must be one of the openers).
    Result query(std::size_t line, std::size_t colons);

private:
    void answer_all(std::size_t colons);
    std::size_t first_free_closer(std::size_t rank);

    std::vector<DirectiveLine> events_;
    std::vector<std::size_t> closers_;                           // event indexes of all closers
    std::map<std::size_t, std::vector<std::size_t>> openers_by_count_; // count → event indexes
    std::map<std::size_t, std::vector<std::size_t>> closers_by_count_;
    std::vector<std::int8_t> closer_found_; // per event; set for openers once their count is answered
    std::unordered_set<std::size_t> answered_counts_;

    // "Next closer not yet matched" by closer rank (union-find), reset after every pass.
    std::vector<std::size_t> next_free_;
    std::vector<std::size_t> touched_;
};

} // namespace vorn_parse

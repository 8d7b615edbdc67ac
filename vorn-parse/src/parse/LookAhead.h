#pragma once
// The scanner's look-ahead for a top-level opener: is there a matching closer further down, and
// does a later opener have the same colon count? Answered for all openers of one colon count in a
// single backward pass over the directive lines, so a document of many body-less openers costs
// linear time instead of one scan to the end per opener.
#include <cstddef>
#include <cstdint>
#include <unordered_map>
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

    std::vector<DirectiveLine> events_;
    std::vector<std::int8_t> closer_found_; // per event; set for openers once their count is answered
    std::unordered_set<std::size_t> answered_counts_;
    std::unordered_map<std::size_t, std::size_t> last_opener_of_count_; // colon count → event index
};

} // namespace vorn_parse

// Finds the closers of the nested blocks of a body: the same answers as scan_container_close, but
// for all openers of one colon count in two linear passes instead of one scan to the end of the
// body per opener, so a container holding thousands of unclosed openers stays linear.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <utility>
#include <vector>

namespace vorn_parse::blocks {

class CloserIndex {
public:
    explicit CloserIndex(const std::vector<std::string_view>& lines);

    // For the opener at line `opener` with `colons` colons (its own count): the body lines after
    // it joined with line feeds and the index of its closer, or nothing, exactly as
    // scan_container_close(lines, opener + 1, colons) answers.
    std::optional<std::pair<std::string, std::size_t>> close(std::size_t opener, std::size_t colons);

private:
    struct LineInfo {
        std::size_t opener = 0;   // colon count when the line opens a directive
        bool blank_after = false; // a blank between the opener's colons and its name
        std::size_t closer = 0;   // colon count when the line is a closer
    };

    void answer_count(std::size_t colons);

    const std::vector<std::string_view>& lines_;
    std::vector<LineInfo> info_;
    std::vector<std::uint8_t> fence_parity_; // fence lines among 0..i, modulo 2
    std::vector<std::size_t> closer_;        // per opener line, once its count is answered
    std::unordered_set<std::size_t> answered_;
};

}  // namespace vorn_parse::blocks

#pragma once
// Where a phrase that a reader saw on the rendered page stands in a source, and which of several
// places is meant. The search folds what the page does not show (emphasis marks, link targets,
// typographic quotes, letter case, runs of white space).
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vorn_parse::edit {

struct TextHit {
    std::optional<std::string> id; // of the holding block; absent for prose and page text
    std::string kind;              // the holding block's name, "markdown" for prose and page text
    std::optional<std::string> route;
    std::string slot; // "headline", "body(N)", "item(N)", "cell(R,C)", "attr(key)", ...
    std::size_t line = 0;
    std::size_t col = 0; // characters, from 1
    std::size_t len = 0; // characters
    std::size_t start_offset = 0;
    std::size_t end_offset = 0;
    bool exact = false;
    std::string snippet; // at most 120 characters

    // "{id or kind} › {slot words}"
    std::string label() const;
    friend bool operator==(const TextHit&, const TextHit&) = default;
};

enum class Policy { exact, normalized, current_route, ambiguous, none };
std::string_view policy_word(Policy policy);

struct Resolved {
    Policy policy = Policy::none;
    std::optional<TextHit> pick;
    std::vector<TextHit> candidates; // for ambiguous
};

// A character of a folded line with the byte range of the source character it came from.
struct FoldedChar {
    char32_t code = 0;
    std::size_t start = 0;
    std::size_t end = 0;
};
std::vector<FoldedChar> normalise_line(std::string_view line);

// Every hit in source order.
std::vector<TextHit> find_text(std::string_view source, std::string_view query);
Resolved resolve(const std::vector<TextHit>& hits, const std::optional<std::string>& current_route);
// {"hits":[…],"pick":…,"policy":"…"}, every object's keys in byte order.
std::string find_text_json(std::string_view source, std::string_view query, const std::optional<std::string>& current_route);

std::string slot_words(std::string_view slot);
std::string candidates_words(const std::vector<TextHit>& hits);

} // namespace vorn_parse::edit

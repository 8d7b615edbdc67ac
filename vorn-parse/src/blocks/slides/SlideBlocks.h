// Slides and decks: one `slide` block per slide, a container like a page whose speaker notes are
// taken out of its children, and a `deck` block of presentation settings.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "vorn-parse/src/types/Span.h"
#include "vorn-parse/src/vocab/SlideLayout.h"

namespace vorn_parse {

struct Block;

struct Slide {
    std::optional<SlideLayout> layout;
    std::optional<std::string> kicker;
    std::optional<std::string> notes;
    std::string content;  // the body as written, notes included
    std::vector<Block> children;
    Span span;
};

struct Deck {
    std::vector<std::pair<std::string, std::string>> entries;  // attributes by key, then body lines
    Span span;
    bool operator==(const Deck&) const = default;
};

}  // namespace vorn_parse

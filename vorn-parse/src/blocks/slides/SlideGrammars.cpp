/*
 * Reads slides and decks into typed values. A slide's body is parsed into child blocks as a page's
 * is, then speaker notes are sorted out of those children into a field of their own. A deck
 * flattens its attributes and its "key: value" body lines into one ordered list.
 */
#include "vorn-parse/src/blocks/slides/SlideGrammars.h"

#include "vorn-parse/src/blocks/containers/PageChildren.h"
#include "vorn-parse/src/types/Block.h"

namespace vorn_parse::blocks {

namespace {

// The text of a speaker-notes child, or nothing when the child is no notes block.
std::optional<std::string_view> notes_text(const Block& child)
{
    // The view points into the child's own text, so it must be used or copied before that child
    // goes away.
    if (const auto* notes = child.get_if<Notes>()) return std::string_view(notes->content);
    // Notes can also arrive as a block of unknown kind, so three names are accepted here as well.
    if (const auto* raw = child.get_if<Unknown>())
        if (raw->name == "notes" || raw->name == "speaker-notes" || raw->name == "presenter-notes")
            return std::string_view(raw->content);
    return std::nullopt;
}

}  // namespace

Slide parse_slide(const AttrMap& attrs, std::string_view body, const Span& span, const ResolveContext& context)
{
    Slide out;
    out.span = span;
    if (auto layout = attr_string(attrs, "layout")) out.layout = SlideLayout::from_name(*layout);
    out.kicker = attr_string(attrs, "kicker");
    out.content = std::string(body);

    // Keeps the first notes text that is not blank. Later notes blocks are still removed from the
    // children, but their text survives only in the slide's content.
    std::optional<std::string> collected;
    for (Block& child : parse_page_children_at(body, block_meta::content_start(span), context.deeper())) {
        if (auto notes = notes_text(child)) {
            const std::string_view trimmed = text::trim(*notes);
            if (!collected && !trimmed.empty()) collected = std::string(trimmed);
            continue;
        }
        out.children.push_back(std::move(child));
    }
    // A notes attribute wins over notes found in the body, which are removed from the children
    // either way.
    out.notes = attr_string(attrs, "notes");
    if (!out.notes) out.notes = std::move(collected);
    return out;
}

Deck parse_deck(const AttrMap& attrs, std::string_view body, const Span& span)
{
    Deck out;
    out.span = span;
    // Entries are not merged by key: a key given both as attribute and in the body appears twice,
    // the attribute first.
    for (const auto& [key, value] : attrs)
        if (auto text = attr_string(attrs, key)) out.entries.emplace_back(key, std::move(*text));
    for (std::string_view raw : text::body_lines(body)) {
        const std::string_view line = text::trim(raw);
        // Only the first colon splits, so "time: 10:30" gives "time" and "10:30". Lines without a
        // colon, or with a blank side, are skipped.
        const std::size_t colon = line.find(':');
        if (colon == std::string_view::npos) continue;
        const std::string_view key = text::trim(line.substr(0, colon));
        const std::string_view value = text::trim(line.substr(colon + 1));
        if (!key.empty() && !value.empty()) out.entries.emplace_back(std::string(key), std::string(value));
    }
    return out;
}

std::span<const GrammarBinding> slides_grammars()
{
    // Static so that the returned span stays valid. Only the slide adapter passes the context on,
    // since only slides parse nested blocks.
    static const GrammarBinding bindings[] = {
        {BlockKind::deck, [](const AttrMap& attrs, std::string_view body, const Span& span, const ResolveContext&) -> Block {
             return parse_deck(attrs, body, span);
         }},
        {BlockKind::slide, [](const AttrMap& attrs, std::string_view body, const Span& span, const ResolveContext& context) -> Block {
             return parse_slide(attrs, body, span, context);
         }},
    };
    return bindings;
}

}  // namespace vorn_parse::blocks

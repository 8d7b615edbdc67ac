/*
 * Turns the attributes and body of text-family blocks into the typed structs of TextBlocks.h. The
 * simple parsers read named attributes and copy the body verbatim into `content`, while
 * parse_infocard also reads the body line by line to fill its title, subtitle, steps, facts and
 * summary. Enumerated attributes go through word tables whose positions double as enum values, and
 * the word() overloads read the same tables in reverse. The table in text_grammars wraps each
 * parser in a common signature that returns a Block.
 */
#include "vorn-parse/src/blocks/text/TextGrammars.h"

#include <array>

#include "vorn-parse/src/blocks/BodyText.h"

#include "vorn-parse/src/types/Block.h"

namespace vorn_parse {

namespace {
// Entry i must spell the enumerator with value i, because exact_word casts the index to the enum
// and word() indexes with the enum. A new CalloutType needs its word at the same position, and the
// array size raised.
constexpr std::array<std::string_view, 7> kCalloutWords = {"info",    "warning", "danger", "tip",
                                                           "note",    "success", "context"};
constexpr std::array<std::string_view, 4> kDecisionWords = {"proposed", "accepted", "rejected",
                                                            "superseded"};
constexpr std::array<std::string_view, 4> kStateWords = {"default", "loading", "empty", "active"};

// The value whose word equals the text exactly; vocabulary words here are case-sensitive.
template <typename E, std::size_t N>
E exact_word(const std::optional<std::string>& text, const std::array<std::string_view, N>& words,
             E fallback) {
    if (!text) return fallback;
    // N comes from the table, so the cast yields an enumerator as long as table and enum have
    // equal length. For example "danger" matches at index 2 and becomes CalloutType::Danger.
    for (std::size_t i = 0; i < N; ++i)
        if (*text == words[i]) return static_cast<E>(i);
    // An unknown word is treated like a missing attribute: "Warning" with a capital W gives the
    // fallback and reports nothing.
    return fallback;
}
}  // namespace

std::string_view word(CalloutType v) { return kCalloutWords[static_cast<std::size_t>(v)]; }
std::string_view word(DecisionStatus v) { return kDecisionWords[static_cast<std::size_t>(v)]; }
std::string_view word(InfoCardState v) { return kStateWords[static_cast<std::size_t>(v)]; }

namespace blocks {

namespace {
// A missing attribute gives an empty list; a present one is cut at commas and its pieces trimmed.
// Empty pieces are not filtered here, so a caller that wants none must drop them itself.
std::vector<std::string> attr_comma_list(const AttrMap& attrs, std::string_view key) {
    auto value = attr_string(attrs, key);
    if (!value) return {};
    return body_text::split_trimmed(*value, ",");
}
}  // namespace

Callout parse_callout(const AttrMap& attrs, std::string_view body, const Span& span) {
    Callout out;
    out.callout_type = exact_word(attr_string(attrs, "type"), kCalloutWords, CalloutType::Info);
    out.title = attr_string(attrs, "title");
    out.content = std::string(body);
    out.span = span;
    return out;
}

Code parse_code(const AttrMap& attrs, std::string_view body, const Span& span) {
    Code out;
    out.language = attr_string(attrs, "lang");
    out.file_path = attr_string(attrs, "file");
    out.highlight = attr_comma_list(attrs, "highlight");
    out.content = std::string(body);
    out.span = span;
    return out;
}

Decision parse_decision(const AttrMap& attrs, std::string_view body, const Span& span) {
    Decision out;
    out.status = exact_word(attr_string(attrs, "status"), kDecisionWords, DecisionStatus::Proposed);
    out.date = attr_string(attrs, "date");
    out.deciders = attr_comma_list(attrs, "deciders");
    out.content = std::string(body);
    out.span = span;
    return out;
}

Details parse_details(const AttrMap& attrs, std::string_view body, const Span& span) {
    Details out;
    out.title = attr_string(attrs, "title");
    out.open = attr_is_true(attrs, "open");
    out.content = std::string(body);
    out.span = span;
    return out;
}

Footnote parse_footnote(const AttrMap& attrs, std::string_view body, const Span& span) {
    Footnote out;
    out.id = attr_string(attrs, "id");
    out.content = std::string(body);
    out.span = span;
    return out;
}

AiContext parse_ai_context(const AttrMap& attrs, std::string_view body, const Span& span) {
    AiContext out;
    out.model = attr_string(attrs, "model");
    out.tokens = attr_u32(attrs, "tokens");
    out.loaded = attr_is_true(attrs, "loaded");
    out.content = std::string(body);
    out.span = span;
    return out;
}

AiGenerated parse_ai_generated(const AttrMap& attrs, std::string_view body, const Span& span) {
    AiGenerated out;
    out.model = attr_string(attrs, "model");
    out.date = attr_string(attrs, "date");
    out.reviewed = attr_is_true(attrs, "reviewed");
    out.content = std::string(body);
    out.span = span;
    return out;
}

namespace {

// "1. Create a workspace" -> "Create a workspace"; the line must start with a digit.
std::optional<std::string> info_step(std::string_view line) {
    // The first byte alone must be a digit, which lets longer numbers through: in "12. Deploy" the
    // separator is found at 2 and the step text starts at 4.
    if (line.size() <= 2 || !body_text::is_ascii_digit(line.front())) return std::nullopt;
    std::size_t dot = line.find(". ");
    if (dot == std::string_view::npos) return std::nullopt;
    return std::string(text::trim(line.substr(dot + 2)));
}

// "Founded: 2019" -> ("Founded", "2019"); labels of 30 bytes or more read as prose.
std::optional<std::pair<std::string, std::string>> info_fact(std::string_view line) {
    // The first colon splits the line, so a value may hold more of them: "Opens: 9:30" gives
    // "Opens" and "9:30".
    std::size_t colon = line.find(':');
    if (colon == std::string_view::npos) return std::nullopt;
    std::string_view label = text::trim(line.substr(0, colon));
    std::string_view value = text::trim(line.substr(colon + 1));
    // Lines refused here are not lost, since parse_infocard adds them to the summary.
    if (label.empty() || label.size() >= 30 || value.empty()) return std::nullopt;
    return std::make_pair(std::string(label), std::string(value));
}

}  // namespace

// Attributes are read first and take precedence: the body supplies a title or subtitle just where
// the attribute left it empty, while body prose is appended to a summary that is already there.
InfoCard parse_infocard(const AttrMap& attrs, std::string_view body, const Span& span) {
    InfoCard out;
    out.intent = attr_string(attrs, "intent").value_or("general");
    out.image = attr_string(attrs, "image");
    // An image is fetched by the renderer, so it passes the same gate as every link target.
    if (out.image && !url_policy::safe_url(text::trim(*out.image))) out.image.reset();
    auto state = attr_string(attrs, "state");
    out.state = InfoCardState::Default;
    // Starts at 1 because index 0, "default", is already set above; an unknown word leaves that
    // default standing.
    for (std::size_t i = 1; state && i < kStateWords.size(); ++i)
        if (*state == kStateWords[i]) out.state = static_cast<InfoCardState>(i);
    out.title = attr_string(attrs, "title").value_or("");
    out.subtitle = attr_string(attrs, "subtitle").value_or("");
    out.summary = attr_string(attrs, "summary").value_or("");
    out.span = span;

    // True while the next text line after the title may still become the subtitle. For "# Acme",
    // "Tools for teams", "Founded: 2019" the second line becomes the subtitle and the third a
    // fact.
    bool subtitle_open = true;
    for (std::string_view raw : text::body_lines(body)) {
        std::string_view line = text::trim(raw);
        if (line.empty()) {
            // A blank line between title and subtitle ends the chance of a subtitle, so the
            // paragraph below it is read as content. Blank lines before a title is known change
            // nothing.
            if (!out.title.empty() && out.subtitle.empty()) subtitle_open = false;
            continue;
        }
        // The first text line becomes the title with its leading hashes removed. A line made of
        // hashes alone leaves the title empty, so the next text line is tried instead.
        if (out.title.empty()) {
            std::size_t hashes = line.find_first_not_of('#');
            out.title = hashes == std::string_view::npos ? std::string()
                                                         : std::string(text::trim(line.substr(hashes)));
            continue;
        }
        if (out.subtitle.empty() && subtitle_open) {
            out.subtitle = std::string(line);
            subtitle_open = false;
            continue;
        }
        // Steps are tried before facts because a step may contain a colon: "1. Time: 9" would
        // otherwise be stored as the fact "1. Time".
        if (auto step = info_step(line)) {
            out.steps.push_back(std::move(*step));
        } else if (auto fact = info_fact(line)) {
            out.facts->push_back(std::move(*fact));
        } else {
            // Prose lines are joined with single spaces, so line breaks and paragraph breaks of
            // the body do not survive in the summary.
            if (!out.summary.empty()) out.summary += ' ';
            out.summary += line;
        }
    }
    return out;
}

}  // namespace blocks
}  // namespace vorn_parse

namespace vorn_parse::blocks {

std::span<const GrammarBinding> text_grammars() {
    // Static, because the returned span points into this array and must stay valid after the call.
    // The lambdas capture nothing and ignore the ResolveContext, as no parser of this family needs
    // it.
    static const GrammarBinding bindings[] = {
    {BlockKind::ai_context, [](const AttrMap& attrs, std::string_view body, const Span& span, const ResolveContext&) -> Block {
         return parse_ai_context(attrs, body, span);
     }},
    {BlockKind::ai_generated, [](const AttrMap& attrs, std::string_view body, const Span& span, const ResolveContext&) -> Block {
         return parse_ai_generated(attrs, body, span);
     }},
    {BlockKind::callout, [](const AttrMap& attrs, std::string_view body, const Span& span, const ResolveContext&) -> Block {
         return parse_callout(attrs, body, span);
     }},
    {BlockKind::code, [](const AttrMap& attrs, std::string_view body, const Span& span, const ResolveContext&) -> Block {
         return parse_code(attrs, body, span);
     }},
    {BlockKind::decision, [](const AttrMap& attrs, std::string_view body, const Span& span, const ResolveContext&) -> Block {
         return parse_decision(attrs, body, span);
     }},
    {BlockKind::details, [](const AttrMap& attrs, std::string_view body, const Span& span, const ResolveContext&) -> Block {
         return parse_details(attrs, body, span);
     }},
    {BlockKind::footnote, [](const AttrMap& attrs, std::string_view body, const Span& span, const ResolveContext&) -> Block {
         return parse_footnote(attrs, body, span);
     }},
    {BlockKind::info_card, [](const AttrMap& attrs, std::string_view body, const Span& span, const ResolveContext&) -> Block {
         // info_card and infocard are two kinds with one parser, so a change to parse_infocard
         // affects both.
         return parse_infocard(attrs, body, span);
     }},
    {BlockKind::infocard, [](const AttrMap& attrs, std::string_view body, const Span& span, const ResolveContext&) -> Block {
         return parse_infocard(attrs, body, span);
     }},
    };
    return bindings;
}

}  // namespace vorn_parse::blocks

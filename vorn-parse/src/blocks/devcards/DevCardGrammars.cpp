/*
 * Turns the attributes and body text of developer cards into typed block values. A caller gets the
 * table from devcards_grammars, picks the entry for a block kind, and its lambda hands the
 * attributes, body and span to the matching parse function. Most bodies are first cut by
 * card_lines into trimmed, non-blank lines, and "key: value" lines then go through property_row;
 * routes and outputs read the raw body, because indentation or blank lines matter there. Rows that
 * do not fit a card's line syntax are skipped or kept as plain content, not reported as errors.
 * The parse functions share no mutable state, so they can run in any order.
 */
#include "vorn-parse/src/blocks/devcards/DevCardGrammars.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "vorn-parse/src/blocks/BodyText.h"
#include "vorn-parse/src/types/Block.h"
#include "vorn-parse/src/vocab/PresetSpan.h"

namespace vorn_parse::blocks {

using body_text::starts_with;

namespace {

std::optional<StyleProperty> property_row(std::string_view line)
{
    const std::size_t colon = line.find(':');
    if (colon == std::string_view::npos) return std::nullopt;
    const std::string_view key = text::trim(line.substr(0, colon));
    const std::string_view value = text::trim(line.substr(colon + 1));
    if (key.empty() || value.empty()) return std::nullopt;
    return StyleProperty{std::string(key), std::string(value)};
}

// A signed 32-bit decimal: optional sign, then digits, within range.
std::optional<std::int32_t> read_i32(std::string_view s)
{
    bool negative = false;
    if (!s.empty() && (s[0] == '+' || s[0] == '-')) {
        negative = s[0] == '-';
        s.remove_prefix(1);
    }
    // Checked after the sign is removed, so a lone "+" or "-" is rejected just like empty text.
    if (s.empty()) return std::nullopt;
    std::int64_t value = 0;
    for (char c : s) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
        // The limit is one above the largest int32 because the sign is applied later:
        // "-2147483648" must get through here, while "2147483648" is turned down by the max check
        // below. Stopping at once also keeps the 64-bit accumulator from overflowing on long digit
        // runs.
        if (value > 2147483648LL) return std::nullopt;
    }
    if (negative) value = -value;
    if (value > std::numeric_limits<std::int32_t>::max()) return std::nullopt;
    return static_cast<std::int32_t>(value);
}

// Accepts the "exit" attribute either as a number or as text; a value of another type counts as
// absent. The two forms treat range differently: the number 3000000000 is clamped to 2147483647,
// while the text "3000000000" gives no exit code.
std::optional<std::int32_t> exit_code(const AttrMap& attrs)
{
    const auto it = attrs.find("exit");
    if (it == attrs.end()) return std::nullopt;
    if (const auto* number = std::get_if<double>(&it->second)) {
        // NaN, infinities and fractions such as 1.5 are refused before the clamp, which leaves
        // only whole numbers for the cast.
        if (!std::isfinite(*number) || std::trunc(*number) != *number) return std::nullopt;
        constexpr double lo = std::numeric_limits<std::int32_t>::min(), hi = std::numeric_limits<std::int32_t>::max();
        // Clamping in double comes before the cast, since converting an out-of-range double to an
        // integer is undefined behaviour.
        return static_cast<std::int32_t>(std::clamp(*number, lo, hi));
    }
    if (const auto* s = std::get_if<std::string>(&it->second)) return read_i32(text::trim(*s));
    return std::nullopt;
}

// Case does not matter, and both a missing and an unknown method word end up as Get.
HttpMethod route_method(const std::optional<std::string>& word)
{
    const std::string w = body_text::to_lower_full(word.value_or("get"));
    if (w == "post") return HttpMethod::Post;
    if (w == "put") return HttpMethod::Put;
    if (w == "patch") return HttpMethod::Patch;
    if (w == "delete") return HttpMethod::Delete;
    return HttpMethod::Get;
}

// Only the first three characters count, so an opener may carry a language word, as in "```rust".
bool is_fence(std::string_view t) { return t.size() >= 3 && starts_with(t, "```"); }

}  // namespace

// The result holds views rather than copies, so the text behind the body must outlive it. Callers
// rely on each line being trimmed and non-empty.
std::vector<std::string_view> card_lines(std::string_view body)
{
    std::vector<std::string_view> out;
    for (std::string_view raw : text::body_lines(body))
        if (const std::string_view t = text::trim(raw); !t.empty()) out.push_back(t);
    return out;
}

// Rows keep their body order, and a repeated key yields one entry per row; nothing is merged here.
std::vector<StyleProperty> parse_property_rows(std::string_view body)
{
    std::vector<StyleProperty> out;
    for (std::string_view line : card_lines(body))
        if (auto row = property_row(line)) out.push_back(std::move(*row));
    return out;
}

std::vector<std::string> parse_package_list(std::string_view raw)
{
    // Trimming comes before the bracket loops, because a leading or trailing space would hide the
    // bracket from them.
    std::string_view t = text::trim(raw);
    while (starts_with(t, "[")) t.remove_prefix(1);
    while (t.ends_with("]")) t.remove_suffix(1);
    std::vector<std::string> out;
    // Splitting on commas and then on white space lets both separators mix: "[numpy, pandas
    // scipy]" gives three names.
    for (std::string_view piece : body_text::split(t, ","))
        for (std::string_view name : body_text::split_white(piece)) out.emplace_back(name);
    return out;
}

InfraDatabase parse_infra_database(const AttrMap& attrs, std::string_view body, const Span& span)
{
    // The initializer is positional, so the order of these values must follow the field order of
    // InfraDatabase. The same holds for the other cards that are returned as one braced list.
    return InfraDatabase{attr_string(attrs, "name"), attr_is_true(attrs, "shared_auth"), attr_u32(attrs, "volume_gb"),
                         parse_property_rows(body), span};
}

// Attributes are read first and the body second, so a "runtime", "sandbox" or "packages" row in
// the body replaces the attribute of that name. A packages row replaces the whole list instead of
// adding to it. Rows with other keys, "lang" and "env" included, land in the properties.
Kernel parse_kernel(const AttrMap& attrs, std::string_view body, const Span& span)
{
    Kernel out;
    out.span = span;
    out.lang = attr_string(attrs, "lang");
    out.env = attr_string(attrs, "env");
    out.runtime = attr_string(attrs, "runtime");
    out.sandbox = attr_string(attrs, "sandbox");
    if (auto packages = attr_string(attrs, "packages")) out.packages = parse_package_list(*packages);
    for (std::string_view line : card_lines(body)) {
        // Rows may be written as list items; "- runtime: x" and "runtime: x" give the same result.
        // The space after the marker is required, so a key that itself starts with a dash is left
        // alone.
        if (line.size() >= 2 && (starts_with(line, "- ") || starts_with(line, "* "))) {
            line = text::trim(line.substr(2));
            if (line.empty()) continue;
        }
        auto row = property_row(line);
        if (!row) continue;
        if (row->key == "packages")
            out.packages = parse_package_list(row->value);
        else if (row->key == "runtime")
            out.runtime = std::move(row->value);
        else if (row->key == "sandbox")
            out.sandbox = std::move(row->value);
        else
            out.properties.push_back(std::move(*row));
    }
    return out;
}

LogStream parse_log_stream(const AttrMap& attrs, const Span& span)
{
    return LogStream{attr_string(attrs, "source"), attr_u32(attrs, "tail"), span};
}

Output parse_output(const AttrMap& attrs, std::string_view body, const Span& span)
{
    // The body is copied as it stands, without trimming, so the leading spaces and blank lines of
    // the captured output survive.
    return Output{attr_string(attrs, "for"), attr_string(attrs, "timestamp"), exit_code(attrs),
                  attr_string(attrs, "format"), std::string(body), span};
}

// Each non-blank line becomes one step, with or without a "- " marker.
Pipeline parse_pipeline(std::string_view body, const Span& span)
{
    Pipeline out;
    out.span = span;
    for (std::string_view line : card_lines(body)) {
        if (line.size() >= 2 && starts_with(line, "- ")) line.remove_prefix(2);
        // The bar needs a space on both sides, and only the first one splits: "build | fast |
        // cached" gives "build" and "fast | cached", while "a|b" stays a single step with no
        // second part.
        const std::size_t bar = line.find(" | ");
        if (bar == std::string_view::npos)
            out.steps.push_back({std::string(text::trim(line)), std::nullopt});
        else
            out.steps.push_back({std::string(text::trim(line.substr(0, bar))), std::string(text::trim(line.substr(bar + 3)))});
    }
    return out;
}

// Attributes set the starting values; "auth", "returns" and "body" rows in the card's body then
// override them. A closed code fence becomes the handler, and the other non-blank lines are joined
// as content.
Route parse_route(const AttrMap& attrs, std::string_view body, const Span& span)
{
    Route out;
    out.span = span;
    out.method = route_method(attr_string(attrs, "method"));
    out.path = attr_string(attrs, "path").value_or("");
    out.auth = attr_string(attrs, "auth");
    out.returns = attr_string(attrs, "returns");
    out.body = attr_string(attrs, "body");
    for (std::string_view key : {"filter", "sort"}) {
        auto value = attr_string(attrs, key);
        // A blank filter or sort is turned into an absent one, so readers need to test only for
        // presence.
        if (value && text::is_blank(*value)) value.reset();
        (key == "filter" ? out.extras->filter : out.extras->sort) = std::move(value);
    }
    bool fenced = false;
    std::vector<std::string_view> fence, content;
    for (std::string_view raw : text::body_lines(body)) {
        const std::string_view t = text::trim(raw);
        if (fenced) {
            if (is_fence(t)) {
                // Runs when a fence closes. A later closed fence overwrites the handler of an
                // earlier one, and the buffer is cleared so that it does not carry the old lines
                // along.
                out.extras->handler = body_text::join(fence, "\n");
                fence.clear();
                fenced = false;
            } else {
                // The raw line is kept, not the trimmed one, to preserve the indentation of the
                // handler code.
                fence.push_back(raw);
            }
            continue;
        }
        if (is_fence(t)) {
            fenced = true;
            continue;
        }
        if (t.empty()) continue;
        const std::size_t colon = t.find(':');
        if (colon != std::string_view::npos) {
            // The key is compared in lower case, so "Auth: admin" works as well. A line with any
            // other key, such as "Note: cached", falls through and stays in the content whole.
            const std::string key = body_text::to_lower_full(text::trim(t.substr(0, colon)));
            std::string value(text::trim(t.substr(colon + 1)));
            if (key == "auth") {
                out.auth = std::move(value);
                continue;
            }
            if (key == "returns") {
                out.returns = std::move(value);
                continue;
            }
            if (key == "body") {
                out.body = std::move(value);
                continue;
            }
        }
        content.push_back(t);
    }
    out.content = body_text::join(content, "\n");
    return out;
}

Site parse_site(const AttrMap& attrs, std::string_view body, const Span& span)
{
    return Site{attr_string(attrs, "domain"), parse_property_rows(body), span};
}

// Reads lines of the form "GET /health -> 200" as method word, path and expected status. Lines
// without a space, an arrow or a numeric status are skipped.
Smoke parse_smoke(const AttrMap& attrs, std::string_view body, const Span& span)
{
    Smoke out;
    out.span = span;
    out.script = attr_string(attrs, "script");
    for (std::string_view line : card_lines(body)) {
        const std::size_t space = line.find(' ');
        if (space == std::string_view::npos) continue;
        const std::string_view rest = line.substr(space + 1);
        // Searching from the right lets the path contain an arrow itself: "/a->b -> 200" splits
        // into "/a->b" and 200.
        const std::size_t arrow = rest.rfind("->");
        if (arrow == std::string_view::npos) continue;
        const auto status = read_u32_digits(text::trim(rest.substr(arrow + 2)));
        // This bound keeps the cast to 16 bits below from cutting off high bits.
        if (!status || *status > 0xFFFF) continue;
        out.checks.push_back({std::string(line.substr(0, space)), std::string(text::trim(rest.substr(0, arrow))),
                              static_cast<std::uint16_t>(*status)});
    }
    return out;
}

// The attribute values come first, in the fixed order of the key list, followed by the body rows.
// A key given in both places appears twice, with the attribute's entry ahead.
Style parse_style(const AttrMap& attrs, std::string_view body, const Span& span)
{
    Style out;
    out.span = span;
    for (std::string_view key : {"accent", "font", "heading-font", "body-font"}) {
        auto value = attr_string(attrs, key);
        if (value && !value->empty()) out.properties.push_back({std::string(key), std::move(*value)});
    }
    for (StyleProperty& row : parse_property_rows(body)) out.properties.push_back(std::move(row));
    return out;
}

Terminal parse_terminal(const AttrMap& attrs, const Span& span)
{
    return Terminal{attr_string(attrs, "shell"), attr_string(attrs, "cwd"), span};
}

// A body line such as "- serde 1.0 [derive, rc]" gives the name "serde", the version "1.0" and two
// features.
Use parse_use(const AttrMap& attrs, std::string_view body, const Span& span)
{
    Use out;
    out.span = span;
    // With a blank body, the attribute names themselves are the crates; their values are ignored,
    // and no version or features are set.
    if (!attrs.empty() && text::is_blank(body)) {
        for (const auto& entry : attrs) out.crates.push_back({entry.first, std::nullopt, {}});
        return out;
    }
    for (std::string_view line : card_lines(body)) {
        if (!starts_with(line, "-")) continue;
        // Removes the whole run of leading dashes, while dashes inside a crate name stay. For a
        // line made only of dashes the search finds nothing, so the substring starts at the end
        // and the empty result is skipped below.
        line = text::trim(line.substr(line.find_first_not_of('-') == std::string_view::npos ? line.size()
                                                                                             : line.find_first_not_of('-')));
        if (line.empty()) continue;
        CrateDep dep;
        std::string_view head = line;
        if (const std::size_t open = line.find('['); open != std::string_view::npos) {
            std::string_view features = line.substr(open + 1);
            // Without a closing bracket, the rest of the line is read as the feature list.
            if (const std::size_t close = features.rfind(']'); close != std::string_view::npos)
                features = features.substr(0, close);
            for (std::string& feature : body_text::split_trimmed(features, ","))
                if (!feature.empty()) dep.features.push_back(std::move(feature));
            head = text::trim(line.substr(0, open));
        }
        const auto words = body_text::split_white(head);
        // A line that has only a feature list, such as "- [derive]", leaves no words before the
        // bracket, so there is no name to store.
        if (words.empty()) continue;
        dep.name = std::string(words[0]);
        if (words.size() > 1) dep.version = std::string(words[1]);
        out.crates.push_back(std::move(dep));
    }
    return out;
}

Volumes parse_volumes(std::string_view body, const Span& span)
{
    Volumes out;
    out.span = span;
    for (std::string_view line : card_lines(body)) {
        // The first arrow splits here, so any later one stays in the right-hand part.
        const std::size_t arrow = line.find("->");
        if (arrow == std::string_view::npos) continue;
        out.entries.push_back({std::string(text::trim(line.substr(0, arrow))), std::string(text::trim(line.substr(arrow + 2)))});
    }
    return out;
}

// Each lambda fits a parse function to the common binding signature and drops the arguments it
// does not need. None of these cards uses the resolve context.
std::span<const GrammarBinding> devcards_grammars()
{
    // Static storage keeps the returned span valid after the function ends; a plain local array
    // would leave it dangling.
    static const GrammarBinding bindings[] = {
        {BlockKind::database, [](const AttrMap& attrs, std::string_view body, const Span& span, const ResolveContext&) -> Block {
             return parse_infra_database(attrs, body, span);
         }},
        {BlockKind::kernel, [](const AttrMap& attrs, std::string_view body, const Span& span, const ResolveContext&) -> Block {
             return parse_kernel(attrs, body, span);
         }},
        {BlockKind::log_stream, [](const AttrMap& attrs, std::string_view, const Span& span, const ResolveContext&) -> Block {
             return parse_log_stream(attrs, span);
         }},
        {BlockKind::output, [](const AttrMap& attrs, std::string_view body, const Span& span, const ResolveContext&) -> Block {
             return parse_output(attrs, body, span);
         }},
        {BlockKind::pipeline, [](const AttrMap&, std::string_view body, const Span& span, const ResolveContext&) -> Block {
             return parse_pipeline(body, span);
         }},
        {BlockKind::route, [](const AttrMap& attrs, std::string_view body, const Span& span, const ResolveContext&) -> Block {
             return parse_route(attrs, body, span);
         }},
        {BlockKind::site, [](const AttrMap& attrs, std::string_view body, const Span& span, const ResolveContext&) -> Block {
             return parse_site(attrs, body, span);
         }},
        {BlockKind::smoke, [](const AttrMap& attrs, std::string_view body, const Span& span, const ResolveContext&) -> Block {
             return parse_smoke(attrs, body, span);
         }},
        {BlockKind::style, [](const AttrMap& attrs, std::string_view body, const Span& span, const ResolveContext&) -> Block {
             return parse_style(attrs, body, span);
         }},
        {BlockKind::terminal, [](const AttrMap& attrs, std::string_view, const Span& span, const ResolveContext&) -> Block {
             return parse_terminal(attrs, span);
         }},
        {BlockKind::use, [](const AttrMap& attrs, std::string_view body, const Span& span, const ResolveContext&) -> Block {
             return parse_use(attrs, body, span);
         }},
        {BlockKind::volumes, [](const AttrMap&, std::string_view body, const Span& span, const ResolveContext&) -> Block {
             return parse_volumes(body, span);
         }},
    };
    return bindings;
}

}  // namespace vorn_parse::blocks

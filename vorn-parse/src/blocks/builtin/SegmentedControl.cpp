// Segmented controls: "- id Label {icon=… tint=…}" lines under fold and size attributes.
#include "vorn-parse/src/blocks/builtin/BuiltinGrammars.h"

#include "vorn-parse/src/blocks/AttrReaders.h"
#include "vorn-parse/src/text/Lines.h"
#include "vorn-parse/src/text/Unicode.h"

#include <array>

namespace vorn_parse::blocks {
namespace {

// Matching is exact and case-sensitive: "Red" or an unlisted colour leaves the segment without a
// tint, while the segment itself is kept.
constexpr std::array<std::string_view, 10> kTints{"red", "blue", "teal", "pink", "green", "amber", "slate", "violet", "orange", "yellow"};

} // namespace

// Each body line that starts with "- " can give one segment, and other lines are skipped. "- week
// This week {tint=blue}" gives id "week", label "This week" and tint "blue".
Block parse_segmented_control(const AttrMap& attrs, std::string_view body, const Span& span, const ResolveContext&)
{
    SegmentedControl control;
    control.span = span;
    control.active = attr_string(attrs, "active");
    control.size = attr_string(attrs, "size").value_or("compact");
    control.action = attr_string(attrs, "action");
    const auto fold = attr_string(attrs, "fold");
    // An absent fold compares unequal to both words, so it is dereferenced only when it holds a
    // value; anything else becomes "never".
    control.fold = (fold == "auto" || fold == "always") ? *fold : "never";
    // Read only for "auto", so a fold-at next to another fold value has no effect.
    if (control.fold == "auto") control.fold_at = attr_u32(attrs, "fold-at");

    for (const std::string_view line : text::body_lines(body)) {
        const std::string_view t = text::trim(line);
        if (!t.starts_with("- ")) continue;
        std::string_view segment = text::trim(t.substr(2));
        SegmentItem item;
        if (segment.ends_with("}")) {
            const std::size_t open = segment.rfind('{');
            // The last "{" opens the options, so an earlier brace stays part of the label.
            if (open != std::string_view::npos && open + 1 < segment.size()) {
                const std::string_view options = segment.substr(open + 1, segment.size() - open - 2);
                // Options are separated by white space, so a value ends at the first blank.
                // Unknown options are ignored.
                for (const auto option : split_white_space(options)) {
                    if (option.starts_with("icon=")) {
                        const auto value = text::trim(text::strip_quotes(option.substr(5)));
                        if (!value.empty()) item.icon = std::string(value);
                    } else if (option.starts_with("tint=")) {
                        const auto value = text::trim(text::strip_quotes(option.substr(5)));
                        for (auto tint : kTints)
                            if (tint == value) item.tint = std::string(value);
                    }
                }
                // The braces are cut off even when no option in them was recognised.
                segment = text::trim_end(segment.substr(0, open));
            }
        }
        // A line with nothing but options has no id and gives no segment.
        if (segment.empty()) continue;
        std::size_t blank = std::string_view::npos;
        // Decoding whole characters lets a blank of several bytes end the id too, and keeps blank
        // on a character boundary.
        for (std::size_t pos = 0; pos < segment.size();) {
            const auto c = text::decode_at(segment, pos);
            if (text::is_white_space(c.code)) {
                blank = pos;
                break;
            }
            pos += c.length;
        }
        if (blank == std::string_view::npos) {
            // A single word serves as both: "- all" gives id and label "all".
            item.id = std::string(segment);
            item.label = item.id;
        } else {
            item.id = std::string(segment.substr(0, blank));
            item.label = std::string(text::strip_quotes(text::trim(segment.substr(blank))));
        }
        control.segments.push_back(std::move(item));
    }
    return control;
}

} // namespace vorn_parse::blocks

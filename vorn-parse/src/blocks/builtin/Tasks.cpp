// Task lists: "- [x] done", "- [ ] open @who", "* open", "2) open".
#include "vorn-parse/src/blocks/builtin/BuiltinGrammars.h"

#include "vorn-parse/src/text/Lines.h"
#include "vorn-parse/src/text/Unicode.h"

namespace vorn_parse::blocks {
namespace {

// An item text that starts with a box of another shape ("[]", "[-] ", "[x]…") is not an item.
bool starts_with_odd_box(std::string_view item)
{
    if (!item.starts_with("[")) return false;
    std::size_t pos = 0;
    // Index 0 is the "[" itself, so a "]" counts only as the second or third character: "[]" and
    // "[-]" match, "[ab]" does not. Decoding makes a mark of several bytes count as one character.
    for (int index = 0; index < 3 && pos < item.size(); ++index) {
        const auto c = text::decode_at(item, pos);
        if (index > 0 && c.code == ']') return true;
        pos += c.length;
    }
    return false;
}

// Length of an ordered-list marker ("12." or "3)" followed by a blank), or 0.
std::size_t ordered_marker_length(std::string_view t)
{
    std::size_t i = 0;
    while (i < t.size() && t[i] >= '0' && t[i] <= '9') ++i;
    // At least one digit is needed, and two more bytes must follow it, which keeps the reads of
    // t[i] and t[i + 1] in range.
    if (i == 0 || i + 1 >= t.size()) return 0;
    if (t[i] != '.' && t[i] != ')') return 0;
    if (t[i + 1] != ' ' && t[i + 1] != '\t') return 0;
    // For "12. milk" i is 2, so the marker is 4 bytes long and the text starts at "milk".
    return i + 2;
}

// Takes an assignee off the end of the text: "fix roof @ann" gives text "fix roof" and assignee
// "ann". The "@" needs a blank before it, so "a@b" stays plain text.
TaskItem make_item(bool done, std::string_view raw_text)
{
    TaskItem item;
    item.done = done;
    const std::string_view t = text::trim_end(raw_text);
    const std::size_t at = t.rfind(" @");
    if (at != std::string_view::npos) {
        const std::string_view who = t.substr(at + 2);
        bool has_blank = false;
        for (std::size_t pos = 0; pos < who.size();) {
            const auto c = text::decode_at(who, pos);
            if (text::is_white_space(c.code)) has_blank = true;
            pos += c.length;
        }
        // A blank after the last " @" means it stands in mid-sentence, as in "meet @noon today",
        // and the text is kept whole.
        if (!who.empty() && !has_blank) {
            item.assignee = std::string(who);
            item.text = std::string(text::trim_end(t.substr(0, at)));
            return item;
        }
    }
    item.text = std::string(t);
    return item;
}

} // namespace

// The exact boxes are tested before the plain bullets, because "- [x] done" also starts with "- ".
// Lines without a marker are skipped.
Block parse_tasks(const AttrMap&, std::string_view body, const Span& span, const ResolveContext&)
{
    Tasks tasks;
    tasks.span = span;
    for (const std::string_view line : text::body_lines(body)) {
        const std::string_view t = text::trim(line);
        if (text::char_count(t) <= 1) continue;
        if (t.starts_with("- [x] ") || t.starts_with("- [X] ")) {
            tasks.items.push_back(make_item(true, t.substr(6)));
            continue;
        }
        if (t.starts_with("- [ ] ")) {
            tasks.items.push_back(make_item(false, t.substr(6)));
            continue;
        }
        std::string_view rest;
        if (t.starts_with("- ") || t.starts_with("* ")) {
            rest = t.substr(2);
        } else if (const std::size_t marker = ordered_marker_length(t)) {
            rest = t.substr(marker);
        } else {
            continue;
        }
        rest = text::trim_start(rest);
        // Trimming has taken the last blank from a box without text, so "- [x]" arrives here as
        // "[x]" and is dropped. Boxes after "*" or a number end here too.
        if (starts_with_odd_box(rest)) continue;
        tasks.items.push_back(make_item(false, rest));
    }
    return tasks;
}

} // namespace vorn_parse::blocks

/*
 * Picks a grammar by type word, runs it over the body, and provides small text helpers for reading
 * and writing statements. parse_diagram_source finds the word's position in diagram_type_words,
 * and parse_case uses that number to choose the grammar whose result becomes the model.
 * strip_keyword and split_leading_id return views into the text they are given, so that text must
 * outlive the pieces.
 */
#include "vorn-parse/src/diagram/DiagramSource.h"

#include "vorn-parse/src/diagram/GrammarSupport.h"
#include "vorn-parse/src/text/Unicode.h"

namespace vorn_parse::diagram {

const char* const diagram_type_words[17] = {
    "architecture", "erd",      "flowchart", "sequence", "gantt",    "state",  "mindmap",     "class",  "timeline",
    "journey",      "quadrant", "kanban",    "usecase",  "gitgraph", "c4",     "requirement", "sankey",
};

namespace {

DiagramModel parse_case(std::size_t index, std::string_view body)
{
    using namespace grammar;
    // Each result converts to the DiagramModel alternative of its own type, so a number that
    // disagrees with diagram_type_words still compiles and runs the wrong grammar.
    switch (index) {
    case 0: return parse_architecture(body);
    case 1: return parse_erd(body);
    case 2: return parse_flowchart(body);
    case 3: return parse_sequence(body);
    case 4: return parse_gantt(body);
    case 5: return parse_state(body);
    case 6: return parse_mindmap(body);
    case 7: return parse_class(body);
    case 8: return parse_timeline(body);
    case 9: return parse_journey(body);
    case 10: return parse_quadrant(body);
    case 11: return parse_kanban(body);
    case 12: return parse_usecase(body);
    case 13: return parse_gitgraph(body);
    case 14: return parse_c4(body);
    case 15: return parse_requirement(body);
    default: return parse_sankey(body);
    }
}

bool is_id_char(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
}

} // namespace

DiagramParse parse_diagram_source(std::string_view type_word, std::string_view body)
{
    for (std::size_t i = 0; i < 17; ++i) {
        // The match is exact: "Gantt" or a word with a space around it ends at the unknown-type
        // error.
        if (type_word != diagram_type_words[i]) continue;
        try {
            return parse_case(i, body);
        } catch (DiagramError& error) {
            // Other exception types pass through to the caller.
            return std::move(error);
        }
    }
    return DiagramError{"unknown diagram type \"" + std::string(type_word) + "\"", 0};
}

std::optional<std::string_view> strip_keyword(std::string_view line, std::string_view keyword)
{
    // The strict size test leaves rest non-empty for the decoding below. A bare keyword therefore
    // gives nothing, and a caller that allows one, as parse_gitgraph does for "commit", has to
    // test for it separately.
    if (line.size() <= keyword.size() || line.substr(0, keyword.size()) != keyword) return std::nullopt;
    const std::string_view rest = line.substr(keyword.size());
    // Keeps "commitment" from matching "commit".
    if (!text::is_white_space(text::decode_at(rest, 0).code)) return std::nullopt;
    return rest;
}

std::pair<std::string_view, std::string_view> split_leading_id(std::string_view text)
{
    std::size_t n = 0;
    while (n < text.size() && is_id_char(text[n])) ++n;
    // In "a->b" the loop also takes the dash, as it is an identifier character; giving it back
    // yields "a" and "->b". An arrow at the very start leaves the identifier empty.
    if (n > 0 && text[n - 1] == '-' && n < text.size() && text[n] == '>') --n;
    return {text.substr(0, n), text.substr(n)};
}

std::variant<std::optional<std::string>, DiagramError> parse_label_suffix(std::string_view rest, std::uint32_t line)
{
    try {
        return grammar::label_suffix(rest);
    } catch (grammar::Failure& failure) {
        // The line number comes from the caller, as this function sees only the end of the
        // statement.
        return DiagramError{std::move(failure.message), line};
    }
}

std::variant<AxisLabels, std::string> parse_axis_labels(std::string_view text)
{
    // Splits at the first arrow, so "a --> b --> c" gives "a" and "b --> c".
    const std::size_t arrow = text.find("-->");
    if (arrow == std::string_view::npos) return std::string("expected `Low --> High` axis labels");
    const std::string_view low = text::trim(text.substr(0, arrow));
    const std::string_view high = text::trim(text.substr(arrow + 3));
    // Tested after trimming, so a side of nothing but white space is refused too.
    if (low.empty() || high.empty()) return std::string("axis labels must not be empty");
    return AxisLabels{std::string(low), std::string(high)};
}

std::string class_member_text(const ClassMember& member)
{
    std::string out;
    if (member.visibility) out += *member.visibility;
    out += member.name;
    if (member.is_method) out += "()";
    return out;
}

} // namespace vorn_parse::diagram

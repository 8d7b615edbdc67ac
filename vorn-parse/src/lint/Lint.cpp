/*
 * Gathers the findings of the parser, the validator and the style rules, then filters, re-grades,
 * sorts and counts them. check_with drives that sequence, and the helpers before it attach fixes
 * to parser findings or recognise configured extra values. Offsets refer to the source held by the
 * parsed document, which is why every later step reads that text and not the caller's. Counting
 * comes last, so the totals describe exactly the list that is returned.
 */
#include "vorn-parse/src/lint/Lint.h"

#include "vorn-parse/src/lint/ScanLines.h"
#include "vorn-parse/src/parse/FrontMatterReader.h"
#include "vorn-parse/src/parse/OpeningDirective.h"
#include "vorn-parse/src/parse/Parse.h"
#include "vorn-parse/src/registry/RuleRegistry.h"
#include "vorn-parse/src/text/Lines.h"
#include "vorn-parse/src/text/Unicode.h"
#include "vorn-parse/src/validate/Validate.h"

#include <algorithm>

namespace vorn_parse::lint {
namespace {

std::vector<std::string_view> split_at_newlines(std::string_view source)
{
    std::vector<std::string_view> lines;
    for (const text::Line& line : text::split_lines(source)) lines.push_back(source.substr(line.start, line.length));
    return lines;
}

// Colon counts of the blocks still open at the end of the source, innermost last.
std::vector<std::size_t> open_block_stack(const std::vector<ScanLine>& lines)
{
    // A closer ends the innermost block with the same colon count and drops whatever was opened
    // inside it; a closer without a match changes nothing. With 4 and 3 open, a closer of 4
    // empties the stack and a closer of 5 leaves both.
    std::vector<std::size_t> stack;
    for (const ScanLine& line : lines) {
        if (line.literal) continue;
        if (const std::size_t closer = closer_length(line.trimmed)) {
            for (std::size_t k = stack.size(); k-- > 0;)
                if (stack[k] == closer) {
                    stack.resize(k);
                    break;
                }
        } else if (const std::size_t c = opener_colon_count(line.trimmed)) {
            stack.push_back(c);
        }
    }
    return stack;
}

std::size_t line_index(std::size_t line_number)
{
    // Spans count lines from one; a zero maps to the first line so that the subtraction cannot
    // wrap.
    return line_number == 0 ? 0 : line_number - 1;
}

std::optional<Fix> unclosed_block_fix(const Diagnostic& d, std::string_view source,
                                      const std::vector<std::string_view>& lines,
                                      const std::vector<std::size_t>& open_stack)
{
    // Appending at the end can only repair a block that reaches the end of the source.
    if (!d.span || d.span->end_offset != source.size()) return std::nullopt;
    const std::size_t last = line_index(d.span->end_line);
    if (last >= lines.size() || closer_length(text::trim(lines[last])) != 0) return std::nullopt;
    const std::size_t first = line_index(d.span->start_line);
    if (first >= lines.size()) return std::nullopt;
    const auto opener = opening_directive(text::trim(lines[first]));
    // The appended closer has to fit the innermost open block. With 4 and 3 open, only a finding
    // about a 3-colon block gets the fix.
    if (!opener || open_stack.empty() || open_stack.back() != opener->colons) return std::nullopt;
    const std::string closer(opener->colons, ':');
    // Without a final newline the colons would join the last line and not form a closer of their
    // own.
    const bool needs_newline = !source.empty() && source.back() != '\n';
    const Span at{lines.size(), lines.size(), source.size(), source.size()};
    return Fix{{TextEdit{at, (needs_newline ? "\n" : "") + closer + "\n"}},
               "append the missing '" + closer + "' closer for '::" + opener->name + "' at end of file",
               false};
}

std::optional<Fix> unclosed_front_matter_fix(const Diagnostic& d, std::string_view source,
                                             const std::vector<std::string_view>& lines)
{
    // The fix depends on the wording of the parser's message, so a change of that text must be
    // made here too.
    if (d.message.find("never closed") == std::string::npos || lines.empty()) return std::nullopt;
    // The candidate front matter runs from the second line to the first blank one; with no blank
    // line, or nothing before it, there is no place to close it.
    std::size_t k = 1;
    while (k < lines.size() && !text::trim(lines[k]).empty()) ++k;
    if (k >= lines.size() || k == 1) return std::nullopt;
    std::string yaml;
    std::size_t offset = lines[0].size() + 1;
    for (std::size_t i = 1; i < k; ++i) {
        if (i > 1) yaml += '\n';
        yaml += lines[i];
        offset += lines[i].size() + 1;
    }
    // A trial read: the fix is offered only if these lines really parse as front matter, so
    // ordinary body text is not enclosed.
    const FrontMatterOutcome outcome = read_front_matter(yaml, Span{});
    if (!outcome.front_matter) return std::nullopt;
    if (offset > source.size()) return std::nullopt;
    return Fix{{TextEdit{Span{k + 1, k + 1, offset, offset}, "---\n"}},
               "close the front matter with '---' before the first blank line", false};
}

bool is_extra_value(const Diagnostic& d, const LintConfig& config)
{
    // Rebuilds the full message for each accepted value and compares it whole, so p005_message
    // must stay the source of the parser's wording.
    for (const auto& [field, values] : config.extra_values)
        for (const std::string& value : values)
            if (d.message == p005_message(field, value)) return true;
    return false;
}

} // namespace

Diagnostic diag_fix(std::string_view code, std::string message, std::optional<Span> span, std::optional<Fix> fix)
{
    return Diagnostic{std::string(code), rule_severity(code), std::move(message), span, std::move(fix)};
}

Fix rule_fix(std::string_view code, std::string description, std::vector<TextEdit> edits)
{
    return Fix{std::move(edits), std::move(description), rule_fix_is_suggested(code)};
}

CheckReport check(std::string_view source)
{
    return check_with(source, LintConfig{});
}

CheckReport check_with(std::string_view source, const LintConfig& config)
{
    ParseResult parsed = parse(source);
    const std::string_view text = parsed.doc.source;
    const std::vector<std::string_view> lines = split_at_newlines(text);
    const std::vector<std::size_t> open_stack = open_block_stack(scan_lines(text));

    std::vector<Diagnostic> all = std::move(parsed.diagnostics);
    bool front_matter_reported = false;
    for (Diagnostic& d : all) {
        if (d.code == "P001") d.fix = unclosed_block_fix(d, text, lines, open_stack);
        if (d.code == "P002") d.fix = unclosed_front_matter_fix(d, text, lines);
        // Noted before accepted P005 findings are removed below, so V001 and V002 stay suppressed
        // in that case as well.
        front_matter_reported = front_matter_reported || d.code == "P002" || d.code == "P005";
    }
    for (Diagnostic& d : validate(parsed.doc)) {
        if (front_matter_reported && (d.code == "V001" || d.code == "V002")) continue;
        all.push_back(std::move(d));
    }
    if (!config.extra_values.empty())
        std::erase_if(all, [&](const Diagnostic& d) { return d.code == "P005" && is_extra_value(d, config); });
    for (const LintRule* rule : all_rules()) {
        // This skips the work of a disabled rule; the later erase matches codes and so also covers
        // parser and validator findings.
        if (config.disabled.contains(rule->id())) continue;
        for (Diagnostic& d : rule->check(parsed.doc, text)) all.push_back(std::move(d));
    }
    if (!config.disabled.empty())
        std::erase_if(all, [&](const Diagnostic& d) { return config.disabled.contains(d.code); });
    for (Diagnostic& d : all)
        if (const auto it = config.severity_overrides.find(d.code); it != config.severity_overrides.end())
            d.severity = it->second;
    // Findings without a span sort as offset 0. Equal offsets are ordered by code, and the stable
    // sort keeps the gathering order for what is still equal.
    std::stable_sort(all.begin(), all.end(), [](const Diagnostic& a, const Diagnostic& b) {
        const std::size_t oa = a.span ? a.span->start_offset : 0;
        const std::size_t ob = b.span ? b.span->start_offset : 0;
        if (oa != ob) return oa < ob;
        return a.code < b.code;
    });

    CheckReport report;
    for (const Diagnostic& d : all) {
        report.errors += d.severity == Severity::error;
        report.warnings += d.severity == Severity::warning;
        report.infos += d.severity == Severity::info;
        report.fixable += d.fix.has_value();
    }
    report.diagnostics = std::move(all);
    return report;
}

std::optional<Fix> derived_updated_fix(std::string_view source)
{
    const std::vector<std::string_view> lines = split_at_newlines(source);
    if (text::trim(lines[0]) != "---") return std::nullopt;
    std::size_t closing = 1;
    while (closing < lines.size() && text::trim(lines[closing]) != "---") ++closing;
    // A closing delimiter directly after the opening one leaves no fields to copy from.
    if (closing >= lines.size() || closing < 2) return std::nullopt;
    std::size_t offset = lines[0].size() + 1;
    for (std::size_t i = 1; i < closing; ++i) {
        const std::string_view line = lines[i];
        offset += line.size() + 1;
        // Indented lines belong to a nested value, so only a top-level `created` counts.
        if (line.empty() || text::trim_start(line).size() != line.size()) continue;
        const std::size_t colon = line.find(':');
        if (colon == std::string_view::npos || text::trim(line.substr(0, colon)) != "created") continue;
        const std::string_view value = line.substr(colon + 1);
        if (text::is_blank(value)) continue;
        return rule_fix("L030", "insert 'updated:" + std::string(value) + "' derived from the created field",
                        {TextEdit{Span{i + 2, i + 2, offset, offset}, "updated:" + std::string(value) + "\n"}});
    }
    return std::nullopt;
}

} // namespace vorn_parse::lint

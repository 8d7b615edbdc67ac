/*
 * Runs the checker over a source and writes its diagnostics as a compact JSON array, one object
 * for each in the checker's order. Columns are counted in characters on a copy of the source whose
 * CRLF line ends are reduced to LF.
 */
#include "vorn-parse/src/lint/Lint.h"

#include <nlohmann/json.hpp>

#include <algorithm>

namespace vorn_parse::lint {
namespace {

bool is_continuation(unsigned char byte)
{
    return (byte & 0xC0) == 0x80;
}

// 1 plus the characters between the start of the offset's line and the offset; 1 when either
// position is not on a character boundary.
std::size_t column_of(std::string_view text, std::size_t offset)
{
    offset = std::min(offset, text.size());
    // Searching from offset - 1 leaves out a newline at the offset itself; offset 0 is handled
    // apart because the subtraction would wrap.
    const std::size_t nl = offset == 0 ? std::string_view::npos : text.rfind('\n', offset - 1);
    const std::size_t line_start = nl == std::string_view::npos ? 0 : nl + 1;
    const auto on_boundary = [&](std::size_t at) {
        return at >= text.size() || !is_continuation(static_cast<unsigned char>(text[at]));
    };
    if (!on_boundary(offset) || !on_boundary(line_start)) return 1;
    std::size_t chars = 0;
    // Counts only bytes that begin a character: in "a\nég", offset 4 gives column 2.
    for (std::size_t i = line_start; i < offset; ++i) chars += !is_continuation(static_cast<unsigned char>(text[i]));
    return chars + 1;
}

// Drops a "\r" only directly before "\n"; a lone one stays.
std::string without_carriage_returns(std::string_view source)
{
    std::string out;
    out.reserve(source.size());
    for (std::size_t i = 0; i < source.size(); ++i)
        if (!(source[i] == '\r' && i + 1 < source.size() && source[i + 1] == '\n')) out += source[i];
    return out;
}

} // namespace

std::string diagnostics_json(std::string_view source)
{
    const std::string normalised = without_carriage_returns(source);
    const CheckReport report = check(source);
    nlohmann::ordered_json out = nlohmann::ordered_json::array();
    for (const Diagnostic& d : report.diagnostics) {
        nlohmann::ordered_json item;
        item["code"] = d.code.empty() ? nlohmann::ordered_json() : nlohmann::ordered_json(d.code);
        const bool has_line = d.span && d.span->start_line != 0;
        item["column"] = has_line ? nlohmann::ordered_json(column_of(normalised, d.span->start_offset)) : nlohmann::ordered_json();
        item["line"] = has_line ? nlohmann::ordered_json(d.span->start_line) : nlohmann::ordered_json();
        item["message"] = d.message;
        item["severity"] = std::string(severity_word(d.severity));
        out.push_back(std::move(item));
    }
    // Keys keep their insertion order, here alphabetical. Non-ASCII text is written unescaped, and
    // invalid UTF-8 is replaced where dump would otherwise throw.
    return out.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

} // namespace vorn_parse::lint

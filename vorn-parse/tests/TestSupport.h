/*
 * Flattens parse results into plain structs that compare field by field and print themselves, so a
 * failed comparison of whole vectors shows readable values. The shapes overloads do the flattening
 * and the stream operators do the printing.
 */
#pragma once
// Compact descriptions of parse results, so table tests read like the worked examples.
#include "vorn-parse/src/types/VornDoc.h"

#include <ostream>
#include <string>
#include <vector>

namespace vorn_parse::testing {

// "md" for Markdown, otherwise the raw block's name (or the variant's name for typed blocks).
struct BlockShape {
    std::string kind;
    std::string content;
    Span span;

    friend bool operator==(const BlockShape&, const BlockShape&) = default;
};

struct DiagnosticShape {
    std::string code;
    std::string message;
    Span span;

    friend bool operator==(const DiagnosticShape&, const DiagnosticShape&) = default;
};

inline std::vector<BlockShape> shapes(const VornDoc& doc)
{
    std::vector<BlockShape> out;
    for (const Block& b : doc.blocks) {
        if (const auto* md = b.get_if<Markdown>()) out.push_back({"md", md->content, md->span});
        else if (const auto* raw = b.get_if<Unknown>()) out.push_back({raw->name, raw->content, raw->span});
        else out.push_back({"typed", "", b.span()});
    }
    return out;
}

inline std::vector<DiagnosticShape> shapes(const std::vector<Diagnostic>& diagnostics)
{
    std::vector<DiagnosticShape> out;
    // A diagnostic without a span compares equal to one that carries a default Span.
    for (const auto& d : diagnostics) out.push_back({d.code, d.message, d.span.value_or(Span{})});
    return out;
}

// Must stand before the next two operators, which stream a span and see just what is declared
// ahead of them.
inline std::ostream& operator<<(std::ostream& os, const Span& s)
{
    return os << "(" << s.start_line << ", " << s.end_line << ", " << s.start_offset << ", " << s.end_offset << ")";
}
inline std::ostream& operator<<(std::ostream& os, const BlockShape& b)
{
    return os << "{" << b.kind << " \"" << b.content << "\" " << b.span << "}";
}
inline std::ostream& operator<<(std::ostream& os, const DiagnosticShape& d)
{
    return os << "{" << d.code << " \"" << d.message << "\" " << d.span << "}";
}

} // namespace vorn_parse::testing

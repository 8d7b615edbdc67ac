#pragma once
// A small applier of lint fixes for the tests: applies the edits of a fix, or of every safe fix
// of a report whose edits do not overlap an earlier one, back to front.
#include "vorn-parse/src/lint/Lint.h"

#include <algorithm>
#include <string>
#include <vector>

namespace vorn_parse::testing {

inline std::string apply_edits(std::string source, std::vector<TextEdit> edits)
{
    std::stable_sort(edits.begin(), edits.end(),
                     [](const TextEdit& a, const TextEdit& b) { return a.span.start_offset > b.span.start_offset; });
    for (const TextEdit& e : edits)
        source.replace(e.span.start_offset, e.span.end_offset - e.span.start_offset, e.new_text);
    return source;
}

// Every safe fix whose edits touch no byte another chosen fix touches (first come, first kept).
inline std::string apply_safe_fixes(const std::string& source)
{
    const lint::CheckReport report = lint::check(source);
    std::vector<TextEdit> chosen;
    const auto overlaps = [&](const TextEdit& e) {
        for (const TextEdit& c : chosen) {
            const bool inserts = e.span.start_offset == e.span.end_offset || c.span.start_offset == c.span.end_offset;
            if (inserts ? (e.span.start_offset >= c.span.start_offset && e.span.start_offset <= c.span.end_offset) ||
                              (c.span.start_offset >= e.span.start_offset && c.span.start_offset <= e.span.end_offset)
                        : e.span.start_offset < c.span.end_offset && c.span.start_offset < e.span.end_offset)
                return true;
        }
        return false;
    };
    for (const Diagnostic& d : report.diagnostics) {
        if (!d.fix || d.fix->suggested) continue;
        if (std::any_of(d.fix->edits.begin(), d.fix->edits.end(), overlaps)) continue;
        chosen.insert(chosen.end(), d.fix->edits.begin(), d.fix->edits.end());
    }
    return apply_edits(source, chosen);
}

} // namespace vorn_parse::testing

#pragma once
// The six citation styles: full entries, in-text forms, reference lists and their headings.
// `ieee` and `acm` are numeric; `article`, `mla`, `apa` and `chicago` name authors.
#include "vorn-parse/src/citation/CiteRef.h"
#include "vorn-parse/src/citation/Reference.h"
#include "vorn-parse/src/types/FrontMatter.h"

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vorn_parse::citation {

// Reference key → number in the text, from 1.
using CiteNumbers = std::map<std::string, std::uint32_t, std::less<>>;

bool is_numeric_style(Format style);

// The full entry; numeric styles start "[N] " (N is 0 without a number).
std::string format_reference(const Reference& ref, Format style, std::optional<std::uint32_t> number);
// The in-text form of one inline cite.
std::string format_in_text(const std::vector<Reference>& refs, const CiteRef& cite, Format style,
                           const CiteNumbers& numbers);
// The author part of an in-text cite: family names, or the title (the key) without authors.
std::string intext_names(const Reference& ref, Format style);
// "p. 42" → "42"; a locator without a page word comes back trimmed.
std::string strip_page_prefix(std::string_view locator);
// "Tova Lin" → "T. L."; none → "".
std::string initials(const std::optional<std::string>& given);
// First author's family (or the title), year, title; lower-cased, compared by bytes.
std::array<std::string, 3> sort_key(const Reference& ref);

// Entries of a list in a style: numeric styles number by position, others sort by sort_key.
std::vector<std::pair<std::string, std::string>> reference_list_keyed(const std::vector<Reference>& refs, Format style);
std::vector<std::string> reference_list(const std::vector<Reference>& refs, Format style);
// "Bibliography" (chicago), "Works Cited" (mla), "References" (the others).
std::string_view bibliography_heading(Format style);

} // namespace vorn_parse::citation

/*
 * Maps front-matter words to enum values and back through one table per enum. A word's index in
 * its table is the numeric value of its enumerator, so reading searches the table and writing
 * indexes it. Reordering or inserting on one side alone shifts the meanings without a compile
 * error.
 */
#include "vorn-parse/src/types/FrontMatter.h"

#include <array>

namespace vorn_parse {
namespace {

// The cast relies on enumerators counting up from 0: "workspace-private" sits at index 1 of the
// scope table and so yields Scope::workspace_private. The comparison is exact; an unlisted word
// gives nullopt.
template <typename Enum, std::size_t N>
std::optional<Enum> find_word(const std::array<std::string_view, N>& words, std::string_view word)
{
    for (std::size_t i = 0; i < N; ++i)
        if (words[i] == word) return static_cast<Enum>(i);
    return std::nullopt;
}

// The array size must match the number of enumerators. With too few words the array still
// compiles, and its last entries are empty views that an empty word would match.
constexpr std::array<std::string_view, 22> kDocTypeWords{
    "doc", "guide", "conversation", "plan", "agent", "preference", "report", "proposal",
    "incident", "review", "app", "manifest", "website", "web", "deck", "slides", "presentation",
    "paper", "contract", "speci" "fication", "spreadsheet", "note"};
constexpr std::array<std::string_view, 5> kStatusWords{"draft", "active", "closed", "archived", "ratified"};
constexpr std::array<std::string_view, 5> kScopeWords{"personal", "workspace-private", "workspace", "repo", "public"};
constexpr std::array<std::string_view, 3> kConfidenceWords{"low", "medium", "high"};
constexpr std::array<std::string_view, 4> kRelationshipWords{"produces", "consumes", "references", "supersedes"};
constexpr std::array<std::string_view, 6> kFormatWords{"ieee", "acm", "article", "mla", "apa", "chicago"};
constexpr std::array<std::string_view, 6> kFormatCapitals{"IEEE", "ACM", "ARTICLE", "MLA", "APA", "CHICAGO"};
constexpr std::array<std::string_view, 6> kFormatCapitalised{"Ieee", "Acm", "Article", "Mla", "Apa", "Chicago"};

} // namespace

std::optional<DocType> doc_type_from_word(std::string_view w) { return find_word<DocType>(kDocTypeWords, w); }
std::optional<DocStatus> doc_status_from_word(std::string_view w) { return find_word<DocStatus>(kStatusWords, w); }
std::optional<Scope> scope_from_word(std::string_view w) { return find_word<Scope>(kScopeWords, w); }
std::optional<Confidence> confidence_from_word(std::string_view w) { return find_word<Confidence>(kConfidenceWords, w); }
std::optional<Relationship> relationship_from_word(std::string_view w) { return find_word<Relationship>(kRelationshipWords, w); }

// The three spelling tables share one order, so "APA" and "Apa" both give index 4, Format::apa.
// Mixed forms such as "aPa" match none.
std::optional<Format> format_from_word(std::string_view w)
{
    if (auto f = find_word<Format>(kFormatWords, w)) return f;
    if (auto f = find_word<Format>(kFormatCapitals, w)) return f;
    return find_word<Format>(kFormatCapitalised, w);
}

// Indexing is unchecked, so the value must be a declared enumerator.
std::string_view word_of(DocType v) { return kDocTypeWords[static_cast<std::size_t>(v)]; }
std::string_view word_of(DocStatus v) { return kStatusWords[static_cast<std::size_t>(v)]; }
std::string_view word_of(Scope v) { return kScopeWords[static_cast<std::size_t>(v)]; }
std::string_view word_of(Confidence v) { return kConfidenceWords[static_cast<std::size_t>(v)]; }
std::string_view word_of(Relationship v) { return kRelationshipWords[static_cast<std::size_t>(v)]; }
std::string_view word_of(Format v) { return kFormatWords[static_cast<std::size_t>(v)]; }

} // namespace vorn_parse

// References: "::cite[key=…]" with "field: value" body lines.
#include "vorn-parse/src/blocks/builtin/BuiltinGrammars.h"

#include "vorn-parse/src/blocks/AttrReaders.h"
#include "vorn-parse/src/text/Lines.h"
#include "vorn-parse/src/text/Unicode.h"

namespace vorn_parse::blocks {
namespace {

// Expects `field` in lower case and trimmed, as parse_cite passes it. Unknown names are dropped
// silently. A repeated field replaces the earlier value, and that holds for author lists too: two
// "author" lines leave only the second.
void apply_field(citation::Reference& ref, std::string_view field, std::string value)
{
    using citation::parse_authors;
    using citation::RefType;
    if (text::one_of(field, {"key", "id"})) ref.key = std::move(value);
    else if (text::one_of(field, {"type", "kind"})) ref.ref_type = RefType::from_str_lossy(value);
    else if (text::one_of(field, {"author", "authors"})) ref.authors = parse_authors(value);
    else if (text::one_of(field, {"editor", "editors"})) ref.editors = parse_authors(value);
    else if (field == "title") ref.title = std::move(value);
    else if (text::one_of(field, {"journal", "site", "container", "booktitle", "proceedings"})) ref.container = std::move(value);
    else if (field == "publisher") ref.publisher = std::move(value);
    else if (text::one_of(field, {"year", "date"})) ref.year = std::move(value);
    else if (text::one_of(field, {"vol", "volume"})) ref.volume = std::move(value);
    else if (text::one_of(field, {"no", "issue", "number"})) ref.number = std::move(value);
    else if (text::one_of(field, {"pp", "page", "pages"})) ref.pages = std::move(value);
    else if (text::one_of(field, {"url", "link"})) ref.url = std::move(value);
    else if (field == "doi") ref.doi = std::move(value);
    else if (text::one_of(field, {"accessed", "access", "retrieved"})) ref.accessed = std::move(value);
    else if (text::one_of(field, {"ed", "edition"})) ref.edition = std::move(value);
}

} // namespace

// Attributes are applied first and body lines after them, so a "key" or "type" line in the body
// overrides the attribute of that name.
Block parse_cite(const AttrMap& attrs, std::string_view body, const Span& span, const ResolveContext&)
{
    Cite cite;
    cite.span = span;
    // An alias into the box of `cite`: what is written through it below ends up in the returned
    // block.
    citation::Reference& ref = *cite.reference;
    // Among the attributes "key" beats "id". In the body both set the same member, and the later
    // line wins.
    if (auto key = attr_string(attrs, "key")) ref.key = std::move(*key);
    else if (auto id = attr_string(attrs, "id")) ref.key = std::move(*id);
    if (const auto type = attr_string(attrs, "type")) ref.ref_type = citation::RefType::from_str_lossy(*type);

    for (const std::string_view line : text::body_lines(body)) {
        const std::string_view t = text::trim(line);
        if (t.empty()) continue;
        // Only the first ":" or "=" separates, so "title: Maps: a guide" gives the field "title"
        // and the value "Maps: a guide". Lines without either sign are skipped.
        const std::size_t sep = t.find_first_of(":=");
        if (sep == std::string_view::npos) continue;
        const std::string field = text::ascii_lower(text::trim(t.substr(0, sep)));
        if (field.empty()) continue;
        std::string_view value = text::trim(t.substr(sep + 1));
        // Removes one pair of equal quotes. The length check keeps a lone quote from counting as
        // both ends, which would make the length below wrap around.
        if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
            value = value.substr(1, value.size() - 2);
        // Checked after the quotes are gone, so that `key: ""` does not wipe a key already set by
        // an attribute.
        if (value.empty()) continue;
        apply_field(ref, field, std::string(value));
    }
    return cite;
}

} // namespace vorn_parse::blocks

/*
 * Formats references and in-text cites in the supported styles. format_reference picks one of four
 * entry writers, and each of these starts with its own way of joining author names and then adds
 * the fields that are present, together with their punctuation. format_in_text writes the short
 * form used in prose, from numbers in the numeric styles and from names and years in the others.
 * reference_list_keyed builds the whole list: numeric styles keep the order they are given, the
 * others are sorted by sort_key. Asterisks in the results mark emphasis.
 */
#include "vorn-parse/src/citation/CiteStyles.h"

#include "vorn-parse/src/text/Unicode.h"

#include <algorithm>
#include <charconv>

namespace vorn_parse::citation {
namespace {

constexpr std::string_view kDoiResolver = "https://doi.org/";
constexpr char Q = '"';

// Returns a reference without copying; the static empty string keeps it valid when the field is
// missing.
const std::string& or_empty(const std::optional<std::string>& s)
{
    static const std::string empty;
    return s ? *s : empty;
}

std::string year_or_nd(const Reference& ref) { return ref.year ? *ref.year : std::string("n.d."); }

// "A", "A and B", "A, B, and C" with the pair and last joiners of the style.
std::string join_authors(const std::vector<std::string>& names, std::string_view pair, std::string_view last)
{
    if (names.empty()) return {};
    if (names.size() == 1) return names[0];
    if (names.size() == 2) return names[0] + std::string(pair) + names[1];
    std::string out;
    // Joins all names but the last with commas. The last joiner carries its own comma, so "A",
    // "B", "C" with ", & " give "A, B, & C".
    for (std::size_t i = 0; i + 1 < names.size(); ++i) {
        if (i) out += ", ";
        out += names[i];
    }
    return out + std::string(last) + names.back();
}

// Initials come before the family name: "Ann Marie" and "Lee" give "A. M. Lee".
std::string ieee_authors(const std::vector<Author>& authors)
{
    std::vector<std::string> names;
    for (const Author& a : authors) names.push_back(a.given ? initials(a.given) + " " + a.family : a.family);
    return join_authors(names, " and ", ", and ");
}

std::string apa_authors(const std::vector<Author>& authors)
{
    std::vector<std::string> names;
    for (const Author& a : authors) names.push_back(a.given ? a.family + ", " + initials(a.given) : a.family);
    // The pair joiner has a comma too, because names are inverted here: "Lee, A., & Roy, B.".
    return join_authors(names, ", & ", ", & ");
}

// MLA and Chicago write the first author inverted and the others in reading order.
std::vector<std::string> humanities_names(const std::vector<Author>& authors)
{
    std::vector<std::string> names;
    for (std::size_t i = 0; i < authors.size(); ++i) {
        const Author& a = authors[i];
        if (!a.given) names.push_back(a.family);
        else names.push_back(i == 0 ? a.family + ", " + *a.given : *a.given + " " + a.family);
    }
    return names;
}

std::string mla_authors(const std::vector<Author>& authors)
{
    auto names = humanities_names(authors);
    // From three authors on only the first is named, as in "Lee, Ann, et al.".
    if (names.size() >= 3) return names[0] + ", et al.";
    return join_authors(names, ", and ", ", and ");
}

std::string chicago_authors(const std::vector<Author>& authors)
{
    return join_authors(humanities_names(authors), ", and ", ", and ");
}

std::string doi_link(const std::string& doi) { return std::string(kDoiResolver) + doi; }

// Each optional field brings its own leading separator, so a missing one leaves no stray comma
// behind. The number is printed as given.
std::string ieee_reference(const Reference& r, std::uint32_t n)
{
    std::string out = "[";
    out += std::to_string(n);
    out += "] ";
    out += ieee_authors(r.authors);
    const std::string& title = or_empty(r.title);
    switch (r.ref_type) {
    case RefType::Book:
        out += ", *" + title + "*.";
        if (r.publisher) out += " " + *r.publisher + ",";
        if (r.year) out += " " + *r.year + ".";
        return out;
    case RefType::Web:
        out += std::string(", ") + Q + title + "," + Q;
        if (r.container) out += " *" + *r.container + "*";
        if (r.year) out += ", " + *r.year;
        out += ". [Online]. Available: ";
        // The address ends the entry with no period after it; the DOI is used only when there is
        // no URL.
        if (r.url) out += *r.url;
        else if (r.doi) out += doi_link(*r.doi);
        return out;
    case RefType::Conference:
        out += std::string(", ") + Q + title + "," + Q;
        if (r.container) out += " in *" + *r.container + "*";
        if (r.year) out += ", " + *r.year;
        if (r.pages) out += ", pp. " + *r.pages;
        return out + ".";
    default:
        out += std::string(", ") + Q + title + "," + Q;
        if (r.container) out += " *" + *r.container + "*";
        if (r.volume) out += ", vol. " + *r.volume;
        if (r.number) out += ", no. " + *r.number;
        if (r.pages) out += ", pp. " + *r.pages;
        // The year comes after the pages here, whereas conference entries put it before them.
        if (r.year) out += ", " + *r.year;
        return out + ".";
    }
}

std::string apa_reference(const Reference& r)
{
    const std::string authors = apa_authors(r.authors);
    // With no authors the entry opens directly with the year, as in "(2020).".
    std::string out = authors.empty() ? std::string("(") : authors + " (";
    out += year_or_nd(r);
    out += ").";
    const std::string& title = or_empty(r.title);
    if (r.ref_type == RefType::Book) {
        out += " *" + title + "*.";
        if (r.publisher) out += " " + *r.publisher + ".";
        return out;
    }
    if (!title.empty()) out += " " + title + ".";
    if (r.container) {
        out += " *" + *r.container + "*";
        if (r.volume) {
            out += ", *" + *r.volume + "*";
            // The issue number is written only next to a volume: volume 12 and number 3 give
            // "*12*(3)".
            if (r.number) out += "(" + *r.number + ")";
        }
        if (r.pages) out += ", " + *r.pages;
        out += ".";
    }
    // The DOI wins over the URL, and neither is followed by a period.
    if (r.doi) out.append(" ").append(doi_link(*r.doi));
    else if (r.url) out += " " + *r.url;
    return out;
}

// Decimal digits with an optional leading "+" (and "-" when allowed).
std::optional<long long> read_date_part(std::string_view s, bool allow_minus)
{
    bool negative = false;
    if (!s.empty() && (s.front() == '+' || (allow_minus && s.front() == '-'))) {
        negative = s.front() == '-';
        s.remove_prefix(1);
    }
    // At most 18 digits are accepted, so the sum below cannot overflow a long long before the
    // range check.
    if (s.empty() || s.size() > 18) return std::nullopt;
    long long v = 0;
    for (char c : s) {
        if (c < '0' || c > '9') return std::nullopt;
        v = v * 10 + (c - '0');
    }
    if (v > 2147483647LL + (negative ? 1 : 0)) return std::nullopt; // a 32-bit number
    return negative ? -v : v;
}

// "2024-01-05" → "5 January 2024"; anything else as written.
std::string accessed_date(const std::string& text)
{
    static constexpr std::array<std::string_view, 12> months{"January", "February", "March", "April", "May", "June",
                                                            "July", "August", "September", "October", "November",
                                                            "December"};
    const std::size_t a = text.find('-');
    const std::size_t b = a == std::string::npos ? a : text.find('-', a + 1);
    // Exactly two dashes are required; with fewer or more the text is returned untouched.
    if (b == std::string::npos || text.find('-', b + 1) != std::string::npos) return text;
    const std::string_view t(text);
    const auto year = read_date_part(t.substr(0, a), true);
    const auto month = read_date_part(t.substr(a + 1, b - a - 1), false);
    const auto day = read_date_part(t.substr(b + 1), true);
    // The month is checked before it serves as an index into the twelve names. Parts are printed
    // as numbers, so a day of "05" comes out as "5".
    if (!year || !month || !day || *month < 1 || *month > 12) return text;
    return std::to_string(*day) + " " + std::string(months[*month - 1]) + " " + std::to_string(*year);
}

std::string mla_reference(const Reference& r)
{
    const std::string authors = mla_authors(r.authors);
    // "et al." already ends in a period, so only a space is added after it; other author lists get
    // ". ".
    std::string out = authors.empty() ? std::string() : authors + (authors.ends_with('.') ? " " : ". ");
    const std::string& title = or_empty(r.title);
    if (r.ref_type == RefType::Book) {
        out += "*" + title + "*.";
        if (r.publisher) out += " " + *r.publisher + ",";
        if (r.year) out += " " + *r.year + ".";
        return out;
    }
    if (!title.empty()) out += std::string(1, Q) + title + "." + Q + " ";
    if (r.container) {
        out += "*" + *r.container + "*";
        if (r.volume) out += ", vol. " + *r.volume;
        if (r.number) out += ", no. " + *r.number;
        if (r.year) out += ", " + *r.year;
        if (r.pages) out += ", pp. " + *r.pages;
        // The URL is part of the container's sentence and is written for web references only.
        if (r.ref_type == RefType::Web && r.url) out += ", " + *r.url;
        out += ".";
    }
    if (r.accessed) out += " Accessed " + accessed_date(*r.accessed) + ".";
    return out;
}

std::string chicago_reference(const Reference& r)
{
    const std::string authors = chicago_authors(r.authors);
    // The year stands right after the authors, or opens the entry when there are none.
    std::string out = authors.empty() ? year_or_nd(r) + "." : authors + ". " + year_or_nd(r) + ".";
    const std::string& title = or_empty(r.title);
    if (r.ref_type == RefType::Book) {
        out += " *" + title + "*.";
        if (r.publisher) out += " " + *r.publisher + ".";
        return out;
    }
    out += std::string(" ") + Q + title + "." + Q;
    if (r.container) {
        out += " *" + *r.container + "*";
        if (r.volume) out += " " + *r.volume;
        if (r.number) out += " (" + *r.number + ")";
        // Pages follow a volume with a colon and anything else with a comma: "12 (3): 4-9" against
        // ", 4-9".
        if (r.pages) out += (r.volume ? ": " : ", ") + *r.pages;
        out += ".";
    }
    if (r.url) out += " " + *r.url + ".";
    return out;
}

// When a key is defined more than once the first reference wins. The pointer leads into refs and
// is valid only while that vector is unchanged.
const Reference* first_with_key(const std::vector<Reference>& refs, std::string_view key)
{
    for (const Reference& r : refs)
        if (r.key == key) return &r;
    return nullptr;
}

} // namespace

bool is_numeric_style(Format style) { return style == Format::ieee || style == Format::acm; }

// Takes the first character of each word that white space sets apart, upper-cased and with a
// period: "ann marie" gives "A. M.", while "Jean-Paul" gives just "J.".
std::string initials(const std::optional<std::string>& given)
{
    if (!given) return {};
    std::string out;
    std::string_view rest = *given;
    while (true) {
        rest = text::trim_start(rest);
        if (rest.empty()) break;
        const auto first = text::decode_at(rest, 0);
        if (!out.empty()) out += " ";
        // Cuts by the decoded length, not by one byte, so a multi-byte letter stays whole.
        out += text::to_upper(rest.substr(0, first.length)) + ".";
        std::size_t pos = first.length;
        // Skips the rest of the word; the trim at the top of the loop then removes the gap, and an
        // empty rest ends it.
        while (pos < rest.size()) {
            const auto c = text::decode_at(rest, pos);
            if (text::is_white_space(c.code)) break;
            pos += c.length;
        }
        rest.remove_prefix(pos);
    }
    return out;
}

std::string format_reference(const Reference& ref, Format style, std::optional<std::uint32_t> number)
{
    switch (style) {
    case Format::ieee:
    // Without a number the entry is marked "[0]".
    case Format::acm: return ieee_reference(ref, number.value_or(0));
    case Format::apa:
    case Format::article: return apa_reference(ref);
    case Format::mla: return mla_reference(ref);
    case Format::chicago: return chicago_reference(ref);
    }
    // Reached only by a style value that has no case above.
    return apa_reference(ref);
}

std::string intext_names(const Reference& ref, Format style)
{
    const auto& a = ref.authors;
    // Without authors the title stands in for the name, and without a title the key does.
    if (a.empty()) return ref.title ? *ref.title : ref.key;
    if (a.size() == 1) return a[0].family;
    if (a.size() == 2) return a[0].family + (style == Format::apa ? " & " : " and ") + a[1].family;
    return a[0].family + " et al.";
}

std::string strip_page_prefix(std::string_view locator)
{
    std::string_view t = text::trim(locator);
    // Order matters: "pages" must be tried before "page", or "pages 4" would leave "s 4". One
    // prefix at most is removed, so "pp. 4-9" gives "4-9", and a locator without a prefix is only
    // trimmed.
    for (std::string_view word : {"pp.", "pages", "page", "pg.", "p."}) {
        if (t.starts_with(word)) {
            t = text::trim(t.substr(word.size()));
            break;
        }
    }
    return std::string(t);
}

// Numeric styles bracket each item, as in "[1, p. 4], [2]". The others share one pair of
// parentheses with semicolons between items, as in "(Lee, 2020, p. 4; Roy, 2019)".
std::string format_in_text(const std::vector<Reference>& refs, const CiteRef& cite, Format style,
                           const CiteNumbers& numbers)
{
    std::string out;
    if (is_numeric_style(style)) {
        for (const CiteItem& item : cite.items) {
            if (!out.empty()) out += ", ";
            const auto it = numbers.find(item.key);
            // A key without a number shows as 0, so an unresolved cite stays visible in the text.
            out.append("[").append(std::to_string(it == numbers.end() ? 0u : it->second));
            if (item.locator) out += ", " + *item.locator;
            out += "]";
        }
        return out;
    }
    for (const CiteItem& item : cite.items) {
        if (!out.empty()) out += "; ";
        const Reference* ref = first_with_key(refs, item.key);
        // An unknown key is printed in place of the names, with "n.d." as its year where the style
        // shows one.
        const std::string names = ref ? intext_names(*ref, style) : item.key;
        const std::string year = ref && ref->year ? *ref->year : std::string("n.d.");
        switch (style) {
        case Format::mla:
            out += names;
            // The page prefix is dropped here, giving "Lee 4" for the locator "p. 4"; the default
            // styles keep the locator as written.
            if (item.locator) out.append(" ").append(strip_page_prefix(*item.locator));
            break;
        case Format::chicago:
            out += names + " " + year;
            if (item.locator) out.append(", ").append(strip_page_prefix(*item.locator));
            break;
        default:
            out += names + ", " + year;
            if (item.locator) out += ", " + *item.locator;
            break;
        }
    }
    return "(" + out + ")";
}

// Compared part by part: first author's family name, year, title. A work without authors is filed
// under its title among the names. Lower-casing keeps capitals from affecting the order, years
// compare as text, and a missing year sorts before any other.
std::array<std::string, 3> sort_key(const Reference& ref)
{
    const std::string title = ref.title ? text::to_lower(*ref.title) : std::string();
    return {ref.authors.empty() ? title : text::to_lower(ref.authors[0].family), ref.year.value_or(""), title};
}

std::vector<std::pair<std::string, std::string>> reference_list_keyed(const std::vector<Reference>& refs, Format style)
{
    std::vector<std::pair<std::string, std::string>> out;
    out.reserve(refs.size());
    if (is_numeric_style(style)) {
        std::uint32_t n = 0;
        // Numbers are positions in the list, counted from 1, so the caller has to pass the
        // references already in the order wanted.
        for (const Reference& r : refs) out.emplace_back(r.key, format_reference(r, style, ++n));
        return out;
    }
    // Each sort key is computed once and paired with a pointer into refs, which spares copying the
    // references while sorting.
    std::vector<std::pair<std::array<std::string, 3>, const Reference*>> sorted;
    sorted.reserve(refs.size());
    for (const Reference& r : refs) sorted.emplace_back(sort_key(r), &r);
    // Compares the keys alone, never the pointers, so references with equal keys keep their given
    // order.
    std::stable_sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [key, r] : sorted) out.emplace_back(r->key, format_reference(*r, style, std::nullopt));
    return out;
}

std::vector<std::string> reference_list(const std::vector<Reference>& refs, Format style)
{
    std::vector<std::string> out;
    for (auto& [key, entry] : reference_list_keyed(refs, style)) out.push_back(std::move(entry));
    return out;
}

std::string_view bibliography_heading(Format style)
{
    if (style == Format::chicago) return "Bibliography";
    if (style == Format::mla) return "Works Cited";
    return "References";
}

} // namespace vorn_parse::citation

/*
 * Follows citations from source text to printed output: author lists and type words are parsed,
 * bracketed cites are found in prose, and build_context numbers the references of a parsed
 * document for the styles to format. Text substitution and reference lists then work from the
 * active context. That context sits in a slot of the calling thread, which CiteScope fills and
 * empties again at its end and install_context overwrites in between. Tests that expect no context
 * therefore rely on earlier scopes having ended.
 */
#include "vorn-parse/src/citation/Author.h"
#include "vorn-parse/src/citation/RefType.h"

#include <gtest/gtest.h>

using namespace vorn_parse::citation;

namespace {

TEST(Citation, ParseAuthors)
{
    // Semicolons part the authors, and a comma puts the family name first. Author holds the family
    // name, then the optional given name.
    EXPECT_EQ(parse_authors("Family, A.; Other, B."), (std::vector<Author>{{"Family", "A."}, {"Other", "B."}}));
    // Without a comma the last word is the family name. Blank entries vanish, and so does ", x",
    // which has no family name.
    EXPECT_EQ(parse_authors(" Ada  Lovelace ;Plato; ;, x"), (std::vector<Author>{{"Lovelace", "Ada"}, {"Plato", std::nullopt}}));
    // Nothing after the comma means no given name at all, not an empty string.
    EXPECT_EQ(parse_authors("Smith,"), (std::vector<Author>{{"Smith", std::nullopt}}));
    // Only the last word is taken as family name, so "de la" stays with the given name.
    EXPECT_EQ(parse_authors("Jean de la Fontaine"), (std::vector<Author>{{"Fontaine", "Jean de la"}}));
    EXPECT_TRUE(parse_authors("").empty());
}

TEST(Citation, RefTypeFromStrLossy)
{
    // Words are trimmed and compared without regard to case, and several words may share a type.
    // An empty word gives Article, so the conversion has an answer even when there is nothing to
    // read.
    const std::pair<const char*, RefType> cases[] = {
        {"book", RefType::Book}, {" BookChapter ", RefType::Chapter}, {"incollection", RefType::Chapter},
        {"WEB", RefType::Web}, {"webpage", RefType::Web}, {"whitepaper", RefType::Report},
        {"inproceedings", RefType::Conference}, {"paper", RefType::Conference}, {"", RefType::Article},
        {"journal", RefType::Article},
    };
    for (const auto& [word, type] : cases) EXPECT_EQ(RefType::from_str_lossy(word), type) << word;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Inline cites, contexts and the six styles.
#include "vorn-parse/src/citation/BuildContext.h"
#include "vorn-parse/src/citation/CiteContext.h"
#include "vorn-parse/src/inline/InlineCites.h"
#include "vorn-parse/src/parse/Parse.h"

#include <stdexcept>
#include <thread>

namespace {

using vorn_parse::Format;
using vorn_parse::inline_text::find_inline_cites;
using vorn_parse::inline_text::FoundCite;

// A found cite carries its start offset, the offset just past its closing bracket, and its keys
// with optional locators.
struct CitationScanCase {
    const char* text;
    std::vector<FoundCite> found;
};

TEST(InlineCites, FindsCitesByTheBracketRules)
{
    // The same text as the first case, kept as a string so that the end offset can be computed
    // instead of counted by hand.
    const std::string spec = "As shown [@ref2020, p. 12; @spec:final] here";
    // One bad item voids the whole bracket, as in "[@a; b]" or "[@a;]". Words after a key without
    // a comma are dropped, and an empty locator counts as none. Offsets count bytes: "[@zoë]" ends
    // at 7 because "ë" takes two in UTF-8.
    const CitationScanCase cases[] = {
        {"As shown [@ref2020, p. 12; @spec:final] here",
         {{9, spec.find(']') + 1, {{{"ref2020", "p. 12"}, {"spec:final", std::nullopt}}}}}},
        {"[@a;]", {}},
        {"[@a; ]", {}},
        {"[@]", {}},
        {"[@,x]", {}},
        {"[@a extra words]", {{0, 16, {{{"a", std::nullopt}}}}}},
        {"[see @a]", {}},
        {"[@a, ]", {{0, 6, {{{"a", std::nullopt}}}}}},
        {"[@a](page)", {{0, 4, {{{"a", std::nullopt}}}}}},
        {"see [x [@a]]", {{7, 11, {{{"a", std::nullopt}}}}}},
        {"[@a; b]", {}},
        {"", {}},
        {"[@a] and [ @b_2.x-y ,  ch. 3 ]", {{0, 4, {{{"a", std::nullopt}}}}, {9, 30, {{{"b_2.x-y", "ch. 3"}}}}}},
        {"[@zoë]", {{0, 7, {{{"zoë", std::nullopt}}}}}},
        {"[@a unclosed", {}},
    };
    for (const auto& c : cases) EXPECT_EQ(find_inline_cites(c.text), c.found) << c.text;
}

// The reference of the worked examples.
Reference arden()
{
    Reference r;
    r.key = "arden2021";
    r.ref_type = RefType::Article;
    // The first author has two given names, which separates the styles that print initials ("T.
    // L.") from those that print full names.
    r.authors = parse_authors("Arden, Tova Lin; Brisk, Olan");
    r.title = "Quiet Signals in Loud Rooms";
    r.container = "Journal of Room Sound";
    r.volume = "12";
    r.number = "3";
    r.pages = "45-67";
    r.year = "2021";
    return r;
}

TEST(CiteStyles, WorkedExampleEntries)
{
    // ieee and acm share one entry form, as do apa and article; the in-text forms of apa and
    // article differ in the next test.
    const std::pair<Format, const char*> cases[] = {
        {Format::ieee, "[1] T. L. Arden and O. Brisk, \"Quiet Signals in Loud Rooms,\" *Journal of Room Sound*, vol. 12, no. 3, pp. 45-67, 2021."},
        {Format::acm, "[1] T. L. Arden and O. Brisk, \"Quiet Signals in Loud Rooms,\" *Journal of Room Sound*, vol. 12, no. 3, pp. 45-67, 2021."},
        {Format::apa, "Arden, T. L., & Brisk, O. (2021). Quiet Signals in Loud Rooms. *Journal of Room Sound*, *12*(3), 45-67."},
        {Format::article, "Arden, T. L., & Brisk, O. (2021). Quiet Signals in Loud Rooms. *Journal of Room Sound*, *12*(3), 45-67."},
        {Format::mla, "Arden, Tova Lin, and Olan Brisk. \"Quiet Signals in Loud Rooms.\" *Journal of Room Sound*, vol. 12, no. 3, 2021, pp. 45-67."},
        {Format::chicago, "Arden, Tova Lin, and Olan Brisk. 2021. \"Quiet Signals in Loud Rooms.\" *Journal of Room Sound* 12 (3): 45-67."},
    };
    // Each style is handed the number 1, but only ieee and acm print it.
    for (const auto& [style, entry] : cases) EXPECT_EQ(format_reference(arden(), style, 1), entry) << word_of(style);
    // A numeric style without a number prints 0, the same mark an undefined key gets in running
    // text.
    EXPECT_EQ(format_reference(arden(), Format::ieee, std::nullopt).substr(0, 4), "[0] ");
}

TEST(CiteStyles, WorkedExampleInText)
{
    const CiteRef cite{{{"arden2021", "p. 50"}}};
    const CiteNumbers numbers{{"arden2021", 1}};
    // mla and chicago print the bare page, so "p. 50" becomes "50", while the others keep the
    // locator as written. mla also leaves out the year.
    const std::pair<Format, const char*> cases[] = {
        {Format::ieee, "[1, p. 50]"},
        {Format::acm, "[1, p. 50]"},
        {Format::apa, "(Arden & Brisk, 2021, p. 50)"},
        {Format::article, "(Arden and Brisk, 2021, p. 50)"},
        {Format::mla, "(Arden and Brisk 50)"},
        {Format::chicago, "(Arden and Brisk 2021, 50)"},
    };
    for (const auto& [style, text] : cases)
        EXPECT_EQ(format_in_text({arden()}, cite, style, numbers), text) << word_of(style);
}

TEST(CiteStyles, InTextEdgeCases)
{
    // The only defined reference has the key "a"; the cases also cite "b", which has none. Its key
    // then stands where the author would, with "n.d." for the year in apa, and a numeric style
    // prints [0].
    Reference smith;
    smith.key = "a";
    smith.authors = parse_authors("Smith");
    smith.year = "2019";
    struct Case {
        Format style;
        CiteRef cite;
        const char* text;
    } const cases[] = {
        {Format::apa, {{{"a", std::nullopt}, {"b", "p. 4"}}}, "(Smith, 2019; b, n.d., p. 4)"},
        {Format::chicago, {{{"a", "pp. 12-14"}}}, "(Smith 2019, 12-14)"},
        {Format::apa, {{{"a", "pp. 12-14"}}}, "(Smith, 2019, pp. 12-14)"},
        {Format::ieee, {{{"a", std::nullopt}, {"b", std::nullopt}}}, "[1], [0]"},
        {Format::mla, {{{"b", "ch. 2"}}}, "(b ch. 2)"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(format_in_text({smith}, c.cite, c.style, {{"a", 1}}), c.text) << word_of(c.style);

    // Only page words are stripped: "ch. 2" must keep its prefix, or a chapter would read as a
    // page.
    const std::pair<const char*, const char*> strips[] = {
        {"p. 42", "42"}, {"pages 3-9", "3-9"}, {"ch. 2", "ch. 2"}, {"  pp.12 ", "12"}, {"pg. 7", "7"}, {"page 1", "1"}};
    for (const auto& [in, out] : strips) EXPECT_EQ(strip_page_prefix(in), out) << in;

    EXPECT_EQ(initials(std::string("Tova Lin")), "T. L.");
    // Blanks part the names, hyphens do not, so a hyphenated name gives one initial.
    EXPECT_EQ(initials(std::string("jean-paul")), "J.");
    // Upper-casing works beyond ASCII and may lengthen the text: "ß" becomes "SS".
    EXPECT_EQ(initials(std::string("ßa émile")), "SS. É.");
    EXPECT_EQ(initials(std::nullopt), "");
}

TEST(CiteStyles, AuthorListsAndEntryPatterns)
{
    Reference three;
    // Three authors are where the styles part: mla cuts the list to the first author and "et al.",
    // the others name all three. The checks compare only the start of each entry, up to the author
    // list.
    three.authors = parse_authors("First, Ann; Second, Bo; Third, Cy");
    three.title = "T";
    three.year = "2000";
    EXPECT_EQ(format_reference(three, Format::mla, std::nullopt).substr(0, 18), "First, Ann, et al.");
    EXPECT_EQ(format_reference(three, Format::apa, std::nullopt).substr(0, 32), "First, A., Second, B., & Third, ");
    EXPECT_EQ(format_reference(three, Format::ieee, 2).substr(0, 36), "[2] A. First, B. Second, and C. Thir");
    EXPECT_EQ(format_reference(three, Format::chicago, std::nullopt).substr(0, 35), "First, Ann, Bo Second, and Cy Third");

    struct Case {
        const char* what;
        Reference ref;
        Format style;
        const char* entry;
    };
    Reference vol_no_container;
    vol_no_container.title = "T";
    vol_no_container.volume = "3";
    Reference issue_no_volume;
    issue_no_volume.container = "J";
    issue_no_volume.number = "4";
    // The references below are built by copying and adding a field: this one adds pages and the
    // next a volume. A change to issue_no_volume therefore reaches three cases.
    Reference chicago_pages = issue_no_volume;
    chicago_pages.pages = "1-2";
    Reference chicago_vol_pages = chicago_pages;
    chicago_vol_pages.volume = "9";
    Reference odd_date;
    odd_date.title = "T";
    odd_date.container = "C";
    // There is no month 13, so the date cannot be spelled out and mla prints it as written, just
    // like "yesterday". "2024-01-05" becomes "5 January 2024".
    odd_date.accessed = "2024-13-01";
    Reference vague_date = odd_date;
    vague_date.accessed = "yesterday";
    Reference good_date = odd_date;
    good_date.accessed = "2024-01-05";
    Reference untitled;
    Reference web;
    web.ref_type = RefType::Web;
    web.title = "Page";
    web.doi = "10.1/x";
    Reference book;
    book.ref_type = RefType::Book;
    book.authors = parse_authors("Orrin");
    book.title = "B";
    book.publisher = "P";
    book.year = "1999";
    Reference conference;
    conference.ref_type = RefType::Conference;
    conference.title = "Talk";
    conference.container = "Proc";
    conference.pages = "1-9";
    // Both a doi and a url are set here; the entry shows only the doi, written as a link.
    Reference apa_doi = vague_date;
    apa_doi.doi = "10.2/y";
    apa_doi.url = "https://example.org";
    // A detail may depend on another: apa drops a volume that has no container and an issue that
    // has no volume. chicago sets pages after a comma when there is no volume ("(4), 1-2") and
    // after a colon when there is one ("9 (4): 1-2").
    const Case cases[] = {
        {"apa volume without container", vol_no_container, Format::apa, "(n.d.). T."},
        {"apa issue without volume", issue_no_volume, Format::apa, "(n.d.). *J*."},
        {"chicago pages without volume", chicago_pages, Format::chicago, "n.d.. \".\" *J* (4), 1-2."},
        {"chicago pages after volume", chicago_vol_pages, Format::chicago, "n.d.. \".\" *J* 9 (4): 1-2."},
        {"mla unreadable month", odd_date, Format::mla, "\"T.\" *C*. Accessed 2024-13-01."},
        {"mla words", vague_date, Format::mla, "\"T.\" *C*. Accessed yesterday."},
        {"mla date", good_date, Format::mla, "\"T.\" *C*. Accessed 5 January 2024."},
        {"ieee untitled", untitled, Format::ieee, "[0] , \",\"."},
        {"ieee web with a doi", web, Format::ieee, "[0] , \"Page,\". [Online]. Available: https://doi.org/10.1/x"},
        {"ieee book", book, Format::ieee, "[0] Orrin, *B*. P, 1999."},
        {"mla book", book, Format::mla, "Orrin. *B*. P, 1999."},
        {"apa book", book, Format::apa, "Orrin (1999). *B*. P."},
        {"chicago book", book, Format::chicago, "Orrin. 1999. *B*. P."},
        {"ieee conference", conference, Format::ieee, "[0] , \"Talk,\" in *Proc*, pp. 1-9."},
        {"apa doi before url", apa_doi, Format::apa, "(n.d.). T. *C*. https://doi.org/10.2/y"},
    };
    // No number is passed, which is why the ieee entries start with "[0]".
    for (const auto& c : cases) EXPECT_EQ(format_reference(c.ref, c.style, std::nullopt), c.entry) << c.what;
}

TEST(CiteStyles, AuthorsOfTheEdgeList)
{
    // Both ways of writing a name must give equal authors, or one person would be listed in two
    // forms.
    EXPECT_EQ(parse_authors("Doe, Jane"), parse_authors("Jane Doe"));
    EXPECT_EQ(parse_authors("Orrin"), (std::vector<Author>{{"Orrin", std::nullopt}}));
    EXPECT_EQ(parse_authors("Lee, Ana; ; Kim").size(), 2u);
}

// Keeps only the document of the parse result, so these tests do not notice diagnostics.
vorn_parse::VornDoc doc_of(const std::string& text) { return vorn_parse::parse(text).doc; }

// References a, c, b; the prose cites b before a.
const char* kNumbering = "Text [@b] then [@a].\n\n"
                         "::cite[key=a]\nauthor: Alpha, A.\ntitle: Alpha work\nyear: 2001\n::\n\n"
                         "::cite[key=c]\nauthor: Gamma, C.\ntitle: Gamma work\nyear: 2003\n::\n\n"
                         "::cite[key=b]\nauthor: Beta, B.\ntitle: Beta work\nyear: 2002\n::\n";

TEST(CiteContext, NumbersCitedKeysFirstThenTheRestInDocumentOrder)
{
    // "b" is cited before "a" and "c" not at all, which gives 1, 2 and 3 although the document
    // defines them as a, c, b.
    const auto context = build_context(doc_of(kNumbering).blocks, Format::ieee);
    EXPECT_EQ(context.numbers, (CiteNumbers{{"b", 1}, {"a", 2}, {"c", 3}}));
    std::vector<std::string> order;
    for (const auto& r : ordered_references(context)) order.push_back(r.key);
    EXPECT_EQ(order, (std::vector<std::string>{"b", "a", "c"}));
    // Without a requested style the context falls back to apa.
    EXPECT_EQ(build_context({}, std::nullopt).style, Format::apa);

    // Cites inside containers count, duplicates share the first number, unknown keys get none.
    const auto nested = build_context(
        doc_of("::section\n## S\nSee [@z] and [@d].\n::\n\n::cite[key=d]\n::\n\n::cite[key=d]\ntitle: again\n::\n").blocks,
        std::nullopt);
    EXPECT_EQ(nested.numbers, (CiteNumbers{{"d", 1}}));
    // Duplicates are numbered once but both stay in refs.
    EXPECT_EQ(nested.refs.size(), 2u);
    EXPECT_EQ(doc_of("::cite\n::\n").blocks.size(), 1u);
    // A cite block without a key still yields a reference, stored under an empty key.
    EXPECT_EQ(build_context(doc_of("::cite\n::\n").blocks, std::nullopt).refs.at(0).key, "");
}

TEST(CiteContext, SubstitutionAndReferenceListsFollowTheActiveContext)
{
    EXPECT_EQ(active_context(), nullptr);
    // With no active context the text passes through unchanged, brackets included.
    EXPECT_EQ(substitute_text_cites("See [@a]."), "See [@a].");
    {
        CiteScope scope(build_context(doc_of(kNumbering).blocks, Format::ieee));
        // The numbers come from the order of citing, so "a" prints as 2 and "b" as 1. The
        // undefined "q" prints as 0 because the context does hold references.
        EXPECT_EQ(substitute_text_cites("See [@a; @b, p. 2] and [@q]."), "See [2], [1, p. 2] and [0].");

        // No style is requested, so the list takes the ieee style of the context.
        const auto numeric = reference_list_for(active_context(), std::nullopt);
        EXPECT_EQ(numeric.heading, "References");
        ASSERT_EQ(numeric.entries.size(), 3u);
        EXPECT_EQ(numeric.entries[0].first, "b");
        EXPECT_EQ(numeric.entries[0].second.substr(0, 13), "[1] B. Beta, ");

        // An mla list in an ieee document: sorted by author, no numbers.
        const auto mla = reference_list_for(active_context(), Format::mla);
        EXPECT_EQ(mla.heading, "Works Cited");
        EXPECT_EQ(mla.entries.at(0).second, "Alpha, A. \"Alpha work.\" ");
        EXPECT_EQ(mla.entries.at(1).first, "b");

        // An ieee list by its own style numbers by document position.
        install_context(build_context(doc_of(kNumbering).blocks, Format::apa));
        const auto own = reference_list_for(active_context(), Format::ieee);
        EXPECT_EQ(own.entries.at(0).first, "a");
        EXPECT_EQ(own.entries.at(0).second.substr(0, 4), "[1] ");
        EXPECT_EQ(reference_list_for(active_context(), Format::chicago).heading, "Bibliography");
    }
    EXPECT_EQ(active_context(), nullptr);
    // A null context is allowed and gives a list without a heading.
    EXPECT_TRUE(reference_list_for(nullptr, std::nullopt).heading.empty());
    // A context without references leaves cites as they stand, where a context that merely lacks
    // the key would print [0].
    CiteScope empty_scope(build_context(doc_of("No refs [@a].").blocks, Format::ieee));
    EXPECT_EQ(substitute_text_cites("No refs [@a]."), "No refs [@a].");
    EXPECT_TRUE(reference_list_for(active_context(), std::nullopt).entries.empty());
}

TEST(CiteContext, ScopeEmptiesTheSlotWhenAConversionThrows)
{
    try {
        // The scope must live inside the try block: unwinding destroys it before the handler runs,
        // so the slot is already empty at the check below.
        CiteScope scope(build_context(doc_of(kNumbering).blocks, Format::ieee));
        ASSERT_NE(active_context(), nullptr);
        throw std::runtime_error("conversion failed");
    } catch (const std::runtime_error&) {
    }
    EXPECT_EQ(active_context(), nullptr);
}

TEST(CiteContext, ThreadsNeverSeeEachOthersReferences)
{
    // Both threads cite "b": it is the first reference of one document and undefined in the other,
    // so a context leaking across threads changes the text the other thread reads.
    const auto run = [](const std::string& doc, const std::string& want, std::size_t refs, bool* ok) {
        // Parsed once per thread; the loop then only builds contexts and fills the slot.
        const auto blocks = doc_of(doc).blocks;
        for (int i = 0; i < 300 && *ok; ++i) {
            // A fresh scope on each of up to 300 turns fills and empties the slot again and again,
            // giving the two threads many chances to overlap. The loop stops at the first
            // mismatch.
            CiteScope scope(build_context(blocks, Format::ieee));
            *ok = substitute_text_cites("[@b]") == want && active_context()->refs.size() == refs;
        }
        *ok = *ok && active_context() == nullptr;
    };
    // Each thread writes only its own flag, and the flags are read after both joins, so they need
    // no lock.
    bool ok_a = true, ok_b = true;
    std::thread a(run, std::string(kNumbering), "[1]", 3, &ok_a);
    std::thread b(run, std::string("::cite[key=only]\n::\n"), "[0]", 1, &ok_b);
    a.join();
    b.join();
    EXPECT_TRUE(ok_a);
    EXPECT_TRUE(ok_b);
}

} // namespace

// Block resolution: the attribute-line fallback, the kind list and the kinds built in the dispatch.
#include "vorn-parse/src/blocks/ResolveBlock.h"
#include "vorn-parse/src/parse/Parse.h"
#include "vorn-parse/src/registry/BlockRegistry.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

using namespace vorn_parse;
using namespace vorn_parse::blocks;

namespace {

// Expects exactly one block. ASSERT cannot be used in a function that returns a value, so the
// empty case is handled by hand with a default Block, and the test goes on after the recorded
// failure.
Block first_block(const std::string& text)
{
    auto r = parse(text);
    EXPECT_EQ(r.doc.blocks.size(), 1u) << text;
    return r.doc.blocks.empty() ? Block{} : r.doc.blocks[0];
}

// Returns a copy because the block it points into is local. A block of another kind is recorded as
// a failure and gives a default T, so callers can read fields without a null check.
template <typename T> T typed(const std::string& text)
{
    const Block b = first_block(text);
    const T* t = b.get_if<T>();
    EXPECT_NE(t, nullptr) << text;
    return t ? *t : T{};
}

TEST(KindList, HasEveryNameOnceAndLooksUpExactly)
{
    // 139 names map to 132 variants, so seven names are extra spellings of a variant that another
    // name already has. Adding a kind means changing these numbers here and in the dispatch test.
    EXPECT_EQ(kBlockKindCount, 139u);
    std::set<std::string_view> names, variants;
    for (std::size_t i = 0; i < kBlockKindCount; ++i) {
        // Casting the index relies on the kinds being numbered from 0 without gaps.
        const auto kind = static_cast<BlockKind>(i);
        names.insert(block_kind_name(kind));
        variants.insert(block_kind_variant(kind));
        EXPECT_EQ(block_kind_from_name(block_kind_name(kind)), kind);
    }
    EXPECT_EQ(names.size(), 139u);
    EXPECT_EQ(variants.size(), 132u);
    // Lookup is exact: another case, a trailing blank or a mere prefix finds nothing.
    for (const char* miss : {"Callout", "pane", "my-widget", "callout ", "deploy_Urls", "slid", ""})
        EXPECT_FALSE(block_kind_from_name(miss)) << miss;
    EXPECT_EQ(block_kind_variant(*block_kind_from_name("split-pane")), "SplitPane");
    EXPECT_EQ(block_kind_variant(*block_kind_from_name("deploy_urls")), "DeployUrls");
    // A variant's name need not follow from the block's name, so it cannot be derived by changing
    // case.
    EXPECT_EQ(block_kind_variant(*block_kind_from_name("env")), "InfraEnv");
    EXPECT_EQ(block_kind_variant(*block_kind_from_name("info-card")), "InfoCard");
}

TEST(KindList, EveryRegisteredKindButPaneIsDispatched)
{
    // "pane" is registered for the linter but has no kind of its own, so on its own it parses to a
    // raw block, as the next test shows.
    for (const auto& name : lint::KNOWN_BLOCK_NAMES())
        EXPECT_EQ(block_kind_from_name(name).has_value(), name != "pane") << name;
}

TEST(Dispatch, EveryKindParsesToItsOwnVariant)
{
    // Kinds that share a variant in the list (aliases) share it in the tree, and no two variants
    // of the list share one in the tree.
    std::map<std::string_view, std::size_t> index_of_variant;
    std::set<std::size_t> indices;
    for (std::size_t i = 0; i < kBlockKindCount; ++i) {
        const auto kind = static_cast<BlockKind>(i);
        EXPECT_TRUE(has_grammar(kind)) << block_kind_name(kind);
        // A one-letter body must be enough for every kind: falling back to Unknown or Markdown
        // here would mean the kind is listed but not built.
        const Block b = first_block(std::string("::") + std::string(block_kind_name(kind)) + "\nx\n::\n");
        EXPECT_FALSE(b.is<Unknown>() || b.is<Markdown>()) << block_kind_name(kind);
        // emplace stores only the first index seen for a variant. For a later alias it returns the
        // stored one, so the next check compares the two, as for "tasks" and "action-items". A
        // fresh variant must bring an index not seen before.
        const auto [it, fresh] = index_of_variant.emplace(block_kind_variant(kind), b.value.index());
        EXPECT_EQ(it->second, b.value.index()) << block_kind_name(kind);
        if (fresh) EXPECT_TRUE(indices.insert(b.value.index()).second) << block_kind_name(kind);
    }
    EXPECT_EQ(indices.size(), 132u);
    // Names without a kind stay raw and keep their name and body; the line feed before the closer
    // is not part of the body.
    for (const char* name : {"Callout", "pane", "my-widget"}) {
        const Block b = first_block(std::string("::") + name + "[id=x]\nbody\n::\n");
        const auto* raw = b.get_if<Unknown>();
        ASSERT_NE(raw, nullptr) << name;
        EXPECT_EQ(raw->name, name);
        EXPECT_EQ(raw->content, "body");
    }
}

TEST(Dispatch, NonRawBlocksComeBackUnchanged)
{
    // Content that looks like a directive is not parsed again: only raw blocks are resolved.
    const Block md = resolve_block(Block{Markdown{"::tasks", Span{1, 1, 0, 7}}});
    ASSERT_TRUE(md.is<Markdown>());
    EXPECT_EQ(md.get_if<Markdown>()->content, "::tasks");
}

TEST(Dispatch, AttributeLineFallback)
{
    auto raw = [](const std::string& text) { return first_block(text).get_if<Unknown>(); };
    {
        // The opener has no attributes, so the first line that is not blank is read as them and
        // taken out of the body. The blank line before it stays, hence the leading line feed.
        const Block b = first_block("::note\n\n  [type=warning]\ntext\n::\n");
        const auto* r = b.get_if<Unknown>();
        ASSERT_NE(r, nullptr);
        EXPECT_EQ(r->attrs.at("type"), AttrValue{std::string("warning")});
        EXPECT_EQ(r->content, "\ntext");
    }
    {
        // The opener's own brackets switch the fallback off, and the line remains text.
        const Block b = first_block("::note[x]\n[type=warning]\ntext\n::\n");
        EXPECT_EQ(b.get_if<Unknown>()->content, "[type=warning]\ntext");
    }
    // None of these is a usable attribute line: empty brackets, an open quote, text before the
    // bracket, a missing key. The body must then come back whole.
    for (const char* body : {"[]", "[a=\"open]", "text [a=1]", "[=x]"}) {
        const Block b = first_block(std::string("::note\n") + body + "\nmore\n::\n");
        const auto* r = b.get_if<Unknown>();
        ASSERT_NE(r, nullptr);
        EXPECT_TRUE(r->attrs.empty()) << body;
        EXPECT_EQ(r->content, std::string(body) + "\nmore");
    }
    (void)raw;
}

TEST(Dispatch, Qr)
{
    EXPECT_EQ(typed<Qr>("::qr[mode=SHOW]\n::\n").mode, "show");
    // An unknown mode falls back to "show" rather than failing.
    EXPECT_EQ(typed<Qr>("::qr[mode=camera]\n::\n").mode, "show");
    const Qr scan = typed<Qr>("::qr[mode=scan on-resolve=open]\n::\n");
    EXPECT_EQ(scan.mode, "scan");
    EXPECT_EQ(scan.on_resolve, "open");
    EXPECT_EQ(scan.span, (Span{1, 2, 0, 34}));
}

TEST(Dispatch, AttributeOnlyKinds)
{
    // An unquoted 2.50 is read as a number and written back in its shortest form.
    EXPECT_EQ(typed<Divider>("::divider[label=2.50]\n::\n").label, "2.5");
    EXPECT_FALSE(typed<Divider>("::divider\n::\n").label);
    // Quoted values keep their outer blanks.
    EXPECT_EQ(typed<BlockEditor>("::block-editor[source=\" x \"]\n::\n").source, " x ");
    EXPECT_EQ(typed<ProblemList>("::problem-list[source=/p]\n::\n").source, "/p");
    // The fraction of max is cut off, not rounded: 3.9 gives 3.
    const auto chips = typed<SuggestionChips>("::suggestion-chips[source=s max=3.9 dismissible]\n::\n");
    EXPECT_EQ(chips.source, "s");
    EXPECT_EQ(chips.max, 3u);
    EXPECT_TRUE(chips.dismissible);
    // Only the bare flag or an unquoted true counts; the quoted "true" is a string and leaves the
    // flag off.
    EXPECT_TRUE(typed<SuggestionChips>("::suggestion-chips[dismissible=true]\n::\n").dismissible);
    EXPECT_FALSE(typed<SuggestionChips>("::suggestion-chips[dismissible=\"true\"]\n::\n").dismissible);
    EXPECT_FALSE(typed<SuggestionChips>("::suggestion-chips[dismissible=yes]\n::\n").dismissible);
}

TEST(Dispatch, BibliographyStyles)
{
    // Both block names build the same type. Styles match in any case but are not trimmed, so "
    // apa" is as unknown as "harvard" and leaves the style unset.
    EXPECT_EQ(typed<Bibliography>("::references[style=IEEE]\n::\n").style, Format::ieee);
    EXPECT_EQ(typed<Bibliography>("::bibliography[style=ieee]\n::\n").style, Format::ieee);
    EXPECT_EQ(typed<Bibliography>("::bibliography[style=ChIcAgO]\n::\n").style, Format::chicago);
    EXPECT_FALSE(typed<Bibliography>("::bibliography[style=harvard]\n::\n").style);
    EXPECT_FALSE(typed<Bibliography>("::bibliography[style=\" apa\"]\n::\n").style);
}

TEST(Dispatch, NotesAndAlternatives)
{
    // Notes keep indentation and blank lines; only the line feed before the closer is dropped, so
    // the blank line survives as one line feed at the end.
    for (const char* name : {"notes", "speaker-notes", "presenter-notes"})
        EXPECT_EQ(typed<Notes>(std::string("::") + name + "\n  Say *hi*\n\n::\n").content, "  Say *hi*\n");
    const auto alt = typed<Alternatives>("::alternatives\n| Option | Cost |\n|---|---|\n| A | 1 |\n::\n");
    EXPECT_EQ(alt.headers, (std::vector<std::string>{"Option", "Cost"}));
    EXPECT_EQ(alt.rows, (std::vector<std::vector<std::string>>{{"A", "1"}}));
}

TEST(Dispatch, TaskLists)
{
    // Six of the twelve lines become items. A bracket that is neither "[ ]" nor "[x]", a box after
    // a number, a box without a blank behind it and lines without a marker are skipped.
    const auto tasks = typed<Tasks>(
        "::tasks\n"
        "- [x] Ship it @qa\n"
        "- [ ] Ask @qa and ops\n"
        "- [-] later\n"
        "- []\n"
        "2) write tests\n"
        "1. [x] done\n"
        "* item\n"
        "- [X]  two blanks\n"
        "x\n"
        "plain line\n"
        "-   [ ]x\n"
        "10. ten @me  \n"
        "::\n");
    // An "@" word becomes the assignee only at the end of the line, so "Ask @qa and ops" keeps it
    // as text. One blank after the box is removed, and a second stays in " two blanks".
    const std::vector<TaskItem> expected{
        {true, "Ship it", "qa"},
        {false, "Ask @qa and ops", std::nullopt},
        {false, "write tests", std::nullopt},
        {false, "item", std::nullopt},
        {true, " two blanks", std::nullopt},
        {false, "ten", "me"},
    };
    EXPECT_EQ(tasks.items, expected);
    EXPECT_EQ(typed<Tasks>("::action-items\n- a\n::\n").items.size(), 1u);
}

TEST(Dispatch, SegmentedControls)
{
    // The first word is the id and the rest the label, which defaults to the id. A line without a
    // dash or without an id is dropped. An unknown tint such as purple is ignored, and an empty
    // icon= does not replace the "sun" before it.
    const auto control = typed<SegmentedControl>(
        "::segmented-control[fold=auto fold-at=3 active=all]\n"
        "- all All items {icon=list tint=blue}\n"
        "- week {tint=purple}\n"
        "- {icon=x}\n"
        "overview\n"
        "- day \"Today\" {icon=\"sun\" icon= tint=red tint=teal}\n"
        "::\n");
    EXPECT_EQ(control.fold, "auto");
    EXPECT_EQ(control.fold_at, 3u);
    EXPECT_EQ(control.size, "compact");
    EXPECT_EQ(control.active, "all");
    const std::vector<SegmentItem> expected{
        {"all", "All items", "list", "blue"},
        {"week", "week", std::nullopt, std::nullopt},
        {"day", "Today", "sun", "teal"},
    };
    EXPECT_EQ(control.segments, expected);

    const auto always = typed<SegmentedControl>("::segmented-control[fold=always fold-at=3 size=large]\n::\n");
    EXPECT_EQ(always.fold, "always");
    // fold-at is kept only together with fold=auto.
    EXPECT_FALSE(always.fold_at);
    EXPECT_EQ(always.size, "large");
    EXPECT_EQ(typed<SegmentedControl>("::segmented-control\n::\n").fold, "never");
    // Unlike the qr mode, fold must match in lower case; other values mean "never".
    EXPECT_EQ(typed<SegmentedControl>("::segmented-control[fold=AUTO]\n::\n").fold, "never");
}

TEST(Dispatch, References)
{
    // The first ":" or "=" on a line ends the field name, which may be in any case, so the title
    // keeps its own colon. A line with neither is ignored, and an empty quoted value leaves its
    // field unset. "kind" in the body overrides the type in the brackets.
    const auto cite = typed<Cite>(
        "::cite[key=smith21 type=book]\n"
        "author: Smith, John; Doe, A.\n"
        "Year = 2021\n"
        "title: Part 2: Methods\n"
        "volume 3\n"
        "pages: ''\n"
        "journal: \"Audio Letters\"\n"
        "editors: Jane Q Public\n"
        "kind: techreport\n"
        "::\n");
    const citation::Reference& ref = *cite.reference;
    EXPECT_EQ(ref.key, "smith21");
    EXPECT_EQ(ref.ref_type, citation::RefType::Report);
    EXPECT_EQ(ref.authors, (std::vector<citation::Author>{{"Smith", "John"}, {"Doe", "A."}}));
    EXPECT_EQ(ref.editors, (std::vector<citation::Author>{{"Public", "Jane Q"}}));
    EXPECT_EQ(ref.year, "2021");
    EXPECT_EQ(ref.title, "Part 2: Methods");
    EXPECT_FALSE(ref.volume);
    EXPECT_FALSE(ref.pages);
    EXPECT_EQ(ref.container, "Audio Letters");

    EXPECT_EQ(typed<Cite>("::reference-def[id=x]\ntitle = A: B\n::\n").reference->title, "A: B");
    // reference-def takes its key from id, where cite uses key.
    EXPECT_EQ(typed<Cite>("::reference-def[id=x]\n::\n").reference->key, "x");
    const auto empty = typed<Cite>("::cite\n::\n").reference;
    // An empty block still holds a reference with default fields, so the pointer can be followed.
    EXPECT_EQ(*empty, citation::Reference{});
    Cite copy = typed<Cite>("::cite[key=a]\n::\n");
    Cite other = copy;
    other.reference->key = "b";
    EXPECT_EQ(copy.reference->key, "a"); // copies are deep
}

TEST(Dispatch, NestingBeyondTheCapStaysRawWithADiagnostic)
{
    std::vector<Diagnostic> diagnostics;
    // The depth is already at the cap, so the block comes back raw with one warning that carries
    // its span.
    const ResolveContext deep{kMaxNestingDepth, &diagnostics};
    const Block b = resolve_block(Block{Unknown{"tasks", {}, "- a", Span{3, 5, 10, 20}}}, deep);
    ASSERT_TRUE(b.is<Unknown>());
    ASSERT_EQ(diagnostics.size(), 1u);
    EXPECT_EQ(diagnostics[0].code, "P007");
    EXPECT_EQ(diagnostics[0].severity, Severity::warning);
    EXPECT_EQ(diagnostics[0].span, (Span{3, 5, 10, 20}));

    // One level less still resolves, which puts the limit exactly at kMaxNestingDepth. The context
    // passed on to inner blocks is one deeper.
    const ResolveContext shallow = ResolveContext{kMaxNestingDepth - 1, &diagnostics};
    EXPECT_TRUE(resolve_block(Block{Unknown{"tasks", {}, "- a", Span{}}}, shallow).is<Tasks>());
    EXPECT_EQ(shallow.deeper().depth, kMaxNestingDepth);
}

template <std::size_t I> Block variant_with_span(const Span& s)
{
    std::variant_alternative_t<I, BlockVariant> record{};
    record.span = s;
    return Block(std::move(record));
}

// The pack expands in index order, so the element at position i holds alternative i, which the
// test below relies on.
template <std::size_t... I> std::vector<Block> one_of_each_variant(const Span& s, std::index_sequence<I...>)
{
    return {variant_with_span<I>(s)...};
}

TEST(Block, SpanOfEveryVariant)
{
    // Four different numbers, so lines and offsets put in each other's place would show.
    const Span s{2, 3, 4, 5};
    // The index list is taken from the variant's size, so a newly added alternative is covered
    // without a change here.
    const auto blocks = one_of_each_variant(s, std::make_index_sequence<std::variant_size_v<BlockVariant>>{});
    for (std::size_t i = 0; i < blocks.size(); ++i) {
        EXPECT_EQ(blocks[i].value.index(), i);
        EXPECT_EQ(blocks[i].span(), s);
    }
}

} // namespace

/*
 * Tests the row block's catalog entry: its names and sample code, the looks its states resolve to,
 * and its props, metrics and knobs. Each test starts the application through kitTestApp() and then
 * reads the entry that Catalog::row() returns. Expected sample code is written as real C++ inside
 * HOST_CODE, so a sample that no longer compiles breaks the build instead of going stale as text.
 * Widgets built by the entry are cast to VornRow and checked for what they actually hold.
 */
#include "KitDocumentWindow.h"
#include "VornDocKit/Blocks/Row/VornRowCatalog.h"
#include "VornDocKit/Catalog/CatalogWords.h"
#include "VornDocKit/VornDocIconResolver.h"

#include <gtest/gtest.h>

using namespace VornDocKit;
namespace Catalog = VornDocKit::VornBlockCatalog;

namespace {

#ifndef HOST_CODE
// Turns an expression into its own source text and has the compiler check it too. The operand of
// sizeof is never evaluated, so no widget is built. The variadic form is needed because commas
// inside braces would split a single macro argument. Stringizing collapses whitespace between
// tokens into one space, so a call wrapped over two lines still equals a one-line sample.
#define HOST_CODE(...) (static_cast<void>(sizeof((__VA_ARGS__))), QStringLiteral(#__VA_ARGS__))
#endif

TEST(RowCatalog, EntryAndExamples)
{
    kitTestApp();
    const VornBlockEntry& entry = Catalog::row();
    EXPECT_EQ(entry.block, QStringLiteral("row"));
    EXPECT_EQ(entry.component, QStringLiteral("VornRow"));
    EXPECT_EQ(entry.adapter, QStringLiteral("RowBlockView"));
    EXPECT_EQ(entry.style, QStringLiteral("VornRowStyle"));
    EXPECT_EQ(entry.folder, QStringLiteral("Blocks/Row"));
    EXPECT_EQ(entry.tier, VornBlockTier::content);
    EXPECT_EQ(entry.glyph, QStringLiteral("list"));
    EXPECT_EQ(entry.vornUsage, QStringLiteral("::row[icon=folder state=active]\nHarbex\nWorkspace cloud\n::"));
    EXPECT_EQ(entry.codeUsage, HOST_CODE(VornRow({.leading = VornRowLeading::glyph("folder"), .title = "Harbex",
                                                  .subtitle = "Workspace cloud", .isOpen = true, .action = [] {}})));
    // The order is part of the expectation: the checks below pick samples by position, so 3 is the
    // avatar with a chevron, 4 the spinner and 6 the compact row.
    const QStringList titles{"Open", "Plain", "Disabled", "Avatar with a chevron trailing", "Spinner", "Done", "Compact", "Action"};
    // A fatal check, because the loop and the fixed indices below would read past the end of a
    // shorter list.
    ASSERT_EQ(entry.examples.size(), titles.size());
    for (qsizetype i = 0; i < titles.size(); ++i) {
        EXPECT_EQ(entry.examples[i].title, titles[i]);
        EXPECT_EQ(entry.examples[i].width, 320);
    }
    EXPECT_EQ(entry.examples[0].code, entry.codeUsage);
    EXPECT_EQ(entry.examples[1].code,
              HOST_CODE(VornRow({.leading = VornRowLeading::glyph("laptop"), .title = "This computer", .subtitle = "/home/ada", .action = [] {}})));
    EXPECT_EQ(entry.examples[3].code, HOST_CODE(VornRow({.leading = VornRowLeading::avatar("AL"), .title = "Ada", .subtitle = "2h ago",
                                                         .action = [] {}, .trailing = VornBlockCatalog::rowChevronTrailing()})));
    EXPECT_EQ(entry.examples[4].code,
              HOST_CODE(VornRow({.leading = VornRowLeading::spinner(), .title = "Syncing", .subtitle = "Fetching latest activity"})));
    EXPECT_EQ(entry.examples[6].code, HOST_CODE(VornRow({.leading = VornRowLeading::glyph("terminal"), .title = "~/Projects/vorn",
                                                         .variant = VornRowStyle::Variant::compact, .action = [] {}})));
    // The samples' words draw real glyphs, not the fallback dot.
    for (const char* word : {"folder", "laptop", "server", "check-circle", "terminal", "plus", "file-text", "ship", "doc"})
        EXPECT_NE(VornDocIconResolver::resolved(QString::fromLatin1(word)), VornDocIconResolver::resolved(std::nullopt)) << word;

    // Declared before the rows so that it is destroyed after them. A row deleted first leaves its
    // parent's child list; in the opposite order the page would delete the row and the unique_ptr
    // would delete it again.
    QWidget page;
    // The cast is unchecked, so the entry's view must really build a VornRow.
    std::unique_ptr<VornRow> spinner(static_cast<VornRow*>(entry.examples[4].view(&page)));
    // The spinner sample passes no action, and the built row must not gain one.
    EXPECT_FALSE(spinner->props().action);
    std::unique_ptr<VornRow> person(static_cast<VornRow*>(entry.examples[3].view(&page)));
    EXPECT_NE(person->trailingContent(), nullptr);
}

TEST(RowCatalog, StatesReadTheirResolvedLooks)
{
    kitTestApp();
    const VornBlockEntry& entry = Catalog::row();
    // Column headings for the table below: each state lists its twelve values in exactly this
    // order, so a new name needs a value at the same position in every state.
    const QStringList names{"titleWeight", "titleRole",     "titleSize", "strikethrough", "monospaced", "titleLineLimit",
                            "showsSubtitle", "opacity", "hoverable", "interactive",   "fillsOpen",  "minHeight"};
    // Values are compared as text. "disabled", for example, reads 0.5 for opacity and false for
    // both hoverable and interactive, while "wide" has no minimum height and reads "nil". "list"
    // stands at index 9, which the tile check below relies on.
    const QList<QPair<QString, QStringList>> states{
        {"default", {"medium", "primary", "13", "false", "false", "1", "true", "1", "true", "true", "false", "42"}},
        {"open", {"semibold", "primary", "13", "false", "false", "1", "true", "1", "true", "true", "true", "42"}},
        {"disabled", {"medium", "primary", "13", "false", "false", "1", "true", "0.5", "false", "false", "false", "42"}},
        {"done", {"medium", "secondary", "13", "true", "false", "1", "true", "1", "true", "true", "false", "42"}},
        {"action", {"regular", "accent", "13", "false", "false", "1", "true", "1", "true", "true", "false", "42"}},
        {"unread", {"semibold", "primary", "13", "false", "false", "1", "true", "1", "true", "true", "false", "42"}},
        {"compact", {"medium", "primary", "12", "false", "true", "1", "false", "1", "true", "true", "false", "24"}},
        {"wide", {"medium", "primary", "13", "false", "false", "2", "true", "1", "true", "true", "false", "nil"}},
        {"line", {"regular", "primary", "13", "false", "false", "1", "false", "1", "true", "true", "false", "30"}},
        {"list", {"regular", "primary", "15", "false", "false", "1", "true", "1", "true", "true", "false", "48"}},
    };
    expectStateTable(entry, names, states);
    EXPECT_EQ(Catalog::weightName(QFont::Bold), QStringLiteral("bold"));
    // A weight without a word of its own falls back to its number: Light is 300 in Qt.
    EXPECT_EQ(Catalog::weightName(QFont::Light), QStringLiteral("300"));

    // The list state's tile: 36 points, tinted with the accent, holding the 24-point glyph.
    QWidget page;
    std::unique_ptr<VornRow> list(static_cast<VornRow*>(entry.states[9].view(&page)));
    // No layout sizes this row, so the test asks for the height that belongs to the width, as a
    // layout would.
    list->resize(320, list->heightForWidth(320));
    EXPECT_EQ(list->props().leading.kind, VornRowLeading::Kind::tile);
    EXPECT_EQ(list->leadingCell()->size(), QSize(36, 36));
    EXPECT_EQ(list->height(), 48);
    grabGalleryEntry(entry, 320, "vorndockit-row-gallery");
}

TEST(RowCatalog, PropsMetricsAndKnobs)
{
    kitTestApp();
    const VornBlockEntry& entry = Catalog::row();
    QStringList props;
    for (const VornBlockProp& prop : entry.props) props << prop.name;
    // The order matters here as well: index 4 below is isDisabled, 7 is isUnread and 9 is indent.
    EXPECT_EQ(props, (QStringList{"leading", "title", "subtitle", "isOpen", "isDisabled", "isDone", "isAction", "isUnread", "variant", "indent",
                                  "identifier", "action", "trailing", "leading.custom", "leading.person"}));
    EXPECT_EQ(entry.props[4].provenance.target(), QStringLiteral("vorn-parse 0.22.0"));
    EXPECT_TRUE(entry.props[7].provenance.isAppOnly());
    EXPECT_EQ(entry.props[9].provenance, VornBlockProp::Provenance::wiring());
    // Fatal, so that the fixed positions 17 and 24 are not read from a shortened list.
    ASSERT_EQ(entry.metrics.size(), 35);
    const QStringList words = metricWords(entry);
    EXPECT_EQ(words.first(), QStringLiteral("paddingHorizontal=10 pt"));
    EXPECT_EQ(words[17], QStringLiteral("listTileAlpha=0.12 alpha"));
    EXPECT_EQ(words[24], QStringLiteral("hoverAlpha=0.1 alpha"));
    EXPECT_EQ(words.last(), QStringLiteral("actionChipAlpha=0.12 alpha"));

    const VornBlockKnobs& knobs = *entry.knobs;
    ASSERT_EQ(knobs.knobs.size(), 8);
    EXPECT_EQ(knobs.knobs.first(), VornBlockKnob::pick("leading", {"glyph", "avatar", "group", "spinner", "none"}, "glyph"));
    EXPECT_EQ(knobs.knobs.last(), VornBlockKnob::pick("variant", {"standard", "compact", "wide", "line", "list"}, "standard"));
    // The variations below are copies of these defaults with a few values changed, so each
    // expected text differs from the default one only in what was touched.
    const VornBlockKnobValues defaults = VornBlockKnobValues::defaults(knobs.knobs);
    struct Knob {
        const char* what;
        VornBlockKnobValues values;
        QString code;
    };
    VornBlockKnobValues noSubtitle = defaults;
    noSubtitle.toggles["subtitle"] = false;
    noSubtitle.picks["leading"] = "none";
    VornBlockKnobValues flagged = defaults;
    flagged.toggles["isDone"] = flagged.toggles["isUnread"] = true;
    flagged.picks["variant"] = "wide";
    flagged.picks["leading"] = "avatar";
    VornBlockKnobValues odd = defaults;
    // Variant words are matched by exact case. "Wide" is therefore unknown and falls back to
    // standard, and the generated code leaves the variant out.
    odd.picks["variant"] = "Wide";
    odd.picks["leading"] = "spinner";
    // Generated code omits whatever equals the row's own default. With nothing stored the leading
    // still falls back to the folder glyph, but the subtitle toggle counts as off, so that text
    // differs from the defaults case by its missing subtitle.
    const Knob cases[] = {
        {"defaults", defaults,
         HOST_CODE(VornRow({.leading = VornRowLeading::glyph("folder"), .title = "Harbex", .subtitle = "Workspace cloud", .action = [] {}}))},
        {"nothing stored", {}, HOST_CODE(VornRow({.leading = VornRowLeading::glyph("folder"), .title = "Harbex", .action = [] {}}))},
        {"no leading, no subtitle", noSubtitle, HOST_CODE(VornRow({.title = "Harbex", .action = [] {}}))},
        {"flags and a variant", flagged,
         HOST_CODE(VornRow({.leading = VornRowLeading::avatar("AL"), .title = "Harbex", .subtitle = "Workspace cloud", .isDone = true,
                            .isUnread = true, .variant = VornRowStyle::Variant::wide, .action = [] {}}))},
        {"a word that is no variant", odd,
         HOST_CODE(VornRow({.leading = VornRowLeading::spinner(), .title = "Harbex", .subtitle = "Workspace cloud", .action = [] {}}))},
    };
    for (const Knob& c : cases) EXPECT_EQ(knobs.code(c.values), c.code) << c.what;

    // The stored name stays empty when nothing was picked; the fallback to the folder glyph
    // happens only when leading() is asked for.
    EXPECT_EQ(Catalog::rowKnobProps({}).leadingName, QString());
    EXPECT_EQ(Catalog::rowKnobProps({}).leading(), VornRowLeading::glyph("folder"));
    EXPECT_EQ(Catalog::rowKnobProps(odd).variant, VornRowStyle::Variant::standard);
    QWidget page;
    std::unique_ptr<VornRow> live(static_cast<VornRow*>(knobs.view(noSubtitle, &page)));
    EXPECT_EQ(live->props().leading.kind, VornRowLeading::Kind::none);
    // Switching the subtitle off must leave no value at all, not an empty string. Likewise a
    // leading of "none" creates no cell, so leadingCell() is null.
    EXPECT_EQ(live->props().subtitle, std::nullopt);
    EXPECT_EQ(live->leadingCell(), nullptr);
}

} // namespace

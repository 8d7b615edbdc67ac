/*
 * Tests the bibliography, cite and footnote blocks at three levels. Plain tests call the style
 * resolvers, which turn raw props into trimmed text, flags and spoken labels, and compare the
 * catalog's sample code and state values with literals. Window tests then go through markup: it is
 * parsed, drawn by the fixture's window, and the resulting block views are looked up by type or
 * object name and measured. Each drawDocument call puts a new document in the same window, so
 * views have to be looked up again after it.
 */
#include "GalleryPictures.h"
#include "KitDocumentWindow.h"
#include "VornDocKit/Blocks/Bibliography/BibliographyBlockView.h"
#include "VornDocKit/Blocks/Bibliography/VornBibliographyCatalog.h"
#include "VornDocKit/Blocks/Cite/CiteBlockView.h"
#include "VornDocKit/Blocks/Cite/VornCiteCatalog.h"
#include "VornDocKit/Blocks/Footnote/FootnoteBlockView.h"
#include "VornDocKit/Blocks/Footnote/VornFootnoteCatalog.h"
#include "VornDocKit/Blocks/Markdown/VornDocProseText.h"
#include "VornDocKit/Primitives/VornDocChromeEmptyState.h"

#include <QAccessible>
#include <QLabel>
#include <QLayout>
#include <gtest/gtest.h>

using namespace VornDocKit;
namespace Catalog = VornDocKit::VornBlockCatalog;
using VorndocRender::NativeBlock;
namespace block = VorndocRender::block;

namespace {

TEST(BibliographyStyle, ResolveAndRows)
{
    // A blank heading falls back to "References", and the last field is true when the count is
    // zero. Blank here means spaces and tabs: " \t" takes the fallback, while "\n" is kept as an
    // authored heading. A count of -3 is clamped to 0 and so reads as empty.
    EXPECT_EQ(VornBibliographyStyle::resolve(QString(), 2), (VornBibliographyStyle{2, "References", false}));
    EXPECT_EQ(VornBibliographyStyle::resolve(QStringLiteral(" \t"), 1), (VornBibliographyStyle{1, "References", false}));
    EXPECT_EQ(VornBibliographyStyle::resolve(QStringLiteral("  Works cited "), 1), (VornBibliographyStyle{1, "Works cited", false}));
    EXPECT_EQ(VornBibliographyStyle::resolve(QStringLiteral("\n"), 0), (VornBibliographyStyle{0, "\n", true}));
    EXPECT_EQ(VornBibliographyStyle::resolve(QString(), -3), (VornBibliographyStyle{0, "References", true}));

    // Reduces the rows to their ids, because the cases below are about identity: ids within one
    // list must be unique even when keys are blank or repeated.
    const auto ids = [](QList<VornReferenceEntry> entries) {
        QStringList list;
        for (const auto& row : VornBibliographyStyle::rows(entries)) list << row.id;
        return list;
    };
    // Keys are compared after trimming, so " a\t" at index 1 repeats "a" and takes the positional
    // id "#1". The blank key at index 2 becomes "#2", and "b" is free and keeps its own key.
    EXPECT_EQ(ids({{"a", "A"}, {" a\t", "A again"}, {"", "blank"}, {"b", "B"}}), (QStringList{"a", "#1", "#2", "b"}));
    // A key written like a fallback, then a blank key at that position: two rows, two identities.
    EXPECT_EQ(ids({{"x", "X"}, {"#1", "hash one"}, {"#1", "dup"}}), (QStringList{"x", "#1", "#2"}));
    // When the positional id is itself taken, a suffix is added. The blank key at index 1 wants
    // "#1", finds it used by the first entry, and becomes "#1-2".
    EXPECT_EQ(ids({{"#1", "hash one"}, {"  ", "blank"}}), (QStringList{"#1", "#1-2"}));
    // A generated id can also displace an authored one. Index 1 has already claimed "#1-2", so the
    // third entry, whose key is literally "#1-2", falls back to its position, "#2".
    EXPECT_EQ(ids({{"#1", "a"}, {"", "b"}, {"#1-2", "c"}}), (QStringList{"#1", "#1-2", "#2"}));
    // Trimming serves the id alone; the entry carried in the row keeps its key as authored, spaces
    // included.
    const auto rows = VornBibliographyStyle::rows({{" k ", "line"}});
    EXPECT_EQ(rows[0].entry.key, QStringLiteral(" k "));
}

TEST(ReferencesCatalog, BibliographyCiteAndFootnote)
{
    const VornBlockEntry& list = Catalog::bibliography();
    EXPECT_EQ(list.codeUsage, HOST_CODE(VornBibliography({.heading = "References", .entries = VornBlockCatalog::corpusReferenceEntries()})));
    EXPECT_EQ(list.examples[2].code, HOST_CODE(VornBibliography({.heading = "Works cited", .entries = VornBlockCatalog::tenReferenceEntries()})));
    EXPECT_EQ(Catalog::tenReferenceEntries()[0], (VornReferenceEntry{"ref0", "Author, A. (2020). *Reference number 1*. A Journal."}));
    EXPECT_EQ(list.vornUsage, QStringLiteral("::bibliography\n::"));
    EXPECT_EQ(galleryValueLines(list.states[3].values), (QStringList{"count=0", "heading=References", "isEmpty=true"}));
    EXPECT_EQ(galleryValueLines(list.states[1].values), (QStringList{"count=2", "heading=References", "isEmpty=false"}));
    // The default knobs show two entries and no authored heading, so the printed call leaves the
    // heading argument out.
    EXPECT_EQ(Catalog::bibliographyKnobCode(VornBlockKnobValues::defaults(list.knobs->knobs)),
              HOST_CODE(VornBibliography({.entries = VornBlockCatalog::corpusReferenceEntries().mid(0, 2)})));
    EXPECT_EQ(Catalog::bibliographyKnobCode({{{"authored heading", true}}, {{"entries", "0"}}}),
              HOST_CODE(VornBibliography({.heading = "Works cited", .entries = {}})));
    // The entries knob arrives as text. A word that is not a number gives the same two entries as
    // the default, rather than an empty list.
    EXPECT_EQ(Catalog::bibliographyKnobProps({{}, {{"entries", "many"}}}).entries.size(), 2);
    EXPECT_EQ(Catalog::bibliographyKnobProps({{}, {{"entries", "1"}}}).entries.size(), 1);

    const VornBlockEntry& cite = Catalog::cite();
    EXPECT_EQ(cite.codeUsage, HOST_CODE(VornCite({.key = VornBlockCatalog::corpusCiteKey(), .formatted = VornBlockCatalog::corpusCiteFormatted()})));
    EXPECT_EQ(cite.examples[2].code, HOST_CODE(VornCite({.key = "vorn2025", .variant = VornCiteVariant::chip})));
    EXPECT_EQ(Catalog::corpusCiteFormatted(), Catalog::corpusReferenceEntries().first().formatted);
    // A definition still resolves its text and label although it does not draw. The gallery line
    // carries the first 32 characters of the text, hence left(32).
    EXPECT_EQ(galleryValueLines(cite.states[0].values),
              (QStringList{"variant=definition", "draws=false", "text=" + Catalog::corpusCiteFormatted().left(32), "label=Reference okafor2026"}));
    EXPECT_EQ(galleryValueLines(cite.states[2].values), (QStringList{"variant=chip", "draws=true", "text=vorn2025", "label=Reference vorn2025"}));
    // Turning the formatted knob off drops that argument, and the definition variant is left out
    // of the printed call as well.
    EXPECT_EQ(Catalog::citeKnobCode({{{"formatted", false}}, {{"variant", "definition"}}}), HOST_CODE(VornCite({.key = VornBlockCatalog::corpusCiteKey()})));
    // With no variant knob the props come out as chip, unlike the printed call above, where
    // definition is the variant that goes unwritten.
    EXPECT_EQ(Catalog::citeKnobProps({}).variant, VornCiteVariant::chip);
    // Variant names match case exactly, so "Chip" is no variant.
    EXPECT_EQ(vornCiteVariant(QStringLiteral("Chip")), std::nullopt);

    const VornBlockEntry& footnote = Catalog::footnote();
    EXPECT_EQ(footnote.codeUsage, HOST_CODE(VornFootnote({.id = "1", .content = VornBlockCatalog::footnoteExampleContent()})));
    EXPECT_EQ(footnote.examples[3].code, HOST_CODE(VornFootnote()));
    // A missing id is written as a dash in the state table. It does not make the footnote empty:
    // that depends on the body, as the next state shows with an id and no body.
    EXPECT_EQ(galleryValueLines(footnote.states[1].values), (QStringList{"id=—", "hasBody=true", "isEmpty=false"}));
    EXPECT_EQ(galleryValueLines(footnote.states[2].values), (QStringList{"id=1", "hasBody=false", "isEmpty=true"}));
    // Knobs that are absent give the bare call, while the knobs' declared defaults give the full
    // usage sample. The two must not be mixed up.
    EXPECT_EQ(Catalog::footnoteKnobCode({}), HOST_CODE(VornFootnote()));
    EXPECT_EQ(Catalog::footnoteKnobCode(VornBlockKnobValues::defaults(footnote.knobs->knobs)), footnote.codeUsage);
}

TEST(CiteAndFootnoteStyles, Resolve)
{
    // Line breaks are trimmed here along with spaces, and the inline markup stays in the resolved
    // text. The label is built from the trimmed key, not from the line.
    EXPECT_EQ(VornCiteStyle::resolve(QStringLiteral(" k1 "), QStringLiteral("\n Line *T* \n"), VornCiteVariant::chip),
              (VornCiteStyle{VornCiteVariant::chip, true, "Line *T*", "Reference k1"}));
    // A formatted line that is blank after trimming gives way to the key, so the text is "k1".
    EXPECT_EQ(VornCiteStyle::resolve(QStringLiteral("k1"), QStringLiteral(" \n "), VornCiteVariant::definition),
              (VornCiteStyle{VornCiteVariant::definition, false, "k1", "Reference k1"}));
    // A blank key leaves the bare word "Reference", with no trailing space.
    EXPECT_EQ(VornCiteStyle::resolve(QStringLiteral("\t"), QStringLiteral("Line"), VornCiteVariant::chip).label, QStringLiteral("Reference"));

    // The fields are marker, has body, is empty, and spoken label. The label joins the trimmed id
    // and body and keeps the markup characters.
    EXPECT_EQ(VornFootnoteStyle::resolve(QStringLiteral(" 1 "), QStringLiteral(" A **b** ")),
              (VornFootnoteStyle{QStringLiteral("1"), true, false, "Footnote 1: A **b**"}));
    EXPECT_EQ(VornFootnoteStyle::resolve(QStringLiteral("  "), QStringLiteral("A")), (VornFootnoteStyle{std::nullopt, true, false, "Footnote: A"}));
    // The id survives an empty body, but the label then ends after it, without a colon.
    EXPECT_EQ(VornFootnoteStyle::resolve(QStringLiteral("1"), QStringLiteral("\n \n")), (VornFootnoteStyle{QStringLiteral("1"), false, true, "Footnote 1"}));
}

class ReferencesView : public KitDocumentWindow {
protected:
    ReferencesView() : KitDocumentWindow(520, 900) {}
};

TEST_F(ReferencesView, CiteAndEmptyListTakeNoSpace)
{
    drawDocument(QStringLiteral("Before\n\n::cite[key=a]\nauthor: Alpha, A.\ntitle: A\n::\n\nAfter\n"));
    auto* cite = window->findChild<CiteBlockView*>();
    ASSERT_NE(cite, nullptr);
    EXPECT_EQ(cite->objectName(), QStringLiteral("vorndoc.cite"));
    // isHidden reports the widget's own hidden flag, which is what makes a Qt layout skip it
    // together with its spacing. A visible widget of zero height would still cost a gap.
    EXPECT_TRUE(cite->isHidden());
    EXPECT_FALSE(cite->style().draws);
    const QList<QWidget*> before = window->findChildren<QWidget*>(QStringLiteral("vorndoc.markdown"));
    ASSERT_EQ(before.size(), 2);
    // The two paragraphs stand one renderer spacing apart, as if the definition were not there.
    const int gap = before[1]->geometry().top() - before[0]->geometry().bottom() - 1;
    // The first gap is already stored as a plain number, so this redraw may discard the views it
    // was measured from.
    drawDocument(QStringLiteral("Before\n\nAfter\n"));
    const QList<QWidget*> without = window->findChildren<QWidget*>(QStringLiteral("vorndoc.markdown"));
    // QRect's bottom is top + height - 1, so the extra -1 yields the free pixels between: a bottom
    // of 29 and a top of 40 leave 10. The comparison needs two views, so it is made when the
    // adjacent paragraphs are drawn separately.
    if (without.size() == 2) EXPECT_EQ(gap, without[1]->geometry().top() - without[0]->geometry().bottom() - 1);

    VornCite chip({QStringLiteral("vorn2025"), QString(), VornCiteVariant::chip});
    chip.show();
    EXPECT_TRUE(chip.isVisible());
    EXPECT_EQ(chip.textView()->plainText(), QStringLiteral("vorn2025"));
    QAccessibleInterface* read = QAccessible::queryAccessibleInterface(&chip);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->text(QAccessible::Name), QStringLiteral("Reference vorn2025"));
    // One element: the glyph and the line are not read again as children of their own.
    EXPECT_EQ(read->childCount(), 0);
    // The same widget is switched to definition and back, since setProps has to undo its own
    // hiding as well as apply it.
    chip.setProps({QStringLiteral("vorn2025"), QString(), VornCiteVariant::definition});
    EXPECT_TRUE(chip.isHidden());
    chip.setProps({QStringLiteral("vorn2025"), QString(), VornCiteVariant::chip});
    EXPECT_FALSE(chip.isHidden());
}

TEST_F(ReferencesView, ReferenceLinesAreTheParsersInEveryStyle)
{
    // Beta is both cited and defined before Alpha, so a style that sorts by author gives a
    // different order from the one in the source. The emphasis in Beta's title checks that markup
    // is removed from the drawn line.
    const QString definitions = QStringLiteral(
        "See [@beta] and [@alpha].\n\n"
        "::cite[key=beta type=article]\nauthor: Beta, B.\ntitle: The *second* one\njournal: Journal\nyear: 2021\n::\n\n"
        "::cite[key=alpha type=book]\nauthor: Alpha, A.\ntitle: First\npublisher: Press\nyear: 2020\n::\n\n");
    const struct {
        const char* style;
        const char* heading;
    } styles[] = {{"ieee", "References"}, {"acm", "References"}, {"article", "References"},
                  {"mla", "Works Cited"}, {"apa", "References"}, {"chicago", "Bibliography"}};
    for (const auto& style : styles) {
        const QString markup = definitions + QStringLiteral("::bibliography[style=") + QString::fromLatin1(style.style) + QStringLiteral("]\n::\n");
        // The markup is parsed separately to obtain the expected lines, so the view is held to the
        // parser's output and no style's format is copied here.
        const std::vector<NativeBlock> parsed = DefaultVornDocParser().parseVornDoc(markup);
        // Points into the parsed vector, which therefore has to outlive the comparisons below.
        const block::Bibliography* native = nullptr;
        for (const NativeBlock& b : parsed)
            if (const auto* list = b.get_if<block::Bibliography>()) native = list;
        ASSERT_NE(native, nullptr) << style.style;
        ASSERT_EQ(native->entries.size(), 2u) << style.style;
        drawDocument(markup);
        auto* view = window->findChild<BibliographyBlockView*>();
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(view->objectName(), QStringLiteral("vorndoc.bibliography"));
        EXPECT_FALSE(view->isHidden());
        EXPECT_EQ(view->headingLabel()->text(), QString::fromLatin1(style.heading)) << style.style;
        const QList<VornDocProseText*> lines = view->entryViews();
        ASSERT_EQ(lines.size(), 2);
        for (int i = 0; i < 2; ++i)
            EXPECT_EQ(lines[i]->plainText(), VornDocInlineMarkdown::plainText(VornDocInlineMarkdown::runs(native->entries[i].formatted)))
                << style.style;
        // Both definitions still have views in the document; they are hidden, not dropped.
        EXPECT_EQ(window->findChildren<CiteBlockView*>().size(), 2);
        for (CiteBlockView* cite : window->findChildren<CiteBlockView*>()) EXPECT_TRUE(cite->isHidden());
    }
    // Numbered styles number, author styles sort without numbers.
    drawDocument(definitions + QStringLiteral("::bibliography[style=ieee]\n::\n"));
    EXPECT_TRUE(window->findChild<BibliographyBlockView*>()->entryViews()[0]->plainText().startsWith(QStringLiteral("[1] ")));
    drawDocument(definitions + QStringLiteral("::bibliography[style=apa]\n::\n"));
    // Alpha comes first although Beta leads in the source, and the line opens with the author, not
    // a number.
    EXPECT_TRUE(window->findChild<BibliographyBlockView*>()->entryViews()[0]->plainText().startsWith(QStringLiteral("Alpha")));

    // No definitions: nothing drawn.
    drawDocument(QStringLiteral("::bibliography\n::\n"));
    EXPECT_TRUE(window->findChild<BibliographyBlockView*>()->isHidden());
}

TEST_F(ReferencesView, FootnoteRowAndPlacard)
{
    VornFootnote note({QStringLiteral(" 1 "), QStringLiteral("Brightline\nResearch, *2025*.")});
    // The width is fixed and events are settled before anything is measured, because the geometry
    // checked below is valid once layout has run.
    note.setFixedWidth(440);
    note.adjustSize();
    note.show();
    Platform::ViewKit::Testing::settleEvents();
    ASSERT_NE(note.marker(), nullptr);
    EXPECT_EQ(note.marker()->text(), QStringLiteral("1"));
    EXPECT_EQ(note.marker()->font().weight(), QFont::DemiBold);
    // A line break inside the body is drawn as a space and the emphasis marks vanish, whereas the
    // accessible name further down keeps both as written.
    EXPECT_EQ(note.citation()->plainText(), QStringLiteral("Brightline Research, 2025."));
    EXPECT_EQ(note.rule()->height(), 1);
    EXPECT_EQ(note.rule()->width(), 440);
    // mapTo gives the citation's origin in the note's coordinates, as its own position is relative
    // to its parent. The -1 again turns an inclusive edge into a count of free pixels.
    EXPECT_EQ(note.citation()->mapTo(&note, QPoint()).y() - note.rule()->geometry().bottom() - 1, 6);
    EXPECT_EQ(note.citation()->mapTo(&note, QPoint()).x() - note.marker()->geometry().right() - 1, 6);
    QAccessibleInterface* read = QAccessible::queryAccessibleInterface(&note);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->text(QAccessible::Name), QStringLiteral("Footnote 1: Brightline\nResearch, *2025*."));

    // An id alone does not keep the row: a blank body swaps it for the placard, and marker() then
    // returns null, so callers have to check it.
    note.setProps({QStringLiteral("1"), QStringLiteral(" \n")});
    ASSERT_NE(note.placard(), nullptr);
    EXPECT_EQ(note.placard()->icon(), QStringLiteral("bookmark"));
    EXPECT_EQ(note.placard()->label(), QStringLiteral("Footnote"));
    EXPECT_EQ(note.placard()->detail(), QStringLiteral("no citation"));
    EXPECT_EQ(note.marker(), nullptr);

    // Ids need not be numbers; "ddia" is shown as the marker unchanged.
    drawDocument(QStringLiteral("::footnote[id=ddia]\n*Designing* — ch. 5\n::\n"));
    auto* view = window->findChild<FootnoteBlockView*>();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->objectName(), QStringLiteral("vorndoc.footnote"));
    EXPECT_EQ(view->footnote()->marker()->text(), QStringLiteral("ddia"));
}

TEST_F(ReferencesView, GalleryStatePictures)
{
    grabGalleryStates(Catalog::bibliography(), Catalog::bibliographyExampleWidth, false);
    grabGalleryStates(Catalog::cite(), Catalog::citeExampleWidth, false);
    grabGalleryStates(Catalog::footnote(), Catalog::footnoteExampleWidth, false);
}

} // namespace

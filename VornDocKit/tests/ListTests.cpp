/*
 * Checks the list block at three levels, from plain values up to drawn pixels. The style tests
 * call the resolver directly with no window. The document tests send markup through the renderer
 * and read texts, geometry, spoken names and pixel colours off the VornList that comes out. The
 * catalog test compares the gallery entry's printed calls, states and metrics with the component
 * itself. Wording such as "Sorted by updated_at, descending" is asserted at all three levels, so a
 * change to a sentence has to be followed through several tests.
 */
#include "KitDocumentWindow.h"
#include "VornDocKit/Blocks/List/ListBlockView.h"
#include "VornDocKit/Blocks/List/VornListCatalog.h"
#include "VornDocKit/Catalog/CatalogWords.h"
#include "VornDocKit/Primitives/VornDocBindingPreview.h"
#include "VornDocKit/Primitives/VornDocLineLimitedText.h"

#include <QAccessible>
#include <QLabel>
#include <QScrollArea>
#include <gtest/gtest.h>

using namespace VornDocKit;
namespace Catalog = VornDocKit::VornBlockCatalog;

namespace {

#ifndef HOST_CODE
// Turns a call into the text the catalog should print, while the compiler still checks it. The
// call sits inside sizeof, so it is compiled but never run, and no widget is built. Stringizing
// reduces the white space between tokens to one space, so a call broken over two lines here still
// matches a one-line string. The macro is variadic because commas inside braces would otherwise
// split the call into several arguments.
#define HOST_CODE(...) (static_cast<void>(sizeof((__VA_ARGS__))), QStringLiteral(#__VA_ARGS__))
#endif

// The authored word is trimmed and matched without regard to case, and whatever does not match
// falls back to the card instead of failing.
TEST(ListStyle, ModesAreAClosedSetAndEveryOtherWordIsTheCard)
{
    // Spaces, tabs and the non-breaking space are trimmed but a newline is not: "  TABLE \t" is a
    // table, while "table\n" matches no mode and becomes the card. A null string and no value at
    // all end the same way.
    const std::pair<std::optional<QString>, VornListDisplay> words[] = {
        {QStringLiteral("table"), VornListDisplay::table},     {QStringLiteral("  TABLE \t"), VornListDisplay::table},
        {QStringLiteral("Compact"), VornListDisplay::compact}, {QStringLiteral("\u00a0compact"), VornListDisplay::compact},
        {QStringLiteral("gallery"), VornListDisplay::card},    {QString(), VornListDisplay::card},
        {std::nullopt, VornListDisplay::card},                 {QStringLiteral("table\n"), VornListDisplay::card},
    };
    for (const auto& [word, display] : words) EXPECT_EQ(VornListDisplays::named(word), display) << word.value_or("(none)").toStdString();
    // Raw values are read exactly.
    EXPECT_EQ(VornListDisplays::fromRaw(u"table"), VornListDisplay::table);
    // Unlike named(), the raw reading neither folds case nor falls back, so a caller can tell an
    // unknown word from the card.
    EXPECT_EQ(VornListDisplays::fromRaw(u"Table"), std::nullopt);
    // The weights are fractions of the skeleton's inner width, one for each bar from the top down.
    // The document test below multiplies by the same three numbers.
    EXPECT_EQ(VornListDisplays::skeletonWeights(VornListDisplay::compact), (QList<double>{0.7, 0.55, 0.62}));
    EXPECT_EQ(VornListDisplays::skeletonWeights(VornListDisplay::card).size(), 2);

    // The 8 is a replacement for 999 and not an upper limit: 120 is also larger than 8 and passes
    // through unchanged, as do 6 and 0.
    const std::pair<double, double> radii[] = {{999, 8}, {6, 6}, {120, 120}, {0, 0}};
    for (const auto& [chip, frame] : radii) EXPECT_EQ(VornListStyle::skeletonFrameRadius(chip), frame);
}

// The arguments of resolve are positional, so neighbours of the same type are easy to swap. The
// first flag is the descending one; the last three arguments are the stream, the row action and
// the template.
TEST(ListStyle, SentencesTemplateAndSpokenLabel)
{
    const VornListStyle full = VornListStyle::resolve(" tasks ", "card", {" status ", "", "  ", "assignee"}, "updated_at", true, false,
                                                      std::nullopt, " openThread ", "{{title}} — {{status}}");
    EXPECT_EQ(full.label, QStringLiteral("Card list"));
    EXPECT_EQ(full.symbol, QStringLiteral("rectangle.grid.1x2"));
    EXPECT_EQ(full.source, QStringLiteral("tasks"));
    // Four filters go in and two come out: the empty and the blank one are dropped, and " status "
    // loses its spaces.
    EXPECT_EQ(full.filters, (QStringList{"status", "assignee"}));
    EXPECT_EQ(full.sortSentence, QStringLiteral("Sorted by updated_at, descending"));
    EXPECT_EQ(full.sortSymbol, QStringLiteral("arrow.down"));
    // An absent part is nullopt and not an empty string, which is how a sentence that should not
    // be drawn is told from one that has text.
    EXPECT_EQ(full.streamSentence, std::nullopt);
    EXPECT_EQ(full.accessibilityLabel, QStringLiteral("Card list of tasks"));
    EXPECT_EQ(full.onSelect, QStringLiteral("openThread"));
    EXPECT_EQ(full.templateLine, QStringLiteral("{{title}} — {{status}}"));

    struct Case {
        const char* what;
        VornListStyle style;
        std::optional<QString> sort;
        QString sortSymbol;
        std::optional<QString> stream;
        QString spoken;
    };
    // The arrow follows the descending flag alone, even where no sort sentence exists: the blank
    // field with descending set still gives "arrow.down". A blank stream counts as none, and a
    // blank source is spoken as "data".
    const Case cases[] = {
        {"ascending", VornListStyle::resolve("tasks", std::nullopt, {}, "name", false, false, std::nullopt, std::nullopt, {}),
         "Sorted by name", "arrow.up", std::nullopt, "Card list of tasks"},
        {"a blank sort field draws no footnote but keeps its arrow",
         VornListStyle::resolve("tasks", "card", {}, "   ", true, false, std::nullopt, std::nullopt, {}), std::nullopt, "arrow.down",
         std::nullopt, "Card list of tasks"},
        {"a stream", VornListStyle::resolve("messages", "compact", {}, std::nullopt, false, false, " message.created ", std::nullopt, {}),
         std::nullopt, "arrow.up", "Live on message.created", "Compact list of messages"},
        {"no source", VornListStyle::resolve("  ", "table", {}, std::nullopt, false, true, "\t", "  ", {}), std::nullopt, "arrow.up",
         std::nullopt, "Table list of data"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.style.sortSentence, c.sort);
        EXPECT_EQ(c.style.sortSymbol, c.sortSymbol);
        EXPECT_EQ(c.style.streamSentence, c.stream);
        EXPECT_EQ(c.style.accessibilityLabel, c.spoken);
        // Three cases pass no row action and the last passes two spaces; both must end as none.
        EXPECT_EQ(c.style.onSelect, std::nullopt);
    }

    // The template is split at line breaks, each line is trimmed, blank lines are dropped and the
    // rest is joined with " / ". For "{{title}}\n   " the second line vanishes, so no separator is
    // left hanging. When no line survives, the result is nullopt.
    const std::pair<QString, std::optional<QString>> templates[] = {
        {"{{title}}\n{{status}}", "{{title}} / {{status}}"},
        {"{{title}}\n   ", "{{title}}"},
        {"\n \n\t\n", std::nullopt},
        {QString(), std::nullopt},
        {" {{title}} — {{status}} ", "{{title}} — {{status}}"},
    };
    for (const auto& [text, line] : templates) EXPECT_EQ(VornListStyle::templateFor(text), line) << text.toStdString();
}

class ListDocument : public KitDocumentWindow {
protected:
    ListDocument() : KitDocumentWindow(460, 700) {}
    // Draws the markup and returns the list at the given position, or null when fewer lists were
    // drawn. Tests assert the pointer before using it, so a parse failure ends that test instead
    // of crashing the run.
    VornList* draw(const QString& markup, int index = 0)
    {
        drawDocument(markup);
        const auto views = renderer->findChildren<ListBlockView*>(QStringLiteral("vorndoc.list"));
        return index < views.size() ? views[index]->list() : nullptr;
    }
};

TEST_F(ListDocument, APreviewCardOfTheBindingWithItsChipsSkeletonAndFootnotes)
{
    // Repeated filter lines add up in the order written, and the upper-case DESC is read as
    // descending, which the footnote below confirms.
    VornList* list = draw(QStringLiteral("::list[source=tasks display=card on-select=openThread]\n"
                                         "filter: status\nfilter: assignee\nsort: updated_at DESC\n{{title}} — {{status}}\n::\n"));
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->props().filters, (QStringList{"status", "assignee"}));
    EXPECT_EQ(list->props().onSelect, QStringLiteral("openThread"));
    EXPECT_EQ(list->headLabel()->text(), QStringLiteral("Card list"));
    EXPECT_EQ(list->sourceName()->text(), QStringLiteral("tasks"));
    // The source sits at the trailing edge of the 16-point padding.
    EXPECT_EQ(list->sourceName()->mapTo(list, QPoint(list->sourceName()->width(), 0)).x(), list->width() - 16);
    // isVisible() is true only when the widget and its ancestors are shown, so these checks depend
    // on the document's window being on screen.
    EXPECT_TRUE(list->chips()->isVisible());
    const QList<QRectF> chips = list->chipRects();
    ASSERT_EQ(chips.size(), 2);
    // The rectangles are QRectF, whose right() is left plus width, so the gap is exactly the 6
    // points of chipSpacing with no one-pixel correction.
    EXPECT_EQ(chips[1].left() - chips[0].right(), 6);
    EXPECT_TRUE(list->sortFootnote()->isVisible());
    EXPECT_EQ(list->sortFootnote()->text(), QStringLiteral("Sorted by updated_at, descending"));
    EXPECT_FALSE(list->streamFootnote()->isVisible());
    EXPECT_EQ(list->templateFootnote()->text(), QStringLiteral("{{title}} — {{status}}"));
    // Two skeleton cards: a 120-point title bar over a full-width body bar, 12 in from each card's edge.
    const QList<QRectF> bars = list->skeletonBars();
    // Two bars for each of two cards. The size is asserted first because the lines after it index
    // into the list.
    ASSERT_EQ(bars.size(), 4);
    EXPECT_EQ(bars[0], QRectF(12, 12, 120, 10));
    EXPECT_EQ(bars[1].width(), list->skeleton()->width() - 24);
    // The step from one card to the next is a 48-point card plus a gap of 8. The 48 agrees with
    // the catalog metrics: 12 padding, 10 title bar, 6 spacing, 8 body bar and 12 padding again.
    EXPECT_EQ(bars[2].top() - bars[0].top(), 48 + 8);
    // The card reads as one element and keeps its parts to itself.
    QAccessibleInterface* spoken = QAccessible::queryAccessibleInterface(list);
    EXPECT_EQ(spoken->text(QAccessible::Name), QStringLiteral("Card list of tasks"));
    EXPECT_EQ(spoken->childCount(), 0);
    // The card's ground is the document card colour, the skeleton frames the inset colour.
    const QImage picture = list->grab().toImage();
    // The colour is resolved against the list widget, so the expected value follows the scheme the
    // list is drawn in. The sample lies 8 points from the top, inside the 16-point padding, where
    // no text can cover the ground.
    const QColor card = VornChromeColorStyle{VornChromeColorStyle::Source::of(VornChromeRole::docCard)}.resolve(list);
    EXPECT_EQ(picture.pixelColor(list->width() / 2, 8).rgb(), card.rgb());
    // Six points in from the right edge is within the card's 12-point padding, beyond the end of
    // the body bar. Twenty-four points down is half of the 48-point card, clear of its rounded
    // corners.
    const QPoint insideFrame = list->skeleton()->geometry().topLeft() + QPoint(list->skeleton()->width() - 6, 24);
    EXPECT_EQ(picture.pixelColor(insideFrame).rgb(),
              VornChromeColorStyle{VornChromeColorStyle::Source::of(VornChromeRole::docInset)}.resolve(list).rgb());
    grabOnSchemeGround(*window, "vorndockit-list", "document-card");
}

// Bar widths are a weight times the inner width, and the vertical positions add up from row
// padding, bar height and the gaps between rows.
TEST_F(ListDocument, TableAndCompactSkeletonsFollowTheirWeights)
{
    VornList* table = draw(QStringLiteral("::list[source=docs display=table preload=true]\n::\n"));
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->headLabel()->text(), QStringLiteral("Table list"));
    EXPECT_FALSE(table->chips()->isVisible());
    EXPECT_FALSE(table->sortFootnote()->isVisible());
    EXPECT_FALSE(table->templateFootnote()->isVisible());
    // The 24 is the 12-point horizontal row padding taken on both sides.
    const qreal inner = table->skeleton()->width() - 24;
    QList<QRectF> bars = table->skeletonBars();
    ASSERT_EQ(bars.size(), 3);
    EXPECT_EQ(bars[0], QRectF(12, 10, inner * 0.9, 10));
    // The header row is 30 high: 10 padding, a 10-point bar and 10 padding. After a 1-point
    // divider and 10 more points of padding, the second bar starts at 41.
    EXPECT_EQ(bars[1], QRectF(12, 30 + 1 + 10, inner * 0.7, 8));
    EXPECT_EQ(bars[2].width(), inner * 0.55);
    // A body row is 28 high, 10 + 8 + 10, so the header, two body rows and two dividers make 88.
    // There is no divider after the last row.
    EXPECT_EQ(table->skeleton()->height(), 30 + 1 + 28 + 1 + 28);
    // Preload is carried and draws nothing.
    const QImage preloaded = table->grab().toImage();
    // One field is changed on a copy of the current props, so the two pictures can differ only
    // through preload.
    VornList::Props props = table->props();
    props.preload = false;
    table->setProps(props);
    EXPECT_EQ(table->grab().toImage(), preloaded);
    grabOnSchemeGround(*window, "vorndockit-list", "document-table");

    // A second draw in the same window. The compact list is looked up again and the table pointer
    // is not used from here on.
    VornList* compact = draw(QStringLiteral("::list[source=messages display=compact stream=message.created]\n::\n"));
    ASSERT_NE(compact, nullptr);
    EXPECT_EQ(compact->headLabel()->text(), QStringLiteral("Compact list"));
    bars = compact->skeletonBars();
    ASSERT_EQ(bars.size(), 3);
    const qreal widths[] = {0.7, 0.55, 0.62};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(bars[i].width(), (compact->skeleton()->width() - 24) * widths[i]);
        // Each row is 28 high and the gap between rows is 6, with no dividers, so the bars start
        // at 10, 44 and 78.
        EXPECT_EQ(bars[i].top(), 10 + i * (28 + 6));
    }
    EXPECT_TRUE(compact->streamFootnote()->isVisible());
    EXPECT_EQ(compact->streamFootnote()->text(), QStringLiteral("Live on message.created"));
    grabOnSchemeGround(*window, "vorndockit-list", "document-compact");
}

// Covers the fallbacks together: an unknown mode is the card, a filter line with only spaces makes
// no chip, and the missing source hides its label. The word "data" is spoken but not shown.
TEST_F(ListDocument, ASourcelessListShowsTheModeAloneAndIsSpokenAsData)
{
    VornList* list = draw(QStringLiteral("::list[display=gallery]\nfilter:   \n::\n"));
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->headLabel()->text(), QStringLiteral("Card list"));
    EXPECT_FALSE(list->sourceName()->isVisible());
    EXPECT_FALSE(list->chips()->isVisible());
    EXPECT_EQ(QAccessible::queryAccessibleInterface(list)->text(QAccessible::Name), QStringLiteral("Card list of data"));
}

TEST(ListCatalog, EntryStatesPropsMetricsAndKnobs)
{
    // Widgets are built further down, and Qt needs an application object before the first one is
    // constructed.
    kitTestApp();
    const VornBlockEntry& entry = Catalog::list();
    EXPECT_EQ(entry.block, QStringLiteral("list"));
    EXPECT_EQ(entry.component, QStringLiteral("VornList"));
    EXPECT_EQ(entry.adapter, QStringLiteral("ListBlockView"));
    EXPECT_EQ(entry.style, QStringLiteral("VornListStyle"));
    EXPECT_EQ(entry.folder, QStringLiteral("Blocks/List"));
    EXPECT_EQ(entry.tier, VornBlockTier::chrome);
    EXPECT_EQ(entry.glyph, QStringLiteral("list"));
    EXPECT_EQ(entry.vornUsage,
              QStringLiteral("::list[source=tasks display=card]\nfilter: status\nsort: updated_at desc\n{{title}} — {{status}}\n::"));
    // Designated initializers have to follow the order in which the fields are declared, so
    // reordering the props breaks this at compile time, and the printed call has to change with
    // it.
    EXPECT_EQ(entry.codeUsage, HOST_CODE(VornList({.source = "tasks", .display = "card", .filters = {"status", "assignee"},
                                                   .sortField = "updated_at", .sortDescending = true, .itemTemplate = "{{title}} — {{status}}"})));
    ASSERT_EQ(entry.examples.size(), 3);
    EXPECT_EQ(entry.examples[0].code, entry.codeUsage);
    EXPECT_EQ(entry.examples[1].code, HOST_CODE(VornList({.source = "docs", .display = "table", .preload = true})));
    EXPECT_EQ(entry.examples[2].code, HOST_CODE(VornList({.source = "messages", .display = "compact", .stream = "message.created"})));
    EXPECT_EQ(entry.examples[2].title, QStringLiteral("compact, live on a stream"));
    for (const VornBlockExample& example : entry.examples) EXPECT_EQ(example.width, 460);

    // The dash is how the state table writes a value that is absent.
    const QString d = QStringLiteral("—");
    // Each row holds seven values in the order of the names listed after the table. The display
    // column holds the resolved mode, so the unknown word shows up as "card".
    const QList<QPair<QString, QStringList>> states{
        {"card, filtered and sorted", {"card", "status · assignee", "Sorted by updated_at, descending", d, "{{title}} — {{status}}", "false", d}},
        {"table, preloaded", {"table", d, d, d, d, "true", d}},
        {"compact, streaming", {"compact", d, d, "Live on message.created", d, "false", d}},
        {"an unknown mode is the card", {"card", d, d, d, d, "false", d}},
        {"no source — the head shows the mode alone", {"card", d, d, d, d, "false", d}},
        {"card, on-select=openThread", {"card", d, d, d, d, "false", "openThread"}},
        {"card, ascending", {"card", d, "Sorted by name", d, d, "false", d}},
    };
    const QStringList names{"display", "filters", "sort", "stream", "template", "preload", "on-select"};
    expectStateTable(entry, names, states);
    // A row action and preload change only their value rows, never the drawing.
    auto picture = [](const VornBlockViewBuilder& build) {
        QWidget page;
        // The view is declared after its parent, so it is destroyed first and removes itself from
        // the page. With the order reversed, the page would delete the child and the pointer would
        // delete it again.
        std::unique_ptr<QWidget> view(build(&page));
        // The page has no layout, so the view gets its size by hand: the gallery's width and its
        // own preferred height.
        view->resize(460, view->sizeHint().height());
        return view->grab().toImage();
    };
    // States are picked by position: 5 is the one with a row action and 1 the preloaded table.
    // Inserting a state before them shifts both.
    EXPECT_EQ(picture(entry.states[5].view), picture([](QWidget* parent) { return new VornList({"messages", "card"}, parent); }));
    EXPECT_EQ(picture(entry.states[1].view), picture([](QWidget* parent) { return new VornList({"docs", "table"}, parent); }));

    // The list is compared in order and with units. These are the figures that the geometry in the
    // document tests adds up from, so a changed metric usually means changed sums there.
    EXPECT_EQ(metricWords(entry),
              (QStringList{"spacing=10 pt", "padding=16 pt", "headSpacing=8 pt", "chipSpacing=6 pt", "chipPaddingHorizontal=10 pt",
                           "chipPaddingVertical=4 pt", "rowPaddingHorizontal=12 pt", "rowPaddingVertical=10 pt", "skeletonBoldHeight=10 pt",
                           "skeletonHeight=8 pt", "skeletonTitleWidth=120 pt", "skeletonCornerRadius=3 pt",
                           "skeletonFrameCornerRadius=8 pt", "rowSpacing=8 pt", "compactRowSpacing=6 pt", "cardPadding=12 pt",
                           "cardSpacing=6 pt", "chipFillAlpha=0.12 alpha", "skeletonDividerAlpha=0.5 alpha",
                           "skeletonLineAlpha=0.7 alpha", "cardBodyAlpha=0.6 alpha"}));
    QStringList props;
    for (const VornBlockProp& prop : entry.props) props << prop.name + u' ' + prop.provenance.chip();
    // The total and two positions are pinned, so a new prop has to be counted here, and one
    // inserted early also moves preload and itemTemplate.
    EXPECT_EQ(props.size(), 9);
    EXPECT_EQ(entry.props[5].name, QStringLiteral("preload"));
    EXPECT_EQ(entry.props[8].name, QStringLiteral("itemTemplate"));

    const VornBlockKnobs& knobs = *entry.knobs;
    // The second value is the starting state: everything but the stream is switched on.
    EXPECT_EQ(knobs.knobs, (QList<VornBlockKnob>{VornBlockKnob::pick("display", {"card", "table", "compact"}, "card"),
                                                 VornBlockKnob::toggle("filters", true), VornBlockKnob::toggle("sort", true),
                                                 VornBlockKnob::toggle("desc", true), VornBlockKnob::toggle("stream", false)}));
    struct Knob {
        QMap<QString, bool> toggles;
        QMap<QString, QString> picks;
        QString code;
    };
    // Parts that are off are left out of the printed call. With sort off, desc alone prints
    // neither sort field. With sort on and desc absent, only the field is printed. A toggle
    // missing from the map reads as off and not as its default, so the empty case prints no
    // filters, and its missing pick prints an empty display.
    const Knob cases[] = {
        {{{"filters", true}, {"sort", true}, {"desc", true}}, {{"display", "card"}}, entry.codeUsage},
        {{{"sort", false}, {"desc", true}}, {{"display", "table"}},
         HOST_CODE(VornList({.source = "tasks", .display = "table", .itemTemplate = "{{title}} — {{status}}"}))},
        {{{"sort", true}, {"stream", true}}, {{"display", "compact"}},
         HOST_CODE(VornList({.source = "tasks", .display = "compact", .sortField = "updated_at", .stream = "task.updated",
                             .itemTemplate = "{{title}} — {{status}}"}))},
        {{}, {}, HOST_CODE(VornList({.source = "tasks", .display = "", .itemTemplate = "{{title}} — {{status}}"}))},
    };
    for (const Knob& c : cases) EXPECT_EQ(knobs.code({c.toggles, c.picks}), c.code);

    QWidget page;
    // No display is picked here, so the live view also shows that the empty word resolves to the
    // card.
    const VornBlockKnobValues ascending{{{"sort", true}}, {}};
    // static_cast does no check at run time: the test relies on the knob view being a VornList. As
    // above, the pointer is declared after the page so that the child goes first.
    std::unique_ptr<VornList> live(static_cast<VornList*>(knobs.view(ascending, &page)));
    EXPECT_EQ(live->style().display, VornListDisplay::card);
    EXPECT_EQ(live->style().sortSentence, QStringLiteral("Sorted by updated_at"));
    EXPECT_EQ(live->style().sortSymbol, QStringLiteral("arrow.up"));
    // A direction without a sort must leave no sentence behind, while the stream sentence stands
    // on its own.
    std::unique_ptr<VornList> streaming(static_cast<VornList*>(knobs.view({{{"stream", true}, {"desc", true}}, {}}, &page)));
    EXPECT_EQ(streaming->style().sortSentence, std::nullopt);
    EXPECT_EQ(streaming->style().streamSentence, QStringLiteral("Live on task.updated"));

    grabGalleryEntry(entry, 460, "vorndockit-list");
}

} // namespace

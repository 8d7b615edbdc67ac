/*
 * Checks the presenter notes block from its text rule through the drawn box to the catalog entry.
 * One decision runs through all of it: text gives a heading over a Markdown body, and blank text
 * gives a placard in their place. The document test draws both forms one after the other in the
 * same window, reading pixels of the first to check its dashed outline. The catalog test compares
 * printed calls with expressions compiled here.
 */
#include "KitDocumentWindow.h"
#include "VornDocKit/Blocks/Markdown/MarkdownBlockView.h"
#include "VornDocKit/Blocks/Notes/NotesBlockView.h"
#include "VornDocKit/Blocks/Notes/VornNotesCatalog.h"
#include "VornDocKit/Catalog/CatalogWords.h"
#include "VornDocKit/Primitives/VornDocChromeEmptyState.h"
#include "VornDocKit/VornChrome.h"

#include <QAccessible>
#include <QLabel>
#include <gtest/gtest.h>

using namespace VornDocKit;
namespace Catalog = VornDocKit::VornBlockCatalog;

namespace {

// The host code a sample prints, compiled here against the kit's own types (unevaluated).
#ifndef HOST_CODE
#define HOST_CODE(...) (static_cast<void>(sizeof((__VA_ARGS__))), QStringLiteral(#__VA_ARGS__))
#endif

TEST(NotesStyle, BlankTextIsThePlacardAndTheLabelIsTrimmed)
{
    struct Case {
        QString content;
        VornNotesStyle style;
    };
    // A line feed counts as blank here, alone or mixed with tabs and spaces. The two flags are
    // opposites in each row, and the text adds the trimmed body after a colon only when there is
    // one.
    const Case cases[] = {
        {QString(), {false, true, "Presenter notes"}},
        {"  \n  ", {false, true, "Presenter notes"}},
        {"\t\n", {false, true, "Presenter notes"}},
        {" Pause here. ", {true, false, "Presenter notes: Pause here."}},
        {"\nPause here.\n\n", {true, false, "Presenter notes: Pause here."}},
    };
    for (const Case& c : cases) EXPECT_EQ(VornNotesStyle::resolve(c.content), c.style) << c.content.toStdString();
    // The raw texts differ but the styles are equal, so nothing of the surrounding white space may
    // leak into the style.
    EXPECT_EQ(VornNotesStyle::resolve(" a "), VornNotesStyle::resolve("\na\n"));
}

class NotesDocument : public KitDocumentWindow {
protected:
    NotesDocument() : KitDocumentWindow(440, 400) {}
    // The view is looked up anew after each draw, and null means that the markup gave no notes
    // block.
    VornNotes* draw(const QString& markup)
    {
        drawDocument(markup);
        auto* view = renderer->findChild<NotesBlockView*>(QStringLiteral("vorndoc.notes"));
        return view ? view->notes() : nullptr;
    }
};

TEST_F(NotesDocument, ADashedBoxHeadsTheMutedMarkdownAndABlankBodyIsThePlacard)
{
    // The body starts with a space and holds a blank line and a list, which lets one draw test the
    // kept indent, the split into segments and the inline bold.
    VornNotes* notes = draw(QStringLiteral("::notes\n Pause here.\n\n- Mention the **40%** drop\n::\n"));
    ASSERT_NE(notes, nullptr);
    ASSERT_NE(notes->heading(), nullptr);
    EXPECT_EQ(notes->heading()->text(), QStringLiteral("PRESENTER NOTES"));
    EXPECT_EQ(notes->placard(), nullptr);
    // Stretched to the offered width, padded 12, heading and body 6 apart.
    EXPECT_EQ(notes->width(), renderer->findChild<NotesBlockView*>()->width());
    EXPECT_EQ(notes->heading()->geometry().topLeft(), QPoint(12, 12));
    // bottom() is the last row inside the heading, so a heading that ends at row 25 puts the body
    // at row 32: 32 - 25 - 1 = 6.
    EXPECT_EQ(notes->body()->geometry().top() - notes->heading()->geometry().bottom() - 1, 6);
    // The Markdown is drawn, not shown as source: a paragraph and a list.
    ASSERT_EQ(notes->body()->segments().size(), 2);
    EXPECT_EQ(notes->body()->segments()[1].kind, MarkdownSegment::Kind::list);
    // The content is the source as written, with its leading space, but without the line feed
    // before the closing fence.
    EXPECT_EQ(notes->content(), QStringLiteral(" Pause here.\n\n- Mention the **40%** drop"));

    // The outline: a 1-point dash of the separator colour on the box's edge, and no fill inside.
    const QImage picture = notes->grab().toImage();
    // Resolved against the same widget that was grabbed, so the colour belongs to the appearance
    // the picture was drawn in.
    const QColor separator = VornChromeColorStyle{VornChromeColorStyle::Source::of(VornChromeRole::separator)}.resolve(notes);
    int dashed = 0, gaps = 0;
    // Samples the top row over 70 pixels, starting well past the corner radius of 8. A dash of 4
    // and a gap of 3 repeat every 7, so at one pixel per point about 40 pixels are dash and 30 are
    // gap. The limits of 25 and 15 below leave room for blended pixels at the dash ends.
    for (int x = 20; x < 90; ++x) {
        const QColor edge = picture.pixelColor(x, 0);
        // A pixel counts as dash when its red channel is near the separator's, it is not fully
        // transparent, and it differs from the pixel six rows further down, inside the box.
        // Without that last condition a uniform area of a similar colour would count as one long
        // dash.
        if (qAbs(edge.red() - separator.red()) < 40 && edge.alpha() > 0 && edge != picture.pixelColor(x, 6)) ++dashed;
        else ++gaps;
    }
    EXPECT_GT(dashed, 25);
    EXPECT_GT(gaps, 15);
    EXPECT_EQ(picture.pixelColor(notes->width() - 4, notes->height() / 2), picture.pixelColor(notes->width() - 30, notes->height() / 2));
    // The prefix with its comma and space is 17 characters long. What follows it in the name is
    // left open.
    EXPECT_EQ(QAccessible::queryAccessibleInterface(notes)->text(QAccessible::Name).left(17), QStringLiteral("Presenter notes, "));
    grabOnSchemeGround(*window, "vorndockit-notes", "aside");

    // Kept across a re-parse that blanks the body: the same aside draws the placard.
    notes = draw(QStringLiteral("::notes\n  \n  \n::\n"));
    ASSERT_NE(notes, nullptr);
    ASSERT_NE(notes->placard(), nullptr);
    EXPECT_EQ(notes->heading(), nullptr);
    EXPECT_EQ(notes->placard()->icon(), QStringLiteral("book.closed"));
    EXPECT_EQ(notes->placard()->label(), QStringLiteral("Presenter notes"));
    EXPECT_EQ(notes->placard()->detail(), QStringLiteral("no notes"));
    grabOnSchemeGround(*window, "vorndockit-notes", "placard");
}

TEST(NotesCatalog, EntryStatesMetricsAndKnobs)
{
    kitTestApp();
    const VornBlockEntry& entry = Catalog::notes();
    EXPECT_EQ(entry.block, QStringLiteral("notes"));
    EXPECT_EQ(entry.component, QStringLiteral("VornNotes"));
    EXPECT_EQ(entry.adapter, QStringLiteral("NotesBlockView"));
    EXPECT_EQ(entry.style, QStringLiteral("VornNotesStyle"));
    EXPECT_EQ(entry.folder, QStringLiteral("Blocks/Notes"));
    EXPECT_EQ(entry.tier, VornBlockTier::content);
    EXPECT_EQ(entry.glyph, QStringLiteral("notebook"));
    EXPECT_EQ(entry.vornUsage, QStringLiteral("::notes\nPause here.\n::"));
    EXPECT_EQ(entry.codeUsage, HOST_CODE(VornNotes({.content = "Pause here. Let the chart land before the next slide."})));
    // Guards the fixed indexes 0 to 2 used below, and again in the knob cases.
    ASSERT_EQ(entry.examples.size(), 3);
    EXPECT_EQ(entry.examples[0].title, QStringLiteral("One line of notes"));
    EXPECT_EQ(entry.examples[1].code,
              HOST_CODE(VornNotes({.content = "Open with the customer quote.\n\n- Mention the **40%** drop in setup time\n- Skip the pricing detail unless asked"})));
    EXPECT_EQ(entry.examples[2].code, HOST_CODE(VornNotes()));
    for (const VornBlockExample& example : entry.examples) EXPECT_EQ(example.width, 440);

    using V = VornBlockState::Value;
    // A body of white space and no body at all must report the same values. The label stays short
    // in each row, unlike the text in the style test, which grows with the body.
    const QList<QPair<QString, QList<V>>> states{
        {"notes — the aside", {{"label", "Presenter notes"}, {"hasBody", "true"}, {"isEmpty", "false"}}},
        {"a whitespace body — the placard", {{"label", "Presenter notes"}, {"hasBody", "false"}, {"isEmpty", "true"}}},
        {"nothing authored — the placard arm", {{"label", "Presenter notes"}, {"hasBody", "false"}, {"isEmpty", "true"}}},
    };
    ASSERT_EQ(entry.states.size(), states.size());
    for (qsizetype i = 0; i < states.size(); ++i) {
        EXPECT_EQ(entry.states[i].name, states[i].first);
        EXPECT_EQ(entry.states[i].values, states[i].second) << i;
    }
    EXPECT_EQ(metricWords(entry), (QStringList{"padding=12 pt", "spacing=6 pt", "borderWidth=1 pt", "dashLength=4 pt", "dashGap=3 pt",
                                    "cornerRadius=8 pt"}));
    ASSERT_EQ(entry.props.size(), 1);
    EXPECT_EQ(entry.props[0].name, QStringLiteral("content"));

    const VornBlockKnobs& knobs = *entry.knobs;
    EXPECT_EQ(knobs.knobs, (QList<VornBlockKnob>{VornBlockKnob::toggle("content", true), VornBlockKnob::toggle("long", false)}));
    struct Knob {
        QMap<QString, bool> toggles;
        Catalog::NotesKnobProps props;
        QString code;
    };
    // A toggle missing from the map reads as off, even though the content knob is declared with
    // true. The long toggle alone still reaches the props, but it prints no argument because there
    // is no content to lengthen.
    const Knob cases[] = {
        {{}, {false, false}, "VornNotes()"},
        {{{"content", false}, {"long", true}}, {false, true}, "VornNotes()"},
        {{{"content", true}}, {true, false}, entry.codeUsage},
        {{{"content", true}, {"long", true}}, {true, true}, entry.examples[1].code},
    };
    for (const Knob& c : cases) {
        const VornBlockKnobValues values{c.toggles, {}};
        // Reading the values and printing the call are checked apart, so a failure shows which of
        // the two steps went wrong.
        EXPECT_EQ(Catalog::notesKnobProps(values), c.props);
        EXPECT_EQ(knobs.code(values), c.code);
    }

    // Every example and state drawn in both appearances.
    grabGalleryEntry(entry, 440, "vorndockit-notes");
}

} // namespace

/*
 * Checks an input line where a reader adds chips by typing and removes them by pressing. The style
 * tests settle which drafts may be committed and how authored words resolve. The document tests
 * drive drawn lines with keys and clicks and count the routes posted on the shared navigator, and
 * the last test runs the widget alone with a host callback. State builds up through the long
 * tests: the list, the draft and the number of posts after one step are the starting point of the
 * next. Pending events are settled before posts are counted.
 */
#include "KitDocumentWindow.h"
#include "VornDocKit/Blocks/ChipInput/ChipInputBlockView.h"
#include "VornDocKit/Primitives/VornDocLineLimitedText.h"
#include "VornDocKit/Primitives/VornDocNavigator.h"
#include "VornDocKit/Primitives/VornHandButton.h"
#include "VornDocKit/VornChrome.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QHoverEvent>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

using namespace VornDocKit;
using ChipStyle = VornChipInputStyle;

namespace {

TEST(ChipInputStyle, TheCommitRuleAndWhatTheLineShows)
{
    // The second chip is stored with a trailing space, which an authored list may contain although
    // a typed chip is trimmed.
    const QStringList line{"Pellor", "MIRAE "};
    // A draft is trimmed first, then refused if it is blank or matches a chip already on the line
    // in any letter case. Inner spaces count, so "Pell or" is a different chip from "Pellor".
    const struct {
        QString raw;
        std::optional<QString> chip;
    } commits[] = {
        {"  Ansel \n", "Ansel"}, {"   ", std::nullopt},  {"", std::nullopt}, {"pellor", std::nullopt},
        // Existing chips compare as stored: "MIRAE " keeps its space, so "mirae" is new.
        {"mirae", "mirae"},      {"Pell or", "Pell or"},
    };
    for (const auto& c : commits) EXPECT_EQ(ChipStyle::commit(line, c.raw), c.chip) << c.raw.toStdString();
    // Gives back the whole line with the trimmed draft added at the end, or the same line
    // unchanged when the draft is refused, as in the next check.
    EXPECT_EQ(ChipStyle::committing(line, " Ansel"), (QStringList{"Pellor", "MIRAE ", "Ansel"}));
    EXPECT_EQ(ChipStyle::committing(line, "PELLOR"), line);
    EXPECT_EQ(ChipStyle::removeLabel("Pellor"), QStringLiteral("Remove Pellor"));

    // The inputs come first, then the style they must resolve to. The wired flag is handed in by
    // the caller and passed through; it is not worked out from the action here.
    const struct {
        const char* name;
        std::optional<QString> label, placeholder, source;
        QStringList chips;
        QString draft;
        std::optional<QString> action;
        bool wired;
        // The source line and its visibility are separate: with "Pellor" committed the text
        // "source: contacts" is still resolved, but it is not shown. It shows only while the line
        // has a source and no chips.
        ChipStyle style;
    } cases[] = {
        {"nothing authored", {}, {}, {}, {}, "", {}, false,
         {std::nullopt, false, "Add…", true, {}, std::nullopt, false, false, std::nullopt, true, std::nullopt, false}},
        {"padded words, an empty line with its source", " To: ", "  Type a name…", "\tcontacts ", {}, " Ansel", " invoke:messages.compose ",
         false,
         {"To:", true, "Type a name…", false, {}, "source: contacts", true, true, "Ansel", true, "invoke:messages.compose", false}},
        {"a committed chip hides the footnote; a repeat cannot commit", "\n", " ", "contacts", {"Pellor"}, "PELLOR", "/messages/compose",
         true,
         {std::nullopt, false, "Add…", true, {"Pellor"}, "source: contacts", false, false, std::nullopt, false, "/messages/compose", true}},
        {"a source of spaces is none", {}, {}, "   ", {}, "   ", "  ", false,
         {std::nullopt, false, "Add…", true, {}, std::nullopt, false, false, std::nullopt, true, std::nullopt, false}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ChipStyle::resolve(c.label, c.placeholder, c.source, c.chips, c.draft, c.action, c.wired), c.style) << c.name;

    // Only a route is wired, trimmed; every other action is only a value.
    EXPECT_TRUE(ChipInputBlockView::activation("  /messages/compose "));
    // This text is a usable action, but it is not a route, so nothing is wired for it. Blank and
    // missing actions end the same way.
    EXPECT_FALSE(ChipInputBlockView::activation("invoke:messages.compose"));
    EXPECT_FALSE(ChipInputBlockView::activation("   "));
    EXPECT_FALSE(ChipInputBlockView::activation(std::nullopt));
}

// Draws documents that may hold several chip lines, so that a test can watch two of them side by
// side.
class ChipInputDocument : public KitDocumentWindow {
protected:
    ChipInputDocument() : KitDocumentWindow(420, 400) {}
    // Returns each line found below the renderer, or an empty list. Tests take index 0 as the
    // first block of the markup, so they rely on the search following document order and check the
    // size first.
    QList<VornChipInput*> draw(const QString& markup)
    {
        drawDocument(markup);
        QList<VornChipInput*> inputs;
        for (auto* view : renderer->findChildren<ChipInputBlockView*>(QStringLiteral("vorndoc.chipInput"))) inputs << view->input();
        return inputs;
    }
};

// Starts with two chips and a route padded with spaces, so it covers trimming and posting
// together.
const QString routedLine = QStringLiteral(
    "::chip-input[label=\"To:\" placeholder=\"Type a name…\" source=contacts on-change=\" /messages/compose \"]\n- Pellor\n- Mirae\n::\n");
// The counterpart: no chips, no placeholder and an action that is not a route, so it shows its
// footnote and the fallback prompt and posts nothing.
const QString recordedLine =
    QStringLiteral("::chip-input[label=\"To:\" source=contacts on-change=\"invoke:messages.compose\"]\n::\n");

TEST_F(ChipInputDocument, CommitsRefusalsAndRemovalsPostTheRouteOncePerChange)
{
    // Set up before anything is drawn, so that no post is missed. The navigator is shared by both
    // lines, which is why the unchanged count at the end also speaks for the second one.
    QSignalSpy navigations(&VornDocNavigator::shared(), &VornDocNavigator::navigate);
    QList<VornChipInput*> inputs = draw(routedLine + u'\n' + recordedLine);
    ASSERT_EQ(inputs.size(), 2);
    VornChipInput* line = inputs[0];
    EXPECT_EQ(line->committed(), (QStringList{"Pellor", "Mirae"}));
    // The padding around the route is already gone from the properties when they come from markup.
    // An adapter built directly, as in the last test, keeps it there and trims it in the style.
    EXPECT_EQ(line->props().onChangeAction, QStringLiteral("/messages/compose"));
    EXPECT_EQ(line->style().action, QStringLiteral("/messages/compose"));
    EXPECT_TRUE(line->style().isWired);
    EXPECT_EQ(line->labelRow()->text(), QStringLiteral("To:"));
    // Plain text keeps an authored label from being rendered as rich text.
    EXPECT_EQ(line->labelRow()->textFormat(), Qt::PlainText);
    EXPECT_FALSE(line->footnote()->isVisible());
    EXPECT_EQ(line->field()->placeholderText(), QStringLiteral("Type a name…"));
    // The label gives the field its spoken name. A line without a label uses its prompt instead.
    EXPECT_EQ(QAccessible::queryAccessibleInterface(line->field())->text(QAccessible::Name), QStringLiteral("To:"));
    ASSERT_EQ(line->chipPills().size(), 2);
    QAccessibleInterface* pill = QAccessible::queryAccessibleInterface(line->chipPills()[0]);
    EXPECT_EQ(pill->text(QAccessible::Name), QStringLiteral("Remove Pellor"));
    EXPECT_EQ(pill->text(QAccessible::Description), QStringLiteral("Takes this chip off the line"));
    QAccessibleInterface* add = QAccessible::queryAccessibleInterface(line->addButton());
    EXPECT_EQ(add->text(QAccessible::Name), QStringLiteral("Add"));
    EXPECT_EQ(add->text(QAccessible::Description), QStringLiteral("Adds what is typed to the line"));
    // The field is still empty, and the button is live only while the draft could be committed.
    EXPECT_FALSE(line->addButton()->isEnabled());

    // Geometry: the label 6 above the well, the chips 10 in and 6 apart, the add glyph 15 square.
    EXPECT_EQ(line->well()->y() - line->labelRow()->geometry().bottom() - 1, 6);
    EXPECT_EQ(line->chipStrip()->x(), 10);
    // One is taken off because QRect::right() is the last pixel inside the pill and not the first
    // one after it.
    EXPECT_EQ(line->chipPills()[1]->x() - line->chipPills()[0]->geometry().right() - 1, 6);
    EXPECT_EQ(line->addButton()->size(), QSize(15, 15));
    EXPECT_EQ(line->well()->width() - line->addButton()->geometry().right() - 1, 10);
    // The padding takes 16 of the well's height in all. The rest must equal the tallest of the
    // strip, the field and the 15-pixel glyph, so whichever grows sets the height.
    const int inner = line->well()->height() - 16;
    EXPECT_EQ(inner, std::max({line->chipStrip()->height(), line->field()->height(), 15}));
    // The pill's ground is the accent at 0.16 over the well's card colour.
    {
        QAbstractButton* first = line->chipPills()[0];
        const QImage well = line->well()->grab().toImage();
        // Chosen past the pill's curved end and close to its top edge, where the ground shows
        // without any text.
        const QPoint inside = first->mapTo(line->well(), QPoint(first->height() / 2 + 2, 2));
        const QColor card = VornChromeColorStyle{VornChromeColorStyle::Source::of(VornChromeRole::docCard)}.resolve(line->well());
        const QColor accent = VornDocEnvironment::of(line).vornTheme.accent;
        // The grabbed image is in device pixels, so the point is scaled by the ratio: at a ratio
        // of 2, the point (12, 2) is read at (24, 4).
        const QColor seen = well.pixelColor(inside * well.devicePixelRatio());
        // Mixes one colour channel of the accent at 0.16 over the card. An accent of 200 on a card
        // of 100 gives 32 + 84 = 116; the checks allow 3 either way for rounding.
        const auto blend = [](double a, double b) { return int(std::lround(a * 0.16 + b * 0.84)); };
        EXPECT_NEAR(seen.red(), blend(accent.red(), card.red()), 3);
        EXPECT_NEAR(seen.green(), blend(accent.green(), card.green()), 3);
        EXPECT_NEAR(seen.blue(), blend(accent.blue(), card.blue()), 3);
    }
    grabOnSchemeGround(*window, "vorndockit-chip-input", "document");

    // A padded word commits trimmed at the end, empties the field and posts the route once.
    QTest::keyClicks(line->field(), QStringLiteral("  Ansel  "));
    EXPECT_TRUE(line->addButton()->isEnabled());
    QTest::keyClick(line->field(), Qt::Key_Return);
    EXPECT_EQ(line->committed(), (QStringList{"Pellor", "Mirae", "Ansel"}));
    EXPECT_TRUE(line->draft().isEmpty());
    // The post is counted after pending events have run. The assertion that follows guards the
    // indexed read after it.
    Platform::ViewKit::Testing::settleEvents();
    ASSERT_EQ(navigations.size(), 1);
    EXPECT_EQ(navigations[0][0].toString(), QStringLiteral("/messages/compose"));

    // A repeat in other letters is refused and stays in the field; so do spaces.
    for (const QString& refused : {QStringLiteral("ANSEL"), QStringLiteral("   ")}) {
        // Refused text stays in the field for the reader to correct, so the draft must equal
        // exactly what was set, spaces included.
        line->field()->setText(refused);
        EXPECT_FALSE(line->addButton()->isEnabled());
        QTest::keyClick(line->field(), Qt::Key_Return);
        EXPECT_EQ(line->draft(), refused);
    }
    line->field()->clear();
    Platform::ViewKit::Testing::settleEvents();
    EXPECT_EQ(line->committed().size(), 3);
    // Still 1 after two refusals and a clear: typing, clearing and refused commits are not changes
    // to the list and post nothing.
    EXPECT_EQ(navigations.size(), 1);

    // Pressing the first pill takes that chip off; the later ones move up.
    QTest::mouseClick(line->chipPills()[0], Qt::LeftButton);
    Platform::ViewKit::Testing::settleEvents();
    EXPECT_EQ(line->committed(), (QStringList{"Mirae", "Ansel"}));
    ASSERT_EQ(line->chipPills().size(), 2);
    EXPECT_EQ(QAccessible::queryAccessibleInterface(line->chipPills()[0])->text(QAccessible::Name), QStringLiteral("Remove Mirae"));
    EXPECT_EQ(navigations.size(), 2);

    // An unchanged re-parse keeps what the reader did, the draft too.
    line->field()->setText(QStringLiteral("Tam"));
    inputs = draw(routedLine + u'\n' + recordedLine);
    EXPECT_EQ(inputs[0], line);
    // The markup still names "Pellor" and "Mirae", but because that seed has not changed, it does
    // not overwrite the reader's list.
    EXPECT_EQ(line->committed(), (QStringList{"Mirae", "Ansel"}));
    EXPECT_EQ(line->draft(), QStringLiteral("Tam"));

    // An invoke action is a value: the list changes, nothing is posted.
    VornChipInput* recorded = inputs[1];
    EXPECT_FALSE(recorded->style().isWired);
    EXPECT_EQ(recorded->style().action, QStringLiteral("invoke:messages.compose"));
    // Visible while this line is empty; the first committed chip below hides it again.
    EXPECT_TRUE(recorded->footnote()->isVisible());
    EXPECT_EQ(recorded->footnote()->text(), QStringLiteral("source: contacts"));
    EXPECT_EQ(recorded->field()->placeholderText(), QStringLiteral("Add…"));
    QTest::keyClicks(recorded->field(), QStringLiteral("Pellor"));
    QTest::keyClick(recorded->field(), Qt::Key_Return);
    EXPECT_EQ(recorded->committed(), (QStringList{"Pellor"}));
    EXPECT_FALSE(recorded->footnote()->isVisible());
    Platform::ViewKit::Testing::settleEvents();
    EXPECT_EQ(navigations.size(), 2);
}

// Covers a route handler that removes the very line that posted it, once after a commit and once
// after a removal.
TEST_F(ChipInputDocument, AHostMayReplaceTheDocumentWhenItHearsTheRoute)
{
    QList<VornChipInput*> inputs = draw(routedLine);
    ASSERT_EQ(inputs.size(), 1);
    int heard = 0;
    // The handler shows a document without a chip line, so pointers taken before the post must not
    // be used after it. The window is the context object, which ends the connection with it at the
    // latest.
    const auto connection = QObject::connect(&VornDocNavigator::shared(), &VornDocNavigator::navigate, window.get(), [&](const QString&) {
        ++heard;
        renderer->show(DefaultVornDocParser().parseVornDoc(QStringLiteral("# Sent\n")));
    });
    QTest::keyClicks(inputs[0]->field(), QStringLiteral("Ansel"));
    QTest::keyClick(inputs[0]->field(), Qt::Key_Return);
    Platform::ViewKit::Testing::settleEvents();
    EXPECT_EQ(heard, 1);
    // Draws a fresh line, because the handler has replaced the first one.
    inputs = draw(routedLine);
    QTest::mouseClick(inputs[0]->chipPills()[1], Qt::LeftButton);
    Platform::ViewKit::Testing::settleEvents();
    // The navigator is shared and the handler writes to a local counter, so the connection is cut
    // before that counter goes out of scope.
    QObject::disconnect(connection);
    EXPECT_EQ(heard, 2);
    EXPECT_EQ(renderer->findChild<ChipInputBlockView*>(), nullptr);
}

TEST(ChipInputView, AHostHearsTheWholeListAndReseedsIt)
{
    kitTestApp();
    QList<QStringList> heard;
    // The host receives the whole list after a change, not the single chip that came or went.
    VornChipInput line({.source = "contacts", .chips = {"Pellor", "Mirae"}, .onChange = [&](const QStringList& chips) { heard << chips; }});
    line.resize(380, line.sizeHint().height());
    line.show();
    QTest::mouseClick(line.chipPills()[0], Qt::LeftButton);
    // The same index is pressed twice without settling events in between, so the pills must be up
    // to date at once. The first press removes "Pellor" and the second "Mirae", which gives the
    // host one chip and then an empty list.
    QTest::mouseClick(line.chipPills()[0], Qt::LeftButton);
    EXPECT_EQ(heard, (QList<QStringList>{{"Mirae"}, {}}));
    Platform::ViewKit::Testing::settleEvents();
    EXPECT_TRUE(line.chipPills().isEmpty());
    EXPECT_FALSE(line.chipStrip()->isVisible());
    EXPECT_TRUE(line.footnote()->isVisible());
    // An index outside the list, here 0 on an empty line and then -1, is ignored and the host is
    // not called.
    line.remove(0);
    line.remove(-1);
    EXPECT_EQ(heard.size(), 2);

    // A new seed replaces the reader's list without telling the host; the same seed again changes nothing.
    QTest::keyClicks(line.field(), QStringLiteral("Ansel"));
    // Commits the draft directly, without a key press, and reports it to the host like any other
    // change.
    line.commitDraft();
    EXPECT_EQ(heard.size(), 3);
    VornChipInput::Props reseeded = line.props();
    reseeded.chips = {"Tam"};
    line.setProps(reseeded);
    EXPECT_EQ(line.committed(), (QStringList{"Tam"}));
    // The draft is empty here, so this call adds nothing and tells nobody. That is why the total
    // below is 4 and not 5.
    line.commitDraft();
    QTest::keyClicks(line.field(), QStringLiteral("Oda"));
    line.commitDraft();
    // The seed is still "Tam" alone, so "Oda", added since, survives. Only a different seed
    // replaces the list.
    line.setProps(reseeded);
    EXPECT_EQ(line.committed(), (QStringList{"Tam", "Oda"}));
    EXPECT_EQ(heard.size(), 4);

    // An adapter hands its action text on as it came and wires the trimmed route.
    const ChipInputBlockView adapter({}, {}, {}, QStringLiteral(" /messages/compose "), {});
    EXPECT_EQ(adapter.input()->props().onChangeAction, QStringLiteral(" /messages/compose "));
    EXPECT_EQ(adapter.input()->style().action, QStringLiteral("/messages/compose"));
    EXPECT_TRUE(adapter.input()->style().isWired);

    // The pointing hand shows over the add button only while it would commit, and over every pill.
    const auto hover = [](QWidget* target, QEvent::Type type) {
        QHoverEvent event(type, QPointF(2, 2), QPointF(2, 2), QPointF(-1, -1));
        QCoreApplication::sendEvent(target, &event);
    };
    // The accessor returns a general button, so the cast relies on the line building its buttons
    // as this type.
    auto* add = static_cast<VornHandButton*>(line.addButton());
    line.field()->clear();
    hover(add, QEvent::HoverEnter);
    EXPECT_FALSE(add->handPushed());
    QTest::keyClicks(line.field(), QStringLiteral("Ines"));
    // No new hover event was sent: the pointer was already over the button, and typing a usable
    // draft is enough to bring the hand up. The commit below empties the draft and takes it away
    // in the same manner.
    EXPECT_TRUE(add->handPushed());
    line.commitDraft();
    EXPECT_FALSE(add->handPushed());
    hover(add, QEvent::HoverLeave);
    auto* pill = static_cast<VornHandButton*>(line.chipPills()[0]);
    hover(pill, QEvent::HoverEnter);
    EXPECT_TRUE(pill->handPushed());
    // Leaving must undo what entering did, so that the hand does not stay behind.
    hover(pill, QEvent::HoverLeave);
    EXPECT_FALSE(pill->handPushed());

    // Unlabelled and empty: the fallback prompt names the field; no label row, no footnote.
    VornChipInput bare;
    bare.resize(300, bare.sizeHint().height());
    bare.show();
    EXPECT_FALSE(bare.labelRow()->isVisible());
    EXPECT_FALSE(bare.footnote()->isVisible());
    EXPECT_FALSE(bare.addButton()->isEnabled());
    EXPECT_EQ(QAccessible::queryAccessibleInterface(bare.field())->text(QAccessible::Name), QStringLiteral("Add…"));
    // With no label the row takes up no space and its gap of 6 goes too, so the well starts at the
    // top.
    EXPECT_EQ(bare.well()->y(), 0);
}

} // namespace

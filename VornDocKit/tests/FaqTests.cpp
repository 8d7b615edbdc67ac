/*
 * Checks the FAQ block at three levels: the style rules as plain values, rows in a rendered
 * document, and the gallery entry with its knobs. The document tests draw markup, find the block
 * view under the renderer, then press at rectangles the row list reports, settle events and read
 * open answers, heights and accessible text back. Open rows are tracked by keys made of position
 * and question, which is what lets them survive a redraw. Clicks and pointer moves go to the list
 * widget, since the row rectangles are in its coordinates.
 */
#include "CatalogChecks.h"
#include "GalleryPictures.h"
#include "KitDocumentWindow.h"
#include "VornDocKit/Blocks/Faq/FaqBlockView.h"
#include "VornDocKit/Blocks/Faq/VornFaqCatalog.h"
#include "VornDocKit/Blocks/Markdown/VornDocProseText.h"
#include "VornDocKit/Primitives/VornDocHrefActivation.h"
#include "VornDocKit/Primitives/VornDocNavigator.h"

#include <QAccessible>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

using namespace VornDocKit;
namespace Catalog = VornDocKit::VornBlockCatalog;

namespace {

TEST(FaqStyle, CountsRulesKeysAndHints)
{
    kitTestApp();
    struct Case {
        qsizetype count;
        VornFaqStyle style;
        QList<bool> rules;  // after rows -1, 0, 1, 2
    };
    // A rule follows a row only when another row comes after it, so three rows give rules after 0
    // and 1 but not after 2. A negative count resolves to the same style as zero: no rows and no
    // card.
    const Case cases[] = {
        {-3, {0, false}, {false, false, false, false}},
        {0, {0, false}, {false, false, false, false}},
        {1, {1, true}, {false, false, false, false}},
        {2, {2, true}, {false, true, false, false}},
        {3, {3, true}, {false, true, true, false}},
    };
    for (const Case& c : cases) {
        const VornFaqStyle style = VornFaqStyle::resolve(c.count);
        EXPECT_EQ(style, c.style) << c.count;
        // The list starts at row -1, hence the shift by one: after = -1 reads rules[0] and after =
        // 2 reads rules[3].
        for (int after = -1; after < 3; ++after) EXPECT_EQ(style.showsRule(after), c.rules[after + 1]) << c.count << " after " << after;
    }
    // The key joins position and question with control character 31. The answer stays out of it,
    // so editing an answer leaves the row's key, and with it the open state, as it was.
    EXPECT_EQ(VornFaqStyle::rowKey(0, {"Is it fast?", "Yes."}), QStringLiteral("0") + QChar(31) + "Is it fast?");
    // Position is what tells two rows with the same question apart.
    EXPECT_NE(VornFaqStyle::rowKey(0, {"Q", ""}), VornFaqStyle::rowKey(2, {"Q", ""}));
    EXPECT_EQ(VornFaqStyle::hint(false), "Expand answer");
    EXPECT_EQ(VornFaqStyle::hint(true), "Collapse answer");
    EXPECT_EQ(VornFaq::attributedAnswer("In **VornDocKit**, one folder each.").text, "In VornDocKit, one folder each.");
    EXPECT_EQ(VornFaq::attributedAnswer("One answer\nwritten over\nthree lines.").text, "One answer written over three lines.");
}

// Each test gets a fresh 520 by 900 window, wide enough for the short questions to take one line
// and narrow enough for the long one below to wrap.
class FaqDocument : public KitDocumentWindow {
protected:
    FaqDocument() : KitDocumentWindow(520, 900) {}
};

// The reader's element for row `row`'s question: the rows' view reads each question as a button, followed by
// the open answer and its links.
QAccessibleInterface* questionReader(VornFaq* faq, qsizetype row)
{
    QAccessibleInterface* rows = QAccessible::queryAccessibleInterface(faq->list());
    // Starts at -1 so that the first button counts as row 0. The increment comes last in the
    // condition and runs for buttons only, so the answers and links between questions don't shift
    // the count. A row past the end gives null.
    qsizetype seen = -1;
    for (int i = 0; rows && i < rows->childCount(); ++i)
        if (QAccessibleInterface* child = rows->child(i); child && child->role() == QAccessible::Button && ++seen == row) return child;
    return nullptr;
}

QString description(VornFaq* faq, qsizetype row)
{
    // A missing element turns into a text no hint equals, so the comparison fails with a readable
    // message instead of dereferencing null.
    QAccessibleInterface* reader = questionReader(faq, row);
    return reader ? reader->text(QAccessible::Description) : QStringLiteral("(no reader)");
}

// Sends the click without settling afterwards; callers settle events before they read rectangles
// or heights that depend on the new layout.
void clickQuestion(VornFaq* faq, qsizetype row) { QTest::mouseClick(faq->list(), Qt::LeftButton, {}, faq->list()->questionRect(row).center().toPoint()); }

TEST_F(FaqDocument, RowsOpenAndCloseOnTheirOwn)
{
    // Three blocks cover the cases: three rows of which the first and last share a question, a
    // single row, and a block with no rows at all.
    drawDocument(QStringLiteral("Above.\n\n::faq\n### Same?\nFirst answer.\n\n### Is it themed?\nIn **VornDocKit**, one folder each.\n\n### Same?\nThird\nanswer.\n::\n\n"
                                "::faq\n### Alone\nOnly row.\n::\n\n::faq\n::\n"));
    const QList<FaqBlockView*> shown = renderer->findChildren<FaqBlockView*>();
    // Asserted rather than expected, since the lines below index all three views.
    ASSERT_EQ(shown.size(), 3);
    FaqBlockView* faq = shown[0];
    VornFaqList* list = faq->list();
    ASSERT_EQ(list->rowCount(), 3);
    ASSERT_EQ(list->ruleRects().size(), 2);
    // Dividers sit between rows, never after the last.
    EXPECT_LE(list->ruleRects()[0].bottom(), list->questionRect(1).top());
    EXPECT_GE(list->ruleRects()[0].top(), list->questionRect(0).bottom());
    EXPECT_GE(list->ruleRects()[1].top(), list->questionRect(1).bottom());
    // The floating-point rectangle's bottom is its top plus its height, so it equals the list's
    // height exactly. The integer geometry below ends one less than that, which is why the next
    // check subtracts 1.
    EXPECT_EQ(list->questionRect(2).bottom(), list->height()) << "the last row ends the card";
    EXPECT_EQ(list->geometry().bottom(), faq->height() - 1);
    EXPECT_EQ(shown[1]->list()->ruleRects().size(), 0);
    EXPECT_FALSE(shown[2]->isVisible()) << "nothing authored draws nothing";

    for (qsizetype row = 0; row < 3; ++row) {
        // A closed row has no answer value at all, which is different from an answer with empty
        // text.
        EXPECT_FALSE(faq->answer(row).has_value()) << "every row starts closed";
        EXPECT_TRUE(list->answerRect(row).isEmpty());
        EXPECT_EQ(description(faq, row), "Expand answer");
        ASSERT_NE(questionReader(faq, row), nullptr);
        EXPECT_EQ(questionReader(faq, row)->text(QAccessible::Name), faq->props().items[row].question);
        EXPECT_EQ(list->indicatorSymbol(row), "chevron.right");
    }
    // Taken while all rows are closed, as the base line for the growth check after the first
    // click.
    const int closedHeight = faq->height();
    clickQuestion(faq, 0);
    Platform::ViewKit::Testing::settleEvents();
    EXPECT_TRUE(faq->answer(0).has_value());
    EXPECT_GT(list->answerRect(0).height(), 0);
    EXPECT_GE(list->answerRect(0).top(), list->questionRect(0).bottom()) << "the answer opens under its question";
    EXPECT_FALSE(faq->answer(2).has_value()) << "the other row of the same question stays closed";
    EXPECT_EQ(description(faq, 0), "Collapse answer");
    EXPECT_EQ(list->indicatorSymbol(0), "chevron.down");
    EXPECT_GT(faq->height(), closedHeight);
    // With row 0 still open, these two clicks bring the count to three; an accordion that closes
    // one row to open another would end at one.
    clickQuestion(faq, 2);
    clickQuestion(faq, 1);
    Platform::ViewKit::Testing::settleEvents();
    EXPECT_EQ(faq->expanded().size(), 3) << "several rows open at once";
    EXPECT_EQ(faq->answer(2)->text, "Third answer.") << "hard-wrapped lines read as one paragraph";
    // Only the bold run carries a format; the plain words around it add none.
    ASSERT_EQ(faq->answer(1)->formats.size(), 1);
    EXPECT_EQ(faq->answer(1)->formats[0].format.fontWeight(), QFont::Bold);
    EXPECT_NEAR(list->answerRect(2).bottom() + VornFaqMetrics::answerPaddingBottom, list->height(), 1) << "the card grows with its open answers";
    grabOnSchemeGround(*window, "vorndockit-faq", "document-open");
    // Closes row 0 again, so the keyboard check that follows starts from a closed row and Space
    // has to open it.
    clickQuestion(faq, 0);
    Platform::ViewKit::Testing::settleEvents();
    EXPECT_FALSE(faq->answer(0).has_value());
    EXPECT_TRUE(list->answerRect(0).isEmpty());
    EXPECT_TRUE(faq->answer(2).has_value()) << "closing one leaves the other of the same question open";
    // The keyboard: a reader's focus on the first question, then Space.
    QAccessibleInterface* first = questionReader(faq, 0);
    ASSERT_NE(first->actionInterface(), nullptr);
    // Focus is given through the accessible action, as a screen reader would do it, so that Space
    // acts on row 0 rather than on whichever row was clicked last.
    first->actionInterface()->doAction(QAccessibleActionInterface::setFocusAction());
    QTest::keyClick(list, Qt::Key_Space);
    EXPECT_TRUE(faq->isExpanded(faq->rowKey(0)));
    // A reader's press toggles the row too.
    questionReader(faq, 0)->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_FALSE(faq->isExpanded(faq->rowKey(0)));
    // Opens row 0 once more. Rows 1 and 2 are still open from before, so the set saved next holds
    // all three keys.
    questionReader(faq, 0)->actionInterface()->doAction(QAccessibleActionInterface::pressAction());

    // Editing another block keeps the rows the reader opened.
    const QSet<QString> open = faq->expanded();
    drawDocument(QStringLiteral("Above, edited.\n\n::faq\n### Same?\nFirst answer.\n\n### Is it themed?\nIn **VornDocKit**, one folder each.\n\n### Same?\nThird\nanswer.\n::\n\n"
                                "::faq\n### Alone\nOnly row.\n::\n\n::faq\n::\n"));
    FaqBlockView* again = renderer->findChildren<FaqBlockView*>().value(0);
    // The same view object must be reused, not an equal new one. The list pointer taken at the
    // start is used again further down and relies on this.
    EXPECT_EQ(again, faq);
    EXPECT_EQ(again->expanded(), open);
    EXPECT_FALSE(again->list()->answerRect(2).isEmpty());
    // An edit of the block itself keeps every row still there by position and question.
    const double shortQuestion = list->questionRect(1).height();
    drawDocument(QStringLiteral("Above, edited.\n\n::faq\n### Same?\nFirst answer, edited.\n\n### Renamed, and now so long that its words wrap onto a second line "
                                "beside the indicator\nx\n\n### Same?\nThird\nanswer.\n::\n\n"
                                "::faq\n### Alone\nOnly row.\n::\n\n::faq\n::\n"));
    FaqBlockView* edited = renderer->findChildren<FaqBlockView*>().value(0);
    EXPECT_EQ(edited, faq);
    // Row 1 was open too, but its new question gives it a new key, so it drops out and comes back
    // closed. Rows 0 and 2 keep position and question and stay open, even though row 0's answer
    // changed.
    EXPECT_EQ(edited->expanded(), (QSet<QString>{VornFaqStyle::rowKey(0, {"Same?", ""}), VornFaqStyle::rowKey(2, {"Same?", ""})}));
    ASSERT_TRUE(edited->answer(0).has_value());
    EXPECT_EQ(edited->answer(0)->text, "First answer, edited.");
    EXPECT_GT(list->questionRect(1).height(), shortQuestion) << "a new question is laid out anew, not drawn from the old one's lines";
}

TEST_F(FaqDocument, ALinkInAnAnswerGoesThroughTheLinkRule)
{
    // The navigator is shared by the whole process, so the spy is attached before anything is
    // pressed and counts only what happens in this test.
    QSignalSpy navigations(&VornDocNavigator::shared(), &VornDocNavigator::navigate);
    drawDocument(QStringLiteral("::faq\n### Where?\nSee [the guide](/guide) first.\n::\n"));
    auto* faq = renderer->findChild<FaqBlockView*>();
    ASSERT_NE(faq, nullptr);
    // The row has to be open before the search below, because a closed row shows no answer and so
    // no link to find.
    clickQuestion(faq, 0);
    Platform::ViewKit::Testing::settleEvents();
    QAccessibleInterface* rows = QAccessible::queryAccessibleInterface(faq->list());
    QAccessibleInterface* link = nullptr;
    for (int i = 0; i < rows->childCount(); ++i)
        if (rows->child(i)->role() == QAccessible::Link) link = rows->child(i);
    ASSERT_NE(link, nullptr);
    EXPECT_EQ(link->text(QAccessible::Name), "the guide");
    EXPECT_EQ(link->text(QAccessible::Description), VornDocHrefActivation::hint("/guide"));
    // Accessible rectangles are in screen coordinates, while the list's rectangles and the test
    // clicks use the list's own, so the centre is mapped before use.
    const QRect box = link->rect();
    const QPoint onLink = faq->list()->mapFromGlobal(box.center());
    EXPECT_TRUE(faq->list()->answerRect(0).contains(onLink));
    // Three pixels in from the corner falls on the word "See", ahead of the link. Pressing there
    // first keeps the count at 0, so the single navigation counted later can only come from the
    // link.
    QTest::mouseClick(faq->list(), Qt::LeftButton, {}, faq->list()->answerRect(0).topLeft().toPoint() + QPoint(3, 3));
    EXPECT_EQ(navigations.size(), 0) << "the answer's plain words press nothing";
    QTest::mouseClick(faq->list(), Qt::LeftButton, {}, onLink);
    ASSERT_EQ(navigations.size(), 1);
    EXPECT_EQ(navigations[0][0].toString(), "/guide");
    EXPECT_TRUE(faq->isExpanded(faq->rowKey(0))) << "a link press leaves the row open";
}

TEST_F(FaqDocument, OnlyTheRowUnderThePointerWearsTheHand)
{
    drawDocument(QStringLiteral("::faq\n### One\na\n\n### Two\nb\n::\n"));
    auto* faq = renderer->findChild<FaqBlockView*>();
    ASSERT_NE(faq, nullptr);
    VornFaqList* list = faq->list();
    QTest::mouseMove(list, list->questionRect(0).center().toPoint());
    EXPECT_TRUE(list->handShown());
    EXPECT_EQ(faq->hovered(), faq->rowKey(0));
    QTest::mouseMove(list, list->questionRect(1).center().toPoint());
    EXPECT_TRUE(list->handShown());
    EXPECT_EQ(faq->hovered(), faq->rowKey(1)) << "the hand moves with the pointer";
    // Opens row 1 so that its answer has a rectangle to move the pointer into.
    clickQuestion(faq, 1);
    QTest::mouseMove(list, list->answerRect(1).center().toPoint());
    EXPECT_FALSE(list->handShown()) << "an answer's words are no button";
    EXPECT_EQ(faq->hovered(), std::nullopt);
    // Brings the hand back first; without this move the checks after the leave event would pass on
    // state that was already cleared.
    QTest::mouseMove(list, list->questionRect(0).center().toPoint());
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(list, &leave);
    EXPECT_FALSE(list->handShown());
    EXPECT_EQ(faq->hovered(), std::nullopt);
    // The hand belongs to the list alone. An application-wide override cursor would stay in force
    // over other widgets as well.
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

TEST(FaqGallery, TheEntry)
{
    kitTestApp();
    const VornBlockEntry& entry = Catalog::faq();
    EXPECT_EQ(entry.glyph, "info");
    EXPECT_EQ(entry.vornUsage, "::faq\n### Is it fast?\nYes.\n\n### Is it themed?\nVia style packs.\n::");
    EXPECT_EQ(entry.codeUsage, HOST_CODE(VornFaq({.items = VornBlockCatalog::corpusFaqItems()})));
    EXPECT_EQ(entry.examples[2].code,
              HOST_CODE(VornFaq({.items = {VornFaqItem({.question = "Where do blocks live?", .answer = "In **VornDocKit**, one folder each."})}})));
    EXPECT_TRUE(Catalog::kitFaqItems()[0].answer.startsWith(u"Yes — "));
    // Values stand in the order of the names. The rule after the last row is false at every count,
    // and the one after row 0 needs at least two rows.
    expectStateTable(entry, {"count", "showsCard", "showsRule(after: 0)", "showsRule(after: last)"},
                     {{"two rows", {"2", "true", "true", "false"}},
                      {"three rows", {"3", "true", "true", "false"}},
                      {"one row, no rule", {"1", "true", "false", "false"}},
                      {"nothing authored", {"0", "false", "false", "false"}}});
    EXPECT_EQ(metricWords(entry), (QStringList{"paddingHorizontal=14 pt", "cornerRadius=10 pt", "questionPaddingVertical=12 pt",
                                               "answerPaddingTop=6 pt", "answerPaddingBottom=12 pt"}));
    // Declared before the views so that it outlives them. Each unique_ptr deletes its view first,
    // which takes it off the host's child list; in the opposite order the host would delete the
    // views and the pointers would delete them again.
    QWidget host;
    std::unique_ptr<QWidget> three(entry.states[1].view(&host));
    EXPECT_EQ(static_cast<VornFaq*>(three.get())->list()->ruleRects().size(), 2);
    std::unique_ptr<QWidget> one(entry.states[2].view(&host));
    EXPECT_EQ(static_cast<VornFaq*>(one.get())->list()->ruleRects().size(), 0);

    const VornBlockKnobs& panel = *entry.knobs;
    // The panel with its default picks prints the same call as the entry, so the two samples can't
    // drift apart.
    EXPECT_EQ(panel.code(VornBlockKnobValues::defaults(panel.knobs)), entry.codeUsage);
    struct Pick {
        QString pick;
        QString code;
        qsizetype rows;
    };
    // A pick outside the offered counts, here 7, falls back to the default: the entry's own code
    // and two rows.
    const Pick picks[] = {
        {"3", HOST_CODE(VornFaq({.items = VornBlockCatalog::kitFaqItems()})), 3},
        {"1", HOST_CODE(VornFaq({.items = {VornBlockCatalog::corpusFaqItems()[0]}})), 1},
        {"0", HOST_CODE(VornFaq()), 0},
        {"7", entry.codeUsage, 2},
    };
    for (const Pick& p : picks) {
        EXPECT_EQ(panel.code(knobs({}, {{"items", p.pick}})), p.code) << p.pick.toStdString();
        std::unique_ptr<QWidget> live(panel.view(knobs({}, {{"items", p.pick}}), &host));
        EXPECT_EQ(static_cast<VornFaq*>(live.get())->list()->rowCount(), p.rows);
    }
    EXPECT_EQ(Catalog::faqKnobItems({}), Catalog::corpusFaqItems()) << "a missing pick draws the corpus";
    // The inline-markdown example shows its bold once opened.
    std::unique_ptr<QWidget> example(entry.examples[2].view(&host));
    auto* marked = static_cast<VornFaq*>(example.get());
    // Toggled by key rather than by a click, so no layout or event handling is needed before the
    // answer can be read.
    marked->toggle(marked->rowKey(0));
    ASSERT_TRUE(marked->answer(0).has_value());
    EXPECT_EQ(marked->answer(0)->text, "In VornDocKit, one folder each.");
    grabGalleryPictures(entry, Catalog::faqExampleWidth, false);
}

} // namespace

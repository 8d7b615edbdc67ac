#include "CatalogChecks.h"
#include "GalleryPictures.h"
#include "KitDocumentWindow.h"
#include "VornDocKit/Blocks/Faq/FaqBlockView.h"
#include "VornDocKit/Blocks/Faq/VornFaqCatalog.h"
#include "VornDocKit/Blocks/Markdown/VornDocProseText.h"
#include "VornDocKit/Primitives/VornDocSymbolMark.h"

#include <QAccessible>
#include <QLabel>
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
        for (int after = -1; after < 3; ++after) EXPECT_EQ(style.showsRule(after), c.rules[after + 1]) << c.count << " after " << after;
    }
    EXPECT_EQ(VornFaqStyle::rowKey(0, {"Is it fast?", "Yes."}), QStringLiteral("0") + QChar(31) + "Is it fast?");
    EXPECT_NE(VornFaqStyle::rowKey(0, {"Q", ""}), VornFaqStyle::rowKey(2, {"Q", ""}));
    EXPECT_EQ(VornFaqStyle::hint(false), "Expand answer");
    EXPECT_EQ(VornFaqStyle::hint(true), "Collapse answer");
    EXPECT_EQ(VornFaq::attributedAnswer("In **VornDocKit**, one folder each.").text, "In VornDocKit, one folder each.");
    EXPECT_EQ(VornFaq::attributedAnswer("One answer\nwritten over\nthree lines.").text, "One answer written over three lines.");
}

class FaqDocument : public KitDocumentWindow {
protected:
    FaqDocument() : KitDocumentWindow(520, 900) {}
};

QString description(QWidget* widget) { return QAccessible::queryAccessibleInterface(widget)->text(QAccessible::Description); }

TEST_F(FaqDocument, RowsOpenAndCloseOnTheirOwn)
{
    drawDocument(QStringLiteral("Above.\n\n::faq\n### Same?\nFirst answer.\n\n### Is it themed?\nIn **VornDocKit**, one folder each.\n\n### Same?\nThird\nanswer.\n::\n\n"
                                "::faq\n### Alone\nOnly row.\n::\n\n::faq\n::\n"));
    const QList<FaqBlockView*> shown = renderer->findChildren<FaqBlockView*>();
    ASSERT_EQ(shown.size(), 3);
    FaqBlockView* faq = shown[0];
    ASSERT_EQ(faq->rows().size(), 3);
    EXPECT_EQ(faq->rules().size(), 2);
    // Dividers sit between rows, never after the last.
    EXPECT_LT(faq->rules()[0]->y(), faq->rows()[1]->y());
    EXPECT_GT(faq->rules()[1]->y(), faq->rows()[1]->y());
    EXPECT_EQ(faq->rows()[2]->geometry().bottom(), faq->height() - 1);
    EXPECT_EQ(shown[1]->rules().size(), 0);
    EXPECT_FALSE(shown[2]->isVisible()) << "nothing authored draws nothing";

    for (VornFaqRow* row : faq->rows()) {
        EXPECT_EQ(row->answer(), nullptr) << "every row starts closed";
        EXPECT_EQ(description(row->question()), "Expand answer");
        EXPECT_EQ(QAccessible::queryAccessibleInterface(row->question())->role(), QAccessible::Button);
    }
    const int closedHeight = faq->height();
    QTest::mouseClick(faq->rows()[0]->question(), Qt::LeftButton);
    Platform::ViewKit::Testing::settleEvents();
    EXPECT_TRUE(faq->rows()[0]->answer() && faq->rows()[0]->answer()->isVisible());
    EXPECT_EQ(faq->rows()[2]->answer(), nullptr) << "the other row of the same question stays closed";
    EXPECT_EQ(description(faq->rows()[0]->question()), "Collapse answer");
    EXPECT_EQ(faq->rows()[0]->question()->indicator()->symbol(), "chevron.down");
    EXPECT_GT(faq->height(), closedHeight);
    QTest::mouseClick(faq->rows()[2]->question(), Qt::LeftButton);
    QTest::mouseClick(faq->rows()[1]->question(), Qt::LeftButton);
    Platform::ViewKit::Testing::settleEvents();
    EXPECT_EQ(faq->expanded().size(), 3) << "several rows open at once";
    EXPECT_EQ(faq->rows()[2]->answer()->plainText(), "Third answer.") << "hard-wrapped lines read as one paragraph";
    ASSERT_EQ(faq->rows()[1]->answer()->attributedText().formats.size(), 1);
    EXPECT_EQ(faq->rows()[1]->answer()->attributedText().formats[0].format.fontWeight(), QFont::Bold);
    grabOnSchemeGround(*window, "vorndockit-faq", "document-open");
    QTest::mouseClick(faq->rows()[0]->question(), Qt::LeftButton);
    Platform::ViewKit::Testing::settleEvents();
    EXPECT_FALSE(faq->rows()[0]->answer()->isVisible());
    EXPECT_TRUE(faq->rows()[2]->answer()->isVisible()) << "closing one leaves the other of the same question open";
    QTest::keyClick(faq->rows()[0]->question(), Qt::Key_Space);
    EXPECT_TRUE(faq->isExpanded(faq->rows()[0]->question()->key()));

    // Editing another block keeps the rows the reader opened.
    const QSet<QString> open = faq->expanded();
    drawDocument(QStringLiteral("Above, edited.\n\n::faq\n### Same?\nFirst answer.\n\n### Is it themed?\nIn **VornDocKit**, one folder each.\n\n### Same?\nThird\nanswer.\n::\n\n"
                                "::faq\n### Alone\nOnly row.\n::\n\n::faq\n::\n"));
    FaqBlockView* again = renderer->findChildren<FaqBlockView*>().value(0);
    EXPECT_EQ(again, faq);
    EXPECT_EQ(again->expanded(), open);
    EXPECT_TRUE(again->rows()[2]->answer()->isVisible());
    // An edit of the block itself keeps every row still there by position and question.
    drawDocument(QStringLiteral("Above, edited.\n\n::faq\n### Same?\nFirst answer, edited.\n\n### Renamed\nx\n\n### Same?\nThird\nanswer.\n::\n\n"
                                "::faq\n### Alone\nOnly row.\n::\n\n::faq\n::\n"));
    FaqBlockView* edited = renderer->findChildren<FaqBlockView*>().value(0);
    EXPECT_EQ(edited, faq);
    EXPECT_EQ(edited->expanded(), (QSet<QString>{VornFaqStyle::rowKey(0, {"Same?", ""}), VornFaqStyle::rowKey(2, {"Same?", ""})}));
    EXPECT_EQ(edited->rows()[0]->answer()->plainText(), "First answer, edited.");
}

TEST_F(FaqDocument, OnlyTheRowUnderThePointerWearsTheHand)
{
    drawDocument(QStringLiteral("::faq\n### One\na\n\n### Two\nb\n::\n"));
    auto* faq = renderer->findChild<FaqBlockView*>();
    ASSERT_NE(faq, nullptr);
    VornFaqQuestion* one = faq->rows()[0]->question();
    VornFaqQuestion* two = faq->rows()[1]->question();
    QEvent enter(QEvent::Enter), leave(QEvent::Leave);
    QCoreApplication::sendEvent(one, &enter);
    EXPECT_TRUE(one->handPushed());
    EXPECT_FALSE(two->handPushed());
    // The next row's enter can arrive before the last row's leave: the hand moves and stays.
    QCoreApplication::sendEvent(two, &enter);
    QCoreApplication::sendEvent(one, &leave);
    EXPECT_FALSE(one->handPushed());
    EXPECT_TRUE(two->handPushed());
    EXPECT_EQ(faq->hovered(), two->key());
    QCoreApplication::sendEvent(two, &leave);
    EXPECT_FALSE(two->handPushed());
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
    expectStateTable(entry, {"count", "showsCard", "showsRule(after: 0)", "showsRule(after: last)"},
                     {{"two rows", {"2", "true", "true", "false"}},
                      {"three rows", {"3", "true", "true", "false"}},
                      {"one row, no rule", {"1", "true", "false", "false"}},
                      {"nothing authored", {"0", "false", "false", "false"}}});
    EXPECT_EQ(metricWords(entry), (QStringList{"paddingHorizontal=14 pt", "cornerRadius=10 pt", "questionPaddingVertical=12 pt",
                                               "answerPaddingTop=6 pt", "answerPaddingBottom=12 pt"}));
    QWidget host;
    std::unique_ptr<QWidget> three(entry.states[1].view(&host));
    EXPECT_EQ(static_cast<VornFaq*>(three.get())->rules().size(), 2);
    std::unique_ptr<QWidget> one(entry.states[2].view(&host));
    EXPECT_EQ(static_cast<VornFaq*>(one.get())->rules().size(), 0);

    const VornBlockKnobs& panel = *entry.knobs;
    EXPECT_EQ(panel.code(VornBlockKnobValues::defaults(panel.knobs)), entry.codeUsage);
    struct Pick {
        QString pick;
        QString code;
        qsizetype rows;
    };
    const Pick picks[] = {
        {"3", HOST_CODE(VornFaq({.items = VornBlockCatalog::kitFaqItems()})), 3},
        {"1", HOST_CODE(VornFaq({.items = {VornBlockCatalog::corpusFaqItems()[0]}})), 1},
        {"0", HOST_CODE(VornFaq()), 0},
        {"7", entry.codeUsage, 2},
    };
    for (const Pick& p : picks) {
        EXPECT_EQ(panel.code(knobs({}, {{"items", p.pick}})), p.code) << p.pick.toStdString();
        std::unique_ptr<QWidget> live(panel.view(knobs({}, {{"items", p.pick}}), &host));
        EXPECT_EQ(static_cast<VornFaq*>(live.get())->rows().size(), p.rows);
    }
    EXPECT_EQ(Catalog::faqKnobItems({}), Catalog::corpusFaqItems()) << "a missing pick draws the corpus";
    // The inline-markdown example shows its bold once opened.
    std::unique_ptr<QWidget> example(entry.examples[2].view(&host));
    auto* marked = static_cast<VornFaq*>(example.get());
    marked->toggle(marked->rows()[0]->question()->key());
    ASSERT_NE(marked->rows()[0]->answer(), nullptr);
    EXPECT_EQ(marked->rows()[0]->answer()->plainText(), "In VornDocKit, one folder each.");
    grabGalleryPictures(entry, Catalog::faqExampleWidth, false);
}

} // namespace

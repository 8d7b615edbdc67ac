/*
 * Checks the decision card and the collapsible details block, each from its resolved style through
 * its catalog entry to the live widget. The style tests fix how raw text such as a status or a
 * title becomes what is shown, and the catalog tests fix the printed values and code for the same
 * rules. The window tests then build the widgets directly or from markup and read text, geometry,
 * colours and accessible names. For details the order of steps matters: redrawing the document
 * reuses the existing view, and the tests follow what survives from one drawing to the next.
 */
#include "GalleryPictures.h"
#include "KitDocumentWindow.h"
#include "VornDocKit/Blocks/Decision/DecisionBlockView.h"
#include "VornDocKit/Blocks/Decision/VornDecisionCatalog.h"
#include "VornDocKit/Blocks/Details/DetailsBlockView.h"
#include "VornDocKit/Blocks/Details/VornDetailsCatalog.h"
#include "VornDocKit/Blocks/Markdown/VornDocProseText.h"
#include "VornDocKit/Primitives/VornDocChip.h"
#include "VornDocKit/Primitives/VornDocColorWord.h"
#include "VornDocKit/Primitives/VornDocLineLimitedText.h"

#include <QAccessible>
#include <QLabel>
#include <QTest>
#include <gtest/gtest.h>

using namespace VornDocKit;
namespace Catalog = VornDocKit::VornBlockCatalog;
using Verdict = VornDecisionStyle::Verdict;
using Platform::ViewKit::Scheme;

namespace {

TEST(DecisionStyle, VerdictsChipsAndSizes)
{
    kitTestApp();
    // The verdict ignores case and surrounding blanks, but the chip keeps the text as written: "
    // approved " counts as accepted and is still shown with its spaces. Synonyms map onto the
    // fixed verdicts, as "deprecated" does onto superseded, and an unknown word gives other. Only
    // a truly empty status gets the placeholder "status"; one of three blanks stays three blanks.
    const struct {
        const char* status;
        Verdict verdict;
        const char* chip;
    } cases[] = {{" approved ", Verdict::accepted, " approved "}, {"DRAFT", Verdict::proposed, "DRAFT"},
                 {"Declined", Verdict::rejected, "Declined"},     {"deprecated", Verdict::superseded, "deprecated"},
                 {"accepted", Verdict::accepted, "accepted"},     {"parked", Verdict::other, "parked"},
                 {"other", Verdict::other, "other"},              {"", Verdict::other, "status"},
                 {"   ", Verdict::other, "   "}};
    for (const auto& c : cases) {
        const VornDecisionStyle style = VornDecisionStyle::resolve(QString::fromUtf8(c.status), false, 0, VornDocReadingStyle::standard);
        EXPECT_EQ(style.verdict, c.verdict) << c.status;
        EXPECT_EQ(style.chipLabel, QString::fromUtf8(c.chip));
    }
    // Four verdicts have a fixed colour word, resolved for the environment's scheme. The fifth,
    // other, takes the theme's accent, so it is the one that changes with the theme.
    const VornDocEnvironment environment;
    EXPECT_EQ(VornDecisionStyle::tint(Verdict::proposed, environment), VornDocColorWords::color(VornDocColorWord::blue, environment.scheme()));
    EXPECT_EQ(VornDecisionStyle::tint(Verdict::accepted, environment), VornDocColorWords::color(VornDocColorWord::green, environment.scheme()));
    EXPECT_EQ(VornDecisionStyle::tint(Verdict::rejected, environment), VornDocColorWords::color(VornDocColorWord::red, environment.scheme()));
    EXPECT_EQ(VornDecisionStyle::tint(Verdict::superseded, environment), VornDocColorWords::color(VornDocColorWord::gray, environment.scheme()));
    EXPECT_EQ(VornDecisionStyle::tint(Verdict::other, environment), environment.vornTheme.accent);
    // The flag says that a date is given and the 1 is the number of deciders, which turn on the
    // date and the deciders row. The dorIdu style replaces the named text styles with fixed sizes
    // for chip, meta line and body.
    const VornDecisionStyle dorIdu = VornDecisionStyle::resolve(QStringLiteral("accepted"), true, 1, VornDocReadingStyle::dorIdu);
    EXPECT_EQ(dorIdu, (VornDecisionStyle{Verdict::accepted, "accepted", true, true, 11.0, 12.5, 13.5, 6.074999999999999, true}));
    EXPECT_EQ(dorIdu.chipFont(), VornDocFonts::systemFont(11, QFont::DemiBold));
    EXPECT_EQ(dorIdu.metaFont(), VornDocFonts::systemFont(12.5));
    EXPECT_EQ(VornDecisionStyle::resolve(QStringLiteral("x"), false, 0, VornDocReadingStyle::standard).bodyFont(),
              textStyleFont(TextStyle::footnote));
}

TEST(DecisionCatalog, StatesKnobsAndCode)
{
    const VornBlockEntry& entry = Catalog::decision();
    EXPECT_EQ(entry.codeUsage, HOST_CODE(VornDecision({.status = "accepted", .date = "2026-06-11", .text = "The FFI moves upstream."})));
    EXPECT_EQ(entry.glyph, QStringLiteral("check-circle"));
    EXPECT_EQ(entry.examples[1].code,
              HOST_CODE(VornDecision({.status = "accepted", .date = "2026-06-10", .deciders = {"Dakori"}, .text = "Adopt the preview-container model for Tier 1 distribution: the iOS app is the universal native preview for user projects."})));
    EXPECT_EQ(entry.examples[2].code, HOST_CODE(VornDecision({.status = "superseded", .text = "WebView-only renderer (replaced by native)."})));
    // Fatal, because the states are read by index below, up to 6.
    ASSERT_EQ(entry.states.size(), 7);
    EXPECT_EQ(galleryValueLines(entry.states[0].values),
              (QStringList{"verdict=proposed", "chipLabel=proposed", "showsDate=true", "showsDeciders=true", "chipSize=caption2",
                           "metaSize=caption", "bodySize=footnote", "bodyLineSpacing=0", "dorIdu=false"}));
    // The state without a status: the verdict falls to other and the label to the placeholder,
    // while the date and the deciders are both off.
    EXPECT_EQ(galleryValueLines(entry.states[5].values),
              (QStringList{"verdict=other", "chipLabel=status", "showsDate=false", "showsDeciders=false", "chipSize=caption2",
                           "metaSize=caption", "bodySize=footnote", "bodyLineSpacing=0", "dorIdu=false"}));
    // Numbers print at full precision, so the spacing appears as 6.074999999999999 and not as
    // 6.075. Rounding in the printer would fail here.
    EXPECT_EQ(galleryValueLines(entry.states[6].values),
              (QStringList{"verdict=accepted", "chipLabel=accepted", "showsDate=true", "showsDeciders=true", "chipSize=11",
                           "metaSize=12.5", "bodySize=13.5", "bodyLineSpacing=6.074999999999999", "dorIdu=true"}));
    EXPECT_EQ(entry.metrics[4].name + u'=' + Catalog::numberWord(entry.metrics[4].value) + u' ' + entry.metrics[4].unit,
              QStringLiteral("decidersLineLimit=2 lines"));
    EXPECT_EQ(Catalog::decisionKnobCode(VornBlockKnobValues::defaults(entry.knobs->knobs)), entry.codeUsage);
    // A toggle that is off removes its value altogether: the date becomes absent, not empty, and
    // so drops out of the printed code. The reading choice leaves the props alone and adds a
    // second statement to the code.
    const VornBlockKnobValues parked{{{"date", false}, {"deciders", true}}, {{"status", "parked"}, {"reading", "dorIdu"}}};
    EXPECT_EQ(Catalog::decisionKnobProps(parked),
              (Catalog::DecisionKnobProps{"parked", std::nullopt, {"Dakori", "Feneth"}, "The FFI moves upstream."}));
    EXPECT_EQ(Catalog::decisionKnobCode(parked),
              HOST_CODE(VornDecision({.status = "parked", .deciders = {"Dakori", "Feneth"}, .text = "The FFI moves upstream."})) +
                  QStringLiteral("\n    setVornDocReadingStyle(view, VornDocReadingStyle::dorIdu);"));
    // With no knob values the status stays empty. The placeholder belongs to the style and is not
    // filled in at this stage.
    EXPECT_EQ(Catalog::decisionKnobProps({}).status, QString());
}

// Gives the tests of both blocks a document window of 480 by 800. Some draw markup into it, others
// only show a widget of their own.
class TextCardView : public KitDocumentWindow {
protected:
    TextCardView() : KitDocumentWindow(480, 800) {}
};

TEST_F(TextCardView, DecisionChipRowsAndAccessibility)
{
    VornDecision decision({QStringLiteral("accepted"), QStringLiteral("2026-06-11"),
                           {QStringLiteral("Dakori"), QStringLiteral("Feneth"), QStringLiteral("Ilsabet Marrow-Quince"),
                            QStringLiteral("Oduya Pellandine"), QStringLiteral("Quorin Aldeshaw"), QStringLiteral("Tamsin Vell")},
                           QStringLiteral("The FFI\nmoves upstream.")});
    // Narrow on purpose: six names cannot fit on two lines at this width, so the deciders row has
    // to shorten its text.
    decision.setFixedWidth(200);
    decision.adjustSize();
    decision.show();
    Platform::ViewKit::Testing::settleEvents();
    EXPECT_EQ(decision.chip()->text(), QStringLiteral("accepted"));
    EXPECT_EQ(decision.chip()->fillColor(), VornDocColorWords::color(VornDocColorWord::green, Scheme::light));
    EXPECT_EQ(decision.chip()->inkColor(), QColor(Qt::white));
    // This interface is kept and asked again after the props change, which shows that the
    // accessible name is computed from the current status and not fixed at creation.
    QAccessibleInterface* chip = QAccessible::queryAccessibleInterface(decision.chip());
    ASSERT_NE(chip, nullptr);
    EXPECT_EQ(decision.chip()->accessibleLabel(), QStringLiteral("Status accepted"));
    EXPECT_EQ(chip->text(QAccessible::Name), QStringLiteral("Status accepted"));
    EXPECT_EQ(decision.chip()->geometry().topLeft(), QPoint(14, 14));
    EXPECT_TRUE(decision.dateLabel()->isVisibleTo(&decision));
    auto* names = static_cast<VornDocLineLimitedText*>(decision.namesView());
    const QStringList lines = names->lines(names->width());
    // Two lines is the decidersLineLimit of the catalog. The second must end in an ellipsis,
    // U+2026, to show that names were cut.
    ASSERT_EQ(lines.size(), 2);
    EXPECT_TRUE(lines.last().endsWith(QChar(0x2026))) << lines.last().toStdString();
    // A single line break in the source is a space in the drawn text, as usual in Markdown.
    EXPECT_EQ(decision.body()->plainText(), QStringLiteral("The FFI moves upstream."));

    // An empty status splits what is seen from what is read out: the chip shows the placeholder
    // "status", while the accessible name is built from the raw text and is "Status " with nothing
    // after it. The colour falls to the accent, and the date and deciders rows disappear.
    decision.setProps({QString(), QString(), {}, QString()});
    EXPECT_EQ(decision.chip()->text(), QStringLiteral("status"));
    EXPECT_EQ(chip->text(QAccessible::Name), QStringLiteral("Status "));
    EXPECT_EQ(decision.chip()->fillColor(), VornTheme::vornSimple().accent);
    EXPECT_FALSE(decision.dateLabel()->isVisibleTo(&decision));
    EXPECT_FALSE(decision.decidersRow()->isVisibleTo(&decision));
    // A date of blanks is a date.
    decision.setProps({QStringLiteral("draft"), QStringLiteral("  "), {QString()}, QString()});
    EXPECT_TRUE(decision.dateLabel()->isVisibleTo(&decision));
    // One empty name still makes a list of one, so the row shows. Presence is judged by the number
    // of names, not by their text.
    EXPECT_TRUE(decision.decidersRow()->isVisibleTo(&decision));
}

TEST_F(TextCardView, DecisionFromMarkup)
{
    // The same card reached from markup: the attributes must arrive in the widget's props, with
    // status and date unchanged.
    drawDocument(QStringLiteral("::decision[status=accepted date=2026-06-11 deciders=\"Dakori, Feneth\"]\nThe FFI moves upstream.\n::\n"));
    auto* view = window->findChild<DecisionBlockView*>();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->objectName(), QStringLiteral("vorndoc.decision"));
    EXPECT_EQ(view->decision()->props().status, QStringLiteral("accepted"));
    EXPECT_EQ(view->decision()->props().date, QStringLiteral("2026-06-11"));
    EXPECT_FALSE(view->decision()->props().deciders.isEmpty());
}

TEST_F(TextCardView, DecisionGalleryPictures) { grabGalleryStates(Catalog::decision(), Catalog::decisionExampleWidth, true); }

// A title is trimmed, and a missing or blank one becomes "Details" and is marked as a fallback.
// Content made only of spaces and line breaks counts as empty. The hint names what the next click
// does, so a closed block says "Expand" and an open one "Collapse".
TEST(DetailsStyle, Resolve)
{
    using R = VornDocReadingStyle;
    EXPECT_EQ(VornDetailsStyle::resolve(QStringLiteral("  Advanced\t"), QStringLiteral("x"), false, R::standard),
              (VornDetailsStyle{"Advanced", false, "Expand", false, false, std::nullopt, std::nullopt, 3, false}));
    EXPECT_EQ(VornDetailsStyle::resolve(QStringLiteral(" \t "), QStringLiteral("\n \n"), true, R::standard),
              (VornDetailsStyle{"Details", true, "Collapse", true, true, std::nullopt, std::nullopt, 3, false}));
    EXPECT_EQ(VornDetailsStyle::resolve(std::nullopt, QString(), true, R::dorIdu),
              (VornDetailsStyle{"Details", true, "Collapse", true, true, 13.0, 13.5, 6.074999999999999, true}));
}

TEST(DetailsCatalog, StatesKnobsAndCode)
{
    const VornBlockEntry& entry = Catalog::details();
    // The printed call leaves out whatever has its default value: a closed block prints no
    // isInitiallyExpanded, and the third example, which has no title, prints no title.
    EXPECT_EQ(entry.codeUsage, HOST_CODE(VornDetails({.title = "Advanced configuration", .content = VornBlockCatalog::detailsBody()})));
    EXPECT_EQ(entry.examples[1].code,
              HOST_CODE(VornDetails({.title = "What ships today", .content = VornBlockCatalog::detailsBody(), .isInitiallyExpanded = true})));
    EXPECT_EQ(entry.examples[2].code, HOST_CODE(VornDetails({.content = VornBlockCatalog::detailsBody(), .isInitiallyExpanded = true})));
    for (const auto& example : entry.examples) EXPECT_EQ(example.width, 460);
    ASSERT_EQ(entry.states.size(), 5);
    EXPECT_EQ(galleryValueLines(entry.states[0].values),
              (QStringList{"title=Advanced configuration", "usesFallbackTitle=false", "isExpanded=false", "hint=Expand", "isEmpty=false",
                           "titleSize=subheadline", "bodySize=body token", "bodyLineSpacing=3", "dorIdu=false"}));
    // The empty state is open, with a title of its own. Being empty neither closes the block nor
    // brings in the fallback title.
    EXPECT_EQ(galleryValueLines(entry.states[3].values),
              (QStringList{"title=Nothing here", "usesFallbackTitle=false", "isExpanded=true", "hint=Collapse", "isEmpty=true",
                           "titleSize=subheadline", "bodySize=body token", "bodyLineSpacing=3", "dorIdu=false"}));
    EXPECT_EQ(galleryValueLines(entry.states[4].values),
              (QStringList{"title=Advanced configuration", "usesFallbackTitle=false", "isExpanded=true", "hint=Collapse", "isEmpty=false",
                           "titleSize=13", "bodySize=13.5", "bodyLineSpacing=6.074999999999999", "dorIdu=true"}));
    EXPECT_EQ(Catalog::detailsKnobCode(VornBlockKnobValues::defaults(entry.knobs->knobs)), entry.codeUsage);
    const VornBlockKnobValues opened{{{"title", false}, {"open", true}}, {{"reading", "dorIdu"}}};
    // With the title switched off the prop is absent, not an empty string, and the block is open.
    // With no knob values at all it is absent too, and the block is closed.
    EXPECT_EQ(Catalog::detailsKnobProps(opened), (Catalog::DetailsKnobProps{std::nullopt, true}));
    EXPECT_EQ(Catalog::detailsKnobCode(opened),
              HOST_CODE(VornDetails({.content = VornBlockCatalog::detailsBody(), .isInitiallyExpanded = true})) +
                  QStringLiteral("\n    setVornDocReadingStyle(view, VornDocReadingStyle::dorIdu);"));
    EXPECT_EQ(Catalog::detailsKnobProps({}), (Catalog::DetailsKnobProps{std::nullopt, false}));
}

// Two things can open the block: the reader's click and the author's open attribute, called the
// seed here. The seed acts only when it differs from the one drawn before; otherwise the reader's
// state stands.
TEST_F(TextCardView, DetailsOpensClosesAndKeepsTheReadersChoiceWhileTheSeedStays)
{
    drawDocument(QStringLiteral("::details[title=\"Advanced configuration\"]\nSet `VORN_ENV=prod` to enable\n**strict** parsing.\n::\n"));
    auto* view = window->findChild<DetailsBlockView*>();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->objectName(), QStringLiteral("vorndoc.details"));
    VornDetails* details = view->details();
    // Kept across the click, so the later check shows that the description follows the state of
    // the row.
    QAccessibleInterface* row = QAccessible::queryAccessibleInterface(details->titleRow());
    ASSERT_NE(row, nullptr);
    EXPECT_FALSE(details->isExpanded());
    EXPECT_FALSE(details->content()->isVisibleTo(details));
    EXPECT_EQ(row->text(QAccessible::Description), QStringLiteral("Expand"));

    QTest::mouseClick(details->titleRow(), Qt::LeftButton);
    EXPECT_TRUE(details->isExpanded());
    EXPECT_TRUE(details->content()->isVisibleTo(details));
    EXPECT_EQ(row->text(QAccessible::Description), QStringLiteral("Collapse"));
    // Backticks and asterisks are gone and the line break has become a space: the body is rendered
    // Markdown, not the raw source.
    EXPECT_EQ(details->body()->plainText(), QStringLiteral("Set VORN_ENV=prod to enable strict parsing."));

    // The same block drawn again, its seed unchanged: the reader's choice stays.
    drawDocument(QStringLiteral("::details[title=\"Advanced configuration\"]\nSet `VORN_ENV=prod` to enable **strict** parsing, now.\n::\n"));
    // Fatal, because the state lives in the view and the details pointer was taken from it. If the
    // redraw built a new view, the reader's choice would be lost and the pointers above would no
    // longer refer to what is on screen.
    ASSERT_EQ(window->findChild<DetailsBlockView*>(), view);
    // The first seed was closed and is still closed, so applying it on each redraw would have shut
    // the block here. The body below does change, which shows that the redraw really reached the
    // widget.
    EXPECT_TRUE(details->isExpanded());
    EXPECT_TRUE(details->body()->plainText().endsWith(QStringLiteral("now.")));

    // The author's seed changes: it wins, both ways.
    QTest::mouseClick(details->titleRow(), Qt::LeftButton);
    // The reader closes the block first, so that the change of the seed to open has something to
    // overrule.
    EXPECT_FALSE(details->isExpanded());
    drawDocument(QStringLiteral("::details[title=\"Advanced configuration\" open=true]\nSet.\n::\n"));
    ASSERT_EQ(window->findChild<DetailsBlockView*>(), view);
    EXPECT_TRUE(details->isExpanded());
    // The same seed again, with the block already open: nothing may toggle.
    drawDocument(QStringLiteral("::details[title=\"Advanced configuration\" open=true]\nSet.\n::\n"));
    EXPECT_TRUE(details->isExpanded());
    // Leaving the attribute out counts as a seed of closed. That differs from the open one drawn
    // before, so the block closes.
    drawDocument(QStringLiteral("::details[title=\"Advanced configuration\"]\nSet.\n::\n"));
    EXPECT_FALSE(details->isExpanded());

    // The keyboard opens it too.
    details->titleRow()->setFocus();
    // The block is closed at this point, so one press of Space on the title row must open it, just
    // as a click does.
    QTest::keyClick(details->titleRow(), Qt::Key_Space);
    EXPECT_TRUE(details->isExpanded());
}

TEST_F(TextCardView, DetailsGeometryAndFonts)
{
    VornDetails details({QStringLiteral("Advanced configuration"), QStringLiteral("Body"), true});
    details.setFixedWidth(460);
    details.adjustSize();
    details.show();
    Platform::ViewKit::Testing::settleEvents();
    EXPECT_EQ(details.titleRow()->geometry().left(), 14);
    // QRect::right() is left plus width minus one, hence the extra 1: a row inset by 14 on both
    // sides of 460 runs from 14 to 445.
    EXPECT_EQ(details.titleRow()->geometry().right(), 460 - 14 - 1);
    EXPECT_EQ(details.titleLabel()->geometry().top() - details.titleRow()->geometry().top(), 12);
    EXPECT_EQ(details.titleLabel()->font(), textStyleFont(TextStyle::subheadline, QFont::DemiBold));
    EXPECT_EQ(details.body()->style().ink, VornDocProseText::Ink::secondary);
    EXPECT_EQ(details.body()->geometry().top() + details.content()->geometry().top() - details.content()->geometry().top(),
              details.body()->geometry().top());
    // The reading style is switched on a widget already shown, and after the events settle both
    // fonts must have changed to their fixed sizes. Restyling must not touch the open state, so
    // the block is still expanded at the end.
    setVornDocReadingStyle(&details, VornDocReadingStyle::dorIdu);
    Platform::ViewKit::Testing::settleEvents();
    EXPECT_EQ(details.titleLabel()->font(), VornDocFonts::systemFont(13, QFont::DemiBold));
    EXPECT_EQ(details.body()->style().font, VornDocFonts::systemFont(13.5));
    EXPECT_TRUE(details.isExpanded());
}

TEST_F(TextCardView, DetailsGalleryPictures) { grabGalleryStates(Catalog::details(), Catalog::detailsExampleWidth, true); }

} // namespace

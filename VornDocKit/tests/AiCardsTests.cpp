/*
 * Checks the AI context and AI generated cards from plain data up to widgets. Style tests call the
 * resolvers directly, catalog tests compare stored states and code strings with expected text, and
 * the fixture tests draw markup and inspect the views it produces. The label resolved for model
 * opus with 2,400 tokens is expected again as the accessible name of the drawn header, so a
 * wording change has to be made in both places.
 */
#include "GalleryPictures.h"
#include "KitDocumentWindow.h"
#include "VornDocKit/Blocks/AiContext/AiContextBlockView.h"
#include "VornDocKit/Blocks/AiContext/VornAiContextCatalog.h"
#include "VornDocKit/Blocks/AiGenerated/AiGeneratedBlockView.h"
#include "VornDocKit/Blocks/AiGenerated/VornAiGeneratedCatalog.h"
#include "VornDocKit/Blocks/Markdown/MarkdownBlockView.h"
#include "VornDocKit/Primitives/VornDocChip.h"
#include "VornDocKit/Primitives/VornDocChromeEmptyState.h"
#include "VornDocKit/SystemChrome.h"

#include <QAccessible>
#include <QLabel>
#include <QLocale>
#include <gtest/gtest.h>

#include <limits>

using namespace VornDocKit;
namespace Catalog = VornDocKit::VornBlockCatalog;

namespace {

TEST(AiContextStyle, TokensLedgerAndLabel)
{
    // The default locale is shared by the whole process, so it is saved here and put back after
    // the checks. German groups digits with dots; getting "2,400" under it shows that the written
    // form does not follow the default locale.
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    const struct {
        qint64 tokens;
        const char* label;
    } counts[] = {{0, "0"}, {800, "800"}, {2400, "2,400"}, {1250000, "1,250,000"}, {-1200, "-1,200"},
                  {std::numeric_limits<std::uint32_t>::max(), "4,294,967,295"},
                  {std::numeric_limits<qint64>::min(), "-9,223,372,036,854,775,808"}};
    // The lowest qint64 has no positive counterpart, so formatting that negates the number first
    // would overflow on that row. The row for -1200 covers an ordinary minus sign.
    for (const auto& c : counts) EXPECT_EQ(VornAiContextStyle::writtenTokens(c.tokens), QString::fromLatin1(c.label));
    // 4294967295 does not fit a signed 32-bit integer. The conversion has to widen to 64 bits
    // while still unsigned, or the count would turn negative.
    EXPECT_EQ(AiContextBlockView::tokens(std::numeric_limits<std::uint32_t>::max()), qint64(4294967295));
    QLocale::setDefault(before);

    // The space and line break around the model are trimmed before it is spoken. The note adds
    // nothing to the label or to the three rows.
    const VornAiContextStyle full = VornAiContextStyle::resolve(QStringLiteral(" opus\n"), 2400, true, Catalog::aiContextNote());
    EXPECT_EQ(full.accessibilityLabel, QStringLiteral("AI context, model opus, tokens 2,400, loaded yes"));
    EXPECT_EQ(full.rows.size(), 3);
    EXPECT_FALSE(full.isEmpty);
    // Whitespace counts as absent for both model and note. With nothing else authored, even the
    // loaded row disappears, although loaded=false does get a row once any other fact or a note
    // exists.
    const VornAiContextStyle blank = VornAiContextStyle::resolve(QStringLiteral("  "), std::nullopt, false, QStringLiteral("\n \n"));
    EXPECT_TRUE(blank.isEmpty);
    EXPECT_TRUE(blank.rows.isEmpty());
    EXPECT_EQ(blank.accessibilityLabel, QStringLiteral("AI context"));
}

TEST(AiCardsCatalog, StatesKnobsAndCode)
{
    const VornBlockEntry& context = Catalog::aiContext();
    EXPECT_EQ(context.codeUsage, HOST_CODE(VornAiContext({.model = "opus", .tokens = 2400, .loaded = true, .content = VornBlockCatalog::aiContextNote()})));
    EXPECT_EQ(context.examples[1].code, HOST_CODE(VornAiContext({.tokens = 1250000})));
    EXPECT_EQ(context.examples[3].code, HOST_CODE(VornAiContext()));
    // Rows pair with the catalog's states by index, so reordering the states means reordering this
    // table. A dash stands for an absent fact, while the row list is simply blank when there are
    // no rows.
    const QStringList expected[] = {
        {"model=opus", "tokens=2,400", "isLoaded=true", "rows=model · tokens · loaded", "hasNote=true", "isEmpty=false"},
        {"model=—", "tokens=1,250,000", "isLoaded=false", "rows=tokens · loaded", "hasNote=false", "isEmpty=false"},
        {"model=—", "tokens=800", "isLoaded=false", "rows=tokens · loaded", "hasNote=false", "isEmpty=false"},
        {"model=—", "tokens=—", "isLoaded=true", "rows=loaded", "hasNote=false", "isEmpty=false"},
        {"model=—", "tokens=—", "isLoaded=false", "rows=loaded", "hasNote=true", "isEmpty=false"},
        {"model=—", "tokens=—", "isLoaded=false", "rows=", "hasNote=false", "isEmpty=true"},
    };
    // This has to stop the test on a mismatch, because the loop below indexes six states without
    // checking again.
    ASSERT_EQ(context.states.size(), 6);
    for (int i = 0; i < 6; ++i) EXPECT_EQ(galleryValueLines(context.states[i].values), expected[i]) << i;
    EXPECT_EQ(Catalog::aiContextKnobCode({}), HOST_CODE(VornAiContext()));
    // The knobs' default values must reproduce the usage snippet exactly, so a changed default and
    // a changed snippet have to move together.
    EXPECT_EQ(Catalog::aiContextKnobCode(VornBlockKnobValues::defaults(context.knobs->knobs)), context.codeUsage);

    const VornBlockEntry& generated = Catalog::aiGenerated();
    EXPECT_EQ(generated.codeUsage,
              HOST_CODE(VornAiGenerated({.model = "claude-opus-4", .date = "2026-02-10", .reviewed = false, .content = VornBlockCatalog::aiGeneratedPassage()})));
    EXPECT_EQ(generated.examples[2].code, HOST_CODE(VornAiGenerated({.content = VornBlockCatalog::aiGeneratedPassage()})));
    EXPECT_EQ(generated.examples[3].code, HOST_CODE(VornAiGenerated()));
    // A body alone, and in the next check a model alone, is enough to make the card non-empty. The
    // review wording is present either way.
    EXPECT_EQ(galleryValueLines(generated.states[2].values),
              (QStringList{"model=—", "date=—", "isReviewed=false", "review=not reviewed", "hasBody=true", "isEmpty=false"}));
    EXPECT_EQ(galleryValueLines(generated.states[3].values),
              (QStringList{"model=claude-opus-4", "date=—", "isReviewed=false", "review=not reviewed", "hasBody=false", "isEmpty=false"}));
    // With no knob values the body and reviewed=false are still written out, unlike the context
    // card, whose code shrinks to a bare call.
    EXPECT_EQ(Catalog::aiGeneratedKnobCode({}),
              HOST_CODE(VornAiGenerated({.reviewed = false, .content = VornBlockCatalog::aiGeneratedPassage()})));
    EXPECT_EQ(Catalog::aiGeneratedKnobCode(VornBlockKnobValues::defaults(generated.knobs->knobs)), generated.codeUsage);
}

TEST(AiGeneratedStyle, Resolve)
{
    EXPECT_EQ(VornAiGeneratedStyle::resolve(QStringLiteral(" m "), QStringLiteral("d"), true, QStringLiteral("x")).accessibilityLabel,
              QStringLiteral("AI generated, m, d, reviewed"));
    // A date does not count as content: with no model and a blank body the card is still empty.
    // The drawn card with date=2026 below shows its placard for the same reason.
    EXPECT_EQ(VornAiGeneratedStyle::resolve(std::nullopt, QStringLiteral("2026"), false, QStringLiteral(" \n")).isEmpty, true);
    EXPECT_EQ(VornAiGeneratedStyle::resolve(std::nullopt, std::nullopt, false, QStringLiteral("x")).accessibilityLabel,
              QStringLiteral("AI generated, not reviewed"));
}

class AiCardView : public KitDocumentWindow {
protected:
    AiCardView() : KitDocumentWindow(480, 800) {}
};

TEST_F(AiCardView, FromMarkupWithTheirLabels)
{
    drawDocument(QStringLiteral("::ai-context[model=opus tokens=2400 loaded=true]\nHow much context was available.\n::\n\n"
                                "::ai-generated[model=claude-opus-4 date=2026-02-10 reviewed=true]\nThis analysis suggests growth.\n::\n"));
    auto* context = window->findChild<AiContextBlockView*>();
    ASSERT_NE(context, nullptr);
    EXPECT_EQ(context->objectName(), QStringLiteral("vorndoc.aiContext"));
    // The assertions on pointers end the test before the next line dereferences them.
    ASSERT_NE(context->card()->header(), nullptr);
    QAccessibleInterface* head = QAccessible::queryAccessibleInterface(context->card()->header());
    ASSERT_NE(head, nullptr);
    EXPECT_EQ(head->text(QAccessible::Name), QStringLiteral("AI context, model opus, tokens 2,400, loaded yes"));
    ASSERT_NE(context->card()->note(), nullptr);

    auto* generated = window->findChild<AiGeneratedBlockView*>();
    ASSERT_NE(generated, nullptr);
    EXPECT_EQ(generated->objectName(), QStringLiteral("vorndoc.aiGenerated"));
    QAccessibleInterface* line = QAccessible::queryAccessibleInterface(generated->card()->head());
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->text(QAccessible::Name), QStringLiteral("AI generated, claude-opus-4, 2026-02-10, reviewed"));
    QColor accent = VornTheme::vornSimple().accent;
    // The expected outline scales the accent's own alpha instead of replacing it: an accent at 0.5
    // would give 0.2. The badge, by contrast, is filled with the unscaled accent.
    accent.setAlphaF(accent.alphaF() * 0.4f);
    EXPECT_EQ(generated->card()->outlineColor(), accent);
    EXPECT_EQ(generated->card()->badge()->text(), QStringLiteral("AI"));
    EXPECT_EQ(generated->card()->badge()->fillColor(), VornTheme::vornSimple().accent);

    // The views are looked up afresh after this second draw instead of going through the earlier
    // pointers, so these checks do not depend on the old widgets being kept.
    drawDocument(QStringLiteral("::ai-context\n::\n\n::ai-generated[date=2026]\n::\n"));
    ASSERT_NE(window->findChild<AiContextBlockView*>()->card()->placard(), nullptr);
    EXPECT_EQ(window->findChild<AiContextBlockView*>()->card()->placard()->label(), QStringLiteral("AI context"));
    ASSERT_NE(window->findChild<AiGeneratedBlockView*>()->card()->placard(), nullptr);
    EXPECT_EQ(window->findChild<AiGeneratedBlockView*>()->card()->placard()->detail(), QStringLiteral("no model, no body"));
}

TEST_F(AiCardView, GalleryStatePictures)
{
    grabGalleryStates(Catalog::aiContext(), Catalog::aiContextExampleWidth, false);
    grabGalleryStates(Catalog::aiGenerated(), Catalog::aiGeneratedExampleWidth, false);
}

} // namespace

/*
 * Checks the quote and testimonial blocks, which treat the same kind of text in opposite ways. A
 * quote keeps its words verbatim, line breaks and Markdown marks included, while a testimonial
 * reflows its text and renders the marks. The style tests cover how the attribution line is put
 * together. The document test then measures both blocks in one window and switches the reading
 * style while it is open, and the catalog tests compare states, metrics and printed calls.
 */
#include "CatalogChecks.h"
#include "CardPictures.h"
#include "KitDocumentWindow.h"
#include "VornDocKit/Blocks/Markdown/VornDocProseText.h"
#include "VornDocKit/Blocks/Quote/QuoteBlockView.h"
#include "VornDocKit/Blocks/Quote/VornQuoteCatalog.h"
#include "VornDocKit/Blocks/Testimonial/TestimonialBlockView.h"
#include "VornDocKit/Blocks/Testimonial/VornTestimonialCatalog.h"
#include "VornDocKit/Primitives/VornDocSymbolMark.h"

#include <QAccessible>
#include <QLabel>
#include <gtest/gtest.h>

using namespace VornDocKit;
namespace Catalog = VornDocKit::VornBlockCatalog;
using Reading = VornDocReadingStyle;

namespace {

TEST(QuoteStyle, AttributionAndTheReadingScale)
{
    // The attribution is trimmed and then prefixed with a dash, without looking for one already
    // there, so "— Ada" becomes "— — Ada". Blank, empty and absent names all hide the line.
    const struct {
        std::optional<QString> attribution;
        bool shows;
        QString text;
    } lines[] = {{"  Ada Lovelace\t", true, "— Ada Lovelace"}, {"— Ada", true, "— — Ada"}, {"   ", false, ""},
                 {"", false, ""},                          {std::nullopt, false, ""}};
    for (const auto& l : lines) {
        const VornQuoteStyle style = VornQuoteStyle::resolve(l.attribution, Reading::standard);
        EXPECT_EQ(style.showsAttribution, l.shows);
        EXPECT_EQ(style.attributionText, l.text);
    }
    const VornQuoteStyle standard = VornQuoteStyle::resolve("Ada", Reading::standard);
    // The standard style sets no size of its own, which is different from setting 14 as dorIdu
    // does.
    EXPECT_EQ(standard.bodySize, std::nullopt);
    EXPECT_EQ(standard.bodyLineSpacing, 3);
    EXPECT_TRUE(standard.bodyFont().italic());
    const VornQuoteStyle dorIdu = VornQuoteStyle::resolve("Ada", Reading::dorIdu);
    EXPECT_EQ(dorIdu.bodySize, 14);
    // The reading resolver's own number, 14 × 1.45 − 14 in double precision.
    EXPECT_EQ(dorIdu.bodyLineSpacing, 14 * 1.45 - 14);
    // Exact equality works because both sides go through the same double arithmetic. Rewriting the
    // formula, even to an equal one on paper, could change the last digit.
    EXPECT_EQ(dorIdu.bodyLineSpacing, VornDocReadingResolver::bodyLineSpacing(Reading::dorIdu));
    EXPECT_EQ(dorIdu.bodyFont().pointSizeF(), 14);
    EXPECT_TRUE(dorIdu.bodyFont().italic());
    // Values print with full double precision, so the spacing reads 6.300000000000001 and a
    // rounded 6.3 would not match.
    EXPECT_EQ(galleryValueLines(Catalog::quoteStateValues(dorIdu)),
              (QStringList{"showsAttribution=true", "attributionText=— Ada", "dorIdu=true", "bodySize=14", "bodyLineSpacing=6.300000000000001"}));
}

TEST(TestimonialStyle, EveryCombinationOfTheAttribution)
{
    // The word "at" appears only between a role and a company. Without a role the company follows
    // the name after a comma, and without a name the line starts with whatever comes next. Blank
    // parts count as absent, so "Ada" with a blank role and an empty company is just "— Ada".
    const struct {
        std::optional<QString> author, role, company;
        QString line;
    } lines[] = {
        {"Ada", "Engineer", "Halvory", "— Ada, Engineer at Halvory"},
        {" Ada ", "\tEngineer", std::nullopt, "— Ada, Engineer"},
        {"Ada", std::nullopt, "Halvory", "— Ada, Halvory"},
        {"Ada", "  ", "", "— Ada"},
        {std::nullopt, "Engineer", "Halvory", "— Engineer at Halvory"},
        {std::nullopt, "Engineer", std::nullopt, "— Engineer"},
        {"   ", std::nullopt, "Halvory", "— Halvory"},
        {std::nullopt, std::nullopt, std::nullopt, ""},
    };
    for (const auto& l : lines) {
        const VornTestimonialStyle style = VornTestimonialStyle::resolve(l.author, l.role, l.company);
        EXPECT_EQ(style.attribution, l.line);
        // The flag has to agree with the line: it is true exactly when there is text to draw.
        EXPECT_EQ(style.showsAttribution, !l.line.isEmpty());
    }
}

class QuoteDocument : public KitDocumentWindow {
protected:
    QuoteDocument() : KitDocumentWindow(480, 1200) {}
};

TEST_F(QuoteDocument, QuotesStayVerbatimAndTestimonialsReadAsOne)
{
    // The quote carries marks and a line break that must survive, the first testimonial carries
    // both so that they are seen to be resolved, and the second is empty to show the least that a
    // card draws.
    drawDocument(QStringLiteral("::quote[by=\"  Ada  \"]\n  *Stars* and `ticks`\nkeep their [marks](x).\n::\n\n"
                                "::testimonial[author=\"Ada\" role=\"Engineer\" company=\"Halvory\"]\nThe same doc\nrenders **themed** everywhere.\n::\n\n"
                                "::testimonial\n::\n"));
    const QList<QuoteBlockView*> quotes = renderer->findChildren<QuoteBlockView*>();
    ASSERT_EQ(quotes.size(), 1);
    QuoteBlockView* quote = quotes[0];
    EXPECT_TRUE(quote->contentText()->plainText().contains("*Stars* and `ticks`\nkeep their [marks](x).")) << "no Markdown, line breaks kept";
    EXPECT_EQ(quote->attributionText(), "— Ada");
    // QRect::bottom() is the last row inside the rectangle, so 1 is added to reach the real edge
    // before the gap of 6.
    EXPECT_EQ(quote->attributionRect().top(), quote->contentText()->geometry().bottom() + 1 + 6) << "6 points under the words";
    // The attribution uses a floating-point rectangle, whose bottom is already the true edge, so
    // only the padding of 6 is added.
    EXPECT_EQ(quote->height(), int(quote->attributionRect().bottom()) + 6);
    // A reader meets the words (selectable, so they take focus) and then the attribution.
    QAccessibleInterface* reader = QAccessible::queryAccessibleInterface(quote);
    ASSERT_EQ(reader->childCount(), 2);
    // Compares the interface itself, not just its text: the quote must expose the text widget's
    // own accessible object. The lines after it check that index and parent lead back the same
    // way.
    EXPECT_EQ(reader->child(0), QAccessible::queryAccessibleInterface(quote->contentText()));
    EXPECT_EQ(reader->indexOfChild(reader->child(0)), 0);
    EXPECT_EQ(reader->child(0)->parent(), reader);
    EXPECT_TRUE(reader->child(0)->text(QAccessible::Name).contains("*Stars* and"));
    EXPECT_EQ(reader->child(1)->role(), QAccessible::StaticText);
    EXPECT_EQ(reader->child(1)->text(QAccessible::Name), "— Ada");
    EXPECT_EQ(quote->contentText()->x(), 0) << "no bar and no inset";
    EXPECT_EQ(quote->contentText()->y(), 6);
    EXPECT_EQ(quote->contentText()->style().lineSpacing, 3);
    // Changes the style of an open window. The same quote pointer is read afterwards, so the block
    // has to restyle in place rather than be replaced.
    setVornDocReadingStyle(window.get(), Reading::dorIdu);
    Platform::ViewKit::Testing::settleEvents();
    EXPECT_EQ(quote->contentText()->style().lineSpacing, 14 * 1.45 - 14);
    EXPECT_EQ(quote->contentText()->style().font.pointSizeF(), 14);
    grabOnSchemeGround(*window, "vorndockit-quote", "document-dorIdu");
    // Put back so that the card measurements and the closing picture use the standard style.
    setVornDocReadingStyle(window.get(), Reading::standard);

    const QList<TestimonialBlockView*> testimonials = renderer->findChildren<TestimonialBlockView*>();
    ASSERT_EQ(testimonials.size(), 2);
    EXPECT_EQ(testimonials[0]->quoteText()->plainText(), "The same doc renders themed everywhere.") << "reflowed, bold read";
    // The card is read as a single element with no children. Quote and attribution are joined by a
    // comma and a space, which after the quote's own full stop gives "everywhere., — Ada".
    EXPECT_EQ(QAccessible::queryAccessibleInterface(testimonials[0])->text(QAccessible::Name),
              "The same doc renders themed everywhere., — Ada, Engineer at Halvory");
    EXPECT_EQ(QAccessible::queryAccessibleInterface(testimonials[0])->childCount(), 0);
    EXPECT_EQ(VornTestimonial::markSymbol, "quote.opening");
    // The mark heads the card, the quote under it, the attribution under the quote, all inside the padding.
    VornTestimonial* card = testimonials[0];
    // The card's padding is 16 on each side, and both text rectangles must stay inside what is
    // left.
    const QRect inner = card->rect().adjusted(16, 16, -16, -16);
    EXPECT_EQ(card->markRect().topLeft(), QPointF(16, 16));
    EXPECT_EQ(card->quoteText()->geometry().top(), int(card->markRect().bottom()) + 10);
    // Each gap in the card is 10. The extra 1 is again the step from a QRect's last row to its
    // edge.
    EXPECT_EQ(card->attributionRect().top(), card->quoteText()->geometry().bottom() + 1 + 10);
    EXPECT_TRUE(inner.contains(card->quoteText()->geometry()));
    EXPECT_TRUE(QRectF(inner).contains(card->attributionRect()));
    EXPECT_EQ(card->attributionText(), "— Ada, Engineer at Halvory");
    EXPECT_FALSE(testimonials[1]->markRect().isEmpty()) << "an empty quote still draws its mark";
    // With no author, role or company the attribution takes up no area, and its text is empty
    // rather than a lone dash.
    EXPECT_TRUE(testimonials[1]->attributionRect().isEmpty());
    EXPECT_EQ(testimonials[1]->attributionText(), QString());
    grabOnSchemeGround(*window, "vorndockit-quote", "document");
}

TEST(QuoteCatalog, EntryStatesKnobsAndPrintedCalls)
{
    kitTestApp();
    const VornBlockEntry& entry = Catalog::quote();
    EXPECT_EQ(entry.block, "quote");
    EXPECT_EQ(entry.tier, VornBlockTier::content);
    EXPECT_EQ(entry.codeUsage, HOST_CODE(VornQuote({.content = VornBlockCatalog::corpusQuoteContent(),
                                                    .attribution = VornBlockCatalog::corpusQuoteAttribution()})));
    EXPECT_EQ(entry.knobs->code(VornBlockKnobValues::defaults(entry.knobs->knobs)), entry.codeUsage);
    // The call printed for the dorIdu reading spans several lines, with the continuation indented
    // by four spaces.
    EXPECT_TRUE(Catalog::quoteKnobCode(knobs({}, {{"reading", "dorIdu"}})).contains("\n    "));
    // Two different words mark absence: missing text prints as a long dash, while the missing body
    // size prints as nil.
    expectStateTable(entry, {"showsAttribution", "attributionText", "dorIdu", "bodySize", "bodyLineSpacing"},
                     {{"attributed", {"true", "— " + Catalog::corpusQuoteAttribution(), "false", "nil", "3"}},
                      {"unattributed", {"false", "—", "false", "nil", "3"}},
                      {"a blank attribution draws no line", {"false", "—", "false", "nil", "3"}}});
    EXPECT_EQ(metricWords(entry), (QStringList{"spacing=6 pt", "paddingVertical=6 pt", "leadingInset=0 pt", "accentBarWidth=0 pt", "dorIduBodySize=14 pt"}));
    grabGalleryPictures(entry, Catalog::quoteExampleWidth, true);
    grabMobileAndDesktopCardPictures(entry);
}

TEST(TestimonialCatalog, EntryStatesKnobsAndPrintedCalls)
{
    kitTestApp();
    const VornBlockEntry& entry = Catalog::testimonial();
    EXPECT_EQ(entry.block, "testimonial");
    EXPECT_EQ(entry.codeUsage,
              HOST_CODE(VornTestimonial({.text = "The same doc renders themed everywhere.", .author = "Ada", .role = "Engineer", .company = "Halvory"})));
    EXPECT_EQ(entry.knobs->code(VornBlockKnobValues::defaults(entry.knobs->knobs)), entry.codeUsage);
    // Only the company is switched on, and the printed call then leaves out author and role, so a
    // knob that is not named counts as off. The defaults checked above print all three.
    EXPECT_EQ(Catalog::testimonialKnobCode(knobs({{"company", true}})),
              HOST_CODE(VornTestimonial({.text = "The same doc renders themed everywhere.", .company = "Halvory"})));
    // These rows repeat combinations from the style test through the catalog, so a change to the
    // joining rules has to be made in both tables.
    expectStateTable(entry, {"attribution", "showsAttribution"},
                     {{"author, role and company", {"— Ada, Engineer at Halvory", "true"}},
                      {"author and role", {"— Ada, Engineer", "true"}},
                      {"author and company", {"— Ada, Halvory", "true"}},
                      {"author only", {"— Ada", "true"}},
                      {"role and company, no name", {"— Engineer at Halvory", "true"}},
                      {"quote alone", {"—", "false"}}});
    grabGalleryPictures(entry, Catalog::testimonialExampleWidth, false);
    grabMobileAndDesktopCardPictures(entry);
}

} // namespace

/*
 * Checks the product card from its word and price rules, through the rule that decides whether the
 * button can be pressed, to the drawn card and its catalog entry. The style trims and judges the
 * authored texts; the view lays the results out as parts that tests look up by kind, as texts or
 * rectangles. One long document test draws seven cards and presses them: a site path reaches the
 * shared navigator, a web address reaches the link service, which a recorder replaces. The catalog
 * test then holds knobs, states and printed calls to the same card.
 */
#include "CatalogChecks.h"
#include "CardPictures.h"
#include "KitDocumentWindow.h"
#include "Platform/ViewKit/RecordingLinkService.h"
#include "VornDocKit/Blocks/Hero/VornHero.h"
#include "VornDocKit/Blocks/Markdown/VornDocProseText.h"
#include "VornDocKit/Blocks/ProductCard/ProductCardBlockView.h"
#include "VornDocKit/Blocks/ProductCard/VornProductCardCatalog.h"
#include "VornDocKit/Primitives/VornDocChip.h"
#include "VornDocKit/Primitives/VornDocNavigator.h"

#include <QAccessible>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

using namespace VornDocKit;
namespace Catalog = VornDocKit::VornBlockCatalog;
using Tint = VornProductCardStyle::BadgeTint;
using Word = VornDocColorWord;

namespace {

TEST(ProductCardStyle, BadgeWordsPriceAndCurrency)
{
    struct Case {
        std::optional<QString> badgeColor;
        Tint tint;
    };
    // Words are trimmed and matched without case, and synonyms share a colour: grey and muted are
    // both gray. An unknown, empty or absent word keeps the accent, so a badge is tinted even when
    // its colour can't be read.
    const Case words[] = {
        {"grey", Tint::of(Word::gray)},     {" Muted\t", Tint::of(Word::gray)},  {"danger", Tint::of(Word::red)},
        {"ERROR", Tint::of(Word::red)},     {"warning", Tint::of(Word::orange)}, {"warn", Tint::of(Word::orange)},
        {"success", Tint::of(Word::green)}, {"info", Tint::of(Word::blue)},      {"purple", Tint::of(Word::purple)},
        {"chartreuse", Tint::accent()},     {std::nullopt, Tint::accent()},      {"", Tint::accent()},
    };
    for (const Case& c : words) {
        // The arguments run subtitle, badge, badge colour, price, currency, prose, feature count
        // and button label.
        const auto style = VornProductCardStyle::resolve({}, "Popular", c.badgeColor, {}, {}, {}, 0, {});
        EXPECT_EQ(style.badgeTint, c.tint) << c.badgeColor.value_or("(none)").toStdString();
    }
    EXPECT_EQ(Tint::accent().name(), "accent");
    EXPECT_EQ(Tint::of(Word::green).name(), "green");

    struct Money {
        std::optional<QString> price, currency;
        bool showsPrice, showsCurrency;
        QString label;
    };
    // The price decides: without one, the currency isn't shown and the label is empty. The code is
    // trimmed and upper-cased, so " usd" joins "$12/seat" as "$12/seat USD", and a blank code
    // leaves the price alone.
    const Money money[] = {
        {"$12/seat", "USD", true, true, "$12/seat USD"},
        {"  $12/seat  ", " usd\t", true, true, "$12/seat USD"},
        {"   ", "USD", false, false, ""},
        {std::nullopt, "USD", false, false, ""},
        {"Custom", std::nullopt, true, false, "Custom"},
        {"Custom", "  ", true, false, "Custom"},
    };
    for (const Money& m : money) {
        const auto style = VornProductCardStyle::resolve({}, {}, {}, m.price, m.currency, {}, 0, {});
        EXPECT_EQ(style.showsPrice, m.showsPrice) << m.price.value_or("(none)").toStdString();
        EXPECT_EQ(style.showsCurrency, m.showsCurrency);
        EXPECT_EQ(style.priceLabel(), m.label);
    }
    // A code without a price is kept, upper-cased, but never drawn.
    EXPECT_EQ(VornProductCardStyle::resolve({}, {}, {}, {}, " eur ", {}, 0, {}).currency, "EUR");

    // Texts made only of blanks count as absent, newlines included, and a negative feature count
    // is raised to 0.
    const auto blanks = VornProductCardStyle::resolve(" \t", "  ", {}, {}, {}, "\n\n", -3, " ");
    EXPECT_FALSE(blanks.showsSubtitle);
    EXPECT_FALSE(blanks.showsBadge);
    EXPECT_FALSE(blanks.showsProse);
    EXPECT_EQ(blanks.featureCount, 0);
    EXPECT_FALSE(blanks.showsCta);
}

TEST(ProductCardAdapter, TheButtonNeedsALabelAndALink)
{
    struct Case {
        std::optional<QString> label, href, pressable;
    };
    // Only an absent or empty text fails here. Blanks pass on both sides and the label comes back
    // untrimmed, so a link of three blanks still gives a pressable Start, and a label of two
    // blanks comes back as two blanks.
    const Case cases[] = {
        {"Start", "/pricing/pro", "Start"}, {"Start", "   ", "Start"},          {"Start", std::nullopt, std::nullopt},
        {"Start", "", std::nullopt},        {std::nullopt, "/x", std::nullopt}, {"", "/x", std::nullopt},
        {"  ", "/x", "  "},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ProductCardBlockView::pressableLabel(c.label, c.href), c.pressable) << c.href.value_or("(none)").toStdString();
}

class ProductCardDocument : public KitDocumentWindow {
protected:
    ProductCardDocument() : KitDocumentWindow(520, 2400) {}
};

TEST_F(ProductCardDocument, EveryPartItsHintAndItsPress)
{
    // Recorder and spy must be in place before the first press. The scoped object puts the
    // recorder where links are opened, and the spy counts what the shared navigator is asked for.
    auto recording = std::make_shared<Platform::ViewKit::RecordingLinkService>();
    Platform::ViewKit::ScopedLinkService scoped(recording);
    QSignalSpy navigations(&VornDocNavigator::shared(), &VornDocNavigator::navigate);
    // The first card's heading becomes the title, the line right under it the subtitle, the next
    // paragraph the prose and the list the features. The others each hold one case: a web link, a
    // link of blanks, a script, a link without a label, a title with tags, and links inside the
    // text.
    drawDocument(QStringLiteral(
        "::product-card[badge=\"Popular\" badge-color=green price=\"$12/seat\" currency=usd cta-label=\"Start free trial\" "
        "cta-href=\"/pricing/pro\"]\n## Vorn Pro\nFor growing teams\n\nBilled **monthly**.\n\n- Unlimited workspaces\n- Same\n- Same\n::\n\n"
        "::product-card[title=\"Web\" cta-label=\"Docs\" cta-href=\"https://vorn.test/docs\"]\n::\n\n"
        "::product-card[title=\"Blank link\" cta-label=\"Nothing\" cta-href=\"   \"]\n::\n\n"
        "::product-card[title=\"Script\" cta-label=\"Run\" cta-href=\"javascript:alert(1)\"]\n::\n\n"
        "::product-card[title=\"Hint only\" cta-href=\"/later\"]\n::\n\n"
        "::product-card[title=\"<b>Free</b>\"]\n::\n\n"
        "::product-card[title=\"Links\"]\nSee the [terms](/terms).\n\n- Read [more](https://vorn.test/more)\n::\n"));
    const QList<ProductCardBlockView*> cards = renderer->findChildren<ProductCardBlockView*>();
    ASSERT_EQ(cards.size(), 7);
    ProductCardBlockView* pro = cards[0];
    using Part = VornProductCard::Part;
    EXPECT_EQ(pro->partTexts(Part::title), QStringList{"Vorn Pro"});
    EXPECT_EQ(pro->partTexts(Part::subtitle), QStringList{"For growing teams"});
    EXPECT_EQ(pro->partTexts(Part::badge), QStringList{"Popular"});
    EXPECT_EQ(pro->partTexts(Part::price), QStringList{"$12/seat USD"});
    EXPECT_EQ(pro->partTexts(Part::prose), QStringList{"Billed monthly."});
    // Equal lines both show, each beside its mark.
    EXPECT_EQ(pro->partTexts(Part::feature), (QStringList{"Unlimited workspaces", "Same", "Same"}));
    ASSERT_EQ(pro->partRects(Part::featureMark).size(), 3);
    ASSERT_EQ(pro->partRects(Part::cta).size(), 1);
    // The 32 is the 16-point padding on both sides.
    EXPECT_EQ(pro->partRects(Part::cta)[0].width(), pro->width() - 32) << "the action spans the card inside its padding";
    EXPECT_LT(pro->partRects(Part::badge)[0].right(), pro->width() - 15) << "the badge sits in the trailing corner";
    EXPECT_GE(pro->partRects(Part::badge)[0].left() - pro->partRects(Part::title)[0].right(), 8);
    // A screen reader meets the parts in order, the price as one element and the action as a button.
    QAccessibleInterface* card = QAccessible::queryAccessibleInterface(pro);
    QStringList read;
    for (int i = 0; i < card->childCount(); ++i)
        read << QStringLiteral("%1:%2").arg(card->child(i)->role() == QAccessible::Button ? "button" : "text", card->child(i)->text(QAccessible::Name));
    // The feature marks have no entry of their own, so a feature is read as its words alone.
    EXPECT_EQ(read, (QStringList{"text:Vorn Pro", "text:For growing teams", "text:Popular", "text:$12/seat USD", "text:Billed monthly.",
                                 "text:Unlimited workspaces", "text:Same", "text:Same", "button:Start free trial"}));
    EXPECT_EQ(card->text(QAccessible::Description), "Navigates to /pricing/pro");

    // The badge's ground is green at 0.15 over the card.
    {
        const QImage image = pro->grab().toImage();
        const QRectF badge = pro->partRects(Part::badge)[0];
        // Half the badge's height in from the left, plus one, gets past the rounded end, and one
        // point down stays above the letters, so the pixel there is the fill alone.
        const QPoint inside = (badge.topLeft() + QPointF(badge.height() / 2 + 1, 1)).toPoint();
        const QColor ground = pro->fillColor();
        const QColor green = VornDocColorWords::color(Word::green, Platform::ViewKit::Scheme::light);
        const QColor seen = image.pixelColor(inside * image.devicePixelRatio());
        // At 0.15 a channel of 0 over a ground of 255 gives 216.75, rounded to 217.
        const auto blend = [](double a, double b) { return int(std::lround(a * 0.15 + b * 0.85)); };
        EXPECT_NEAR(seen.red(), blend(green.red(), ground.red()), 3);
        EXPECT_NEAR(seen.green(), blend(green.green(), ground.green()), 3);
        EXPECT_NEAR(seen.blue(), blend(green.blue(), ground.blue()), 3);
    }

    // A site path reads as navigating, a web address as opening. Blanks and a script give no hint,
    // but a link without a label keeps one, though its card draws no button.
    const QStringList hints{"Navigates to /pricing/pro", "Opens https://vorn.test/docs", "", "", "Navigates to /later", "", ""};
    for (qsizetype i = 0; i < cards.size(); ++i)
        EXPECT_EQ(QAccessible::queryAccessibleInterface(cards[i])->text(QAccessible::Description), hints[i]) << i;
    EXPECT_EQ(cards[2]->partRects(Part::cta).size(), 1) << "an href of blanks still shows the button";
    EXPECT_TRUE(cards[4]->partRects(Part::cta).isEmpty()) << "a link without a label draws no button";
    EXPECT_EQ(cards[5]->partTexts(Part::title), QStringList{"<b>Free</b>"}) << "tags are words";
    EXPECT_TRUE(cards[5]->partRects(Part::price).isEmpty());
    EXPECT_TRUE(cards[5]->partRects(Part::cta).isEmpty());

    // The click is aimed six points inside the button's top left corner; cards without a button
    // are skipped, as their list of rectangles has nothing at 0.
    for (ProductCardBlockView* each : cards)
        if (!each->partRects(Part::cta).isEmpty()) QTest::mouseClick(each, Qt::LeftButton, {}, each->partRects(Part::cta)[0].topLeft().toPoint() + QPoint(6, 6));
    // Events are settled before counting, so a press handled late is still seen.
    Platform::ViewKit::Testing::settleEvents();
    ASSERT_EQ(navigations.size(), 1);
    EXPECT_EQ(navigations[0][0].toString(), "/pricing/pro");
    EXPECT_EQ(recording->opened, QList<QUrl>{QUrl("https://vorn.test/docs")}) << "the script and the blanks stay inert";

    // A link in the prose or a feature is a part of its own: read as a link, pressed through the link rule.
    ProductCardBlockView* links = cards[6];
    // Prose and features share one kind of link part, listed in reading order, so the feature's
    // link is the second.
    EXPECT_EQ(links->partTexts(Part::proseLink), (QStringList{"terms", "more"}));
    QAccessibleInterface* linked = QAccessible::queryAccessibleInterface(links);
    QStringList roles;
    for (int i = 0; i < linked->childCount(); ++i)
        if (linked->child(i)->role() == QAccessible::Link) roles << linked->child(i)->text(QAccessible::Name);
    EXPECT_EQ(roles, (QStringList{"terms", "more"}));
    const QList<QRectF> anchors = links->partRects(Part::proseLink);
    EXPECT_TRUE(links->partRects(Part::prose)[0].contains(anchors[0])) << "the link lies on its words";
    // Both logs still hold the earlier presses, so the new entries are the second in each: index 1
    // of the navigations and index 1 of the opened addresses.
    QTest::mouseClick(links, Qt::LeftButton, {}, anchors[0].center().toPoint());
    QTest::mouseClick(links, Qt::LeftButton, {}, anchors[1].center().toPoint());
    Platform::ViewKit::Testing::settleEvents();
    ASSERT_EQ(navigations.size(), 2);
    EXPECT_EQ(navigations[1][0].toString(), "/terms");
    EXPECT_EQ(recording->opened.value(1), QUrl("https://vorn.test/more"));

    grabOnSchemeGround(*window, "vorndockit-product-card", "document");
}

TEST(ProductCardCatalog, EntryStatesKnobsAndPrintedCalls)
{
    kitTestApp();
    const VornBlockEntry& entry = Catalog::productCard();
    EXPECT_EQ(entry.block, "product-card");
    EXPECT_EQ(entry.folder, "Blocks/ProductCard");
    EXPECT_EQ(entry.tier, VornBlockTier::site);
    EXPECT_EQ(entry.glyph, "package");
    EXPECT_EQ(entry.summary, QString::fromUtf8("The product card — a titled tier card: head, a badge tinted by its own word, the price with "
                                               "its currency, prose, checked features and one full-width action."));
    // The default usage carries no price, and its features come as a call to the corpus function
    // rather than as a written list.
    EXPECT_EQ(entry.codeUsage,
              HOST_CODE(VornProductCard({.title = "Vorn Pro", .subtitle = "For growing teams", .badge = "Popular", .badgeColor = "green",
                                         .prose = "Everything in Free, plus unlimited workspaces and priority Dyra.",
                                         .features = VornBlockCatalog::corpusProductCardFeatures(), .ctaLabel = "Start free trial"})));
    EXPECT_EQ(entry.examples[3].code, HOST_CODE(VornProductCard({.title = "Free"})));
    ASSERT_TRUE(entry.knobs);
    const VornBlockKnobValues defaults = VornBlockKnobValues::defaults(entry.knobs->knobs);
    EXPECT_EQ(entry.knobs->code(defaults), entry.codeUsage) << "the default knobs draw the corpus card";

    const QStringList names{"showsSubtitle", "showsBadge", "badgeTint", "showsPrice", "showsCurrency",
                            "priceLabel",    "showsProse", "featureCount", "showsCta"};
    // The tint stays at accent even where there is no badge, and an empty price label prints as a
    // dash. In the third state the currency is authored, yet nothing of it shows.
    expectStateTable(entry, names,
                     {{"everything authored", {"true", "true", "green", "true", "true", "$12/seat USD", "true", "3", "true"}},
                      {"an unknown colour word is the accent", {"false", "true", "accent", "false", "false", "—", "false", "0", "false"}},
                      {"a currency with no price draws nothing", {"false", "false", "accent", "false", "false", "—", "false", "0", "false"}},
                      {"a title alone", {"false", "false", "accent", "false", "false", "—", "false", "0", "false"}}});

    // The badge knob off drops the word whatever the pick; "none" leaves the badge in the accent.
    const auto props = [](QMap<QString, bool> toggles, QString word) {
        return Catalog::productCardKnobProps(knobs(std::move(toggles), {{"badgeColor", std::move(word)}}));
    };
    EXPECT_EQ(props({{"badge", false}}, "purple").badgeColor, std::nullopt);
    EXPECT_EQ(props({{"badge", true}}, "none").badge, "Popular");
    EXPECT_EQ(props({{"badge", true}}, "none").badgeColor, std::nullopt);
    // A single price toggle sets the amount and its currency together.
    const auto priced = props({{"price", true}}, "green");
    EXPECT_EQ(priced.price, "$12/seat");
    EXPECT_EQ(priced.currency, "USD");
    // Toggles not given count as off, so the button label is absent.
    EXPECT_EQ(props({}, "green").ctaLabel, std::nullopt);
    // The badge toggle is missing and so off: the picked green leaves no trace in the printed
    // call, neither as badge nor as colour.
    EXPECT_EQ(Catalog::productCardKnobCode(knobs({{"price", true}}, {{"badgeColor", "green"}})),
              HOST_CODE(VornProductCard({.title = "Vorn Pro", .price = "$12/seat", .currency = "USD",
                                         .prose = "Everything in Free, plus unlimited workspaces and priority Dyra.",
                                         .features = VornBlockCatalog::corpusProductCardFeatures()})));
    EXPECT_EQ(metricWords(entry).first(), "padding=16 pt");
    // Metrics are read by position, so one added ahead of the fill opacity moves its index.
    EXPECT_EQ(metricWords(entry)[6], "badgeFillOpacity=0.15 alpha");

    grabGalleryPictures(entry, Catalog::productCardExampleWidth, true);
    grabMobileAndDesktopCardPictures(entry);
}

} // namespace

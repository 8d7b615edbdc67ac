/*
 * Checks the carousel at three levels: plain slide data resolved into cards, markup drawn as
 * widgets with pictures from a local server, and the gallery entry that shows off the block. The
 * style test needs no window, since it compares only the resolved cards, counts and labels. The
 * document tests set any site base first, draw the markup, find the carousel widgets under the
 * renderer, then wait for pictures to load or fail before judging them. The gallery test compares
 * printed host code, state rows and knob results with fixed expectations.
 */
#include "CatalogChecks.h"
#include "GalleryPictures.h"
#include "KitDocumentWindow.h"
#include "LoopbackImageServer.h"
#include "PictureBytes.h"
#include "VornDocKit/Blocks/Carousel/CarouselBlockView.h"
#include "VornDocKit/Blocks/Carousel/VornCarouselCatalog.h"
#include "VornDocKit/Blocks/HeadingBlockView.h"
#include "VornDocKit/Blocks/Markdown/MarkdownBlockView.h"
#include "VornDocKit/Images/ThumbnailImage.h"
#include "VornDocKit/Primitives/VornDocChromeEmptyState.h"

#include <QAccessible>
#include <QTest>
#include <gtest/gtest.h>

#include <algorithm>

using namespace VornDocKit;
namespace Catalog = VornDocKit::VornBlockCatalog;

namespace {

// Title, image and alt default to nullopt, so a case can tell an absent field from a blank one
// such as " ". Resolving is expected to treat both alike.
VornCarouselSlide slide(std::optional<QString> title, QString body, std::optional<QString> image = std::nullopt, std::optional<QString> alt = std::nullopt)
{
    return {std::move(title), std::move(body), std::move(image), std::move(alt)};
}

TEST(CarouselStyle, KeptCardsTheirNumbersAndWhatTheyRead)
{
    struct Case {
        const char* name;
        QList<VornCarouselSlide> slides;
        // Holds one label per kept card, also for cards without a picture, so its length doubles
        // as the expected card count and an empty list means an empty carousel.
        QStringList pictureReads;  // per kept card
        int images;
        QString reads;
    };
    // A card's label comes from its alt, then its title, then its number. In "ragged" the blank
    // middle slide is dropped before numbering, so the third slide gets index 1 and reads "Slide
    // 2". The carousel's own label joins only the titles, giving "One", and falls back to a count
    // such as "1 slides" when no card has a title.
    const Case cases[] = {
        {"none", {}, {}, 0, ""},
        {"only blanks", {slide(std::nullopt, ""), slide(" ", "")}, {}, 0, ""},
        {"the corpus", {slide("One", "The first slide.", "/assets/img/one.webp", "One"), slide("Two", "The second slide.")}, {"One", "Two"}, 1, "One, Two"},
        {"ragged", {slide("  One ", " The first slide. "), slide("   ", "  "), slide(std::nullopt, "", "/assets/img/two.webp")}, {"One", "Slide 2"}, 1, "One"},
        {"one untitled picture", {slide(std::nullopt, "", "/assets/img/two.webp")}, {"Slide 1"}, 1, "1 slides"},
        {"alt alone is dropped", {slide(std::nullopt, " \n", std::nullopt, "A picture")}, {}, 0, ""},
        {"blank alt falls to the title", {slide("Two", "", "/a.png", "  ")}, {"Two"}, 1, "Two"},
        {"alt wins over the title", {slide("Two", "", "/a.png", " Stage ")}, {"Stage"}, 1, "Two"},
        {"blank picture source", {slide(std::nullopt, "Body only", " \t")}, {"Slide 1"}, 0, "1 slides"},
    };
    for (const Case& c : cases) {
        const VornCarouselStyle style = VornCarouselStyle::resolve(c.slides);
        QStringList reads;
        for (const VornCarouselCard& card : style.cards) reads << card.accessibilityLabel;
        EXPECT_EQ(reads, c.pictureReads) << c.name;
        EXPECT_EQ(style.imageCount, c.images) << c.name;
        EXPECT_EQ(style.accessibilityLabel, c.reads) << c.name;
        EXPECT_EQ(style.isEmpty, c.pictureReads.isEmpty()) << c.name;
        // Indexes count kept cards, not source slides, so a dropped slide leaves no gap.
        for (qsizetype i = 0; i < style.cards.size(); ++i) EXPECT_EQ(style.cards[i].index, i) << c.name << " numbered densely";
    }
    const QList<VornCarouselCard> ragged = VornCarouselStyle::cardsOf({slide("  One ", " The first slide. "), slide(std::nullopt, "", " /x.png ")});
    EXPECT_EQ(ragged[0].title, "One");
    EXPECT_EQ(ragged[0].body, "The first slide.");
    EXPECT_EQ(ragged[1].image, "/x.png");
    EXPECT_FALSE(ragged[1].hasTitle());
    EXPECT_FALSE(ragged[1].hasBody());
    // The index is zero-based and the spoken number is one-based: 6 reads "Slide 7".
    EXPECT_EQ(VornCarouselStyle::accessibilityLabelOf(std::nullopt, std::nullopt, 6), "Slide 7");
}

class CarouselDocument : public KitDocumentWindow {
protected:
    CarouselDocument() : KitDocumentWindow(520, 2400) {}
};

TEST_F(CarouselDocument, CardsFromMarkupWithPicturesFromTheSite)
{
    LoopbackImageServer server;
    int stalled = 0;
    // The path's ending picks the answer: one picture stalls, one is a 404, and the rest get a 320
    // by 180 PNG. The script refers to locals of this test by reference, so it must not be called
    // after they are gone.
    server.script = [&](const QByteArray& path) {
        if (path.endsWith("stall.png")) {
            ++stalled;
            return LoopbackAnswer{200, "image/png", png(64, 36), {}, true};
        }
        if (path.endsWith("gone.png")) return LoopbackAnswer{404, "text/plain", "gone"};
        return LoopbackAnswer{200, "image/png", png(320, 180, QColor(0x3a, 0x6e, 0xa5))};
    };
    VornDocEnvironment environment = VornDocEnvironment::of(window.get());
    // Set before the document is drawn, as the pictures' addresses depend on it. The closing slash
    // matters under the usual URL rules: "carousel/stall.png" against "/site/" stays under /site/,
    // while against "/site" it would replace that last segment.
    environment.vornDocSiteBase = server.url(QStringLiteral("/site/"));
    VornDocEnvironment::set(window.get(), environment);
    // Four slides cover the picture cases: a path with alt, no picture, a relative path with only
    // a title, and a full URL with neither title nor body. The second carousel has no slides and
    // must draw its placard.
    drawDocument(QStringLiteral("::carousel[id=\"tour\"]\n:::slide[image=\"/carousel/one.png\" alt=\"One\"]\n### One\nThe *first* slide.\n:::\n"
                                ":::slide\n### Two\nThe second slide.\n:::\n"
                                ":::slide[image=\"carousel/stall.png\"]\n### Waiting\n:::\n"
                                ":::slide[image=\"%1\"]\n:::\n::\n\n"
                                "::carousel\n::\n")
                     .arg(server.url(QStringLiteral("/carousel/gone.png")).toString()));
    const QList<CarouselBlockView*> shown = renderer->findChildren<CarouselBlockView*>();
    // Fatal on a wrong count, because the lines below index into the list.
    ASSERT_EQ(shown.size(), 2);
    CarouselBlockView* tour = shown[0];
    ASSERT_EQ(tour->cards().size(), 4);
    EXPECT_EQ(QAccessible::queryAccessibleInterface(tour)->text(QAccessible::Name), "One, Two, Waiting");
    EXPECT_EQ(QAccessible::queryAccessibleInterface(tour)->role(), QAccessible::Grouping);
    const QStringList reads{"One", "", "Waiting", "Slide 4"};
    for (qsizetype i = 0; i < tour->cards().size(); ++i) {
        VornCarouselCardView* card = tour->cards()[i];
        // An empty entry stands for a slide without a picture, which must have no frame at all
        // rather than an empty one.
        if (reads[i].isEmpty()) {
            EXPECT_EQ(card->imageFrame(), nullptr) << "a text slide draws no frame";
            continue;
        }
        ASSERT_NE(card->imageFrame(), nullptr) << i;
        EXPECT_EQ(QAccessible::queryAccessibleInterface(card->imageFrame())->text(QAccessible::Name), reads[i]);
        EXPECT_EQ(QAccessible::queryAccessibleInterface(card->imageFrame())->role(), QAccessible::Graphic);
    }
    EXPECT_EQ(tour->cards()[0]->heading()->level(), 3);
    EXPECT_EQ(tour->cards()[0]->heading()->text(), "One");
    EXPECT_EQ(tour->cards()[3]->heading(), nullptr);
    EXPECT_EQ(tour->cards()[3]->body(), nullptr);

    // Allows one pixel of rounding: a frame 400 wide may be 224 to 226 high around the exact 225.
    // Cards without a frame are skipped. It is run again after loading, so a picture's arrival or
    // failure may not shift the layout.
    const auto frameHeld = [&] {
        for (VornCarouselCardView* card : tour->cards())
            if (VornCarouselImageFrame* frame = card->imageFrame(); frame && std::abs(frame->height() - frame->width() * 9.0 / 16) > 1) return false;
        return true;
    };
    EXPECT_TRUE(frameHeld()) << "16:9 before anything arrived";
    // qWaitFor processes events while it waits and returns once the condition holds, so 20 seconds
    // is a ceiling and not a delay.
    ASSERT_TRUE(QTest::qWaitFor([&] { return tour->cards()[0]->imageFrame()->image()->image().has_value(); }, 20'000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return tour->cards()[3]->imageFrame()->image()->failed(); }, 20'000)) << "404";
    EXPECT_TRUE(tour->cards()[2]->imageFrame()->image()->loading()) << "the stalled picture is still on its way";
    EXPECT_TRUE(frameHeld()) << "16:9 loaded, failed and stalled";
    EXPECT_EQ(tour->cards()[0]->imageFrame()->width(), tour->cards()[0]->width() - 24);
    // Covers whatever the server recorded, the failed picture's request included. The any_of check
    // further down keeps this loop from passing on an empty list.
    for (const LoopbackRequest& request : server.requests) {
        EXPECT_FALSE(request.headers.contains("cookie")) << request.path.toStdString();
        EXPECT_FALSE(request.headers.contains("authorization")) << request.path.toStdString();
    }
    EXPECT_TRUE(std::any_of(server.requests.begin(), server.requests.end(), [](const LoopbackRequest& r) { return r.path.endsWith("/carousel/one.png"); }))
        << "the picture's path resolves under the site";

    ASSERT_NE(shown[1]->placard(), nullptr);
    EXPECT_EQ(shown[1]->placard()->icon(), "photo.on.rectangle");
    EXPECT_EQ(shown[1]->placard()->label(), "Carousel");
    EXPECT_EQ(shown[1]->placard()->detail(), "no slides");
    EXPECT_TRUE(shown[1]->cards().isEmpty());
    grabOnSchemeGround(*window, "vorndockit-carousel", "document");
}

TEST_F(CarouselDocument, ARelativePictureWithoutASiteBaseAsksNobody)
{
    LoopbackImageServer server;
    // The server is here only to record a request if one is made; no address of it appears in the
    // markup.
    server.script = [](const QByteArray&) { return LoopbackAnswer{}; };
    drawDocument(QStringLiteral("::carousel\n:::slide[image=\"carousel/relative.png\"]\n### Here\n:::\n::\n"));
    auto* carousel = renderer->findChild<CarouselBlockView*>();
    ASSERT_NE(carousel, nullptr);
    VornCarouselImageFrame* frame = carousel->cards().value(0)->imageFrame();
    ASSERT_NE(frame, nullptr);
    // With no site base a relative path has no absolute address, so the url stays nullopt instead
    // of becoming a guess.
    EXPECT_EQ(frame->image()->url(), std::nullopt);
    EXPECT_NEAR(frame->height(), frame->width() * 9.0 / 16, 1) << "the frame is drawn all the same";
    EXPECT_TRUE(server.requests.isEmpty());
}

TEST(CarouselGallery, TheEntry)
{
    // This test has no window fixture, and Qt needs an application object before the QWidget below
    // is built.
    kitTestApp();
    const VornBlockEntry& entry = Catalog::carousel();
    EXPECT_EQ(entry.glyph, "images");
    EXPECT_EQ(entry.codeUsage, HOST_CODE(VornCarousel({.slides = VornBlockCatalog::carouselSlides()})));
    EXPECT_EQ(entry.examples[2].code, HOST_CODE(VornCarousel()));
    EXPECT_EQ(entry.vornUsage.count(u'\n'), 9);
    // Each row lists its values in the order of these column names. In the second row the first
    // title is "One" while the first picture reads "Slide 2", because that picture sits on the
    // second kept card.
    expectStateTable(entry, {"cards", "images", "first", "firstImageReads", "isEmpty", "reads"},
                     {{"two slides, one image", {"2", "1", "One", "One", "false", "One, Two"}},
                      {"blank slides are dropped, the rest trimmed", {"2", "1", "One", "Slide 2", "false", "One"}},
                      {"no title, no alt — the image reads \"Slide 1\"", {"1", "1", "—", "Slide 1", "false", "1 slides"}},
                      {"only blanks — the placard arm", {"0", "0", "—", "—", "true", "—"}}});
    EXPECT_EQ(metricWords(entry).size(), 8);
    EXPECT_EQ(metricWords(entry)[7], "titleLevel=3 level");

    const VornBlockKnobs& panel = *entry.knobs;
    // An untouched panel must print the same code as the entry's usage sample.
    EXPECT_EQ(panel.code(VornBlockKnobValues::defaults(panel.knobs)), entry.codeUsage);
    // Only "titles" is given, so "images" counts as off. The expected call may span lines because
    // the preprocessor turns each run of whitespace between tokens into one space when it makes
    // the text.
    EXPECT_EQ(panel.code(knobs({{"titles", true}})),
              HOST_CODE(VornCarousel({.slides = {VornCarouselSlide({.title = "One", .body = "The first slide."}),
                                                 VornCarouselSlide({.title = "Two", .body = "The second slide."})}})));
    EXPECT_EQ(panel.code(knobs({{"images", true}, {"titles", false}})),
              HOST_CODE(VornCarousel({.slides = {VornCarouselSlide({.body = "The first slide.", .image = "/assets/img/one.webp", .alt = "One"}),
                                                 VornCarouselSlide({.body = "The second slide."})}})));
    // Declared before the unique_ptr so that it is destroyed after it. A child widget deleted
    // first leaves its parent's list; in the other order the parent would delete the child and the
    // pointer would delete it again.
    QWidget host;
    std::unique_ptr<QWidget> bare(panel.view({}, &host));
    auto* plain = static_cast<VornCarousel*>(bare.get());
    ASSERT_EQ(plain->cards().size(), 2);
    // With no knobs set both toggles are off, which leaves two cards of body text and not an empty
    // carousel.
    for (VornCarouselCardView* card : plain->cards()) {
        EXPECT_EQ(card->imageFrame(), nullptr);
        EXPECT_EQ(card->heading(), nullptr);
        EXPECT_NE(card->body(), nullptr);
    }
    // The gallery's pictures are relative to no site: their frames hold the placeholder and ask nobody.
    grabGalleryPictures(entry, Catalog::carouselExampleWidth, false);
}

} // namespace

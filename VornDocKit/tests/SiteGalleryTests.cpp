/*
 * Checks the gallery's catalog entries for the hero, banner, call to action, footer and hero image
 * against literal expectations, and parses the markup sample of these and of features to see that
 * it yields the right block kind. Each entry test follows much the same path: usage and example
 * code first, then the table of states, then the code the knob panel produces for chosen values,
 * and last the gallery pictures. Expected lists are compared by position, so reordering an entry's
 * states or examples means changing the lists and indices here too. The image cache, the image
 * data provider and the animation clock are reached through static calls and outlast a single
 * test, so tests clear or restore them around their own use.
 */
#include "CatalogChecks.h"
#include "GalleryPictures.h"
#include "PictureBytes.h"
#include "UsageSamples.h"
#include "VornDocKit/Blocks/Hero/HeroBlockView.h"
#include "Platform/ViewKit/AnimationClock.h"
#include "VornDocKit/Blocks/Banner/VornBannerCatalog.h"
#include "VornDocKit/Blocks/Cta/VornCtaCatalog.h"
#include "VornDocKit/Blocks/Features/VornFeaturesCatalog.h"
#include "VornDocKit/Blocks/Footer/VornFooterCatalog.h"
#include "VornDocKit/Blocks/Hero/VornHeroCatalog.h"
#include "VornDocKit/Blocks/HeroImage/VornHeroImageCatalog.h"
#include "VornDocKit/Images/BoundedImageCache.h"
#include "VornDocKit/Images/ImageURLResolver.h"
#include "VornDocKit/Images/VornImageFetch.h"

#include <QTest>
#include <gtest/gtest.h>

using namespace VornDocKit;
namespace Catalog = VornDocKit::VornBlockCatalog;

namespace {

// The hero's sample picture, answered in memory: no test reaches the network.
class SampleImages {
public:
    // The cache is emptied before the provider is set, so a picture kept from an earlier test
    // cannot answer in place of this provider.
    SampleImages()
    {
        VornRemoteImageCache::shared().removeAll();
        // The lambda is a coroutine that captures nothing and takes the address by value, so a
        // fetch that is still suspended holds all it needs in its own frame. An address other than
        // the knob image's ends in a transport error instead of a real request.
        VornDocKitConfiguration::imageDataProvider() = [](QUrl url) -> QCoro::Task<QByteArray> {
            if (url.toString() != Catalog::heroKnobImage) throw VornImageTransportError(QStringLiteral("no network in tests"));
            co_return png(640, 240, QColor(0x3a, 0x6e, 0xa5));
        };
    }
    // The provider is a process-wide setting, so it is put back to null when the object leaves
    // scope, also when an ASSERT returns from the test early.
    ~SampleImages() { VornDocKitConfiguration::imageDataProvider() = nullptr; }
};

// Keeps just the value of each name and value pair, in the state's own order, because the caller
// compares the result with a list by position.
QStringList values(const VornBlockState& state)
{
    QStringList texts;
    for (const auto& value : state.values) texts << value.value;
    return texts;
}

TEST(SiteGallery, TheHeroEntry)
{
    // Qt needs an application object before the first QWidget is built, so this call comes first
    // in each test here.
    kitTestApp();
    // Declared ahead of the widgets below and therefore destroyed after them, so the in-memory
    // provider stays in place for as long as a view of this test may ask for its picture.
    SampleImages images;
    const VornBlockEntry& entry = Catalog::hero();
    EXPECT_EQ(entry.block, "hero");
    EXPECT_EQ(entry.folder, "Blocks/Hero");
    EXPECT_EQ(entry.tier, VornBlockTier::site);
    // The markup sample is what the parser reads: the corpus headline, subtitle and badge, nothing else.
    EXPECT_EQ(entry.vornUsage, "::hero[badge=NEW]\n# Build once, render everywhere\nThe web, macOS and Linux from one source\n::");
    const auto parsed = DefaultVornDocParser().parseVornDoc(entry.vornUsage);
    // An ASSERT rather than an EXPECT, because the next line indexes the first block and must not
    // run on an empty result.
    ASSERT_EQ(parsed.size(), 1u);
    // The pointer looks into the parsed list, so that list has to stay alive while the framed view
    // is built from the sample.
    const auto* sample = parsed[0].get_if<VorndocRender::block::Hero>();
    ASSERT_NE(sample, nullptr);
    EXPECT_EQ(sample->headline, Catalog::heroCorpusHeadline);
    EXPECT_EQ(sample->subtitle, Catalog::heroCorpusSubtitle);
    EXPECT_EQ(sample->badge, "NEW");
    EXPECT_TRUE(sample->buttons.empty());
    EXPECT_TRUE(sample->content.isEmpty());
    grabFramedView([&](QWidget* parent) -> QWidget* { return new HeroBlockView(*sample, parent); }, Catalog::heroExampleWidth,
                   "vorndockit-hero", "usage-vorndoc", VornDocReadingStyle::standard);
    EXPECT_EQ(entry.codeUsage,
              HOST_CODE(VornHero({.headline = "Build once, render everywhere", .subtitle = "The web, macOS and Linux from one source", .badge = "NEW"})));
    EXPECT_EQ(entry.examples[1].code,
              HOST_CODE(VornHero({.headline = "One source, every target", .subtitle = "The same blocks draw natively.",
                                  .buttons = {VornHeroButton({.label = "Get started", .isPrimary = true}), VornHeroButton({.label = "Read the docs"})}})));
    EXPECT_EQ(entry.examples[2].code,
              HOST_CODE(VornHero({.headline = "Mara Lindqvist", .subtitle = "Product designer", .align = "left",
                                  .text = "Portfolio, résumé and writing — one VornDoc, three targets."})));
    // Nine values per state, matched by position with the nine names passed to expectStateTable.
    // For "with buttons" the eighth value, buttonCount, is 2, and for "left" the first two are
    // align left and textAlignment leading. An align that is not known reads back as center, the
    // same as the default.
    const QList<QPair<QString, QStringList>> states{
        {"center (the default)", {"center", "center", "false", "true", "true", "true", "false", "0", "false"}},
        {"left", {"left", "leading", "false", "false", "true", "true", "false", "0", "false"}},
        {"right", {"right", "trailing", "false", "false", "true", "true", "false", "0", "false"}},
        {"unknown align centres", {"center", "center", "false", "false", "true", "false", "false", "0", "false"}},
        {"with buttons", {"center", "center", "false", "false", "true", "false", "false", "2", "false"}},
        {"with a body", {"left", "leading", "false", "false", "true", "false", "true", "0", "false"}},
        {"headline only", {"center", "center", "false", "false", "true", "false", "false", "0", "false"}},
        {"with an image", {"center", "center", "true", "false", "true", "false", "false", "0", "false"}},
    };
    expectStateTable(entry, {"align", "textAlignment", "showsImage", "showsBadge", "showsHeadline", "showsSubtitle", "showsBody", "buttonCount", "flatSurface"},
                     states);
    // Each state's view resolves the style its list shows.
    QWidget host;
    for (const VornBlockState& state : entry.states) {
        // The view has two owners, its parent widget and the unique_ptr. Deleting a child first
        // takes it off its parent, so the view must go before the host, which the order of
        // declaration ensures.
        std::unique_ptr<QWidget> view(state.view(&host));
        // The cast is unchecked, so this relies on the hero entry's states building VornHero
        // widgets. Comparing the style of the live widget with the listed values keeps the table
        // from drifting away from what is drawn.
        EXPECT_EQ(Catalog::heroStateValues(static_cast<VornHero*>(view.get())->style()), state.values) << state.name.toStdString();
    }
    EXPECT_EQ(metricWords(entry).size(), 17);
    EXPECT_EQ(metricWords(entry)[7], "badgeTracking=0.6 pt");
    EXPECT_EQ(metricWords(entry)[8], "badgeAlpha=0.15 alpha");

    const VornBlockKnobs& panel = *entry.knobs;
    // Knob values start from the defaults that the knobs themselves declare. Their code must equal
    // the entry's usage sample, so a change to a default has to be made in both places.
    const VornBlockKnobValues defaults = VornBlockKnobValues::defaults(panel.knobs);
    EXPECT_EQ(panel.code(defaults), entry.codeUsage) << "the defaults name headline, subtitle and badge only";
    // Works on a copy, leaving the defaults untouched. Picks hold a chosen word and toggles hold
    // on or off, both looked up by the knob's name.
    auto left = defaults;
    left.picks["align"] = "left";
    left.toggles["buttons"] = true;
    left.toggles["image"] = true;
    // Designated initialisers must follow the order in which the fields are declared, hence align,
    // then image, then buttons, whatever the order in which the knobs were set.
    EXPECT_EQ(panel.code(left),
              HOST_CODE(VornHero({.headline = "Build once, render everywhere", .subtitle = "The web, macOS and Linux from one source", .badge = "NEW",
                                  .align = "left", .image = "https://images.example.com/oxbane/stage-hero.png",
                                  .buttons = {VornHeroButton({.label = "Get started", .isPrimary = true}), VornHeroButton({.label = "Read the docs"})}})));
    // With no values at all the optional parts count as off, so the subtitle and badge that the
    // defaults include drop out and the headline alone remains.
    EXPECT_EQ(panel.code({}), HOST_CODE(VornHero({.headline = "Build once, render everywhere"})));
    // The image knob shows the slot's placeholder, then the sample picture.
    host.show();
    // A child widget becomes visible only once its parent is, which is why the host is shown
    // before this view is built and shown.
    std::unique_ptr<QWidget> live(panel.view(left, &host));
    auto* hero = static_cast<VornHero*>(live.get());
    ASSERT_NE(hero->imageSlot(), nullptr);
    hero->show();
    // The picture arrives asynchronously. qWaitFor keeps the event loop turning and returns as
    // soon as the slot reports success, or false after ten seconds.
    ASSERT_TRUE(QTest::qWaitFor([&] { return hero->imageSlot()->phase().kind == AsyncImagePhase::Kind::success; }, 10'000));
    // By now the current phase is success, so the placeholder phase can be proved only from the
    // recorded history.
    EXPECT_EQ(hero->imageSlot()->phaseHistory().first(), AsyncImagePhase::Kind::empty);

    grabGalleryPictures(entry, Catalog::heroExampleWidth, false);
}

TEST(SiteGallery, EveryMarkupSampleReadsAsItsOwnKind)
{
    kitTestApp();
    using Case = VorndocRender::NativeBlock::Case;
    // Each pair holds a reference to its entry, not a copy, so the catalog functions must return
    // entries that outlive the loop. A new block kind needs its own pair here to be covered.
    const std::pair<const VornBlockEntry&, Case> entries[] = {
        {Catalog::hero(), VorndocRender::block::Hero::kCase},         {Catalog::banner(), VorndocRender::block::Banner::kCase},
        {Catalog::cta(), VorndocRender::block::Cta::kCase},           {Catalog::features(), VorndocRender::block::Features::kCase},
        {Catalog::footer(), VorndocRender::block::Footer::kCase},     {Catalog::heroImage(), VorndocRender::block::HeroImage::kCase},
    };
    for (const auto& [entry, kind] : entries) expectUsageParsesToItsKind(entry, kind);
}

TEST(SiteGallery, TheBannerEntry)
{
    kitTestApp();
    const VornBlockEntry& entry = Catalog::banner();
    EXPECT_EQ(entry.glyph, "megaphone");
    EXPECT_EQ(entry.codeUsage, HOST_CODE(VornBanner({.headline = "Harbex 1.4 is here", .subtitle = "One file, two native clients.",
                                                     .buttons = VornBlockCatalog::corpusBannerButtons(), .anchorId = "announce"})));
    EXPECT_EQ(entry.examples[1].code, HOST_CODE(VornBanner({.headline = "Ready to ship?", .buttons = {VornHeroButton({.label = "Get started", .isPrimary = true})}})));
    // Counts line breaks rather than repeating the sample, which catches an added or lost line
    // without tying the test to its wording.
    EXPECT_EQ(entry.vornUsage.count(u'\n'), 5);
    // Five values per state, in the order of the names given first. In "body only" the headline is
    // false and the body true, so a banner may do without a headline.
    expectStateTable(entry, {"showsHeadline", "showsSubtitle", "showsBody", "buttonCount", "flatSurface"},
                     {{"everything authored", {"true", "true", "true", "2", "false"}},
                      {"headline only", {"true", "false", "false", "0", "false"}},
                      {"headline and buttons", {"true", "false", "false", "2", "false"}},
                      {"body only", {"false", "false", "true", "0", "false"}},
                      {"flat surface (a theme that asks)", {"true", "false", "false", "1", "true"}}});
    EXPECT_EQ(metricWords(entry).size(), 11);
    const VornBlockKnobs& panel = *entry.knobs;
    EXPECT_EQ(panel.code(VornBlockKnobValues::defaults(panel.knobs)), entry.codeUsage);
    // The first list sets toggles and the second sets picks. With subtitle off, body on and
    // buttons at "1", the code loses the subtitle, gains the text and keeps the first of the two
    // corpus buttons.
    EXPECT_EQ(panel.code(knobs({{"subtitle", false}, {"body", true}}, {{"buttons", "1"}})),
              HOST_CODE(VornBanner({.headline = "Harbex 1.4 is here", .text = "Every block renders **natively**.",
                                    .buttons = {VornBlockCatalog::corpusBannerButtons()[0]}, .anchorId = "announce"})));
    // A count of "0" leaves the buttons field out of the code altogether instead of writing an
    // empty list.
    EXPECT_EQ(panel.code(knobs({{"subtitle", true}}, {{"buttons", "0"}})),
              HOST_CODE(VornBanner({.headline = "Harbex 1.4 is here", .subtitle = "One file, two native clients.", .anchorId = "announce"})));
    // Missing values are not treated alike: an absent toggle means off, so there is no subtitle or
    // text, while an absent buttons pick falls back to two buttons.
    const Catalog::BannerKnobProps bare = Catalog::bannerKnobProps({});
    EXPECT_EQ(bare.subtitle, std::nullopt);
    EXPECT_TRUE(bare.text.isEmpty());
    EXPECT_EQ(bare.buttons.size(), 2u);
    QWidget host;
    // Checks the drawn widget as well as the code, since a count of zero must also leave no button
    // items in the layout.
    std::unique_ptr<QWidget> none(panel.view(knobs({}, {{"buttons", "0"}}), &host));
    EXPECT_TRUE(static_cast<VornBanner*>(none.get())->items(VornBanner::Part::button).isEmpty());
    grabGalleryPictures(entry, Catalog::bannerExampleWidth, false);
}

TEST(SiteGallery, TheCallToActionEntry)
{
    kitTestApp();
    const VornBlockEntry& entry = Catalog::cta();
    EXPECT_EQ(entry.codeUsage, HOST_CODE(VornCta({.label = "Get started", .isPrimary = true, .action = [] {}})));
    EXPECT_EQ(entry.examples[2].code, HOST_CODE(VornCta({.label = "Book a Fitting", .icon = std::nullopt, .action = [] {}})));
    EXPECT_EQ(entry.examples[3].code,
              HOST_CODE(VornCta({.label = "Still have a question? Call us", .isPrimary = true, .icon = "phone", .action = [] {}})));
    // A primary button is filled and has no outline, so its stroke is 0. A secondary one has a
    // clear fill and a 1.5 outline, which the heavy-border theme widens to 3.
    expectStateTable(entry, {"fill", "tint", "showsOutline", "strokeWidth", "showsIcon"},
                     {{"primary", {"accent", "onAccent", "false", "0", "true"}},
                      {"secondary", {"clear", "accent", "true", "1.5", "true"}},
                      {"no mark", {"clear", "accent", "true", "1.5", "false"}},
                      {"heavy-border theme", {"clear", "accent", "true", "3", "true"}}});
    QWidget host;
    // Index 3 is the heavy-border state, whose place the table above has just checked.
    std::unique_ptr<QWidget> heavy(entry.states[3].view(&host));
    EXPECT_EQ(static_cast<VornCta*>(heavy.get())->style().strokeWidth, 3) << "the state's own theme draws the 3-pt outline";
    const VornBlockKnobs& panel = *entry.knobs;
    EXPECT_EQ(panel.code(VornBlockKnobValues::defaults(panel.knobs)), entry.codeUsage);
    // With no values the icon toggle is off, and the code has to say so with an explicit nullopt.
    // The defaults give code with no icon field at all.
    EXPECT_EQ(panel.code({}), HOST_CODE(VornCta({.label = "Get started", .icon = std::nullopt, .action = [] {}})));
    // The extra parentheses keep the commas inside the braces from being read as further macro
    // arguments. Turning on just the icon leaves the button secondary, hence false in the middle.
    EXPECT_EQ(Catalog::ctaKnobProps(knobs({{"icon", true}})), (Catalog::CtaKnobProps{"Get started", false, "arrow.up.right"}));
    grabGalleryPictures(entry, Catalog::ctaExampleWidth, false);
}

TEST(SiteGallery, TheFooterAndHeroImageEntries)
{
    kitTestApp();
    // Empties the shared cache, so that a picture loaded by an earlier test cannot change which
    // phase the hero image goes through.
    VornRemoteImageCache::shared().removeAll();
    const VornBlockEntry& footer = Catalog::footer();
    EXPECT_EQ(footer.codeUsage, HOST_CODE(VornFooter({.copyright = "© 2026 Oxbane Studio"})));
    EXPECT_EQ(footer.examples[1].code, HOST_CODE(VornFooter({.copyright = "© 2026 Oxbane Studio", .sections = VornBlockCatalog::siteFooterSections(),
                                                             .social = VornBlockCatalog::siteFooterSocial()})));
    EXPECT_EQ(footer.examples[2].code, HOST_CODE(VornFooter({.sections = VornBlockCatalog::markedFooterSections()})));
    expectStateTable(footer, {"showsSections", "sectionCount", "showsSocial", "socialCount", "showsCopyright"},
                     {{"everything authored", {"true", "2", "true", "3", "true"}},
                      {"a copyright alone", {"false", "0", "false", "0", "true"}},
                      {"sections alone", {"true", "2", "false", "0", "false"}},
                      {"nothing but the rule", {"false", "0", "false", "0", "false"}}});
    const VornBlockKnobs& footerPanel = *footer.knobs;
    EXPECT_EQ(footerPanel.code(VornBlockKnobValues::defaults(footerPanel.knobs)), footer.codeUsage);
    // With every part off, the code becomes a plain call without braces. This corresponds to the
    // state that draws nothing but the rule.
    EXPECT_EQ(footerPanel.code({}), HOST_CODE(VornFooter()));
    EXPECT_EQ(Catalog::footerKnobProps(knobs({{"social", true}})).social.size(), 3);
    // The markup sample draws the corpus line, a section and one mark.
    const auto parsed = DefaultVornDocParser().parseVornDoc(footer.vornUsage);
    ASSERT_EQ(parsed.size(), 1u);
    const auto* block = parsed[0].get_if<VorndocRender::block::Footer>();
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(block->copyright, Catalog::corpusFooterCopyright);
    EXPECT_EQ(block->sections.size(), 1u);
    EXPECT_EQ(block->social.size(), 1u);
    grabGalleryPictures(footer, Catalog::footerExampleWidth, false);

    // Despite its name, this variable holds the hero-image entry, not the one from
    // Catalog::banner().
    const VornBlockEntry& banner = Catalog::heroImage();
    EXPECT_EQ(banner.block, "hero-image");
    EXPECT_EQ(banner.codeUsage, HOST_CODE(VornHeroImage({.src = "/img/hero.png", .alt = "Hero image"})));
    // The values are the phase, a true or false flag and a text. Without an alt the flag turns
    // false, yet the text still reads "Hero image".
    const QList<QPair<QString, QStringList>> states{
        {"loading", {"loading", "true", "Hero image"}},
        {"missing, with alt", {"missing", "true", "Hero image"}},
        {"missing, no alt", {"missing", "false", "Hero image"}},
        {"loaded", {"loaded", "true", "Hero image"}},
    };
    // The loop indexes both lists with one counter, so unequal lengths must stop the test here.
    ASSERT_EQ(banner.states.size(), states.size());
    for (qsizetype i = 0; i < states.size(); ++i) {
        EXPECT_EQ(banner.states[i].name, states[i].first);
        EXPECT_EQ(values(banner.states[i]), states[i].second) << i;
    }
    EXPECT_EQ(metricWords(banner), (QStringList{"cornerRadius=12 pt", "placeholderHeight=220 pt", "pulseOpacity=0.5 alpha", "pulseDuration=1.1 s",
                                                "missingSpacing=6 pt"}));
    const VornBlockKnobs& imagePanel = *banner.knobs;
    EXPECT_EQ(imagePanel.code(VornBlockKnobValues::defaults(imagePanel.knobs)), banner.codeUsage);
    EXPECT_EQ(imagePanel.code({}), HOST_CODE(VornHeroImage({.src = ""})));
    // The one-pixel picture in its own address loads without any request.
    QWidget host;
    host.show();
    std::unique_ptr<QWidget> loaded(banner.states[3].view(&host));
    auto* image = static_cast<VornHeroImage*>(loaded.get());
    image->show();
    // The view is waited for on the usual clock; the manual one is installed only afterwards, for
    // the pictures.
    ASSERT_TRUE(QTest::qWaitFor([&] { return image->currentPhase() == VornHeroImageStyle::Phase::loaded; }, 10'000));
    auto clock = std::make_shared<Platform::ViewKit::ManualClock>();
    Platform::ViewKit::AnimationClock::install(clock);
    grabGalleryPictures(banner, Catalog::heroImageExampleWidth, false);
    // The installed clock would otherwise stay in place for tests that run later in the same
    // process.
    Platform::ViewKit::AnimationClock::install(nullptr);
}

} // namespace

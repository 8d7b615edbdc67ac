/*
 * Describes the carousel for the component gallery: sample slide lists, examples, states, metrics
 * and two knobs, joined by carousel() into one entry. The widgets receive slides as authored,
 * while the state values come from resolving the same slides, so the page shows input and outcome
 * side by side. The knobs derive their slides from carouselSlides(), and both the live view and
 * the printed code go through carouselKnobProps(). The shared lists are built on first use and
 * handed out by reference, so variants are made from copies.
 */
#include "VornDocKit/Blocks/Carousel/VornCarouselCatalog.h"

#include "VornDocKit/Catalog/CatalogWords.h"

namespace VornDocKit::VornBlockCatalog {

namespace {

namespace CarouselM = VornCarouselMetrics;

const QString dash = QStringLiteral("—");

// `slides` is already source text, either a member's name or a written-out list, so it goes in as
// it is, without codeString's treatment.
QString slidesCode(const QString& slides) { return codeCall(QStringLiteral("VornCarousel"), {{QStringLiteral("slides"), slides}}); }

QString slideCode(const VornCarouselSlide& slide)
{
    // The body is printed even when empty; the other three fields are printed only when set. A
    // slide with just a title and a body therefore gives two arguments.
    QList<CodeArgument> parts;
    if (slide.title) parts << CodeArgument{QStringLiteral("title"), codeString(*slide.title)};
    parts << CodeArgument{QStringLiteral("body"), codeString(slide.body)};
    if (slide.image) parts << CodeArgument{QStringLiteral("image"), codeString(*slide.image)};
    if (slide.alt) parts << CodeArgument{QStringLiteral("alt"), codeString(*slide.alt)};
    return codeCall(QStringLiteral("VornCarouselSlide"), parts);
}

VornBlockViewBuilder carouselView(QList<VornCarouselSlide> slides)
{
    // The list is moved into the builder, which then owns it. Each run passes a copy to a new
    // carousel, so the builder can be used again.
    return [slides = std::move(slides)](QWidget* parent) -> QWidget* { return new VornCarousel({slides}, parent); };
}

VornBlockState carouselState(QString name, QList<VornCarouselSlide> slides)
{
    // Resolving has to come first: the next line moves `slides` into the view, after which the
    // list can no longer be relied on.
    const VornCarouselStyle style = VornCarouselStyle::resolve(slides);
    return {std::move(name), carouselStateValues(style), carouselView(std::move(slides))};
}

} // namespace

QList<VornCarouselSlide> CarouselKnobProps::slides() const
{
    // This is a copy, and it has to be, because the loop edits it while the shared list also
    // serves the examples and states.
    QList<VornCarouselSlide> slides = carouselSlides();
    for (VornCarouselSlide& slide : slides) {
        if (!hasTitles) slide.title.reset();
        // The alt text goes with the picture it describes. With both knobs off the two slides
        // still have their bodies, "The first slide." and "The second slide.".
        if (!hasImages) {
            slide.image.reset();
            slide.alt.reset();
        }
    }
    return slides;
}

const QList<VornCarouselSlide>& carouselSlides()
{
    static const QList<VornCarouselSlide> slides{
        {QStringLiteral("One"), QStringLiteral("The first slide."), QStringLiteral("/assets/img/one.webp"), QStringLiteral("One")},
        {QStringLiteral("Two"), QStringLiteral("The second slide."), std::nullopt, std::nullopt},
    };
    return slides;
}

const QList<VornCarouselSlide>& carouselTextSlides()
{
    static const QList<VornCarouselSlide> slides{
        {QStringLiteral("Book"), QStringLiteral("Pick a time that suits you."), std::nullopt, std::nullopt},
        {QStringLiteral("Arrive"), QStringLiteral("Check in at the front desk."), std::nullopt, std::nullopt},
        {QStringLiteral("Relax"), QStringLiteral("The rest is ours."), std::nullopt, std::nullopt},
    };
    return slides;
}

const QList<VornCarouselSlide>& carouselRaggedSlides()
{
    // Input left untidy on purpose for the trimming state: a padded title and body, a slide of
    // spaces only, and a slide with nothing but a picture. Tidying these strings would leave that
    // state nothing to show.
    static const QList<VornCarouselSlide> slides{
        {QStringLiteral("  One "), QStringLiteral(" The first slide. "), std::nullopt, std::nullopt},
        {QStringLiteral("   "), QStringLiteral("  "), std::nullopt, std::nullopt},
        {std::nullopt, QString(), QStringLiteral("/assets/img/two.webp"), std::nullopt},
    };
    return slides;
}

const QList<VornBlockExample>& carouselExamples()
{
    // The first example has a second use: carousel() takes its code as the entry's sample call.
    // Reordering the list changes that sample, and the list must not become empty.
    static const QList<VornBlockExample> examples{
        {QStringLiteral("The corpus fixture"), carouselExampleWidth, slidesCode(codeMember(QStringLiteral("carouselSlides"))), carouselView(carouselSlides())},
        {QStringLiteral("Text only — no image frame"), carouselExampleWidth, slidesCode(codeMember(QStringLiteral("carouselTextSlides"))),
         carouselView(carouselTextSlides())},
        {QStringLiteral("No slides — the placard"), carouselExampleWidth, codeCall(QStringLiteral("VornCarousel"), {}), carouselView({})},
    };
    return examples;
}

QList<VornBlockState::Value> carouselStateValues(const VornCarouselStyle& style)
{
    QString first = dash;
    // The emptiness test must stay in front, since first() may not be called on an empty list. An
    // untitled first card shows the dash; the search does not move on to a later title.
    if (!style.cards.isEmpty() && style.cards.first().title) first = *style.cards.first().title;
    QString firstImage = dash;
    // Unlike the title above, this looks past cards without a picture and stops at the first that
    // has one, so "first" and "firstImageReads" can describe different cards.
    for (const VornCarouselCard& card : style.cards)
        if (card.hasImage()) {
            firstImage = card.accessibilityLabel;
            break;
        }
    return {{QStringLiteral("cards"), QString::number(style.cards.size())},
            {QStringLiteral("images"), QString::number(style.imageCount)},
            {QStringLiteral("first"), first},
            {QStringLiteral("firstImageReads"), firstImage},
            {QStringLiteral("isEmpty"), flagWord(style.isEmpty)},
            {QStringLiteral("reads"), style.accessibilityLabel.isEmpty() ? dash : style.accessibilityLabel}};
}

const QList<VornBlockState>& carouselStates()
{
    // Each state hands one slide list to carouselState, which derives both the values and the view
    // from it, so the two cannot differ. The last two use inline lists: a picture without title or
    // alt, then two slides with nothing to show.
    static const QList<VornBlockState> states{
        carouselState(QStringLiteral("two slides, one image"), carouselSlides()),
        carouselState(QStringLiteral("blank slides are dropped, the rest trimmed"), carouselRaggedSlides()),
        carouselState(QStringLiteral("no title, no alt — the image reads \"Slide 1\""),
                      {{std::nullopt, QString(), QStringLiteral("/assets/img/two.webp"), std::nullopt}}),
        carouselState(QStringLiteral("only blanks — the placard arm"),
                      {{std::nullopt, QString(), std::nullopt, std::nullopt}, {QStringLiteral(" "), QString(), std::nullopt, std::nullopt}}),
    };
    return states;
}

const QList<VornBlockProp>& carouselProps()
{
    static const QList<VornBlockProp> props{
        {QStringLiteral("slides"), QStringLiteral("[VornCarouselSlide]"), VornBlockProp::Provenance::body(QStringLiteral(":::slide[image= alt=] … :::")),
         QStringLiteral("one per `:::slide` child (or per `### ` heading), in authored order — a title when it has one, a markdown body, an "
                        "optional image and its alt. A slide with none of the three is dropped and the rest are trimmed; no slides is the "
                        "placard. The block's `id=` and `aspect=` do not cross the FFI, so no prop waits on them")},
    };
    return props;
}

const QList<VornBlockMetric>& carouselMetrics()
{
    const QString pt = QStringLiteral("pt");
    // These are the constants the widgets in VornCarousel.cpp are laid out with, so the table
    // follows a change to them. The title level is a heading level, not a length, and is cast to
    // fit the numeric column.
    static const QList<VornBlockMetric> metrics{
        {QStringLiteral("cardSpacing"), CarouselM::cardSpacing, pt},
        {QStringLiteral("padding"), CarouselM::padding, pt},
        {QStringLiteral("cornerRadius"), CarouselM::cornerRadius, pt},
        {QStringLiteral("imageCornerRadius"), CarouselM::imageCornerRadius, pt},
        {QStringLiteral("contentSpacing"), CarouselM::contentSpacing, pt},
        {QStringLiteral("imageAspect"), CarouselM::imageAspect, QStringLiteral("ratio")},
        {QStringLiteral("imagePointSize"), CarouselM::imagePointSize, pt},
        {QStringLiteral("titleLevel"), double(CarouselM::titleLevel), QStringLiteral("level")},
    };
    return metrics;
}

CarouselKnobProps carouselKnobProps(const VornBlockKnobValues& values)
{
    // Filled by position, images before titles. Both are flags, so swapping them would still
    // compile and would cross the two knobs.
    return {values.isOn(QStringLiteral("images")), values.isOn(QStringLiteral("titles"))};
}

QString carouselKnobCode(const VornBlockKnobValues& values)
{
    const CarouselKnobProps props = carouselKnobProps(values);
    // With both knobs on, the slides equal carouselSlides(), so the short member name is printed.
    // Otherwise no named list matches and each slide is written out: with images off, the first
    // becomes a VornCarouselSlide with title "One" and body "The first slide.".
    if (props.hasImages && props.hasTitles) return slidesCode(codeMember(QStringLiteral("carouselSlides")));
    QStringList slides;
    for (const VornCarouselSlide& slide : props.slides()) slides << slideCode(slide);
    return slidesCode(codeList(slides));
}

const VornBlockKnobs& carouselKnobs()
{
    // The knob names "images" and "titles" are the keys carouselKnobProps looks up, so a rename
    // has to be made in both places. With both starting on, the panel opens on the same slides as
    // the first example.
    static const VornBlockKnobs knobs{
        {VornBlockKnob::toggle(QStringLiteral("images"), true), VornBlockKnob::toggle(QStringLiteral("titles"), true)},
        [](const VornBlockKnobValues& values, QWidget* parent) -> QWidget* { return new VornCarousel({carouselKnobProps(values).slides()}, parent); },
        carouselKnobCode,
    };
    return knobs;
}

const VornBlockEntry& carousel()
{
    // Filled by position, with several strings in a row, so the order matters more than the
    // compiler can check. The authored source near the end repeats the two slides of
    // carouselSlides() by hand and has to be edited along with them.
    static const VornBlockEntry entry{
        QStringLiteral("carousel"),
        QStringLiteral("VornCarousel"),
        QStringLiteral("CarouselBlockView"),
        QStringLiteral("VornCarouselStyle"),
        QStringLiteral("Blocks/Carousel"),
        VornBlockTier::site,
        QStringLiteral("The carousel as stacked cards — one card per slide, top to bottom: the image when there is one, the title as a "
                       "heading, the markdown body; nothing scrolls or snaps."),
        VornCarouselStyle::glyph,
        carouselExamples(),
        carouselStates(),
        carouselProps(),
        carouselMetrics(),
        carouselExamples().first().code,
        QStringLiteral("::carousel[id=\"tour\"]\n:::slide[image=\"/assets/img/one.webp\" alt=\"One\"]\n### One\nThe first slide.\n:::\n:::slide\n"
                       "### Two\nThe second slide.\n:::\n::"),
        carouselKnobs(),
        VornComponentKind::block,
    };
    return entry;
}

} // namespace VornDocKit::VornBlockCatalog

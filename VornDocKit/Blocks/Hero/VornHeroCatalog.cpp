/*
 * Builds the hero's gallery entry out of sample props, each set of which yields both a live
 * VornHero and the text of the call that would make it. Examples and states go through heroCode
 * and heroView; the knobs go from switch values to HeroKnobProps, then to VornHero::Props, and
 * from there to the same two results. hero() gathers the lists into one entry, and each list is a
 * function-local static, so asking for the entry first builds whatever it needs. The tables of
 * parameters and states are written by hand and have to be kept in step with VornHero and
 * VornHeroStyle.
 */
#include "VornDocKit/Blocks/Hero/VornHeroCatalog.h"

#include "VornDocKit/Catalog/CatalogWords.h"

namespace VornDocKit::VornBlockCatalog {

namespace {

namespace HeroM = VornHeroMetrics;
using Align = VornHeroStyle::Align;

const QString personName = QStringLiteral("Mara Lindqvist");
const QString portfolioBody = QStringLiteral("Portfolio, résumé and writing — one VornDoc, three targets.");

// Writes each button as a nested call. `isPrimary` appears only when true, so the two sample
// buttons come out as one call with a label and the flag and one with a label alone. The action is
// left out of the written code.
QString heroButtonsCode(const std::vector<VornHeroButton>& buttons)
{
    QStringList written;
    for (const VornHeroButton& button : buttons) {
        QList<CodeArgument> arguments{{QStringLiteral("label"), codeString(button.label)}};
        if (button.isPrimary) arguments << CodeArgument{QStringLiteral("isPrimary"), codeFlag(true)};
        written << codeCall(QStringLiteral("VornHeroButton"), arguments);
    }
    return codeList(written);
}

// Writes the arguments in the order Props declares its fields. An absent optional is skipped, but
// one holding an empty string is still written, since only presence is tested; `buttons` and
// `text` are skipped when empty.
QString heroCode(const VornHero::Props& props)
{
    QList<CodeArgument> arguments;
    const auto text = [&](const char* label, const std::optional<QString>& value) {
        if (value) arguments << CodeArgument{QString::fromLatin1(label), codeString(*value)};
    };
    text("headline", props.headline);
    text("subtitle", props.subtitle);
    text("badge", props.badge);
    // An empty word and "center" draw alike: the call leaves the default out.
    if (!props.align.isEmpty() && props.align != u"center") arguments << CodeArgument{QStringLiteral("align"), codeString(props.align)};
    text("image", props.image);
    if (!props.buttons.empty()) arguments << CodeArgument{QStringLiteral("buttons"), heroButtonsCode(props.buttons)};
    if (!props.text.isEmpty()) arguments << CodeArgument{QStringLiteral("text"), codeString(props.text)};
    return codeCall(QStringLiteral("VornHero"), arguments);
}

// The builder keeps its own copy of the props, so it can run long after the caller's are gone and
// as often as wanted, giving a new widget each time.
VornBlockViewBuilder heroView(const VornHero::Props& props)
{
    return [props](QWidget* parent) -> QWidget* { return new VornHero(props, parent); };
}

// Code and view come from the same props, so the text shown beside an example can't drift from
// what is drawn.
VornBlockExample heroExample(QString title, const VornHero::Props& props)
{
    return {std::move(title), heroExampleWidth, heroCode(props), heroView(props)};
}

// The listed values come from `style`, not from the props: nothing here checks one against the
// other, so a change to a state's props needs the matching change to its style.
VornBlockState heroState(QString name, const VornHeroStyle& style, const VornHero::Props& props)
{
    return {std::move(name), heroStateValues(style), heroView(props)};
}

VornHeroStyle heroResolved(Align align, bool image, bool badge, bool headline, bool subtitle, bool body, int buttons)
{
    // Filled by position, so the order must follow the fields of VornHeroStyle. The closing false
    // is `flatSurface`: every named state is listed with the gradient ground.
    return {align, image, badge, headline, subtitle, body, buttons, false};
}

// The alignment of the text lines in direction-neutral words: left reads "leading" and right
// "trailing", while center leaves the switch for the return below.
QString textAlignmentWord(Align align)
{
    switch (align) {
    case Align::left: return QStringLiteral("leading");
    case Align::right: return QStringLiteral("trailing");
    case Align::center: break;
    }
    return QStringLiteral("center");
}

} // namespace

std::vector<VornHeroButton> heroSampleButtons()
{
    // The third field is left out, so each button takes the default action declared in
    // VornHeroButton.
    return {{QStringLiteral("Get started"), true}, {QStringLiteral("Read the docs"), false}};
}

// The first example has a second use: hero() takes its code as the entry's own. The list must
// therefore never be empty, and putting another example first changes the code shown for the whole
// block. The props are filled by position: headline, subtitle, badge, align, image, buttons, text.
const QList<VornBlockExample>& heroExamples()
{
    static const QList<VornBlockExample> examples{
        heroExample(QStringLiteral("Badge, headline, subtitle (the corpus)"),
                    {heroCorpusHeadline, heroCorpusSubtitle, QStringLiteral("NEW"), QString(), std::nullopt, {}, QString()}),
        heroExample(QStringLiteral("Centred with two buttons"),
                    {QStringLiteral("One source, every target"), QStringLiteral("The same blocks draw natively."), std::nullopt,
                     QStringLiteral("center"), std::nullopt, heroSampleButtons(), QString()}),
        heroExample(QStringLiteral("Left-aligned with a body (a template gallery spec)"),
                    {personName, QStringLiteral("Product designer"), std::nullopt, QStringLiteral("left"), std::nullopt, {}, portfolioBody}),
        heroExample(QStringLiteral("Headline only"), {QStringLiteral("Custom Fit, Timeless Style"), std::nullopt, std::nullopt, QString(), std::nullopt, {}, QString()}),
    };
    return examples;
}

// Spells out every stored field of the style as a name and a word, in declaration order, with
// `textAlignment` added after `align` because it follows from it. The number of buttons is given
// as a count, so showsButtons needs no row of its own.
QList<VornBlockState::Value> heroStateValues(const VornHeroStyle& style)
{
    return {{QStringLiteral("align"), VornHeroAligns::rawValue(style.align)},
            {QStringLiteral("textAlignment"), textAlignmentWord(style.align)},
            {QStringLiteral("showsImage"), flagWord(style.showsImage)},
            {QStringLiteral("showsBadge"), flagWord(style.showsBadge)},
            {QStringLiteral("showsHeadline"), flagWord(style.showsHeadline)},
            {QStringLiteral("showsSubtitle"), flagWord(style.showsSubtitle)},
            {QStringLiteral("showsBody"), flagWord(style.showsBody)},
            {QStringLiteral("buttonCount"), QString::number(style.buttonCount)},
            {QStringLiteral("flatSurface"), flagWord(style.flatSurface)}};
}

const QList<VornBlockState>& heroStates()
{
    // The left and right states share these words and differ only in alignment, so a difference
    // between the two drawings comes from the alignment alone.
    const auto lines = [](const QString& align) {
        return VornHero::Props{QStringLiteral("Build once"), QStringLiteral("From one source"), std::nullopt, align, std::nullopt, {}, QString()};
    };
    // Each resolved style is what its props should lead to. "justify" is passed on as written and
    // listed as center, because VornHeroAligns::from centres any word but left and right; the
    // state with buttons says 2 because heroSampleButtons returns two. An empty align also stands
    // for center.
    static const QList<VornBlockState> states{
        heroState(QStringLiteral("center (the default)"), heroResolved(Align::center, false, true, true, true, false, 0),
                  {heroCorpusHeadline, heroCorpusSubtitle, QStringLiteral("NEW"), QString(), std::nullopt, {}, QString()}),
        heroState(QStringLiteral("left"), heroResolved(Align::left, false, false, true, true, false, 0), lines(QStringLiteral("left"))),
        heroState(QStringLiteral("right"), heroResolved(Align::right, false, false, true, true, false, 0), lines(QStringLiteral("right"))),
        heroState(QStringLiteral("unknown align centres"), heroResolved(Align::center, false, false, true, false, false, 0),
                  {QStringLiteral("Unknown align"), std::nullopt, std::nullopt, QStringLiteral("justify"), std::nullopt, {}, QString()}),
        heroState(QStringLiteral("with buttons"), heroResolved(Align::center, false, false, true, false, false, 2),
                  {QStringLiteral("One source, every target"), std::nullopt, std::nullopt, QString(), std::nullopt, heroSampleButtons(), QString()}),
        heroState(QStringLiteral("with a body"), heroResolved(Align::left, false, false, true, false, true, 0),
                  {personName, std::nullopt, std::nullopt, QStringLiteral("left"), std::nullopt, {}, portfolioBody}),
        heroState(QStringLiteral("headline only"), heroResolved(Align::center, false, false, true, false, false, 0),
                  {QStringLiteral("Custom Fit, Timeless Style"), std::nullopt, std::nullopt, QString(), std::nullopt, {}, QString()}),
        heroState(QStringLiteral("with an image"), heroResolved(Align::center, true, false, true, false, false, 0),
                  {heroCorpusHeadline, std::nullopt, std::nullopt, QString(), heroKnobImage, {}, QString()}),
    };
    return states;
}

// One row per field of VornHero::Props: name, type, where a document supplies it, and a note.
// Headline, subtitle, buttons and text are read from the block's body; badge, align and image are
// its attributes. The rows are plain text, so a field added to Props shows up here only when a row
// is added too.
const QList<VornBlockProp>& heroProps()
{
    using P = VornBlockProp::Provenance;
    static const QList<VornBlockProp> props{
        {QStringLiteral("headline"), QStringLiteral("String?"), P::body(QStringLiteral("the `# ` line")), QStringLiteral("large title, bold")},
        {QStringLiteral("subtitle"), QStringLiteral("String?"), P::body(QStringLiteral("the lines under the `# ` line, before any button")),
         QStringLiteral("title3, secondary; inline markdown")},
        {QStringLiteral("badge"), QStringLiteral("String?"), P::attribute(QStringLiteral("badge")), QStringLiteral("the pill above the headline, uppercased")},
        {QStringLiteral("align"), QStringLiteral("String"), P::attribute(QStringLiteral("align")),
         QStringLiteral("left · right · anything else centres; sets the text, the stack and each row together")},
        {QStringLiteral("image"), QStringLiteral("String?"), P::attribute(QStringLiteral("image")),
         QStringLiteral("a server-relative path or an absolute URL, resolved by ImageURLResolver; drawn above the text")},
        {QStringLiteral("buttons"), QStringLiteral("[VornHeroButton]"), P::body(QStringLiteral("the `[Label](/href) {primary}` lines")),
         QStringLiteral("label and primary come from the block; `href=` is wired by the adapter to the navigate / open verb, so the "
                        "component takes an action")},
        {QStringLiteral("text"), QStringLiteral("String"), P::body(QStringLiteral("the remaining body")),
         QStringLiteral("free-form inline markdown under the subtitle")},
    };
    return props;
}

// The numbers are read from VornHeroMetrics, so a changed constant reaches the gallery by itself;
// only the names and units are typed here. Lengths are given in points, opacities as fractions
// from 0 to 1.
const QList<VornBlockMetric>& heroMetrics()
{
    const QString pt = QStringLiteral("pt");
    const QString alpha = QStringLiteral("alpha");
    static const QList<VornBlockMetric> metrics{
        {QStringLiteral("paddingVertical"), HeroM::paddingVertical, pt},
        {QStringLiteral("paddingHorizontal"), HeroM::paddingHorizontal, pt},
        {QStringLiteral("spacing"), HeroM::spacing, pt},
        {QStringLiteral("buttonsTopPadding"), HeroM::buttonsTopPadding, pt},
        {QStringLiteral("buttonsSpacing"), HeroM::buttonsSpacing, pt},
        {QStringLiteral("badgePaddingHorizontal"), HeroM::badgePaddingHorizontal, pt},
        {QStringLiteral("badgePaddingVertical"), HeroM::badgePaddingVertical, pt},
        {QStringLiteral("badgeTracking"), HeroM::badgeTracking, pt},
        {QStringLiteral("badgeAlpha"), HeroM::badgeAlpha, alpha},
        {QStringLiteral("buttonPaddingHorizontal"), HeroM::buttonPaddingHorizontal, pt},
        {QStringLiteral("buttonPaddingVertical"), HeroM::buttonPaddingVertical, pt},
        {QStringLiteral("buttonStrokeWidth"), HeroM::buttonStrokeWidth, pt},
        {QStringLiteral("imagePlaceholderHeight"), HeroM::imagePlaceholderHeight, pt},
        {QStringLiteral("imagePlaceholderAlpha"), HeroM::imagePlaceholderAlpha, alpha},
        {QStringLiteral("surfaceFlatAlpha"), HeroM::surfaceFlatAlpha, alpha},
        {QStringLiteral("surfaceGradientTopAlpha"), HeroM::surfaceGradientTopAlpha, alpha},
        {QStringLiteral("surfaceGradientBottomAlpha"), HeroM::surfaceGradientBottomAlpha, alpha},
    };
    return metrics;
}

// Turns the switches into props. The headline has no switch and is always set; a switch that is
// off leaves its field absent or empty, which drops it from the drawing and from the written code
// alike. With align at center, badge and subtitle on and the rest off, the code carries just
// headline, subtitle and badge.
HeroKnobProps heroKnobProps(const VornBlockKnobValues& values)
{
    HeroKnobProps props;
    props.headline = heroCorpusHeadline;
    if (values.isOn(QStringLiteral("subtitle"))) props.subtitle = heroCorpusSubtitle;
    if (values.isOn(QStringLiteral("badge"))) props.badge = QStringLiteral("NEW");
    props.align = values.pick(QStringLiteral("align"));
    if (values.isOn(QStringLiteral("image"))) props.image = heroKnobImage;
    if (values.isOn(QStringLiteral("buttons"))) props.buttons = heroSampleButtons();
    return props;
}

namespace {

VornHero::Props heroPropsOf(const HeroKnobProps& knobs)
{
    // The knobs offer no body text, so the last field is empty and heroCode leaves `text` out.
    return {knobs.headline, knobs.subtitle, knobs.badge, knobs.align, knobs.image, knobs.buttons, QString()};
}

} // namespace

// Takes the same two steps from values to props as the knobs' view builder, which keeps the code
// in line with the preview.
QString heroKnobCode(const VornBlockKnobValues& values) { return heroCode(heroPropsOf(heroKnobProps(values))); }

const VornBlockKnobs& heroKnobs()
{
    QStringList aligns;
    // The choices are the raw words in the order of all(): left, center, right. A new alignment
    // added there becomes a choice without a change here.
    for (const Align align : VornHeroAligns::all()) aligns << VornHeroAligns::rawValue(align);
    // The names given here are the keys heroKnobProps looks up; renaming a knob in one place only
    // would cut it off from its field.
    static const VornBlockKnobs knobs{
        {VornBlockKnob::pick(QStringLiteral("align"), aligns, QStringLiteral("center")), VornBlockKnob::toggle(QStringLiteral("badge"), true),
         VornBlockKnob::toggle(QStringLiteral("subtitle"), true), VornBlockKnob::toggle(QStringLiteral("image"), false),
         VornBlockKnob::toggle(QStringLiteral("buttons"), false)},
        [](const VornBlockKnobValues& values, QWidget* parent) -> QWidget* { return new VornHero(heroPropsOf(heroKnobProps(values)), parent); },
        heroKnobCode,
    };
    return knobs;
}

// Filled by position from the lists above. The sample source near the end describes the same hero
// as the first example, from which the entry's code is taken: the badge NEW, the corpus headline
// and subtitle, and no align attribute, so it centres. Change the two together.
const VornBlockEntry& hero()
{
    static const VornBlockEntry entry{
        QStringLiteral("hero"),
        QStringLiteral("VornHero"),
        QStringLiteral("HeroBlockView"),
        QStringLiteral("VornHeroStyle"),
        QStringLiteral("Blocks/Hero"),
        VornBlockTier::site,
        QStringLiteral("The hero — a full-bleed tinted banner: an optional image, a badge pill, a headline, a subtitle, a free-form body "
                       "and a row of buttons, all on one alignment; the body the ::hero VornDoc block renders through."),
        QStringLiteral("layout"),
        heroExamples(),
        heroStates(),
        heroProps(),
        heroMetrics(),
        heroExamples().first().code,
        // The badge is an attribute, the headline its "# " line and the lines under it the subtitle.
        QStringLiteral("::hero[badge=NEW]\n# ") + heroCorpusHeadline + u'\n' + heroCorpusSubtitle + QStringLiteral("\n::"),
        heroKnobs(),
        VornComponentKind::block,
    };
    return entry;
}

} // namespace VornDocKit::VornBlockCatalog

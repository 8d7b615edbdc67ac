/*
 * Supplies the gallery's data for the banner: sample views, the host code that would make them,
 * and tables of states, parameters and metrics, which banner() gathers into one entry. A sample
 * starts as a VornBanner::Props value, from which bannerView makes a deferred widget builder and
 * bannerCode the text of the matching call. Buttons are the exception: their code is passed
 * separately and has to be kept in step with the button vector by hand. The knobs take the same
 * path, with bannerKnobProps turning the current choices into props for both the live view and its
 * code.
 */
#include "VornDocKit/Blocks/Banner/VornBannerCatalog.h"

#include "VornDocKit/Catalog/CatalogWords.h"

namespace VornDocKit::VornBlockCatalog {

namespace {

namespace BannerM = VornBannerMetrics;

const QString bannerHarbex = QStringLiteral("Harbex 1.4 is here");
const QString bannerClients = QStringLiteral("One file, two native clients.");
const QString bannerNatively = QStringLiteral("Every block renders **natively**.");
const QString bannerReady = QStringLiteral("Ready to ship?");
const QString bannerAnnounce = QStringLiteral("announce");

// The band's call with the arguments that are set; `buttonsCode` names the buttons.
QString bannerCode(const VornBanner::Props& props, const std::optional<QString>& buttonsCode)
{
    // Arguments go in the order of the Props fields. The optionals are tested for being set, not
    // for being non-empty, so a headline set to an empty string would still be printed, while an
    // empty text is left out.
    QList<CodeArgument> arguments;
    if (props.headline) arguments << CodeArgument{QStringLiteral("headline"), codeString(*props.headline)};
    if (props.subtitle) arguments << CodeArgument{QStringLiteral("subtitle"), codeString(*props.subtitle)};
    if (!props.text.isEmpty()) arguments << CodeArgument{QStringLiteral("text"), codeString(props.text)};
    // props.buttons is not read here: a caller that passes buttons but no code gets a call without
    // them.
    if (buttonsCode) arguments << CodeArgument{QStringLiteral("buttons"), *buttonsCode};
    if (props.anchorId) arguments << CodeArgument{QStringLiteral("anchorId"), codeString(*props.anchorId)};
    return codeCall(QStringLiteral("VornBanner"), arguments);
}

const QString corpusButtonsCode = codeMember(QStringLiteral("corpusBannerButtons"));

VornBlockViewBuilder bannerView(const VornBanner::Props& props)
{
    // The props are captured by value because the builder outlives the caller's object: those in
    // bannerExamples() are locals, gone once it returns. Each call makes a new widget for the
    // parent it is given.
    return [props](QWidget* parent) -> QWidget* { return new VornBanner(props, parent); };
}

// The style fills just the listed values, and the view is built from the props alone. Nothing
// checks one against the other, so a change to a state's props needs the same change in its
// resolve() arguments.
VornBlockState bannerState(QString name, const VornBannerStyle& style, const VornBanner::Props& props)
{
    return {std::move(name), bannerStateValues(style), bannerView(props)};
}

// The second example spells out this label and flag again as code, so the two must change
// together.
std::vector<VornHeroButton> bannerGetStarted() { return {{QStringLiteral("Get started"), true}}; }

} // namespace

std::vector<VornHeroButton> corpusBannerButtons()
{
    // The primary button has to stay first and the list non-empty: the one-button knob choice
    // takes front() and prints index [0].
    return {{QStringLiteral("Get the update"), true}, {QStringLiteral("Release notes"), false}};
}

const QList<VornBlockExample>& bannerExamples()
{
    const VornBanner::Props corpus{bannerHarbex, bannerClients, QString(), corpusBannerButtons(), bannerAnnounce};
    const VornBanner::Props one{bannerReady, std::nullopt, QString(), bannerGetStarted(), std::nullopt};
    const VornBanner::Props body{bannerReady, QStringLiteral("Start a workspace in minutes."),
                                 QStringLiteral("Every block renders **natively** — no WebView round-trip."), {}, std::nullopt};
    // The corpus example must stay first, since banner() takes its own code from first().
    static const QList<VornBlockExample> examples{
        {QStringLiteral("The corpus fixture"), bannerExampleWidth, bannerCode(corpus, corpusButtonsCode), bannerView(corpus)},
        {QStringLiteral("Headline and one button"), bannerExampleWidth,
         bannerCode(one, codeList({codeCall(QStringLiteral("VornHeroButton"), {{QStringLiteral("label"), codeString(QStringLiteral("Get started"))},
                                                                               {QStringLiteral("isPrimary"), codeFlag(true)}})})),
         bannerView(one)},
        {QStringLiteral("With a body (inline markdown)"), bannerExampleWidth, bannerCode(body, std::nullopt), bannerView(body)},
    };
    return examples;
}

QList<VornBlockState::Value> bannerStateValues(const VornBannerStyle& style)
{
    return {{QStringLiteral("showsHeadline"), flagWord(style.showsHeadline)},
            {QStringLiteral("showsSubtitle"), flagWord(style.showsSubtitle)},
            {QStringLiteral("showsBody"), flagWord(style.showsBody)},
            {QStringLiteral("buttonCount"), QString::number(style.buttonCount)},
            {QStringLiteral("flatSurface"), flagWord(style.flatSurface)}};
}

const QList<VornBlockState>& bannerStates()
{
    // The resolve() arguments are headline, subtitle, body, button count and flat surface, written
    // by hand to fit the props beside them: "headline and buttons" passes true, false, false, 2,
    // false for a headline and the two corpus buttons.
    static const QList<VornBlockState> states{
        bannerState(QStringLiteral("everything authored"), VornBannerStyle::resolve(true, true, true, 2, false),
                    {bannerHarbex, bannerClients, bannerNatively, corpusBannerButtons(), std::nullopt}),
        bannerState(QStringLiteral("headline only"), VornBannerStyle::resolve(true, false, false, 0, false), {bannerReady, std::nullopt, QString(), {}, std::nullopt}),
        bannerState(QStringLiteral("headline and buttons"), VornBannerStyle::resolve(true, false, false, 2, false),
                    {bannerHarbex, std::nullopt, QString(), corpusBannerButtons(), std::nullopt}),
        bannerState(QStringLiteral("body only"), VornBannerStyle::resolve(false, false, true, 0, false),
                    {std::nullopt, std::nullopt, QStringLiteral("A band with nothing but a sentence."), {}, std::nullopt}),
        // The listed style asks for the flat wash; the drawn band follows the page's own theme.
        bannerState(QStringLiteral("flat surface (a theme that asks)"), VornBannerStyle::resolve(true, false, false, 1, true),
                    {bannerReady, std::nullopt, QString(), bannerGetStarted(), std::nullopt}),
    };
    return states;
}

const QList<VornBlockProp>& bannerProps()
{
    using P = VornBlockProp::Provenance;
    // The id row is the one attribute, written in the brackets as in ::banner[id=announce]; the
    // others come from the text inside the block.
    static const QList<VornBlockProp> props{
        {QStringLiteral("headline"), QStringLiteral("String?"), P::body(QStringLiteral("# Headline")), QStringLiteral("the band's first line")},
        {QStringLiteral("subtitle"), QStringLiteral("String?"), P::body(QStringLiteral("the line under it")), QStringLiteral("inline markdown")},
        {QStringLiteral("text"), QStringLiteral("String"), P::body(QStringLiteral("the remaining prose")), QStringLiteral("inline markdown, under the subtitle")},
        {QStringLiteral("buttons"), QStringLiteral("[VornHeroButton]"), P::body(QStringLiteral("[Label](/href) {primary}")),
         QStringLiteral("the hero's own button record, reused; the adapter wires each href= to its verb")},
        {QStringLiteral("anchorId"), QStringLiteral("String?"), P::attribute(QStringLiteral("id")),
         QStringLiteral("the web's in-page anchor — carried and NOT drawn natively, which is the honest row for it")},
    };
    return props;
}

const QList<VornBlockMetric>& bannerMetrics()
{
    const QString pt = QStringLiteral("pt");
    const QString alpha = QStringLiteral("alpha");
    // Values are read from the constants the drawing metrics declare, so a changed number shows up
    // here by itself, but a new constant needs its own row.
    static const QList<VornBlockMetric> metrics{
        {QStringLiteral("paddingVertical"), BannerM::paddingVertical, pt},
        {QStringLiteral("paddingHorizontal"), BannerM::paddingHorizontal, pt},
        {QStringLiteral("spacing"), BannerM::spacing, pt},
        {QStringLiteral("buttonsTopPadding"), BannerM::buttonsTopPadding, pt},
        {QStringLiteral("buttonsSpacing"), BannerM::buttonsSpacing, pt},
        {QStringLiteral("buttonPaddingHorizontal"), BannerM::buttonPaddingHorizontal, pt},
        {QStringLiteral("buttonPaddingVertical"), BannerM::buttonPaddingVertical, pt},
        {QStringLiteral("buttonStrokeWidth"), BannerM::buttonStrokeWidth, pt},
        {QStringLiteral("surfaceFlatAlpha"), BannerM::surfaceFlatAlpha, alpha},
        {QStringLiteral("surfaceGradientTopAlpha"), BannerM::surfaceGradientTopAlpha, alpha},
        {QStringLiteral("surfaceGradientBottomAlpha"), BannerM::surfaceGradientBottomAlpha, alpha},
    };
    return metrics;
}

BannerKnobProps bannerKnobProps(const VornBlockKnobValues& values)
{
    BannerKnobProps props;
    // Headline and anchor have no knob and are set for every choice.
    props.headline = bannerHarbex;
    props.anchorId = bannerAnnounce;
    if (values.isOn(QStringLiteral("subtitle"))) props.subtitle = bannerClients;
    if (values.isOn(QStringLiteral("body"))) props.text = bannerNatively;
    const QString buttons = values.pick(QStringLiteral("buttons"));
    // "0" matches neither branch, leaving the vector empty and buttonsCode unset, so the printed
    // call has no buttons argument. Any other word but "1", an empty one included, gets both
    // buttons.
    if (buttons == u"1") {
        props.buttons = {corpusBannerButtons().front()};
        props.buttonsCode = codeList({corpusButtonsCode + QStringLiteral("[0]")});
    } else if (buttons != u"0") {
        props.buttons = corpusBannerButtons();
        props.buttonsCode = corpusButtonsCode;
    }
    return props;
}

QString bannerKnobCode(const VornBlockKnobValues& values)
{
    // Uses the same conversion as the live view, so the printed call and the drawn band agree for
    // the same values.
    const BannerKnobProps props = bannerKnobProps(values);
    return bannerCode({props.headline, props.subtitle, props.text, props.buttons, props.anchorId}, props.buttonsCode);
}

const VornBlockKnobs& bannerKnobs()
{
    // The knob names and choices are the strings bannerKnobProps() looks up, so a rename must be
    // made in both places. With subtitle on, body off and "2" buttons, the props carry the same
    // content as the first example and print the same call.
    static const VornBlockKnobs knobs{
        {VornBlockKnob::toggle(QStringLiteral("subtitle"), true), VornBlockKnob::toggle(QStringLiteral("body"), false),
         VornBlockKnob::pick(QStringLiteral("buttons"), {QStringLiteral("2"), QStringLiteral("1"), QStringLiteral("0")}, QStringLiteral("2"))},
        [](const VornBlockKnobValues& values, QWidget* parent) -> QWidget* {
            const BannerKnobProps props = bannerKnobProps(values);
            return new VornBanner({props.headline, props.subtitle, props.text, props.buttons, props.anchorId}, parent);
        },
        bannerKnobCode,
    };
    return knobs;
}

const VornBlockEntry& banner()
{
    // The fields are filled by position. Building the entry runs the other list functions, which
    // build their own statics in turn, so none of them may call back into banner().
    static const VornBlockEntry entry{
        QStringLiteral("banner"),
        QStringLiteral("VornBanner"),
        QStringLiteral("BannerBlockView"),
        QStringLiteral("VornBannerStyle"),
        QStringLiteral("Blocks/Banner"),
        VornBlockTier::site,
        QStringLiteral("The banner — a compact accent band with a headline, a subtitle, a body and a row of buttons: the hero's shorter "
                       "sibling, and the block an announcement strip is made of."),
        QStringLiteral("megaphone"),
        bannerExamples(),
        bannerStates(),
        bannerProps(),
        bannerMetrics(),
        bannerExamples().first().code,
        QStringLiteral("::banner[id=announce]\n# Harbex 1.4 is here\nOne file, two native clients.\n[Get the update](/download) {primary}\n"
                       "[Release notes](/notes)\n::"),
        bannerKnobs(),
        VornComponentKind::block,
    };
    return entry;
}

} // namespace VornDocKit::VornBlockCatalog

/*
 * Supplies the gallery with all it shows about the site block, gathered by site() into one entry.
 * Examples and states start from VornSiteConfig::Props, from which siteCode writes the matching
 * code and siteStateValues reports the resolved style. The knobs take a longer path: their values
 * become SiteKnobProps, then view props, and both the live view and its code are made from those.
 * The lists are function-local statics, so each is built on first call and may use the others in
 * any order as long as no two come to need each other.
 */
#include "VornDocKit/Blocks/Site/VornSiteConfigCatalog.h"

#include "VornDocKit/Catalog/CardCatalog.h"
#include "VornDocKit/Catalog/CatalogWords.h"

namespace VornDocKit::VornBlockCatalog {

namespace {

using SiteViewProps = VornSiteConfig::Props;

// Writes the constructor call that would give these props, leaving out whatever equals the
// default. The corpus site yields name, description, accent and font, and no more.
QString siteCode(const SiteViewProps& props)
{
    QList<CodeArgument> arguments;
    // The pairs hold references into props, not copies, so the table must not outlive the
    // argument.
    const std::pair<const char*, const std::optional<QString>&> texts[] = {
        {"name", props.name}, {"description", props.description}, {"accent", props.accent}, {"font", props.font}, {"domain", props.domain}};
    // The test is for a set value, not for a non-empty one: a text set to an empty string is still
    // written, though the card would give it no row.
    for (const auto& [label, value] : texts)
        if (value) arguments << CodeArgument{QString::fromLatin1(label), codeString(*value)};
    // The sample list is written by its name to keep the code short. The comparison covers order
    // as well as content, so the same lines in another order are spelled out.
    if (!props.extras.isEmpty())
        arguments << CodeArgument{QStringLiteral("extras"),
                                  props.extras == siteExtras() ? codeMember(QStringLiteral("siteExtras")) : codeStrings(props.extras)};
    if (props.showsConfig) arguments << CodeArgument{QStringLiteral("showsConfig"), codeFlag(true)};
    return codeCall(QStringLiteral("VornSiteConfig"), arguments);
}

// Passes siteCode itself along with the props, so no example needs code text written by hand.
VornBlockExample siteExample(QString title, SiteViewProps props)
{
    return cardExample<VornSiteConfig>(std::move(title), siteExampleWidth, siteCode, std::move(props));
}

VornBlockState siteState(QString name, SiteViewProps props)
{
    return cardState<VornSiteConfig>(
        std::move(name),
        [](const SiteViewProps& p) {
            // resolve takes the description before the name, the reverse of the order in Props.
            return siteStateValues(VornSiteConfigStyle::resolve(p.description, p.name, p.accent, p.font, p.domain, p.extras, p.showsConfig));
        },
        std::move(props));
}

QString firstDomain() { return QStringLiteral("corvid.dev"); }

// The corpus's site: a name, the tagline, a green accent and a font.
SiteViewProps corpusSite() { return {siteName(), siteDescription(), sampleText("#10b981"), sampleText("inter"), std::nullopt, {}, false}; }

// Works on its own copy. With the corpus site the added domain makes four rows: name, accent,
// font, domain.
SiteViewProps withConfig(SiteViewProps props)
{
    props.domain = firstDomain();
    props.showsConfig = true;
    return props;
}

SiteViewProps siteKnobView(const SiteKnobProps& knobs)
{
    // Matched by position to the fields of Props; the empty braces stand in the extras slot, since
    // the knobs offer none.
    return {knobs.name, knobs.description, knobs.accent, knobs.font, knobs.domain, {}, knobs.showsConfig};
}

} // namespace

QString siteName() { return QStringLiteral("Corvid Labs"); }
QString siteDescription() { return QStringLiteral("A site fixture for the golden corpus"); }

const QStringList& siteExtras()
{
    static const QStringList extras{QStringLiteral("tagline=A test site for vorn build"), QStringLiteral("theme=dark")};
    return extras;
}

const QList<VornBlockExample>& siteExamples()
{
    // The third example has no description, so the card stands alone. The fourth gives six rows:
    // name, accent, font, domain, tagline and theme. Its "tagline" extra is just a row, because
    // the tagline above the card comes from the description alone.
    static const QList<VornBlockExample> examples{
        siteExample(QStringLiteral("In a document: the tagline (the corpus)"), corpusSite()),
        siteExample(QStringLiteral("The config it carries (showsConfig)"), withConfig(corpusSite())),
        siteExample(QStringLiteral("Config with no description"),
                    {sampleText("Harbex"), std::nullopt, sampleText("#2f6fed"), sampleText("vorn-display"), sampleText("harbex.io"), {}, true}),
        siteExample(QStringLiteral("Body lines the spec does not name (extras)"),
                    {sampleText("Test Site"), std::nullopt, sampleText("#6366f1"), sampleText("inter"), sampleText("test-site.dev"),
                     siteExtras(), true}),
    };
    return examples;
}

// Lists the row labels even when the card is not drawn: the document state reports "name · accent
// · font" with drawsConfig off. A dash means there are no rows at all.
QList<VornBlockState::Value> siteStateValues(const VornSiteConfigStyle& style)
{
    QStringList labels;
    for (const VornSiteConfigRow& row : style.rows) labels << row.label;
    return {{QStringLiteral("drawsTagline"), flagWord(style.drawsTagline)},
            {QStringLiteral("drawsConfig"), flagWord(style.drawsConfig)},
            {QStringLiteral("rows"), labels.isEmpty() ? QString::fromUtf8("—") : labels.join(QString::fromUtf8(" · "))},
            {QStringLiteral("drawsAnything"), flagWord(style.drawsAnything())}};
}

const QList<VornBlockState>& siteStates()
{
    // Together the states cover tagline alone, both parts, card alone and neither. Default props
    // resolve to no tagline and no rows, so the last one has drawsAnything false.
    static const QList<VornBlockState> states{
        siteState(QStringLiteral("tagline (a document)"), corpusSite()),
        siteState(QStringLiteral("tagline and config"), withConfig(corpusSite())),
        siteState(QStringLiteral("config alone"), {sampleText("Harbex"), std::nullopt, sampleText("#2f6fed"), std::nullopt, std::nullopt, {}, true}),
        siteState(QStringLiteral("extras (unnamed body lines)"),
                  {sampleText("Test Site"), std::nullopt, sampleText("#6366f1"), std::nullopt, std::nullopt, siteExtras(), true}),
        siteState(QStringLiteral("nothing to draw"), SiteViewProps{}),
    };
    return states;
}

const QList<VornBlockProp>& siteProps()
{
    using P = VornBlockProp::Provenance;
    const QString text = QStringLiteral("std::optional<QString>");
    // Kept by hand in the order of the fields of Props; a field added there needs its own line
    // here.
    static const QList<VornBlockProp> props{
        {QStringLiteral("name"), text, P::body(QString::fromUtf8("name: …")),
         QStringLiteral("the site's name; a config row, never drawn in a document")},
        {QStringLiteral("description"), text, P::body(QString::fromUtf8("description: …")),
         QString::fromUtf8("the tagline — the one thing a document draws")},
        {QStringLiteral("accent"), text, P::body(QStringLiteral("accent: #rrggbb")),
         QStringLiteral("the host themes the chrome with it; the config row draws its swatch")},
        {QStringLiteral("font"), text, P::body(QString::fromUtf8("font: …")), QStringLiteral("a config row")},
        {QStringLiteral("domain"), text, P::attribute(QStringLiteral("domain")),
         QStringLiteral("the only attribute [blocks.site] has; the rest are body lines")},
        {QStringLiteral("extras"), QStringLiteral("QStringList"), P::body(QStringLiteral("<key>: <value> lines the spec does not name")),
         QStringLiteral("the binding's sixth field, \"key=value\" per line; each one is its own config row after domain (2026-09-21: it "
                        "reached no prop and the corpus fixture's tagline and theme vanished)")},
        {QStringLiteral("showsConfig"), QStringLiteral("bool"), P::wiring(),
         QString::fromUtf8("a host switch — the block page and a host that wants the config on screen; the adapter never sets it, so no "
                           "document's render changes")},
    };
    return props;
}

const QList<VornBlockMetric>& siteMetrics()
{
    namespace M = VornSiteConfigMetrics;
    const QString pt = QStringLiteral("pt");
    // The numbers are read from the constants the view itself uses, so a changed metric shows here
    // without an edit.
    static const QList<VornBlockMetric> metrics{
        {QStringLiteral("spacing"), M::spacing, pt},           {QStringLiteral("rowSpacing"), M::rowSpacing, pt},
        {QStringLiteral("labelWidth"), M::labelWidth, pt},     {QStringLiteral("rowLabelSpacing"), M::rowLabelSpacing, pt},
        {QStringLiteral("swatch"), M::swatch, pt},             {QStringLiteral("swatchRadius"), M::swatchRadius, pt},
        {QStringLiteral("cardPadding"), M::cardPadding, pt},   {QStringLiteral("cardRadius"), M::cardRadius, pt},
    };
    return metrics;
}

SiteKnobProps siteKnobProps(const VornBlockKnobValues& values)
{
    // The names given to isOn must match the toggles declared in siteKnobs. The domain stays
    // unset, so turning the card on shows three rows: name, accent and font. With both toggles off
    // nothing is drawn.
    return {siteName(),
            values.isOn(QStringLiteral("description")) ? std::optional<QString>(siteDescription()) : std::nullopt,
            sampleText("#10b981"),
            sampleText("inter"),
            std::nullopt,
            values.isOn(QStringLiteral("showsConfig"))};
}

QString siteKnobCode(const VornBlockKnobValues& values) { return siteCode(siteKnobView(siteKnobProps(values))); }

const VornBlockKnobs& siteKnobs()
{
    // The starting values, card off and description on, show the tagline alone, as a document
    // would.
    static const VornBlockKnobs knobs{
        {VornBlockKnob::toggle(QStringLiteral("showsConfig"), false), VornBlockKnob::toggle(QStringLiteral("description"), true)},
        [](const VornBlockKnobValues& values, QWidget* parent) -> QWidget* {
            // The new view belongs to the parent it is given.
            return new VornSiteConfig(siteKnobView(siteKnobProps(values)), parent);
        },
        siteKnobCode,
    };
    return knobs;
}

const VornBlockEntry& site()
{
    // Filled by position, so the order of the arguments matters. The entry's code is that of the
    // first example, which means siteExamples must never be empty.
    static const VornBlockEntry entry{
        QStringLiteral("site"),
        QStringLiteral("VornSiteConfig"),
        QStringLiteral("SiteBlockView"),
        QStringLiteral("VornSiteConfigStyle"),
        QStringLiteral("Blocks/Site"),
        VornBlockTier::site,
        QString::fromUtf8("The site block — a document's site config (name, accent, font, domain) which draws as a subdued tagline in a "
                          "document, and as a config card wherever a host asks to see what it carries."),
        QStringLiteral("globe"),
        siteExamples(),
        siteStates(),
        siteProps(),
        siteMetrics(),
        siteExamples().first().code,
        QStringLiteral("::site\nname: Corvid Labs\ndescription: A site fixture for the golden corpus\naccent: #10b981\nfont: inter\n"
                       "tagline: The golden corpus\n::"),
        siteKnobs(),
        VornComponentKind::block,
    };
    return entry;
}

} // namespace VornDocKit::VornBlockCatalog

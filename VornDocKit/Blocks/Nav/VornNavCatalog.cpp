/*
 * Assembles the gallery page for the navigation bar. The sample link lists feed the examples, the
 * states and the knobs, and small helpers pair each live widget with the text of the code that
 * would create it. State values are resolved through VornNavStyle, the same rules the widget uses,
 * and metrics are read from its constants. Calling nav() gathers all of these into one entry.
 */
#include "VornDocKit/Blocks/Nav/VornNavCatalog.h"

#include "VornDocKit/Catalog/CatalogWords.h"

namespace VornDocKit::VornBlockCatalog {

namespace {

VornNavLink navSample(QString label, std::optional<QString> icon = std::nullopt) { return {std::move(label), std::move(icon), {}, {}}; }

// Prints only the labels, so it suits a list without icons. The marked list is shown by its member
// name instead, as its icons would be lost here.
QString navLinksCode(const std::vector<VornNavLink>& links)
{
    QStringList written;
    for (const VornNavLink& link : links) written << codeCall(QStringLiteral("VornNavLink"), {{QStringLiteral("label"), codeString(link.label)}});
    return codeList(written);
}

// An absent logo or links argument is left out of the printed call, not written as an empty value.
// With neither, the call has no arguments.
QString navCode(const std::optional<QString>& logo, const std::optional<QString>& linksCode)
{
    QList<CodeArgument> arguments;
    if (logo) arguments << CodeArgument{QStringLiteral("logo"), codeString(*logo)};
    if (linksCode) arguments << CodeArgument{QStringLiteral("links"), *linksCode};
    return codeCall(QStringLiteral("VornNav"), arguments);
}

// The builder captures the logo and links by value, so it can be called repeatedly, long after the
// arguments are gone, and each call creates a new widget owned by the given parent.
VornBlockViewBuilder navView(std::optional<QString> logo, std::vector<VornNavLink> links)
{
    return [logo, links](QWidget* parent) -> QWidget* { return new VornNav({logo, links}, parent); };
}

VornBlockExample navExample(QString title, QString code, std::optional<QString> logo, std::vector<VornNavLink> links)
{
    return {std::move(title), navExampleWidth, std::move(code), navView(std::move(logo), std::move(links))};
}

VornBlockState navState(QString name, std::optional<QString> logo, std::vector<VornNavLink> links)
{
    // Resolved before the arguments are moved into the builder; afterwards the logo and the list
    // could be empty and the values would be wrong.
    const VornNavStyle style = VornNavStyle::resolve(VornNavStyle::showsLogoFor(logo), int(links.size()));
    return {std::move(name), navStateValues(style), navView(std::move(logo), std::move(links))};
}

} // namespace

const std::vector<VornNavLink>& corpusNavLinks()
{
    static const std::vector<VornNavLink> links{navSample(QStringLiteral("Home")), navSample(QStringLiteral("Pricing"))};
    return links;
}

const std::vector<VornNavLink>& markedNavLinks()
{
    // The second argument is an icon name, which the pill resolves to a glyph when it is
    // constructed.
    static const std::vector<VornNavLink> links{navSample(QStringLiteral("Home"), QStringLiteral("home")),
                                                navSample(QStringLiteral("Docs"), QStringLiteral("book")),
                                                navSample(QStringLiteral("Pricing"), QStringLiteral("tag"))};
    return links;
}

const std::vector<VornNavLink>& siteNavLinks()
{
    // Enough pills to overrun a narrow column, which is what the panning example needs.
    static const std::vector<VornNavLink> links{navSample(QStringLiteral("Home")), navSample(QStringLiteral("Features")),
                                                navSample(QStringLiteral("Pricing")), navSample(QStringLiteral("Docs")),
                                                navSample(QStringLiteral("Contact"))};
    return links;
}

const QList<VornBlockExample>& navExamples()
{
    // The title, the printed code and the live arguments are given separately, so a changed sample
    // has to be changed in each of them. The last example passes no links, and its code leaves the
    // argument out to match.
    static const QList<VornBlockExample> examples{
        navExample(QStringLiteral("Wordmark and two links (the corpus)"), navCode(navSampleLogo, navLinksCode(corpusNavLinks())),
                   navSampleLogo, corpusNavLinks()),
        navExample(QStringLiteral("Five links, no wordmark (the strip pans)"), navCode(std::nullopt, codeMember(QStringLiteral("siteNavLinks"))),
                   std::nullopt, siteNavLinks()),
        navExample(QStringLiteral("Marked pills (the item's icon=)"), navCode(std::nullopt, codeMember(QStringLiteral("markedNavLinks"))),
                   std::nullopt, markedNavLinks()),
        navExample(QStringLiteral("A wordmark alone"), navCode(navSampleLogo, std::nullopt), navSampleLogo, {}),
    };
    return examples;
}

// Scrolling follows from the link count alone: five links report a count of 5 and scrolling on,
// even where the column is wide enough to show them all.
QList<VornBlockState::Value> navStateValues(const VornNavStyle& style)
{
    return {{QStringLiteral("showsLogo"), flagWord(style.showsLogo)},
            {QStringLiteral("linkCount"), QString::number(style.linkCount)},
            {QStringLiteral("scrolls"), flagWord(style.scrolls())}};
}

const QList<VornBlockState>& navStates()
{
    // Covers logo and links each present and absent. The link counts are 2, 5, 0 and 0, so the
    // last two states build no strip, and the very last builds no wordmark either.
    static const QList<VornBlockState> states{
        navState(QStringLiteral("wordmark and links"), navSampleLogo, corpusNavLinks()),
        navState(QStringLiteral("links only"), std::nullopt, siteNavLinks()),
        navState(QStringLiteral("wordmark only"), navSampleLogo, {}),
        navState(QStringLiteral("nothing authored"), std::nullopt, {}),
    };
    return states;
}

const QList<VornBlockProp>& navProps()
{
    using Provenance = VornBlockProp::Provenance;
    // These rows are written by hand, so a change to VornNav::Props must be repeated here.
    static const QList<VornBlockProp> props{
        {QStringLiteral("logo"), QStringLiteral("std::optional<QString>"), Provenance::attribute(QStringLiteral("logo")),
         QStringLiteral("the wordmark; none or blank draws none")},
        {QStringLiteral("links"), QStringLiteral("std::vector<VornNavLink>"), Provenance::body(QStringLiteral("- Label /route")),
         QStringLiteral("the adapter maps the native items (label, icon, the wired href= and the hint that href earns) onto "
                        "the component's own links; a link's icon= is a nav ITEM's field, which the flat view dropped and the "
                        "pill now draws; an inert href takes no action, so its pill is not a button")},
    };
    return props;
}

const QList<VornBlockMetric>& navMetrics()
{
    namespace M = VornNavMetrics;
    // The figures come from the constants the widget lays out with, so changing a value there
    // updates this table; a newly added constant still needs its own row.
    const QString pt = QStringLiteral("pt");
    static const QList<VornBlockMetric> metrics{
        {QStringLiteral("spacing"), M::spacing, pt},
        {QStringLiteral("linkSpacing"), M::linkSpacing, pt},
        {QStringLiteral("pillPaddingHorizontal"), M::pillPaddingHorizontal, pt},
        {QStringLiteral("pillPaddingVertical"), M::pillPaddingVertical, pt},
        {QStringLiteral("rowPaddingVertical"), M::rowPaddingVertical, pt},
        {QStringLiteral("markSize"), M::markSize, pt},
        {QStringLiteral("markSpacing"), M::markSpacing, pt},
    };
    return metrics;
}

// Turns the knob settings into props for both the preview and the printed code. The strings
// compared here must match the options listed in navKnobs.
NavKnobProps navKnobProps(const VornBlockKnobValues& values)
{
    NavKnobProps props;
    if (values.isOn(QStringLiteral("logo"))) props.logo = navSampleLogo;
    const QString links = values.pick(QStringLiteral("links"));
    // "5" picks the site list and prints its member name. "0" leaves the links empty and linksCode
    // unset, so the argument disappears from the code. Any other value, "2" included, falls to the
    // two corpus links, printed in full.
    if (links == u"5") {
        props.links = siteNavLinks();
        props.linksCode = codeMember(QStringLiteral("siteNavLinks"));
    } else if (links != u"0") {
        props.links = corpusNavLinks();
        props.linksCode = navLinksCode(corpusNavLinks());
    }
    return props;
}

// Goes through navKnobProps just as the preview does, so the code shown and the widget shown agree
// for the same settings.
QString navKnobCode(const VornBlockKnobValues& values)
{
    const NavKnobProps props = navKnobProps(values);
    return navCode(props.logo, props.linksCode);
}

const VornBlockKnobs& navKnobs()
{
    // The names "logo" and "links" are the keys navKnobProps reads, so rename them in both places.
    // The page starts with the logo on and two links, the same content as the first example.
    static const VornBlockKnobs knobs{
        {VornBlockKnob::toggle(QStringLiteral("logo"), true),
         VornBlockKnob::pick(QStringLiteral("links"), {QStringLiteral("2"), QStringLiteral("5"), QStringLiteral("0")}, QStringLiteral("2"))},
        [](const VornBlockKnobValues& values, QWidget* parent) -> QWidget* {
            NavKnobProps props = navKnobProps(values);
            // The props are a local copy made for this one preview, so they can be moved into the
            // widget.
            return new VornNav({std::move(props.logo), std::move(props.links)}, parent);
        },
        navKnobCode,
    };
    return knobs;
}

// The first call also builds the lists it refers to, if nothing has asked for them yet. The fields
// are filled by position, so their order must follow VornBlockEntry. The printed call and the
// authored sample near the end describe the same logo and two links, and should be changed
// together.
const VornBlockEntry& nav()
{
    static const VornBlockEntry entry{
        QStringLiteral("nav"),
        QStringLiteral("VornNav"),
        QStringLiteral("NavBlockView"),
        QStringLiteral("VornNavStyle"),
        QStringLiteral("Blocks/Nav"),
        VornBlockTier::site,
        QStringLiteral("The site nav — an optional wordmark over a horizontal strip of link pills that pans rather than clips "
                       "in a narrow column."),
        QStringLiteral("menu"),
        navExamples(),
        navStates(),
        navProps(),
        navMetrics(),
        navCode(navSampleLogo, navLinksCode(corpusNavLinks())),
        QStringLiteral("::nav[logo=\"Brimwell\"]\n- Home /\n- Pricing /pricing\n::"),
        navKnobs(),
        VornComponentKind::block,
    };
    return entry;
}

} // namespace VornDocKit::VornBlockCatalog

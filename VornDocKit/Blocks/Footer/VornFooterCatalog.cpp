/*
 * Builds the footer's gallery entry from a few sample props. footerCode turns a sample into the
 * code shown for it and footerView into a builder for the live widget, so examples and knobs draw
 * both from the same values. States pair the widget with the values its style resolves to.
 * footer() gathers all the lists, and its first call builds those not yet built.
 */
#include "VornDocKit/Blocks/Footer/VornFooterCatalog.h"

#include "VornDocKit/Catalog/CatalogWords.h"

namespace VornDocKit::VornBlockCatalog {

namespace {

namespace FooterM = VornFooterMetrics;

// The sample links carry an action that does nothing, so pressing one in the gallery leads
// nowhere.
VornFooterLink footerLink(const char* label, std::optional<QString> icon = std::nullopt)
{
    return {QString::fromUtf8(label), std::move(icon), [] {}};
}

QString footerCode(const VornFooter::Props& props)
{
    QList<CodeArgument> arguments;
    if (props.copyright) arguments << CodeArgument{QStringLiteral("copyright"), codeString(*props.copyright)};
    if (!props.sections.isEmpty()) {
        // The first link of the first section decides for the whole list. value(0) yields a
        // default link when that section has none, so it counts as unmarked instead of reading
        // past the end.
        const bool marked = props.sections.first().links.value(0).icon.has_value();
        arguments << CodeArgument{QStringLiteral("sections"), codeMember(marked ? QStringLiteral("markedFooterSections") : QStringLiteral("siteFooterSections"))};
    }
    if (!props.social.isEmpty()) arguments << CodeArgument{QStringLiteral("social"), codeMember(QStringLiteral("siteFooterSocial"))};
    return codeCall(QStringLiteral("VornFooter"), arguments);
}

// The builder captures its own copy of the props, so it stays usable after the caller's locals are
// gone. Each run makes a new widget under the given parent.
VornBlockViewBuilder footerView(const VornFooter::Props& props)
{
    return [props](QWidget* parent) -> QWidget* { return new VornFooter(props, parent); };
}

VornBlockState footerState(QString name, const VornFooter::Props& props)
{
    // The same resolve that VornFooter::style calls, on the same props, so the listed values match
    // what the widget decides.
    const VornFooterStyle style =
        VornFooterStyle::resolve(static_cast<int>(props.sections.size()), static_cast<int>(props.social.size()), props.copyright);
    return {std::move(name), footerStateValues(style), footerView(props)};
}

} // namespace

QList<VornFooterSectionModel> siteFooterSections()
{
    return {{QStringLiteral("Product"), {footerLink("Pricing"), footerLink("Docs")}},
            {QStringLiteral("Company"), {footerLink("About"), footerLink("Contact")}}};
}

// These three words are all in the socialSymbol table, so each draws its own mark and none falls
// back to the link symbol.
QList<VornSocialLink> siteFooterSocial()
{
    return {{QStringLiteral("github"), [] {}}, {QStringLiteral("linkedin"), [] {}}, {QStringLiteral("youtube"), [] {}}};
}

// The icon words do two jobs: they make the links draw marks, and they make footerCode print this
// function's name.
QList<VornFooterSectionModel> markedFooterSections()
{
    return {{QStringLiteral("Product"), {footerLink("Pricing", QStringLiteral("tag")), footerLink("Docs", QStringLiteral("book"))}}};
}

const QList<VornBlockExample>& footerExamples()
{
    const VornFooter::Props alone{corpusFooterCopyright, {}, {}};
    const VornFooter::Props full{corpusFooterCopyright, siteFooterSections(), siteFooterSocial()};
    const VornFooter::Props marked{std::nullopt, markedFooterSections(), {}};
    static const QList<VornBlockExample> examples{
        {QStringLiteral("A copyright alone (the corpus)"), footerExampleWidth, footerCode(alone), footerView(alone)},
        {QStringLiteral("Two sections, three marks, a copyright"), footerExampleWidth, footerCode(full), footerView(full)},
        {QStringLiteral("Links with marks (the parser fills no icon yet)"), footerExampleWidth, footerCode(marked), footerView(marked)},
    };
    return examples;
}

// One row for each field of VornFooterStyle, written by hand; a field added there shows up only
// once it has a row here. The state with everything authored gives a sectionCount of 2 and a
// socialCount of 3.
QList<VornBlockState::Value> footerStateValues(const VornFooterStyle& style)
{
    return {{QStringLiteral("showsSections"), flagWord(style.showsSections)},
            {QStringLiteral("sectionCount"), QString::number(style.sectionCount)},
            {QStringLiteral("showsSocial"), flagWord(style.showsSocial)},
            {QStringLiteral("socialCount"), QString::number(style.socialCount)},
            {QStringLiteral("showsCopyright"), flagWord(style.showsCopyright)}};
}

const QList<VornBlockState>& footerStates()
{
    static const QList<VornBlockState> states{
        footerState(QStringLiteral("everything authored"), {corpusFooterCopyright, siteFooterSections(), siteFooterSocial()}),
        footerState(QStringLiteral("a copyright alone"), {corpusFooterCopyright, {}, {}}),
        footerState(QStringLiteral("sections alone"), {std::nullopt, siteFooterSections(), {}}),
        footerState(QStringLiteral("nothing but the rule"), {std::nullopt, {}, {}}),
    };
    return states;
}

// Names and types are plain strings that nothing checks against VornFooter::Props, so a renamed
// member has to be renamed here too.
const QList<VornBlockProp>& footerProps()
{
    using P = VornBlockProp::Provenance;
    static const QList<VornBlockProp> props{
        {QStringLiteral("copyright"), QStringLiteral("String?"), P::body(corpusFooterCopyright),
         QStringLiteral("a body line starting with \"(c)\", \"©\" or \"Copyright\"; the footer takes no attributes and its parser reads "
                        "no copyright= even where a document writes one; the parser's footer record also holds a brand, a logo, a "
                        "registered mark and a tagline, which the footer case does not carry, so no prop names them yet")},
        {QStringLiteral("sections"), QStringLiteral("[VornFooterSectionModel]"), P::body(QStringLiteral("## Heading")),
         QStringLiteral("a `## Heading` opens a section; `- [Label](/href)` and bare `- text` are its links, wired through "
                        "VornDocHrefActivation")},
        {QStringLiteral("social"), QStringLiteral("[VornSocialLink]"), P::body(QStringLiteral("@platform https://…")),
         QStringLiteral("one mark per platform word (VornFooterStyle.socialSymbol); an unknown platform draws a link mark")},
    };
    return props;
}

// The numbers are read from the constants the layout uses, so a changed metric shows here by
// itself; only the labels are typed by hand.
const QList<VornBlockMetric>& footerMetrics()
{
    const QString pt = QStringLiteral("pt");
    static const QList<VornBlockMetric> metrics{
        {QStringLiteral("spacing"), FooterM::spacing, pt},         {QStringLiteral("sectionSpacing"), FooterM::sectionSpacing, pt},
        {QStringLiteral("linkSpacing"), FooterM::linkSpacing, pt}, {QStringLiteral("socialSpacing"), FooterM::socialSpacing, pt},
        {QStringLiteral("markSpacing"), FooterM::markSpacing, pt}, {QStringLiteral("markSize"), FooterM::markSize, pt},
        {QStringLiteral("paddingVertical"), FooterM::paddingVertical, pt},
    };
    return metrics;
}

// A prop whose knob is off keeps its default, an empty optional or an empty list, and so its group
// is hidden. The three words must match the toggles declared in footerKnobs.
FooterKnobProps footerKnobProps(const VornBlockKnobValues& values)
{
    FooterKnobProps props;
    if (values.isOn(QStringLiteral("copyright"))) props.copyright = corpusFooterCopyright;
    if (values.isOn(QStringLiteral("sections"))) props.sections = siteFooterSections();
    if (values.isOn(QStringLiteral("social"))) props.social = siteFooterSocial();
    return props;
}

// Goes through footerKnobProps, as the widget builder in footerKnobs does, so the code shown and
// the widget answer to the same knobs.
QString footerKnobCode(const VornBlockKnobValues& values)
{
    const FooterKnobProps props = footerKnobProps(values);
    return footerCode({props.copyright, props.sections, props.social});
}

const VornBlockKnobs& footerKnobs()
{
    static const VornBlockKnobs knobs{
        {VornBlockKnob::toggle(QStringLiteral("copyright"), true), VornBlockKnob::toggle(QStringLiteral("sections"), false),
         VornBlockKnob::toggle(QStringLiteral("social"), false)},
        [](const VornBlockKnobValues& values, QWidget* parent) -> QWidget* {
            const FooterKnobProps props = footerKnobProps(values);
            return new VornFooter({props.copyright, props.sections, props.social}, parent);
        },
        footerKnobCode,
    };
    return knobs;
}

const VornBlockEntry& footer()
{
    static const VornBlockEntry entry{
        QStringLiteral("footer"),
        QStringLiteral("VornFooter"),
        QStringLiteral("FooterBlockView"),
        QStringLiteral("VornFooterStyle"),
        QStringLiteral("Blocks/Footer"),
        VornBlockTier::site,
        QStringLiteral("The site footer — a rule, link sections under semibold headings, a row of social marks and the copyright line."),
        QStringLiteral("layout"),
        footerExamples(),
        footerStates(),
        footerProps(),
        footerMetrics(),
        footerCode({corpusFooterCopyright, {}, {}}),
        QStringLiteral("::footer\n## Product\n- [Pricing](/pricing)\n- [Docs](/docs)\n@github https://github.com/oxbane-studio\n") +
            corpusFooterCopyright + QStringLiteral("\n::"),
        footerKnobs(),
        VornComponentKind::block,
    };
    return entry;
}

} // namespace VornDocKit::VornBlockCatalog

/*
 * Builds the pill's gallery entry: samplePill makes the props, and from them ctaCode prints the
 * constructor call and ctaView makes a builder for the live widget. Each list is a function-local
 * static filled on its first call, and cta() gathers them into one entry. State values are
 * resolved separately from the widget they describe, so each state must pass matching arguments to
 * both. The knob path runs through the same helpers, which keeps preview and printed code in step.
 */
#include "VornDocKit/Blocks/Cta/VornCtaCatalog.h"

#include "VornDocKit/Catalog/CatalogWords.h"
#include "VornDocKit/VornDocEnvironment.h"

namespace VornDocKit::VornBlockCatalog {

namespace {

namespace CtaM = VornCtaMetrics;

// Every sample pill: no hint, an action that does nothing.
VornCta::Props samplePill(QString label, bool isPrimary, std::optional<QString> icon = VornCta::defaultIcon)
{
    // An empty lambda is still a callable, so layOut marks the pill pressable and it wears the
    // hand; a default-constructed std::function would make it inert.
    return {std::move(label), isPrimary, std::move(icon), QString(), [] {}};
}

// Prints just what differs from the defaults in Props, plus the label and the action. A secondary
// "Learn More" pill with the default mark gives label and action; without a mark, icon is written
// as std::nullopt; with "phone", icon is written as that string. The hint is not printed, which
// suits the samples, as theirs is empty.
QString ctaCode(const VornCta::Props& props)
{
    QList<CodeArgument> arguments{{QStringLiteral("label"), codeString(props.label)}};
    if (props.isPrimary) arguments << CodeArgument{QStringLiteral("isPrimary"), codeFlag(true)};
    if (!props.icon) arguments << CodeArgument{QStringLiteral("icon"), QStringLiteral("std::nullopt")};
    else if (*props.icon != VornCta::defaultIcon) arguments << CodeArgument{QStringLiteral("icon"), codeString(*props.icon)};
    arguments << CodeArgument{QStringLiteral("action"), QStringLiteral("[] {}")};
    return codeCall(QStringLiteral("VornCta"), arguments);
}

VornBlockViewBuilder ctaView(const VornCta::Props& props, const VornTheme* theme = nullptr)
{
    // The props are copied into the builder, so it can run long after the caller's are gone. The
    // theme is held as a bare pointer and must outlive the builder, which the static behind
    // ctaHeavyBorderTheme() does.
    return [props, theme](QWidget* parent) -> QWidget* {
        auto* view = new VornCta(props, parent);
        // The theme goes on the view itself, where style() and paintItem look it up through
        // VornDocEnvironment::of(this).
        if (theme) setVornTheme(view, *theme);
        return view;
    };
}

VornBlockExample ctaExample(QString title, const VornCta::Props& props)
{
    return {std::move(title), ctaExampleWidth, ctaCode(props), ctaView(props)};
}

// The style is used for the listed values alone; the widget resolves its own from the props and
// the theme in force. Nothing here checks that the two agree.
VornBlockState ctaState(QString name, const VornCtaStyle& style, const VornCta::Props& props, const VornTheme* theme = nullptr)
{
    return {std::move(name), ctaStateValues(style), ctaView(props, theme)};
}

} // namespace

const VornTheme& ctaHeavyBorderTheme()
{
    // A changed copy of the simple theme with a border of 3, built once. Being static, it can be
    // handed out by address to the view builders.
    static const VornTheme theme = [] {
        VornTheme heavy = VornTheme::vornSimple();
        heavy.borderW = 3;
        return heavy;
    }();
    return theme;
}

// Must keep at least one example, because cta() takes the code of the first as the entry's own.
const QList<VornBlockExample>& ctaExamples()
{
    static const QList<VornBlockExample> examples{
        ctaExample(QStringLiteral("Primary (the corpus)"), samplePill(QStringLiteral("Get started"), true)),
        ctaExample(QStringLiteral("Secondary (a site spec's \"Learn More\")"), samplePill(QStringLiteral("Learn More"), false)),
        ctaExample(QStringLiteral("No trailing mark"), samplePill(QStringLiteral("Book a Fitting"), false, std::nullopt)),
        ctaExample(QStringLiteral("A long label keeps the pill"),
                   samplePill(QStringLiteral("Still have a question? Call us"), true, QStringLiteral("phone"))),
    };
    return examples;
}

QList<VornBlockState::Value> ctaStateValues(const VornCtaStyle& style)
{
    return {{QStringLiteral("fill"), rawValue(style.fill)},
            {QStringLiteral("tint"), rawValue(style.tint)},
            {QStringLiteral("showsOutline"), flagWord(style.showsOutline)},
            {QStringLiteral("strokeWidth"), numberWord(style.strokeWidth)},
            {QStringLiteral("showsIcon"), flagWord(style.showsIcon)}};
}

const QList<VornBlockState>& ctaStates()
{
    // The arguments to resolve mirror style(): primary or not, mark or not, border width. So the
    // state without a mark passes false beside a std::nullopt icon, and the heavy one passes the
    // border of 3 along with the theme that carries it.
    const qreal plain = VornTheme::vornSimple().borderW;
    static const QList<VornBlockState> states{
        ctaState(QStringLiteral("primary"), VornCtaStyle::resolve(true, true, plain), samplePill(QStringLiteral("Get started"), true)),
        ctaState(QStringLiteral("secondary"), VornCtaStyle::resolve(false, true, plain), samplePill(QStringLiteral("Learn More"), false)),
        ctaState(QStringLiteral("no mark"), VornCtaStyle::resolve(false, false, plain), samplePill(QStringLiteral("Book a Fitting"), false, std::nullopt)),
        ctaState(QStringLiteral("heavy-border theme"), VornCtaStyle::resolve(false, true, ctaHeavyBorderTheme().borderW),
                 samplePill(QStringLiteral("Learn More"), false), &ctaHeavyBorderTheme()),
    };
    return states;
}

const QList<VornBlockProp>& ctaProps()
{
    using P = VornBlockProp::Provenance;
    // The provenance follows CtaBlockView::propsOf: label and primary are read from the record,
    // the icon is set to the default for every block, and hint and action are both derived from
    // the href.
    static const QList<VornBlockProp> props{
        {QStringLiteral("label"), QStringLiteral("String"), P::attribute(QStringLiteral("label")), QStringLiteral("the words on the pill")},
        {QStringLiteral("isPrimary"), QStringLiteral("Bool"), P::attribute(QStringLiteral("primary")),
         QStringLiteral("`primary=true` fills with the accent; anything else outlines")},
        {QStringLiteral("icon"), QStringLiteral("String?"),
         P::appOnly(QStringLiteral("NativeBlock.cta carries label · href · primary only — the spec's icon= reaches no binding field"),
                    QStringLiteral("vorn-parse 0.22.0")),
         QStringLiteral("an SF Symbol; the default is the outward arrow the block has always drawn, nil draws none")},
        {QStringLiteral("hint"), QStringLiteral("String"), P::wiring(),
         QStringLiteral("the href activation hint the adapter derives (VornDocHrefActivation.hint) — it lands on the Button, which is "
                        "where VoiceOver reads it")},
        {QStringLiteral("action"), QStringLiteral("(() -> Void)?"), P::wiring(),
         QStringLiteral("the adapter's `href=`: VornDocHrefActivation turns /route into vornDocNavigate, a URL into an open, anything "
                        "else inert; nil draws a pill that wears no hand")},
    };
    return props;
}

const QList<VornBlockMetric>& ctaMetrics()
{
    const QString pt = QStringLiteral("pt");
    // The values are read from the constants that pillSize and layOut also use, so a changed
    // padding or minimum width shows up here without a second edit.
    static const QList<VornBlockMetric> metrics{
        {QStringLiteral("paddingHorizontal"), CtaM::paddingHorizontal, pt},
        {QStringLiteral("paddingVertical"), CtaM::paddingVertical, pt},
        {QStringLiteral("minWidth"), CtaM::minWidth, pt},
        {QStringLiteral("labelIconSpacing"), CtaM::labelIconSpacing, pt},
        {QStringLiteral("strokeWidth"), CtaM::strokeWidth, pt},
        {QStringLiteral("rowPaddingVertical"), CtaM::rowPaddingVertical, pt},
    };
    return metrics;
}

CtaKnobProps ctaKnobProps(const VornBlockKnobValues& values)
{
    // The icon starts as none and is filled in when its toggle is on, so switching it off draws no
    // mark rather than the default arrow. Both ids must match the toggles declared in ctaKnobs().
    CtaKnobProps props{QStringLiteral("Get started"), values.isOn(QStringLiteral("isPrimary")), std::nullopt};
    if (values.isOn(QStringLiteral("icon"))) props.icon = VornCta::defaultIcon;
    return props;
}

QString ctaKnobCode(const VornBlockKnobValues& values)
{
    const CtaKnobProps props = ctaKnobProps(values);
    // With both toggles on, the icon equals the default and is left out, so the printed call has
    // label, isPrimary and action; switching the icon off adds std::nullopt.
    return ctaCode(samplePill(props.label, props.isPrimary, props.icon));
}

const VornBlockKnobs& ctaKnobs()
{
    // Both toggles start on, so the preview opens as the primary pill with its arrow, the same
    // props as the first example.
    static const VornBlockKnobs knobs{
        {VornBlockKnob::toggle(QStringLiteral("isPrimary"), true), VornBlockKnob::toggle(QStringLiteral("icon"), true)},
        [](const VornBlockKnobValues& values, QWidget* parent) -> QWidget* {
            const CtaKnobProps props = ctaKnobProps(values);
            return new VornCta(samplePill(props.label, props.isPrimary, props.icon), parent);
        },
        ctaKnobCode,
    };
    return knobs;
}

const VornBlockEntry& cta()
{
    // The list functions called here fill their own statics and never call cta() themselves, which
    // would re-enter this initialisation. The printed code comes from the first example, while the
    // markup sample is written by hand and has to be kept in line with it.
    static const VornBlockEntry entry{
        QStringLiteral("cta"),
        QStringLiteral("VornCta"),
        QStringLiteral("CtaBlockView"),
        QStringLiteral("VornCtaStyle"),
        QStringLiteral("Blocks/Cta"),
        VornBlockTier::site,
        QStringLiteral("The call to action — one centred pill that does the page's next thing: a filled accent button, or an outlined "
                       "secondary, with a trailing mark."),
        QStringLiteral("arrow-right"),
        ctaExamples(),
        ctaStates(),
        ctaProps(),
        ctaMetrics(),
        ctaExamples().first().code,
        QStringLiteral("::cta[label=\"Get started\" href=/pricing primary=true]\n::"),
        ctaKnobs(),
        VornComponentKind::block,
    };
    return entry;
}

} // namespace VornDocKit::VornBlockCatalog

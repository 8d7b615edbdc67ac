/*
 * Builds the stylesheet card's gallery entry from shared sample sheets: css() gathers the
 * examples, states, props, metrics and knobs, and each of those lists is a function-local static
 * filled on its first call. The samples feed the live widgets, the printed code and the state
 * values alike, so editing one changes all three. State values come from VornCssStyle::resolve,
 * the same function the card uses to decide what it draws. The knob path turns one toggle into
 * either the three-rule sheet or an empty body.
 */
#include "VornDocKit/Blocks/Css/VornCssCatalog.h"

#include "VornDocKit/Catalog/CardCatalog.h"
#include "VornDocKit/Catalog/CardCatalogWords.h"
#include "VornDocKit/Catalog/CatalogWords.h"

namespace VornDocKit::VornBlockCatalog {

namespace {

using CssViewProps = VornCss::Props;

// Writes the constructor call for the given props. The samples are offered by name first; when
// sampleMemberCode returns nothing, the body itself goes in through codeString. The test is for an
// empty string, not a blank one, so a body of spaces is still written out as an argument.
QString cssCode(const CssViewProps& props)
{
    if (props.content.isEmpty()) return codeCall(QStringLiteral("VornCss"), {});
    const QString content = sampleMemberCode(props.content, {{QStringLiteral("cssThreeRules"), &cssThreeRules()},
                                                             {QStringLiteral("cssOneRule"), &cssOneRule()},
                                                             {QStringLiteral("cssNoRules"), &cssNoRules()},
                                                             {QStringLiteral("cssPaddedRule"), &cssPaddedRule()}})
                                .value_or(codeString(props.content));
    return codeCall(QStringLiteral("VornCss"), {{QStringLiteral("content"), content}});
}

VornBlockExample cssExample(QString title, CssViewProps props)
{
    return cardExample<VornCss>(std::move(title), cssExampleWidth, cssCode, std::move(props));
}

VornBlockState cssState(QString name, CssViewProps props)
{
    // The values are resolved from the same props the card is built with, so the listed facts and
    // the drawn card cannot drift apart.
    return cardState<VornCss>(
        std::move(name), [](const CssViewProps& p) { return cssStateValues(VornCssStyle::resolve(p.content)); }, std::move(props));
}

} // namespace

// Three opening braces, so ruleCountOf gives 3. Returned by reference to a static, which is built
// on the first call and stays valid for the callers that keep its address.
const QString& cssThreeRules()
{
    static const QString sheet = QStringLiteral(
        ".hero { padding: 48px 0; }\n.hero h1 { letter-spacing: -0.02em; }\n.cta:hover { filter: brightness(1.1); }");
    return sheet;
}

const QString& cssOneRule()
{
    static const QString sheet = QStringLiteral(".custom-thing { border: 2px dashed red; }");
    return sheet;
}

const QString& cssNoRules()
{
    // There is no opening brace here, so the count is 0, yet the text is not blank: isEmpty stays
    // false and the card is drawn rather than the placard.
    static const QString sheet = QStringLiteral("@import url(\"theme.css\");");
    return sheet;
}

const QString& cssPaddedRule()
{
    // Splitting at newlines gives five lines, with the rule at index 2 and two blank ones on
    // either side; stylesheetOf keeps just that line, so the result equals cssOneRule().
    static const QString sheet = QStringLiteral("\n\n") + cssOneRule() + QStringLiteral("\n\n");
    return sheet;
}

// Must not become empty, and its order matters: css() takes the code of the first example as the
// entry's own.
const QList<VornBlockExample>& cssExamples()
{
    static const QList<VornBlockExample> examples{
        cssExample(QStringLiteral("A stylesheet of three rules"), {cssThreeRules()}),
        cssExample(QStringLiteral("One rule — the count reads singular"), {cssOneRule()}),
        cssExample(QStringLiteral("A blank body — the placard"), CssViewProps{}),
    };
    return examples;
}

QList<VornBlockState::Value> cssStateValues(const VornCssStyle& style)
{
    // The dash stays when no line has text, as with an empty stylesheet, which splits into one
    // empty string. A line that is found is shown untrimmed, so its indentation remains visible.
    QString firstLine = QStringLiteral("—");
    for (const QString& line : style.stylesheet.split(u'\n'))
        if (!line.trimmed().isEmpty()) {
            firstLine = line;
            break;
        }
    return {{QStringLiteral("rules"), QString::number(style.ruleCount)},
            {QStringLiteral("count"), style.countSentence},
            {QStringLiteral("isEmpty"), flagWord(style.isEmpty)},
            {QStringLiteral("first line"), firstLine}};
}

const QList<VornBlockState>& cssStates()
{
    // The whitespace body splits into two lines that both trim to nothing, so the resolved
    // stylesheet is empty and takes the same arm as the unset props in the last state.
    static const QList<VornBlockState> states{
        cssState(QStringLiteral("three rules"), {cssThreeRules()}),
        cssState(QStringLiteral("one rule — the count reads singular"), {cssOneRule()}),
        cssState(QStringLiteral("no braces — no rules, still a card"), {cssNoRules()}),
        cssState(QStringLiteral("blank lines around the body are dropped"), {cssPaddedRule()}),
        cssState(QStringLiteral("a whitespace body — the placard arm"), {QStringLiteral("  \n  ")}),
        cssState(QStringLiteral("nothing authored — the placard arm"), CssViewProps{}),
    };
    return states;
}

const QList<VornBlockProp>& cssProps()
{
    static const QList<VornBlockProp> props{
        {QStringLiteral("content"), QStringLiteral("QString"), VornBlockProp::Provenance::body(QStringLiteral("the stylesheet, verbatim")),
         QStringLiteral("the body as written — shown monospaced and selectable, never applied (the web's `<style>` is the escape "
                        "hatch); the blank lines around it are dropped, and a blank body is the placard")},
    };
    return props;
}

const QList<VornBlockMetric>& cssMetrics()
{
    namespace M = VornCssMetrics;
    const QString pt = QStringLiteral("pt");
    static const QList<VornBlockMetric> metrics{
        {QStringLiteral("padding"), M::padding, pt},
        {QStringLiteral("spacing"), M::spacing, pt},
        {QStringLiteral("headSpacing"), M::headSpacing, pt},
        {QStringLiteral("glyphSize"), M::glyphSize, pt},
        {QStringLiteral("chipPaddingHorizontal"), M::chipPaddingHorizontal, pt},
        {QStringLiteral("chipPaddingVertical"), M::chipPaddingVertical, pt},
        {QStringLiteral("chipCornerRadius"), M::chipCornerRadius, pt},
        {QStringLiteral("chipTintAlpha"), M::chipTintAlpha, QStringLiteral("alpha")},
        {QStringLiteral("codePadding"), M::codePadding, pt},
        {QStringLiteral("codeCornerRadius"), M::codeCornerRadius, pt},
        {QStringLiteral("lineSpacing"), M::lineSpacing, pt},
    };
    return metrics;
}

// The id must match the toggle declared in cssKnobs(), or the switch and the value read here part
// ways.
CssKnobProps cssKnobProps(const VornBlockKnobValues& values) { return {values.isOn(QStringLiteral("content"))}; }

QString cssKnobCode(const VornBlockKnobValues& values)
{
    // With the toggle off the body is an empty string, so cssCode prints a call without arguments.
    return cssCode({cssKnobProps(values).hasContent ? cssThreeRules() : QString()});
}

const VornBlockKnobs& cssKnobs()
{
    static const VornBlockKnobs knobs{
        {VornBlockKnob::toggle(QStringLiteral("content"), true)},
        [](const VornBlockKnobValues& values, QWidget* parent) -> QWidget* {
            // Makes the same choice of body as cssKnobCode, so the previewed card and the code
            // beside it agree; a change to one belongs in the other.
            return new VornCss(CssViewProps{cssKnobProps(values).hasContent ? cssThreeRules() : QString()}, parent);
        },
        cssKnobCode,
    };
    return knobs;
}

const VornBlockEntry& css()
{
    // Building the entry calls the list functions, which fill their own statics first; none of
    // them calls back into css(), which would re-enter this initialisation.
    static const VornBlockEntry entry{
        QStringLiteral("css"),
        QStringLiteral("VornCss"),
        QStringLiteral("CssBlockView"),
        QStringLiteral("VornCssStyle"),
        QStringLiteral("Blocks/Css"),
        VornBlockTier::chrome,
        QStringLiteral("The stylesheet card — CSS and a muted count of its rules over the stylesheet, monospaced and selectable; "
                       "it records the web's escape hatch and applies nothing."),
        VornCssStyle::glyph(),
        cssExamples(),
        cssStates(),
        cssProps(),
        cssMetrics(),
        cssExamples().first().code,
        QStringLiteral("::css\n.custom-thing { border: 2px dashed red; }\n::"),
        cssKnobs(),
        VornComponentKind::block,
    };
    return entry;
}

} // namespace VornDocKit::VornBlockCatalog

/*
 * Builds the gallery entry for the figure from the same types the figure itself uses. Examples,
 * states and knobs each start from a set of props, from which figureCode writes the sample call
 * and figureView makes a builder for the live widget. State values come from VornFigureStyle and
 * metrics from its constants, so the page follows changes there. figure() gathers the lists into
 * one entry; each list is a function-local static, built on the first call and returned by
 * reference.
 */
#include "VornDocKit/Blocks/Figure/VornFigureCatalog.h"

#include "VornDocKit/Catalog/CatalogWords.h"

namespace VornDocKit::VornBlockCatalog {

namespace {

namespace FigureM = VornFigureMetrics;

// An absent caption or alt is left out of the call altogether. With just a caption set, the
// arguments are src and caption, in that order; an empty but present text is still written.
QString figureCode(const VornFigure::Props& props)
{
    QList<CodeArgument> arguments{{QStringLiteral("src"), codeString(props.src)}};
    if (props.caption) arguments << CodeArgument{QStringLiteral("caption"), codeString(*props.caption)};
    if (props.alt) arguments << CodeArgument{QStringLiteral("alt"), codeString(*props.alt)};
    return codeCall(QStringLiteral("VornFigure"), arguments);
}

VornBlockViewBuilder figureView(VornFigure::Props props)
{
    // The builder holds the props by value, since it runs after this function has returned, and
    // may run more than once, each time making a new figure owned by the given parent.
    return [props](QWidget* parent) -> QWidget* { return new VornFigure(props, parent); };
}

VornBlockExample figureExample(QString title, VornFigure::Props props)
{
    return {std::move(title), figureExampleWidth, figureCode(props), figureView(props)};
}

// The phase feeds the listed values alone. The view is an ordinary figure built from the props,
// and its own phase follows its picture's load.
VornBlockState figureState(QString name, VornFigureStyle::Phase phase, VornFigure::Props props)
{
    return {std::move(name), figureStateValues(VornFigureStyle::resolve(phase, props.caption, props.alt)), figureView(props)};
}

// Shared by the examples, the states, the knobs and the entry's sample code, so that the same
// words appear in each.
const QString wave = QStringLiteral("The wave");
const QString waveAlt = QStringLiteral("A wave");

} // namespace

const QList<VornBlockExample>& figureExamples()
{
    // The third example pairs a caption with a source meant to fail, so the caption line can be
    // seen under the missing card: whether it shows does not depend on the phase.
    static const QList<VornBlockExample> examples{
        figureExample(QStringLiteral("The corpus fixture"), {figureSampleSource, wave, waveAlt}),
        figureExample(QStringLiteral("Alt only (no caption line)"), {figureSampleSource, std::nullopt, waveAlt}),
        figureExample(QStringLiteral("A source that will not load"),
                      {figureUnreachableSource, QStringLiteral("Placeholder caption"), QStringLiteral("A missing image")}),
    };
    return examples;
}

// Turns a resolved style into name and value pairs. For the sample with a caption and no alt while
// loading, they are phase "loading", the word for true, and the label "The wave".
QList<VornBlockState::Value> figureStateValues(const VornFigureStyle& style)
{
    return {{QStringLiteral("phase"), rawValue(style.phase)},
            {QStringLiteral("showsCaption"), flagWord(style.showsCaption)},
            {QStringLiteral("accessibilityLabel"), style.accessibilityLabel}};
}

const QList<VornBlockState>& figureStates()
{
    using Phase = VornFigureStyle::Phase;
    // The last two states walk the label's fallbacks: with no alt the caption "The wave" is read,
    // and with neither text the label is "Image". The missing state has an alt and no caption, so
    // its caption flag is false.
    static const QList<VornBlockState> states{
        figureState(QStringLiteral("loading"), Phase::loading, {figureSampleSource, wave, waveAlt}),
        figureState(QStringLiteral("missing"), Phase::missing, {figureUnreachableSource, std::nullopt, QStringLiteral("A missing image")}),
        figureState(QStringLiteral("no alt, caption reads"), Phase::loading, {figureSampleSource, wave, std::nullopt}),
        figureState(QStringLiteral("neither, \"Image\" reads"), Phase::loading, {figureSampleSource, std::nullopt, std::nullopt}),
    };
    return states;
}

const QList<VornBlockProp>& figureProps()
{
    using P = VornBlockProp::Provenance;
    static const QList<VornBlockProp> props{
        {QStringLiteral("src"), QStringLiteral("String"), P::attribute(QStringLiteral("src")),
         QStringLiteral("an absolute URL or a server-relative path; the kit's resolver turns it into a URL")},
        {QStringLiteral("caption"), QStringLiteral("String?"), P::attribute(QStringLiteral("caption")),
         QStringLiteral("the line under the image; blank draws none")},
        {QStringLiteral("alt"), QStringLiteral("String?"), P::attribute(QStringLiteral("alt")),
         QStringLiteral("what a screen reader reads, and the words on the missing card; the spec's width= is not in the binding, so no "
                        "prop waits on it")},
    };
    return props;
}

const QList<VornBlockMetric>& figureMetrics()
{
    const QString pt = QStringLiteral("pt");
    // The values are read from the figure's own constants, so a changed constant needs no edit
    // here; a new constant does need a row of its own.
    static const QList<VornBlockMetric> metrics{
        {QStringLiteral("spacing"), FigureM::spacing, pt},
        {QStringLiteral("cornerRadius"), FigureM::cornerRadius, pt},
        {QStringLiteral("placeholderHeight"), FigureM::placeholderHeight, pt},
        {QStringLiteral("pulseOpacity"), FigureM::pulseOpacity, QStringLiteral("alpha")},
        {QStringLiteral("pulseDuration"), FigureM::pulseDuration, QStringLiteral("s")},
        {QStringLiteral("missingSpacing"), FigureM::missingSpacing, pt},
    };
    return metrics;
}

// Turns the two switches into optional texts. A switch that is off leaves its text absent, not
// empty, so the written code drops the argument too. With caption on and alt off, the figure gets
// "The wave" as its caption and reads it aloud as its label. The source has no switch and keeps
// its default.
FigureKnobProps figureKnobProps(const VornBlockKnobValues& values)
{
    FigureKnobProps props;
    if (values.isOn(QStringLiteral("caption"))) props.caption = wave;
    if (values.isOn(QStringLiteral("alt"))) props.alt = waveAlt;
    return props;
}

QString figureKnobCode(const VornBlockKnobValues& values)
{
    // Goes through the same mapping as the live view, so the code shown and the figure beside it
    // describe the same props.
    const FigureKnobProps props = figureKnobProps(values);
    return figureCode({props.src, props.caption, props.alt});
}

const VornBlockKnobs& figureKnobs()
{
    // The names "caption" and "alt" must match the ones figureKnobProps asks for; renaming a knob
    // here alone would cut it off from its text.
    static const VornBlockKnobs knobs{
        {VornBlockKnob::toggle(QStringLiteral("caption"), true), VornBlockKnob::toggle(QStringLiteral("alt"), true)},
        [](const VornBlockKnobValues& values, QWidget* parent) -> QWidget* {
            const FigureKnobProps props = figureKnobProps(values);
            return new VornFigure({props.src, props.caption, props.alt}, parent);
        },
        figureKnobCode,
    };
    return knobs;
}

const VornBlockEntry& figure()
{
    // The fields are filled by position, so their order must follow VornBlockEntry. The calls
    // inside build the other lists first if they do not exist yet; none of them may call figure()
    // in turn, as that would re-enter this initialization.
    static const VornBlockEntry entry{
        QStringLiteral("figure"),
        QStringLiteral("VornFigure"),
        QStringLiteral("FigureBlockView"),
        QStringLiteral("VornFigureStyle"),
        QStringLiteral("Blocks/Figure"),
        VornBlockTier::content,
        QStringLiteral("The figure — an image with a pulsing placeholder while it loads, a missing card when it will not, "
                       "and an optional caption under it."),
        QStringLiteral("image"),
        figureExamples(),
        figureStates(),
        figureProps(),
        figureMetrics(),
        figureCode({figureSampleSource, wave, waveAlt}),
        QStringLiteral("::figure[src=/assets/wave.png alt=\"A wave\" caption=\"The wave\"]\n::"),
        figureKnobs(),
        VornComponentKind::block,
    };
    return entry;
}

} // namespace VornDocKit::VornBlockCatalog

/*
 * Turns one optional stream name into all that the gallery shows of the problem list. Examples,
 * states and knobs pass the name to the same few helpers, which make the widget, the printed call
 * or the resolved values from it. The lists are function-local statics, built on first call and
 * handed out by reference. The entry at the end gathers them, so the first request for it builds
 * the rest too.
 */
#include "VornDocKit/Blocks/ProblemList/VornProblemListCatalog.h"

#include "VornDocKit/Catalog/CardCatalogWords.h"
#include "VornDocKit/Catalog/CatalogWords.h"

namespace VornDocKit::VornBlockCatalog {

namespace {

QString problemListCode(const std::optional<QString>& source) { return sourceCode(QStringLiteral("VornProblemList"), source); }

VornBlockViewBuilder problemListView(std::optional<QString> source)
{
    // The source is captured by value, so the builder can run long after the argument is gone.
    // Each run makes a new widget for the given parent.
    return [source](QWidget* parent) -> QWidget* { return new VornProblemList({source}, parent); };
}

VornBlockExample problemListExample(QString title, std::optional<QString> source)
{
    return {std::move(title), problemListExampleWidth, problemListCode(source), problemListView(source)};
}

VornBlockState problemListState(QString name, std::optional<QString> source)
{
    // The listed values come from the resolved style, not the raw source, so they follow the same
    // rule the widget draws by.
    return {std::move(name), problemListStateValues(VornProblemListStyle::resolve(source)), problemListView(source)};
}

} // namespace

const QStringList& problemListStreams()
{
    // The first name is also the knob's default and the fallback in problemListKnobProps, so a new
    // order changes both.
    static const QStringList streams{QStringLiteral("diagnostics"), QStringLiteral("build.problems")};
    return streams;
}

const QList<VornBlockExample>& problemListExamples()
{
    static const QList<VornBlockExample> examples{
        problemListExample(QStringLiteral("Bound to the document's diagnostics"), QStringLiteral("diagnostics")),
        problemListExample(QStringLiteral("Bound to a build's problems"), QStringLiteral("build.problems")),
        problemListExample(QStringLiteral("No source — the empty sentence"), std::nullopt),
    };
    return examples;
}

QList<VornBlockState::Value> problemListStateValues(const VornProblemListStyle& style)
{
    return boundPlacardValues(style.isBound, style.detail, style.sourceLine, style.label);
}

const QList<VornBlockState>& problemListStates()
{
    // The last state has a source of three spaces: a value is present, yet it resolves to unbound,
    // just as nullopt does.
    static const QList<VornBlockState> states{
        problemListState(QStringLiteral("bound"), QStringLiteral("diagnostics")),
        problemListState(QStringLiteral("bound, a dotted stream"), QStringLiteral("build.problems")),
        problemListState(QStringLiteral("unbound"), std::nullopt),
        problemListState(QStringLiteral("blank source — unbound"), QStringLiteral("   ")),
    };
    return states;
}

const QList<VornBlockProp>& problemListProps()
{
    static const QList<VornBlockProp> props{
        {QStringLiteral("source"), QStringLiteral("std::optional<QString>"), VornBlockProp::Provenance::attribute(QStringLiteral("source")),
         QStringLiteral("the diagnostics stream the host resolves the rows from; a blank one is no source, and the placard "
                        "reads the empty sentence instead")},
    };
    return props;
}

ProblemListKnobProps problemListKnobProps(const VornBlockKnobValues& values)
{
    // With the toggle off the stream pick is ignored. With it on, an empty pick becomes
    // "diagnostics" and "build.problems" stays as it is.
    if (!values.isOn(QStringLiteral("source"))) return {};
    const QString stream = values.pick(QStringLiteral("stream"));
    return {stream.isEmpty() ? problemListStreams().first() : stream};
}

// Reads the knobs through the same function as the preview below, so the printed call and the
// widget show the same source.
QString problemListKnobCode(const VornBlockKnobValues& values) { return problemListCode(problemListKnobProps(values).source); }

const VornBlockKnobs& problemListKnobs()
{
    static const VornBlockKnobs knobs{
        {VornBlockKnob::toggle(QStringLiteral("source"), true),
         VornBlockKnob::pick(QStringLiteral("stream"), problemListStreams(), problemListStreams().first())},
        [](const VornBlockKnobValues& values, QWidget* parent) -> QWidget* {
            return new VornProblemList({problemListKnobProps(values).source}, parent);
        },
        problemListKnobCode,
    };
    return knobs;
}

const VornBlockEntry& problemList()
{
    // The values are positional and many neighbours are plain strings, so two swapped ones would
    // still compile.
    static const VornBlockEntry entry{
        QStringLiteral("problem-list"),
        QStringLiteral("VornProblemList"),
        QStringLiteral("ProblemListBlockView"),
        QStringLiteral("VornProblemListStyle"),
        QStringLiteral("Blocks/ProblemList"),
        VornBlockTier::chrome,
        QStringLiteral("The diagnostics roll — its errors and warnings are a host's, bound through `source=`, so a document "
                       "draws the block's affordance and the sentence a clean list reads."),
        QStringLiteral("alert-circle"),
        problemListExamples(),
        problemListStates(),
        problemListProps(),
        placardMetrics(),
        problemListCode(QStringLiteral("diagnostics")),
        QStringLiteral("::problem-list[source=diagnostics]\n::"),
        problemListKnobs(),
        VornComponentKind::block,
    };
    return entry;
}

} // namespace VornDocKit::VornBlockCatalog

/*
 * Builds the gallery page for the summary card, from sample texts and two reading styles to the
 * finished entry. An example takes one text and derives both the shown code and the live card from
 * it. The knob changes the reading style alone, and its preview goes through the same view helper
 * as the examples and states. The entry then gathers the lists, whose functions build them on
 * first call.
 */
#include "VornDocKit/Blocks/Summary/VornSummaryCatalog.h"

#include "VornDocKit/Catalog/CatalogWords.h"

namespace VornDocKit::VornBlockCatalog {

namespace {

// Shared by the first example, the knob's preview and code, and the entry's code and document
// source, so an edit here changes them together.
const QString summaryCorpusText = QStringLiteral("One source, every target — this fixture pins the content tier.");

VornBlockViewBuilder summaryView(QString text, bool dorIdu = false)
{
    // The lambda holds its own copy of the text, since the builder can run after this call
    // returns. The flag goes to withReading and not to the card, which takes its reading style
    // from its environment.
    return withReading([text](QWidget* parent) -> QWidget* { return new VornSummary({text}, parent); }, dorIdu);
}

QString summaryCode(const QString& text) { return codeCall(QStringLiteral("VornSummary"), {{QStringLiteral("text"), codeString(text)}}); }

VornBlockExample summaryExample(QString title, QString text)
{
    return {std::move(title), summaryExampleWidth, summaryCode(text), summaryView(text)};
}

// The style and the view arrive separately and nothing here ties them together: the caller has to
// pair a style resolved for one reading with a view built for the same one.
VornBlockState summaryState(QString name, const VornSummaryStyle& style, VornBlockViewBuilder view)
{
    return {std::move(name), summaryStateValues(style), std::move(view)};
}

} // namespace

const QList<VornBlockExample>& summaryExamples()
{
    static const QList<VornBlockExample> examples{
        summaryExample(QStringLiteral("The corpus fixture"), summaryCorpusText),
        summaryExample(QStringLiteral("A plan's opening (the desk-setup plan)"),
                       QStringLiteral("Consolidate a 4-computer workspace across 3 displays using a software KVM, the dock as the "
                                      "laptop's hub, and SSH to a headless Mac mini. Goal: 1 keyboard, 1 mouse, zero clutter.")),
        summaryExample(QStringLiteral("Inline markdown in the body"),
                       QStringLiteral("Ship a **native** VornDoc renderer with `46` block types, Dyra edits, and zero WebView round-trips.")),
    };
    return examples;
}

QList<VornBlockState::Value> summaryStateValues(const VornSummaryStyle& style)
{
    // A size the style leaves empty is shown by a token's name, a set one as a number.
    return {{QStringLiteral("titleSize"), style.titleSize ? numberWord(*style.titleSize) : QStringLiteral("subheadline")},
            {QStringLiteral("bodySize"), style.bodySize ? numberWord(*style.bodySize) : QStringLiteral("body token")},
            {QStringLiteral("bodyLineSpacing"), numberWord(style.bodyLineSpacing)},
            {QStringLiteral("dorIdu"), flagWord(style.dorIdu)}};
}

const QList<VornBlockState>& summaryStates()
{
    // The dorIdu row passes true to its view to match its style. The sizes quoted in the sample
    // sentences are typed text and do not follow the metrics.
    static const QList<VornBlockState> states{
        summaryState(QStringLiteral("standard"), VornSummaryStyle::resolve(VornDocReadingStyle::standard),
                     summaryView(QStringLiteral("The shared prose token: the platform's subheadline head and body."))),
        summaryState(QStringLiteral("dorIdu reading"), VornSummaryStyle::resolve(VornDocReadingStyle::dorIdu),
                     summaryView(QStringLiteral("The `.dorIdu` scale: 13 head, 13.5 body on the 1.65 reading rhythm."), true)),
    };
    return states;
}

const QList<VornBlockProp>& summaryProps()
{
    static const QList<VornBlockProp> props{
        {QStringLiteral("text"), QStringLiteral("QString"), VornBlockProp::Provenance::body(QStringLiteral("the block body")),
         QStringLiteral("inline markdown; blank draws nothing (no empty card); the spec's summary has no attributes")},
    };
    return props;
}

const QList<VornBlockMetric>& summaryMetrics()
{
    namespace M = VornSummaryMetrics;
    const QString pt = QStringLiteral("pt");
    const QString alpha = QStringLiteral("alpha");
    // The values are read from the constants the card is drawn with, so the table follows them.
    // The two alphas end up in setAlphaF, which expects 0 to 1.
    static const QList<VornBlockMetric> metrics{
        {QStringLiteral("padding"), M::padding, pt},         {QStringLiteral("spacing"), M::spacing, pt},
        {QStringLiteral("headSpacing"), M::headSpacing, pt}, {QStringLiteral("cornerRadius"), M::cornerRadius, pt},
        {QStringLiteral("fillAlpha"), M::fillAlpha, alpha},  {QStringLiteral("strokeAlpha"), M::strokeAlpha, alpha},
        {QStringLiteral("strokeWidth"), M::strokeWidth, pt}, {QStringLiteral("dorIduTitleSize"), M::dorIduTitleSize, pt},
        {QStringLiteral("dorIduBodySize"), M::dorIduBodySize, pt},
    };
    return metrics;
}

QString summaryKnobCode(const VornBlockKnobValues& values)
{
    // The text is fixed, so the reading pick is all that varies. It goes through readsDorIdu as in
    // the preview, which keeps code and card in agreement.
    return codeWithReading(summaryCode(summaryCorpusText), readsDorIdu(values.pick(QStringLiteral("reading"))));
}

const VornBlockKnobs& summaryKnobs()
{
    static const VornBlockKnobs knobs{
        {VornBlockKnob::pick(QStringLiteral("reading"), readingOptions(), QStringLiteral("standard"))},
        [](const VornBlockKnobValues& values, QWidget* parent) -> QWidget* {
            // Makes a builder and runs it at once, so the caller gets a finished card under the
            // given parent.
            return summaryView(summaryCorpusText, readsDorIdu(values.pick(QStringLiteral("reading"))))(parent);
        },
        summaryKnobCode,
    };
    return knobs;
}

const VornBlockEntry& summary()
{
    // The lists are initialised while this entry is, so none of their functions may call summary
    // back; re-entering a static under initialisation is undefined behaviour.
    static const VornBlockEntry entry{
        QStringLiteral("summary"),
        QStringLiteral("VornSummary"),
        QStringLiteral("SummaryBlockView"),
        QStringLiteral("VornSummaryStyle"),
        QStringLiteral("Blocks/Summary"),
        VornBlockTier::content,
        QStringLiteral("The summary card — an accent-tinted card with a \"Summary\" head and an inline-markdown body; the body the "
                       "::summary VornDoc block renders through. The token-efficient opening every plan doc carries."),
        QStringLiteral("book"),
        summaryExamples(),
        summaryStates(),
        summaryProps(),
        summaryMetrics(),
        summaryCode(summaryCorpusText),
        QStringLiteral("::summary\n") + summaryCorpusText + QStringLiteral("\n::"),
        summaryKnobs(),
        VornComponentKind::block,
    };
    return entry;
}

} // namespace VornDocKit::VornBlockCatalog

#include "VornDocKit/Blocks/Quote/VornQuoteCatalog.h"

#include "VornDocKit/Catalog/CatalogWords.h"
#include "VornDocKit/Catalog/VornBlockPage.h"

namespace VornDocKit::VornBlockCatalog {

namespace {

namespace QuoteM = VornQuoteMetrics;

QString quoteCode(const QString& content, const std::optional<QString>& attribution)
{
    QList<CodeArgument> arguments{{QStringLiteral("content"), content == corpusQuoteContent() ? codeMember(QStringLiteral("corpusQuoteContent"))
                                                                                             : codeString(content)}};
    if (attribution)
        arguments << CodeArgument{QStringLiteral("attribution"), *attribution == corpusQuoteAttribution()
                                                                     ? codeMember(QStringLiteral("corpusQuoteAttribution"))
                                                                     : codeString(*attribution)};
    return codeCall(QStringLiteral("VornQuote"), arguments);
}

VornBlockViewBuilder quoteView(QString content, std::optional<QString> attribution, bool dorIdu = false)
{
    return withReading([content, attribution](QWidget* parent) -> QWidget* { return new VornQuote({content, attribution}, parent); }, dorIdu);
}

VornBlockState quoteState(QString name, std::optional<QString> attribution)
{
    return {std::move(name), quoteStateValues(VornQuoteStyle::resolve(attribution, VornDocReadingStyle::standard)),
            quoteView(corpusQuoteContent(), attribution)};
}

const QString quoteVerse = QStringLiteral(
    "The sea was calm that night, the tide was full, the moon lay fair upon the straits, and on the shore the light gleamed and was "
    "gone in the dark.");

} // namespace

const QString& corpusQuoteContent()
{
    static const QString content = QStringLiteral("Simplicity is the ultimate form of sophistication.");
    return content;
}

const QString& corpusQuoteAttribution()
{
    static const QString attribution = QStringLiteral("Leonardo da Vinci");
    return attribution;
}

const QList<VornBlockExample>& quoteExamples()
{
    static const QList<VornBlockExample> examples{
        {QStringLiteral("Attributed (the fixture)"), quoteExampleWidth, quoteCode(corpusQuoteContent(), corpusQuoteAttribution()),
         quoteView(corpusQuoteContent(), corpusQuoteAttribution())},
        {QStringLiteral("Unattributed"), quoteExampleWidth, quoteCode(QStringLiteral("Unattributed quote."), std::nullopt),
         quoteView(QStringLiteral("Unattributed quote."), std::nullopt)},
        {QStringLiteral("A long line wraps and stays selectable"), quoteExampleWidth, quoteCode(quoteVerse, QStringLiteral("Matthew Arnold")),
         quoteView(quoteVerse, QStringLiteral("Matthew Arnold"))},
        {QStringLiteral("Under .dorIdu (the reading scale)"), quoteExampleWidth,
         codeWithReading(quoteCode(corpusQuoteContent(), corpusQuoteAttribution()), true),
         quoteView(corpusQuoteContent(), corpusQuoteAttribution(), true)},
    };
    return examples;
}

QList<VornBlockState::Value> quoteStateValues(const VornQuoteStyle& style)
{
    return {{QStringLiteral("showsAttribution"), flagWord(style.showsAttribution)},
            {QStringLiteral("attributionText"), style.attributionText.isEmpty() ? textWord(std::nullopt) : style.attributionText},
            {QStringLiteral("dorIdu"), flagWord(style.dorIdu)},
            {QStringLiteral("bodySize"), style.bodySize ? VornBlockPage::format(*style.bodySize) : QStringLiteral("nil")},
            {QStringLiteral("bodyLineSpacing"), VornBlockPage::format(style.bodyLineSpacing)}};
}

const QList<VornBlockState>& quoteStates()
{
    static const QList<VornBlockState> states{
        quoteState(QStringLiteral("attributed"), corpusQuoteAttribution()),
        quoteState(QStringLiteral("unattributed"), std::nullopt),
        quoteState(QStringLiteral("a blank attribution draws no line"), QStringLiteral("   ")),
    };
    return states;
}

const QList<VornBlockProp>& quoteProps()
{
    using P = VornBlockProp::Provenance;
    static const QList<VornBlockProp> props{
        {QStringLiteral("content"), QStringLiteral("String"), P::body(QStringLiteral("the quotation")), QStringLiteral("italic, selectable, wrapped")},
        {QStringLiteral("attribution"), QStringLiteral("String?"), P::attribute(QStringLiteral("by")),
         QStringLiteral("`by=` (the parser also takes `attribution=` and `author=`); the em dash is the block's, so the line reads once. "
                        "`cite=` is a spec attribute the FFI does not carry — NativeBlock.quote has content and attribution only — so no "
                        "prop can name it yet (0.22.0 batch)")},
    };
    return props;
}

const QList<VornBlockMetric>& quoteMetrics()
{
    const QString pt = QStringLiteral("pt");
    static const QList<VornBlockMetric> metrics{
        {QStringLiteral("spacing"), QuoteM::spacing, pt},
        {QStringLiteral("paddingVertical"), QuoteM::paddingVertical, pt},
        {QStringLiteral("leadingInset"), QuoteM::leadingInset, pt},
        {QStringLiteral("accentBarWidth"), QuoteM::accentBarWidth, pt},
        {QStringLiteral("dorIduBodySize"), QuoteM::dorIduBodySize, pt},
    };
    return metrics;
}

QuoteKnobProps quoteKnobProps(const VornBlockKnobValues& values)
{
    QuoteKnobProps props;
    props.content = corpusQuoteContent();
    if (values.isOn(QStringLiteral("attribution"))) props.attribution = corpusQuoteAttribution();
    props.reading = readsDorIdu(values.pick(QStringLiteral("reading"))) ? VornDocReadingStyle::dorIdu : VornDocReadingStyle::standard;
    return props;
}

QString quoteKnobCode(const VornBlockKnobValues& values)
{
    const QuoteKnobProps props = quoteKnobProps(values);
    return codeWithReading(quoteCode(props.content, props.attribution), props.reading == VornDocReadingStyle::dorIdu);
}

const VornBlockKnobs& quoteKnobs()
{
    static const VornBlockKnobs knobs{
        {VornBlockKnob::toggle(QStringLiteral("attribution"), true),
         VornBlockKnob::pick(QStringLiteral("reading"), readingOptions(), QStringLiteral("standard"))},
        [](const VornBlockKnobValues& values, QWidget* parent) -> QWidget* {
            const QuoteKnobProps props = quoteKnobProps(values);
            return quoteView(props.content, props.attribution, props.reading == VornDocReadingStyle::dorIdu)(parent);
        },
        quoteKnobCode,
    };
    return knobs;
}

const VornBlockEntry& quote()
{
    static const VornBlockEntry entry{
        QStringLiteral("quote"),
        QStringLiteral("VornQuote"),
        QStringLiteral("QuoteBlockView"),
        QStringLiteral("VornQuoteStyle"),
        QStringLiteral("Blocks/Quote"),
        VornBlockTier::content,
        QStringLiteral("The quotation — italic prose with an em-dashed attribution under it, and no accent bar: TASK-179 C4 took the bar "
                       "and its inset away, and the metrics keep both at zero."),
        QStringLiteral("message-square"),
        quoteExamples(),
        quoteStates(),
        quoteProps(),
        quoteMetrics(),
        quoteExamples().first().code,
        QStringLiteral("::quote[by=\"Leonardo da Vinci\" cite=\"Renaissance Talks 1490\"]\nSimplicity is the ultimate form of sophistication.\n::"),
        quoteKnobs(),
        VornComponentKind::block,
    };
    return entry;
}

} // namespace VornDocKit::VornBlockCatalog

/*
 * Assembles the gallery page of the listing card from plain props values. An example, a state or a
 * knob setting becomes a VornCode::Props, and both the preview and the code text or style values
 * beside it are derived from that one value, so they can't disagree. code() gathers the lists into
 * a single entry, and its first call also builds the function-local statics it draws on. Knobs are
 * looked up by string, so the names declared in codeKnobs() must match those read in
 * codeKnobProps() and codeKnobCode().
 */
#include "VornDocKit/Blocks/Code/VornCodeCatalog.h"

#include "VornDocKit/Catalog/CatalogWords.h"

#include <algorithm>

namespace VornDocKit::VornBlockCatalog {

namespace {

// The document sample inside code() spells this path out again as text, so the two have to change
// together.
const QString codeMainPath = QStringLiteral("src/main.rs");

// The builder captures its own copy of the props, so it can outlive the caller's value and run
// more than once, each run making a new widget under the parent it is given.
VornBlockViewBuilder codeView(VornCode::Props props, bool dorIdu = false)
{
    return withReading([props](QWidget* parent) -> QWidget* { return new VornCode(props, parent); }, dorIdu);
}

// The props are read twice, once for the code text and once for the preview, so only the title may
// be moved from.
VornBlockExample codeExample(QString title, VornCode::Props props)
{
    return {std::move(title), codeExampleWidth, codeCode(props), codeView(props)};
}

VornBlockState codeState(QString name, const VornCodeStyle& style, VornBlockViewBuilder view)
{
    return {std::move(name), codeStateValues(style), std::move(view)};
}

// An empty language or path counts as absent here: a language of "" with no path resolves to a
// card without a header.
VornBlockState codeState(QString name, VornCode::Props props, VornDocReadingStyle reading)
{
    // The style has to be resolved before the return statement moves the props into the view,
    // because it reads their optionals and line set.
    const VornCodeStyle style = VornCodeStyle::resolve(reading, props.language && !props.language->isEmpty(),
                                                       props.path && !props.path->isEmpty(), props.highlightedLines.size());
    return codeState(std::move(name), style, codeView(std::move(props), reading == VornDocReadingStyle::dorIdu));
}

} // namespace

const QString& codeSampleSource()
{
    static const QString source = QStringLiteral("fn main() {\n    println!(\"hello\");\n}");
    return source;
}

// Writes the constructor call for these props. The source is always an argument, the others appear
// only when set, so a plain card reads as a call with the source alone. A language that is set but
// empty is still written, unlike in codeState(), which treats it as absent.
QString codeCode(const VornCode::Props& props)
{
    QList<CodeArgument> arguments{{QStringLiteral("source"), codeString(props.source)}};
    if (props.language) arguments << CodeArgument{QStringLiteral("language"), codeString(*props.language)};
    if (props.path) arguments << CodeArgument{QStringLiteral("path"), codeString(*props.path)};
    if (!props.highlightedLines.isEmpty()) {
        // QSet has no stable order, so the numbers are sorted to keep the text the same from run
        // to run. Sorting happens on integers, before they become strings: {12, 3} is written as
        // 3, 12, where a string sort would put 12 first.
        QList<int> numbers(props.highlightedLines.begin(), props.highlightedLines.end());
        std::sort(numbers.begin(), numbers.end());
        QStringList written;
        for (int number : numbers) written << QString::number(number);
        arguments << CodeArgument{QStringLiteral("highlightedLines"), codeList(written)};
    }
    return codeCall(QStringLiteral("VornCode"), arguments);
}

const QList<VornBlockExample>& codeExamples()
{
    static const QList<VornBlockExample> examples{
        codeExample(QStringLiteral("Rust with a language and a path (the corpus)"),
                    {codeSampleSource(), codeSampleLanguage, codeMainPath, {}}),
        codeExample(QStringLiteral("An enrol code from a design doc"),
                    {QStringLiteral("482-913            (expires in 9:41)\nvornspace devices enroll 482-913"), QStringLiteral("text"),
                     std::nullopt, {}}),
        codeExample(QStringLiteral("Plain, no header"),
                    {QStringLiteral("scripts/ship <lane.toml> --commit-only"), std::nullopt, std::nullopt, {}}),
        codeExample(QStringLiteral("Highlighted lines"), {codeSampleSource(), codeSampleLanguage, std::nullopt, {2}}),
    };
    return examples;
}

// An unset codeSize is shown by the word footnote because the font then comes from that text style
// and there is no number to print; the dorIdu card shows its 12.5.
QList<VornBlockState::Value> codeStateValues(const VornCodeStyle& style)
{
    return {{QStringLiteral("card"), VornCodeStyle::rawValue(style.card)},
            {QStringLiteral("showsHeader"), flagWord(style.showsHeader)},
            {QStringLiteral("showsLanguage"), flagWord(style.showsLanguage)},
            {QStringLiteral("showsPath"), flagWord(style.showsPath)},
            {QStringLiteral("highlights"), flagWord(style.highlights)},
            {QStringLiteral("codeSize"), style.codeSize ? numberWord(*style.codeSize) : QStringLiteral("footnote")},
            {QStringLiteral("lineSpacing"), numberWord(style.lineSpacing)},
            {QStringLiteral("paddingVertical"), numberWord(style.paddingVertical)},
            {QStringLiteral("paddingHorizontal"), numberWord(style.paddingHorizontal)},
            {QStringLiteral("cornerRadius"), numberWord(style.cornerRadius)}};
}

const QList<VornBlockState>& codeStates()
{
    using R = VornDocReadingStyle;
    // Each state is meant to turn on one more decision of the resolver. The file path state, for
    // example, has no language, so it gives showsHeader and showsPath true but showsLanguage
    // false; the dorIdu frame switches the card, with paddings 14 and 16.
    static const QList<VornBlockState> states{
        codeState(QStringLiteral("plain"), {codeSampleSource(), std::nullopt, std::nullopt, {}}, R::standard),
        codeState(QStringLiteral("language header"), {codeSampleSource(), codeSampleLanguage, std::nullopt, {}}, R::standard),
        codeState(QStringLiteral("file path"), {codeSampleSource(), std::nullopt, QStringLiteral("crates/vorn-parse/src/lib.rs"), {}},
                  R::standard),
        codeState(QStringLiteral("highlighted lines"), {codeSampleSource(), codeSampleLanguage, std::nullopt, {2}}, R::standard),
        codeState(QStringLiteral("dorIdu frame"), {codeSampleSource(), codeSampleLanguage, codeMainPath, {}}, R::dorIdu),
    };
    return states;
}

const QList<VornBlockProp>& codeProps()
{
    using P = VornBlockProp::Provenance;
    // The provenance holds the attribute as a document writes it, which differs from the property
    // name: lang for language, file for path, highlight for highlightedLines.
    static const QList<VornBlockProp> props{
        {QStringLiteral("source"), QStringLiteral("QString"), P::body(QStringLiteral("the block body")),
         QStringLiteral("as written, no wrap; long lines scroll horizontally")},
        {QStringLiteral("language"), QStringLiteral("std::optional<QString>"), P::attribute(QStringLiteral("lang")),
         QStringLiteral("the chip, uppercased")},
        {QStringLiteral("path"), QStringLiteral("std::optional<QString>"), P::attribute(QStringLiteral("file")),
         QStringLiteral("middle-truncated under the chip")},
        {QStringLiteral("highlightedLines"), QStringLiteral("QSet<int>"), P::attribute(QStringLiteral("highlight")),
         QStringLiteral("1-based line numbers on an accent band; in the spec, but NativeBlock.code carries no highlight field "
                        "yet, so the adapter passes none (VorndocRender::block::Code holds language, filePath and content)")},
    };
    return props;
}

const QList<VornBlockMetric>& codeMetrics()
{
    namespace M = VornCodeMetrics;
    const QString pt = QStringLiteral("pt");
    // Values are read from the constants the style uses, so a changed constant shows up here by
    // itself, while a new one needs its own row. The units differ: points, alphas and one
    // multiplier.
    static const QList<VornBlockMetric> metrics{
        {QStringLiteral("standardPadding"), M::standardPadding, pt},
        {QStringLiteral("standardRadius"), M::standardRadius, pt},
        {QStringLiteral("headerSpacing"), M::headerSpacing, pt},
        {QStringLiteral("chipPaddingHorizontal"), M::chipPaddingHorizontal, pt},
        {QStringLiteral("chipPaddingVertical"), M::chipPaddingVertical, pt},
        {QStringLiteral("chipAlpha"), M::chipAlpha, QStringLiteral("alpha")},
        {QStringLiteral("highlightAlpha"), M::highlightAlpha, QStringLiteral("alpha")},
        {QStringLiteral("dorIduCodeSize"), M::dorIduCodeSize, pt},
        {QStringLiteral("dorIduLineHeight"), M::dorIduLineHeight, QStringLiteral("×")},
        {QStringLiteral("dorIduPaddingVertical"), M::dorIduPaddingVertical, pt},
        {QStringLiteral("dorIduPaddingHorizontal"), M::dorIduPaddingHorizontal, pt},
        {QStringLiteral("dorIduRadius"), M::dorIduRadius, pt},
        {QStringLiteral("dorIduHeaderPaddingVertical"), M::dorIduHeaderPaddingVertical, pt},
        {QStringLiteral("dorIduBorderWidth"), M::dorIduBorderWidth, pt},
    };
    return metrics;
}

CodeKnobProps codeKnobProps(const VornBlockKnobValues& values)
{
    CodeKnobProps props;
    props.source = codeSampleSource();
    const QString language = values.pick(QStringLiteral("language"));
    // The word none is a choice in the knob, not a language: it leaves the optional unset, so no
    // chip is shown and no language argument is written.
    if (language != u"none") props.language = language;
    if (values.isOn(QStringLiteral("path"))) props.path = codeMainPath;
    if (values.isOn(QStringLiteral("highlight"))) props.highlightedLines = {2};
    return props;
}

// Goes through codeKnobProps() just as the preview does, so the text follows the widget on screen;
// the reading style isn't part of the props and is wrapped around the call afterwards.
QString codeKnobCode(const VornBlockKnobValues& values)
{
    return codeWithReading(codeCode(codeKnobProps(values)), readsDorIdu(values.pick(QStringLiteral("reading"))));
}

const VornBlockKnobs& codeKnobs()
{
    static const VornBlockKnobs knobs{
        {VornBlockKnob::pick(QStringLiteral("language"),
                             {QStringLiteral("none"), codeSampleLanguage, QStringLiteral("swift"), QStringLiteral("bash"), QStringLiteral("text")},
                             codeSampleLanguage),
         VornBlockKnob::toggle(QStringLiteral("path"), true), VornBlockKnob::toggle(QStringLiteral("highlight"), false),
         VornBlockKnob::pick(QStringLiteral("reading"), readingOptions(), QStringLiteral("standard"))},
        [](const VornBlockKnobValues& values, QWidget* parent) -> QWidget* {
            // codeView() only returns a builder, hence the second call with the parent, which
            // makes the widget.
            return codeView(codeKnobProps(values), readsDorIdu(values.pick(QStringLiteral("reading"))))(parent);
        },
        codeKnobCode,
    };
    return knobs;
}

const VornBlockEntry& code()
{
    // The initialiser runs the other list functions, so none of them may call code() in turn:
    // re-entering a static while it is being initialised is undefined behaviour. In the document
    // sample the source has no final line feed, so one is added before the closing colons to put
    // them on a line of their own.
    static const VornBlockEntry entry{
        QStringLiteral("code"),
        QStringLiteral("VornCode"),
        QStringLiteral("CodeBlockView"),
        QStringLiteral("VornCodeStyle"),
        QStringLiteral("Blocks/Code"),
        VornBlockTier::content,
        QStringLiteral("The code block — a monospaced card with an optional language chip and file path header, horizontal "
                       "scroll for long lines and highlighted line bands; the body the ::code VornDoc block renders through."),
        QStringLiteral("code"),
        codeExamples(),
        codeStates(),
        codeProps(),
        codeMetrics(),
        codeCode({codeSampleSource(), codeSampleLanguage, codeMainPath, {}}),
        QStringLiteral("::code[lang=") + codeSampleLanguage + QStringLiteral(" file=src/main.rs]\n") + codeSampleSource() +
            QStringLiteral("\n::"),
        codeKnobs(),
        VornComponentKind::block,
    };
    return entry;
}

} // namespace VornDocKit::VornBlockCatalog

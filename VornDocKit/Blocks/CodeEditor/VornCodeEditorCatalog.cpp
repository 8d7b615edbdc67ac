/*
 * Builds the gallery page of the code editor from two short programs and an empty sample. Each
 * sample is printed as a constructor call by codeEditorCode, drawn through cardView, or resolved
 * into named style values by codeEditorState. The knobs go a similar way: codeEditorKnobProps
 * turns the picked values into inputs, which feed both the live widget and the printed code, so
 * the two agree. codeEditor() gathers the lists into one entry, and function-local statics keep
 * them for the life of the program.
 */
#include "VornDocKit/Blocks/CodeEditor/VornCodeEditorCatalog.h"

#include "VornDocKit/Catalog/CardCatalog.h"
#include "VornDocKit/Catalog/CatalogWords.h"

namespace VornDocKit::VornBlockCatalog {

namespace {

const QString codeEditorBinding = QStringLiteral("doc.source");

// A sample: the view's inputs, and the member its content is printed as.
struct CodeEditorSample {
    VornCodeEditor::Props props;
    // The name of the function that returns the content, printed in place of the code itself; none
    // for the empty sample, whose call then has no content argument.
    std::optional<QString> contentConstant;
};

// Prints just the inputs that differ from the defaults of Props, in the order Props declares them.
// A Rust sample with lang and line numbers yields content, lang and lineNumbers; an empty, unbound
// sample without line numbers yields a call with no arguments.
QString codeEditorCode(const CodeEditorSample& sample)
{
    QList<CodeArgument> arguments;
    if (sample.contentConstant) arguments << CodeArgument{QStringLiteral("content"), codeMember(*sample.contentConstant)};
    if (sample.props.lang) arguments << CodeArgument{QStringLiteral("lang"), codeString(*sample.props.lang)};
    if (sample.props.source) arguments << CodeArgument{QStringLiteral("source"), codeString(*sample.props.source)};
    if (sample.props.lineNumbers) arguments << CodeArgument{QStringLiteral("lineNumbers"), codeFlag(true)};
    return codeCall(QStringLiteral("VornCodeEditor"), arguments);
}

// The function called and the quoted name must change together: the compiler checks the call but
// not the string, so renaming one alone would print code that names a member which isn't there.
CodeEditorSample rustSample(std::optional<QString> lang, bool lineNumbers, std::optional<QString> source = std::nullopt)
{
    return {{codeEditorRustSource(), std::move(lang), std::move(source), lineNumbers}, QStringLiteral("codeEditorRustSource")};
}

CodeEditorSample swiftSample(std::optional<QString> lang, bool lineNumbers, std::optional<QString> source = std::nullopt)
{
    return {{codeEditorSwiftSource(), std::move(lang), std::move(source), lineNumbers}, QStringLiteral("codeEditorSwiftSource")};
}

// A null QString counts as blank in VornCodeEditorStyle::resolve, so this sample lands on the
// placard whatever source and lineNumbers are.
CodeEditorSample emptySample(std::optional<QString> source, bool lineNumbers) { return {{QString(), std::nullopt, std::move(source), lineNumbers}, {}}; }

VornBlockState codeEditorState(QString name, const CodeEditorSample& sample)
{
    const VornCodeEditor::Props& p = sample.props;
    // Resolves the same four inputs the view is given, as VornCodeEditor::style() does, so the
    // listed values describe the editor drawn beside them.
    return {std::move(name), codeEditorStateValues(VornCodeEditorStyle::resolve(p.content, p.lang, p.source, p.lineNumbers)),
            cardView<VornCodeEditor>(p)};
}

} // namespace

QString codeEditorRustSource() { return QStringLiteral("fn main() {\n    println!(\"hello, vorn\");\n}"); }
QString codeEditorSwiftSource() { return QStringLiteral("let blocks = try VornDocParser.parseVorndoc(text)"); }

// codeEditorKnobProps compares these words literally. A new pick needs a branch there, or it falls
// through to the Rust program.
const QStringList& codeEditorContentPicks()
{
    static const QStringList picks{QStringLiteral("rust"), QStringLiteral("swift"), QStringLiteral("none")};
    return picks;
}

// The programs are named after their languages, so one list serves both knobs; here "none" means
// that no lang is passed. The knobs stay independent: Swift code under a rust chip can be picked.
const QStringList& codeEditorLangPicks() { return codeEditorContentPicks(); }

const QList<VornBlockExample>& codeEditorExamples()
{
    const auto example = [](QString title, const CodeEditorSample& sample) -> VornBlockExample {
        return {std::move(title), codeEditorExampleWidth, codeEditorCode(sample), cardView<VornCodeEditor>(sample.props)};
    };
    static const QList<VornBlockExample> examples{
        example(QStringLiteral("Rust, with the gutter"), rustSample(QStringLiteral("rust"), true)),
        example(QStringLiteral("Swift, no gutter"), swiftSample(QStringLiteral("swift"), false)),
        example(QStringLiteral("No language authored — the head keeps its read-only chip"), rustSample(std::nullopt, true)),
        example(QStringLiteral("Bound and authored — the source rides under the well"), swiftSample(QStringLiteral("swift"), false, codeEditorBinding)),
        example(QStringLiteral("Bound, nothing authored — the placard"), emptySample(codeEditorBinding, false)),
        example(QStringLiteral("Neither — the empty sentence"), emptySample(std::nullopt, false)),
    };
    return examples;
}

// Request and outcome are listed side by side: lineNumbers is what was asked for, showsGutter what
// came of it. Three lines with the gutter on give "1 2 3"; an empty gutter prints as a dash.
QList<VornBlockState::Value> codeEditorStateValues(const VornCodeEditorStyle& style)
{
    return {{QStringLiteral("well"), VornCodeEditorStyle::rawValue(style.well)},
            {QStringLiteral("lang"), textWord(style.lang)},
            {QStringLiteral("showsLang"), flagWord(style.showsLang)},
            {QStringLiteral("lineNumbers"), flagWord(style.lineNumbers)},
            {QStringLiteral("showsGutter"), flagWord(style.showsGutter)},
            {QStringLiteral("lineCount"), QString::number(style.lineCount)},
            {QStringLiteral("gutter"), style.gutter.isEmpty() ? QStringLiteral("—") : style.gutter.join(u' ')},
            {QStringLiteral("sourceLine"), textWord(style.sourceLine)},
            {QStringLiteral("isBound"), flagWord(style.isBound)},
            {QStringLiteral("detail"), textWord(style.detail)}};
}

const QList<VornBlockState>& codeEditorStates()
{
    // The last state asks for line numbers over no content: lineNumbers is on, yet lineCount is 0,
    // so showsGutter is off and the gutter prints a dash. The one-line state is the other edge,
    // with a gutter of just "1".
    static const QList<VornBlockState> states{
        codeEditorState(QStringLiteral("editor, gutter on"), rustSample(QStringLiteral("rust"), true)),
        codeEditorState(QStringLiteral("editor, gutter off"), rustSample(QStringLiteral("rust"), false)),
        codeEditorState(QStringLiteral("editor, one line"), swiftSample(QStringLiteral("swift"), true)),
        codeEditorState(QStringLiteral("editor, no lang"), rustSample(std::nullopt, true)),
        codeEditorState(QStringLiteral("editor, bound — the footnote"), swiftSample(QStringLiteral("swift"), false, codeEditorBinding)),
        codeEditorState(QStringLiteral("placard, bound"), emptySample(codeEditorBinding, false)),
        codeEditorState(QStringLiteral("placard, unbound"), emptySample(std::nullopt, false)),
        codeEditorState(QStringLiteral("placard, gutter asked for over nothing"), emptySample(codeEditorBinding, true)),
    };
    return states;
}

const QList<VornBlockProp>& codeEditorProps()
{
    using P = VornBlockProp::Provenance;
    static const QList<VornBlockProp> props{
        {QStringLiteral("content"), QStringLiteral("QString"), P::body(QStringLiteral("the code, verbatim")),
         QStringLiteral("the block's body; blank (or whitespace alone) is no content at all, and the well falls to the placard")},
        {QStringLiteral("lang"), QStringLiteral("std::optional<QString>"), P::attribute(QStringLiteral("lang")),
         QStringLiteral("the head's language chip. It is NOT handed down to `VornCode`: the editor's own head wears the chip, "
                        "and the code card would otherwise say it twice")},
        {QStringLiteral("source"), QStringLiteral("std::optional<QString>"), P::attribute(QStringLiteral("source")),
         QStringLiteral("the document a host would edit — the placard's line where nothing was authored, the monospaced "
                        "footnote where something was")},
        {QStringLiteral("lineNumbers"), QStringLiteral("bool"), P::attribute(QStringLiteral("line-numbers")),
         QStringLiteral("the gutter. The spec names the field `line_numbers`; the PARSER reads the attribute "
                        "`line-numbers=`, which is what the VornDoc usage writes. `VornCode` numbers no lines, so the column "
                        "stays this block's own")},
    };
    return props;
}

const QList<VornBlockMetric>& codeEditorMetrics()
{
    namespace M = VornCodeEditorMetrics;
    const QString pt = QStringLiteral("pt");
    // The numbers are read from VornCodeEditorMetrics, so a changed value follows by itself; a new
    // constant needs its own row here.
    static const QList<VornBlockMetric> metrics{
        {QStringLiteral("headSpacing"), M::headSpacing, pt},
        {QStringLiteral("headPaddingHorizontal"), M::headPaddingHorizontal, pt},
        {QStringLiteral("headPaddingVertical"), M::headPaddingVertical, pt},
        {QStringLiteral("chipPaddingHorizontal"), M::chipPaddingHorizontal, pt},
        {QStringLiteral("chipPaddingVertical"), M::chipPaddingVertical, pt},
        {QStringLiteral("chipCornerRadius"), M::chipCornerRadius, pt},
        {QStringLiteral("bodyPadding"), M::bodyPadding, pt},
        {QStringLiteral("gutterSpacing"), M::gutterSpacing, pt},
        {QStringLiteral("gutterTopInset"), M::gutterTopInset, pt},
        {QStringLiteral("cornerRadius"), M::cornerRadius, pt},
        {QStringLiteral("footnoteSpacing"), M::footnoteSpacing, pt},
    };
    return metrics;
}

CodeEditorKnobProps codeEditorKnobProps(const VornBlockKnobValues& values)
{
    CodeEditorKnobProps props;
    const QString content = values.pick(QStringLiteral("content"));
    // A pick other than swift and none, an empty one included, gets the Rust program. For none
    // both fields keep their defaults: empty content and no constant to print.
    if (content == u"swift") {
        props.content = codeEditorSwiftSource();
        props.contentConstant = QStringLiteral("codeEditorSwiftSource");
    } else if (content != u"none") {
        props.content = codeEditorRustSource();
        props.contentConstant = QStringLiteral("codeEditorRustSource");
    }
    const QString lang = values.pick(QStringLiteral("lang"));
    // The word "none" must not get through as a language: the style would take it for a name and
    // show a chip reading "none".
    if (!lang.isEmpty() && lang != u"none") props.lang = lang;
    if (values.isOn(QStringLiteral("source"))) props.source = codeEditorBinding;
    props.lineNumbers = values.isOn(QStringLiteral("lineNumbers"));
    return props;
}

QString codeEditorKnobCode(const VornBlockKnobValues& values)
{
    const CodeEditorKnobProps p = codeEditorKnobProps(values);
    // CodeEditorKnobProps holds contentConstant as its second field, unlike Props, so the fields
    // are handed over one by one in the order Props expects.
    return codeEditorCode({{p.content, p.lang, p.source, p.lineNumbers}, p.contentConstant});
}

const VornBlockKnobs& codeEditorKnobs()
{
    // The knob names must match the strings codeEditorKnobProps looks up. The defaults, rust code
    // and chip with line numbers and no source, give the same call that codeEditor() prints for
    // the entry.
    static const VornBlockKnobs knobs{
        {VornBlockKnob::pick(QStringLiteral("content"), codeEditorContentPicks(), QStringLiteral("rust")),
         VornBlockKnob::pick(QStringLiteral("lang"), codeEditorLangPicks(), QStringLiteral("rust")),
         VornBlockKnob::toggle(QStringLiteral("lineNumbers"), true), VornBlockKnob::toggle(QStringLiteral("source"), false)},
        [](const VornBlockKnobValues& values, QWidget* parent) -> QWidget* {
            const CodeEditorKnobProps p = codeEditorKnobProps(values);
            return new VornCodeEditor({p.content, p.lang, p.source, p.lineNumbers}, parent);
        },
        codeEditorKnobCode,
    };
    return knobs;
}

const VornBlockEntry& codeEditor()
{
    // Building the entry calls the list functions, which build their own statics on the way. None
    // of them may call codeEditor() in turn: entering a static's initialization again from within
    // itself is undefined behavior.
    static const VornBlockEntry entry{
        QStringLiteral("code-editor"),
        QStringLiteral("VornCodeEditor"),
        QStringLiteral("CodeEditorBlockView"),
        QStringLiteral("VornCodeEditorStyle"),
        QStringLiteral("Blocks/CodeEditor"),
        VornBlockTier::chrome,
        QStringLiteral("The editable-affordance well — authored content draws through `VornCode` under a head that says "
                       "read-only, a bound-but-empty editor draws the block's placard."),
        QStringLiteral("code"),
        codeEditorExamples(),
        codeEditorStates(),
        codeEditorProps(),
        codeEditorMetrics(),
        codeEditorCode(rustSample(QStringLiteral("rust"), true)),
        QStringLiteral("::code-editor[lang=rust line-numbers=true]\nfn main() {}\n::"),
        codeEditorKnobs(),
        VornComponentKind::block,
    };
    return entry;
}

} // namespace VornDocKit::VornBlockCatalog

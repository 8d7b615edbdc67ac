/*
 * Builds the gallery entry of the decision record and the tables it is made from. The first call
 * of decision() assembles the entry and with it the examples, states, parameters, metrics and
 * knobs, each a function-local static that is initialized once and then returned by reference.
 * Examples and knobs derive both the code text and the widget from one VornDecision::Props value,
 * through decisionCode and decisionView, so the two agree. States differ: their listed values come
 * from a hand-written style while their widget gets its own props, and that pair must be kept in
 * step by hand.
 */
#include "VornDocKit/Blocks/Decision/VornDecisionCatalog.h"

#include "VornDocKit/Catalog/CatalogWords.h"

namespace VornDocKit::VornBlockCatalog {

namespace {

using Verdict = VornDecisionStyle::Verdict;
// These strings are initialized at load, whereas the tables below wait for their first call. C++
// leaves the order between source files open, so a static initializer in another file must not
// call into the tables: it could read these strings before they are constructed.
const QString decisionCorpusDate = QStringLiteral("2026-06-11");
const QString decisionStateDate = QStringLiteral("2026-09-21");
const QString decisionFfi = QStringLiteral("The FFI moves upstream.");
const QStringList decisionTwoNames{QStringLiteral("Dakori"), QStringLiteral("Feneth")};
const QStringList decisionOneName{QStringLiteral("Dakori")};

// Wraps props in a builder that makes a new card on every call. The reading style is not a field
// of Props, so it travels beside them as a flag and is applied by withReading around the inner
// builder.
VornBlockViewBuilder decisionView(VornDecision::Props props, bool dorIdu = false)
{
    // The lambda captures props by value because the builder is stored in static tables and runs
    // long after this call has returned. The explicit QWidget* return type gives the builder the
    // base pointer it deals in.
    return withReading([props](QWidget* parent) -> QWidget* { return new VornDecision(props, parent); }, dorIdu);
}

VornBlockExample decisionExample(QString title, VornDecision::Props props)
{
    // props is used twice and therefore not moved: decisionCode reads it by reference and
    // decisionView takes a copy. Only the title, which is needed once, is moved.
    return {std::move(title), decisionExampleWidth, decisionCode(props), decisionView(props)};
}

// Takes the style and the view separately, and nothing here checks that the props inside the view
// resolve to that style.
VornBlockState decisionState(QString name, const VornDecisionStyle& style, VornBlockViewBuilder view)
{
    return {std::move(name), decisionStateValues(style), std::move(view)};
}

// A state's style, written out: the standard sizes, or the dorIdu ones.
VornDecisionStyle decisionWrittenStyle(Verdict verdict, QString chipLabel, bool showsDate, bool showsDeciders, bool dorIdu = false)
{
    // Resolving an empty status with no date and no deciders is only a way to obtain the sizes,
    // the line spacing and the dorIdu flag of the reading. The verdict, label and row flags that
    // this call also sets are all overwritten below.
    VornDecisionStyle style = VornDecisionStyle::resolve(QString(), false, 0,
                                                         dorIdu ? VornDocReadingStyle::dorIdu : VornDocReadingStyle::standard);
    style.verdict = verdict;
    style.chipLabel = std::move(chipLabel);
    style.showsDate = showsDate;
    style.showsDeciders = showsDeciders;
    return style;
}

} // namespace

// Writes the constructor call for props, with arguments in the order of the Props fields. Status
// and text are written even when empty; the date appears when the optional holds a value, and the
// deciders when the list has entries. The corpus example, which has a date and no deciders, yields
// status, date, text.
QString decisionCode(const VornDecision::Props& props)
{
    QList<CodeArgument> arguments{{QStringLiteral("status"), codeString(props.status)}};
    if (props.date) arguments << CodeArgument{QStringLiteral("date"), codeString(*props.date)};
    if (!props.deciders.isEmpty()) arguments << CodeArgument{QStringLiteral("deciders"), codeStrings(props.deciders)};
    arguments << CodeArgument{QStringLiteral("text"), codeString(props.text)};
    return codeCall(QStringLiteral("VornDecision"), arguments);
}

const QList<VornBlockExample>& decisionExamples()
{
    // Built under the language's guarantee for function-local statics: concurrent first callers
    // wait for one initialization, and later calls return the same list. The same holds for the
    // other static tables here.
    static const QList<VornBlockExample> examples{
        decisionExample(QStringLiteral("Accepted with a date (the corpus)"), {QStringLiteral("accepted"), decisionCorpusDate, {}, decisionFfi}),
        decisionExample(QStringLiteral("From the instant-preview plan"),
                        {QStringLiteral("accepted"), QStringLiteral("2026-06-10"), decisionOneName,
                         QStringLiteral("Adopt the preview-container model for Tier 1 distribution: the iOS app is the "
                                        "universal native preview for user projects.")}),
        decisionExample(QStringLiteral("Superseded, no date"),
                        {QStringLiteral("superseded"), std::nullopt, {}, QStringLiteral("WebView-only renderer (replaced by native).")}),
    };
    return examples;
}

// Flattens a style into name and word pairs for display, in a fixed order that is the same for
// each state.
QList<VornBlockState::Value> decisionStateValues(const VornDecisionStyle& style)
{
    // An absent size means that a text style decides, so the name of that style is shown instead
    // of a number. A standard chip reads caption2, while a dorIdu chip reads the word for 11. The
    // fallback names repeat the choices made in chipFont, metaFont and bodyFont and have to change
    // with them.
    const auto size = [](const std::optional<double>& value, const char* fallback) {
        return value ? numberWord(*value) : QString::fromLatin1(fallback);
    };
    return {{QStringLiteral("verdict"), VornDecisionStyle::rawValue(style.verdict)},
            {QStringLiteral("chipLabel"), style.chipLabel},
            {QStringLiteral("showsDate"), flagWord(style.showsDate)},
            {QStringLiteral("showsDeciders"), flagWord(style.showsDeciders)},
            {QStringLiteral("chipSize"), size(style.chipSize, "caption2")},
            {QStringLiteral("metaSize"), size(style.metaSize, "caption")},
            {QStringLiteral("bodySize"), size(style.bodySize, "footnote")},
            {QStringLiteral("bodyLineSpacing"), numberWord(style.bodyLineSpacing)},
            {QStringLiteral("dorIdu"), flagWord(style.dorIdu)}};
}

const QList<VornBlockState>& decisionStates()
{
    // Each written style has to equal what VornDecisionStyle::resolve gives for the props next to
    // it. For instance, parked matches no verdict word, so it is written as other with the label
    // parked, and an empty status is written as other with the label status. The row flags follow
    // the same way: true for the date only where one is passed, true for deciders only where the
    // list has names.
    static const QList<VornBlockState> states{
        decisionState(QStringLiteral("proposed"), decisionWrittenStyle(Verdict::proposed, QStringLiteral("proposed"), true, true),
                      decisionView({QStringLiteral("proposed"), decisionStateDate, decisionTwoNames, QStringLiteral("Move the kit's tests to the warm device.")})),
        decisionState(QStringLiteral("accepted"), decisionWrittenStyle(Verdict::accepted, QStringLiteral("accepted"), true, true),
                      decisionView({QStringLiteral("accepted"), decisionStateDate, decisionOneName, QStringLiteral("Every block gets the component folder.")})),
        decisionState(QStringLiteral("rejected"), decisionWrittenStyle(Verdict::rejected, QStringLiteral("rejected"), true, false),
                      decisionView({QStringLiteral("rejected"), decisionStateDate, {}, QStringLiteral("Entry-only for static blocks.")})),
        decisionState(QStringLiteral("superseded"), decisionWrittenStyle(Verdict::superseded, QStringLiteral("superseded"), false, false),
                      decisionView({QStringLiteral("superseded"), std::nullopt, {}, QStringLiteral("The two-speed plan of 11:3x.")})),
        decisionState(QStringLiteral("other status"), decisionWrittenStyle(Verdict::other, QStringLiteral("parked"), true, false),
                      decisionView({QStringLiteral("parked"), decisionStateDate, {}, QStringLiteral("An unknown status reads in the accent.")})),
        decisionState(QStringLiteral("blank status"), decisionWrittenStyle(Verdict::other, QStringLiteral("status"), false, false),
                      decisionView({QString(), std::nullopt, {}, QStringLiteral("A blank status chips the word status.")})),
        decisionState(QStringLiteral("dorIdu reading"), decisionWrittenStyle(Verdict::accepted, QStringLiteral("accepted"), true, true, true),
                      decisionView({QStringLiteral("accepted"), decisionStateDate, decisionOneName,
                                    QStringLiteral("The `.dorIdu` sizes: 11 chip, 12.5 date and deciders, 13.5 body on the 1.65 rhythm.")},
                                   true)),
    };
    return states;
}

const QList<VornBlockProp>& decisionProps()
{
    using P = VornBlockProp::Provenance;
    // Describes the fields of VornDecision::Props in their declared order, with the attribute or
    // block body each is filled from. The accepted words quoted for status repeat the comparisons
    // in VornDecisionStyle::verdictFrom, so a new synonym there needs an edit here.
    static const QList<VornBlockProp> props{
        {QStringLiteral("status"), QStringLiteral("QString"), P::attribute(QStringLiteral("status")),
         QStringLiteral("as written; accepted / approved · proposed / draft · rejected / declined · superseded / deprecated "
                        "tint the chip, anything else reads in the accent")},
        {QStringLiteral("date"), QStringLiteral("std::optional<QString>"), P::attribute(QStringLiteral("date")),
         QStringLiteral("shown beside the chip when given")},
        {QStringLiteral("deciders"), QStringLiteral("QStringList"), P::attribute(QStringLiteral("deciders")),
         QStringLiteral("the people row; hidden when empty")},
        {QStringLiteral("text"), QStringLiteral("QString"), P::body(QStringLiteral("the block body")),
         QStringLiteral("inline markdown; hard-wrapped lines reflow")},
    };
    return props;
}

const QList<VornBlockMetric>& decisionMetrics()
{
    namespace M = VornDecisionMetrics;
    const QString pt = QStringLiteral("pt");
    // Reads the constants directly, so a changed metric shows up here without an edit, but a newly
    // added one has to be listed. The decider limit is a count of lines, not a length, hence its
    // different unit.
    static const QList<VornBlockMetric> metrics{
        {QStringLiteral("padding"), M::padding, pt},
        {QStringLiteral("spacing"), M::spacing, pt},
        {QStringLiteral("headSpacing"), M::headSpacing, pt},
        {QStringLiteral("decidersSpacing"), M::decidersSpacing, pt},
        {QStringLiteral("decidersLineLimit"), M::decidersLineLimit, QStringLiteral("lines")},
        {QStringLiteral("cornerRadius"), M::cornerRadius, pt},
        {QStringLiteral("chipPaddingHorizontal"), M::chipPaddingHorizontal, pt},
        {QStringLiteral("chipPaddingVertical"), M::chipPaddingVertical, pt},
        {QStringLiteral("dorIduChipSize"), M::dorIduChipSize, pt},
        {QStringLiteral("dorIduMetaSize"), M::dorIduMetaSize, pt},
        {QStringLiteral("dorIduBodySize"), M::dorIduBodySize, pt},
    };
    return metrics;
}

// Turns knob values into props. The keys must match the names given to the knobs in decisionKnobs,
// as they are plain strings that the compiler cannot check. A date switched off stays an empty
// optional, and deciders switched off stay an empty list, so decisionCode drops both arguments.
DecisionKnobProps decisionKnobProps(const VornBlockKnobValues& values)
{
    DecisionKnobProps props;
    props.status = values.pick(QStringLiteral("status"));
    if (values.isOn(QStringLiteral("date"))) props.date = decisionCorpusDate;
    if (values.isOn(QStringLiteral("deciders"))) props.deciders = decisionTwoNames;
    props.text = decisionFfi;
    return props;
}

QString decisionKnobCode(const VornBlockKnobValues& values)
{
    // The reading is added around the finished call because decisionCode sees only props.
    return codeWithReading(decisionCode(decisionKnobProps(values)), readsDorIdu(values.pick(QStringLiteral("reading"))));
}

const VornBlockKnobs& decisionKnobs()
{
    // The starting values are accepted, date on, deciders off and the standard reading, which
    // gives the same props as the code sample in decision(). Parked is offered as a word that no
    // verdict names, to show the accent tint.
    static const VornBlockKnobs knobs{
        {VornBlockKnob::pick(QStringLiteral("status"),
                             {QStringLiteral("proposed"), QStringLiteral("accepted"), QStringLiteral("rejected"),
                              QStringLiteral("superseded"), QStringLiteral("parked")},
                             QStringLiteral("accepted")),
         VornBlockKnob::toggle(QStringLiteral("date"), true), VornBlockKnob::toggle(QStringLiteral("deciders"), false),
         VornBlockKnob::pick(QStringLiteral("reading"), readingOptions(), QStringLiteral("standard"))},
        [](const VornBlockKnobValues& values, QWidget* parent) -> QWidget* {
            // decisionView returns a builder, which is called at once with the parent. Props are
            // worked out from the current values on each call, so nothing is kept between knob
            // changes.
            return decisionView(decisionKnobProps(values), readsDorIdu(values.pick(QStringLiteral("reading"))))(parent);
        },
        decisionKnobCode,
    };
    return knobs;
}

// Returns the one entry for this block. The tables are built while this static is still being
// initialized, so none of them may call decision() back: re-entering the initialization is
// undefined behaviour.
const VornBlockEntry& decision()
{
    // The fields are filled by position, and many neighbours are strings, so two swapped lines
    // would still compile.
    static const VornBlockEntry entry{
        QStringLiteral("decision"),
        QStringLiteral("VornDecision"),
        QStringLiteral("DecisionBlockView"),
        QStringLiteral("VornDecisionStyle"),
        QStringLiteral("Blocks/Decision"),
        VornBlockTier::content,
        QStringLiteral("The decision record — an ADR-style card with a status chip, an optional date, a deciders row and an "
                       "inline-markdown body; the body the ::decision VornDoc block renders through."),
        QStringLiteral("check-circle"),
        decisionExamples(),
        decisionStates(),
        decisionProps(),
        decisionMetrics(),
        decisionCode({QStringLiteral("accepted"), decisionCorpusDate, {}, decisionFfi}),
        QStringLiteral("::decision[status=accepted date=2026-06-11]\nThe FFI moves upstream.\n::"),
        decisionKnobs(),
        VornComponentKind::block,
    };
    return entry;
}

} // namespace VornDocKit::VornBlockCatalog

/*
 * Turns footnote props into what a gallery page shows: a builder for the live widget, a code
 * snippet and the resolved style values. An example's view and snippet come from the same props,
 * as do a state's view and values, so the two halves agree. Knob values pass through
 * footnoteKnobProps and footnoteKnobView before either the widget or the code is made from them.
 * footnote() joins the lists into one entry. The shared lists and texts are function-local
 * statics, so calling one first builds whatever it depends on.
 */
#include "VornDocKit/Blocks/Footnote/VornFootnoteCatalog.h"

#include "VornDocKit/Catalog/CatalogWords.h"

namespace VornDocKit::VornBlockCatalog {

namespace {

QString footnoteCode(const VornFootnote::Props& props)
{
    QList<CodeArgument> arguments;
    // Presence is tested, not blankness: an id of two spaces is still written into the snippet,
    // although the style resolves it to no marker.
    if (props.id) arguments << CodeArgument{QStringLiteral("id"), codeString(*props.id)};
    if (!props.content.isEmpty()) {
        QString content = codeString(props.content);
        // Content equal to one of the two shared texts is shown by the name of its function
        // instead of as a quoted string. The match is by value, so it also holds for knob props.
        if (props.content == footnoteExampleContent()) content = codeMember(QStringLiteral("footnoteExampleContent"));
        if (props.content == footnoteMarkdownContent()) content = codeMember(QStringLiteral("footnoteMarkdownContent"));
        arguments << CodeArgument{QStringLiteral("content"), content};
    }
    return codeCall(QStringLiteral("VornFootnote"), arguments);
}

VornBlockViewBuilder footnoteView(VornFootnote::Props props)
{
    // The props are captured by value because the builder is stored in static lists and runs long
    // after this call; each run makes a new widget owned by the given parent.
    return [props](QWidget* parent) -> QWidget* { return new VornFootnote(props, parent); };
}

VornBlockExample footnoteExample(QString title, VornFootnote::Props props)
{
    return {std::move(title), footnoteExampleWidth, footnoteCode(props), footnoteView(props)};
}

VornBlockState footnoteState(QString name, VornFootnote::Props props)
{
    // The values come from the real resolve, not from hand-written words: for the id "1" with
    // empty content they report the id, hasBody false and isEmpty true.
    return {std::move(name), footnoteStateValues(VornFootnoteStyle::resolve(props.id, props.content)), footnoteView(props)};
}

VornFootnote::Props footnoteKnobView(const FootnoteKnobProps& knobs)
{
    return {knobs.hasId ? std::optional<QString>(QStringLiteral("1")) : std::nullopt,
            knobs.hasContent ? footnoteExampleContent() : QString()};
}

} // namespace

const QString& footnoteExampleContent()
{
    static const QString content = QStringLiteral("Brightline Research, 2025 — tier-2 source.");
    return content;
}

const QString& footnoteMarkdownContent()
{
    static const QString content = QStringLiteral("*Designing Data-Intensive Applications*, Kleppmann — ch. 5, **replication**.");
    return content;
}

// Order matters here: footnote() takes the code of the first element as the entry's own snippet,
// so the list must not be empty and a new first example changes that snippet.
const QList<VornBlockExample>& footnoteExamples()
{
    static const QList<VornBlockExample> examples{
        footnoteExample(QStringLiteral("A numbered citation"), {QStringLiteral("1"), footnoteExampleContent()}),
        footnoteExample(QStringLiteral("A named id and inline markdown"), {QStringLiteral("ddia"), footnoteMarkdownContent()}),
        footnoteExample(QStringLiteral("No id — the citation alone"), {std::nullopt, footnoteExampleContent()}),
        footnoteExample(QStringLiteral("Nothing authored — the placard"), {std::nullopt, QString()}),
    };
    return examples;
}

QList<VornBlockState::Value> footnoteStateValues(const VornFootnoteStyle& style)
{
    return {{QStringLiteral("id"), textWord(style.id)},
            {QStringLiteral("hasBody"), flagWord(style.hasBody)},
            {QStringLiteral("isEmpty"), flagWord(style.isEmpty)}};
}

const QList<VornBlockState>& footnoteStates()
{
    static const QList<VornBlockState> states{
        footnoteState(QStringLiteral("an id and a citation"), {QStringLiteral("1"), footnoteExampleContent()}),
        footnoteState(QStringLiteral("a blank id is absent — no marker"), {QStringLiteral("  "), footnoteExampleContent()}),
        footnoteState(QStringLiteral("an id alone — still the placard"), {QStringLiteral("1"), QString()}),
        footnoteState(QStringLiteral("nothing authored — the placard arm"), {std::nullopt, QString()}),
    };
    return states;
}

const QList<VornBlockProp>& footnoteProps()
{
    using P = VornBlockProp::Provenance;
    // These descriptions restate rules that VornFootnoteStyle::resolve keeps, so a change to its
    // trimming or its placard test must be carried over here by hand.
    static const QList<VornBlockProp> props{
        {QStringLiteral("id"), QStringLiteral("std::optional<QString>"), P::attribute(QStringLiteral("id")),
         QStringLiteral("the marker, drawn as written in the theme's accent — no brackets, no renumbering; trimmed, and a blank "
                        "one draws no marker")},
        {QStringLiteral("content"), QStringLiteral("QString"), P::body(QStringLiteral("the citation's markdown")),
         QStringLiteral("one line of inline markdown (bold, italic, code, links), muted at caption size; a blank body is the "
                        "placard even with an id")},
    };
    return props;
}

const QList<VornBlockMetric>& footnoteMetrics()
{
    namespace M = VornFootnoteMetrics;
    static const QList<VornBlockMetric> metrics{
        {QStringLiteral("hairline"), M::hairline, QStringLiteral("pt")},
        {QStringLiteral("topPadding"), M::topPadding, QStringLiteral("pt")},
        {QStringLiteral("spacing"), M::spacing, QStringLiteral("pt")},
    };
    return metrics;
}

FootnoteKnobProps footnoteKnobProps(const VornBlockKnobValues& values)
{
    // The strings are lookup keys and must match the toggle names in footnoteKnobs, where both
    // toggles start on.
    return {values.isOn(QStringLiteral("id")), values.isOn(QStringLiteral("content"))};
}

QString footnoteKnobCode(const VornBlockKnobValues& values) { return footnoteCode(footnoteKnobView(footnoteKnobProps(values))); }

const VornBlockKnobs& footnoteKnobs()
{
    static const VornBlockKnobs knobs{
        {VornBlockKnob::toggle(QStringLiteral("id"), true), VornBlockKnob::toggle(QStringLiteral("content"), true)},
        [](const VornBlockKnobValues& values, QWidget* parent) -> QWidget* {
            return new VornFootnote(footnoteKnobView(footnoteKnobProps(values)), parent);
        },
        footnoteKnobCode,
    };
    return knobs;
}

const VornBlockEntry& footnote()
{
    // The source sample repeats the first example, id 1 with the shared citation, so the markup
    // and the code snippet describe the same row.
    static const VornBlockEntry entry{
        QStringLiteral("footnote"),
        QStringLiteral("VornFootnote"),
        QStringLiteral("FootnoteBlockView"),
        QStringLiteral("VornFootnoteStyle"),
        QStringLiteral("Blocks/Footnote"),
        VornBlockTier::content,
        QStringLiteral("The footnote row — a small hairline-topped citation, the id as an accent marker before the citation's "
                       "inline markdown; it records a citation and numbers nothing."),
        QStringLiteral("bookmark"),
        footnoteExamples(),
        footnoteStates(),
        footnoteProps(),
        footnoteMetrics(),
        footnoteExamples().first().code,
        QStringLiteral("::footnote[id=1]\n") + footnoteExampleContent() + QStringLiteral("\n::"),
        footnoteKnobs(),
        VornComponentKind::block,
    };
    return entry;
}

} // namespace VornDocKit::VornBlockCatalog

/*
 * Builds the gallery page for the editor mount from small sets of props. Each set feeds both the
 * live card and the text beside it, which is printed code for examples and knobs and resolved
 * values for states, so picture and words agree. Knob values take one path: switches become three
 * flags, the flags become card props, and these go to the widget or the code printer. The entry
 * gathers the lists, building those not yet built.
 */
#include "VornDocKit/Blocks/EditorMount/VornEditorMountCatalog.h"

#include "VornDocKit/Catalog/CardCatalog.h"
#include "VornDocKit/Catalog/CardCatalogWords.h"
#include "VornDocKit/Catalog/CatalogWords.h"

namespace VornDocKit::VornBlockCatalog {

namespace {

// Shared by the examples, a state, the knobs and the entry's code sample. The entry's markup
// sample spells the same path out by hand, so a change here has to be repeated there.
const QString editorReadme = QStringLiteral("/docs/readme.vorn");

// Prints the call with only the arguments that differ from the defaults. {"/src/main.rs", "rust",
// false} prints source and lang but no preview, and empty props print a call without arguments. A
// blank but present string would still be printed, because only an absent one is skipped.
QString editorMountCode(const VornEditorMount::Props& props)
{
    QList<CodeArgument> arguments;
    if (props.source) arguments << CodeArgument{QStringLiteral("source"), codeString(*props.source)};
    if (props.lang) arguments << CodeArgument{QStringLiteral("lang"), codeString(*props.lang)};
    if (props.preview) arguments << CodeArgument{QStringLiteral("preview"), codeFlag(true)};
    return codeCall(QStringLiteral("VornEditorMount"), arguments);
}

// The values come from the resolved style while the card receives the raw props and resolves them
// itself. For " rust " the list therefore says rust, and the card reaches the same word on its
// own.
VornBlockState editorMountState(QString name, const VornEditorMount::Props& props)
{
    return {std::move(name), editorMountStateValues(VornEditorMountStyle::resolve(props.source, props.lang, props.preview)),
            cardView<VornEditorMount>(props)};
}

// A switch that is off leaves its field absent rather than empty, so the printed code drops the
// argument. The knob widget and the knob code both convert through here, which keeps them in step.
VornEditorMount::Props editorKnobInputs(const EditorMountKnobProps& props)
{
    VornEditorMount::Props inputs;
    if (props.hasSource) inputs.source = editorReadme;
    if (props.hasLang) inputs.lang = QStringLiteral("vorndoc");
    inputs.preview = props.hasPreview;
    return inputs;
}

} // namespace

const QList<VornBlockExample>& editorMountExamples()
{
    const auto example = [](QString title, const VornEditorMount::Props& props) -> VornBlockExample {
        return {std::move(title), editorMountExampleWidth, editorMountCode(props), cardView<VornEditorMount>(props)};
    };
    static const QList<VornBlockExample> examples{
        example(QStringLiteral("A VornDoc editor with a live preview"), {editorReadme, QStringLiteral("vorndoc"), true}),
        example(QStringLiteral("A code editor, no preview"), {QStringLiteral("/src/main.rs"), QStringLiteral("rust"), false}),
        example(QStringLiteral("No language — the chip reads text"), {QStringLiteral("/notes/draft.txt"), std::nullopt, false}),
        example(QStringLiteral("No source — an empty editor, still a card"), {}),
    };
    return examples;
}

// Lists the normalised value next to the text drawn for it, so an absent source can be told from
// the "no source" line that stands in for it, and an absent language from the "text" chip.
QList<VornBlockState::Value> editorMountStateValues(const VornEditorMountStyle& style)
{
    return {{QStringLiteral("source"), textWord(style.source)},
            {QStringLiteral("source line"), style.sourceLabel},
            {QStringLiteral("lang"), textWord(style.lang)},
            {QStringLiteral("chip"), style.langLabel},
            {QStringLiteral("usesFallbackLang"), flagWord(style.usesFallbackLang)},
            {QStringLiteral("preview"), style.previewWord}};
}

const QList<VornBlockState>& editorMountStates()
{
    // The blank and padded cases cover the trimming in resolve: "   " counts as absent and falls
    // back to "text" or "no source", while "  /src/main.rs " shows as "/src/main.rs".
    static const QList<VornBlockState> states{
        editorMountState(QStringLiteral("vorndoc with preview"), {editorReadme, QStringLiteral("vorndoc"), true}),
        editorMountState(QStringLiteral("no preview — one chip"), {QStringLiteral("/src/main.rs"), QStringLiteral("rust"), false}),
        editorMountState(QStringLiteral("no language — the chip reads text"), {QStringLiteral("/notes/draft.txt"), std::nullopt, false}),
        editorMountState(QStringLiteral("a blank language reads text"), {QStringLiteral("/notes/draft.txt"), QStringLiteral("   "), false}),
        editorMountState(QStringLiteral("source and language are trimmed"), {QStringLiteral("  /src/main.rs "), QStringLiteral(" rust "), false}),
        editorMountState(QStringLiteral("a blank source is absent"), {QStringLiteral("   "), QStringLiteral("vorndoc"), true}),
        editorMountState(QStringLiteral("nothing authored — an empty editor, still a card"), {}),
    };
    return states;
}

const QList<VornBlockProp>& editorMountProps()
{
    using P = VornBlockProp::Provenance;
    // The names repeat the fields of the card's props and the argument names that editorMountCode
    // prints, so a renamed field has to be changed in all three places.
    static const QList<VornBlockProp> props{
        {QStringLiteral("source"), QStringLiteral("std::optional<QString>"), P::attribute(QStringLiteral("source")),
         QStringLiteral("the path the editor would open, drawn monospaced; trimmed, and a blank one reads \"no source\" in "
                        "secondary — still a card, an empty editor. `parse_editor`'s `validate_source_path` hands an external "
                        "or unsafe target over as none")},
        {QStringLiteral("lang"), QStringLiteral("std::optional<QString>"), P::attribute(QStringLiteral("lang")),
         QStringLiteral("the editor's language, drawn as a chip; trimmed, and a blank one reads \"text\" — the markdown "
                        "degradation's own fallback")},
        {QStringLiteral("preview"), QStringLiteral("bool"), P::attribute(QStringLiteral("preview")),
         QStringLiteral("true mounts a live preview beside the editor and draws a second chip, \"with preview\"; false draws none")},
    };
    return props;
}

const QList<VornBlockMetric>& editorMountMetrics() { return mountMetrics(); }

// The keys must match those of the toggles in editorMountKnobs letter for letter. The result is
// filled by position from three bools, so a swapped pair would still compile and drive the wrong
// field.
EditorMountKnobProps editorMountKnobProps(const VornBlockKnobValues& values)
{
    return {values.isOn(QStringLiteral("source")), values.isOn(QStringLiteral("lang")), values.isOn(QStringLiteral("preview"))};
}

QString editorMountKnobCode(const VornBlockKnobValues& values) { return editorMountCode(editorKnobInputs(editorMountKnobProps(values))); }

const VornBlockKnobs& editorMountKnobs()
{
    // All three switches start on, which gives the same props as the entry's code sample: the
    // readme path, vorndoc and a preview.
    static const VornBlockKnobs knobs{
        {VornBlockKnob::toggle(QStringLiteral("source"), true), VornBlockKnob::toggle(QStringLiteral("lang"), true),
         VornBlockKnob::toggle(QStringLiteral("preview"), true)},
        [](const VornBlockKnobValues& values, QWidget* parent) -> QWidget* {
            // Each call makes a new card owned by the given parent; with a null parent, the caller
            // has to delete it.
            return new VornEditorMount(editorKnobInputs(editorMountKnobProps(values)), parent);
        },
        editorMountKnobCode,
    };
    return knobs;
}

// The first call also runs the builders of the lists named below. None of them may call this
// function in turn, because re-entering the initialisation of a static local is undefined
// behaviour.
const VornBlockEntry& editorMount()
{
    static const VornBlockEntry entry{
        QStringLiteral("editor"),
        QStringLiteral("VornEditorMount"),
        QStringLiteral("EditorMountBlockView"),
        QStringLiteral("VornEditorMountStyle"),
        QStringLiteral("Blocks/EditorMount"),
        VornBlockTier::chrome,
        QStringLiteral("The editor mount point — Editor, the language as a chip and \"with preview\" when set, over the source "
                       "path, monospaced; it records where an editor would mount and mounts nothing."),
        QStringLiteral("edit"),
        editorMountExamples(),
        editorMountStates(),
        editorMountProps(),
        editorMountMetrics(),
        editorMountCode({editorReadme, QStringLiteral("vorndoc"), true}),
        QStringLiteral("::editor[source=/docs/readme.vorn lang=vorndoc preview=true]\n::"),
        editorMountKnobs(),
        VornComponentKind::block,
    };
    return entry;
}

} // namespace VornDocKit::VornBlockCatalog

/*
 * Builds the gallery page for the block editor mount. The lists, the knobs and the entry are local
 * statics, made on first use and then returned by reference. One source value feeds both the code
 * and the widget of an example, and both the values and the widget of a state, so the two sides
 * cannot drift apart. The knobs get the same agreement by sending their code and widget through
 * blockEditorKnobProps.
 */
#include "VornDocKit/Blocks/BlockEditor/VornBlockEditorCatalog.h"

#include "VornDocKit/Catalog/CardCatalogWords.h"
#include "VornDocKit/Catalog/CatalogWords.h"

namespace VornDocKit::VornBlockCatalog {

namespace {

VornBlockViewBuilder blockEditorView(std::optional<QString> source)
{
    // The source is captured by value because the builder runs after this call has returned; each
    // run makes a new widget under the parent it is given.
    return [source](QWidget* parent) -> QWidget* { return new VornBlockEditor({source}, parent); };
}

QString blockEditorCode(const std::optional<QString>& source) { return sourceCode(QStringLiteral("VornBlockEditor"), source); }

VornBlockState blockEditorState(QString name, const VornBlockEditorStyle& style, VornBlockViewBuilder view)
{
    return {std::move(name), blockEditorStateValues(style), std::move(view)};
}

VornBlockState blockEditorState(QString name, std::optional<QString> source)
{
    // Resolves the style from the same source the view is built with, then hands both to the
    // overload above.
    return blockEditorState(std::move(name), VornBlockEditorStyle::resolve(source), blockEditorView(source));
}

VornBlockExample blockEditorExample(QString title, std::optional<QString> source)
{
    return {std::move(title), blockEditorExampleWidth, blockEditorCode(source), blockEditorView(source)};
}

} // namespace

const QStringList& blockEditorDocuments()
{
    static const QStringList documents{QStringLiteral("doc"), QStringLiteral("doc.blocks")};
    return documents;
}

const QList<VornBlockExample>& blockEditorExamples()
{
    static const QList<VornBlockExample> examples{
        blockEditorExample(QStringLiteral("Mounted on the open document"), QStringLiteral("doc")),
        blockEditorExample(QStringLiteral("Mounted on a document's blocks"), QStringLiteral("doc.blocks")),
        blockEditorExample(QStringLiteral("No source — the mount alone"), std::nullopt),
    };
    return examples;
}

QList<VornBlockState::Value> blockEditorStateValues(const VornBlockEditorStyle& style)
{
    return boundPlacardValues(style.isBound, style.detail, style.sourceLine, style.label);
}

const QList<VornBlockState>& blockEditorStates()
{
    // The last two states reach the unbound reading by different inputs: no source at all, and a
    // source of three spaces.
    static const QList<VornBlockState> states{
        blockEditorState(QStringLiteral("bound"), QStringLiteral("doc")),
        blockEditorState(QStringLiteral("bound, a dotted document"), QStringLiteral("doc.blocks")),
        blockEditorState(QStringLiteral("unbound"), std::nullopt),
        blockEditorState(QStringLiteral("blank source — unbound"), QStringLiteral("   ")),
    };
    return states;
}

const QList<VornBlockProp>& blockEditorProps()
{
    static const QList<VornBlockProp> props{
        {QStringLiteral("source"), QStringLiteral("std::optional<QString>"), VornBlockProp::Provenance::attribute(QStringLiteral("source")),
         QStringLiteral("the document the host would open in the editing surface; a blank one is no source, and the placard shows "
                        "the label alone. `[blocks.block-editor]` lists `source` and nothing else — the editor itself is the "
                        "vorndoc-edit surface, a host's")},
    };
    return props;
}

BlockEditorKnobProps blockEditorKnobProps(const VornBlockKnobValues& values)
{
    // With the switch off the picked document is ignored and the source stays absent, which is the
    // unbound mount.
    if (!values.isOn(QStringLiteral("source"))) return {};
    const QString document = values.pick(QStringLiteral("document"));
    // An empty pick falls back to "doc", so turning the switch on gives a named document in every
    // case; a pick of "doc.blocks" passes through as it is.
    return {document.isEmpty() ? QStringLiteral("doc") : document};
}

QString blockEditorKnobCode(const VornBlockKnobValues& values) { return blockEditorCode(blockEditorKnobProps(values).source); }

const VornBlockKnobs& blockEditorKnobs()
{
    // The knob names "source" and "document" are the keys blockEditorKnobProps looks up, so a
    // rename has to be made in both places.
    static const VornBlockKnobs knobs{
        {VornBlockKnob::toggle(QStringLiteral("source"), true),
         VornBlockKnob::pick(QStringLiteral("document"), blockEditorDocuments(), QStringLiteral("doc"))},
        [](const VornBlockKnobValues& values, QWidget* parent) -> QWidget* {
            return new VornBlockEditor({blockEditorKnobProps(values).source}, parent);
        },
        blockEditorKnobCode,
    };
    return knobs;
}

const VornBlockEntry& blockEditor()
{
    // The fields are filled by position, so their order must follow VornBlockEntry. The code
    // sample and the markup sample both bind "doc" and should change together.
    static const VornBlockEntry entry{
        QStringLiteral("block-editor"),
        QStringLiteral("VornBlockEditor"),
        QStringLiteral("BlockEditorBlockView"),
        QStringLiteral("VornBlockEditorStyle"),
        QStringLiteral("Blocks/BlockEditor"),
        VornBlockTier::chrome,
        QStringLiteral("The block editor — a mount point for a host's editing surface, bound through `source=`, so a document draws "
                       "the block's affordance and the document it would open."),
        QStringLiteral("edit"),
        blockEditorExamples(),
        blockEditorStates(),
        blockEditorProps(),
        placardMetrics(),
        blockEditorCode(QStringLiteral("doc")),
        QStringLiteral("::block-editor[source=doc]\n::"),
        blockEditorKnobs(),
        VornComponentKind::block,
    };
    return entry;
}

} // namespace VornDocKit::VornBlockCatalog

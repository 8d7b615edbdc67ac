/*
 * Describes the notes aside for the gallery from one thing, its text. Examples pair a printed call
 * with a widget factory, and states pair the resolved style's values with one, both made from the
 * same string. The two knobs are reduced to a text as well, by notesKnobContent(), and then take
 * the same path. notes() collects the lists and calls the functions that build them, not the
 * reverse.
 */
#include "VornDocKit/Blocks/Notes/VornNotesCatalog.h"

#include "VornDocKit/Catalog/CatalogWords.h"

namespace VornDocKit::VornBlockCatalog {

namespace {

// The call of the aside: without arguments for notes never authored.
QString notesCode(const QString& content)
{
    // The test is for an empty string, not a blank one: "  \n  " would be printed as an argument
    // although the aside shows its placard for it.
    if (content.isEmpty()) return codeCall(QStringLiteral("VornNotes"), {});
    return codeCall(QStringLiteral("VornNotes"), {{QStringLiteral("content"), codeString(content)}});
}

VornBlockViewBuilder notesView(QString content)
{
    // The text is captured by value, so the builder does not depend on the caller's string and can
    // make several widgets.
    return [content](QWidget* parent) -> QWidget* { return new VornNotes({content}, parent); };
}

VornBlockState notesState(QString name, QString content)
{
    // The content is read twice, so it is not moved; the style and the later widget come from the
    // same string.
    return {std::move(name), notesStateValues(VornNotesStyle::resolve(content)), notesView(content)};
}

} // namespace

const QList<VornBlockExample>& notesExamples()
{
    static const QList<VornBlockExample> examples{
        {QStringLiteral("One line of notes"), notesExampleWidth, notesCode(notesExampleContent), notesView(notesExampleContent)},
        {QStringLiteral("Paragraphs and a list"), notesExampleWidth, notesCode(notesLongContent), notesView(notesLongContent)},
        {QStringLiteral("Nothing authored — the placard"), notesExampleWidth, notesCode(QString()), notesView(QString())},
    };
    return examples;
}

QList<VornBlockState::Value> notesStateValues(const VornNotesStyle& style)
{
    // The label does not depend on the text. The two flags are opposites: for "  \n  " hasBody is
    // false and isEmpty is true.
    return {{QStringLiteral("label"), VornNotesStyle::label()},
            {QStringLiteral("hasBody"), flagWord(style.hasBody)},
            {QStringLiteral("isEmpty"), flagWord(style.isEmpty)}};
}

const QList<VornBlockState>& notesStates()
{
    static const QList<VornBlockState> states{
        notesState(QStringLiteral("notes — the aside"), notesExampleContent),
        notesState(QStringLiteral("a whitespace body — the placard"), QStringLiteral("  \n  ")),
        notesState(QStringLiteral("nothing authored — the placard arm"), QString()),
    };
    return states;
}

const QList<VornBlockProp>& notesProps()
{
    static const QList<VornBlockProp> props{
        {QStringLiteral("content"), QStringLiteral("QString"),
         VornBlockProp::Provenance::body(QStringLiteral("the notes, verbatim")),
         QStringLiteral("markdown, muted, rendered through the kit's own MarkdownBlockView; inside a ::slide the parser "
                        "folds it into the slide's notes field instead, so this aside only draws a standalone ::notes (or "
                        "its aliases ::speaker-notes / ::presenter-notes); a blank body is the placard")},
    };
    return props;
}

const QList<VornBlockMetric>& notesMetrics()
{
    namespace M = VornNotesMetrics;
    const QString pt = QStringLiteral("pt");
    // The numbers come straight from the constants the widget draws with, so a changed metric
    // shows here without an edit.
    static const QList<VornBlockMetric> metrics{
        {QStringLiteral("padding"), M::padding, pt},         {QStringLiteral("spacing"), M::spacing, pt},
        {QStringLiteral("borderWidth"), M::borderWidth, pt}, {QStringLiteral("dashLength"), M::dashLength, pt},
        {QStringLiteral("dashGap"), M::dashGap, pt},         {QStringLiteral("cornerRadius"), M::cornerRadius, pt},
    };
    return metrics;
}

NotesKnobProps notesKnobProps(const VornBlockKnobValues& values)
{
    return {values.isOn(QStringLiteral("content")), values.isOn(QStringLiteral("long"))};
}

namespace {

QString notesKnobContent(const NotesKnobProps& props)
{
    // Switching content off wins over long: with content off and long on, the text is empty and
    // the aside shows its placard.
    if (!props.hasContent) return QString();
    return props.isLong ? notesLongContent : notesExampleContent;
}

} // namespace

QString notesKnobCode(const VornBlockKnobValues& values) { return notesCode(notesKnobContent(notesKnobProps(values))); }

const VornBlockKnobs& notesKnobs()
{
    // By default the knobs give notesExampleContent, the text the entry's printed call uses. The
    // names must match those read in notesKnobProps(), as they are looked up by string.
    static const VornBlockKnobs knobs{
        {VornBlockKnob::toggle(QStringLiteral("content"), true), VornBlockKnob::toggle(QStringLiteral("long"), false)},
        [](const VornBlockKnobValues& values, QWidget* parent) -> QWidget* {
            return new VornNotes({notesKnobContent(notesKnobProps(values))}, parent);
        },
        notesKnobCode,
    };
    return knobs;
}

const VornBlockEntry& notes()
{
    static const VornBlockEntry entry{
        QStringLiteral("notes"),
        QStringLiteral("VornNotes"),
        QStringLiteral("NotesBlockView"),
        QStringLiteral("VornNotesStyle"),
        QStringLiteral("Blocks/Notes"),
        VornBlockTier::content,
        QStringLiteral("The presenter-notes aside — a muted, dashed-edged box labelled Presenter notes over the notes' "
                       "markdown; the deck omits it, a reading surface shows it, and it presents nothing."),
        VornNotesStyle::glyph(),
        notesExamples(),
        notesStates(),
        notesProps(),
        notesMetrics(),
        notesCode(notesExampleContent),
        QStringLiteral("::notes\nPause here.\n::"),
        notesKnobs(),
        VornComponentKind::block,
    };
    return entry;
}

} // namespace VornDocKit::VornBlockCatalog

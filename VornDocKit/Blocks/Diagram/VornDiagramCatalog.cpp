/*
 * Assembles the gallery entry for the diagram card from sample sources, examples, states, props,
 * metrics and knobs. Samples that should be drawn go through one path: diagramSnippet() wraps the
 * source in a block, diagramScene() parses it, and parsedDiagram() builds a card with the
 * resulting canvas. Samples that should stay raw skip the parser through rawView(). The code text
 * and the state values are worked out separately from the views, so the arguments of each pair
 * have to be kept equal by hand. diagram() pulls all the lists together on its first call.
 */
#include "VornDocKit/Blocks/Diagram/VornDiagramCatalog.h"

#include "VornDocKit/Blocks/Diagram/DiagramBlockView.h"
#include "VornDocKit/Catalog/CatalogWords.h"
#include "VorndocRender/Operations.h"

namespace VornDocKit::VornBlockCatalog {

namespace {

namespace DiagramM = VornDiagramMetrics;

// The second line stops in the middle of an edge. The samples that use it go through rawView(), so
// it is shown as written and never parsed.
const QString brokenSource = QStringLiteral("web: Web Frontend\nweb -");
const QString canvasCode = QStringLiteral("DiagramBlockView::canvas(scene)");

// The call of a diagram; a parsed one takes its canvas from the scene the parser laid out.
QString diagramCode(const QString& kind, const std::optional<QString>& title, const QString& source, bool parsed)
{
    // Arguments are listed in the order of VornDiagram::Props. An absent title is left out
    // altogether, while an empty one would still be written.
    QList<CodeArgument> arguments{{QStringLiteral("kind"), codeString(kind)}};
    if (title) arguments << CodeArgument{QStringLiteral("title"), codeString(*title)};
    arguments << CodeArgument{QStringLiteral("source"), codeString(source)};
    if (parsed) arguments << CodeArgument{QStringLiteral("canvas"), canvasCode};
    return codeCall(QStringLiteral("VornDiagram"), arguments);
}

// The strings are captured by value because the builder is stored in a static list and runs long
// after this call. Parsing happens inside the builder, once for every view made.
VornBlockViewBuilder parsedView(QString kind, std::optional<QString> title, QString source, bool dorIdu = false)
{
    return withReading([kind, title, source](QWidget* parent) -> QWidget* { return parsedDiagram(kind, title, source, parent); },
                       dorIdu);
}

VornBlockViewBuilder rawView(QString kind, std::optional<QString> title, QString source)
{
    // The empty canvas factory is what makes the card fall back to its source, or to no body when
    // the source is empty too.
    return [kind, title, source](QWidget* parent) -> QWidget* { return new VornDiagram({kind, title, source, {}}, parent); };
}

// Gives the decisions a card would reach without building one. hasCanvas is the caller's word, not
// a parse result, so it has to agree with the builder placed beside it.
VornDiagramStyle stateStyle(const QString& kind, const std::optional<QString>& title, bool hasCanvas, const QString& source,
                            bool dorIdu = false)
{
    return VornDiagramStyle::resolve(kind, title, hasCanvas, !source.isEmpty(),
                                     dorIdu ? VornDocReadingStyle::dorIdu : VornDocReadingStyle::standard);
}

} // namespace

// Held in a function static, so the string exists whenever another list asks for it, whatever the
// order of the calls, and the reference stays valid.
const QString& architectureSource()
{
    static const QString source =
        QStringLiteral("web: Web Frontend\napi: API Gateway\ndb: Postgres\nweb -> api: HTTPS\napi -> db: SQL");
    return source;
}

const QString& architectureSnippet()
{
    // Built from architectureSource(), so the snippet shown and the sample drawn can't drift
    // apart.
    static const QString snippet =
        QStringLiteral("::diagram[type=architecture title=\"Request flow\"]\n") + architectureSource() + QStringLiteral("\n::");
    return snippet;
}

const QString& erdSource()
{
    static const QString source = QStringLiteral("users: id pk, email unique\ndocs: id pk, owner_id fk\nusers 1--* docs: owns");
    return source;
}

const QString& flowchartSource()
{
    static const QString source = QStringLiteral(
        "p [box]: Prose VornDoc — small ::data block inline\ns [box]: Spreadsheet doc — every sheet a ::data block\np -> s: grows past the preview");
    return source;
}

// One table serves both the kind picker and the source lookup: the order here is the order of the
// choices, and a new kind needs only a new row. "architecture" has to stay, as the picker starts
// on it.
const QList<std::pair<QString, QString>>& diagramKnobKinds()
{
    static const QList<std::pair<QString, QString>> kinds{
        {QStringLiteral("architecture"), architectureSource()},
        {QStringLiteral("erd"), erdSource()},
        {QStringLiteral("flowchart"), flowchartSource()},
        {QStringLiteral("sequence"), QStringLiteral("user -> app: open\napp -> api: fetch\napi -> app: rows")},
        {QStringLiteral("state"), QStringLiteral("idle -> parsing: source\nparsing -> rendered: scene\nparsing -> degraded: error")},
        {QStringLiteral("mindmap"), QStringLiteral("root: VornDoc\nroot -> blocks\nroot -> styles\nblocks -> data")},
        {QStringLiteral("kanban"), QStringLiteral("Todo:\n  Cut the folder\nDoing:\n  Write the entry\nDone:\n  Run the gate")},
    };
    return kinds;
}

// Kind "erd" without a title gives "::diagram[type=erd]", the source on the following lines, then
// "::" on a line of its own. The title goes in as given between the quotes, and a present but
// empty one still writes the attribute.
QString diagramSnippet(const QString& kind, const std::optional<QString>& title, const QString& source)
{
    QString snippet = QStringLiteral("::diagram[type=") + kind;
    snippet += title ? QStringLiteral(" title=\"") + *title + QStringLiteral("\"]") : QStringLiteral("]");
    return snippet + u'\n' + source + QStringLiteral("\n::\n");
}

std::optional<VorndocRender::NativeDiagramScene> diagramScene(const QString& kind, const std::optional<QString>& title,
                                                              const QString& source)
{
    try {
        // The first diagram block decides: its scene is returned even when it is empty. The return
        // copies the scene out before the parsed blocks are destroyed.
        for (const VorndocRender::NativeBlock& block : VorndocRender::parseVorndoc(diagramSnippet(kind, title, source)))
            if (const auto* diagram = block.get_if<VorndocRender::block::Diagram>()) return diagram->scene;
    } catch (const std::exception&) {
        // A snippet the parser refuses has no scene: it shows raw, as in a document.
    }
    return std::nullopt;
}

// Without a scene the canvas is empty too, so a sample the parser can't lay out still yields a
// card, showing its source.
VornDiagram* parsedDiagram(const QString& kind, const std::optional<QString>& title, const QString& source, QWidget* parent)
{
    return new VornDiagram({kind, title, source, DiagramBlockView::canvas(diagramScene(kind, title, source))}, parent);
}

// In each row the code and the builder repeat the same kind, title and source. The parsed flag is
// true beside parsedView() and false beside rawView().
const QList<VornBlockExample>& diagramExamples()
{
    static const QList<VornBlockExample> examples{
        {QStringLiteral("Architecture (the corpus)"), diagramExampleWidth,
         diagramCode("architecture", QStringLiteral("Request flow"), architectureSource(), true),
         parsedView("architecture", QStringLiteral("Request flow"), architectureSource())},
        {QStringLiteral("ERD (the corpus)"), diagramExampleWidth, diagramCode("erd", QStringLiteral("Core schema"), erdSource(), true),
         parsedView("erd", QStringLiteral("Core schema"), erdSource())},
        {QStringLiteral("Flowchart (the spreadsheets plan)"), diagramExampleWidth,
         diagramCode("flowchart", QStringLiteral("Where rows live"), flowchartSource(), true),
         parsedView("flowchart", QStringLiteral("Where rows live"), flowchartSource())},
        {QStringLiteral("Raw DSL (no scene)"), diagramExampleWidth, diagramCode("architecture", QStringLiteral("Broken"), brokenSource, false),
         rawView("architecture", QStringLiteral("Broken"), brokenSource)},
    };
    return examples;
}

// A size that is unset in the standard reading is passed on with the name of its text style, so
// that the row still says which size applies. Those names have to match the fallbacks in the font
// methods of VornDiagramStyle.
QList<VornBlockState::Value> diagramStateValues(const VornDiagramStyle& style)
{
    return {{QStringLiteral("title"), style.title},
            {QStringLiteral("showsKind"), flagWord(style.showsKind)},
            {QStringLiteral("body"), rawValue(style.body)},
            {QStringLiteral("headSize"), sizeWord(style.headSize, QStringLiteral("subheadline"))},
            {QStringLiteral("glyphSize"), sizeWord(style.glyphSize, QStringLiteral("caption"))},
            {QStringLiteral("chipSize"), sizeWord(style.chipSize, QStringLiteral("caption2"))},
            {QStringLiteral("dslSize"), sizeWord(style.dslSize, QStringLiteral("footnote mono"))},
            {QStringLiteral("dorIdu"), flagWord(style.dorIdu)}};
}

const QList<VornBlockState>& diagramStates()
{
    const QString flow = QStringLiteral("Request flow");
    // The rows cover each branch of the style: all three bodies, the fallback title (no title
    // gives "Diagram"), a hidden chip (empty kind) and the fixed sizes of the dorIdu reading.
    // "empty" has neither canvas nor source, so its body is none.
    static const QList<VornBlockState> states{
        {QStringLiteral("canvas"), diagramStateValues(stateStyle("architecture", flow, true, architectureSource())),
         parsedView("architecture", flow, architectureSource())},
        {QStringLiteral("raw DSL"), diagramStateValues(stateStyle("architecture", QStringLiteral("Broken"), false, brokenSource)),
         rawView("architecture", QStringLiteral("Broken"), brokenSource)},
        {QStringLiteral("untitled"), diagramStateValues(stateStyle("erd", std::nullopt, true, erdSource())),
         parsedView("erd", std::nullopt, erdSource())},
        {QStringLiteral("no kind"), diagramStateValues(stateStyle(QString(), QStringLiteral("Kindless"), false, QStringLiteral("a -> b"))),
         rawView(QString(), QStringLiteral("Kindless"), QStringLiteral("a -> b"))},
        {QStringLiteral("empty"), diagramStateValues(stateStyle("flowchart", QStringLiteral("Nothing yet"), false, QString())),
         rawView("flowchart", QStringLiteral("Nothing yet"), QString())},
        {QStringLiteral("dorIdu reading"), diagramStateValues(stateStyle("architecture", flow, true, architectureSource(), true)),
         parsedView("architecture", flow, architectureSource(), true)},
    };
    return states;
}

const QList<VornBlockProp>& diagramProps()
{
    using P = VornBlockProp::Provenance;
    // Plain descriptions written by hand: a change to VornDiagram::Props has to be repeated here.
    static const QList<VornBlockProp> props{
        {QStringLiteral("kind"), QStringLiteral("String"), P::attribute(QStringLiteral("type")),
         QStringLiteral("the 17 diagram types and the four chart aliases; the chip, uppercased")},
        {QStringLiteral("title"), QStringLiteral("String?"), P::attribute(QStringLiteral("title")),
         QStringLiteral("the head; \"Diagram\" when absent")},
        {QStringLiteral("source"), QStringLiteral("String"), P::body(QStringLiteral("the DSL")),
         QStringLiteral("drawn monospaced when there is no canvas")},
        {QStringLiteral("canvas"), QStringLiteral("AnyView?"), P::wiring(),
         QStringLiteral("the scene vorn-parse laid out, drawn by the adapter through DiagramCanvasView (NativeDiagramScene "
                        "never reaches the component)")},
    };
    return props;
}

const QList<VornBlockMetric>& diagramMetrics()
{
    const QString pt = QStringLiteral("pt");
    // The values are read from the constants, so a changed number shows up by itself. A new
    // constant needs its own row.
    static const QList<VornBlockMetric> metrics{
        {QStringLiteral("padding"), DiagramM::padding, pt},
        {QStringLiteral("spacing"), DiagramM::spacing, pt},
        {QStringLiteral("headSpacing"), DiagramM::headSpacing, pt},
        {QStringLiteral("chipPaddingHorizontal"), DiagramM::chipPaddingHorizontal, pt},
        {QStringLiteral("chipPaddingVertical"), DiagramM::chipPaddingVertical, pt},
        {QStringLiteral("chipAlpha"), DiagramM::chipAlpha, QStringLiteral("alpha")},
        {QStringLiteral("rawPadding"), DiagramM::rawPadding, pt},
        {QStringLiteral("dorIduHeadSize"), DiagramM::dorIduHeadSize, pt},
        {QStringLiteral("dorIduGlyphSize"), DiagramM::dorIduGlyphSize, pt},
        {QStringLiteral("dorIduChipSize"), DiagramM::dorIduChipSize, pt},
        {QStringLiteral("dorIduDslSize"), DiagramM::dorIduDslSize, pt},
    };
    return metrics;
}

// Turns the knob values into card inputs, for the live view and the code text alike, which keeps
// the two in step.
DiagramKnobProps diagramKnobProps(const VornBlockKnobValues& values)
{
    DiagramKnobProps props;
    props.kind = values.pick(QStringLiteral("kind"));
    // Set before the lookup, so a kind that isn't in the table keeps its name but is paired with
    // the architecture sample. Picking "erd" replaces it with erdSource().
    props.source = architectureSource();
    for (const auto& [kind, source] : diagramKnobKinds())
        if (kind == props.kind) {
            props.source = source;
            break;
        }
    // With the knob off the title stays absent, and the card shows its fallback.
    if (values.isOn(QStringLiteral("title"))) props.title = QStringLiteral("Request flow");
    return props;
}

QString diagramKnobCode(const VornBlockKnobValues& values)
{
    // The canvas argument is written for every kind, without running the parser to see whether it
    // lays out a scene.
    const DiagramKnobProps props = diagramKnobProps(values);
    // codeString writes each line break as the two characters \n.
    return diagramCode(props.kind, props.title, props.source, true);
}

const VornBlockKnobs& diagramKnobs()
{
    static const VornBlockKnobs knobs{
        {VornBlockKnob::pick(QStringLiteral("kind"),
                             [] {
                                 // The choices are collected from the sample table by a lambda
                                 // that runs right here, so each choice has a source.
                                 QStringList kinds;
                                 for (const auto& pair : diagramKnobKinds()) kinds << pair.first;
                                 return kinds;
                             }(),
                             QStringLiteral("architecture")),
         VornBlockKnob::toggle(QStringLiteral("title"), true)},
        [](const VornBlockKnobValues& values, QWidget* parent) -> QWidget* {
            // Parses and builds a new card on each call; nothing is kept from the previous values.
            const DiagramKnobProps props = diagramKnobProps(values);
            return parsedDiagram(props.kind, props.title, props.source, parent);
        },
        diagramKnobCode,
    };
    return knobs;
}

const VornBlockEntry& diagram()
{
    // The values are matched by position, so their order must follow VornBlockEntry. The list
    // functions run while this static is being set up, so none of them may call diagram() in turn.
    static const VornBlockEntry entry{
        QStringLiteral("diagram"),
        QStringLiteral("VornDiagram"),
        QStringLiteral("DiagramBlockView"),
        QStringLiteral("VornDiagramStyle"),
        QStringLiteral("Blocks/Diagram"),
        VornBlockTier::content,
        QStringLiteral("The diagram card — a titled card with the kind's chip and, as its body, the laid-out canvas the host "
                       "hands it or the raw DSL when there is none; the body the ::diagram VornDoc block renders through."),
        QStringLiteral("shapes"),
        diagramExamples(),
        diagramStates(),
        diagramProps(),
        diagramMetrics(),
        diagramCode("architecture", QStringLiteral("Request flow"), architectureSource(), true),
        architectureSnippet(),
        diagramKnobs(),
        VornComponentKind::block,
    };
    return entry;
}

} // namespace VornDocKit::VornBlockCatalog

/*
 * Builds the nav tree's gallery page from plain Props values: one set of Props gives the printed
 * call, the reported state values and the factory for the live widget. Two sample Props, one
 * binding only selection and one binding the three actions, feed the examples, the states and the
 * entry's code. The knobs take the same path, since the toggles are turned into Props first.
 * navTree() gathers the lists into the entry; the other functions do not call it, so first-use
 * initialisation cannot loop back.
 */
#include "VornDocKit/Blocks/NavTree/VornNavTreeCatalog.h"

#include "VornDocKit/Catalog/CardCatalogWords.h"
#include "VornDocKit/Catalog/CatalogWords.h"

namespace VornDocKit::VornBlockCatalog {

namespace {

// The view's arguments in its parameters' order, those given only.
QString navTreeCode(const VornNavTree::Props& props)
{
    // Only an absent value is left out; a present but empty string would still be printed.
    // navTreeBoundSelect() gives two arguments, source and onSelect, and empty Props give a call
    // with none.
    QList<CodeArgument> arguments;
    const auto add = [&](const char* label, const std::optional<QString>& value) {
        if (value) arguments << CodeArgument{QString::fromLatin1(label), codeString(*value)};
    };
    add("source", props.source);
    add("onSelect", props.onSelect);
    add("onRename", props.onRename);
    add("onDelete", props.onDelete);
    return codeCall(QStringLiteral("VornNavTree"), arguments);
}

VornBlockViewBuilder navTreeView(VornNavTree::Props props)
{
    // The lambda keeps its own copy of the props, so the builder outlives this call and can run
    // repeatedly, making a new widget under the parent it is handed.
    return [props](QWidget* parent) -> QWidget* { return new VornNavTree(props, parent); };
}

VornBlockState navTreeState(QString name, const VornNavTree::Props& props)
{
    // The values are worked out now, the widget only when the builder runs; both start from the
    // same props.
    return {std::move(name),
            navTreeStateValues(VornNavTreeStyle::resolve(props.source, props.onSelect, props.onRename, props.onDelete)),
            navTreeView(props)};
}

VornNavTree::Props navTreeBoundSelect()
{
    // Filled by position: source, select, rename, delete. The last two are absent, not empty,
    // which keeps them out of the printed call.
    return {QStringLiteral("workspace"), QStringLiteral("openDoc"), std::nullopt, std::nullopt};
}

VornNavTree::Props navTreeEveryAction()
{
    return {QStringLiteral("docs"), QStringLiteral("openDoc"), QStringLiteral("renameDoc"), QStringLiteral("trashDoc")};
}

} // namespace

const QList<VornBlockExample>& navTreeExamples()
{
    static const QList<VornBlockExample> examples{
        {QStringLiteral("Bound to a workspace (the app's own)"), navTreeExampleWidth, navTreeCode(navTreeBoundSelect()),
         navTreeView(navTreeBoundSelect())},
        {QStringLiteral("Every callback taken"), navTreeExampleWidth, navTreeCode(navTreeEveryAction()), navTreeView(navTreeEveryAction())},
        {QStringLiteral("No source — the placard still says what it is"), navTreeExampleWidth, navTreeCode({}), navTreeView({})},
    };
    return examples;
}

QList<VornBlockState::Value> navTreeStateValues(const VornNavTreeStyle& style)
{
    // A style with no actions shows a dash rather than an empty cell; two names, a and b, would
    // read "a · b".
    return {{QStringLiteral("isBound"), flagWord(style.isBound)},
            {QStringLiteral("detail"), textWord(style.detail)},
            {QStringLiteral("actions"), style.actions.isEmpty() ? QStringLiteral("—") : style.actions.join(QStringLiteral(" · "))}};
}

const QList<VornBlockState>& navTreeStates()
{
    static const QList<VornBlockState> states{
        navTreeState(QStringLiteral("bound, select only"), navTreeBoundSelect()),
        navTreeState(QStringLiteral("bound, all three actions"), navTreeEveryAction()),
        navTreeState(QStringLiteral("unbound"), {}),
    };
    return states;
}

const QList<VornBlockProp>& navTreeProps()
{
    using P = VornBlockProp::Provenance;
    const QString type = QStringLiteral("std::optional<QString>");
    static const QList<VornBlockProp> props{
        {QStringLiteral("source"), type, P::attribute(QStringLiteral("source")),
         QStringLiteral("the registry binding the host resolves the rows from; the parser validates it as a dotted registry "
                        "name, so the placard shows it verbatim")},
        {QStringLiteral("onSelect"), type, P::attribute(QStringLiteral("on-select")),
         QStringLiteral("the host action a row's selection fires — nothing in a document, a row tap in an app")},
        {QStringLiteral("onRename"), type, P::attribute(QStringLiteral("on-rename")),
         QStringLiteral("the host action a rename fires; its presence is what tells a host to offer the affordance")},
        {QStringLiteral("onDelete"), type, P::attribute(QStringLiteral("on-delete")),
         QStringLiteral("the host action a delete fires; same rule as rename")},
    };
    return props;
}

NavTreeKnobProps navTreeKnobProps(const VornBlockKnobValues& values)
{
    NavTreeKnobProps props;
    // The names looked up here must match those declared in navTreeKnobs(). A toggle that is off
    // leaves its field absent, while onSelect is set whatever the toggles say. With the defaults,
    // source on and the other two off, the result equals navTreeBoundSelect().
    if (values.isOn(QStringLiteral("source"))) props.source = QStringLiteral("workspace");
    props.onSelect = QStringLiteral("openDoc");
    if (values.isOn(QStringLiteral("rename"))) props.onRename = QStringLiteral("renameDoc");
    if (values.isOn(QStringLiteral("delete"))) props.onDelete = QStringLiteral("trashDoc");
    return props;
}

QString navTreeKnobCode(const VornBlockKnobValues& values) { return navTreeCode(navTreeKnobProps(values)); }

const VornBlockKnobs& navTreeKnobs()
{
    // The live view and the printed code both go through navTreeKnobProps(), so flipping a toggle
    // changes them together.
    static const VornBlockKnobs knobs{
        {VornBlockKnob::toggle(QStringLiteral("source"), true), VornBlockKnob::toggle(QStringLiteral("rename"), false),
         VornBlockKnob::toggle(QStringLiteral("delete"), false)},
        [](const VornBlockKnobValues& values, QWidget* parent) -> QWidget* { return new VornNavTree(navTreeKnobProps(values), parent); },
        navTreeKnobCode,
    };
    return knobs;
}

const VornBlockEntry& navTree()
{
    // The printed call and the markup show the same tree, workspace with openDoc on select; if
    // navTreeBoundSelect() changes, the markup string has to follow by hand.
    static const VornBlockEntry entry{
        QStringLiteral("nav-tree"),
        QStringLiteral("VornNavTree"),
        QStringLiteral("NavTreeBlockView"),
        QStringLiteral("VornNavTreeStyle"),
        QStringLiteral("Blocks/NavTree"),
        VornBlockTier::chrome,
        QStringLiteral("The file / navigation tree — its rows are a host's, bound through `source=`, so a document draws the "
                       "block's affordance and the callbacks a host took."),
        QStringLiteral("list"),
        navTreeExamples(),
        navTreeStates(),
        navTreeProps(),
        placardMetrics(),
        navTreeCode(navTreeBoundSelect()),
        QStringLiteral("::nav-tree[source=workspace on-select=openDoc]\n::"),
        navTreeKnobs(),
        VornComponentKind::block,
    };
    return entry;
}

} // namespace VornDocKit::VornBlockCatalog

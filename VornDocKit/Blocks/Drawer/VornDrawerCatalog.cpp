/*
 * Builds the gallery page of the drawer. Sets of props pass through two helpers, one that prints
 * the call and one that returns a builder for the live widget, so the snippet and the drawer
 * agree. States add values from VornDrawerStyle, and the knobs rebuild props from the panel's
 * current choices. As with the other accessors here, drawer() keeps a static that is filled on
 * first use and then shared.
 */
#include "VornDocKit/Blocks/Drawer/VornDrawerCatalog.h"

#include "VornDocKit/Blocks/Modal/VornModalCatalog.h"
#include "VornDocKit/Catalog/CatalogWords.h"

namespace VornDocKit::VornBlockCatalog {

namespace {

// These two strings are built during static initialisation, so the accessors that read them have
// to be called after that.
const QString drawerVorny = QStringLiteral("vorny");
const QString drawerAsk = QStringLiteral("Ask Vorny");

// The printed call: the name, then the edge, width and trigger that are given (the knob panel prints
// its edge always, an empty one included), then the children.
QString drawerCode(const VornDrawer::Props& props, bool alwaysPosition = false, bool hasChildren = true)
{
    // The name is printed even when empty; the remaining arguments depend on what is set.
    QList<CodeArgument> arguments{{QStringLiteral("name"), codeString(props.name)}};
    if (props.position || alwaysPosition)
        arguments << CodeArgument{QStringLiteral("position"), codeString(props.position.value_or(QString()))};
    // Only presence is tested here, so a width of 0 would be printed although the style ignores
    // it.
    if (props.width) arguments << CodeArgument{QStringLiteral("width"), codeNumber(*props.width)};
    if (props.trigger) arguments << CodeArgument{QStringLiteral("trigger"), codeString(*props.trigger)};
    return codeWithChildren(codeCall(QStringLiteral("VornDrawer"), arguments), hasChildren);
}

// Returns a builder, not a widget. The props are captured by value, so the builder can outlive the
// caller and be run again, each time giving a new drawer.
VornBlockViewBuilder drawerView(VornDrawer::Props props, bool hasChildren = true)
{
    return [props, hasChildren](QWidget* parent) -> QWidget* {
        // The sample children are made inside the builder, so each drawer gets them from its own
        // call.
        return new VornDrawer(props, hasChildren ? overlayChildren() : std::vector<VornOverlayChild>{}, parent);
    };
}

// The props go to both helpers, which ties the printed code to the drawer beside it.
VornBlockExample drawerExample(QString title, VornDrawer::Props props)
{
    return {std::move(title), drawerExampleWidth, drawerCode(props), drawerView(props)};
}

// Pairs the values of a resolved style with a drawer built from the same props.
VornBlockState drawerState(QString name, VornDrawer::Props props, bool hasChildren = true)
{
    // The style asks only whether the count is zero, so 2 stands for any filled panel and 0 for an
    // empty one.
    const VornDrawerStyle style =
        VornDrawerStyle::resolve(props.name, props.position, props.width, props.trigger, hasChildren ? 2 : 0);
    // The style is already resolved from props at this point, so moving them into the builder is
    // fine here and would not be earlier.
    return {std::move(name), drawerStateValues(style), drawerView(std::move(props), hasChildren)};
}

} // namespace

// The second example sets neither width nor trigger: its label is the name, filters, and its width
// resolves to 360.
const QList<VornBlockExample>& drawerExamples()
{
    static const QList<VornBlockExample> examples{
        drawerExample(QStringLiteral("trailing, trigger=\"Ask Vorny\" (the app's own)"),
                      {drawerVorny, QStringLiteral("trailing"), 360, drawerAsk}),
        drawerExample(QStringLiteral("leading — the glyph turns with the edge"),
                      {QStringLiteral("filters"), QStringLiteral("leading"), std::nullopt, std::nullopt}),
        drawerExample(QStringLiteral("No trigger — the launcher shows the name"), {drawerVorny, std::nullopt, std::nullopt, std::nullopt}),
    };
    return examples;
}

// Reports what was decided, not what was authored. The usesName flag and the spoken launcherLabel
// are left out of the list.
QList<VornBlockState::Value> drawerStateValues(const VornDrawerStyle& style)
{
    return {{QStringLiteral("label"), style.label},
            {QStringLiteral("position"), VornDrawerPositions::rawValue(style.position)},
            {QStringLiteral("glyph"), style.glyph},
            {QStringLiteral("width"), numberWord(style.width)},
            {QStringLiteral("usesAuthoredWidth"), flagWord(style.usesAuthoredWidth)},
            {QStringLiteral("isEmpty"), flagWord(style.isEmpty)}};
}

// The edge sideways resolves to trailing. The first and fourth states both report a width of 360
// and differ in usesAuthoredWidth, true for the first and false for the fourth. The last passes
// false for children, so isEmpty is true.
const QList<VornBlockState>& drawerStates()
{
    static const QList<VornBlockState> states{
        drawerState(QStringLiteral("trailing, authored width"), {drawerVorny, QStringLiteral("trailing"), 360, drawerAsk}),
        drawerState(QStringLiteral("leading"), {QStringLiteral("filters"), QStringLiteral("leading"), std::nullopt, std::nullopt}),
        drawerState(QStringLiteral("an unknown edge is trailing"), {drawerVorny, QStringLiteral("sideways"), std::nullopt, std::nullopt}),
        drawerState(QStringLiteral("no width — the 360 default"), {drawerVorny, std::nullopt, std::nullopt, std::nullopt}),
        drawerState(QStringLiteral("empty panel"), {drawerVorny, std::nullopt, std::nullopt, drawerAsk}, false),
    };
    return states;
}

// The names and types are display text and have to be kept in step with VornDrawer::Props by hand.
// Children are listed too, although the drawer takes them as a separate constructor argument.
const QList<VornBlockProp>& drawerProps()
{
    using P = VornBlockProp::Provenance;
    static const QList<VornBlockProp> props{
        {QStringLiteral("name"), QStringLiteral("QString"), P::attribute(QStringLiteral("name")),
         QStringLiteral("the drawer's identity; a host opens it by this name, and the launcher falls back to it when no trigger "
                        "was written")},
        {QStringLiteral("position"), QStringLiteral("std::optional<QString>"), P::attribute(QStringLiteral("position")),
         QStringLiteral("the spec writes left/right (default right, blocks `parse_drawer`); leading/trailing/start/end are "
                        "accepted synonyms; anything else is the trailing edge")},
        {QStringLiteral("width"), QStringLiteral("std::optional<double>"), P::attribute(QStringLiteral("width")),
         QStringLiteral("the RESOLVED width: `width=` is a per-size-class triple and the adapter picks this class's slot. Without "
                        "one the panel takes 360")},
        {QStringLiteral("trigger"), QStringLiteral("std::optional<QString>"), P::attribute(QStringLiteral("trigger")),
         QStringLiteral("the launcher's words")},
        {QStringLiteral("children"), QStringLiteral("std::vector<VornOverlayChild>"), P::body(QStringLiteral("the panel's blocks")),
         QStringLiteral("already drawn and content-keyed, the modal's own type and rule. `classes=` and `min-class=` are decoded by "
                        "the adapter and PUBLISHED into the environment for the shells — never acted on here")},
    };
    return props;
}

// Covers the six constants of VornDrawerMetrics. The values follow the constants, but a new
// constant needs a row of its own.
const QList<VornBlockMetric>& drawerMetrics()
{
    namespace M = VornDrawerMetrics;
    const QString pt = QStringLiteral("pt");
    static const QList<VornBlockMetric> metrics{
        {QStringLiteral("launcherPaddingHorizontal"), M::launcherPaddingHorizontal, pt},
        {QStringLiteral("launcherPaddingVertical"), M::launcherPaddingVertical, pt},
        {QStringLiteral("padding"), M::padding, pt},
        {QStringLiteral("spacing"), M::spacing, pt},
        {QStringLiteral("defaultWidth"), M::defaultWidth, pt},
        {QStringLiteral("macMinHeight"), M::macMinHeight, pt},
    };
    return metrics;
}

// The keys must match the knob names in drawerKnobs. The edge is taken as picked, while width and
// trigger stay unset when their switches are off.
DrawerKnobProps drawerKnobProps(const VornBlockKnobValues& values)
{
    DrawerKnobProps props;
    props.position = values.pick(QStringLiteral("position"));
    // Equal to the default width, so this switch changes the printed code and usesAuthoredWidth
    // but not the width the panel resolves to.
    if (values.isOn(QStringLiteral("width"))) props.width = 360;
    if (values.isOn(QStringLiteral("trigger"))) props.trigger = drawerAsk;
    return props;
}

// Fixes the name to the sample one and forces the edge to be printed.
QString drawerKnobCode(const VornBlockKnobValues& values)
{
    const DrawerKnobProps props = drawerKnobProps(values);
    return drawerCode({drawerVorny, props.position, props.width, props.trigger}, true);
}

const VornBlockKnobs& drawerKnobs()
{
    QStringList edges;
    // The choices come from allCases, so a new edge appears in the picker without a change here.
    // The starting choice below is a literal and must stay one of these raw values.
    for (const VornDrawerPosition position : VornDrawerPositions::allCases) edges << VornDrawerPositions::rawValue(position);
    static const VornBlockKnobs knobs{
        {VornBlockKnob::pick(QStringLiteral("position"), edges, QStringLiteral("trailing")),
         VornBlockKnob::toggle(QStringLiteral("trigger"), true), VornBlockKnob::toggle(QStringLiteral("width"), true)},
        [](const VornBlockKnobValues& values, QWidget* parent) -> QWidget* {
            const DrawerKnobProps props = drawerKnobProps(values);
            // Takes the same name and knob props as drawerKnobCode, so the drawer shown matches
            // the printed call; a knob added to one has to be added to the other.
            return new VornDrawer({drawerVorny, props.position, props.width, props.trigger}, overlayChildren(), parent);
        },
        drawerKnobCode,
    };
    return knobs;
}

// The fields are matched by position. The printed call uses the props of the first example. The
// markup sample writes the edge as right, which VornDrawerPositions::named turns into trailing, so
// both describe the same drawer.
const VornBlockEntry& drawer()
{
    static const VornBlockEntry entry{
        QStringLiteral("drawer"),
        QStringLiteral("VornDrawer"),
        QStringLiteral("DrawerBlockView"),
        QStringLiteral("VornDrawerStyle"),
        QStringLiteral("Blocks/Drawer"),
        VornBlockTier::chrome,
        QStringLiteral("The drawer — a named slide-out panel behind a launcher; the edge, the per-size-class width and the class "
                       "gate are all authored, and an unknown edge is the trailing one."),
        QStringLiteral("sidebar.trailing"),
        drawerExamples(),
        drawerStates(),
        drawerProps(),
        drawerMetrics(),
        drawerCode({drawerVorny, QStringLiteral("trailing"), 360, drawerAsk}),
        QStringLiteral("::drawer[name=vorny position=right width=360 trigger=\"Ask Vorny\"]\nThe panel's blocks.\n::"),
        drawerKnobs(),
        VornComponentKind::block,
    };
    return entry;
}

} // namespace VornDocKit::VornBlockCatalog

/*
 * Supplies the gallery's page for the tab bar from one set of sample tabs. A TabBarCall describes
 * one use of the widget and yields its props, the code text for the call and a builder for a live
 * widget; examples pair the code with the view, and states pair the view with values read from the
 * resolved style. The knobs go through tabBarKnobProps for both the live widget and the code, so
 * the two agree. tabBar() gathers all of it into one entry on its first call.
 */
#include "VornDocKit/Blocks/TabBar/VornTabBarCatalog.h"

#include "VornDocKit/Catalog/CatalogWords.h"

#include <algorithm>

namespace VornDocKit::VornBlockCatalog {

namespace {

const QString tabBarSampleActive = QStringLiteral("inbox");
// A knob choice rather than a tab id: tabBarKnobProps turns it into no active value, so a sample
// tab with the id "none" could not be picked.
const QString tabBarNoActivePick = QStringLiteral("none");

// One call of the view over the sample tabs (or none), in the parameters' order.
struct TabBarCall {
    // Callers fill these fields by position, so their order matters: {std::nullopt, false, true}
    // means no active tab, not selectable, no items.
    std::optional<QString> active;
    bool selectable = false;
    bool empty = false;

    std::vector<VornTabBarItem> items() const { return empty ? std::vector<VornTabBarItem>{} : corpusTabBarItems(); }
    VornTabBar::Props props() const
    {
        std::function<void(const VornTabBarItem&)> onSelect;
        // The callback does nothing, but its presence is what turns the chips into buttons;
        // pressing one leaves the lit chip where it was.
        if (selectable) onSelect = [](const VornTabBarItem&) {};
        return {items(), active, std::move(onSelect)};
    }
    QString code() const
    {
        QList<CodeArgument> arguments{{QStringLiteral("items"), codeMember(QStringLiteral("corpusTabBarItems"))}};
        // Optional arguments appear only when set, so a call with no active tab that is not
        // selectable shows items alone.
        if (active) arguments << CodeArgument{QStringLiteral("active"), codeString(*active)};
        if (selectable) arguments << CodeArgument{QStringLiteral("onSelect"), codeIgnoringCallback()};
        return codeCall(QStringLiteral("VornTabBar"), arguments);
    }
    VornBlockViewBuilder view() const
    {
        // The props are captured by value, so the builder can outlive this TabBarCall and make a
        // new widget each time it is called.
        return [props = props()](QWidget* parent) -> QWidget* { return new VornTabBar(props, parent); };
    }
};

VornBlockExample tabBarExample(QString title, const TabBarCall& call)
{
    return {std::move(title), tabBarExampleWidth, call.code(), call.view()};
}

VornBlockState tabBarState(QString name, const TabBarCall& call)
{
    // The values come from resolving the same items and active id that the view gets, without
    // creating a widget.
    return {std::move(name), tabBarStateValues(VornTabBarStyle::resolve(call.items(), call.active)), call.view()};
}

} // namespace

const std::vector<VornTabBarItem>& corpusTabBarItems()
{
    // Between them the samples show an unread dot, a plain chip, a glyph chosen by role and a
    // glyph chosen by icon word. The pick list in tabBarKnobs() repeats these ids by hand, so a
    // tab added here must be added there to be pickable.
    static const std::vector<VornTabBarItem> items{
        {tabBarSampleActive, QStringLiteral("Inbox"), std::nullopt, std::nullopt, true},
        {QStringLiteral("sent"), QStringLiteral("Sent"), std::nullopt, std::nullopt, false},
        {QStringLiteral("search"), QStringLiteral("Search"), std::nullopt, QStringLiteral("search"), false},
        {QStringLiteral("archive"), QStringLiteral("Archive"), QStringLiteral("archive"), std::nullopt, false},
    };
    return items;
}

const QList<VornBlockExample>& tabBarExamples()
{
    static const QList<VornBlockExample> examples{
        tabBarExample(QStringLiteral("active=inbox (the corpus)"), {tabBarSampleActive}),
        tabBarExample(QStringLiteral("active=search — the role's own glyph lights"), {QStringLiteral("search")}),
        tabBarExample(QStringLiteral("A host that can page takes the chips"), {tabBarSampleActive, true}),
    };
    return examples;
}

QList<VornBlockState::Value> tabBarStateValues(const VornTabBarStyle& style)
{
    const auto count = [&](auto test) { return QString::number(std::count_if(style.chips.begin(), style.chips.end(), test)); };
    // The sample tabs with inbox active give 4 chips, 2 with a glyph (search through its role,
    // archive through its icon) and 1 unread. A glyph is counted by its token, whether or not that
    // token resolves to a drawing.
    return {{QStringLiteral("chips"), QString::number(style.chips.size())},
            {QStringLiteral("activeID"), textWord(style.activeID)},
            {QStringLiteral("with a glyph"), count([](const VornTabBarStyle::Chip& chip) { return chip.icon.has_value(); })},
            {QStringLiteral("unread"), count([](const VornTabBarStyle::Chip& chip) { return chip.unread; })},
            {QStringLiteral("isEmpty"), flagWord(style.isEmpty)}};
}

const QList<VornBlockState>& tabBarStates()
{
    // No sample has the id drafts, so that state still shows four chips with none lit. The last
    // state resolves an empty list, and its view has height 0.
    static const QList<VornBlockState> states{
        tabBarState(QStringLiteral("active=inbox"), {tabBarSampleActive}),
        tabBarState(QStringLiteral("active=search"), {QStringLiteral("search")}),
        tabBarState(QStringLiteral("no active — nothing lights"), {std::nullopt}),
        tabBarState(QStringLiteral("active names a tab that is not here"), {QStringLiteral("drafts")}),
        tabBarState(QStringLiteral("empty — the block draws nothing"), {std::nullopt, false, true}),
    };
    return states;
}

const QList<VornBlockProp>& tabBarProps()
{
    using P = VornBlockProp::Provenance;
    static const QList<VornBlockProp> props{
        {QStringLiteral("items"), QStringLiteral("std::vector<VornTabBarItem>"), P::itemField(QStringLiteral("icon")),
         QStringLiteral("one per item line; each carries its id, label, and the `{icon= role= unread}` braces the purpose "
                        "names — typed across the FFI since schema v5")},
        {QStringLiteral("active"), QStringLiteral("std::optional<QString>"), P::attribute(QStringLiteral("active")),
         QStringLiteral("the tab that lights. A name no tab has lights NOTHING — an author's typo never silently lights the "
                        "first chip")},
        {QStringLiteral("onSelect"), QStringLiteral("std::function<void(const VornTabBarItem&)>"), P::wiring(),
         QStringLiteral("the paging seam: a host that owns a selection turns a chip into a button. A document passes none "
                        "and the strip is a read-only picture of the app's navigation")},
    };
    return props;
}

const QList<VornBlockMetric>& tabBarMetrics()
{
    namespace M = VornTabBarMetrics;
    const QString pt = QStringLiteral("pt");
    // The numbers are read from the constants the widget lays itself out with, so a change there
    // reaches this page too.
    static const QList<VornBlockMetric> metrics{
        {QStringLiteral("spacing"), M::spacing, pt},
        {QStringLiteral("iconSpacing"), M::iconSpacing, pt},
        {QStringLiteral("chipPaddingHorizontal"), M::chipPaddingHorizontal, pt},
        {QStringLiteral("chipPaddingVertical"), M::chipPaddingVertical, pt},
        {QStringLiteral("stripPaddingVertical"), M::stripPaddingVertical, pt},
        {QStringLiteral("unreadDotSize"), M::unreadDotSize, pt},
        {QStringLiteral("unreadDotOffset"), M::unreadDotOffset, pt},
        {QStringLiteral("iconSize"), M::iconSize, pt},
        {QStringLiteral("activeFillOpacity"), M::activeFillOpacity, QStringLiteral("alpha")},
    };
    return metrics;
}

TabBarKnobProps tabBarKnobProps(const VornBlockKnobValues& values)
{
    TabBarKnobProps props;
    // Values without the pick read the empty text: an active value that lights nothing.
    const QString pick = values.pick(QStringLiteral("active"));
    // Picking "sent" makes sent the active id; picking "none" leaves active unset.
    if (pick != tabBarNoActivePick) props.active = pick;
    if (values.isOn(QStringLiteral("selectable"))) props.onSelect = [](const VornTabBarItem&) {};
    return props;
}

QString tabBarKnobCode(const VornBlockKnobValues& values)
{
    const TabBarKnobProps props = tabBarKnobProps(values);
    return TabBarCall{props.active, bool(props.onSelect)}.code();
}

const VornBlockKnobs& tabBarKnobs()
{
    static const VornBlockKnobs knobs{
        {VornBlockKnob::pick(QStringLiteral("active"),
                             {tabBarSampleActive, QStringLiteral("sent"), QStringLiteral("search"), QStringLiteral("archive"), tabBarNoActivePick}, tabBarSampleActive),
         VornBlockKnob::toggle(QStringLiteral("selectable"), false)},
        [](const VornBlockKnobValues& values, QWidget* parent) -> QWidget* {
            TabBarKnobProps props = tabBarKnobProps(values);
            return new VornTabBar({corpusTabBarItems(), props.active, std::move(props.onSelect)}, parent);
        },
        tabBarKnobCode,
    };
    return knobs;
}

const VornBlockEntry& tabBar()
{
    // The C++ sample is generated from a TabBarCall, while the document text beside it is a fixed
    // string with two of the four tabs, so a change to the samples does not reach it.
    static const VornBlockEntry entry{
        QStringLiteral("tab-bar"),
        QStringLiteral("VornTabBar"),
        QStringLiteral("TabBarBlockView"),
        QStringLiteral("VornTabBarStyle"),
        QStringLiteral("Blocks/TabBar"),
        VornBlockTier::chrome,
        QStringLiteral("The tab strip — a horizontal chip row with one lit, per-item glyph and unread dot; paging is the "
                       "shell's, never the strip's."),
        QStringLiteral("layout"),
        tabBarExamples(),
        tabBarStates(),
        tabBarProps(),
        tabBarMetrics(),
        TabBarCall{tabBarSampleActive}.code(),
        QStringLiteral("::tab-bar[active=inbox]\n- inbox \"Inbox\" {unread}\n- search \"Search\" {role=search}\n::"),
        tabBarKnobs(),
        VornComponentKind::block,
    };
    return entry;
}

} // namespace VornDocKit::VornBlockCatalog

/*
 * Builds the gallery page of the glyph button from one small record, ButtonCall, which can give
 * itself as source text, as button props and as a resolved style. Examples and the knob preview
 * derive both the code shown and the live buttons from the same records, while states pair the
 * buttons with a table of style values. The menu example is the exception: its widget and its code
 * are written separately. The lists are function-local statics filled on first call, and they hold
 * builder functions rather than widgets, so each view is made when its builder is called.
 * toolbarButton() gathers them all into the page's entry.
 */
#include "VornDocKit/Blocks/Toolbar/VornToolbarCatalog.h"

#include "Platform/ViewKit/MenuOpening.h"
#include "VornDocKit/Catalog/CatalogWords.h"

#include <QHBoxLayout>
#include <QMenu>
#include <QToolButton>

namespace VornDocKit::VornBlockCatalog {

namespace {

using Style = VornToolbarButtonStyle;

// One button of an example or a state, with the arguments that differ from the defaults.
struct ButtonCall {
    // The records below are written positionally as word, label, help, isEnabled, isToggled, role,
    // ground. A field added in the middle would shift them, and swapping the two neighbouring
    // flags would still compile.
    QString word;
    QString label;
    std::optional<QString> help;
    bool isEnabled = true;
    bool isToggled = false;
    Style::Role role = Style::Role::normal;
    Style::Ground ground = Style::Ground::strip;

    // Writes the constructor call as a reader would type it: glyph, label and action appear in
    // every call, the rest only where they differ from the defaults. A disabled Back button thus
    // lists glyph, label, isEnabled and action. The conditions below must follow the defaults of
    // VornToolbarButton::Props, or the text would leave out an argument that matters.
    QString code() const
    {
        QList<CodeArgument> arguments{
            {QStringLiteral("glyph"), QStringLiteral("VornToolbarGlyph::glyph(") + codeString(word) + u')'},
            {QStringLiteral("label"), codeString(label)}};
        if (help) arguments << CodeArgument{QStringLiteral("help"), codeString(*help)};
        if (!isEnabled) arguments << CodeArgument{QStringLiteral("isEnabled"), codeFlag(false)};
        if (isToggled) arguments << CodeArgument{QStringLiteral("isToggled"), codeFlag(true)};
        if (role != Style::Role::normal)
            arguments << CodeArgument{QStringLiteral("role"), codeCase(QStringLiteral("VornToolbarButtonStyle::Role"), rawValue(role))};
        if (ground != Style::Ground::strip)
            arguments << CodeArgument{QStringLiteral("ground"), codeCase(QStringLiteral("VornToolbarButtonStyle::Ground"), rawValue(ground))};
        arguments << CodeArgument{QStringLiteral("action"), QStringLiteral("[] {}")};
        return codeCall(QStringLiteral("VornToolbarButton"), arguments);
    }
    // Positional too, in the declaration order of VornToolbarButton::Props. The identifier stays
    // unset, and the action is a callable that does nothing, so pressing a gallery button has no
    // effect.
    VornToolbarButton::Props props() const
    {
        return {VornToolbarGlyph::glyph(word), label, help, isEnabled, isToggled, role, ground, std::nullopt, [] {}};
    }
    // Resolves from the same four fields that props() hands to the button, so a state's value
    // table describes the button drawn beside it.
    Style style() const { return Style::resolve(isEnabled, isToggled, role, ground); }
};

// Every example, state and knob view: its buttons in a row 4 apart, padded 8 at the sides and 6 above and
// below, as wide as it is offered, at the leading edge.
QWidget* exampleFrame(const QList<QWidget*>& content, QWidget* parent)
{
    auto* frame = new QWidget(parent);
    auto* row = new QHBoxLayout(frame);
    row->setContentsMargins(8, 6, 8, 6);
    // The metric is a qreal, while the layout takes whole pixels; 4 converts without loss.
    row->setSpacing(int(VornToolbarMetrics::spacing));
    // Adding a view to the row also makes it a child of the frame, which from then on owns and
    // deletes it. That is why callers may pass widgets created without a parent.
    for (QWidget* view : content) row->addWidget(view, 0, Qt::AlignVCenter);
    // The stretch takes up the width left over, which keeps the buttons together at the leading
    // edge instead of spreading them along the row.
    row->addStretch(1);
    return frame;
}

// Returns a builder, not a widget. The calls are captured by value because the builder is kept in
// static lists and runs long after the argument is gone; each run creates a fresh frame with fresh
// buttons.
VornBlockViewBuilder buttonsView(QList<ButtonCall> calls)
{
    return [calls](QWidget* parent) -> QWidget* {
        QList<QWidget*> buttons;
        for (const ButtonCall& call : calls) buttons << new VornToolbarButton(call.props());
        return exampleFrame(buttons, parent);
    };
}

// One constructor call per line, in the order in which buttonsView lays out the buttons.
QString codeLines(const QList<ButtonCall>& calls)
{
    QStringList lines;
    for (const ButtonCall& call : calls) lines << call.code();
    return lines.join(u'\n');
}

const QList<ButtonCall>& stripButtons()
{
    // Only word and label are given, so the other fields keep their defaults: enabled, not
    // toggled, normal role, on a strip. The list serves both the first example and the code sample
    // of the entry.
    static const QList<ButtonCall> calls{{QStringLiteral("chevron-left"), QStringLiteral("Back")},
                                         {QStringLiteral("chevron-right"), QStringLiteral("Forward")},
                                         {QStringLiteral("refresh"), QStringLiteral("Reload")},
                                         {QStringLiteral("search"), QStringLiteral("Search")}};
    return calls;
}

// The disc as a menu's label: a tool button without chrome or indicator, at its ideal size, opening a
// menu of one item that does nothing.
QWidget* menuDisc()
{
    // Created without a parent, and QToolButton::setMenu does not take ownership, so the
    // connection at the end of this function is what frees the menu.
    auto* menu = new QMenu;
    menu->addAction(toolbarMenuItem);
    // The glyph is set larger and heavier than the button's own mark, 11 points bold against 10
    // points demi-bold. The style is left at the default of Props: enabled, normal role, on a
    // strip.
    auto* label = new VornToolbarGlyphDisc({.glyph = VornToolbarGlyph::glyph(QStringLiteral("more-horizontal")),
                                            .glyphSize = VornToolbarMetrics::menuGlyphSize,
                                            .glyphWeight = VornToolbarMetrics::menuGlyphWeight});
    auto* button = new QToolButton;
    button->setMenu(menu);
    // As a child, the disc is painted over the tool button and is deleted with it. It overrides no
    // mouse handler, so a click on the disc passes up to the button and opens the menu.
    label->setParent(button);
    // InstantPopup opens the menu as soon as the button is pressed, without the delay of the
    // default mode and without triggering an action of the button itself.
    button->setPopupMode(QToolButton::InstantPopup);
    button->setAutoRaise(true);
    button->setStyleSheet(QStringLiteral("QToolButton::menu-indicator { image: none; }"));
    // The tool button has no text, icon or layout of its own, so its size hint knows nothing of
    // the disc. Fixing the size to the disc's hint makes the two coincide.
    button->setFixedSize(label->sizeHint());
    // The disc draws a glyph only: a screen reader says the word, and the menu after it.
    button->setAccessibleName(QStringLiteral("More"));
    Platform::ViewKit::MenuOpening::follow(*menu, button);
    // Ties the menu's life to the button's. The menu is also the receiver, so the connection
    // disappears if the menu goes first, and deleteLater leaves the deletion to the event loop.
    QObject::connect(button, &QObject::destroyed, menu, &QObject::deleteLater);
    return button;
}

// Hand-written text that mirrors menuDisc(), with the item's wording repeated from
// toolbarMenuItem. A change to the widget or to that constant does not reach it and has to be
// repeated here.
const QString menuCode = QStringLiteral(
    "auto* menu = new QMenu; menu->addAction(\"Show in the file manager\");\n"
    "auto* label = new VornToolbarGlyphDisc({.glyph = VornToolbarGlyph::glyph(\"more-horizontal\"),\n"
    "                                        .glyphSize = VornToolbarMetrics::menuGlyphSize,\n"
    "                                        .glyphWeight = VornToolbarMetrics::menuGlyphWeight});\n"
    "auto* button = new QToolButton; button->setMenu(menu); label->setParent(button);\n"
    "button->setPopupMode(QToolButton::InstantPopup); button->setAutoRaise(true);\n"
    "button->setStyleSheet(\"QToolButton::menu-indicator { image: none; }\"); button->setFixedSize(label->sizeHint());");

// Derives the value table and the live button from a single call, so the two cannot drift apart.
VornBlockState buttonState(QString name, const ButtonCall& call)
{
    return {std::move(name), toolbarStateValues(call.style()), buttonsView({call})};
}

} // namespace

const QList<VornBlockExample>& toolbarButtonExamples()
{
    const double width = toolbarButtonExampleWidth;
    // The one example with a separate help text: the label stays "Search" while the tooltip reads
    // "Close search".
    static const ButtonCall toggled{QStringLiteral("search"), QStringLiteral("Search"), QStringLiteral("Close search"), true, true};
    static const ButtonCall destructive{QStringLiteral("trash"), QStringLiteral("Delete"), std::nullopt, true, false,
                                        Style::Role::destructive};
    static const QList<ButtonCall> disabled{{QStringLiteral("chevron-left"), QStringLiteral("Back"), std::nullopt, false},
                                            {QStringLiteral("chevron-right"), QStringLiteral("Forward"), std::nullopt, false}};
    static const QList<ButtonCall> plain{
        {QStringLiteral("x"), QStringLiteral("Close"), std::nullopt, true, false, Style::Role::normal, Style::Ground::plain},
        {QStringLiteral("plus"), QStringLiteral("Add"), std::nullopt, true, false, Style::Role::normal, Style::Ground::plain}};
    // Each row holds a title, a width, the code and a builder. Code and builder take the same
    // record or list, so a new button example should pass one value to both; only the menu row
    // pairs separate sources.
    static const QList<VornBlockExample> examples{
        {QStringLiteral("Enabled, on a strip"), width, codeLines(stripButtons()), buttonsView(stripButtons())},
        {QStringLiteral("Toggled"), width, toggled.code(), buttonsView({toggled})},
        {QStringLiteral("Destructive"), width, destructive.code(), buttonsView({destructive})},
        {QStringLiteral("Disabled"), width, codeLines(disabled), buttonsView(disabled)},
        {QStringLiteral("Plain ground (inside a row or a bar)"), width, codeLines(plain), buttonsView(plain)},
        {QStringLiteral("The glyph disc as a Menu label"), width, menuCode,
         [](QWidget* parent) -> QWidget* { return exampleFrame({menuDisc()}, parent); }},
    };
    return examples;
}

// Turns a resolved style into name and word pairs for a state's table. The accessibility value has
// no text while the button is interactive, so it is shown as "nil"; for a disabled style it reads
// "disabled".
QList<VornBlockState::Value> toolbarStateValues(const VornToolbarButtonStyle& style)
{
    return {{QStringLiteral("tint"), caseName(style.tint)},
            {QStringLiteral("fill"), caseName(style.fill)},
            {QStringLiteral("hoverable"), flagWord(style.hoverable)},
            {QStringLiteral("interactive"), flagWord(style.interactive)},
            {QStringLiteral("isToggled"), flagWord(style.isToggled)},
            {QStringLiteral("accessibilityValue"), style.accessibilityValue().value_or(QStringLiteral("nil"))}};
}

const QList<VornBlockState>& toolbarButtonStates()
{
    const QString search = QStringLiteral("search"), searchLabel = QStringLiteral("Search");
    // The last state sets both isEnabled to false and isToggled to true, to show which one wins.
    // For assistive technology such a button is not selected, since accessibleSelected() needs
    // both flags to be true.
    static const QList<VornBlockState> states{
        buttonState(QStringLiteral("enabled"), {search, searchLabel}),
        buttonState(QStringLiteral("plain"), {QStringLiteral("x"), QStringLiteral("Close"), std::nullopt, true, false,
                                              Style::Role::normal, Style::Ground::plain}),
        buttonState(QStringLiteral("toggled"), {search, searchLabel, std::nullopt, true, true}),
        buttonState(QStringLiteral("destructive"),
                    {QStringLiteral("trash"), QStringLiteral("Delete"), std::nullopt, true, false, Style::Role::destructive}),
        buttonState(QStringLiteral("disabled"), {QStringLiteral("chevron-left"), QStringLiteral("Back"), std::nullopt, false}),
        buttonState(QStringLiteral("disabled while toggled"), {search, searchLabel, std::nullopt, false, true}),
    };
    return states;
}

const QList<VornBlockProp>& toolbarButtonProps()
{
    using P = VornBlockProp::Provenance;
    // One row for each field of VornToolbarButton::Props, in declaration order, then a row for the
    // custom kind of glyph. Names and types are plain text, so renaming a field means editing its
    // row. Each provenance says whether the value comes from an item's attribute, from the host's
    // wiring or from the application alone; the application-only rows carry their reason there and
    // leave the note empty.
    static const QList<VornBlockProp> props{
        {QStringLiteral("glyph"), QStringLiteral("VornToolbarGlyph"), P::itemField(QStringLiteral("icon")),
         QStringLiteral("`.glyph` is the item's `icon=`; `.icon` a kit icon; `.custom` is wiring (below)")},
        {QStringLiteral("label"), QStringLiteral("QString"), P::itemField(QStringLiteral("label")),
         QStringLiteral("the help text and the accessibility label — never drawn")},
        {QStringLiteral("help"), QStringLiteral("std::optional<QString>"), P::wiring(),
         QStringLiteral("a tooltip that differs from the label (Search / Close search); the block's `label` is both")},
        {QStringLiteral("isEnabled"), QStringLiteral("bool"), P::itemField(QStringLiteral("disabled")),
         QStringLiteral("the item's `disabled=`, inverted")},
        {QStringLiteral("isToggled"), QStringLiteral("bool"),
         P::appOnly(QStringLiteral("the toolbar button's `toggled=` is in the markup's specification, but the parser's "
                                   "binding record `NativeToolbarItem` does not carry it, so the adapter cannot map it; "
                                   "app-only until the bindings do"),
                    QStringLiteral("vorn-parse bindings (0.22.0)")),
         QString()},
        {QStringLiteral("role"), QStringLiteral("VornToolbarButtonStyle::Role"),
         P::appOnly(QStringLiteral("`.destructive` reads `style=destructive`, which the spec's toolbar `style` "
                                   "vocabulary does not name yet (spec batch §6)"),
                    QStringLiteral("vorn-parse 0.22.0")),
         QString()},
        {QStringLiteral("ground"), QStringLiteral("VornToolbarButtonStyle::Ground"), P::wiring(),
         QStringLiteral("strip vs plain is where the host puts the button — never an attribute")},
        {QStringLiteral("identifier"), QStringLiteral("std::optional<QString>"), P::wiring(),
         QStringLiteral("the host's accessibility identifier — never an attribute")},
        {QStringLiteral("action"), QStringLiteral("std::function<void()>"), P::itemField(QStringLiteral("action")),
         QStringLiteral("the item's `action=` through the adapter's route / verb seam")},
        {QStringLiteral("glyph.custom"), QStringLiteral("VornToolbarGlyph::HostView"), P::wiring(),
         QStringLiteral("a mark the host draws itself (the application's own mark symbols and image sets); the block authors "
                        "`icon=`")},
    };
    return props;
}

const QList<VornBlockMetric>& toolbarButtonMetrics()
{
    namespace M = VornToolbarMetrics;
    const QString pt = QStringLiteral("pt"), alpha = QStringLiteral("alpha");
    // Values are read from the constants, so a changed metric shows up by itself, but the names
    // are typed by hand. Each row is a length in points or an alpha; the two font weights have no
    // row.
    static const QList<VornBlockMetric> metrics{
        {QStringLiteral("hitSize"), M::hitSize, pt},
        {QStringLiteral("glyphSize"), M::glyphSize, pt},
        {QStringLiteral("menuGlyphSize"), M::menuGlyphSize, pt},
        {QStringLiteral("hoverAlpha"), M::hoverAlpha, alpha},
        {QStringLiteral("disabledGlyphAlpha"), M::disabledGlyphAlpha, alpha},
        {QStringLiteral("spacing"), M::spacing, pt},
        {QStringLiteral("pairSpacing"), M::pairSpacing, pt},
        {QStringLiteral("stripSpacing"), M::stripSpacing, pt},
        {QStringLiteral("stripPaddingHorizontal"), M::stripPaddingHorizontal, pt},
        {QStringLiteral("stripPaddingVertical"), M::stripPaddingVertical, pt},
        {QStringLiteral("stripGroundAlpha"), M::stripGroundAlpha, alpha},
        {QStringLiteral("separatorHeight"), M::separatorHeight, pt},
        {QStringLiteral("labelledIconSize"), M::labelledIconSize, pt},
        {QStringLiteral("labelledPaddingHorizontal"), M::labelledPaddingHorizontal, pt},
        {QStringLiteral("labelledPaddingVertical"), M::labelledPaddingVertical, pt},
    };
    return metrics;
}

// The single reading of the knobs, used by both the preview and the code text, so the two show the
// same button. The names asked for here must match those declared in toolbarButtonKnobs().
ToolbarKnobProps toolbarKnobProps(const VornBlockKnobValues& values)
{
    ToolbarKnobProps props;
    props.glyph = values.pick(QStringLiteral("glyph"));
    // Must come before the label is derived, so that neither glyph nor label is ever empty.
    if (props.glyph.isEmpty()) props.glyph = QStringLiteral("search");
    // Capitalises the first character only: "chevron-left" becomes "Chevron-left", and "x" becomes
    // "X" because the remainder is empty.
    props.label = props.glyph.left(1).toUpper() + props.glyph.mid(1);
    props.isEnabled = values.isOn(QStringLiteral("isEnabled"));
    props.isToggled = values.isOn(QStringLiteral("isToggled"));
    // Whatever is not exactly "destructive", an empty pick included, means the normal role; the
    // ground below falls back to strip in the same way. The knobs offer the rawValue() words, so
    // these literals have to stay equal to them, or a choice would silently have no effect.
    props.role = values.pick(QStringLiteral("role")) == u"destructive" ? Style::Role::destructive : Style::Role::normal;
    props.ground = values.pick(QStringLiteral("ground")) == u"plain" ? Style::Ground::plain : Style::Ground::strip;
    return props;
}

QString toolbarKnobCode(const VornBlockKnobValues& values)
{
    const ToolbarKnobProps props = toolbarKnobProps(values);
    // Going through ButtonCall drops the defaults again: picking "trash" with the destructive role
    // yields glyph, label "Trash", role and action, and nothing about the flags or the ground.
    return ButtonCall{props.glyph, props.label, std::nullopt, props.isEnabled, props.isToggled, props.role, props.ground}.code();
}

const VornBlockKnobs& toolbarButtonKnobs()
{
    // The knobs' starting values equal ButtonCall's defaults, so an untouched page shows the short
    // call with glyph, label and action alone. After the knobs come the preview builder and the
    // code function, both given the current values.
    static const VornBlockKnobs knobs{
        {VornBlockKnob::pick(QStringLiteral("glyph"),
                             {QStringLiteral("search"), QStringLiteral("refresh"), QStringLiteral("trash"), QStringLiteral("x"),
                              QStringLiteral("plus"), QStringLiteral("chevron-left")},
                             QStringLiteral("search")),
         VornBlockKnob::toggle(QStringLiteral("isEnabled"), true), VornBlockKnob::toggle(QStringLiteral("isToggled"), false),
         VornBlockKnob::pick(QStringLiteral("role"), {rawValue(Style::Role::normal), rawValue(Style::Role::destructive)},
                             rawValue(Style::Role::normal)),
         VornBlockKnob::pick(QStringLiteral("ground"), {rawValue(Style::Ground::strip), rawValue(Style::Ground::plain)},
                             rawValue(Style::Ground::strip))},
        [](const VornBlockKnobValues& values, QWidget* parent) -> QWidget* {
            const ToolbarKnobProps props = toolbarKnobProps(values);
            // Makes a builder for a list of one call and runs it at once with the given parent, so
            // the preview gets the same frame as the examples.
            return buttonsView({{props.glyph, props.label, std::nullopt, props.isEnabled, props.isToggled, props.role,
                                 props.ground}})(parent);
        },
        toolbarKnobCode,
    };
    return knobs;
}

const VornBlockEntry& toolbarButton()
{
    // Filling this static calls the other list functions, which in turn fill theirs. None of them
    // may call toolbarButton() back, because re-entering a static's initialisation is undefined
    // behaviour. The fields are positional, and the neighbouring strings would swap without a
    // compile error.
    static const VornBlockEntry entry{
        QStringLiteral("toolbar"),
        QStringLiteral("VornToolbarButton"),
        QStringLiteral("ToolbarBlockView"),
        QStringLiteral("VornToolbarButtonStyle"),
        QStringLiteral("Blocks/Toolbar"),
        VornBlockTier::chrome,
        QStringLiteral("The glyph button — the ::toolbar button item as a block component: one circled mark on a strip or a "
                       "plain ground, the label its help text and accessibility label."),
        QStringLiteral("settings"),
        toolbarButtonExamples(),
        toolbarButtonStates(),
        toolbarButtonProps(),
        toolbarButtonMetrics(),
        codeLines(stripButtons()),
        QStringLiteral("::toolbar[title=\"Harbex\"]\n- button[label=\"Search\" action=search icon=search]\n"
                       "- button[label=\"Reload\" action=reload icon=refresh]\n- separator\n"
                       "- button[label=\"Delete\" action=delete icon=trash style=destructive]\n::"),
        toolbarButtonKnobs(),
        VornComponentKind::block,
    };
    return entry;
}

} // namespace VornDocKit::VornBlockCatalog

/*
 * Tests the toolbar block from its plain rules up to clicks in a drawn document. The first tests
 * feed hand-made items to the functions that choose roles, labels and button styles, without
 * drawing a toolbar. The fixture then draws markup, picks a look through the host values and
 * reaches the item views by their index in the markup, so the order of items in that markup is
 * part of many checks. The last tests follow an action from a click to the host's callback, or to
 * the navigator and link service when no host takes it, including a host that replaces the
 * document during the callback.
 */
#include "KitDocumentWindow.h"
#include "Platform/ViewKit/RecordingLinkService.h"
#include "VornDocKit/Blocks/Badge/BadgeBlockView.h"
#include "VornDocKit/Blocks/DropdownSelect/VornDropdownSelectView.h"
#include "VornDocKit/Blocks/SegmentedControl/VornSegmentedControlView.h"
#include "VornDocKit/Blocks/Toolbar/MacToolbarBar.h"
#include "VornDocKit/Blocks/Toolbar/ToolbarBlockView.h"
#include "VornDocKit/Blocks/Toolbar/ToolbarText.h"
#include "VornDocKit/MacChrome.h"
#include "VornDocKit/Primitives/VornDocNavigator.h"
#include "VornDocKit/VornDocFonts.h"
#include "VornDocKit/VornDocTypography.h"

#include <QAbstractButton>
#include <QLayout>
#include <QAccessible>
#include <QGraphicsOpacityEffect>
#include <QMenu>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

using namespace VornDocKit;
namespace Grab = Platform::ViewKit::Testing;
using VorndocRender::NativeToolbarItem;
using ToolbarRole = MacToolbarItemRole;
using ToolbarStyle = VornToolbarButtonStyle;

namespace {

// Fills in only what is given, so a test can tell an absent label or icon from an empty one.
NativeToolbarItem item(QString kind, std::optional<QString> label = {}, std::optional<QString> icon = {},
                       std::optional<QString> style = {}, std::optional<QString> action = {})
{
    NativeToolbarItem made;
    made.kind = std::move(kind);
    made.label = std::move(label);
    made.icon = std::move(icon);
    made.style = std::move(style);
    // The action text goes into the fourth member. An empty string still makes an action; only
    // nullopt leaves the item without one.
    if (action) made.action = VorndocRender::NativeAction{{}, {}, std::nullopt, *action};
    return made;
}

NativeToolbarItem text(QString value)
{
    // A text item carries its words in value, while a button carries them in label.
    NativeToolbarItem made = item(QStringLiteral("text"));
    made.value = std::move(value);
    return made;
}

TEST(MacToolbarRoles, TheRoleRule)
{
    // Takes the icon before the label, the reverse of item(), so the two optional strings are
    // swapped on the way through.
    const auto button = [](std::optional<QString> icon, std::optional<QString> label, std::optional<QString> style = {}) {
        return item(QStringLiteral("button"), std::move(label), std::move(icon), std::move(style));
    };
    const auto standard = VornDocReadingStyle::standard, dorIdu = VornDocReadingStyle::dorIdu;
    // Roles depend on neighbours as well as on the item. A text is the title when it comes first,
    // a crumb after a button, meta after a badge or another text, and a section head when alone;
    // the dorIdu reading changes the crumb to a detail title and the lone text to document meta.
    // Of two buttons with both icon and label, the earlier shrinks to an icon button and the later
    // is the pill, and an icon-only button after it does not take that place.
    const struct {
        // Style words count only in their exact case, so Primary gives a plain text button.
        // Success needs a label to take effect: without one the button falls back to an icon
        // button. The two circle styles hold with or without a label, and an unknown kind is
        // treated as a text button.
        std::vector<NativeToolbarItem> items;
        VornDocReadingStyle reading;
        // One role for each item in the same order, so an empty toolbar gives an empty list.
        std::vector<ToolbarRole> roles;
    } cases[] = {
        {{text("Inbox"), button("plus", std::nullopt)}, standard, {ToolbarRole::title, ToolbarRole::iconButton}},
        {{button("chevron-left", std::nullopt), text("Projects / Roadmap")}, standard, {ToolbarRole::iconButton, ToolbarRole::crumb}},
        {{button("chevron-left", std::nullopt), text("Projects / Roadmap")}, dorIdu, {ToolbarRole::iconButton, ToolbarRole::detailTitle}},
        {{item("badge"), text("x")}, standard, {ToolbarRole::badge, ToolbarRole::meta}},
        {{text("a"), text("b"), text("c")}, standard, {ToolbarRole::title, ToolbarRole::meta, ToolbarRole::meta}},
        {{text("a")}, standard, {ToolbarRole::sectionHead}},
        {{text("a")}, dorIdu, {ToolbarRole::docMeta}},
        {{button("plus", "Add")}, standard, {ToolbarRole::pill}},
        {{button("search", "Search"), button("gear", "Settings")}, standard, {ToolbarRole::iconButton, ToolbarRole::pill}},
        {{button("search", "Search"), item("separator"), button("gear", "Settings")}, standard,
         {ToolbarRole::iconButton, ToolbarRole::separator, ToolbarRole::pill}},
        {{item("separator"), button("gear", "Settings"), button("x", std::nullopt)}, standard,
         {ToolbarRole::separator, ToolbarRole::pill, ToolbarRole::iconButton}},
        {{button(std::nullopt, std::nullopt, "success"), button("x", std::nullopt, "success")}, standard,
         {ToolbarRole::iconButton, ToolbarRole::iconButton}},
        {{button(std::nullopt, "Ship", "success"), button(std::nullopt, "Go", "primary")}, standard,
         {ToolbarRole::successButton, ToolbarRole::chip}},
        {{button(std::nullopt, "Go", "Primary"), button("x", std::nullopt, "destructive")}, standard,
         {ToolbarRole::textButton, ToolbarRole::iconButton}},
        {{button("x", std::nullopt, "circled"), button("x", "X", "circle-muted")}, standard,
         {ToolbarRole::circledButton, ToolbarRole::circleMutedButton}},
        {{button(std::nullopt, std::nullopt), item("spacer"), item("dropdown"), item("segmented"), item("wobble", "W")}, standard,
         {ToolbarRole::iconButton, ToolbarRole::spacer, ToolbarRole::dropdown, ToolbarRole::segmented, ToolbarRole::textButton}},
        {{}, standard, {}},
    };
    // The index is the only label a failing row has, so new rows are best added at the end.
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(MacToolbarItemRoles::roles(cases[i].items, cases[i].reading), cases[i].roles) << "case " << i;
}

TEST(MacToolbarRoles, TextHelpers)
{
    using MacToolbarItemRoles::TwoLineText;
    // Exactly two lines with text in both are accepted. A trailing break, a blank line between or
    // an empty first line gives nullopt, and the text then counts as a single line.
    const struct { QString text; std::optional<TwoLineText> lines; } twoLines[] = {
        {"Roadmap\nQ3 plan", TwoLineText{"Roadmap", "Q3 plan"}}, {"Roadmap", std::nullopt}, {"Roadmap\n", std::nullopt},
        {"A\n\nB", std::nullopt}, {"\nB", std::nullopt},
    };
    for (const auto& c : twoLines) EXPECT_EQ(MacToolbarItemRoles::twoLineText(c.text), c.lines) << c.text.toStdString();

    // The direction is found among other options, after a comma or a space, and the key must be
    // lower case. Any direction word is returned, but only up and down have a symbol here:
    // chevron=left yields left and no symbol.
    const struct { std::optional<QString> options; std::optional<QString> direction; std::optional<QString> symbol; } chevrons[] = {
        {"1=Day,2=Week chevron=down", "down", "chevron.down"}, {"chevron=left", "left", std::nullopt},
        {"chevron=", std::nullopt, std::nullopt}, {"chevron=up", "up", "chevron.up"}, {std::nullopt, std::nullopt, std::nullopt},
        {"", std::nullopt, std::nullopt}, {"=chevron,chevron=\tdown", "down", "chevron.down"},
        {"Chevron=down", std::nullopt, std::nullopt}, {"a=b", std::nullopt, std::nullopt},
    };
    for (const auto& c : chevrons) {
        EXPECT_EQ(MacToolbarItemRoles::chevronDirection(c.options), c.direction) << c.options.value_or("(none)").toStdString();
        // The symbol is asked of a whole item, so the options are put on a labelled primary
        // button, the combination that takes the chip role.
        NativeToolbarItem chip = item("button", "Go", {}, "primary");
        chip.options = c.options;
        EXPECT_EQ(MacToolbarItemRoles::chipChevronSymbol(chip), c.symbol);
    }
    // The carrier is written in the same form that chevronDirection reads, so a direction can
    // travel inside an item's options.
    EXPECT_EQ(MacToolbarItemRoles::chevronCarrier("down"), QStringLiteral("chevron=down"));

    // The text is trimmed first, then its leading crumb is dropped if that crumb is a single word.
    // So a / b / c keeps b / c, My projects / Roadmap stays whole, and Projects / loses its last
    // space and with it the separator.
    const struct { QString text; QString title; } details[] = {
        {"Projects / Roadmap", "Roadmap"}, {"My projects / Roadmap", "My projects / Roadmap"}, {"Projects / ", "Projects /"},
        {"  Docs / Getting started  ", "Getting started"}, {"Roadmap", "Roadmap"}, {" / Roadmap", "/ Roadmap"},
        {"a / b / c", "b / c"},
    };
    for (const auto& c : details) EXPECT_EQ(MacToolbarItemRoles::detailTitle(c.text), c.title) << c.text.toStdString();
}

TEST(ToolbarAdapter, GlyphButtonsAndLabels)
{
    // Dashes, dots and underscores become spaces, the ends are trimmed and the first letter is
    // raised: -x- becomes X. A name made only of separators has no word to show and comes back as
    // it was.
    const struct { QString icon; QString label; } labels[] = {
        {"arrow-left", "Arrow left"}, {"square.and.arrow.up", "Square and arrow up"}, {"chevron_left", "Chevron left"},
        {"plus", "Plus"}, {"--", "--"}, {"-x-", "X"}, {"", ""},
    };
    for (const auto& c : labels) EXPECT_EQ(ToolbarBlockView::humanLabel(c.icon), c.label) << c.icon.toStdString();

    using G = ToolbarBlockView::GlyphButtonProps;
    NativeToolbarItem off = item("button", std::nullopt, "trash");
    off.disabled = true;
    // A glyph button needs kind button, an icon that is not empty and no label text, and its style
    // must not be primary; otherwise the result is nullopt and the item is drawn another way. An
    // empty label counts as none. The circled and circle-muted styles both map to the strip
    // ground.
    const struct { NativeToolbarItem item; std::optional<G> props; } glyphs[] = {
        {item("button", std::nullopt, "trash", "destructive"), G{"trash", "Trash", true, ToolbarStyle::Role::destructive, ToolbarStyle::Ground::plain}},
        {item("button", std::nullopt, "refresh", "circled"), G{"refresh", "Refresh", true, ToolbarStyle::Role::normal, ToolbarStyle::Ground::strip}},
        {item("button", std::nullopt, "x", "circle-muted"), G{"x", "X", true, ToolbarStyle::Role::normal, ToolbarStyle::Ground::strip}},
        {off, G{"trash", "Trash", false, ToolbarStyle::Role::normal, ToolbarStyle::Ground::plain}},
        {item("button", std::nullopt, "plus", "primary"), std::nullopt},
        {item("button", "Add", "plus"), std::nullopt},
        {item("button", "", "plus"), G{"plus", "Plus", true, ToolbarStyle::Role::normal, ToolbarStyle::Ground::plain}},
        {item("button", std::nullopt, ""), std::nullopt},
        {item("spacer"), std::nullopt},
    };
    for (size_t i = 0; i < std::size(glyphs); ++i) EXPECT_EQ(ToolbarBlockView::glyphButtonProps(glyphs[i].item), glyphs[i].props) << i;
    // These kinds are dimmed from outside when disabled. A button is not on the list because its
    // own style already has a disabled tint, and dimming on top would fade it twice.
    for (const char* kind : {"separator", "badge", "text", "dropdown", "segmented"}) EXPECT_TRUE(ToolbarBlockView::itemDimsWhenDisabled(kind));
    for (const char* kind : {"button", "spacer", "Text", "wobble"}) EXPECT_FALSE(ToolbarBlockView::itemDimsWhenDisabled(kind));
}

TEST(ToolbarButtonStyle, Resolution)
{
    using T = ToolbarStyle::Tint;
    using F = ToolbarStyle::Fill;
    // The order of precedence is disabled, then toggled, then role and ground. A disabled button
    // is dimmed even when toggled, keeping only its ground's fill. An enabled toggled one takes
    // the accent fill whatever its role. The last flag is set just for enabled and toggled
    // together, and disabled is the one state that gives an accessibility value.
    const struct { bool enabled, toggled; ToolbarStyle::Role role; ToolbarStyle::Ground ground; ToolbarStyle style; std::optional<QString> value; } cases[] = {
        {true, false, ToolbarStyle::Role::normal, ToolbarStyle::Ground::strip, {T::primary, F::raised, true, true, false}, std::nullopt},
        {false, false, ToolbarStyle::Role::normal, ToolbarStyle::Ground::strip, {T::dimmed, F::raised, false, false, false}, "disabled"},
        {false, false, ToolbarStyle::Role::normal, ToolbarStyle::Ground::plain, {T::dimmed, F::clear, false, false, false}, "disabled"},
        {false, true, ToolbarStyle::Role::normal, ToolbarStyle::Ground::strip, {T::dimmed, F::raised, false, false, false}, "disabled"},
        {true, true, ToolbarStyle::Role::normal, ToolbarStyle::Ground::plain, {T::onAccent, F::accent, true, true, true}, std::nullopt},
        {true, false, ToolbarStyle::Role::destructive, ToolbarStyle::Ground::strip, {T::destructive, F::raised, true, true, false}, std::nullopt},
        {true, true, ToolbarStyle::Role::destructive, ToolbarStyle::Ground::strip, {T::onAccent, F::accent, true, true, true}, std::nullopt},
        {true, false, ToolbarStyle::Role::normal, ToolbarStyle::Ground::plain, {T::primary, F::clear, true, true, false}, std::nullopt},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        const ToolbarStyle style = ToolbarStyle::resolve(cases[i].enabled, cases[i].toggled, cases[i].role, cases[i].ground);
        EXPECT_EQ(style, cases[i].style) << i;
        EXPECT_EQ(style.accessibilityValue(), cases[i].value) << i;
    }
    EXPECT_EQ(toolbarGround("plain"), ToolbarStyle::Ground::plain);
    // The words are matched in exact case, and an unknown one gives nullopt so that the caller has
    // to choose the fallback.
    EXPECT_EQ(toolbarGround("Plain"), std::nullopt);
    EXPECT_EQ(toolbarRole("destructive"), ToolbarStyle::Role::destructive);
}

TEST(ToolbarButtonView, DiscTooltipAndSelection)
{
    kitTestApp();
    QWidget host;
    int pressed = 0;
    // Both buttons are toggled and count into the same variable, so the differences checked below
    // come from one being disabled and having no tooltip of its own.
    auto* toggled = new VornToolbarButton({VornToolbarGlyph::glyph("search"), "Search", "Close search", true, true, ToolbarStyle::Role::normal,
                                           ToolbarStyle::Ground::strip, "toolbar.search", [&] { ++pressed; }},
                                          &host);
    auto* off = new VornToolbarButton({VornToolbarGlyph::glyph("search"), "Search", std::nullopt, false, true, ToolbarStyle::Role::normal,
                                       ToolbarStyle::Ground::strip, std::nullopt, [&] { ++pressed; }},
                                      &host);
    // Moved clear of the first button, which is 22 wide, so that the two do not overlap.
    off->move(30, 0);
    host.show();
    Grab::settleEvents();
    EXPECT_EQ(toggled->size(), QSize(22, 22));
    EXPECT_EQ(toggled->toolTip(), QStringLiteral("Close search"));
    // Without a tooltip of its own the button shows its label.
    EXPECT_EQ(off->toolTip(), QStringLiteral("Search"));
    EXPECT_EQ(toggled->objectName(), QStringLiteral("toolbar.search"));
    // Selected means toggled and enabled: the second button is toggled too, yet must not be
    // announced as selected.
    EXPECT_TRUE(QAccessible::queryAccessibleInterface(toggled)->state().selected);
    EXPECT_FALSE(QAccessible::queryAccessibleInterface(off)->state().selected);
    // The name is the label even where the tooltip says something else.
    EXPECT_EQ(QAccessible::queryAccessibleInterface(toggled)->text(QAccessible::Name), QStringLiteral("Search"));
    // The toggled disc is the accent with a white mark.
    const QImage picture = toggled->grab().toImage();
    // The point is 8 to the left of the disc's centre at (11, 11), inside its radius of 11 but
    // away from the mark in the middle.
    const QColor accent = VornDocEnvironment::of(toggled).vornTheme.accent, drawn = picture.pixelColor(3, 11);
    // Hue and saturation are compared loosely, so slight shading of the accent does not fail the
    // test.
    EXPECT_LT(std::abs(drawn.hueF() - accent.hueF()), 0.02);
    EXPECT_GT(drawn.saturationF(), 0.6);
    QTest::mouseClick(toggled, Qt::LeftButton, {}, QPoint(11, 11));
    QTest::mouseClick(toggled, Qt::LeftButton, {}, QPoint(1, 1));  // outside the circle
    QTest::mouseClick(off, Qt::LeftButton, {}, QPoint(11, 11));
    Grab::settleEvents();
    // Of the three clicks only the first counts. The second is about 14 from the centre, beyond
    // the radius, and the third meets a disabled button.
    EXPECT_EQ(pressed, 1);
    // The enter event is sent straight to the widget, so the result does not depend on where the
    // real pointer is.
    QEnterEvent enter(QPointF(11, 11), QPointF(11, 11), QPointF(11, 11));
    QCoreApplication::sendEvent(off, &enter);
    EXPECT_FALSE(off->hovering()) << "a disabled button never hovers";
}

// Every item kind, parsed; a segmented item (which the toolbar grammar does not write) joins in code.
const char* everyKind =
    "::toolbar[title=\"Inbox\"]\n"
    "- button[label=\"Back\" action=/inbox icon=chevron-left]\n"
    "- button[action=/settings icon=gear]\n"
    "- button[action=\"https://example.com/help\" icon=refresh style=circled]\n"
    "- button[label=\"New\" action=compose icon=plus style=primary]\n"
    "- button[action=\"file:///etc/passwd\" icon=trash style=destructive]\n"
    "- button[label=\"Run\" action=\"javascript:alert(1)\"]\n"
    "- button[label=\"Open\" action=\"studio:open\"]\n"
    "- button[label=\"Empty\" action=\"\"]\n"
    "- separator\n"
    "- text[value=\"3 unread\"]\n"
    "- badge[value=NEW color=green]\n"
    "- dropdown[label=\"Tier\" options=\"e=Edge,s=Standard,m=Max\" action=switchTier]\n"
    "- spacer\n"
    "::\n";

// Shared ground for the tests that draw a toolbar. With the default markup the indices are 0 to 7
// for the buttons, 8 separator, 9 text, 10 badge, 11 dropdown and 12 spacer; the tests use these
// numbers directly, so inserting an item shifts them.
class ToolbarDocument : public KitDocumentWindow {
protected:
    ToolbarDocument() : KitDocumentWindow(1100, 300) {}
    ToolbarBlockView* draw(const QString& markup = QString::fromUtf8(everyKind))
    {
        drawDocument(markup);
        // The view is looked up by object name after drawing, and the result is null if the markup
        // holds no toolbar.
        return renderer->findChild<ToolbarBlockView*>(QStringLiteral("vorndoc.toolbar"));
    }
    void look(VornDocToolbarStyle style)
    {
        // The style is captured by value, since the function handed to setHost may outlive this
        // call's argument.
        setHost([style](VornDocHostValues& host) { host.toolbarStyle = style; });
    }
    static void click(QWidget* view)
    {
        // ASSERT leaves only this helper, not the test that called it, so a null view is reported
        // and the test goes on.
        ASSERT_NE(view, nullptr);
        QTest::mouseClick(view, Qt::LeftButton, {}, view->rect().center());
        // Lets work queued by the click finish, so callers can check its effects at once.
        Grab::settleEvents();
    }
    static void pictures(QWidget& view, const std::string& state) { grabOnSchemeGround(view, "vorndockit-toolbar", state); }
    // Grabs the widget anew on each call, so two readings around an event show what the event
    // changed.
    static QColor pixel(QWidget* view, int x, int y) { return view->grab().toImage().pixelColor(x, y); }
};

TEST_F(ToolbarDocument, TheStripItsGeometryAndItsItems)
{
    ToolbarBlockView* toolbar = draw();
    ASSERT_NE(toolbar, nullptr);
    // The checks below index up to 11, so a wrong item count has to end the test first.
    ASSERT_EQ(toolbar->inputs().items.size(), 13u);
    QWidget* row = toolbar->stripRow();
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->layout()->contentsMargins(), QMargins(12, 8, 12, 8));
    EXPECT_EQ(row->layout()->spacing(), 10);
    EXPECT_EQ(row->findChild<QWidget*>(QStringLiteral("toolbar.head"))->geometry().left(), 12);
    EXPECT_NE(dynamic_cast<VornToolbarButton*>(toolbar->itemView(1)), nullptr) << "icon only: a glyph button";
    EXPECT_EQ(toolbar->itemView(1)->size(), QSize(22, 22));
    // The item has no label, so the tooltip comes from the icon name gear, turned into words.
    EXPECT_EQ(toolbar->itemView(1)->toolTip(), QStringLiteral("Gear"));
    EXPECT_EQ(dynamic_cast<VornToolbarButton*>(toolbar->itemView(0)), nullptr) << "labelled: a plain button";
    EXPECT_EQ(dynamic_cast<VornToolbarButton*>(toolbar->itemView(3)), nullptr) << "primary: a plain button";
    EXPECT_EQ(toolbar->itemView(8)->height(), 18) << "separator";
    EXPECT_NE(dynamic_cast<BadgeBlockView*>(toolbar->itemView(10)), nullptr);
    EXPECT_NE(dynamic_cast<VornDropdownSelectView*>(toolbar->itemView(11)), nullptr);
    EXPECT_EQ(QAccessible::queryAccessibleInterface(toolbar)->text(QAccessible::Name), QStringLiteral("Toolbar"));
    // The primary button is filled with the theme's accent (a capsule at the default pack's radius).
    const VornTheme& theme = VornDocEnvironment::of(toolbar).vornTheme;
    QWidget* primary = toolbar->itemView(3);
    // The top edge at half width is inside the fill and above the label, so no text colour gets
    // into the sample.
    EXPECT_EQ(pixel(primary, primary->width() / 2, 1).rgb(), theme.accent.rgb());
    EXPECT_NE(pixel(primary, 0, 0).rgb(), theme.accent.rgb()) << "rounded corners";
    // The badge: the caption semibold word padded 10 and 4 on green at 0.15.
    auto* chip = static_cast<BadgeBlockView*>(toolbar->itemView(10));
    const QFontMetricsF metrics(VornBadgeChip::defaultFont());
    // The width is the word's advance plus 10 on each side, rounded up to whole pixels; the height
    // adds 4 above and below in the same way.
    EXPECT_EQ(chip->width(), int(std::ceil(metrics.horizontalAdvance("NEW") + 20)));
    EXPECT_EQ(chip->height(), int(std::ceil(metrics.height() + 8)));
    const QImage strip = toolbar->grab().toImage();
    // Two pixels in from the chip's left edge is within the padding, before the first letter, so
    // this reads the bare fill.
    const QPoint at = chip->mapTo(toolbar, QPoint(2, chip->height() / 2));
    // Four pixels outside the chip, which falls in the 10-point spacing between items and so shows
    // the strip alone.
    const QColor ground = strip.pixelColor(at.x() - 6, at.y());
    const QColor fill = strip.pixelColor(at);
    const QColor green = chip->tint();
    // A fill at 0.15 lets 0.85 of the ground through. On a ground channel of 1.0 a tint channel of
    // 0.2 gives 0.85 + 0.03 = 0.88.
    EXPECT_NEAR(fill.redF(), ground.redF() * 0.85 + green.redF() * 0.15, 0.01);
    EXPECT_NEAR(fill.greenF(), ground.greenF() * 0.85 + green.greenF() * 0.15, 0.01);
    EXPECT_NEAR(fill.blueF(), ground.blueF() * 0.85 + green.blueF() * 0.15, 0.01);
    EXPECT_EQ(QAccessible::queryAccessibleInterface(static_cast<BadgeBlockView*>(toolbar->itemView(10)))->text(QAccessible::Name),
              QStringLiteral("Badge: NEW"));
    pictures(*window, "strip-every-kind");
}

TEST_F(ToolbarDocument, TheTopBarAndTheContentBar)
{
    draw(QStringLiteral("::toolbar[title=\"Inbox\"]\n::\n"));
    look(VornDocToolbarStyle::macTopBar);
    auto* toolbar = renderer->findChild<ToolbarBlockView*>(QStringLiteral("vorndoc.toolbar"));
    // Asked for again after each change of look, because the bar belongs to the style in force.
    auto* bar = qobject_cast<MacToolbarBar*>(toolbar->bar());
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->height(), 52);
    // The head's position is relative to the row and the row's to the bar, so the two are added to
    // get the inset from the bar's edge.
    EXPECT_EQ(bar->headView()->geometry().left() + bar->row()->geometry().left(), 14);
    EXPECT_EQ(static_cast<ToolbarText*>(bar->headView())->props().font, VornDocFonts::display(27));
    // The 1-point line along the bottom, on the surface.
    const QImage picture = bar->grab().toImage();
    // The bar is 52 high, so row 51 is its last line of pixels. Rows 50 and 20 must match, which
    // shows that the line is one pixel thick and that the surface above it is even.
    EXPECT_NE(picture.pixelColor(200, 51).rgb(), picture.pixelColor(200, 50).rgb());
    EXPECT_EQ(picture.pixelColor(200, 50).rgb(), picture.pixelColor(200, 20).rgb());
    EXPECT_LT(picture.pixelColor(200, 51).lightness(), picture.pixelColor(200, 50).lightness());
    EXPECT_EQ(QAccessible::queryAccessibleInterface(toolbar)->text(QAccessible::Name), QStringLiteral("Top bar"));
    EXPECT_EQ(QAccessible::queryAccessibleInterface(bar)->text(QAccessible::Name), QStringLiteral("Top bar"));
    pictures(*window, "top-bar-title");

    look(VornDocToolbarStyle::macContent);
    bar = qobject_cast<MacToolbarBar*>(toolbar->bar());
    ASSERT_NE(bar, nullptr);
    // The content bar has no side inset, so its head lines up with the text of the document.
    EXPECT_EQ(bar->headView()->geometry().left() + bar->row()->geometry().left(), 0);
    EXPECT_LT(bar->height(), 52);
    EXPECT_EQ(QAccessible::queryAccessibleInterface(toolbar)->text(QAccessible::Name), QStringLiteral("Toolbar"));

    // Every kind in both bars.
    for (const auto style : {VornDocToolbarStyle::macTopBar, VornDocToolbarStyle::macContent}) {
        look(style);
        draw();
        bar = qobject_cast<MacToolbarBar*>(toolbar->bar());
        ASSERT_NE(bar, nullptr);
        const bool top = style == VornDocToolbarStyle::macTopBar;
        // at() throws on a short list, where plain indexing would read past its end.
        EXPECT_EQ(bar->roles().at(1), ToolbarRole::iconButton);
        EXPECT_EQ(bar->itemView(1)->size(), QSize(34, 34));
        EXPECT_EQ(bar->roles().at(3), ToolbarRole::chip);
        // The content bar's chip is as high as its 13-point semibold line plus 10, rounded up,
        // while the top bar's chip has a fixed height.
        EXPECT_EQ(bar->itemView(3)->height(), top ? 34 : int(std::ceil(QFontMetricsF(VornDocFonts::systemFont(13, QFont::DemiBold)).height() + 10)))
            << "the top bar's chip carries its 24-point monogram";
        EXPECT_EQ(bar->roles().at(2), ToolbarRole::circledButton);
        EXPECT_EQ(bar->itemView(2)->size(), QSize(28, 28));
        EXPECT_EQ(bar->roles().at(12), ToolbarRole::spacer);
        pictures(*window, top ? "top-bar-every-kind" : "content-bar-every-kind");
    }
}

TEST_F(ToolbarDocument, SuccessGreenPillsAndTheHoverFill)
{
    look(VornDocToolbarStyle::macTopBar);
    draw(QStringLiteral("::toolbar\n- button[label=\"Ship\" style=success action=ship]\n- button[icon=search action=find]\n"
                        "- separator\n- button[label=\"Share\" icon=share action=share]\n::\n"));
    auto* toolbar = renderer->findChild<ToolbarBlockView*>(QStringLiteral("vorndoc.toolbar"));
    auto* bar = qobject_cast<MacToolbarBar*>(toolbar->bar());
    ASSERT_NE(bar, nullptr);
    // The markup has no title, and the roles list covers the items only, so the first entry is the
    // first button.
    EXPECT_EQ(bar->roles(), (std::vector{ToolbarRole::successButton, ToolbarRole::iconButton, ToolbarRole::separator, ToolbarRole::pill}));
    QWidget* success = bar->itemView(0);
    // Read two pixels below the top edge, above the label, so only the fill is seen.
    EXPECT_EQ(pixel(success, success->width() / 2, 2).rgb(), QColor(48, 164, 108).rgb());
    EXPECT_EQ(bar->itemView(2)->size(), QSize(9, 20));
    auto* icon = static_cast<MacChromeButton*>(bar->itemView(1));
    EXPECT_EQ(icon->toolTip(), QString());
    // In the Mac bars the name is the icon's own word and there is no tooltip, unlike the strip's
    // glyph button, which shows the word with a capital in both.
    EXPECT_EQ(QAccessible::queryAccessibleInterface(icon)->text(QAccessible::Name), QStringLiteral("search"));
    // The point is near the top of the 34-point square, above the icon, so the change can only
    // come from the fill behind it.
    const QColor before = pixel(icon, 17, 3);
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    QCoreApplication::sendEvent(icon, &enter);
    EXPECT_NE(pixel(icon, 17, 3).rgb(), before.rgb()) << "hovering fills the icon button's square";
    auto* pill = static_cast<MacChromeButton*>(bar->itemView(3));
    const QColor pillBefore = pixel(pill, 3, pill->height() / 2);
    QCoreApplication::sendEvent(pill, &enter);
    // The pill notices the pointer but does not change its fill, so hover state and hover fill
    // have to be checked apart.
    EXPECT_TRUE(pill->hovering());
    EXPECT_FALSE(pill->hoverFill());
    EXPECT_EQ(pixel(pill, 3, pill->height() / 2).rgb(), pillBefore.rgb());
}

TEST_F(ToolbarDocument, ActionsReachTheHostUnchanged)
{
    QStringList invoked;
    // The callback keeps a reference to the local list, which therefore has to exist for as long
    // as clicks are made.
    setHost([&](VornDocHostValues& host) { host.toolbarInvoke = std::function<void(const QString&)>([&](const QString& action) { invoked << action; }); });
    QSignalSpy navigations(&VornDocNavigator::shared(), &VornDocNavigator::navigate);
    for (const auto style : {VornDocToolbarStyle::standard, VornDocToolbarStyle::macTopBar}) {
        look(style);
        ToolbarBlockView* toolbar = draw();
        // The list is emptied for each look, so the comparison shows that both looks send the same
        // actions in the same order.
        invoked.clear();
        // Six buttons are clicked and five actions arrive. The strings are passed on exactly as
        // written, whatever their scheme, so deciding what to do with them is left to the host.
        for (int index : {0, 1, 2, 4, 5, 7}) click(toolbar->itemView(index));
        EXPECT_EQ(invoked, (QStringList{"/inbox", "/settings", "https://example.com/help", "file:///etc/passwd", "javascript:alert(1)"}))
            << "an empty action reaches nobody";
    }
    // A host that takes the actions takes all of them: even the route /inbox must not reach the
    // navigator as well.
    EXPECT_EQ(navigations.size(), 0);
}

TEST_F(ToolbarDocument, WithoutAHostOnlyRoutesAndWebAddressesGoAnywhere)
{
    auto recording = std::make_shared<Platform::ViewKit::RecordingLinkService>();
    // The recorder stands in for the link service while this object lives, so the web address is
    // noted in a list and no browser is opened.
    Platform::ViewKit::ScopedLinkService scoped(recording);
    QSignalSpy navigations(&VornDocNavigator::shared(), &VornDocNavigator::navigate);
    for (const auto style : {VornDocToolbarStyle::standard, VornDocToolbarStyle::macContent}) {
        look(style);
        ToolbarBlockView* toolbar = draw();
        navigations.clear();
        recording->opened.clear();
        click(toolbar->itemView(1));
        // Checked before the first entry is read, since indexing an empty spy would fail. A route
        // goes out as the signal's first argument.
        ASSERT_EQ(navigations.size(), 1);
        EXPECT_EQ(navigations[0][0].toString(), QStringLiteral("/settings"));
        for (int index : {3, 4, 5, 6, 7}) click(toolbar->itemView(index));
        EXPECT_TRUE(recording->opened.isEmpty()) << "compose, file:, javascript:, a custom scheme and nothing open nothing";
        // Clicked only after the list was found empty, so the one address recorded must come from
        // this button.
        click(toolbar->itemView(2));
        EXPECT_EQ(recording->opened, QList<QUrl>{QUrl(QStringLiteral("https://example.com/help"))});
        // Still the single route from the first click, so none of the later buttons navigated.
        EXPECT_EQ(navigations.size(), 1);
    }
}

TEST_F(ToolbarDocument, DimmingAndInputPerLook)
{
    std::vector<NativeToolbarItem> items;
    // These five fill indices 0 to 4, the labelled button is 5 and the glyph button 6. The index
    // tests below depend on this order.
    for (const char* kind : {"separator", "badge", "text", "dropdown", "segmented"}) {
        NativeToolbarItem made = item(kind, "Label");
        // Each kind gets the same value, options and action, so the loop needs no special case for
        // the dropdown and the segmented control.
        made.value = QStringLiteral("a");
        made.options = QStringLiteral("a=A,b=B");
        made.action = VorndocRender::NativeAction{{}, {}, std::nullopt, "pick"};
        made.disabled = true;
        items.push_back(made);
    }
    NativeToolbarItem button = item("button", "Go", {}, {}, QStringLiteral("/go"));
    button.disabled = true;
    items.push_back(button);
    NativeToolbarItem glyph = item("button", std::nullopt, "plus", {}, QStringLiteral("/plus"));
    glyph.disabled = true;
    items.push_back(glyph);
    // Built from items and not from markup, because the toolbar grammar has no segmented item. The
    // window owns the view as its parent.
    auto* toolbar = new ToolbarBlockView({std::nullopt, QStringLiteral("source.md"), items}, VornDocToolbarStyle::standard,
                                         VornDocReadingStyle::standard, window.get());
    // No layout manages this view, so it is given the window's width and its own preferred height
    // by hand.
    toolbar->resize(1100, toolbar->sizeHint().height());
    toolbar->show();
    Grab::settleEvents();
    for (size_t index = 0; index < items.size(); ++index) {
        QWidget* view = toolbar->itemView(int(index));
        EXPECT_FALSE(view->isEnabled()) << index;
        auto* dim = qobject_cast<QGraphicsOpacityEffect*>(view->graphicsEffect());
        // The half-opacity effect sits on the first five only; the two buttons are disabled as
        // well but show it through their own colours.
        EXPECT_EQ(dim != nullptr, index < 5) << index;
        if (dim) EXPECT_EQ(dim->opacity(), 0.5);
    }
    // With no title given, the head is set in the monospaced meta font.
    EXPECT_EQ(toolbar->stripRow()->findChild<ToolbarText*>(QStringLiteral("toolbar.head"))->props().font,
              VornDocTypography::monospaced(VornDocTypography::meta()));
    pictures(*toolbar, "strip-disabled");

    // The first toolbar has to go before the second is made, or both would stand in the same
    // window.
    delete toolbar;
    toolbar = new ToolbarBlockView({std::nullopt, QStringLiteral("source.md"), items}, VornDocToolbarStyle::macTopBar,
                                   VornDocReadingStyle::standard, window.get());
    toolbar->resize(1100, toolbar->sizeHint().height());
    toolbar->show();
    Grab::settleEvents();
    for (size_t index = 0; index < items.size(); ++index) {
        QWidget* view = toolbar->itemView(int(index));
        EXPECT_EQ(view->graphicsEffect(), nullptr) << "no dimming in the Mac bars";
        // From index 3 on come the dropdown, the segmented control and the two buttons, the items
        // that take input. The separator, badge and text before them stay enabled although their
        // items are marked disabled.
        const bool takesNoInput = index >= 3;
        EXPECT_EQ(!view->isEnabled(), takesNoInput) << index;
    }
    // A disabled dropdown refuses to open its menu and returns null, so callers must check the
    // result.
    EXPECT_EQ(static_cast<VornDropdownSelectView*>(toolbar->itemView(3))->openMenu(), nullptr);
    pictures(*toolbar, "top-bar-disabled");
}

// A host that draws another document from inside any of the callbacks here: the views that led to it go
// away while the event that started it is still being delivered.
TEST_F(ToolbarDocument, AHostReplacingTheDocumentInsideACallback)
{
    int replaced = 0;
    const auto replace = [&] {
        ++replaced;
        // The new document holds only a badge, so the toolbar or control whose event is running
        // has no place in it.
        renderer->show(DefaultVornDocParser().parseVornDoc(QStringLiteral("::badge[value=Gone]\n::\n")));
    };
    setHost([&](VornDocHostValues& host) {
        // Both callbacks lead to the same replacement, so the count does not depend on which of
        // them a control uses.
        host.toolbarInvoke = std::function<void(const QString&)>([&](const QString&) { replace(); });
        host.controlSelect = std::function<void(const VornDocControlSelection&)>([&](const VornDocControlSelection&) { replace(); });
    });
    const QString segmented = QStringLiteral("::segmented-control[action=pick]\n- a \"A\"\n- b \"B\"\n::\n");
    for (const auto style : {VornDocToolbarStyle::standard, VornDocToolbarStyle::macTopBar}) {
        look(style);
        for (int index : {0, 1, 3}) {
            // Drawn again for each click, because the click before it replaced the document and
            // its views must not be used any more.
            ToolbarBlockView* toolbar = draw();
            click(toolbar->itemView(index));
        }
        ToolbarBlockView* toolbar = draw();
        auto* dropdown = static_cast<VornDropdownSelectView*>(toolbar->itemView(11));
        // The replacement may delete the menu while its action is still running. QPointer then
        // turns null by itself, which is what makes the check before close() meaningful.
        QPointer<QMenu> menu = dropdown->openMenu();
        menu->actions().at(2)->trigger();
        if (menu) menu->close();
        Grab::settleEvents();
        // The segmented control is drawn as a block of its own, since toolbar markup cannot hold
        // one.
        drawDocument(segmented);
        auto* control = renderer->findChild<VornSegmentedControl*>();
        ASSERT_NE(control, nullptr);
        click(control->segment(1));
    }
    // Each look replaces the document five times, with three button clicks, one menu choice and
    // one segment, and there are two looks. A lower count means that a callback was lost, a higher
    // one that it ran twice.
    EXPECT_EQ(replaced, 10);
}

} // namespace

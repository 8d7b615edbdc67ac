/*
 * Checks how the dropdown and the segmented control resolve, label and report a choice, first as
 * plain style and spec values, then as live widgets in a window. The style and spec tests run
 * tables of input through resolve, the word lookups and the option parser, and need no widget. The
 * ChoiceDocument tests draw markup or build a view from a spec, choose a row or click a segment,
 * and read what the host received from one shared vector, heard. That vector is not cleared within
 * a test, so later counts include the earlier choices. Events have to be settled between a choice
 * and the look at heard.
 */
#include "KitDocumentWindow.h"
#include "VornDocKit/Blocks/DropdownSelect/DropdownSelectBlockView.h"
#include "VornDocKit/Blocks/DropdownSelect/VornDropdownSelectView.h"
#include "VornDocKit/Blocks/SegmentedControl/SegmentedControlBlockView.h"
#include "VornDocKit/Blocks/SegmentedControl/VornDocControlSpec.h"
#include "VornDocKit/Blocks/SegmentedControl/VornSegmentedControlView.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QMenu>
#include <QPointer>
#include <QTest>
#include <gtest/gtest.h>

#include <random>

using namespace VornDocKit;
namespace Grab = Platform::ViewKit::Testing;

namespace {

// Value and label are the same word here, so these options cannot tell a match by value from one
// by label; the cases that need the difference build their own lists. gateEdge disables the first
// option and leaves the indexes of the others alone.
std::vector<VornDropdownOption> tiers(bool gateEdge = false)
{
    const auto option = [](const char* name, const char* description, const char* icon, bool disabled) {
        return VornDropdownOption{name, name, QString::fromUtf8(description), QString::fromUtf8(icon), QStringLiteral("switchTier"), disabled};
    };
    return {option("Edge", "Lowest latency", "zap", gateEdge), option("Standard", "The default tier", "layers", false),
            option("Max", "Every model", "star", false)};
}

TEST(DropdownSelectStyle, Resolution)
{
    // Stands for an attribute that is absent, as opposed to "   ", which is present but blank.
    const std::optional<QString> none;
    // A row gives options, label and selected word, then the expected head, index, placeholder
    // flag and accessible name. The head is the matched option's label, else the control's label,
    // else "Options", and just that last one is a placeholder. Spaces and tabs around the selected
    // word are trimmed but a newline is not: " \tStandard " is index 1, "Standard\n" matches
    // nothing. Case counts, so "standard" falls back to "Tier".
    const struct {
        std::vector<VornDropdownOption> options;
        std::optional<QString> label, selected;
        QString head;
        std::optional<int> index;
        bool placeholder;
        QString accessibility;
    } cases[] = {
        {tiers(), "Tier", "Standard", "Standard", 1, false, "Tier"},
        {tiers(), "Tier", "Max", "Max", 2, false, "Tier"},
        {tiers(), "Tier", "Ultra", "Tier", std::nullopt, false, "Tier"},
        {tiers(), "Tier", none, "Tier", std::nullopt, false, "Tier"},
        {tiers(), none, none, "Options", std::nullopt, true, "Dropdown"},
        {tiers(), "   ", none, "Options", std::nullopt, true, "Dropdown"},
        {tiers(), "Tier", " \tStandard ", "Standard", 1, false, "Tier"},
        {tiers(), "Tier", "Standard\n", "Tier", std::nullopt, false, "Tier"},
        {tiers(), "Tier", "standard", "Tier", std::nullopt, false, "Tier"},
        // A value wins over an earlier label; of two equal values the first.
        {{{"a", "b"}, {"b", "B"}}, none, "b", "B", 1, false, "Dropdown"},
        {{{"x", "First"}, {"x", "Second"}}, none, "x", "First", 0, false, "Dropdown"},
        {{}, "Tier", "Standard", "Tier", std::nullopt, false, "Tier"},
    };
    for (const auto& c : cases) {
        const auto style = VornDropdownSelectStyle::resolve(c.options, c.label, QStringLiteral("filter"), c.selected,
                                                            VornDropdownAlign::leading, false);
        const std::string at = c.selected.value_or("(none)").toStdString();
        EXPECT_EQ(style.headText, c.head) << at;
        EXPECT_EQ(style.selectedIndex, c.index) << at;
        EXPECT_EQ(style.headIsPlaceholder, c.placeholder) << at;
        EXPECT_EQ(style.accessibilityLabel, c.accessibility) << at;
        // Compares an optional with an int: with no index this is false for each i, so no option
        // may be selected. With two equal values and index 0, option 1 must stay unselected.
        for (size_t i = 0; i < style.options.size(); ++i) EXPECT_EQ(style.options[i].isSelected, c.index == int(i)) << at;
        EXPECT_EQ(style.isEmpty, c.options.empty());
    }
    // The blank third argument is the icon word.
    const auto tiered = VornDropdownSelectStyle::resolve(tiers(true), "Tier", " ", "Standard", VornDropdownAlign::leading, false);
    // Edge is disabled but still carries an action word, so it counts: three options, three
    // actions.
    EXPECT_EQ(tiered.actionCount, 3);
    EXPECT_EQ(tiered.icon, std::nullopt) << "a blank icon word draws no glyph";
    EXPECT_TRUE(tiered.options[0].isDisabled);
    EXPECT_EQ(tiered.options[1].id, QStringLiteral("1"));
    // A newline does count as blank here, unlike in the selected word: the description " \n"
    // resolves to none. The blank action takes Edge out of the count, from 3 to 2.
    auto blank = tiers();
    blank[0].description = QStringLiteral(" \n");
    blank[0].actionRaw = QStringLiteral("  ");
    const auto blanks = VornDropdownSelectStyle::resolve(blank, none, none, none, VornDropdownAlign::leading, false);
    EXPECT_EQ(blanks.options[0].description, std::nullopt);
    EXPECT_EQ(blanks.actionCount, 2);
}

TEST(DropdownSelectStyle, AlignWords)
{
    // Case and outer whitespace, newline included, are ignored, so "END" and "\ttrailing\n" are
    // both trailing. An unknown word such as "center", an empty one and an absent one all give
    // leading.
    const struct { std::optional<QString> word; VornDropdownAlign align; } cases[] = {
        {"right", VornDropdownAlign::trailing}, {"END", VornDropdownAlign::trailing}, {" trailing ", VornDropdownAlign::trailing},
        {"\ttrailing\n", VornDropdownAlign::trailing}, {"left", VornDropdownAlign::leading}, {"center", VornDropdownAlign::leading},
        {"", VornDropdownAlign::leading}, {std::nullopt, VornDropdownAlign::leading}, {"leading", VornDropdownAlign::leading},
    };
    for (const auto& c : cases) EXPECT_EQ(VornDropdownAligns::from(c.word), c.align) << c.word.value_or("(none)").toStdString();
    // This lookup is stricter than from: "right" means trailing there but has no value here, so a
    // caller has to handle an empty result.
    EXPECT_EQ(vornDropdownAlign("trailing"), VornDropdownAlign::trailing);
    EXPECT_EQ(vornDropdownAlign("right"), std::nullopt);
}

TEST(ControlSpec, ParseOptions)
{
    using O = VornDocControlOption;
    // Items split at commas, and an item that is empty or blank is dropped, so " , ,a" gives one
    // option. The first "=" ends the value: "p=q=r" is p with the label "q=r". Without a label, as
    // in "x" or "k=", the value doubles as one. A single leading "!" is taken off as the disabled
    // mark, so "!!x=y" is the disabled value "!x". Spaces around an item go, but those beside "="
    // stay: "a = b" gives "a " and " b".
    const struct { std::optional<QString> text; std::vector<O> options; } cases[] = {
        {"a=Alpha,!b=Beta", {{"a", "Alpha", false}, {"b", "Beta", true}}},
        {"x, y", {{"x", "x"}, {"y", "y"}}},
        {"k=", {{"k", "k"}}},
        {"=only", {{"", "only"}}},
        {"a = b", {{"a ", " b"}}},
        {"!", {{"", "", true}}},
        {"p=q=r", {{"p", "q=r"}}},
        {std::nullopt, {}},
        {"", {}},
        {" , ,a", {{"a", "a"}}},
        {"a,,b", {{"a", "a"}, {"b", "b"}}},
        {"!!x=y", {{"!x", "y", true}}},
        {"a\n=b", {{"a\n", "b"}}},
    };
    for (const auto& c : cases) EXPECT_EQ(VornDocControlSpec::parseOptions(c.text), c.options) << c.text.value_or("(none)").toStdString();
}

TEST(ControlSpec, EncodeReadsBack)
{
    using O = VornDocControlOption;
    // A comma or an equals sign inside a value or label would split the text on reading, so each
    // is written as a space: "x,y" becomes "x y". Reading back restores the list and its flags,
    // not those characters.
    const std::vector<O> sample{{"a", "x,y", false}, {"b", "p=q", true}};
    EXPECT_EQ(VornDocControlSpec::encodeOptions(sample), QStringLiteral("a=x y,!b=p q"));
    EXPECT_EQ(VornDocControlSpec::parseOptions(QStringLiteral("a=x y,!b=p q")), (std::vector<O>{{"a", "x y"}, {"b", "p q", true}}));
    // An enabled value that begins with "!" stays enabled (the plain encoder wrote "!x=x", which reads back disabled).
    for (const QString& value : {QStringLiteral("!x"), QStringLiteral(" !x"), QStringLiteral("! !x"), QStringLiteral("!")}) {
        // The value itself is not compared, since a leading "!" cannot be written as it is: the
        // parser would take it off as the disabled mark.
        const auto back = VornDocControlSpec::parseOptions(VornDocControlSpec::encodeOptions({{value, "label", false}}));
        // Has to stop the test, as back[0] on an empty list is undefined behaviour.
        ASSERT_EQ(back.size(), 1u) << value.toStdString();
        EXPECT_FALSE(back[0].disabled) << value.toStdString();
    }
    // Random lists keep their count, order (by label) and flags.
    std::mt19937 random(62);
    // Holds the characters that parsing treats specially, with a few plain letters between them.
    // The seed is fixed, and the standard defines the output of mt19937, so a failing round comes
    // up again on the next run.
    const QString alphabet = QStringLiteral("ab!=, \t\nx");
    const auto text = [&] {
        // Zero to five characters, so empty and blank strings turn up among the values and labels.
        QString s;
        for (int n = int(random() % 6); n > 0; --n) s += alphabet[int(random() % alphabet.size())];
        return s;
    };
    for (int round = 0; round < 2000; ++round) {
        std::vector<O> options;
        // Zero to four options a round, which covers the empty list as well.
        for (int n = int(random() % 5); n > 0; --n) options.push_back({text(), text(), bool(random() % 2)});
        const auto back = VornDocControlSpec::parseOptions(VornDocControlSpec::encodeOptions(options));
        // Checked before the flags: if the parser dropped an entry that was written blank, the
        // later ones would shift and the loop below would read past the end of back.
        ASSERT_EQ(back.size(), options.size()) << VornDocControlSpec::encodeOptions(options).toStdString();
        for (size_t i = 0; i < options.size(); ++i) EXPECT_EQ(back[i].disabled, options[i].disabled);
    }
}

TEST(ControlSpec, FromAToolbarItem)
{
    VorndocRender::NativeToolbarItem item;
    item.kind = QStringLiteral("dropdown");
    item.label = QStringLiteral("Tier");
    // The spec takes its action from the last field with its spaces kept, not from "switch" or
    // "tier".
    item.action = VorndocRender::NativeAction{"switch", "tier", std::nullopt, " switchTier "};
    item.options = QStringLiteral("a=Alpha,b=Beta");
    item.value = QStringLiteral("b");
    item.disabled = true;
    VornDocControlSpec spec = VornDocControlSpec::fromToolbarItem(item);
    EXPECT_EQ(spec.action, QStringLiteral(" switchTier "));
    EXPECT_TRUE(spec.disabled);
    EXPECT_EQ(spec.selectedLabel(), QStringLiteral("Beta"));
    // The lookup goes by value: "b" gave "Beta", but "c" is no option's value, and after the reset
    // there is nothing to look up, so both give no label.
    spec.selected = QStringLiteral("c");
    EXPECT_EQ(spec.selectedLabel(), std::nullopt);
    spec.selected.reset();
    EXPECT_EQ(spec.selectedLabel(), std::nullopt);
    // A segment takes the option's value as its id and the option's label as its text; the two
    // remaining fields stay empty.
    EXPECT_EQ(spec.segments().at(1), (VornSegment{"b", "Beta", std::nullopt, std::nullopt}));
}

TEST(SegmentedControlStyle, Resolution)
{
    const std::vector<VornSegment> corpus{{"list", "List"}, {"board", "Board"}};
    const std::optional<QString> none;
    // A row gives the segments and the wanted id, then the expected id, index and fallback flag.
    // Ids match with case, after spaces and tabs are trimmed but not a newline: " board\t" is
    // index 1, while "board\n" and "Board" are not found. An unknown or absent id lights the first
    // segment and sets the flag. An empty list also sets the flag, but has neither id nor index.
    const struct {
        std::vector<VornSegment> segments;
        std::optional<QString> active;
        std::optional<QString> id;
        std::optional<int> index;
        bool fallback;
    } cases[] = {
        {corpus, "list", "list", 0, false},      {corpus, "board", "board", 1, false},   {corpus, "calendar", "list", 0, true},
        {corpus, none, "list", 0, true},         {corpus, " board\t", "board", 1, false}, {corpus, "board\n", "list", 0, true},
        {corpus, "Board", "list", 0, true},      {{}, "list", none, std::nullopt, true},
    };
    for (const auto& c : cases) {
        const auto style = VornSegmentedControlStyle::resolve(c.segments, c.active, VornSegmentedControlSize::compact, none, false);
        const std::string at = c.active.value_or("(none)").toStdString();
        EXPECT_EQ(style.activeID, c.id) << at;
        EXPECT_EQ(style.activeIndex, c.index) << at;
        EXPECT_EQ(style.activeIsFallback, c.fallback) << at;
        EXPECT_EQ(style.isEmpty, c.segments.empty());
        EXPECT_EQ(style.accessibilityLabel, QStringLiteral("Segmented control"));
        // Must agree with resolve on the lit segment; for an empty list it gives an empty string
        // where resolve gives no id.
        EXPECT_EQ(VornSegmentedControlStyle::initialSelection(c.segments, c.active), c.id.value_or(QString()));
    }
    // The size word is trimmed, newline included, and read without regard to case. "large" is not
    // a known size and ends up compact, as does no word at all.
    const struct { std::optional<QString> word; VornSegmentedControlSize size; qreal minHeight; } sizes[] = {
        {"regular", VornSegmentedControlSize::regular, 24}, {" Regular\n", VornSegmentedControlSize::regular, 24},
        {"large", VornSegmentedControlSize::compact, 20},   {std::nullopt, VornSegmentedControlSize::compact, 20},
    };
    for (const auto& s : sizes) {
        EXPECT_EQ(VornSegmentedControlSizes::from(s.word), s.size);
        EXPECT_EQ(VornSegmentedControlStyle::resolve(corpus, none, s.size, none, false).minHeight, s.minHeight);
    }
    EXPECT_EQ(VornSegmentedControlStyle::resolve(corpus, none, VornSegmentedControlSize::compact, "  ", false).actionRaw, none);
    // Stricter than from, which accepts " Regular\n": a capital letter is enough for no value.
    EXPECT_EQ(vornSegmentedControlSize("Regular"), std::nullopt);
}

// Choices reach a recording host through the real parser and dispatcher.
class ChoiceDocument : public KitDocumentWindow {
protected:
    ChoiceDocument() : KitDocumentWindow(420, 300) {}
    void SetUp() override
    {
        KitDocumentWindow::SetUp();
        // The callback writes into the fixture itself. GoogleTest builds a new fixture object for
        // each test, so heard starts out empty every time.
        setHost([this](VornDocHostValues& host) {
            host.controlSelect = std::function<void(const VornDocControlSelection&)>(
                [this](const VornDocControlSelection& selection) { heard.push_back(selection); });
        });
    }
    // Draws the markup, then looks the view up by type and object name. findChild returns null
    // when nothing matches, so a caller has to check the result before using it.
    template <class View>
    View* drawn(const QString& markup, const char* name)
    {
        drawDocument(markup);
        return renderer->findChild<View*>(QString::fromUtf8(name));
    }
    // Triggers the row's QAction directly, so no pixel position inside the popup is needed, and
    // settles events so that heard can be read as soon as this returns.
    static void choose(VornDropdownSelect* dropdown, int row)
    {
        // The QPointer turns null if the menu is deleted while the choice is handled, which is why
        // it is tested again before the close.
        QPointer<QMenu> menu = dropdown->openMenu();
        // A fatal assertion needs a void function and leaves this helper alone; the calling test
        // carries on with heard unchanged.
        ASSERT_NE(menu, nullptr);
        // What a click on the row does (a disabled row's action does not trigger).
        menu->actions().at(row)->trigger();
        if (menu) menu->close();
        Grab::settleEvents();
    }
    static void pictures(QWidget& view, const std::string& state) { grabOnSchemeGround(view, "vorndockit-choices", state); }
    std::vector<VornDocControlSelection> heard;
};

// Max has an action of two spaces. One test swaps it for switchTier, the other leaves it to show
// that a blank action reports nothing.
const char* tierMarkup = "::dropdown-select[label=Tier icon=filter selected=Standard align=left]\n"
                         "- \"Edge\" description=\"Lowest latency\" action=switchTier icon=zap\n"
                         "- \"Standard\" description=\"The default tier\" action=switchTier icon=layers\n"
                         "- \"Max\" description=\"Every model\" action=\"  \" icon=star\n"
                         "::\n";

TEST_F(ChoiceDocument, ChoosingAnOptionHandsItsActionAndLabel)
{
    auto* view = drawn<DropdownSelectBlockView>(QString::fromUtf8(tierMarkup).replace("action=\"  \"", "action=switchTier"),
                                                "vorndoc.dropdownSelect");
    ASSERT_NE(view, nullptr);
    VornDropdownSelect* dropdown = view;
    EXPECT_EQ(dropdown->style().headText, QStringLiteral("Standard"));
    EXPECT_TRUE(dropdown->style().isWired);
    QMenu* menu = dropdown->openMenu();
    // Guards the indexing of the rows below.
    ASSERT_EQ(menu->actions().size(), 3);
    EXPECT_TRUE(menu->actions()[1]->isChecked());
    EXPECT_FALSE(menu->actions()[0]->isChecked());
    EXPECT_EQ(menu->actions()[0]->toolTip(), QStringLiteral("Lowest latency"));
    // Closed here because choose opens a menu of its own.
    menu->close();
    choose(dropdown, 2);
    ASSERT_EQ(heard.size(), 1u);
    // Markup gives an option just its quoted text, so the host hears the label. An option from a
    // spec is heard by its value instead, as "m" for Max in the spec test.
    EXPECT_EQ(heard[0], (VornDocControlSelection{"switchTier", "Max"}));
    EXPECT_EQ(dropdown->style().headText, QStringLiteral("Standard")) << "the head moves only when the host draws it again";
    auto* accessible = QAccessible::queryAccessibleInterface(dropdown);
    // The accessible name is the control's label, although the head shows "Standard".
    EXPECT_EQ(accessible->text(QAccessible::Name), QStringLiteral("Tier"));
    pictures(*window, "document-dropdown");
}

TEST_F(ChoiceDocument, ABlankOptionActionAndNoHostHandNothing)
{
    auto* view = drawn<DropdownSelectBlockView>(QString::fromUtf8(tierMarkup), "vorndoc.dropdownSelect");
    ASSERT_NE(view, nullptr);
    // Row 2 is Max with its blank action: the row can be triggered, yet nothing reaches the host.
    choose(view, 2);
    EXPECT_TRUE(heard.empty());
    // With no actions at all the dropdown is not wired, even though a host is listening; its menu
    // still opens and its rows still trigger.
    auto* plain = drawn<DropdownSelectBlockView>(QStringLiteral("::dropdown-select\n- \"A\"\n- \"B\"\n::\n"), "vorndoc.dropdownSelect");
    ASSERT_NE(plain, nullptr);
    EXPECT_FALSE(plain->style().isWired);
    EXPECT_EQ(plain->style().headText, QStringLiteral("Options"));
    auto* accessible = QAccessible::queryAccessibleInterface(plain);
    EXPECT_EQ(accessible->text(QAccessible::Name), QStringLiteral("Dropdown"));
    choose(plain, 1);
    EXPECT_TRUE(heard.empty());
}

TEST_F(ChoiceDocument, GatedRowsAndADisabledSpecCannotBeChosen)
{
    // Values differ from labels here, so the assertion on heard shows which of the two is handed
    // over. One action serves all the options.
    const VornDocControlSpec spec{"Tier", std::nullopt, "switchTier", {{"e", "Edge", true}, {"s", "Standard"}, {"m", "Max"}}, "s", false};
    auto* view = new VornDropdownSelectView(spec, window.get());
    // Qt keeps a child that is added to a visible parent hidden until show() is called.
    view->show();
    Grab::settleEvents();
    QMenu* menu = view->openMenu();
    EXPECT_FALSE(menu->actions()[0]->isEnabled());
    menu->close();
    // Edge is disabled, so the trigger is dropped. The choice of row 2 that follows is heard as
    // number one, which shows that the silence came from the gate and not from missing wiring.
    choose(view, 0);
    EXPECT_TRUE(heard.empty());
    choose(view, 2);
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0], (VornDocControlSelection{"switchTier", "m"}));
    EXPECT_EQ(view->width(), view->idealWidth()) << "a toolbar item's dropdown keeps its ideal width";

    // setSpec changes the live view in place. With the whole spec disabled openMenu returns null,
    // so choose, which asserts a menu, cannot be used and a real mouse click is tried.
    VornDocControlSpec off = spec;
    off.disabled = true;
    view->setSpec(off);
    EXPECT_EQ(view->openMenu(), nullptr);
    QTest::mouseClick(view, Qt::LeftButton);
    Grab::settleEvents();
    EXPECT_EQ(heard.size(), 1u);
    // Copied from the enabled spec. Without a label the head still shows the selected option, but
    // the accessible name falls back to "Dropdown".
    VornDocControlSpec unlabelled = spec;
    unlabelled.label.reset();
    view->setSpec(unlabelled);
    EXPECT_EQ(view->style().headText, QStringLiteral("Standard"));
    EXPECT_EQ(QAccessible::queryAccessibleInterface(view)->text(QAccessible::Name), QStringLiteral("Dropdown"));
}

TEST_F(ChoiceDocument, SegmentsHandTheirIdAndANewActiveIsNotEchoed)
{
    // Copied before each replace below, as QString::replace edits in place and both variants have
    // to start from "active=list".
    const QString markup = QStringLiteral("::segmented-control[active=list size=compact action=setTasksView]\n- list \"List\"\n- board \"Board\"\n::\n");
    auto* view = drawn<SegmentedControlBlockView>(markup, "vorndoc.segmentedControl");
    ASSERT_NE(view, nullptr);
    // Held across the redraws: one assertion below compares it with the view's control, to show
    // that the widget is kept and not rebuilt.
    VornSegmentedControl* control = view->control();
    EXPECT_EQ(control->selection(), QStringLiteral("list"));
    EXPECT_EQ(control->height(), 20);
    QTest::mouseClick(control->segment(1), Qt::LeftButton);
    Grab::settleEvents();
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0], (VornDocControlSelection{"setTasksView", "board"}));
    // Unlike the dropdown's head, the lit segment moves at once, before the host draws anything
    // again.
    EXPECT_EQ(control->selection(), QStringLiteral("board"));
    EXPECT_EQ(QAccessible::queryAccessibleInterface(control)->text(QAccessible::Name), QStringLiteral("Segmented control"));
    EXPECT_TRUE(QAccessible::queryAccessibleInterface(control->segment(1))->state().selected);
    EXPECT_FALSE(QAccessible::queryAccessibleInterface(control->segment(0))->state().selected);
    // Back to the authored segment: nothing reported.
    QTest::mouseClick(control->segment(0), Qt::LeftButton);
    Grab::settleEvents();
    // The count stays at 1: going back to "list", which the markup names as active, is not sent to
    // the host.
    EXPECT_EQ(heard.size(), 1u);

    // Lights board once more, so that the redraw below names the segment that is already lit.
    QTest::mouseClick(control->segment(1), Qt::LeftButton);
    Grab::settleEvents();
    ASSERT_EQ(heard.size(), 2u);
    // The host draws the block again naming the lit segment: kept view, no echo.
    drawDocument(QString(markup).replace("active=list", "active=board"));
    EXPECT_EQ(view->control(), control);
    EXPECT_EQ(heard.size(), 2u);
    // One naming no segment lights the first and reports it.
    drawDocument(QString(markup).replace("active=list", "active=calendar"));
    // Here the control moves by itself: board was lit, "calendar" matches no segment, and the fall
    // to list is reported because the host did not name it.
    EXPECT_EQ(control->selection(), QStringLiteral("list"));
    ASSERT_EQ(heard.size(), 3u);
    EXPECT_EQ(heard[2], (VornDocControlSelection{"setTasksView", "list"}));
    pictures(*window, "document-segmented");
}

TEST_F(ChoiceDocument, ABlankActionIsALocalSwitchAndRegularIsTaller)
{
    auto* view = drawn<SegmentedControlBlockView>(
        QStringLiteral("::segmented-control[active=board size=regular action=\"   \"]\n- list \"List\"\n- board \"Board\"\n::\n"),
        "vorndoc.segmentedControl");
    ASSERT_NE(view, nullptr);
    EXPECT_FALSE(view->control()->style().isWired);
    EXPECT_EQ(view->control()->height(), 24);
    // Three spaces count as no action, so the control is unwired although a host listens; the
    // click still moves the lit segment.
    QTest::mouseClick(view->control()->segment(0), Qt::LeftButton);
    Grab::settleEvents();
    EXPECT_EQ(view->control()->selection(), QStringLiteral("list"));
    EXPECT_TRUE(heard.empty());
    auto* empty = drawn<SegmentedControlBlockView>(QStringLiteral("::segmented-control\n::\n"), "vorndoc.segmentedControl");
    // Passes either way: no view at all, or one whose control takes up no room.
    if (empty) EXPECT_EQ(empty->control()->size(), QSize(0, 0)) << "no segments draw nothing";
}

TEST_F(ChoiceDocument, ASpecSegmentHandsTheActionAsWritten)
{
    // Option b is marked disabled, yet a click on its segment is heard: in a segmented control the
    // flag of a single option does not gate. The last field, for the whole spec, is the one the
    // second half of the test turns on.
    auto* view = new VornSegmentedControlView({"View", std::nullopt, " setView ", {{"a", "A"}, {"b", "B", true}}, "a", false}, window.get());
    view->show();
    Grab::settleEvents();
    QTest::mouseClick(view->segment(1), Qt::LeftButton);
    Grab::settleEvents();
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0], (VornDocControlSelection{" setView ", "b"}));
    EXPECT_EQ(QAccessible::queryAccessibleInterface(view)->text(QAccessible::Name), QStringLiteral("View"));
    view->setSpec({"View", std::nullopt, "setView", {{"a", "A"}, {"b", "B"}}, "a", true});
    QTest::mouseClick(view->segment(0), Qt::LeftButton);
    Grab::settleEvents();
    EXPECT_EQ(heard.size(), 1u) << "a disabled spec takes no choice";
}

} // namespace

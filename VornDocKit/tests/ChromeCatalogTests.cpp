/*
 * Compares the catalog entries for the dropdown, segmented control, toolbar button and badge with
 * the widgets they describe: usage text, example code, state values, metrics and knobs. Expected
 * C++ is written inside HOST_CODE as code and compared with what the catalog prints. Small helpers
 * flatten states and metrics into string lists, so that a whole row is compared at once, and
 * expectEntry checks the fields the four entries have in common. Qt needs an application object
 * before any widget exists, so kitTestApp has to be called before a test builds its first view.
 * The last test leaves the catalog and covers the badge's own colour, label and theme rules.
 */
#include "CatalogChecks.h"
#include "KitTestApp.h"
#include "VornDocKit/Blocks/Badge/VornBadgeCatalog.h"
#include "VornDocKit/Blocks/DropdownSelect/VornDropdownSelectCatalog.h"
#include "VornDocKit/Blocks/SegmentedControl/VornSegmentedControlCatalog.h"
#include "VornDocKit/Blocks/Toolbar/VornToolbarCatalog.h"
#include "VornDocKit/Catalog/CatalogWords.h"
#include "VornDocKit/Primitives/VornDocColorWord.h"
#include "VornDocKit/VornDocEnvironment.h"

#include <QAbstractButton>
#include <QToolButton>
#include <gtest/gtest.h>

#include <memory>

using namespace VornDocKit;
namespace Catalog = VornDocKit::VornBlockCatalog;

namespace {

// Keeps the order of the state's values, so a row lines up by position with the names from
// valueNamesOf; moving a value in the catalog fails both comparisons.
QStringList valuesOf(const VornBlockState& state)
{
    QStringList values;
    for (const auto& value : state.values) values << value.value;
    return values;
}

QStringList valueNamesOf(const VornBlockState& state)
{
    QStringList names;
    for (const auto& value : state.values) names << value.name;
    return names;
}

// Writes a metric as name, number and unit, for example "headSpacing=4 pt". The unit is part of
// the text, so a changed unit fails like a changed number.
QStringList metricsOf(const QList<VornBlockMetric>& metrics)
{
    QStringList written;
    for (const auto& metric : metrics) written << metric.name + u'=' + Catalog::numberWord(metric.value) + u' ' + metric.unit;
    return written;
}

// Tier, kind and the presence of knobs are not parameters, because they are the same for the four
// blocks checked here. A block of another tier would need a helper of its own.
void expectEntry(const VornBlockEntry& entry, const char* block, const char* component, const char* adapter, const char* style,
                 const char* folder, const char* glyph)
{
    EXPECT_EQ(entry.block, QString::fromUtf8(block));
    EXPECT_EQ(entry.component, QString::fromUtf8(component));
    EXPECT_EQ(entry.adapter, QString::fromUtf8(adapter));
    EXPECT_EQ(entry.style, QString::fromUtf8(style));
    EXPECT_EQ(entry.folder, QString::fromUtf8(folder));
    EXPECT_EQ(entry.glyph, QString::fromUtf8(glyph));
    EXPECT_EQ(entry.tier, VornBlockTier::chrome);
    EXPECT_EQ(entry.kind, VornComponentKind::block);
    // The optional is dereferenced right after this. The assertion leaves just this helper, not
    // the calling test. With their default values the knobs have to print the same code as
    // codeUsage, so a change to a default has to be matched in the usage.
    ASSERT_TRUE(entry.knobs.has_value());
    // The toolbar's usage is four buttons; its knobs print the one live button (checked with its entry).
    if (entry.block != u"toolbar") EXPECT_EQ(entry.knobs->code(VornBlockKnobValues::defaults(entry.knobs->knobs)), entry.codeUsage) << block;
}

TEST(DropdownSelectCatalog, EntryExamplesAndCode)
{
    const VornBlockEntry& entry = Catalog::dropdownSelect();
    expectEntry(entry, "dropdown-select", "VornDropdownSelect", "DropdownSelectBlockView", "VornDropdownSelectStyle",
                "Blocks/DropdownSelect", "list");
    EXPECT_EQ(entry.codeUsage, HOST_CODE(VornDropdownSelect({.options = VornBlockCatalog::corpusDropdownOptions(), .label = "Tier", .icon = "filter", .selected = "Standard"})));
    // Pins the usage as far as the first option; the later lines are not compared.
    EXPECT_TRUE(entry.vornUsage.startsWith("::dropdown-select[label=Tier icon=filter selected=Standard align=left]\n- \"Edge\" description=\"Lowest latency\" action=switchTier icon=zap\n"));
    // In the order of entry.examples: the usage itself, nothing selected, aligned to the trailing
    // side, one option gated, and with an onSelect handler.
    const QStringList codes{
        entry.codeUsage,
        HOST_CODE(VornDropdownSelect({.options = VornBlockCatalog::corpusDropdownOptions(), .label = "Tier", .icon = "filter"})),
        HOST_CODE(VornDropdownSelect({.options = VornBlockCatalog::corpusDropdownOptions(), .label = "Tier", .icon = "filter", .selected = "Standard", .align = VornDropdownAlign::trailing})),
        HOST_CODE(VornDropdownSelect({.options = VornBlockCatalog::corpusDropdownOptionsGated(), .label = "Tier", .selected = "Standard"})),
        HOST_CODE(VornDropdownSelect({.options = VornBlockCatalog::corpusDropdownOptions(), .label = "Tier", .icon = "filter", .selected = "Standard", .onSelect = [](const auto&) {}})),
    };
    // Has to stop the test on a mismatch, since the loop indexes examples by the length of codes.
    ASSERT_EQ(entry.examples.size(), codes.size());
    kitTestApp();
    for (int i = 0; i < codes.size(); ++i) {
        EXPECT_EQ(entry.examples[i].code, codes[i]) << i;
        EXPECT_EQ(entry.examples[i].width, 320);
        // The view is made without a parent, so nothing else deletes it and the unique_ptr has to,
        // once per turn of the loop.
        std::unique_ptr<QWidget> view(entry.examples[i].view(nullptr));
        EXPECT_NE(dynamic_cast<VornDropdownSelect*>(view.get()), nullptr);
    }
    EXPECT_EQ(Catalog::corpusDropdownOptionsGated()[0].disabled, true);
    // "none" is a pick of its own that stands for no selection; the knob code leaves .selected out
    // for it.
    EXPECT_EQ(Catalog::dropdownSelectSelectedPicks(), (QStringList{"Edge", "Standard", "Max", "none"}));
    EXPECT_EQ(metricsOf(Catalog::dropdownSelectMetrics()), (QStringList{"headSpacing=4 pt", "iconSize=14 pt"}));
    // Pairs a prop's name with the chip of its provenance. The expected chips come from the same
    // Provenance functions, so rewording a chip does not break the list; just "wiring" for
    // onSelect is spelled out.
    QStringList props;
    for (const auto& prop : Catalog::dropdownSelectProps()) props << prop.name + u' ' + prop.provenance.chip();
    EXPECT_EQ(props, (QStringList{"options " + VornBlockProp::Provenance::itemField("label").chip(),
                                  "label " + VornBlockProp::Provenance::attribute("label").chip(),
                                  "icon " + VornBlockProp::Provenance::attribute("icon").chip(),
                                  "selected " + VornBlockProp::Provenance::attribute("selected").chip(),
                                  "align " + VornBlockProp::Provenance::attribute("align").chip(), "onSelect wiring"}));
}

TEST(DropdownSelectCatalog, StatesListTheirStyles)
{
    const QStringList names{"options", "label", "icon", "align", "selectedLabel", "selectedIndex", "headText",
                            "headIsPlaceholder", "gated", "withDescription", "actions", "isWired", "isEmpty"};
    // Columns follow names, and "—" marks an absent value. Rows 2 and 3 match no option, so the
    // head is the label "Tier", which is not a placeholder. Row 4 has no label either: the head is
    // "Options" and headIsPlaceholder is true. Row 6 gates one option, and its action count stays
    // at 3. Row 7 is the wired one, and row 8 has no options, so its counts are 0 while the head
    // still shows "Tier".
    const QList<QStringList> expected{
        {"3", "Tier", "filter", "leading", "Standard", "1", "Standard", "false", "0", "3", "3", "false", "false"},
        {"3", "Tier", "—", "leading", "Max", "2", "Max", "false", "0", "3", "3", "false", "false"},
        {"3", "Tier", "—", "leading", "—", "—", "Tier", "false", "0", "3", "3", "false", "false"},
        {"3", "Tier", "—", "leading", "—", "—", "Tier", "false", "0", "3", "3", "false", "false"},
        {"3", "—", "—", "leading", "—", "—", "Options", "true", "0", "3", "3", "false", "false"},
        {"3", "Tier", "—", "trailing", "Standard", "1", "Standard", "false", "0", "3", "3", "false", "false"},
        {"3", "Tier", "—", "leading", "Standard", "1", "Standard", "false", "1", "3", "3", "false", "false"},
        {"3", "Tier", "filter", "leading", "Standard", "1", "Standard", "false", "0", "3", "3", "true", "false"},
        {"0", "Tier", "filter", "leading", "—", "—", "Tier", "false", "0", "0", "0", "false", "true"},
    };
    const auto& states = Catalog::dropdownSelectStates();
    ASSERT_EQ(states.size(), expected.size());
    kitTestApp();
    for (int i = 0; i < states.size(); ++i) {
        EXPECT_EQ(valueNamesOf(states[i]), names);
        EXPECT_EQ(valuesOf(states[i]), expected[i]) << states[i].name.toStdString();
        // The widget is built to read its style back: the values worked out from that style must
        // equal the listed ones, so a state whose text and view come from different inputs fails.
        std::unique_ptr<QWidget> view(states[i].view(nullptr));
        auto* dropdown = dynamic_cast<VornDropdownSelect*>(view.get());
        ASSERT_NE(dropdown, nullptr);
        EXPECT_EQ(Catalog::dropdownSelectStateValues(dropdown->style()), states[i].values) << "the view draws the state's inputs";
    }
    // Index 6 is the row above with a gated count of 1, so moving a state means changing the table
    // and this line together.
    EXPECT_EQ(states[6].name, QStringLiteral("a gated option renders, and cannot be chosen"));
}

TEST(DropdownSelectCatalog, KnobsDecodeAndPrint)
{
    // knobs takes the switches first, then the picks. A prop at its default is left out of the
    // printed code: "left" prints no .align, while "right" prints trailing. In the third case no
    // pick is given for selected, and it prints the same as "none" does, with no .selected.
    const struct { VornBlockKnobValues values; QString code; } cases[] = {
        {knobs({{"icon", true}}, {{"selected", "none"}, {"align", "left"}}),
         HOST_CODE(VornDropdownSelect({.options = VornBlockCatalog::corpusDropdownOptions(), .label = "Tier", .icon = "filter"}))},
        {knobs({{"gated", true}}, {{"selected", "Max"}, {"align", "right"}}),
         HOST_CODE(VornDropdownSelect({.options = VornBlockCatalog::corpusDropdownOptionsGated(), .label = "Tier", .selected = "Max", .align = VornDropdownAlign::trailing}))},
        {knobs({{"selectable", true}, {"icon", true}}),
         HOST_CODE(VornDropdownSelect({.options = VornBlockCatalog::corpusDropdownOptions(), .label = "Tier", .icon = "filter", .onSelect = [](const auto&) {}}))},
    };
    for (const auto& c : cases) EXPECT_EQ(Catalog::dropdownSelectKnobCode(c.values), c.code);
    // The props carry both the name of the options list, for the printed code, and the list
    // itself, for the view. Both are checked, since code that names one list beside a view that
    // draws the other would mislead a reader.
    const auto gated = Catalog::dropdownSelectKnobProps(knobs({{"gated", true}}));
    EXPECT_EQ(gated.optionsConstant, QStringLiteral("VornBlockCatalog::corpusDropdownOptionsGated()"));
    EXPECT_EQ(gated.options, Catalog::corpusDropdownOptionsGated());
    // onSelect() returns a function that is empty unless the selectable switch is on; bool() tests
    // it without calling it.
    EXPECT_FALSE(bool(gated.onSelect()));
    EXPECT_TRUE(bool(Catalog::dropdownSelectKnobProps(knobs({{"selectable", true}})).onSelect()));
    kitTestApp();
    // With "none" picked no option matches, so the head falls back to the label, as in rows 2 and
    // 3 of the states.
    std::unique_ptr<QWidget> view(Catalog::dropdownSelectKnobs().view(knobs({}, {{"selected", "none"}}), nullptr));
    EXPECT_EQ(static_cast<VornDropdownSelect*>(view.get())->style().headText, QStringLiteral("Tier"));
}

TEST(SegmentedControlCatalog, EntryStatesAndKnobs)
{
    const VornBlockEntry& entry = Catalog::segmentedControl();
    expectEntry(entry, "segmented-control", "VornSegmentedControl", "SegmentedControlBlockView", "VornSegmentedControlStyle",
                "Blocks/SegmentedControl", "filter");
    EXPECT_EQ(entry.codeUsage, HOST_CODE(VornSegmentedControl({.segments = VornBlockCatalog::corpusSegments(), .active = "list"})));
    EXPECT_EQ(entry.vornUsage, QStringLiteral("::segmented-control[active=list size=compact action=setTasksView]\n- list \"List\"\n- board \"Board\"\n::"));
    // The third and fourth differ just in onSelect: the action word alone is one example, the word
    // with a handler another.
    const QStringList codes{
        entry.codeUsage,
        HOST_CODE(VornSegmentedControl({.segments = VornBlockCatalog::corpusSegments(), .active = "board", .size = VornSegmentedControlSize::regular})),
        HOST_CODE(VornSegmentedControl({.segments = VornBlockCatalog::corpusSegments(), .active = "list", .actionRaw = "setTasksView"})),
        HOST_CODE(VornSegmentedControl({.segments = VornBlockCatalog::corpusSegments(), .active = "list", .actionRaw = "setTasksView", .onSelect = [](const auto&) {}})),
    };
    ASSERT_EQ(entry.examples.size(), codes.size());
    for (int i = 0; i < codes.size(); ++i) EXPECT_EQ(entry.examples[i].code, codes[i]);
    // Columns follow the names checked in the loop. Rows 2 and 3 show the fallback: list is lit at
    // index 0 and activeIsFallback is true. Row 5 has an action but is not wired, while row 6 has
    // the same action and is, so the word alone does not make a control wired. In the last row
    // there is no segment to fall back to: id and index are "—", yet the fallback flag is still
    // true.
    const QList<QStringList> expected{
        {"2", "list", "0", "false", "compact", "20.0", "—", "false", "false"},
        {"2", "board", "1", "false", "compact", "20.0", "—", "false", "false"},
        {"2", "list", "0", "true", "compact", "20.0", "—", "false", "false"},
        {"2", "list", "0", "true", "compact", "20.0", "—", "false", "false"},
        {"2", "list", "0", "false", "regular", "24.0", "—", "false", "false"},
        {"2", "list", "0", "false", "compact", "20.0", "setTasksView", "false", "false"},
        {"2", "list", "0", "false", "compact", "20.0", "setTasksView", "true", "false"},
        {"0", "—", "—", "true", "compact", "20.0", "—", "false", "true"},
    };
    ASSERT_EQ(entry.states.size(), expected.size());
    kitTestApp();
    for (int i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(valueNamesOf(entry.states[i]), (QStringList{"segments", "activeID", "activeIndex", "activeIsFallback", "size",
                                                          "minHeight", "action", "isWired", "isEmpty"}));
        EXPECT_EQ(valuesOf(entry.states[i]), expected[i]) << entry.states[i].name.toStdString();
    }
    // The last state is the one without segments, and its view asks for no room in a layout.
    std::unique_ptr<QWidget> empty(entry.states.last().view(nullptr));
    EXPECT_EQ(empty->sizeHint(), QSize(0, 0));
    // numberWord writes a whole number without decimals, "20 pt", whereas the state rows above
    // write the same height as "20.0".
    EXPECT_EQ(metricsOf(entry.metrics), (QStringList{"compactMinHeight=20 pt", "regularMinHeight=24 pt"}));

    // "calendar" is no segment of the corpus but is printed as picked. The fall to list happens in
    // the control, as the view built below shows.
    EXPECT_EQ(Catalog::segmentedControlKnobCode(knobs({{"action", true}, {"selectable", true}}, {{"active", "calendar"}, {"size", "regular"}})),
              HOST_CODE(VornSegmentedControl({.segments = VornBlockCatalog::corpusSegments(), .active = "calendar", .size = VornSegmentedControlSize::regular, .actionRaw = "setTasksView", .onSelect = [](const auto&) {}})));
    // With no picks, active is still printed, as an empty string; the dropdown's code leaves
    // .selected out in that case.
    EXPECT_EQ(Catalog::segmentedControlKnobCode({}), HOST_CODE(VornSegmentedControl({.segments = VornBlockCatalog::corpusSegments(), .active = ""})));
    // Same picks as in the code above: the unknown id lights the first segment, and the regular
    // size gives a height of 24.
    std::unique_ptr<QWidget> knobView(entry.knobs->view(knobs({}, {{"active", "calendar"}, {"size", "regular"}}), nullptr));
    auto* control = static_cast<VornSegmentedControl*>(knobView.get());
    EXPECT_EQ(control->selection(), QStringLiteral("list"));
    EXPECT_EQ(control->sizeHint().height(), 24);
}

TEST(ToolbarCatalog, EntryExamplesStatesAndKnobs)
{
    const VornBlockEntry& entry = Catalog::toolbarButton();
    expectEntry(entry, "toolbar", "VornToolbarButton", "ToolbarBlockView", "VornToolbarButtonStyle", "Blocks/Toolbar", "settings");
    // Four snippets joined by newlines. The usage and the first example must both print exactly
    // this text.
    const QString strip = QStringList{
        HOST_CODE(VornToolbarButton({.glyph = VornToolbarGlyph::glyph("chevron-left"), .label = "Back", .action = [] {}})),
        HOST_CODE(VornToolbarButton({.glyph = VornToolbarGlyph::glyph("chevron-right"), .label = "Forward", .action = [] {}})),
        HOST_CODE(VornToolbarButton({.glyph = VornToolbarGlyph::glyph("refresh"), .label = "Reload", .action = [] {}})),
        HOST_CODE(VornToolbarButton({.glyph = VornToolbarGlyph::glyph("search"), .label = "Search", .action = [] {}})),
    }.join(u'\n');
    EXPECT_EQ(entry.codeUsage, strip);
    EXPECT_EQ(entry.vornUsage, QStringLiteral("::toolbar[title=\"Harbex\"]\n- button[label=\"Search\" action=search icon=search]\n"
                                              "- button[label=\"Reload\" action=reload icon=refresh]\n- separator\n"
                                              "- button[label=\"Delete\" action=delete icon=trash style=destructive]\n::"));
    // Covers five of the six examples. The sixth, with the menu, is checked by single lines
    // further down, which is why the size is asserted as 6 while the loop runs over codes.
    const QStringList codes{
        strip,
        HOST_CODE(VornToolbarButton({.glyph = VornToolbarGlyph::glyph("search"), .label = "Search", .help = "Close search", .isToggled = true, .action = [] {}})),
        HOST_CODE(VornToolbarButton({.glyph = VornToolbarGlyph::glyph("trash"), .label = "Delete", .role = VornToolbarButtonStyle::Role::destructive, .action = [] {}})),
        HOST_CODE(VornToolbarButton({.glyph = VornToolbarGlyph::glyph("chevron-left"), .label = "Back", .isEnabled = false, .action = [] {}})) + u'\n' +
            HOST_CODE(VornToolbarButton({.glyph = VornToolbarGlyph::glyph("chevron-right"), .label = "Forward", .isEnabled = false, .action = [] {}})),
        HOST_CODE(VornToolbarButton({.glyph = VornToolbarGlyph::glyph("x"), .label = "Close", .ground = VornToolbarButtonStyle::Ground::plain, .action = [] {}})) + u'\n' +
            HOST_CODE(VornToolbarButton({.glyph = VornToolbarGlyph::glyph("plus"), .label = "Add", .ground = VornToolbarButtonStyle::Ground::plain, .action = [] {}})),
    };
    ASSERT_EQ(entry.examples.size(), 6);
    for (int i = 0; i < codes.size(); ++i) EXPECT_EQ(entry.examples[i].code, codes[i]) << i;
    const QStringList menuLines = entry.examples[5].code.split(u'\n');
    // Asserted before the indexing. Four of the seven lines are then pinned, and the rest may
    // change as long as the count holds.
    ASSERT_EQ(menuLines.size(), 7);
    EXPECT_TRUE(menuLines[0].contains("\"Show in the file manager\"")) << "the file manager, not the Finder";
    EXPECT_TRUE(menuLines[1].contains("VornToolbarGlyphDisc({.glyph = VornToolbarGlyph::glyph(\"more-horizontal\"),"));
    // Trimmed, so the indentation of the continued lines is free. Size and weight must be printed
    // as named metrics, not as numbers; the live disc below is checked for the numbers, 11 and
    // bold.
    EXPECT_TRUE(menuLines[2].trimmed() == ".glyphSize = VornToolbarMetrics::menuGlyphSize,");
    EXPECT_TRUE(menuLines[3].trimmed() == ".glyphWeight = VornToolbarMetrics::menuGlyphWeight});");
    kitTestApp();
    std::unique_ptr<QWidget> menuView(entry.examples[5].view(nullptr));
    // The example's view is a container, so the button is looked up beneath it and the disc
    // beneath the button. findChild gives null when there is none, hence the assertions before
    // use.
    auto* menuButton = menuView->findChild<QToolButton*>();
    ASSERT_NE(menuButton, nullptr);
    EXPECT_EQ(menuButton->size(), QSize(22, 22));
    auto* disc = menuButton->findChild<VornToolbarGlyphDisc*>();
    ASSERT_NE(disc, nullptr);
    EXPECT_EQ(disc->props().glyphSize, 11);
    EXPECT_EQ(disc->props().glyphWeight, QFont::Bold);

    // Columns follow the names checked in the loop, and "nil" marks no accessibility value. Row 2
    // is the toggled button, drawn onAccent over accent. Being disabled wins over being toggled:
    // the last two rows are equal, dimmed and raised, although the last one is toggled as well.
    // isToggled is false there, so it tells how the button is drawn and not what was asked for.
    const QList<QStringList> expected{
        {"primary", "raised", "true", "true", "false", "nil"},   {"primary", "clear", "true", "true", "false", "nil"},
        {"onAccent", "accent", "true", "true", "true", "nil"},   {"destructive", "raised", "true", "true", "false", "nil"},
        {"dimmed", "raised", "false", "false", "false", "disabled"}, {"dimmed", "raised", "false", "false", "false", "disabled"},
    };
    ASSERT_EQ(entry.states.size(), expected.size());
    for (int i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(valueNamesOf(entry.states[i]), (QStringList{"tint", "fill", "hoverable", "interactive", "isToggled", "accessibilityValue"}));
        EXPECT_EQ(valuesOf(entry.states[i]), expected[i]) << entry.states[i].name.toStdString();
    }
    EXPECT_EQ(entry.states[5].name, QStringLiteral("disabled while toggled"));
    // Count, first and last are pinned, so adding a metric or moving one of the two at the ends
    // fails here, while a changed value in the middle does not.
    EXPECT_EQ(metricsOf(entry.metrics).size(), 15);
    EXPECT_EQ(metricsOf(entry.metrics).first(), QStringLiteral("hitSize=22 pt"));
    EXPECT_EQ(metricsOf(entry.metrics).last(), QStringLiteral("labelledPaddingVertical=5 pt"));
    EXPECT_EQ(entry.props.size(), 10);
    // Found by position: a prop added before it shifts the index and fails both checks.
    EXPECT_EQ(entry.props[4].name, QStringLiteral("isToggled"));
    EXPECT_EQ(entry.props[4].provenance,
              VornBlockProp::Provenance::appOnly(
                  QStringLiteral("the toolbar button's `toggled=` is in the markup's specification, but the parser's binding record "
                                 "`NativeToolbarItem` does not carry it, so the adapter cannot map it; app-only until the bindings do"),
                  QStringLiteral("vorn-parse bindings (0.22.0)")));

    // Takes the place of the comparison that expectEntry skips for the toolbar.
    EXPECT_EQ(entry.knobs->code(VornBlockKnobValues::defaults(entry.knobs->knobs)),
              HOST_CODE(VornToolbarButton({.glyph = VornToolbarGlyph::glyph("search"), .label = "Search", .action = [] {}})));
    EXPECT_EQ(Catalog::toolbarKnobProps(knobs({}, {{"glyph", ""}})),
              (Catalog::ToolbarKnobProps{"search", "Search", false, false, VornToolbarButtonStyle::Role::normal, VornToolbarButtonStyle::Ground::strip}))
        << "an empty pick falls back to search; no isEnabled toggle reads disabled";
    // The label is made from the glyph's name by raising its first letter and nothing more: the
    // hyphen in "chevron-left" stays.
    EXPECT_EQ(Catalog::toolbarKnobProps(knobs({{"isEnabled", true}}, {{"glyph", "chevron-left"}})).label, QStringLiteral("Chevron-left"));
    // Picks are matched exactly. "Destructive" with a capital and the unknown "flat" give the
    // normal role and the strip ground, and as these are the defaults, neither is printed.
    EXPECT_EQ(Catalog::toolbarKnobCode(knobs({{"isEnabled", true}}, {{"role", "Destructive"}, {"ground", "flat"}})),
              HOST_CODE(VornToolbarButton({.glyph = VornToolbarGlyph::glyph("search"), .label = "Search", .action = [] {}})));
    // isEnabled is not among the switches here, so it counts as off and .isEnabled = false is
    // printed. The case above turns it on and prints nothing for it, since enabled is the button's
    // default.
    EXPECT_EQ(Catalog::toolbarKnobCode(knobs({{"isToggled", true}}, {{"glyph", "x"}, {"role", "destructive"}, {"ground", "plain"}})),
              HOST_CODE(VornToolbarButton({.glyph = VornToolbarGlyph::glyph("x"), .label = "X", .isEnabled = false, .isToggled = true, .role = VornToolbarButtonStyle::Role::destructive, .ground = VornToolbarButtonStyle::Ground::plain, .action = [] {}})));
}

TEST(BadgeCatalog, EntryStatesAndKnobs)
{
    const VornBlockEntry& entry = Catalog::badge();
    expectEntry(entry, "badge", "VornBadge", "BadgeBlockView", "VornBadgeStyle", "Blocks/Badge", "badge");
    EXPECT_EQ(entry.codeUsage, HOST_CODE(VornBadge({.value = "NEW"})));
    EXPECT_EQ(entry.vornUsage, QStringLiteral("::badge[value=NEW color=green]\n::"));
    EXPECT_EQ(entry.examples[2].code, HOST_CODE(VornBadge({.value = "Blocked", .color = "danger"})));
    for (const auto& example : entry.examples) EXPECT_EQ(example.width, 240);
    // Third and fourth column belong together: the third is false where the colour drawn is the
    // fallback accent, and true where a colour word was recognised. Empty text is shown as "—",
    // sets the second column and shortens the accessible name from "Badge: NEW" to plain "Badge".
    const QList<QStringList> expected{
        {"NEW", "false", "false", "accent", "Badge: NEW"},       {"Live", "false", "true", "green", "Badge: Live"},
        {"Blocked", "false", "true", "red", "Badge: Blocked"},   {"Draft", "false", "false", "accent", "Badge: Draft"},
        {"—", "true", "true", "blue", "Badge"},
    };
    ASSERT_EQ(entry.states.size(), expected.size());
    for (int i = 0; i < expected.size(); ++i) EXPECT_EQ(valuesOf(entry.states[i]), expected[i]) << i;
    EXPECT_EQ(metricsOf(entry.metrics), (QStringList{"paddingHorizontal=10 pt", "paddingVertical=4 pt", "fillAlpha=0.15 alpha"}));
    // Picking "(none)" leaves the colour unset, while no pick at all, as in the next line, gives
    // an empty word. Without the value switch the text is empty.
    EXPECT_EQ(Catalog::badgeKnobProps(knobs({}, {{"color", "(none)"}})), (VornBadge::Props{"", std::nullopt}));
    EXPECT_EQ(Catalog::badgeKnobProps(knobs({{"value", true}})), (VornBadge::Props{"NEW", QString()}));
    // An unset colour leaves .color out of the code, but .value is printed even when it is empty,
    // as the next line shows.
    EXPECT_EQ(Catalog::badgeKnobCode(knobs({{"value", true}}, {{"color", "(none)"}})), HOST_CODE(VornBadge({.value = "NEW"})));
    EXPECT_EQ(Catalog::badgeKnobCode(knobs({}, {{"color", "green"}})), HOST_CODE(VornBadge({.value = "", .color = "green"})));
}

TEST(BadgeStyle, ColoursAndLabels)
{
    // Several words share a colour: danger gives red, grey and muted give gray, success green,
    // warn orange and info blue. Words are trimmed and read without regard to case, so " Danger "
    // is red too. The unknown "chartreuse" is treated like no word: accent, with the third field
    // false. The text is trimmed as well, newline included, so "Done\n" becomes "Done" and "   "
    // becomes empty with the second field set.
    const struct { QString value; std::optional<QString> color; VornBadgeStyle style; } cases[] = {
        {"NEW", std::nullopt, {"NEW", false, false, "accent", "Badge: NEW"}},
        {"Live", "green", {"Live", false, true, "green", "Badge: Live"}},
        {"Blocked", "danger", {"Blocked", false, true, "red", "Badge: Blocked"}},
        {"Draft", "chartreuse", {"Draft", false, false, "accent", "Badge: Draft"}},
        {"   ", "blue", {"", true, true, "blue", "Badge"}},
        {"x", " Danger ", {"x", false, true, "red", "Badge: x"}},
        {"x", "grey", {"x", false, true, "gray", "Badge: x"}},
        {"x", "muted", {"x", false, true, "gray", "Badge: x"}},
        {"Done\n", "success", {"Done", false, true, "green", "Badge: Done"}},
        {"x", "warn", {"x", false, true, "orange", "Badge: x"}},
        {"x", "info", {"x", false, true, "blue", "Badge: x"}},
    };
    for (const auto& c : cases) EXPECT_EQ(VornBadgeStyle::resolve(c.value, c.color), c.style) << c.value.toStdString();
    kitTestApp();
    QWidget host;
    VornTheme round = VornTheme::vornSimple();
    // Far larger than the badge needs, so the shape turns into a capsule; the radius of 6 further
    // down is kept as it is, in a rounded shape.
    round.radiusChip = 100;
    setVornTheme(&host, round);
    auto* badge = new VornBadge({"NEW", std::nullopt}, &host);
    EXPECT_EQ(VornBadge::shape(badge).kind, Platform::ViewKit::Shape::Kind::capsule);
    EXPECT_EQ(badge->tint(), round.accent) << "no colour word: the page's accent";
    round.radiusChip = 6;
    // Set on the host and not on the badge: the badge has to pick up the new radius from its
    // parent without being built again.
    setVornTheme(&host, round);
    EXPECT_EQ(VornBadge::shape(badge).kind, Platform::ViewKit::Shape::Kind::rounded);
    EXPECT_EQ(VornBadge::shape(badge).radius, 6);
    badge->setProps({"Live", "green"});
    // A colour word overrides the theme's accent. The colour it stands for depends on the scheme,
    // so the expected one is looked up with the badge's own environment instead of being written
    // as a constant.
    EXPECT_EQ(badge->tint(), VornDocColorWords::color(VornDocColorWord::green, VornDocEnvironment::of(badge).scheme()));
}

} // namespace

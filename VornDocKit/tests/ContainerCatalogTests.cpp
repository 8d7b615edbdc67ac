/*
 * Compares the gallery entries of six container blocks with literal expectations: section, tab
 * content, page, panel, sidebar and split pane. Each test fetches its entry from the catalog,
 * checks the printed calls, markup, states, metrics and knobs, then builds a few widgets from the
 * entry's own view functions and ends by grabbing its gallery pictures. Small helpers flatten
 * examples, props and knobs into strings, so a single list comparison covers count, order and
 * wording. Widgets need the application, so kitTestApp() comes first in every test. States and
 * examples are picked by position, which ties those indices to the order in the catalog.
 */
#include "GalleryPictures.h"
#include "KitDocumentWindow.h"
#include "CatalogChecks.h"
#include "VornDocKit/Blocks/Page/VornPageCatalog.h"
#include "VornDocKit/Blocks/Panel/VornPanelCatalog.h"
#include "VornDocKit/Blocks/Section/VornSectionCatalog.h"
#include "VornDocKit/Blocks/Sidebar/VornSidebarCatalog.h"
#include "VornDocKit/Blocks/SplitPane/VornSplitPaneCatalog.h"
#include "VornDocKit/Blocks/TabContent/VornTabContentCatalog.h"
#include "VornDocKit/Renderer/VornDocViewModel.h"

#include <QTest>
#include <QVBoxLayout>

using namespace VornDocKit;
namespace Catalog = VornDocKit::VornBlockCatalog;

namespace {

// Besides the state table, this test runs the entry's markup sample through the real parser, so
// the sample and the printed call cannot drift apart in background, headline or subtitle.
TEST(ContainerCatalog, SectionStatesKnobsAndPrintedCalls)
{
    kitTestApp();
    const VornBlockEntry& entry = Catalog::section();
    // The part of a state row that follows the background word: head present, headline, no
    // subtitle, not capped, not empty. The rows for background words differ only in their first
    // cell.
    const QStringList head{"true", "A section", "—", "false", "false"};
    QList<QPair<QString, QStringList>> rows;
    for (const char* word : {"default", "muted", "dark", "accent", "warning", "danger", "success", "none"})
        rows.append({QStringLiteral("bg=") + word, QStringList{word} + head});
    // An unrecognised word ends as "default", the same result as asking for it by name.
    rows.append({"an unknown word is the default", QStringList{"default"} + head});
    // Having a head does not count as content: the section shows a headline and is still reported
    // as empty.
    rows.append({"empty — a head over nothing", {"muted", "true", "Nothing under here", "—", "false", "true"}});
    rows.append({"at the depth cap", {"muted", "true", "A section", "—", "true", "false"}});
    expectStateTable(entry, {"background", "hasHead", "headline", "subtitle", "isCapped", "isEmpty"}, rows);
    EXPECT_EQ(entry.codeUsage,
              HOST_CODE(VornSection({.bg = "muted", .headline = "A section", .subtitle = "with a subtitle"}, VornBlockCatalog::sectionChildren())));
    EXPECT_EQ(entry.examples[1].code, HOST_CODE(VornSection({}, VornBlockCatalog::sectionChildren())));
    // The markup sample draws the section its page shows: the parser reads its head from the body.
    const auto parsed = DefaultVornDocParser().parseVornDoc(entry.vornUsage);
    // Checked with ASSERT because parsed[0] is read next.
    ASSERT_EQ(parsed.size(), 1u);
    // get_if yields null when the block is of another kind, so the pointer is asserted before use.
    const auto* section = parsed[0].get_if<VorndocRender::block::SectionContainer>();
    ASSERT_NE(section, nullptr);
    EXPECT_EQ(section->bg, QStringLiteral("muted"));
    EXPECT_EQ(section->headline, QStringLiteral("A section"));
    EXPECT_EQ(section->subtitle, QStringLiteral("with a subtitle"));
    // One child remains, so the headline and subtitle taken from the body are not counted as
    // children.
    EXPECT_EQ(section->children.size(), 1u);
    EXPECT_EQ(Catalog::sectionKnobCode(VornBlockKnobValues::defaults(entry.knobs->knobs)), entry.codeUsage);
    // Turning the head off drops headline and subtitle together, and the cap shows up in the call
    // only when it is on.
    EXPECT_EQ(Catalog::sectionKnobCode({{{"head", false}, {"at the cap", true}}, {{"bg", "dark"}}}),
              HOST_CODE(VornSection({.bg = "dark", .isCapped = true}, VornBlockCatalog::sectionChildren())));
    // The braces give background, headline, subtitle, head present, capped, empty, which is the
    // "at the depth cap" row in another order.
    EXPECT_EQ(Catalog::sectionCappedStyle(), (VornSectionStyle{VornSectionBackground::muted, "A section", std::nullopt, true, true, false}));
    // A metric without a unit keeps the separating space, so "maxDepth=20 " ends in a blank that
    // must stay.
    EXPECT_EQ(metricWords(entry), (QStringList{"spacing=12 pt", "padding=14 pt", "cornerRadius=10 pt", "capPaddingVertical=12 pt",
                                               "maxDepth=20 "}));
    grabGalleryPictures(entry, Catalog::sectionExampleWidth, false);
}

// The fields every entry of this file shares with its kind's names.
void expectEntryNames(const VornBlockEntry& entry, const QStringList& names, VornBlockTier tier, const QString& glyph)
{
    // The names are compared as one list in the order block, component, adapter, style, folder. A
    // caller has to pass them in that order.
    EXPECT_EQ((QStringList{entry.block, entry.component, entry.adapter, entry.style, entry.folder}), names);
    EXPECT_EQ(entry.tier, tier);
    EXPECT_EQ(entry.glyph, glyph);
    EXPECT_EQ(entry.kind, VornComponentKind::block);
    // ASSERT can be used because this helper returns void. It keeps the next line from reading
    // knobs that are not there.
    ASSERT_TRUE(entry.knobs.has_value());
    EXPECT_EQ(entry.knobs->code(VornBlockKnobValues::defaults(entry.knobs->knobs)), entry.codeUsage);
}

// Turns each example into "title | code" and checks the width on the way, so callers state the
// common width once instead of repeating it in every line.
QStringList exampleLines(const VornBlockEntry& entry, double width)
{
    QStringList lines;
    for (const VornBlockExample& example : entry.examples) {
        EXPECT_EQ(example.width, width) << example.title.toStdString();
        lines << example.title + QStringLiteral(" | ") + example.code;
    }
    return lines;
}

// Gives "name | type | chip", where the chip tells whether a prop comes from an attribute, from
// the body or from wiring in code.
QStringList propLines(const VornBlockEntry& entry)
{
    QStringList lines;
    for (const VornBlockProp& prop : entry.props) lines << prop.name + QStringLiteral(" | ") + prop.type + QStringLiteral(" | ") + prop.provenance.chip();
    return lines;
}

// Renders a toggle as "center on" and a choice as "width [880|360|0 (released)] 880", with the
// default after the bracket. It reads entry.knobs directly, so the entry must have knobs.
QStringList knobLines(const VornBlockEntry& entry)
{
    QStringList lines;
    for (const VornBlockKnob& knob : entry.knobs->knobs)
        lines << (knob.isToggle() ? knob.name + (knob.kind.on ? QStringLiteral(" on") : QStringLiteral(" off"))
                                  : knob.name + QStringLiteral(" [") + knob.kind.options.join(u'|') + QStringLiteral("] ") + knob.kind.defaultChoice);
    return lines;
}

// Builds the expected chip through the same Provenance type the entries use, so the expectations
// do not repeat its wording. Anything other than "attribute" or "body" becomes wiring, and the
// payload is then ignored, which is why callers pass {}.
QString chip(const QString& kind, const QString& payload)
{
    using P = VornBlockProp::Provenance;
    if (kind == u"attribute") return P::attribute(payload).chip();
    if (kind == u"body") return P::body(payload).chip();
    return P::wiring().chip();
}

// Centres on the released pane: a width of 0 and a missing width both mean that no cap applies,
// and a released pane drops its centring.
TEST(ContainerCatalog, TabContentEntry)
{
    kitTestApp();
    const VornBlockEntry& entry = Catalog::tabContent();
    expectEntryNames(entry, {"tab-content", "VornTabContent", "TabContentBlockView", "VornTabContentStyle", "Blocks/TabContent"},
                     VornBlockTier::chrome, "layout");
    EXPECT_EQ(entry.codeUsage, HOST_CODE(VornTabContent({.tab = "inbox", .maxWidth = 880, .isCentered = true}, VornBlockCatalog::tabContentChildren())));
    // The markup names differ from the call's: width becomes maxWidth and align=center becomes
    // isCentered.
    EXPECT_EQ(entry.vornUsage, "::tab-content[tab=inbox width=880 align=center]\nThe pane's blocks.\n::");
    // The code half of each line repeats the full call, so a changed default in the printer shows
    // up here as well as in codeUsage.
    EXPECT_EQ(exampleLines(entry, 520),
              (QStringList{"width=880 align=center (LAYOUT-CONTRACT F-5.1) | " + entry.codeUsage,
                           "Capped, not centered | " + HOST_CODE(VornTabContent({.tab = "sent", .maxWidth = 360}, VornBlockCatalog::tabContentChildren())),
                           "Released — the F-5.2 exemption, authored | " + HOST_CODE(VornTabContent({.tab = "board"}, VornBlockCatalog::tabContentChildren())),
                           "Inside a tab view — the tab item names the pane, no header repeats it | " +
                               HOST_CODE(VornTabContent({.tab = "inbox", .maxWidth = 360, .showsHeader = false}, VornBlockCatalog::tabContentChildren()))}));
    EXPECT_EQ(Catalog::tabContentDeniedGate(), "deny classes=desktop min=tablet");
    // The released rows come out alike whether the width is missing or a zero slot. The gate is
    // only reported: the denied row keeps its width and centring, just like the capped and centred
    // one.
    expectStateTable(entry, {"maxWidth", "isCentered", "isReleased", "tab", "isEmpty", "gate"},
                     {{"capped and centered", {"880", "true", "false", "inbox", "false", "allow"}},
                      {"capped, leading", {"360", "false", "false", "sent", "false", "allow"}},
                      {"released (no width)", {"released", "false", "true", "board", "false", "allow"}},
                      {"released by a ZERO slot", {"released", "false", "true", "board", "false", "allow"}},
                      {"empty pane", {"360", "false", "false", "drafts", "true", "allow"}},
                      {"gated to desktop — decoded, and still drawn", {"880", "true", "false", "board", "false", "deny classes=desktop min=tablet"}}});
    // Several props are fed by an attribute of another name: maxWidth by width, isCentered by
    // align and gate by classes.
    EXPECT_EQ(propLines(entry), (QStringList{"tab | QString | " + chip("attribute", "tab"),
                                             "maxWidth | std::optional<double> | " + chip("attribute", "width"),
                                             "isCentered | bool | " + chip("attribute", "align"), "showsHeader | bool | " + chip("wiring", {}),
                                             "gate | QString | " + chip("attribute", "classes"),
                                             "children | std::vector<std::function<QWidget*(QWidget*)>> | " + chip("body", "the pane's blocks")}));
    // headerTracking has no unit and therefore ends in a space.
    EXPECT_EQ(metricWords(entry), (QStringList{"spacing=10 pt", "headerTracking=0.6 ", "contractColumnWidth=880 pt"}));
    EXPECT_EQ(knobLines(entry), (QStringList{"width [880|360|0 (released)] 880", "center on", "header on"}));
    // Knobs: a missing toggle is off, an unknown width is the contract column.
    const struct {
        VornBlockKnobValues values;
        // Width, centred and header shown, in that order. A width of 0 is kept as 0 here and is
        // resolved to "released" only when the pane's style is built.
        Catalog::TabContentKnobProps props;
        QString code;
    } knobCases[] = {
        {knobs({{"center", true}, {"header", true}}, {{"width", "880"}}), {880, true, true}, entry.codeUsage},
        {knobs({}), {880, false, false},
         HOST_CODE(VornTabContent({.tab = "inbox", .maxWidth = 880, .showsHeader = false}, VornBlockCatalog::tabContentChildren()))},
        {knobs({{"center", false}, {"header", false}}, {{"width", "0 (released)"}}), {0, false, false},
         HOST_CODE(VornTabContent({.tab = "inbox", .maxWidth = 0, .showsHeader = false}, VornBlockCatalog::tabContentChildren()))},
        {knobs({{"center", true}, {"header", true}}, {{"width", "0 (released)"}}), {0, true, true},
         HOST_CODE(VornTabContent({.tab = "inbox", .maxWidth = 0, .isCentered = true}, VornBlockCatalog::tabContentChildren()))},
        {knobs({{"center", true}, {"header", true}}, {{"width", "wide"}}), {880, true, true}, entry.codeUsage},
    };
    // Each case is checked twice from the same values, first the decoded props and then the
    // printed call. The call leaves out fields at their default: isCentered appears only when
    // true, showsHeader only when false.
    for (const auto& c : knobCases) {
        EXPECT_EQ(Catalog::tabContentKnobProps(c.values), c.props) << c.code.toStdString();
        EXPECT_EQ(Catalog::tabContentKnobCode(c.values), c.code);
    }
    // Released although centring was asked for: the pane spans the frame and is not centred.
    QWidget frame;
    frame.resize(520, 300);
    // The knob view hands back the pane itself, so a cast is enough here, while the panel, sidebar
    // and split pane tests have to search inside a frame. The frame owns the pane.
    auto* released = static_cast<VornTabContent*>(entry.knobs->view(knobs({{"center", true}, {"header", true}}, {{"width", "0 (released)"}}), &frame));
    released->resize(520, 200);
    frame.show();
    // The column gets its width during layout, so events must settle before it is read.
    Platform::ViewKit::Testing::settleEvents();
    EXPECT_TRUE(released->style().isReleased);
    // The toggle asked for centring, but without a cap there is no spare room to centre in, and
    // the style drops the request.
    EXPECT_FALSE(released->style().isCentered);
    // The column takes the whole 520 of the frame, where a capped one would stop at its maxWidth.
    EXPECT_EQ(released->column()->width(), 520);
    grabGalleryPictures(entry, Catalog::tabContentExampleWidth, false);
}

// Follows the layout word through the style: it decides the arrangement and the banner, and an
// unknown word falls back to the default column.
TEST(ContainerCatalog, PageEntry)
{
    kitTestApp();
    const VornBlockEntry& entry = Catalog::page();
    expectEntryNames(entry, {"page", "VornPage", "PageBlockView", "VornPageStyle", "Blocks/Page"}, VornBlockTier::site, "file-text");
    EXPECT_EQ(entry.codeUsage, HOST_CODE(VornPage({.route = "/", .title = "Home"}, VornBlockCatalog::pageChildren(3))));
    // Splitting at line breaks makes a failure point at one line and also pins the blank lines
    // around the nested summary.
    EXPECT_EQ(entry.vornUsage.split(u'\n'), (QStringList{"::page[route=/ title=\"Home\"]", "", "::summary", "One source, every target.", "::", "", "::"}));
    // The calls differ in child count on purpose: cards and split use 4 children, while the
    // default and hero pages use 3.
    EXPECT_EQ(exampleLines(entry, 480),
              (QStringList{"The home route (the corpus) | " + entry.codeUsage,
                           "layout=cards | " + HOST_CODE(VornPage({.route = "/pricing", .title = "Pricing", .layout = "cards"}, VornBlockCatalog::pageChildren(4))),
                           "layout=hero (the first child leads) | " +
                               HOST_CODE(VornPage({.route = "/", .title = "Home", .layout = "hero"}, VornBlockCatalog::pageChildren(3))),
                           "layout=split | " + HOST_CODE(VornPage({.route = "/menu", .title = "Menu", .layout = "split"}, VornBlockCatalog::pageChildren(4)))}));
    // The count is held between 0 and 4, so -1 gives no children and 9 gives four.
    for (const auto& [count, size] : {std::pair{-1, 0}, std::pair{0, 0}, std::pair{1, 1}, std::pair{3, 3}, std::pair{4, 4}, std::pair{9, 4}})
        EXPECT_EQ(Catalog::pageChildren(count).size(), std::size_t(size)) << count;
    // Hero keeps the plain column and differs from the default only in leading with a banner.
    // Split divides its children between two columns, so 4 become columns(2, 2). drawsTitle is
    // false in all six rows, whatever the layout.
    expectStateTable(entry, {"layout", "childCount", "leadsWithBanner", "arrangement", "drawsTitle"},
                     {{"default", {"default", "3", "false", "column", "false"}},
                      {"hero", {"hero", "3", "true", "column", "false"}},
                      {"cards", {"cards", "4", "false", "grid(220)", "false"}},
                      {"split", {"split", "4", "false", "columns(2, 2)", "false"}},
                      {"unknown layout degrades", {"default", "3", "false", "column", "false"}},
                      {"empty route", {"default", "0", "false", "column", "false"}}});
    EXPECT_EQ(propLines(entry), (QStringList{"route | QString | " + chip("attribute", "route"),
                                             "title | std::optional<QString> | " + chip("attribute", "title"),
                                             "layout | std::optional<QString> | " + chip("attribute", "layout"),
                                             "children | std::vector<std::function<QWidget*(QWidget*)>> | " + chip("body", "the page's blocks")}));
    EXPECT_EQ(metricWords(entry), (QStringList{"spacing=14 pt", "cardsMinimum=220 pt", "cardsSpacing=12 pt", "splitSpacing=16 pt"}));
    EXPECT_EQ(knobLines(entry), (QStringList{"layout [default|hero|cards|split] default", "children [1|3|4] 3"}));
    const struct {
        QMap<QString, QString> picks;
        // The layout is optional, and two cases look alike but differ: the pick "default" decodes
        // to no layout and prints none, while a missing pick decodes to an empty string and prints
        // .layout = "".
        Catalog::PageKnobProps props;
        QString code;
    } knobCases[] = {
        {{{"layout", "default"}, {"children", "3"}}, {std::nullopt, 3}, entry.codeUsage},
        {{{"layout", "split"}, {"children", "1"}}, {QStringLiteral("split"), 1},
         HOST_CODE(VornPage({.route = "/", .title = "Home", .layout = "split"}, VornBlockCatalog::pageChildren(1)))},
        {{{"layout", "cards"}, {"children", "+4"}}, {QStringLiteral("cards"), 4},
         HOST_CODE(VornPage({.route = "/", .title = "Home", .layout = "cards"}, VornBlockCatalog::pageChildren(4)))},
        {{{"children", "many"}}, {QStringLiteral(""), 3}, HOST_CODE(VornPage({.route = "/", .title = "Home", .layout = ""}, VornBlockCatalog::pageChildren(3)))},
    };
    // The child count is parsed as a number: "+4" gives 4, and "many" is no number and falls back
    // to 3.
    for (const auto& c : knobCases) {
        EXPECT_EQ(Catalog::pageKnobProps(knobs({}, c.picks)), c.props) << c.code.toStdString();
        EXPECT_EQ(Catalog::pageKnobCode(knobs({}, c.picks)), c.code);
    }
    // One child under split: it stands on the left, the right column is empty.
    EXPECT_EQ(VornPageStyle::resolve(QStringLiteral("split"), 1).arrangement(), VornPageStyle::Arrangement::columns(1, 0));
    // State 1 is the hero page. It is built without a parent, so the unique_ptr is its only owner.
    std::unique_ptr<QWidget> hero(entry.states[1].view(nullptr));
    EXPECT_NE(static_cast<VornPage*>(hero.get())->banner(), nullptr);
    // State 5 is the empty route, which has to build without any child.
    std::unique_ptr<QWidget> empty(entry.states[5].view(nullptr));
    EXPECT_TRUE(static_cast<VornPage*>(empty.get())->children().isEmpty());
    grabGalleryPictures(entry, Catalog::pageExampleWidth, false);
}

// Separates two kinds of height: an intrinsic panel is as high as its content, while one with a
// host body stretches to fill its column.
TEST(ContainerCatalog, PanelEntry)
{
    kitTestApp();
    const VornBlockEntry& entry = Catalog::panel();
    expectEntryNames(entry, {"panel", "VornPanel", "PanelBlockView", "VornPanelStyle", "Blocks/Panel"}, VornBlockTier::chrome, "frame");
    EXPECT_EQ(entry.codeUsage, HOST_CODE(VornPanel({.position = "bottom"}, VornBlockCatalog::panelChildren())));
    // The panel's body is itself a block, so the sample has two closing marks, the inner one for
    // the callout and the last for the panel.
    EXPECT_EQ(entry.vornUsage.split(u'\n'), (QStringList{"::panel[position=right resizable=true height=240]", "::callout[type=note title=\"Inspector\"]",
                                                         "The panel's authored chrome draws above the host's own surface.", "::", "::"}));
    // The authored height is printed as the constant panelAuthoredHeight and not as a number, so
    // the text stays the same if the value changes. The state and knob checks pin the value at
    // 140.
    EXPECT_EQ(exampleLines(entry, 420),
              (QStringList{"position=bottom — the band, intrinsic height | " + entry.codeUsage,
                           "position=right resizable=true height=140 | " +
                               HOST_CODE(VornPanel({.position = "right", .resizable = true, .height = VornBlockCatalog::panelAuthoredHeight},
                                                   VornBlockCatalog::panelChildren())),
                           "position=left | " + HOST_CODE(VornPanel({.position = "left"}, VornBlockCatalog::panelChildren())),
                           "With a host body — the panel fills its column | " +
                               HOST_CODE(VornPanel({.position = "right"}, VornBlockCatalog::panelChildren(), VornBlockCatalog::panelHostBody()))}));
    // The two gates differ in outcome as well as in text: the first denies and the second allows.
    // The state table expects the same strings in its last column.
    EXPECT_EQ(Catalog::panelDeniedGate(), "deny classes=desktop min=tablet");
    EXPECT_EQ(Catalog::panelDesktopOnlyGate(), "allow classes=desktop");
    // A height of 0 is treated as no height and stays "intrinsic". Left and right both count as
    // side columns, and fillsColumn is true only in the row with a host body. The gated rows still
    // report their normal layout.
    expectStateTable(entry, {"position", "isSideColumn", "isResizable", "height", "fillsColumn", "isEmpty", "gate"},
                     {{"bottom — the band", {"bottom", "false", "false", "intrinsic", "false", "false", "allow"}},
                      {"right — a side column", {"right", "true", "false", "intrinsic", "false", "false", "allow"}},
                      {"left — a side column", {"left", "true", "false", "intrinsic", "false", "false", "allow"}},
                      {"resizable, height=140", {"right", "true", "true", "140", "false", "false", "allow"}},
                      {"height=0 — no number, the card stays intrinsic", {"bottom", "false", "false", "intrinsic", "false", "false", "allow"}},
                      {"with a host body — the panel fills its column", {"right", "true", "false", "intrinsic", "true", "false", "allow"}},
                      {"gated to desktop — decoded, and still drawn", {"right", "true", "false", "intrinsic", "false", "false", "deny classes=desktop min=tablet"}},
                      {"desktop-only (deprecated alias) — decoded, and still drawn on a desktop",
                       {"bottom", "false", "false", "intrinsic", "false", "false", "allow classes=desktop"}}});
    // hostBody is wiring because markup has no way to supply a widget factory. All the other props
    // come from attributes or the body.
    EXPECT_EQ(propLines(entry), (QStringList{"position | std::optional<QString> | " + chip("attribute", "position"),
                                             "resizable | bool | " + chip("attribute", "resizable"),
                                             "height | std::optional<double> | " + chip("attribute", "height"),
                                             "gate | QString | " + chip("attribute", "classes"),
                                             "children | std::vector<std::function<QWidget*(QWidget*)>> | " + chip("body", "the panel's blocks"),
                                             "hostBody | HostViewFactory | " + chip("wiring", {})}));
    EXPECT_EQ(metricWords(entry), (QStringList{"padding=12 pt", "spacing=10 pt", "cornerRadius=10 pt", "backgroundOpacity=0.6 alpha"}));
    EXPECT_EQ(knobLines(entry), (QStringList{"position [bottom|right|left] bottom", "resizable off", "height off", "host body off"}));
    const struct {
        VornBlockKnobValues values;
        QString position;
        bool resizable;
        std::optional<double> height;
        // A plain flag stands for the factory here. The loop turns it into panelHostBody() or an
        // empty HostViewFactory before comparing.
        bool hostBody;
        QString code;
    } knobCases[] = {
        {knobs({}), "bottom", false, std::nullopt, false, entry.codeUsage},
        {knobs({}, {{"position", "top"}}), "bottom", false, std::nullopt, false, entry.codeUsage},
        {knobs({{"resizable", true}, {"height", true}, {"host body", true}}, {{"position", "left"}}), "left", true, 140, true,
         HOST_CODE(VornPanel({.position = "left", .resizable = true, .height = VornBlockCatalog::panelAuthoredHeight},
                             VornBlockCatalog::panelChildren(), VornBlockCatalog::panelHostBody()))},
    };
    // The props are compared field by field, so a failure names the field. The second case picks
    // "top", which is not an option, and lands on "bottom" like a missing pick.
    for (const auto& c : knobCases) {
        const Catalog::PanelKnobProps props = Catalog::panelKnobProps(c.values);
        EXPECT_EQ(props.position, c.position);
        EXPECT_EQ(props.resizable, c.resizable);
        EXPECT_EQ(props.height, c.height);
        // An empty factory is the expected value when the toggle is off, so "no host body" is a
        // checked result and not just an absent one.
        EXPECT_EQ(props.hostBody, c.hostBody ? Catalog::panelHostBody() : HostViewFactory());
        EXPECT_EQ(Catalog::panelKnobCode(c.values), c.code);
    }
    // Framed at least 200 high: an intrinsic panel stands at the top, one around a host's surface fills
    // the frame, which grows where the surface and the children need more.
    QWidget page;
    auto* column = new QVBoxLayout(&page);
    // State 0 is the intrinsic band and state 5 the panel with a host body. Each view returns a
    // frame with the panel inside, which allows frame and panel heights to be compared.
    QWidget* intrinsic = entry.states[0].view(&page);
    QWidget* filling = entry.states[5].view(&page);
    column->addWidget(intrinsic);
    column->addWidget(filling);
    // The width is fixed first because the column's height is worked out for exactly that width,
    // 420. std::max keeps the fixed height at 1 or more even if the layout reports nothing useful.
    page.setFixedWidth(420);
    page.setFixedHeight(std::max(1, column->totalHeightForWidth(420)));
    page.show();
    // The geometry below is only final once the layout has run.
    Platform::ViewKit::Testing::settleEvents();
    auto* band = intrinsic->findChild<VornPanel*>();
    auto* full = filling->findChild<VornPanel*>();
    // The band's frame stays at the 200 minimum while the band itself is lower and sits at its
    // top, so the rest of the frame is empty.
    EXPECT_EQ(intrinsic->height(), 200);
    EXPECT_EQ(band->y(), 0);
    EXPECT_LT(band->height(), 200);
    EXPECT_GE(filling->height(), 200);
    // Equal heights are the proof of filling. The frame may be higher than 200, so the panel is
    // compared with the frame and not with a number.
    EXPECT_EQ(full->height(), filling->height());
    EXPECT_NE(full->hostBody(), nullptr);
    // Nothing of the children is cut: each child has at least the height its width asks for.
    for (int i = 0; i < full->childCount(); ++i) {
        // The index is used for the layout as well as for the count, so the children layout must
        // hold the panel's children and in that range nothing else.
        QWidget* child = full->childrenLayout()->itemAt(i)->widget();
        // Only children whose height depends on their width are checked, since the others have no
        // such height to compare with.
        if (child->hasHeightForWidth()) EXPECT_GE(child->height(), child->heightForWidth(child->width())) << i;
    }
    grabGalleryPictures(entry, Catalog::panelExampleWidth, false);
}

// Covers how cap, toggle and folded state depend on each other, from the style table through the
// knobs to a live card being opened.
TEST(ContainerCatalog, SidebarEntry)
{
    kitTestApp();
    const VornBlockEntry& entry = Catalog::sidebar();
    expectEntryNames(entry, {"sidebar", "VornSidebar", "SidebarBlockView", "VornSidebarStyle", "Blocks/Sidebar"}, VornBlockTier::chrome, "menu");
    EXPECT_EQ(entry.codeUsage,
              HOST_CODE(VornSidebar({.position = "left", .collapsible = true, .maxWidth = 260}, VornBlockCatalog::sidebarChildren())));
    // The markup gives the width as three slots, "0 72 260", while the call takes one resolved
    // number. The state table below covers results of 260, of 72 and of a zero slot.
    EXPECT_EQ(entry.vornUsage.split(u'\n'),
              (QStringList{"::sidebar[position=left collapsible=true width=\"0 72 260\"]", "::row[icon=folder]", "Docs", "::", "::"}));
    // Collapsible and collapsed are separate fields: the third example folds the card at first
    // paint through isInitiallyCollapsed, which markup has no attribute for.
    EXPECT_EQ(exampleLines(entry, 320),
              (QStringList{"position=left collapsible=true width=260 | " + entry.codeUsage,
                           "position=right — the toggle points at the other edge | " +
                               HOST_CODE(VornSidebar({.position = "right", .collapsible = true, .maxWidth = 260}, VornBlockCatalog::sidebarChildren())),
                           "Collapsed on first paint | " +
                               HOST_CODE(VornSidebar({.position = "left", .collapsible = true, .maxWidth = 260, .isInitiallyCollapsed = true},
                                                     VornBlockCatalog::sidebarChildren())),
                           "Released — no cap at this size class, no toggle | " +
                               HOST_CODE(VornSidebar({.position = "left"}, VornBlockCatalog::sidebarChildren()))}));
    EXPECT_EQ(Catalog::sidebarDeniedGate(), "deny classes=desktop min=tablet");
    // The label names what a click will do, so an open card says "Hide sidebar" and a folded one
    // "Show sidebar". The rows capped at 72 and released are not collapsible and have no label at
    // all.
    expectStateTable(entry, {"position", "maxWidth", "isReleased", "isCollapsible", "isCollapsed", "toggleLabel", "isEmpty", "gate"},
                     {{"left, capped", {"left", "260", "false", "true", "false", "Hide sidebar", "false", "allow"}},
                      {"right, capped", {"right", "260", "false", "true", "false", "Hide sidebar", "false", "allow"}},
                      {"collapsed — the seed, before any click", {"left", "260", "false", "true", "true", "Show sidebar", "false", "allow"}},
                      {"capped by the tablet slot (72 — the rail's number)", {"left", "72", "false", "false", "false", "—", "false", "allow"}},
                      {"released by a ZERO slot", {"left", "released", "true", "false", "false", "—", "false", "allow"}},
                      {"empty column", {"left", "260", "false", "true", "false", "Hide sidebar", "true", "allow"}},
                      {"gated to desktop — decoded, and still drawn",
                       {"left", "260", "false", "true", "false", "Hide sidebar", "false", "deny classes=desktop min=tablet"}}});
    EXPECT_EQ(propLines(entry), (QStringList{"position | std::optional<QString> | " + chip("attribute", "position"),
                                             "collapsible | bool | " + chip("attribute", "collapsible"),
                                             "maxWidth | std::optional<double> | " + chip("attribute", "width"),
                                             "isInitiallyCollapsed | bool | " + chip("wiring", {}),
                                             "gate | QString | " + chip("attribute", "classes"),
                                             "children | std::vector<std::function<QWidget*(QWidget*)>> | " + chip("body", "the column's blocks")}));
    // The animation time is the one metric here given in seconds.
    EXPECT_EQ(metricWords(entry), (QStringList{"padding=12 pt", "spacing=10 pt", "cornerRadius=10 pt", "backgroundOpacity=0.6 alpha",
                                               "collapseAnimationDuration=0.15 s"}));
    EXPECT_EQ(knobLines(entry), (QStringList{"position [left|right] left", "collapsible on", "width [260|72|0 (released)] 260", "collapsed off"}));
    const struct {
        VornBlockKnobValues values;
        // Position, collapsible, width, collapsed. With no values at all the toggles are off,
        // although the panel's own default has collapsible on, so the first case prints a shorter
        // call than codeUsage.
        Catalog::SidebarKnobProps props;
        QString code;
    } knobCases[] = {
        {knobs({}), {"left", false, 260, false}, HOST_CODE(VornSidebar({.position = "left", .maxWidth = 260}, VornBlockCatalog::sidebarChildren()))},
        {knobs({{"collapsible", true}}, {{"position", "Right"}, {"width", "0 (released)"}}), {"left", true, 0, false},
         HOST_CODE(VornSidebar({.position = "left", .collapsible = true, .maxWidth = 0}, VornBlockCatalog::sidebarChildren()))},
        {knobs({{"collapsible", true}, {"collapsed", true}}, {{"position", "right"}, {"width", "72"}}), {"right", true, 72, true},
         HOST_CODE(VornSidebar({.position = "right", .collapsible = true, .maxWidth = 72, .isInitiallyCollapsed = true},
                               VornBlockCatalog::sidebarChildren()))},
        {knobs({{"collapsed", true}}), {"left", false, 260, true},
         HOST_CODE(VornSidebar({.position = "left", .maxWidth = 260, .isInitiallyCollapsed = true}, VornBlockCatalog::sidebarChildren()))},
    };
    // Option words are matched exactly: "Right" with a capital is not an option and becomes
    // "left", while "right" is accepted. The choice "0 (released)" decodes to the number 0.
    for (const auto& c : knobCases) {
        EXPECT_EQ(Catalog::sidebarKnobProps(c.values), c.props) << c.code.toStdString();
        EXPECT_EQ(Catalog::sidebarKnobCode(c.values), c.code);
    }
    // "0 (released)" draws a released card; "collapsed" without "collapsible" leaves the card open.
    std::unique_ptr<QWidget> released(entry.knobs->view(knobs({{"collapsible", true}}, {{"width", "0 (released)"}}), nullptr));
    // The width of 0 from the knob has become a released style by the time the card is built,
    // although the printed call keeps the 0.
    EXPECT_TRUE(released->findChild<VornSidebar*>()->style().isReleased);
    std::unique_ptr<QWidget> open(entry.knobs->view(knobs({{"collapsed", true}}), nullptr));
    // The request to fold is kept in the props and in the printed call, and only the style turns
    // it down.
    EXPECT_FALSE(open->findChild<VornSidebar*>()->style().isCollapsed);
    // Checks the widget as well as the style, since the column could be hidden while the style
    // says it is open.
    EXPECT_FALSE(open->findChild<VornSidebar*>()->childrenColumn()->isHidden());
    // The folded seed opens on a press and says so.
    std::unique_ptr<QWidget> seeded(entry.states[2].view(nullptr));
    // State 2 is the card that starts folded. It sits inside a frame, so the sidebar has to be
    // searched for.
    auto* folded = seeded->findChild<VornSidebar*>();
    // The folded state and the button text are read before the toggle, because toggle() changes
    // both.
    EXPECT_TRUE(folded->isCollapsed());
    EXPECT_EQ(folded->toggleButton()->text(), "Show sidebar");
    // The seed sets only the starting state. From here on the card keeps its own, and its style
    // must follow so that the label changes with it.
    folded->toggle();
    EXPECT_FALSE(folded->isCollapsed());
    EXPECT_EQ(folded->style().toggleLabel, "Hide sidebar");
    grabGalleryPictures(entry, Catalog::sidebarExampleWidth, false);
}

// Covers how the ratio becomes a rail width, and when the back pill is shown, hidden or inert.
TEST(ContainerCatalog, SplitPaneEntry)
{
    kitTestApp();
    const VornBlockEntry& entry = Catalog::splitPane();
    expectEntryNames(entry, {"split-pane", "VornSplitPane", "SplitPaneBlockView", "VornSplitPaneStyle", "Blocks/SplitPane"},
                     VornBlockTier::content, "proportions");
    EXPECT_EQ(entry.codeUsage, HOST_CODE(VornSplitPane({.ratio = "280:1fr"}, VornBlockCatalog::splitPanePlanes())));
    // The sample authors a back label and action, which codeUsage leaves out. The default knob
    // setting has the back control off and prints only the ratio.
    EXPECT_EQ(entry.vornUsage.split(u'\n'),
              (QStringList{"::split-pane[ratio=\"280:1fr\" back-label=Chats back-action=\"/messages\"]", "::pane[side=left]", "The roster.", "::",
                           "::pane[side=right]", "The thread.", "::", "::"}));
    // The first and last examples share the ratio and differ only in the arm. The flowing arm is
    // the default and is not printed.
    EXPECT_EQ(exampleLines(entry, 560),
              (QStringList{"ratio=\"280:1fr\" — the canonical rail | " + entry.codeUsage,
                           "A flex-only ratio falls back to the canonical 280 | " +
                               HOST_CODE(VornSplitPane({.ratio = "1fr:2fr"}, VornBlockCatalog::splitPanePlanes())),
                           "≤767 pt — the back pill leads the thread | " +
                               HOST_CODE(VornSplitPane({.ratio = "280:1fr", .backLabel = "Chats", .backAction = "/messages", .showsBackControl = true,
                                                        .onBack = HostCallback<>([] {})},
                                                       VornBlockCatalog::splitPanePlanes())),
                           "The filling arm — two independent scroll containers (the desktop shell) | " +
                               HOST_CODE(VornSplitPane({.ratio = "280:1fr", .arm = VornSplitPaneArm::filling}, VornBlockCatalog::splitPanePlanes()))}));
    // The left plane is a plain list and the right one has its own type, so the sizes are read in
    // different ways: size() on the left, count() on the right.
    const VornSplitPlanes planes = Catalog::splitPanePlanes();
    EXPECT_EQ(planes.left.size(), 2u);
    EXPECT_EQ(planes.right.count(), 4u);
    QStringList ids;
    for (const auto& child : planes.left) ids << child.id;
    // all() flattens the right plane in drawing order, with "head" first and "composer" last. The
    // joined list therefore fixes the order of all six children.
    for (const auto& child : planes.right.all()) ids << child.id;
    EXPECT_EQ(ids, (QStringList{"maya", "jonas", "head", "them", "me", "composer"}));
    // One full row in the order of the fields named below, from railWidth at index 0 to the child
    // counts at index 8. The other rows are written as changes to it.
    const QStringList base{"280", "true", "flowing", "false", "false", "—", "—", "false", "2 · 4"};
    // Copies the base row and replaces cells by index, so with({{0, "50"}}) is the base with a
    // rail of 50. The indices are not checked and have to stay within 0 to 8.
    const auto with = [&base](std::initializer_list<std::pair<int, QString>> changes) {
        QStringList row = base;
        for (const auto& [index, value] : changes) row[index] = value;
        return row;
    };
    // The rail comes from the number before the colon: "280:1fr" gives 280 and "50:50" gives 50.
    // "1fr:2fr" has no such number, so the rail is the canonical 280 and usesAuthoredRail turns
    // false. Authoring and showing the back control are separate: above 767 the pair is still
    // authored but not shown. An action counts as a route when it is a path such as "/messages",
    // and "closeConversation" is not.
    expectStateTable(entry, {"railWidth", "usesAuthoredRail", "arm", "authorsBackControl", "showsBackControl", "backLabel", "back-action",
                             "isBackActionRoute", "left · right"},
                     {{"the authored 280 rail", base},
                      {"a flex-only ratio — the canonical rail", with({{1, "false"}})},
                      {"the parser's default ratio (\"50:50\") reads as a 50 pt rail", with({{0, "50"}})},
                      {"the back pair, drawn at a narrow width", with({{3, "true"}, {4, "true"}, {5, "Chats"}, {6, "/messages"}, {7, "true"}})},
                      {"the back pair, suppressed above 767 pt (every desktop window)", with({{3, "true"}, {5, "Chats"}, {6, "/messages"}, {7, "true"}})},
                      {"an action with no label — the pill says Back", with({{3, "true"}, {4, "true"}, {5, "Back"}, {6, "closeConversation"}})},
                      {"no back pair", base},
                      {"the filling arm (the desktop shell)", with({{2, "filling"}})},
                      {"two empty planes — what an empty body keeps", with({{8, "0 · 0"}})}});
    // Only the ratio, the back pair and the planes can come from markup. Arm, header, callback and
    // the visibility of the pill are decided by the host.
    EXPECT_EQ(propLines(entry), (QStringList{"ratio | QString | " + chip("attribute", "ratio"),
                                             "backLabel | std::optional<QString> | " + chip("attribute", "back-label"),
                                             "backAction | std::optional<QString> | " + chip("attribute", "back-action"),
                                             "showsBackControl | bool | " + chip("wiring", {}), "arm | VornSplitPaneArm | " + chip("wiring", {}),
                                             "rightHeader | HostViewFactory | " + chip("wiring", {}), "onBack | HostCallback<> | " + chip("wiring", {}),
                                             "planes | VornSplitPlanes | " + chip("body", "the `::pane[side=left|right]` children")}));
    // headerZIndex has no unit, which explains the space at its end.
    EXPECT_EQ(metricWords(entry), (QStringList{"railWidth=280 pt", "paneGutter=10 pt", "backControlMaxWidth=767 pt", "paneRowSpacing=6 pt",
                                               "backChevronSize=13 pt", "backSpacing=4 pt", "backPaddingVertical=2 pt", "headerZIndex=10 "}));
    EXPECT_EQ(knobLines(entry), (QStringList{"ratio [280:1fr|320:2fr|1fr:2fr] 280:1fr", "back control off", "filling arm off"}));
    const struct {
        VornBlockKnobValues values;
        // Empty braces stand for the defaults, ratio "280:1fr", no back control and the flowing
        // arm. The pick "50:50" is not among the knob's options and gives the same result,
        // although the style itself accepts such a ratio.
        Catalog::SplitPaneKnobProps props;
        QString code;
    } knobCases[] = {
        {knobs({}), {}, entry.codeUsage},
        {knobs({}, {{"ratio", "50:50"}}), {}, entry.codeUsage},
        {knobs({}, {{"ratio", "320:2fr"}}), {"320:2fr", false, VornSplitPaneArm::flowing},
         HOST_CODE(VornSplitPane({.ratio = "320:2fr"}, VornBlockCatalog::splitPanePlanes()))},
        {knobs({{"back control", true}, {"filling arm", true}}), {"280:1fr", true, VornSplitPaneArm::filling},
         HOST_CODE(VornSplitPane({.ratio = "280:1fr", .backLabel = "Chats", .backAction = "/messages", .showsBackControl = true,
                                  .arm = VornSplitPaneArm::filling},
                                 VornBlockCatalog::splitPanePlanes()))},
    };
    // Turning on the back control adds label, action and visibility to the call together, so one
    // toggle changes three printed fields.
    for (const auto& c : knobCases) {
        EXPECT_EQ(Catalog::splitPaneKnobProps(c.values), c.props) << c.code.toStdString();
        EXPECT_EQ(Catalog::splitPaneKnobCode(c.values), c.code);
    }
    // Back control and filling arm both on: the pane fills and draws no pill.
    std::unique_ptr<QWidget> both(entry.knobs->view(knobs({{"back control", true}, {"filling arm", true}}), nullptr));
    // The knob view wraps the pane in a frame, so the pane is found by type.
    auto* pane = both->findChild<VornSplitPane*>();
    EXPECT_EQ(pane->style().arm, VornSplitPaneArm::filling);
    // The arm wins over the toggle: the props still ask for a back control, but no pill is created
    // and backPill() is null.
    EXPECT_EQ(pane->backPill(), nullptr);
    // The back pill: pressable with an action, inert without one.
    std::unique_ptr<QWidget> pressable(entry.states[3].view(nullptr));
    // ASSERT stops the test here if the pill is absent, because the next line calls a method on
    // it.
    ASSERT_NE(pressable->findChild<VornSplitPane*>()->backPill(), nullptr);
    EXPECT_TRUE(pressable->findChild<VornSplitPane*>()->backPill()->isPressable());
    // State 5 has a pill without an authored label. It still draws and says "Back", so the pill
    // exists while a press does nothing.
    std::unique_ptr<QWidget> inert(entry.states[5].view(nullptr));
    ASSERT_NE(inert->findChild<VornSplitPane*>()->backPill(), nullptr);
    EXPECT_FALSE(inert->findChild<VornSplitPane*>()->backPill()->isPressable());
    // State 4 has the same label and action as state 3 but is not shown, so the pill is missing
    // altogether and not just disabled.
    std::unique_ptr<QWidget> suppressed(entry.states[4].view(nullptr));
    EXPECT_EQ(suppressed->findChild<VornSplitPane*>()->backPill(), nullptr);
    grabGalleryPictures(entry, Catalog::splitPaneExampleWidth, false);
}

} // namespace

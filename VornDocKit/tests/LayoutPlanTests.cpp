/*
 * Checks the layout choices VornDocLayoutPlan makes for a size class, with no widget involved:
 * shell layout, tab icon, content column, split weights and the text outline of a block tree. The
 * first two tests ask for one choice at a time, mostly from small tables of inputs and results.
 * The last builds blocks by hand and compares the outline line by line, where many of the same
 * choices show up as words.
 */
#include "VornDocKit/Renderer/VornDocLayoutPlan.h"

#include <gtest/gtest.h>

using namespace VornDocKit;
using VorndocRender::NativeBlock;
namespace block = VorndocRender::block;
using Size = VornDocSizeClass;

namespace {

// Takes its values in the order mobile, tablet, desktop. All three have the same type, so swapped
// arguments still compile and merely change which class gets which number.
VorndocRender::NativePerClassU32 perClass(std::uint32_t mobile, std::uint32_t tablet, std::uint32_t desktop)
{
    VorndocRender::NativePerClassU32 values;
    values.mobile = mobile;
    values.tablet = tablet;
    values.desktop = desktop;
    return values;
}

// Leaving unread out and passing 0 are different payloads, yet describe prints neither: both give
// a row line without an unread word.
NativeBlock row(QString title, std::optional<std::uint32_t> unread = std::nullopt)
{
    block::Row payload;
    payload.title = std::move(title);
    payload.unreadCount = unread;
    return NativeBlock(std::move(payload));
}

TEST(LayoutPlan, ShellLayoutAndTabIcons)
{
    VorndocRender::NativeAdaptiveLayout adaptive;
    // An override counts as missing when it is blank after trimming, so mobile falls back to the
    // authored stack. One that is not blank is returned untouched, which is why the tablet result
    // keeps its outer spaces.
    adaptive.mobile = QStringLiteral("  \n");
    adaptive.tablet = QStringLiteral(" split ");
    adaptive.desktop = QStringLiteral("sidebar-main");
    const QString authored = QStringLiteral("stack");
    EXPECT_EQ(VornDocLayoutPlan::shellLayout(authored, adaptive, Size::mobile), "stack");
    EXPECT_EQ(VornDocLayoutPlan::shellLayout(authored, adaptive, Size::tablet), " split ");
    EXPECT_EQ(VornDocLayoutPlan::shellLayout(authored, adaptive, Size::desktop), "sidebar-main");
    EXPECT_EQ(VornDocLayoutPlan::shellLayout(authored, std::nullopt, Size::desktop), "stack");

    // A non-blank icon wins over the role and is returned trimmed. A blank or absent icon gives
    // way to the role, where search matches whatever its case or outer blanks, while settings
    // yields no icon.
    const struct {
        std::optional<QString> icon, role, token;
    } icons[] = {
        {QStringLiteral(" inbox "), QStringLiteral("search"), QStringLiteral("inbox")},
        {QStringLiteral("   "), QStringLiteral(" SeArCh \n"), QStringLiteral("search")},
        {QStringLiteral("   "), std::nullopt, std::nullopt},
        {std::nullopt, QStringLiteral("settings"), std::nullopt},
        {std::nullopt, std::nullopt, std::nullopt},
    };
    for (const auto& row : icons)
        EXPECT_EQ(VornDocLayoutPlan::tabBarIconToken(row.icon, row.role), row.token) << row.icon.value_or("-").toStdString();

    VorndocRender::NativeTabBarItem item;
    item.id = QStringLiteral("find");
    item.label = QStringLiteral("Find");
    item.role = QStringLiteral(" Search ");
    item.unread = true;
    const VornDocTabItemPlan plan = VornDocLayoutPlan::tabItem(item);
    // The role is trimmed and compared without case to decide isSearch, but the descriptor prints
    // it exactly as authored, spaces included.
    EXPECT_TRUE(plan.isSearch());
    EXPECT_EQ(plan.descriptor(), "find[role= Search ][unread]");
    EXPECT_EQ((VornDocTabItemPlan{QStringLiteral("inbox"), {}, {}, {}, true}).descriptor(), "inbox[unread]");
    // The whole word has to match; a role that merely begins with search does not count.
    EXPECT_FALSE((VornDocTabItemPlan{QStringLiteral("x"), {}, {}, QStringLiteral("searching"), false}).isSearch());
}

TEST(LayoutPlan, ContentColumnsAndSplitPaneWeights)
{
    // A width of 0 means no cap, so mobile is released even when centring is asked for, while
    // desktop is capped at 720.
    const auto widths = perClass(0, 600, 720);
    EXPECT_EQ(VornDocLayoutPlan::contentColumn(widths, QStringLiteral("center"), Size::mobile).descriptor(), "released");
    EXPECT_EQ(VornDocLayoutPlan::contentColumn(widths, QStringLiteral(" Center\n"), Size::desktop).descriptor(),
              "720/center");
    // An alignment of right is treated like a missing one and gives leading; center is recognised
    // in spite of case and outer blanks.
    EXPECT_EQ(VornDocLayoutPlan::contentColumn(widths, QStringLiteral("right"), Size::tablet).descriptor(), "600/leading");
    EXPECT_EQ(VornDocLayoutPlan::contentColumn(widths, std::nullopt, Size::tablet).descriptor(), "600/leading");
    EXPECT_EQ(VornDocLayoutPlan::contentColumn(std::nullopt, QStringLiteral("center"), Size::desktop),
              VornDocContentColumn::released());
    EXPECT_TRUE(VornDocLayoutPlan::contentColumn(widths, std::nullopt, Size::tablet).isCapped());

    // Colon, slash and hyphen all separate the weights, and empty pieces are dropped, so -2:3
    // gives 2 and 3, not a negative weight. A third piece is ignored. A lone number between 0 and
    // 1 is the left share and the right takes the rest, as 0.3 leaves 0.7; 1.5, a zero weight or a
    // non-number such as 1fr falls back to 1:1. Spaces and tabs around a number are tolerated, a
    // line break is not.
    const struct {
        std::optional<QString> ratio;
        double left, right;
    } ratios[] = {
        {QStringLiteral("280:1fr"), 1, 1},   {QStringLiteral("2:1"), 2, 1},     {QStringLiteral("0.3"), 0.3, 0.7},
        {QStringLiteral("0:1"), 1, 1},       {QStringLiteral("1.5"), 1, 1},     {std::nullopt, 1, 1},
        {QStringLiteral("0.25"), 0.25, 0.75}, {QStringLiteral("-2:3"), 2, 3},    {QStringLiteral(" 3 / 1 /9"), 3, 1},
        {QStringLiteral("::"), 1, 1},        {QStringLiteral("\t2\t-\t5"), 2, 5}, {QStringLiteral("2\n:1"), 1, 1},
    };
    for (const auto& row : ratios) {
        const auto [left, right] = VornDocLayoutPlan::splitPaneWeights(row.ratio);
        EXPECT_DOUBLE_EQ(left, row.left) << row.ratio.value_or("-").toStdString();
        EXPECT_DOUBLE_EQ(right, row.right) << row.ratio.value_or("-").toStdString();
    }
}

TEST(LayoutPlan, DescribeWritesOneLinePerPlannedBlock)
{
    // The worked example: an app shell holding a sidebar that holds one row with 3 unread.
    block::Sidebar sidebar;
    sidebar.position = QStringLiteral("left");
    sidebar.children = {row(QStringLiteral("Inbox"), 3)};
    block::AppShell shell;
    shell.layout = QStringLiteral("sidebar-main-panel");
    shell.children = {NativeBlock(sidebar)};
    EXPECT_EQ(VornDocLayoutPlan::describe({NativeBlock(shell)}, Size::desktop),
              "size-class desktop\napp-shell layout=sidebar-main-panel\n  sidebar left width=auto gate=allow\n"
              "    row Inbox unread=3");
    // The size-class line is written even for no blocks, and no line break follows the last line.
    EXPECT_EQ(VornDocLayoutPlan::describe({}, Size::mobile), "size-class mobile");

    block::Row full;
    full.title = QStringLiteral("Mail");
    // Present but empty, unlike an unset avatar; it still adds no word to the row's line.
    full.avatar = QString();
    full.rtime = QStringLiteral("9:41");
    // Counts this large are printed as 99+, not in full.
    full.unreadCount = 250;
    full.actions.resize(2);
    block::Toolbar titled;
    // An empty title and a missing one stay apart in the outline: this prints title= with nothing
    // after it, while a toolbar with neither title nor source prints a dash.
    titled.title = QString();
    block::Toolbar sourced;
    sourced.titleSource = QStringLiteral("docs");
    block::Features features;
    features.cols = perClass(1, 2, 3);
    block::ProductGrid grid;
    block::Gallery gallery;
    gallery.columns = perClass(2, 3, 4);
    block::TabBar bar;
    bar.items.resize(2);
    bar.items[0].id = QStringLiteral("inbox");
    bar.items[0].unread = true;
    bar.items[1].id = QStringLiteral("search");
    bar.items[1].role = QStringLiteral("search");
    block::Panel panel;
    panel.position = QStringLiteral("bottom");
    panel.desktopOnly = true;
    // The outline is made for tablet, so a gate that lists just desktop denies the panel, which
    // still gets its line. The class name is printed trimmed and in lower case.
    panel.gate.classes = {QStringLiteral(" Desktop ")};
    block::TabContent tab;
    tab.tab = QStringLiteral("inbox");
    // Tablet's 0 releases the column here, whatever the desktop width and the alignment say.
    tab.width = perClass(0, 0, 720);
    tab.align = QStringLiteral("center");
    tab.children = {row(QStringLiteral("in tab"), 0)};
    block::Drawer drawer;
    drawer.name = QStringLiteral("nav");
    drawer.width = perClass(200, 240, 280);
    // The minimum includes the class it names, so a tablet passes this gate.
    drawer.gate.minClass = QStringLiteral("tablet");
    block::SplitPane split;
    split.ratio = QStringLiteral("0.3");
    split.left = {row(QStringLiteral("left"))};
    split.right = {row(QStringLiteral("right"))};
    block::Page page;
    page.route = QStringLiteral("/home");
    page.children = {NativeBlock(split)};
    // Children of a kind that is not planned never appear.
    block::Columns columns;
    block::SectionContainer section;
    section.children = {NativeBlock(columns)};

    const std::vector<NativeBlock> blocks = {
        NativeBlock(full),    NativeBlock(titled), NativeBlock(sourced), NativeBlock(block::Toolbar{}),
        NativeBlock(features), NativeBlock(grid),  NativeBlock(gallery), NativeBlock(bar),
        NativeBlock(panel),   NativeBlock(tab),    NativeBlock(drawer),  NativeBlock(page),
        NativeBlock(section),
    };
    // Tablet picks the middle number of each perClass triple: 2 feature columns, 3 gallery columns
    // and a drawer 240 wide. Lines follow the order of blocks, and each nesting level adds two
    // spaces.
    EXPECT_EQ(VornDocLayoutPlan::describe(blocks, Size::tablet).split(u'\n'),
              (QStringList{
                  "size-class tablet",
                  "row Mail rtime=9:41 unread=99+ actions=2",
                  "toolbar title=",
                  "toolbar title=$docs",
                  "toolbar title=-",
                  "features cols=2",
                  "product-grid cols=auto",
                  "gallery columns=3",
                  "tab-bar active=- items=inbox[unread],search[role=search]",
                  "panel bottom gate=deny classes=desktop legacy-desktop-only=true",
                  "tab-content inbox column=released gate=allow",
                  "  row in tab",
                  "drawer nav width=240 gate=allow min=tablet",
                  "page /home",
                  "  split-pane ratio=0.3:0.7",
                  "    row left",
                  "    row right",
                  "section",
              }));
    split.ratio = QStringLiteral("2:1");
    EXPECT_EQ(VornDocLayoutPlan::describe({NativeBlock(split)}, Size::mobile).split(u'\n').at(1),
              "split-pane ratio=2.0:1.0");
}

} // namespace

/*
 * Checks the app shell from its layout decision up to whole documents. VornAppShellStyle::resolve
 * turns a layout word and flags into an arrangement, VornAppShell places ready-made widgets by
 * that style, and AppShellBlockView sorts parsed blocks into columns and feeds both. The helpers
 * build a window at a known size, put the environment and host values on it before anything is
 * drawn, and settle events before geometry is read. The animation clock and the navigator are
 * shared between tests, so a test that touches either one undoes its change.
 */
#include "KitDocumentWindow.h"
#include "Platform/ViewKit/AnimationClock.h"
#include "VornDocKit/Blocks/AppShell/AppShellBlockView.h"
#include "VornDocKit/Blocks/AppShell/TabBarAssemblyView.h"
#include "VornDocKit/Blocks/AppShell/VornAppShell.h"
#include "VornDocKit/Blocks/AppShell/VornAppShellCatalog.h"
#include "VornDocKit/Blocks/CommandPalette/VornCommandPalette.h"
#include "VornDocKit/Primitives/VornDocNavigator.h"
#include "CatalogChecks.h"
#include "GalleryPictures.h"
#include "VornDocKit/Blocks/Board/TaskBoardBlockViews.h"
#include "VornDocKit/Blocks/Board/VornDocMacEncodings.h"
#include "VornDocKit/Blocks/DropdownSelect/VornDropdownSelect.h"
#include "VornDocKit/Blocks/Sidebar/SidebarBlockView.h"
#include "VornDocKit/Renderer/BlockDispatcher.h"
#include "VornDocKit/Blocks/Modal/VornOverlayChild.h"
#include "VornDocKit/VornDocEnvironment.h"
#include "VornDocKit/VornDocIconResolver.h"
#include "VornDocKit/Blocks/Toolbar/MacToolbarBar.h"
#include "VornDocKit/Chrome/VornDocChromeMetrics.h"
#include "VornDocKit/Primitives/VornDocCappedColumn.h"

#include <QGraphicsDropShadowEffect>
#include <QScrollArea>
#include <QTabBar>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QSplitter>
#include <QTest>
#include <gtest/gtest.h>

using namespace VornDocKit;

namespace {

using Arrangement = VornAppShellStyle::Arrangement;
using Slot = VornAppShellSlot;

// Three outcomes run through the table. The exact sidebar-main-panel word with the Mac flag gives
// the band, another word without a regular width gives the compact stack, and the remaining rows
// give a split view. That split view has an inspector just where the word is exact, a panel exists
// and the panel is presented.
TEST(AppShellStyle, ResolvePicksTheArrangementAndThePublishedWord)
{
    const QString smp = QStringLiteral("sidebar-main-panel");
    struct {
        // Filled by position: layout, adaptive word, sidebar, panel, regular width, Mac shell,
        // railed, presented. Short rows lean on the defaults. {smp, {}, false, true} ends in a
        // split view with an inspector, so left alone the width is regular, the Mac shell is off
        // and the panel is presented.
        VornAppShellStyle::Inputs inputs;
        Arrangement arrangement;
        // The word handed down to the drawn blocks. It is the authored layout as written, a
        // leading space included, except for adaptive, where the chosen word replaces it:
        // "adaptive" with "rail" publishes "rail".
        QString published;
        bool isSidebarMainPanel;
    } const cases[] = {
        {{smp, {}, true, true, true, true, false, true}, Arrangement::macBand(false), smp, true},
        {{smp, {}, true, true, true, true, true, true}, Arrangement::macBand(true), smp, true},
        // The Mac band does not ask for a regular width.
        {{smp, {}, true, true, false, true, false, true}, Arrangement::macBand(false), smp, true},
        {{smp, {}, true, true, false, true, true, true}, Arrangement::macBand(true), smp, true},
        {{"tabs", {}, true, true, true, true, false, true}, Arrangement::splitView(false), "tabs", false},
        {{"tabs", {}, true, true, false, true, false, true}, Arrangement::compactStack(), "tabs", false},
        {{smp, {}, false, true}, Arrangement::splitView(true), smp, true},
        {{smp, {}, false, true, true, false, false, false}, Arrangement::splitView(false), smp, true},
        {{smp, {}, false, false}, Arrangement::splitView(false), smp, true},
        {{"adaptive", QStringLiteral("rail"), true}, Arrangement::splitView(false), "rail", false},
        // Only the exact word: another case is any other layout.
        {{"Sidebar-Main-Panel", {}, true, true, true, true, false, true}, Arrangement::splitView(false), "Sidebar-Main-Panel", false},
        {{" sidebar-main-panel", {}, true, true, false, true}, Arrangement::compactStack(), " sidebar-main-panel", false},
    };
    for (const auto& c : cases) {
        const VornAppShellStyle style = VornAppShellStyle::resolve(c.inputs);
        // The layout text is streamed because the rows have no names. Several rows share one
        // layout word, so a failure may need the two printed values as well to find its row.
        EXPECT_EQ(style.arrangement, c.arrangement) << c.inputs.layout.toStdString();
        EXPECT_EQ(style.resolvedLayout, c.published);
        EXPECT_EQ(style.isSidebarMainPanel, c.isSidebarMainPanel);
        // This flag and the two below must come back as they went in, even where the arrangement
        // ignores them. Later steps read them from the style and not from the inputs.
        EXPECT_EQ(style.hasSidebar, c.inputs.hasSidebar);
        EXPECT_EQ(style.hasPanel, c.inputs.hasPanel);
        EXPECT_EQ(style.panelPresented, c.inputs.panelPresented);
    }
    // The presented flag is kept as given, even without a panel.
    EXPECT_TRUE(VornAppShellStyle::resolve({"tabs", {}, false, false, true, false, false, true}).resolvedDrawerFrame().hitTestable);
    // A panel that exists but is not presented gets a drawer frame of width 0 that takes no input,
    // so a closed drawer cannot swallow clicks meant for the main column.
    EXPECT_EQ(VornAppShellStyle::resolve({smp, {}, true, true, true, false, false, false}).resolvedDrawerFrame(),
              (VornAppShellStyle::DrawerFrame{0, false}));
    // With nothing but the layout given, the frame is still 360 wide and hit-testable. It follows
    // the presented flag, which defaults to true, and not whether there is a panel.
    EXPECT_EQ(VornAppShellStyle::resolve({smp}).resolvedDrawerFrame(), (VornAppShellStyle::DrawerFrame{360, true}));
}

// Covers the pure arithmetic behind the drawer and the compact stack with no widgets at all, so no
// application object is needed here.
TEST(AppShellStyle, DrawerWidthsAndCompactOrder)
{
    struct {
        bool resizable;
        // Empty until the reader has dragged the edge. An absent width falls back to 360 whether
        // or not the drawer is resizable.
        std::optional<double> resized;
        // A resizable drawer is held between 300 and 520: 250 is raised to 300, 700 is cut to 520,
        // and both bounds are kept as they are. A fixed drawer ignores a stored width, so 410
        // still yields 360.
        double width;
    } const widths[] = {{true, 250, 300}, {true, 300, 300}, {true, 700, 520}, {true, 410, 410}, {true, 520, 520},
                        {false, 410, 360}, {false, std::nullopt, 360}, {true, std::nullopt, 360}};
    // An absent width is printed as -1 in a failure, which no row uses as a real width.
    for (const auto& w : widths) EXPECT_EQ(VornAppShellStyle::drawerWidth(w.resizable, w.resized), w.width) << w.resized.value_or(-1);
    struct {
        // The drawer sits on the trailing side, so moving its edge left widens it: width is start
        // minus translation, then clamped. 360 with -100 gives 460, 360 with -300 would give 660
        // and stops at 520, and 360 with 100 would give 260 and stops at 300.
        double start, translation, width;
    } const drags[] = {{360, -100, 460}, {360, -300, 520}, {360, 100, 300}, {460, 50, 410}, {360, 0, 360}};
    for (const auto& d : drags) EXPECT_EQ(VornAppShellStyle::resizeWidth(d.start, d.translation), d.width) << d.translation;
    // The frame passes an open width through unchanged, and closed it drops to 0 whatever width
    // was asked for. The remembered width is therefore not lost by closing, since the caller still
    // holds it.
    EXPECT_EQ(VornAppShellStyle::drawerFrame(true, 420), (VornAppShellStyle::DrawerFrame{420, true}));
    EXPECT_EQ(VornAppShellStyle::drawerFrame(false, 420), (VornAppShellStyle::DrawerFrame{0, false}));

    // The result lists positions in the input, not slots. The order is toolbar, tabs, sidebar,
    // content, and equal slots keep their source order: toolbar at 1, tabs at 3, sidebar at 2,
    // then the contents at 0 and 4.
    EXPECT_EQ(VornAppShellStyle::compactOrder({Slot::content, Slot::toolbar, Slot::sidebar, Slot::tabs, Slot::content}),
              (QList<int>{1, 3, 2, 0, 4}));
    // Checks the stability of the sort on its own. An unstable sort could return 3 before 1 and
    // swap two sidebars the author wrote in a set order.
    EXPECT_EQ(VornAppShellStyle::compactOrder({Slot::content, Slot::sidebar, Slot::content, Slot::sidebar}), (QList<int>{1, 3, 0, 2}));
    EXPECT_TRUE(VornAppShellStyle::compactOrder({}).isEmpty());
    // Runs one step past both ends of the range. Raw values 0 to 3 must make the round trip
    // through a slot and back, while -1 and 4 must give no slot instead of a wrong one.
    for (int raw = -1; raw <= 4; ++raw) {
        const auto slot = VornAppShellSlots::fromRaw(raw);
        EXPECT_EQ(slot.has_value(), raw >= 0 && raw <= 3) << raw;
        if (slot) EXPECT_EQ(VornAppShellSlots::rawValue(*slot), raw);
    }
}

// A coloured block standing for an already drawn column.
QWidget* piece(const QString& name, QColor colour)
{
    // Comes before the label because Qt cannot construct a widget without an application object.
    // Tests that start by making a piece rely on this call.
    kitTestApp();
    auto* label = new QLabel(name);
    // The name doubles as the object name, so a piece can be told apart in the widget tree as well
    // as in a grabbed picture.
    label->setObjectName(name);
    label->setAlignment(Qt::AlignCenter);
    // The colour was taken by value, so thinning it here leaves the caller's colour alone.
    colour.setAlphaF(0.25);
    // A plain label does not paint its window colour by itself. Without this flag the palette set
    // below would have no visible effect in the pictures.
    label->setAutoFillBackground(true);
    QPalette palette = label->palette();
    palette.setColor(QPalette::Window, colour);
    label->setPalette(palette);
    label->setMinimumSize(40, 40);
    // The label is returned without a parent. Whoever receives it must adopt it, which the shell
    // does for the pieces put into its props.
    return label;
}

// Sidebar, panel, regular width and Mac shell are all set, so the result is the Mac band in each
// case and the two arguments vary just the rail and the open drawer.
VornAppShellStyle bandStyle(bool railed, bool presented = true)
{
    return VornAppShellStyle::resolve({VornAppShellStyle::sidebarMainPanel, {}, true, true, true, true, railed, presented});
}

// Holds a bare VornAppShell at an exact size, with no parser or block view in between, so the
// geometry expected by the tests can be worked out from the props.
struct ShellWindow {
    explicit ShellWindow(VornAppShell::Props props, QSize size = {900, 400})
    {
        kitTestApp();
        window = std::make_unique<QWidget>();
        window->resize(size);
        // The window becomes the shell's parent and deletes it, which is why the member below is a
        // plain pointer and must not be deleted or used after the window has gone.
        shell = new VornAppShell(std::move(props), window.get());
        // There is no layout in the window, so the shell has to be given its rectangle by hand. A
        // later resize of the window alone would not reach it.
        shell->setGeometry(QRect(QPoint(), size));
        window->show();
        // Layout and show events are queued by Qt. Reading geometry before they have run would
        // give sizes from before the first layout.
        Platform::ViewKit::Testing::settleEvents();
    }
    std::unique_ptr<QWidget> window;
    VornAppShell* shell;
};

// Replaces the shared animation clock for one scope, so that time passes just when a test calls
// advance. Declare it ahead of the window: locals are destroyed in reverse, and the window then
// goes while the manual clock is still installed.
class ManualClockScope {
public:
    ManualClockScope() : clock(std::make_shared<Platform::ViewKit::ManualClock>()) { Platform::ViewKit::AnimationClock::install(clock); }
    // Puts the clock setting back to none, even when an ASSERT leaves the test early. Otherwise
    // animations in later tests would wait on a clock that nobody advances.
    ~ManualClockScope() { Platform::ViewKit::AnimationClock::install(nullptr); }
    std::shared_ptr<Platform::ViewKit::ManualClock> clock;
};

// The wide band: sidebar, main, and the drawer as the last column; the main column narrows as it opens
// (over 0.2 s), and closed the drawer is 0 wide, takes no input and casts no shadow.
TEST(AppShellView, TheWideBandOpensItsDrawerAsAColumn)
{
    ManualClockScope scope;
    auto* sidebar = piece("sidebar", Qt::blue);
    sidebar->setFixedWidth(240);
    // The sidebar is fixed at 240 and the drawer asks for 360, which leaves 900 - 240 - 360 = 300
    // for the main column.
    ShellWindow w({sidebar, piece("main", Qt::gray), piece("drawer", Qt::magenta), {}, bandStyle(false), true, 360, 0});
    VornAppShell* shell = w.shell;
    ASSERT_NE(shell->drawer(), nullptr);
    EXPECT_EQ(shell->sidebar()->geometry(), QRect(0, 0, 240, 400));
    EXPECT_EQ(shell->main()->geometry(), QRect(240, 0, 900 - 240 - 360, 400));
    EXPECT_EQ(shell->drawer()->geometry(), QRect(900 - 360, 0, 360, 400));
    // As a column the drawer has neither a shadow effect nor shadow opacity. Both appear once it
    // lies over the main column instead.
    EXPECT_EQ(shell->drawer()->graphicsEffect(), nullptr);
    EXPECT_EQ(shell->drawer()->shadowOpacity(), 0);
    EXPECT_EQ(VornDocEnvironment::of(shell->main()).shellLayout, QStringLiteral("sidebar-main-panel"));
    // The layout word is published downwards from the shell. Its window must stay without one, or
    // blocks beside the shell would believe they are inside it.
    EXPECT_EQ(VornDocEnvironment::of(w.window.get()).shellLayout, QString());
    grabOnSchemeGround(*w.window, "vorndockit-app-shell", "view-band-wide");

    shell->setPanelPresented(false);
    // The animation has to be running before the clock moves, otherwise the advance below would be
    // spent on nothing.
    EXPECT_TRUE(shell->drawer()->isAnimating());
    scope.clock->advance(0.1);
    // After 0.1 of the 0.2 seconds the width is half of 360. Advancing the clock does not lay
    // anything out at once, so events are run until the width arrives, for up to five seconds.
    EXPECT_TRUE(QTest::qWaitFor([&] { return shell->drawer()->width() == 180; }, 5000)) << shell->drawer()->width();
    // Input is cut off while the drawer is still 180 wide, not when it reaches 0, so a click
    // during closing cannot land on a panel that is on its way out.
    EXPECT_TRUE(shell->drawer()->testAttribute(Qt::WA_TransparentForMouseEvents));
    scope.clock->advance(0.1);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !shell->drawer()->isAnimating(); }, 5000));
    Platform::ViewKit::Testing::settleEvents();
    // With the drawer at 0 the main column takes over its whole share: 900 - 240 = 660.
    EXPECT_EQ(shell->drawer()->width(), 0);
    EXPECT_EQ(shell->main()->width(), 900 - 240);
    EXPECT_EQ(shell->style().resolvedDrawerFrame(), (VornAppShellStyle::DrawerFrame{0, false}));
    grabOnSchemeGround(*w.window, "vorndockit-app-shell", "view-band-drawer-closed");

    shell->setPanelPresented(true);
    scope.clock->advance(0.05);
    EXPECT_TRUE(QTest::qWaitFor([&] { return shell->drawer()->width() > 0; }, 5000));
    // A quarter of the way through, the width must lie between 0 and 180. The bounds are loose on
    // purpose of the curve: they hold without fixing which easing is used.
    EXPECT_LT(shell->drawer()->width(), 360 / 2);
    scope.clock->advance(0.15);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !shell->drawer()->isAnimating(); }, 5000));
    EXPECT_EQ(shell->drawer()->width(), 360);
    EXPECT_FALSE(shell->drawer()->testAttribute(Qt::WA_TransparentForMouseEvents));
    // A new width (a drag of the edge) lands at once.
    shell->setDrawerWidth(460);
    Platform::ViewKit::Testing::settleEvents();
    // No clock advance comes between the new width and this check. Under the manual clock an
    // animated change would still show 360, so reaching 460 shows that the width was set directly.
    EXPECT_EQ(shell->drawer()->width(), 460);
    // The drawer's content follows the same width; if it stayed at 360, a strip of the wider
    // drawer would be left bare.
    EXPECT_EQ(shell->drawer()->content()->width(), 460);
    EXPECT_EQ(shell->main()->width(), 900 - 240 - 460);
}

// Railed, the drawer lies over the main column's trailing edge with its shadow and takes no width.
TEST(AppShellView, TheRailedBandOverlaysItsDrawer)
{
    auto* rail = piece("rail", Qt::blue);
    rail->setFixedWidth(68);
    ShellWindow w({rail, piece("main", Qt::gray), piece("drawer", Qt::magenta), {}, bandStyle(true), true, 400, 0}, {1023, 400});
    VornAppShell* shell = w.shell;
    ASSERT_NE(shell->drawer(), nullptr);
    // The main column runs to the window's edge, 1023 - 68 = 955 wide, although a 400 drawer is
    // open over it from x = 623.
    EXPECT_EQ(shell->main()->geometry(), QRect(68, 0, 1023 - 68, 400));
    EXPECT_EQ(shell->drawer()->geometry(), QRect(1023 - 400, 0, 400, 400));
    auto* shadow = qobject_cast<QGraphicsDropShadowEffect*>(shell->drawer()->graphicsEffect());
    ASSERT_NE(shadow, nullptr);
    EXPECT_EQ(shadow->blurRadius(), 24);
    EXPECT_EQ(shadow->offset(), QPointF(0, 12));
    // An opacity of 0.25 in Qt's 0 to 255 scale is 63.75, which rounds to 64.
    EXPECT_EQ(shadow->color().alpha(), 64);
    grabOnSchemeGround(*w.window, "vorndockit-app-shell", "view-band-railed");
    shell->setPanelPresented(false);
    Platform::ViewKit::Testing::settleEvents();
    // No manual clock is installed here, so closing runs in real time and the test waits for its
    // end instead of stepping it.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !shell->drawer()->isAnimating(); }, 5000));
    EXPECT_EQ(shell->drawer()->width(), 0);
    // The effect is removed once the drawer is closed, not just made invisible, so nothing is left
    // to be rendered around a drawer of width 0.
    EXPECT_EQ(shell->drawer()->graphicsEffect(), nullptr);
    EXPECT_EQ(shell->main()->width(), 1023 - 68);
}

TEST(AppShellView, ABandWithoutPanelOrSidebar)
{
    // The style claims both a sidebar and a panel, but the widgets are null. The shell must go by
    // the widgets: no drawer is made and no space is kept, so the main column gets all 900.
    ShellWindow w({nullptr, piece("main", Qt::gray), nullptr, {}, bandStyle(false), true, 360, 0});
    EXPECT_EQ(w.shell->drawer(), nullptr);
    EXPECT_EQ(w.shell->main()->geometry(), QRect(0, 0, 900, 400));
}

// The split view: a sidebar column of 180 to 240, the detail column with the 360 inspector after a
// divider, 320 high at least.
TEST(AppShellView, TheSplitViewAndItsInspector)
{
    const VornAppShellStyle inspecting = VornAppShellStyle::resolve({VornAppShellStyle::sidebarMainPanel, {}, true, true});
    // Stops here if the style has no inspector, since the geometry checks that follow would then
    // fail for a reason that has nothing to do with the shell.
    ASSERT_TRUE(inspecting.arrangement.hasInspector);
    ShellWindow w({piece("sidebar", Qt::blue), piece("main", Qt::gray), piece("drawer", Qt::magenta), {}, inspecting, true, 360, 0});
    VornAppShell* shell = w.shell;
    ASSERT_NE(shell->splitter(), nullptr);
    EXPECT_EQ(shell->splitter()->minimumHeight(), 320);
    EXPECT_EQ(shell->sidebarColumn()->minimumWidth(), 180);
    // The column may shrink to 180 but opens at 240, as long as the window has room for it.
    EXPECT_EQ(shell->sidebarColumn()->width(), 240);
    ASSERT_NE(shell->inspector(), nullptr);
    EXPECT_EQ(shell->inspector()->width(), 360);
    EXPECT_TRUE(shell->inspector()->isVisible());
    const QRect inspector = shell->inspector()->geometry();
    // QRect::right() is left + width - 1, so the last pixel column of the parent is its width
    // minus 1.
    EXPECT_EQ(inspector.right(), shell->inspector()->parentWidget()->width() - 1);
    // The gap of 2 stands for a divider of one pixel: the divider lies at right() + 1 and the
    // inspector starts at right() + 2.
    EXPECT_EQ(shell->main()->geometry().right() + 2, inspector.left());
    EXPECT_EQ(shell->main()->parentWidget()->findChild<QWidget*>(QStringLiteral("vorndoc.appShell.divider"))->width(), 1);
    grabOnSchemeGround(*w.window, "vorndockit-app-shell", "view-split-inspector");
    shell->setPanelPresented(false);
    // The inspector is hidden and kept, unlike the Mac drawer, which shrinks to 0 through an
    // animation. The check can follow at once without settling events.
    EXPECT_FALSE(shell->inspector()->isVisible());

    // No panel: the main column alone; no sidebar: the column is there, empty.
    const VornAppShellStyle tabs = VornAppShellStyle::resolve({"tabs", {}, false, false});
    ShellWindow bare({nullptr, piece("main", Qt::gray), nullptr, {}, tabs, true, 360, 0});
    EXPECT_EQ(bare.shell->inspector(), nullptr);
    EXPECT_EQ(bare.shell->sidebarColumn()->width(), 240);
    EXPECT_EQ(bare.shell->main()->width(), bare.shell->main()->parentWidget()->width());
    // An inspector style without a panel shows the main column alone.
    ShellWindow noPanel({piece("sidebar", Qt::blue), piece("main", Qt::gray), nullptr, {}, inspecting, true, 360, 0});
    EXPECT_EQ(noPanel.shell->inspector(), nullptr);
}

// The compact stack draws the compact children only, 12 apart, keyed so that a child put on top keeps
// the views below it.
TEST(AppShellView, TheCompactStackKeepsItsRowsByKey)
{
    // Makes a keyed child from an id. The inner lambda copies the id because the stack runs the
    // builder later, when this call's argument no longer exists.
    auto child = [](QString id) {
        return VornOverlayChild{id, [id](QWidget* parent) -> QWidget* {
                                    auto* view = piece(id, Qt::darkYellow);
                                    view->setParent(parent);
                                    // Overrides the 40 least height that piece() sets, so the rows
                                    // are exactly 30 high and the spacing between them can be
                                    // measured.
                                    view->setFixedHeight(30);
                                    return view;
                                },
                                {}};
    };
    // The fifth value switches off the regular width; with a layout other than sidebar-main-panel
    // that is enough to reach the compact stack.
    const VornAppShellStyle compact = VornAppShellStyle::resolve({"tabs", {}, false, false, false});
    ShellWindow w({nullptr, piece("main", Qt::gray), nullptr, {child("toolbar"), child("content")}, compact, true, 360, 0}, {400, 300});
    VornAppShell* shell = w.shell;
    ASSERT_NE(shell->compactStack(), nullptr);
    EXPECT_FALSE(shell->main()->isVisible());
    ASSERT_EQ(shell->compactStack()->count(), 2);
    // bottom() is the last row of pixels inside the first child, so one more is subtracted to get
    // the empty space. With rows 30 high, the second must start 42 below the first.
    EXPECT_EQ(shell->compactStack()->viewAt(1)->y() - shell->compactStack()->viewAt(0)->geometry().bottom() - 1, 12);
    grabOnSchemeGround(*w.window, "vorndockit-app-shell", "view-compact");
    // The pointer is kept so that it can be compared after the update; an equal id alone would not
    // show whether the view was rebuilt.
    QWidget* content = shell->compactStack()->view(QStringLiteral("content"));
    shell->setCompactChildren({child("notice"), child("toolbar"), child("content")});
    EXPECT_EQ(shell->compactStack()->ids(), (QStringList{"notice", "toolbar", "content"}));
    // The child moved from position 1 to 2 and must still be the same widget. If rows were matched
    // by position, it would be rebuilt and lose its scroll position or half-typed text.
    EXPECT_EQ(shell->compactStack()->view(QStringLiteral("content")), content);
    shell->setCompactChildren({});
    // An empty list must clear the stack; views left from the previous list would otherwise stay
    // on screen.
    EXPECT_EQ(shell->compactStack()->count(), 0);
}

// Draws markup through the real parser, dispatcher and renderer, so these tests see the shell as
// part of a document and not as a widget of its own.
class AppShellDocument : public KitDocumentWindow {
protected:
    AppShellDocument() : KitDocumentWindow(1100, 560) {}
    // Returns the first shell found in the renderer, or null if the markup gave none. The renderer
    // owns it, and a later drawing may replace it, so a pointer from before should be used again
    // just where the test is about its survival.
    AppShellBlockView* drawn(const QString& markup)
    {
        drawDocument(markup);
        return renderer->findChild<AppShellBlockView*>(QStringLiteral("vorndoc.appShell"));
    }
    // The kinds drawn in `column`, in order, as the dispatcher names its cells.
    static QStringList kinds(QWidget* column)
    {
        QStringList found;
        // A column that was not built counts as an empty list, so callers may pass a getter's
        // result without a check. An expected empty list therefore does not show that the column
        // exists.
        if (!column) return found;
        // The search goes through all descendants because cells sit at different depths in the
        // different columns. The parent test below is what drops widgets nested inside a block.
        for (QWidget* cell : column->findChildren<QWidget*>()) {
            const QString name = cell->objectName();
            if (name.startsWith(QStringLiteral("vorndoc.")) && !name.startsWith(QStringLiteral("vorndoc.appShell")) &&
                cell->parentWidget() && cell->parentWidget()->objectName() == QStringLiteral("vorndoc.appShell.column"))
                found << name.mid(8);
        }
        return found;
    }
};

using Blocks = std::vector<VorndocRender::NativeBlock>;

// Gives the children of the first block, copied out because the parsed document ends with this
// function. Markup that is empty or starts with another block gives an empty list instead of a
// crash.
Blocks parsedChildren(const QString& markup)
{
    const auto document = DefaultVornDocParser().parseVornDoc(markup);
    const auto* shell = document.empty() ? nullptr : document.front().get_if<VorndocRender::block::AppShell>();
    return shell ? shell->children : Blocks{};
}

// Reduces blocks to their kind names, so that expected partitions can be written as short word
// lists. Two blocks of one kind look alike in it, whatever their text.
QStringList caseNames(const Blocks& blocks)
{
    QStringList names;
    for (const auto& block : blocks) names << blockKindName(block.kind());
    return names;
}

// Paragraph, toolbar, a sidebar of a and b, a tab bar, tab content X and a panel: the compact list is
// toolbar, tab bar, X, a, b, paragraph, panel.
TEST(AppShellPartition, RegionsAndTheCompactList)
{
    kitTestApp();
    const Blocks children = parsedChildren(QStringLiteral(
        "::::app-shell[layout=sidebar-main-panel]\nA paragraph.\n\n::toolbar\n- button[label=\"Go\" action=go]\n::\n"
        ":::sidebar\n::callout\na\n::\n::divider\n::\n:::\n::tab-bar\n- x \"X\"\n::\n:::tab-content[tab=x]\n::callout\nX\n::\n:::\n"
        ":::panel\n::callout\np\n::\n:::\n::::\n"));
    // An ASSERT on the parse itself: if the parser split the markup differently, each partition
    // below would fail and point at the wrong code.
    ASSERT_EQ(caseNames(children), (QStringList{"markdown", "toolbar", "sidebar", "tabBar", "tabContent", "panel"}));
    // The sidebar is replaced by its own rows, callout and divider, while the tab content and the
    // panel stay whole blocks.
    EXPECT_EQ(caseNames(AppShellBlockView::orderedCompactChildren(children)),
              (QStringList{"toolbar", "tabBar", "tabContent", "callout", "divider", "markdown", "panel"}));
    // The two lists differ by the panel. One keeps it inline with the content, the other leaves it
    // out for arrangements that give the panel its own column.
    EXPECT_EQ(caseNames(AppShellBlockView::contentChildren(children)), (QStringList{"markdown", "panel"}));
    EXPECT_EQ(caseNames(AppShellBlockView::mainChildren(children)), (QStringList{"markdown"}));
    EXPECT_EQ(caseNames(AppShellBlockView::sidebarChildren(children)), (QStringList{"callout", "divider"}));

    // Without a tab bar the tab contents' children follow the content, and get no compact slot; two
    // sidebars both give their rows; the same block twice stays twice.
    const Blocks loose = parsedChildren(QStringLiteral(
        "::::app-shell[layout=tabs]\n:::tab-content[tab=x]\n::callout\nX\n::\n:::\nSame.\n\nSame.\n\n:::sidebar\n::callout\na\n::\n:::\n"
        ":::sidebar\n::callout\nb\n::\n:::\n::::\n"));
    // The two paragraphs come out of the parser as a single markdown entry. The callout after it
    // is X, which stood before the text in the source and is moved behind the content.
    EXPECT_EQ(caseNames(AppShellBlockView::mainChildren(loose)), (QStringList{"markdown", "callout"}));
    // The two callouts are a and b from the sidebars. X is in neither place, so the compact list
    // is shorter than the children it was made from.
    EXPECT_EQ(caseNames(AppShellBlockView::orderedCompactChildren(loose)), (QStringList{"callout", "callout", "markdown"}));
    EXPECT_EQ(AppShellBlockView::sidebarChildren(loose).size(), 2u);
    EXPECT_FALSE(AppShellBlockView::tabBar(loose));
}

TEST_F(AppShellDocument, TheDefaultShellsSidebarMainAndInspector)
{
    const QString markup = QStringLiteral(
        "::::app-shell[layout=sidebar-main-panel]\n:::sidebar\n::row[icon=folder href=/docs]\nDocs\n::\n:::\n"
        "::toolbar\n- button[label=\"Ship\" action=ship]\n::\n::toolbar\n- button[label=\"Find\" action=find]\n::\n"
        "Main column text.\n\n:::panel\n::callout\nInspector note.\n::\n:::\n::::\n");
    AppShellBlockView* shell = drawn(markup);
    ASSERT_NE(shell, nullptr);
    ASSERT_NE(shell->shell(), nullptr);
    EXPECT_EQ(shell->shell()->style().arrangement, Arrangement::splitView(true));
    // The cast checks which widget the column is: in this layout the sidebar is drawn by its own
    // block view, not as a plain column of rows.
    auto* sidebar = qobject_cast<SidebarBlockView*>(shell->sidebarColumn());
    ASSERT_NE(sidebar, nullptr);
    EXPECT_EQ(sidebar->displayMode(), VornSidebarDisplayMode::chromeColumn);
    // The sidebar stays at the shell's own depth, while blocks in the detail column are one level
    // down, as the markdown check below shows with depth 1.
    EXPECT_EQ(VornDocEnvironment::of(sidebar).depth, 0);
    ASSERT_NE(shell->shell()->inspector(), nullptr);
    EXPECT_TRUE(shell->shell()->inspector()->isVisible());
    EXPECT_EQ(shell->shell()->inspector()->width(), 360);
    // The column holds one cell, the panel itself. Its callout is found separately because it lies
    // deeper and is not a direct cell of the column.
    EXPECT_EQ(kinds(shell->panelColumn()), (QStringList{"panel"}));
    EXPECT_EQ(shell->panelColumn()->findChildren<QWidget*>(QStringLiteral("vorndoc.callout")).size(), 1);
    // The toolbars are missing from this list because they are pinned above the scrolling column.
    // The panel is missing because it has the inspector.
    EXPECT_EQ(kinds(shell->detailColumn()), (QStringList{"markdown"}));
    // Two toolbars, each over a divider, above the scrolling column.
    EXPECT_EQ(shell->detailColumn()->findChildren<QWidget*>(QStringLiteral("vorndoc.appShell.toolbarDivider")).size(), 2);
    auto* markdown = shell->detailColumn()->findChild<QWidget*>(QStringLiteral("vorndoc.markdown"));
    ASSERT_NE(markdown, nullptr);
    EXPECT_EQ(VornDocEnvironment::of(markdown).depth, 1);
    EXPECT_EQ(VornDocEnvironment::of(markdown).shellLayout, QStringLiteral("sidebar-main-panel"));
    grabOnSchemeGround(*window, "vorndockit-app-shell", "document-default-shell");

    // The host closes the panel: the inspector goes, the panel is drawn nowhere.
    setHost([](VornDocHostValues& host) { host.panelPresented = false; });
    EXPECT_FALSE(shell->shell()->inspector()->isVisible());
    EXPECT_TRUE(kinds(shell->detailColumn()) == QStringList{"markdown"});

    // Another layout: the sidebar's rows in a plain column, the panel inline in the main column.
    setHost([](VornDocHostValues& host) { host.panelPresented = true; });
    // The markup is copied before replace(), which changes the string it is called on. From here
    // the test uses the newly found view and leaves the earlier shell pointer alone.
    AppShellBlockView* tabs = drawn(QString(markup).replace(QStringLiteral("sidebar-main-panel"), QStringLiteral("tabs")));
    ASSERT_NE(tabs, nullptr);
    EXPECT_EQ(tabs->shell()->style().arrangement, Arrangement::splitView(false));
    EXPECT_EQ(qobject_cast<SidebarBlockView*>(tabs->sidebarColumn()), nullptr);
    EXPECT_EQ(kinds(tabs->sidebarColumn()), (QStringList{"row"}));
    EXPECT_EQ(kinds(tabs->detailColumn()), (QStringList{"markdown", "panel"}));
    EXPECT_EQ(tabs->panelColumn(), nullptr);
}

TEST_F(AppShellDocument, AnEmptyShellAndTheAdaptiveWord)
{
    AppShellBlockView* empty = drawn(QStringLiteral("::app-shell\n::\n"));
    ASSERT_NE(empty, nullptr);
    // No layout word and no children still give a working split view, with both columns present
    // but without any cells.
    EXPECT_EQ(empty->shell()->style().arrangement, Arrangement::splitView(false));
    EXPECT_TRUE(kinds(empty->sidebarColumn()).isEmpty());
    EXPECT_TRUE(kinds(empty->detailColumn()).isEmpty());

    setHost([](VornDocHostValues&) {});
    VornDocEnvironment environment = VornDocEnvironment::of(window.get());
    // The size class decides which of the adaptive words is taken. It must be on the window before
    // the shell is drawn: desktop selects "sidebar", where tablet would select "rail".
    environment.sizeClass = VornDocSizeClass::desktop;
    VornDocEnvironment::set(window.get(), environment);
    AppShellBlockView* adaptive =
        drawn(QStringLiteral("::::app-shell[layout=adaptive mobile=tabs tablet=rail desktop=sidebar]\nText.\n::::\n"));
    ASSERT_NE(adaptive, nullptr);
    EXPECT_EQ(adaptive->shell()->style().resolvedLayout, QStringLiteral("sidebar"));
    // "sidebar" is not the exact sidebar-main-panel word, so the resolved layout leads to the
    // plain split view without an inspector.
    EXPECT_EQ(adaptive->shell()->style().arrangement, Arrangement::splitView(false));
    EXPECT_EQ(VornDocEnvironment::of(adaptive->detailColumn()->findChild<QWidget*>(QStringLiteral("vorndoc.markdown"))).shellLayout,
              QStringLiteral("sidebar"));
    // The resolved word reaches the blocks inside the shell, and the renderer around it keeps an
    // empty one.
    EXPECT_EQ(VornDocEnvironment::of(renderer).shellLayout, QString());
}

// The tabbed area: the authored active tab on first showing (trimmed), else the first; unread tabs wear
// a 1; the reader's pick survives a new payload of the document.
TEST_F(AppShellDocument, TheTabAssemblySelectsBadgesAndKeepsThePick)
{
    const QString markup = QStringLiteral(
        "::::app-shell[layout=tabs]\n::tab-bar[active=\" b \"]\n- a \"Alpha\"\n- b \"Beta\" {unread}\n- c \"Gamma\" {role=Search}\n"
        "- d \"Delta\" {icon=archive}\n::\n"
        ":::tab-content[tab=b]\n::callout\nB one\n::\n:::\n:::tab-content[tab=b]\n::callout\nB two\n::\n:::\n"
        ":::tab-content[tab=B]\n::callout\nnever\n::\n:::\n::::\n");
    AppShellBlockView* shell = drawn(markup);
    ASSERT_NE(shell, nullptr);
    TabBarAssemblyView* tabs = shell->tabs();
    ASSERT_NE(tabs, nullptr);
    EXPECT_GE(tabs->minimumHeight(), 240);
    // The authored value is " b " with spaces and matches the item b after trimming, so the second
    // tab is current from the start.
    EXPECT_EQ(tabs->selection(), QStringLiteral("b"));
    EXPECT_EQ(tabs->currentIndex(), 1);
    EXPECT_EQ(tabs->badge(0), 0);
    EXPECT_EQ(tabs->badge(1), 1);
    EXPECT_EQ(tabs->labelSymbol(0), QString());
    // The role is written "Search" in the markup and must give the same symbol as "search", so
    // roles are looked up without regard to case.
    EXPECT_EQ(tabs->labelSymbol(2), VornDocIconResolver::sfSymbol(QStringLiteral("search")));
    EXPECT_FALSE(tabs->labelSymbol(3).isEmpty());
    // Two contents belong to b and both count. The one written for "B" does not, because tab ids
    // are compared with their case.
    EXPECT_EQ(TabBarAssemblyView::matching(AppShellBlockView::tabContentChildren(parsedChildren(markup)), QStringLiteral("b")).size(), 2u);
    QWidget* beta = tabs->contentView(QStringLiteral("b"));
    ASSERT_NE(beta, nullptr);
    EXPECT_EQ(beta->findChildren<QWidget*>(QStringLiteral("vorndoc.callout")).size(), 2);
    // Tab a has no content block. It still gets a view, an empty one, so contentView() can be used
    // here without a null check.
    EXPECT_TRUE(tabs->contentView(QStringLiteral("a"))->findChildren<QWidget*>(QStringLiteral("vorndoc.callout")).isEmpty());
    grabOnSchemeGround(*window, "vorndockit-app-shell", "document-tabs");

    // Goes through the tab bar itself, as a click would, so the path from the bar's signal to the
    // stored selection is covered as well.
    tabs->tabBar()->setCurrentIndex(2);
    EXPECT_EQ(tabs->selection(), QStringLiteral("c"));
    drawDocument(QString(markup).replace(QStringLiteral("B one"), QStringLiteral("B first")));
    // The same assembly must survive the new payload, since the pick lives in it. The markup still
    // says active b; if that were applied again, the reader would be thrown off tab c.
    EXPECT_EQ(shell->tabs(), tabs);
    EXPECT_EQ(tabs->selection(), QStringLiteral("c"));
    EXPECT_EQ(tabs->currentIndex(), 2);

    // No active word: the first tab; no items: nothing selected.
    AppShellBlockView* plain = drawn(QStringLiteral("::::app-shell[layout=tabs]\n::tab-bar[active=zz]\n- a \"A\"\n- b \"B\"\n::\n::::\n"));
    // The word "zz" names no item, so the first tab is taken. An unknown id is not kept as the
    // selection, which would leave no page showing.
    EXPECT_EQ(plain->tabs()->selection(), QStringLiteral("a"));
    AppShellBlockView* none = drawn(QStringLiteral("::::app-shell[layout=tabs]\n::tab-bar\n::\n::::\n"));
    // A bar without items must come up empty, with no index and no first item being read.
    EXPECT_EQ(none->tabs()->count(), 0);
    EXPECT_EQ(none->tabs()->selection(), QString());
}

// Host columns narrower than the blocks' one-line width: each column (the shell's own, and each tab's) gives
// every block in it the height its text wraps to at the width it is given, not the height its size hint
// was measured at, and holds it whole.
TEST_F(AppShellDocument, BlocksInANarrowColumnAreAsTallAsTheyWrap)
{
    const QString prose = QStringLiteral("A paragraph long enough to wrap onto several lines in a narrow column, so that the "
                                         "column must be taller than the one line its size hint was measured at.");
    // Each markup uses %1 twice or more, and one arg() call fills all of them, so every block in a
    // column carries the same long text.
    const struct {
        const char* what;
        int width;
        QString markup;
    } shells[] = {
        {"a tab's column", 420, QStringLiteral("::::app-shell[layout=tabs]\n::tab-bar\n- a \"A\"\n::\n"
                                          ":::tab-content[tab=a]\n%1\n\n::callout\n%1\n::\n:::\n::::\n")
                               .arg(prose)},
        {"the shell's columns", 900, QStringLiteral("::::app-shell[layout=sidebar-main-panel]\n%1\n\n::callout\n%1\n::\n"
                                               ":::panel\n::callout\n%1\n::\n:::\n::::\n")
                                    .arg(prose)},
    };
    for (const auto& shellCase : shells) {
        SCOPED_TRACE(shellCase.what);
        window->resize(shellCase.width, 900);
        // The renderer is resized along with the window, before drawing, so that the blocks are
        // laid out at the narrow width from the beginning and not shrunk to it later.
        renderer->resize(shellCase.width, 900);
        AppShellBlockView* shell = drawn(shellCase.markup);
        ASSERT_NE(shell, nullptr);
        QList<QWidget*> columns = shell->findChildren<QWidget*>(QStringLiteral("vorndoc.appShell.column"));
        // The pages of a tabbed area are scroll areas whose inner widget is the column. They are
        // added by hand because the name search above is not relied on to find them.
        if (shell->tabs())
            for (QScrollArea* page : shell->tabs()->findChildren<QScrollArea*>()) columns << page->widget();
        int checked = 0;
        for (QWidget* column : columns) {
            // Skips columns that are not showing and those without a layout: a hidden column may
            // never have been laid out, and its heights would mean nothing.
            if (!column->isVisibleTo(window.get()) || !column->layout()) continue;
            for (int i = 0; i < column->layout()->count(); ++i) {
                QWidget* block = column->layout()->itemAt(i)->widget();
                // Layout items such as stretches have no widget, and blocks without
                // height-for-width do not wrap, so neither can be cut by a narrow column.
                if (!block || !block->hasHeightForWidth()) continue;
                ++checked;
                EXPECT_GE(block->height(), block->heightForWidth(block->width())) << "cut at " << block->width() << " wide";
                // Compares positions inside the column: a block may be tall enough in itself and
                // still hang over the end of a column that was sized from the unwrapped hint.
                EXPECT_LE(block->geometry().bottom(), column->height());
            }
        }
        // Guards against an empty pass. Had all blocks been skipped above, the loop would report
        // success without having measured anything.
        EXPECT_GE(checked, 1);
        grabOnSchemeGround(*window, "vorndockit-app-shell", std::string("document-narrow-") + (shell->tabs() ? "tab" : "columns"));
    }
}

// Shells nested a hundred deep stop at the dispatcher's depth card instead of recursing.
TEST_F(AppShellDocument, NestedShellsStopAtTheDispatchLimit)
{
    // The parser caps nesting itself; a tree built in memory meets the dispatcher's own cap.
    VorndocRender::NativeBlock deepest = DefaultVornDocParser().parseVornDoc(QStringLiteral("Deepest.\n")).front();
    // Wraps from the inside out: each round puts the tree so far into a new shell. The braces copy
    // it into the children first, so it is then free to be overwritten.
    for (int i = 0; i < 100; ++i) {
        VorndocRender::block::AppShell shell;
        shell.layout = QStringLiteral("tabs");
        shell.children = {deepest};
        deepest = VorndocRender::NativeBlock(std::move(shell));
    }
    VornDocInlineRenderer deep(window.get(), {}, registry);
    deep.show({deepest});
    Platform::ViewKit::Testing::settleEvents();
    EXPECT_NE(deep.findChild<QWidget*>(QStringLiteral("vorndoc.nestedTooDeep")), nullptr);
    // The limit counts shells that were really built. Out of a hundred, no more than 64 may exist,
    // and the card found above stands where drawing stopped.
    EXPECT_LE(deep.findChildren<AppShellBlockView*>().size(), 64);
}

// MARK: the Mac band

std::vector<VorndocRender::NativeBlock> parsed(const QString& markup) { return DefaultVornDocParser().parseVornDoc(markup); }

// Builds an item in memory with the kind exactly as given, so that kinds, labels and icons can be
// tried without depending on what the parser lets through.
VorndocRender::NativeToolbarItem toolbarItem(QString kind, std::optional<QString> label, std::optional<QString> icon)
{
    VorndocRender::NativeToolbarItem item;
    item.kind = std::move(kind);
    item.label = std::move(label);
    item.icon = std::move(icon);
    return item;
}

TEST(AppShellMacPartitions, SplitReadingAndPanelTables)
{
    kitTestApp();
    // Toolbar, band head, callout, stepper, markdown, callout, stepper, two composers.
    const QString band = QStringLiteral("::stats\n- 4 | Open\n::\n");
    const QString stepper = QStringLiteral("::progress[source=\"vorndoc-mac-stepper:1 min|2 min\"]\n- One\n- Two\n::\n");
    const QString callout = QStringLiteral("::callout\nNext up.\n::\n");
    const QString composer = QStringLiteral("::chat-input-simple[placeholder=Ask]\n::\n");
    auto reading = parsed(QStringLiteral("::toolbar\n- button[label=\"Go\" action=go]\n::\n") + band + callout + stepper +
                          QStringLiteral("Body text.\n\n") + callout + stepper + composer + composer);
    // Counts the parsed blocks before one is overwritten by index; with another split, position 1
    // might not be the stat band.
    ASSERT_EQ(reading.size(), 9u);
    // The band head is how a host marks a stat band in-band.
    const VorndocRender::NativeBlock bandHead = VornDocStatBand::encode(QStringLiteral("Q3"), {{"4", "Open", std::nullopt}});
    reading[1] = bandHead;
    const auto partition = AppShellBlockView::macReadingPartition(reading);
    // The head is the opening run of toolbar, band, callout and stepper and ends at the markdown.
    // The second callout and stepper are of the same kinds but stay in the body, because they come
    // after it.
    EXPECT_EQ(caseNames(partition.head), (QStringList{"toolbar", "stats", "callout", "progress"}));
    EXPECT_EQ(caseNames(partition.body), (QStringList{"markdown", "callout", "progress"}));
    EXPECT_EQ(caseNames(partition.trailing), (QStringList{"chatInputSimple", "chatInputSimple"}));
    auto calloutThenBand = parsed(callout);
    calloutThenBand.push_back(bandHead);
    // Order matters for the head. With the callout in front of the band, neither is lifted out and
    // both stay in the body.
    EXPECT_EQ(caseNames(AppShellBlockView::macReadingPartition(calloutThenBand).body), (QStringList{"callout", "stats"}));
    const auto alone = AppShellBlockView::macReadingPartition(parsed(composer));
    EXPECT_TRUE(alone.head.empty() && alone.body.empty());
    EXPECT_EQ(alone.trailing.size(), 1u);
    // A composer is trailing just when nothing else follows it. Here text comes after it, so it
    // remains in the body in its written place.
    EXPECT_EQ(caseNames(AppShellBlockView::macReadingPartition(parsed(composer + QStringLiteral("After.\n"))).body),
              (QStringList{"chatInputSimple", "markdown"}));

    const QString pane = QStringLiteral(":::split-pane\n::callout\nleft\n::\n:::\n");
    const auto split = AppShellBlockView::macSplitPartition(parsed(QStringLiteral("Intro.\n\n") + pane + QStringLiteral("Outro.\n\n") + pane));
    ASSERT_TRUE(split.split);
    // The first split pane is taken out and the rest keeps its order: intro, outro, and the second
    // pane, which is treated as an ordinary block.
    EXPECT_EQ(caseNames(split.leading), (QStringList{"markdown", "markdown", "splitPane"}));
    EXPECT_FALSE(AppShellBlockView::macSplitPartition(parsed(QStringLiteral("Only.\n"))).split);

    const auto drawer = AppShellBlockView::macPanelPartition(parsed(QStringLiteral(
        "::toolbar[title=\"Head\"]\n- dropdown[label=\"Tier\" options=\"e=Edge,s=Standard\" action=tier]\n- button[label=\"New\" action=new]\n"
        "- text[value=\"ignored\"]\n::\n::callout\nBody.\n::\n")));
    // The toolbar is taken apart into dropdowns and buttons for the drawer's head. Its text item
    // lands in neither list, and the toolbar itself does not appear in the body.
    ASSERT_EQ(drawer.dropdowns.size(), 1u);
    // The kind is compared exactly: a capital B is no button.
    VorndocRender::block::Toolbar capital;
    capital.items = {toolbarItem("Button", QStringLiteral("Caps"), std::nullopt)};
    EXPECT_TRUE(AppShellBlockView::macPanelPartition({VorndocRender::NativeBlock(capital)}).buttons.empty());
    ASSERT_EQ(drawer.buttons.size(), 1u);
    EXPECT_EQ(drawer.buttons[0].label, QStringLiteral("New"));
    EXPECT_EQ(caseNames(drawer.body), (QStringList{"callout"}));

    struct {
        std::optional<QString> label;
        std::optional<QString> icon;
        // Labels lose spaces and a tab before the comparison but not a newline, so "\tx" matches
        // and "x\n" does not. Icons are compared untrimmed, so " close" fails. A matching icon is
        // enough even next to another label, as with "Done", and a capital X is no glyph.
        bool close;
    } const glyphs[] = {{QStringLiteral(" ✕ "), std::nullopt, true},   {QStringLiteral("×"), std::nullopt, true},
                        {QStringLiteral("\tx"), std::nullopt, true},   {QStringLiteral("X"), std::nullopt, false},
                        {QStringLiteral("Done"), QStringLiteral("close"), true}, {std::nullopt, QStringLiteral("x"), true},
                        {std::nullopt, QStringLiteral(" close"), false}, {QStringLiteral("x\n"), std::nullopt, false},
                        {std::nullopt, std::nullopt, false}};
    for (const auto& g : glyphs)
        EXPECT_EQ(AppShellBlockView::isCloseGlyph(toolbarItem("button", g.label, g.icon)), g.close)
            << g.label.value_or("-").toStdString() << " " << g.icon.value_or("-").toStdString();
}

// An app shell drawn by itself at an exact size, as a host window holding the Mac band.
struct MacShell {
    // Expects markup whose first block is an app shell, because that block is taken without a
    // check. The host callback runs after macSpecShell is switched on, so it can add values or
    // turn the flag off again.
    MacShell(const QString& markup, QSize size, const std::function<void(VornDocHostValues&)>& host = {})
    {
        kitTestApp();
        registerKitBlockViews(registry);
        const auto blocks = DefaultVornDocParser().parseVornDoc(markup);
        window = std::make_unique<QWidget>();
        window->resize(size);
        VornDocEnvironment environment = VornDocEnvironment::of(window.get());
        environment.host.macSpecShell = true;
        if (host) host(environment.host);
        // The same environment goes onto the window and into the view's constructor, so lookups
        // through the parents agree with what the view was given.
        VornDocEnvironment::set(window.get(), environment);
        view = new AppShellBlockView(*blocks.front().get_if<VorndocRender::block::AppShell>(), environment, registry, window.get());
        view->setGeometry(QRect(QPoint(), size));
        window->show();
        Platform::ViewKit::Testing::settleEvents();
    }
    VornAppShellDrawer* drawer() const { return view->shell()->drawer(); }
    // Declared ahead of the window so that it is destroyed after it. Deleting the window deletes
    // the view, and the registry the view was built with is still there at that time.
    BlockRegistry registry{&BlockRegistry::shared()};
    std::unique_ptr<QWidget> window;
    AppShellBlockView* view;
};

// The panel is resizable and its head has a dropdown, a button with an icon and a padded close
// glyph. The text is UTF-8 because of that glyph, so callers must convert it with fromUtf8.
const char* macMarkup = "::::app-shell[layout=sidebar-main-panel]\n"
                        ":::sidebar\n::toolbar\n- text[value=\"Vorn\"]\n::\n::row[icon=folder href=/docs]\nDocs\n::\n::row[icon=inbox href=/inbox]\nInbox\n::\n:::\n"
                        "::toolbar[title=\"Docs\"]\n- button[label=\"Share\" action=share]\n::\n"
                        "::row[icon=file href=/a]\nPlanning notes\nEdited today\n::\n"
                        "::row[icon=file href=/b]\nRelease checklist\nEdited yesterday\n::\n"
                        ":::panel[resizable]\n::toolbar\n- dropdown[label=\"Tier\" options=\"e=Edge,s=Standard\" action=tier value=e]\n"
                        "- button[icon=plus label=\"New chat\" action=newChat]\n- button[label=\" ✕ \" action=closePanel]\n::\n"
                        "::callout\nAsk Vorny anything.\n::\n:::\n::::\n";

TEST(AppShellMacBand, WidthsRailAndDrawer)
{
    struct {
        int width;
        bool railed;
        int drawer;
    } const widths[] = {{1023, true, 400}, {350, true, 350}, {1024, false, 360}};
    for (const auto& w : widths) {
        MacShell shell(QString::fromUtf8(macMarkup), {w.width, 600});
        ASSERT_NE(shell.view->shell(), nullptr);
        EXPECT_EQ(shell.view->shell()->style().arrangement, Arrangement::macBand(w.railed)) << w.width;
        ASSERT_NE(shell.drawer(), nullptr);
        EXPECT_EQ(shell.drawer()->width(), w.drawer) << w.width;
        auto* sidebar = shell.view->findChild<SidebarBlockView*>();
        ASSERT_NE(sidebar, nullptr);
        EXPECT_EQ(sidebar->displayMode(), w.railed ? VornSidebarDisplayMode::macRail : VornSidebarDisplayMode::macWide);
        // The handle exists just in the wide band. The railed drawer has a fixed width and nothing
        // to drag.
        EXPECT_EQ(shell.view->macResizeHandle() != nullptr, !w.railed) << w.width;
        const QRect main = shell.view->macMainColumn()->geometry();
        if (w.railed) {
            // Over the main column's trailing edge, shadowed, taking no width from it.
            EXPECT_EQ(main.right(), w.width - 1);
            EXPECT_EQ(shell.drawer()->geometry().right(), w.width - 1);
            auto* shadow = qobject_cast<QGraphicsDropShadowEffect*>(shell.drawer()->graphicsEffect());
            ASSERT_NE(shadow, nullptr);
            EXPECT_EQ(shadow->blurRadius(), 24);
            EXPECT_EQ(shadow->offset(), QPointF(0, 12));
        } else {
            // Side by side, the drawer starts on the pixel after the main column's last one, with
            // neither gap nor overlap.
            EXPECT_EQ(main.right() + 1, shell.drawer()->x());
            EXPECT_EQ(shell.drawer()->graphicsEffect(), nullptr);
            EXPECT_EQ(main.left(), 240);
        }
        EXPECT_TRUE(shell.drawer()->content()->isVisible());
        // The content fills the drawer in both forms and over the full height, including at 350,
        // where the drawer had to be narrowed.
        EXPECT_EQ(shell.drawer()->content()->size(), QSize(w.drawer, 600));
        grabOnSchemeGround(*shell.window, "vorndockit-app-shell", "mac-band-" + std::to_string(w.width));
    }
}

// The rows of the main column take the Mac list look; the 880 column is centred; the drawer reads as
// "Vorny panel" with its close button "Close"; the head buttons and dropdown reach the host.
TEST(AppShellMacBand, TheMainColumnAndTheDrawersHead)
{
    // Both lists are declared before the shell, whose host callbacks hold references to them, and
    // so they outlive it.
    std::vector<QString> invoked;
    std::vector<VornDocControlSelection> selected;
    MacShell shell(QString::fromUtf8(macMarkup), {1600, 640}, [&](VornDocHostValues& host) {
        host.toolbarInvoke = std::function<void(const QString&)>([&](const QString& action) { invoked.push_back(action); });
        host.controlSelect =
            std::function<void(const VornDocControlSelection&)>([&](const VornDocControlSelection& s) { selected.push_back(s); });
    });
    QWidget* column = shell.view->findChild<QWidget*>(QStringLiteral("vorndoc.appShell.contentColumn"));
    ASSERT_NE(column, nullptr);
    auto* content = static_cast<VornDocCappedColumn*>(column)->content();
    EXPECT_EQ(content->width(), 880);
    const int mainWidth = shell.view->macMainColumn()->width();
    EXPECT_EQ(mainWidth, 1600 - 240 - 360);
    // The main column is 1600 - 240 - 360 = 1000 wide. Taking off 60 leaves 940, and centring 880
    // in that puts the content at x = 30.
    EXPECT_EQ(content->x(), (mainWidth - 60 - 880) / 2);
    for (QWidget* row : shell.view->macMainColumn()->findChildren<QWidget*>(QStringLiteral("vorndoc.row")))
        EXPECT_EQ(VornDocEnvironment::of(row).host.rowStyle, VornDocRowStyle::macList);
    QWidget* topBar = shell.view->macMainColumn()->findChild<QWidget*>(QStringLiteral("vorndoc.toolbar"));
    ASSERT_NE(topBar, nullptr);
    EXPECT_EQ(VornDocEnvironment::of(topBar).host.toolbarStyle, VornDocToolbarStyle::macTopBar);

    QWidget* drawer = shell.view->macDrawer();
    ASSERT_NE(drawer, nullptr);
    EXPECT_EQ(QAccessible::queryAccessibleInterface(drawer)->text(QAccessible::Name), QStringLiteral("Vorny panel"));
    const auto buttons = drawer->findChildren<MacChromeButton*>(QStringLiteral("vorndoc.appShell.headButton"));
    ASSERT_EQ(buttons.size(), 2);
    EXPECT_EQ(QAccessible::queryAccessibleInterface(buttons[0])->text(QAccessible::Name), QStringLiteral("New chat"));
    // The authored label is a bare glyph with spaces around it, which a screen reader could not
    // say usefully. It is recognised as a close glyph and gets the spoken name "Close" instead.
    EXPECT_EQ(QAccessible::queryAccessibleInterface(buttons[1])->text(QAccessible::Name), QStringLiteral("Close"));
    EXPECT_GE(buttons[1]->width(), 34);
    // The second button is clicked first, so the recorded order also shows that each button sends
    // its own action and not that of its neighbour.
    QTest::mouseClick(buttons[1], Qt::LeftButton);
    QTest::mouseClick(buttons[0], Qt::LeftButton);
    Platform::ViewKit::Testing::settleEvents();
    EXPECT_EQ(invoked, (std::vector<QString>{"closePanel", "newChat"}));
    auto* dropdown = drawer->findChild<VornDropdownSelect*>();
    ASSERT_NE(dropdown, nullptr);
    // Held in a QPointer because the menu may be deleted once an action has been triggered. It is
    // closed below just if it is still there.
    QPointer<QMenu> menu = dropdown->openMenu();
    ASSERT_NE(menu, nullptr);
    // The options are e=Edge and s=Standard, so the action at index 1 reports the value "s" and
    // not the text shown for it.
    menu->actions().at(1)->trigger();
    if (menu) menu->close();
    Platform::ViewKit::Testing::settleEvents();
    ASSERT_EQ(selected.size(), 1u);
    EXPECT_EQ(selected[0], (VornDocControlSelection{"tier", "s"}));
    EXPECT_EQ(drawer->findChildren<QWidget*>(QStringLiteral("vorndoc.callout")).size(), 1);
    grabOnSchemeGround(*shell.window, "vorndockit-app-shell", "mac-band-wide-1600");
}

// Dragging the drawer's edge: -100 from 360 gives 460, -300 gives 520, +100 gives 300, and a second drag
// starts from the width the first left.
TEST(AppShellMacBand, DraggingTheDrawersEdge)
{
    struct {
        // Moves done one after the other in the same window. {-100, -50} goes from 360 to 460 and
        // then to 510. {-100, 200} goes to 460, and then 260 is raised to 300.
        std::vector<int> drags;
        int width;
    } const cases[] = {{{-100}, 460}, {{-300}, 520}, {{100}, 300}, {{-100, -50}, 510}, {{-100, 200}, 300}};
    for (const auto& c : cases) {
        MacShell shell(QString::fromUtf8(macMarkup), {1400, 600});
        for (const int travel : c.drags) {
            // Fetched again for each drag, since the layout after the previous one may have moved
            // or rebuilt it.
            QWidget* handle = shell.view->macResizeHandle();
            ASSERT_NE(handle, nullptr);
            EXPECT_EQ(handle->width(), 6);
            // The middle of the 6 wide handle, so the press lands on it and the travel is counted
            // from there.
            const QPoint start(3, 200);
            QTest::mousePress(handle, Qt::LeftButton, {}, start);
            // The drag passes a point half way. A width that added up each move's distance from
            // the start would end too far: -50 and then -100 would make 510 instead of 460.
            QTest::mouseMove(handle, start + QPoint(travel / 2, 0));
            QTest::mouseMove(handle, start + QPoint(travel, 0));
            QTest::mouseRelease(handle, Qt::LeftButton, {}, start + QPoint(travel, 0));
            Platform::ViewKit::Testing::settleEvents();
        }
        EXPECT_EQ(shell.drawer()->width(), c.width);
        // The view remembers the dragged width itself. That stored value is what the next drag
        // starts from.
        EXPECT_EQ(shell.view->resizedPanelWidth(), c.width);
        EXPECT_EQ(shell.view->macMainColumn()->width(), 1400 - 240 - c.width);
    }
    // A drawer that is not resizable has no handle.
    MacShell fixed(QString::fromUtf8(macMarkup).replace(QStringLiteral("panel[resizable]"), QStringLiteral("panel")), {1400, 600});
    EXPECT_EQ(fixed.view->macResizeHandle(), nullptr);
    EXPECT_EQ(fixed.drawer()->width(), 360);
}

// The board arm stacks its lanes up to a 767-point column and spreads them from 768.
TEST(AppShellMacBand, TheBoardStacksUpTo767)
{
    // The lanes' heads are toolbars, so they reach the main column through a tab content.
    const QString board = QStringLiteral("::::app-shell[layout=sidebar-main-panel]\n:::tab-content[tab=board]\n"
                                         "::toolbar\n- text[value=\"To do (1)\"]\n::\n::row[icon=file]\nWrite\n::\n"
                                         "::toolbar\n- text[value=\"Done\"]\n::\n::row[icon=file]\nShip\n::\n:::\n::::\n");
    for (const int width : {767, 768}) {
        MacShell shell(board, {width, 600}, [](VornDocHostValues& host) { host.taskBoard = true; });
        auto* lanes = shell.view->findChild<MacTaskBoardView*>();
        ASSERT_NE(lanes, nullptr) << width;
        // The document has no sidebar and no panel, so the main column is as wide as the window
        // and the two widths hit the limit from both sides.
        EXPECT_EQ(shell.view->macMainColumn()->width(), width);
        auto* board = shell.view->findChild<QWidget*>(QStringLiteral("vorndoc.appShell.board"));
        ASSERT_NE(board, nullptr);
        // Stacked lanes are put into a scroll area directly under the board. The search stops at
        // direct children so that a scroll area inside a single lane is not taken for it.
        EXPECT_EQ(board->findChild<QScrollArea*>(QString(), Qt::FindDirectChildrenOnly) != nullptr, width == 767) << width;
        grabOnSchemeGround(*shell.window, "vorndockit-app-shell", "mac-board-" + std::to_string(width));
    }
}

TEST(AppShellMacBand, TheReadingCard)
{
    const QString markup = QStringLiteral("::::app-shell[layout=sidebar-main-panel]\n::callout\nStep one.\n::\n"
                                          "::progress[source=\"vorndoc-mac-stepper:1 min|2 min\"]\n- One\n- Two\n::\n"
                                          "Body text of the document.\n\n::chat-input-simple[placeholder=Ask]\n::\n::::\n");
    MacShell shell(markup, {1200, 640}, [](VornDocHostValues&) {});
    // Set on the window after the shell was built. The environment is then read again and handed
    // over with the same markup, because the one given at construction was taken before the style
    // changed.
    setVornDocReadingStyle(shell.window.get(), VornDocReadingStyle::dorIdu);
    VornDocEnvironment environment = VornDocEnvironment::of(shell.window.get());
    // The block is reached through a temporary document, which lives until the end of this whole
    // statement and so covers the call.
    shell.view->setInputs(*DefaultVornDocParser().parseVornDoc(markup).front().get_if<VorndocRender::block::AppShell>(), environment);
    Platform::ViewKit::Testing::settleEvents();
    QWidget* card = shell.view->findChild<QWidget*>(QStringLiteral("vorndoc.appShell.readingCard"));
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->layout()->contentsMargins(), QMargins(32, 28, 32, 28));
    EXPECT_EQ(QAccessible::queryAccessibleInterface(card)->text(QAccessible::Name), QStringLiteral("Document body"));
    EXPECT_EQ(card->findChildren<QWidget*>(QStringLiteral("vorndoc.markdown")).size(), 1);
    // The composer closes the document and therefore counts as trailing. It is drawn outside the
    // card, which holds the body text.
    EXPECT_TRUE(card->findChildren<QWidget*>(QStringLiteral("vorndoc.chatInputSimple")).isEmpty());
    grabOnSchemeGround(*shell.window, "vorndockit-app-shell", "mac-reading");
}

TEST(AppShellMacBand, OtherLayoutsDrawTheDefaultShell)
{
    // The Mac flag is on in both rounds, so it is the layout word alone that keeps these documents
    // out of the band. An adaptive shell without any words for the size classes falls back in the
    // same way.
    for (const QString& layout : {QStringLiteral("tabs"), QStringLiteral("adaptive")}) {
        MacShell shell(QStringLiteral("::::app-shell[layout=%1]\nText.\n::::\n").arg(layout), {1200, 500});
        EXPECT_EQ(shell.view->shell()->style().arrangement, Arrangement::splitView(false));
        EXPECT_EQ(shell.view->macMainColumn(), nullptr);
    }
}

// MARK: the gallery entry

TEST(AppShellCatalog, StatesKnobsAndPrintedCalls)
{
    kitTestApp();
    namespace Catalog = VornDocKit::VornBlockCatalog;
    const VornBlockEntry& entry = Catalog::appShell();
    const QString draws = QStringLiteral("draws main=false");
    // Also expected for the states without a panel, since the frame depends on the presented flag
    // and not on the panel.
    const QString wide = QStringLiteral("drawer=360 · hit-testable true");
    const QString both = QStringLiteral("hasSidebar · hasPanel=true · true");
    const QString smpWord = QStringLiteral("resolvedLayout=sidebar-main-panel");
    // The order counts, as names and values are compared by index. The compact state prints one
    // line more than the others, because it is the one that leaves the main column out.
    const QList<QPair<QString, QStringList>> states{
        {"mac band, wide", {"arrangement=macBand", smpWord, "isSidebarMainPanel=true", both, wide}},
        {"mac band, railed", {"arrangement=macBand (railed)", smpWord, "isSidebarMainPanel=true", both, wide}},
        {"mac band, drawer closed", {"arrangement=macBand", smpWord, "isSidebarMainPanel=true", both, "drawer=0 · hit-testable false"}},
        {"split view with an inspector", {"arrangement=splitView + inspector", smpWord, "isSidebarMainPanel=true", both, wide}},
        {"split view, no panel",
         {"arrangement=splitView", "resolvedLayout=tabs", "isSidebarMainPanel=false", "hasSidebar · hasPanel=true · false", wide}},
        {"compact stack",
         {"arrangement=compactStack", "resolvedLayout=tabs", "isSidebarMainPanel=false", "hasSidebar · hasPanel=false · false", wide, draws}},
        {"layout=adaptive at .tablet",
         {"arrangement=splitView", "resolvedLayout=rail", "isSidebarMainPanel=false", "hasSidebar · hasPanel=true · false", wide}},
    };
    // Must stop the test on a difference, because the loop below uses the same index for both
    // lists.
    ASSERT_EQ(entry.states.size(), states.size());
    for (qsizetype i = 0; i < states.size(); ++i) {
        EXPECT_EQ(entry.states[i].name, states[i].first);
        EXPECT_EQ(galleryValueLines(entry.states[i].values), states[i].second) << states[i].first.toStdString();
    }

    EXPECT_EQ(entry.codeUsage,
              HOST_CODE(VornAppShell({.sidebar = VornBlockCatalog::appShellSidebar(), .main = VornBlockCatalog::appShellMain(),
                                      .panel = VornBlockCatalog::appShellPanel(),
                                      .style = VornAppShellStyle::resolve({.layout = VornAppShellStyle::sidebarMainPanel, .hasSidebar = true,
                                                                           .hasPanel = true, .usesMacSpecShell = true}),
                                      .drawerWidth = VornDocChromeMetrics::Mac::panelWidthOpen})));
    // The default knobs print the same call as the entry's own usage, plus panelPresented, which
    // is spelled out because a toggle stands behind it.
    EXPECT_EQ(Catalog::appShellKnobCode(VornBlockKnobValues::defaults(entry.knobs->knobs)),
              HOST_CODE(VornAppShell({.sidebar = VornBlockCatalog::appShellSidebar(), .main = VornBlockCatalog::appShellMain(),
                                      .panel = VornBlockCatalog::appShellPanel(),
                                      .style = VornAppShellStyle::resolve({.layout = VornAppShellStyle::sidebarMainPanel, .hasSidebar = true,
                                                                           .hasPanel = true, .usesMacSpecShell = true}),
                                      .panelPresented = true, .drawerWidth = VornDocChromeMetrics::Mac::panelWidthOpen})));
    // With the panel off, the printed call passes nullptr and leaves hasPanel out. The split view
    // arm also drops usesMacSpecShell, so that the pasted code resolves to the arm that was
    // picked.
    EXPECT_EQ(Catalog::appShellKnobCode(knobs({{"panel", false}, {"drawer open", false}}, {{"arm", "split view"}})),
              HOST_CODE(VornAppShell({.sidebar = VornBlockCatalog::appShellSidebar(), .main = VornBlockCatalog::appShellMain(), .panel = nullptr,
                                      .style = VornAppShellStyle::resolve({.layout = VornAppShellStyle::sidebarMainPanel, .hasSidebar = true,
                                                                           .panelPresented = false}),
                                      .panelPresented = false, .drawerWidth = VornDocChromeMetrics::Mac::panelWidthOpen})));
    // The compact call names no sidebar or panel widget, though the style still reports both as
    // present. Drawer settings are left out because nothing in that arrangement uses them.
    EXPECT_EQ(Catalog::appShellKnobCode(knobs({{"panel", true}, {"drawer open", true}}, {{"arm", "compact"}})),
              HOST_CODE(VornAppShell({.main = VornBlockCatalog::appShellMain(), .compactChildren = VornBlockCatalog::appShellCompactChildren(),
                                      .style = VornAppShellStyle::resolve({.layout = "tabs", .hasSidebar = true, .hasPanel = true,
                                                                           .isRegularWidth = false})})));

    struct {
        QMap<QString, bool> toggles;
        QString arm;
        Arrangement arrangement;
    } const decoded[] = {
        {{{"panel", true}, {"drawer open", true}}, "mac band", Arrangement::macBand(false)},
        {{{"panel", true}, {"drawer open", true}}, "mac band (railed)", Arrangement::macBand(true)},
        {{{"panel", true}, {"drawer open", false}}, "split view", Arrangement::splitView(false)},
        {{{"panel", true}, {"drawer open", true}}, "split view", Arrangement::splitView(true)},
        {{{"panel", true}, {"drawer open", true}}, "compact", Arrangement::compactStack()},
        {{{"panel", true}, {"drawer open", true}}, "", Arrangement::splitView(false)},
    };
    for (const auto& d : decoded) {
        QMap<QString, QString> picks;
        // An empty arm stands for a pick that was never made, so the key is left out. That falls
        // back to the split view without an inspector, even with both toggles on.
        if (!d.arm.isEmpty()) picks.insert("arm", d.arm);
        EXPECT_EQ(Catalog::appShellKnobProps(knobs(d.toggles, picks)).style.arrangement, d.arrangement) << d.arm.toStdString();
    }
    // "mac band" without the panel toggle draws no drawer, whatever the drawer flag says.
    std::unique_ptr<QWidget> bare(entry.knobs->view(knobs({{"panel", false}, {"drawer open", true}}, {{"arm", "mac band"}}), nullptr));
    EXPECT_EQ(bare->findChild<VornAppShell*>()->drawer(), nullptr);
    // The compact state draws the toolbar and content stand-ins, not the main column.
    std::unique_ptr<QWidget> compact(entry.states[5].view(nullptr));
    VornAppShell* stack = compact->findChild<VornAppShell*>();
    ASSERT_NE(stack->compactStack(), nullptr);
    EXPECT_EQ(stack->compactStack()->ids(), (QStringList{"toolbar", "content"}));

    EXPECT_EQ(metricWords(entry), (QStringList{"splitSidebarMinWidth=180 pt", "splitSidebarIdealWidth=240 pt", "splitMinHeight=320 pt",
                                               "inspectorWidth=360 pt", "columnSpacing=12 pt", "columnPadding=12 pt",
                                               "drawerShadowRadius=24 pt", "drawerAnimationDuration=0.2 s", "drawerShadowOffsetY=12 pt",
                                               "drawerShadowOpacity=0.25 alpha"}));
    grabGalleryPictures(entry, Catalog::appShellExampleWidth, false);
}

// A host that replaces the whole document from inside a head button's or a palette command's callback:
// the views that heard the click go with the old document, and nothing runs on them afterwards.
TEST_F(AppShellDocument, AHostReplacingTheDocumentFromACallback)
{
    // The callback throws away the views that are still handling the click. It captures the
    // fixture, which stays alive for the whole test, and nothing from the shell being replaced.
    setHost([this](VornDocHostValues& host) {
        host.macSpecShell = true;
        host.toolbarInvoke = std::function<void(const QString&)>([this](const QString&) {
            renderer->show(DefaultVornDocParser().parseVornDoc(QStringLiteral("Replaced by the toolbar.\n")));
        });
    });
    window->resize(1600, 700);
    renderer->resize(1600, 700);
    AppShellBlockView* shell = drawn(QString::fromUtf8(macMarkup));
    ASSERT_NE(shell, nullptr);
    // A QPointer turns null when its widget is deleted, so it can be asked later whether the
    // button has gone, which a plain pointer could not tell.
    QPointer<QWidget> head = shell->macDrawer()->findChild<QWidget*>(QStringLiteral("vorndoc.appShell.headButton"));
    ASSERT_FALSE(head.isNull());
    // In a flowing document the band keeps the split view's least height.
    EXPECT_GE(shell->height(), 320);
    QTest::mouseClick(head, Qt::LeftButton);
    Platform::ViewKit::Testing::settleEvents();
    EXPECT_EQ(renderer->findChild<AppShellBlockView*>(), nullptr);
    // Events have been settled before this check, so a deletion that was put off until after the
    // click has taken place by now.
    EXPECT_TRUE(head.isNull());

    drawDocument(QStringLiteral("::command-palette\n- \"Open settings\" action=/settings\n::\n"));
    auto* palette = renderer->findChild<VornCommandPalette*>();
    ASSERT_NE(palette, nullptr);
    // The navigator is shared by the whole process. The renderer is the context object, so the
    // connection would end with it, and the disconnect below ends it sooner.
    const auto connection = QObject::connect(&VornDocNavigator::shared(), &VornDocNavigator::navigate, renderer, [this](const QString&) {
        renderer->show(DefaultVornDocParser().parseVornDoc(QStringLiteral("Replaced by the palette.\n")));
    });
    QTest::mouseClick(palette->chip(), Qt::LeftButton);
    Platform::ViewKit::Testing::settleEvents();
    // The rows can be asked for after the click on the chip has been processed, since that click
    // opens the sheet that holds the list.
    const QList<QModelIndex> rows = palette->sheetList()->commandRows();
    ASSERT_EQ(rows.size(), 1);
    // Item views receive mouse events on their viewport, and visualRect() is in the viewport's
    // coordinates. The palette may be gone after this click and is not touched again.
    QTest::mouseClick(palette->sheetList()->viewport(), Qt::LeftButton, {}, palette->sheetList()->visualRect(rows[0]).center());
    Platform::ViewKit::Testing::settleEvents();
    QObject::disconnect(connection);
    EXPECT_EQ(renderer->findChild<VornCommandPalette*>(), nullptr);
}

// The Mac band draws its main column afresh on a new payload; the reader's tab goes over to the new one.
TEST(AppShellMacBand, ANewPayloadKeepsTheReadersTab)
{
    const QString markup = QStringLiteral("::::app-shell[layout=sidebar-main-panel]\n::tab-bar\n- a \"A\"\n- b \"B\"\n::\n"
                                          ":::tab-content[tab=b]\n::callout\nIn b.\n::\n:::\n::::\n");
    MacShell shell(markup, {1200, 500});
    ASSERT_NE(shell.view->tabs(), nullptr);
    // No active word is authored, so the first tab is selected. Picking b next makes the kept
    // choice differ from what a fresh view would choose.
    EXPECT_EQ(shell.view->tabs()->selection(), QStringLiteral("a"));
    shell.view->tabs()->tabBar()->setCurrentIndex(1);
    const VornDocEnvironment environment = VornDocEnvironment::of(shell.view);
    shell.view->setInputs(
        *DefaultVornDocParser().parseVornDoc(QString(markup).replace("In b.", "Still b.")).front().get_if<VorndocRender::block::AppShell>(),
        environment);
    Platform::ViewKit::Testing::settleEvents();
    // The assembly is fetched from the view again, since the earlier one may have been replaced.
    // Selection and index are both checked: the bar could show b while the stored pick had fallen
    // back to a.
    EXPECT_EQ(shell.view->tabs()->selection(), QStringLiteral("b"));
    EXPECT_EQ(shell.view->tabs()->currentIndex(), 1);
}

} // namespace

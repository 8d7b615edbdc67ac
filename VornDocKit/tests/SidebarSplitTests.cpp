/*
 * Tests the sidebar and split-pane blocks on two levels. The first tests call functions that turn
 * authored words, numbers and child blocks into a style or a division of the children, and compare
 * the results with tables of cases without building a widget. The later ones draw document text
 * through the fixture's renderer, or build the views from arguments, let events settle and then
 * read geometry, visibility and accessible texts. Small builders at the top supply the blocks for
 * both levels. The animation clock and the navigator are shared by the whole process, so a test
 * that swaps the clock puts it back, and one that counts navigations does so through a spy of its
 * own.
 */
#include "KitDocumentWindow.h"
#include "VornDocKit/Blocks/Sidebar/SidebarBlockView.h"
#include "VornDocKit/MacChrome.h"
#include "VornDocKit/Blocks/SplitPane/SplitPaneBlockView.h"
#include "VornDocKit/Primitives/VornDocNavigator.h"
#include "Platform/ViewKit/AnimationClock.h"

#include <QAccessible>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QHBoxLayout>
#include <QTest>

using namespace VornDocKit;
using VorndocRender::NativeBlock;
namespace block = VorndocRender::block;
namespace Grab = Platform::ViewKit::Testing;

namespace {

// The default arm answers with a callout, which is how the tables below get their callout blocks.
// A kind without a case of its own also comes back as a callout, so give a new kind its case here
// before using it in a table.
NativeBlock ofKind(NativeBlock::Case kind)
{
    switch (kind) {
    case NativeBlock::Case::toolbar: return NativeBlock(block::Toolbar{});
    case NativeBlock::Case::divider: return NativeBlock(block::Divider{});
    case NativeBlock::Case::chatInputSimple: return NativeBlock(block::ChatInputSimple{});
    case NativeBlock::Case::chatInput: return NativeBlock(block::ChatInput{});
    default: {
        block::Callout callout;
        callout.calloutType = QStringLiteral("note");
        callout.content = QStringLiteral("Note.");
        return NativeBlock(std::move(callout));
    }
    }
}

// Keeps the order of the list, which matters because the pane regions are decided by where a block
// stands as well as by its kind.
std::vector<NativeBlock> ofKinds(std::initializer_list<NativeBlock::Case> kinds)
{
    std::vector<NativeBlock> blocks;
    for (const auto kind : kinds) blocks.push_back(ofKind(kind));
    return blocks;
}

NativeBlock sidebarRow(const QString& title)
{
    block::Row payload;
    payload.title = title;
    return NativeBlock(std::move(payload));
}

// Builds a toolbar holding a single item. Value and label stay optional so that a missing text can
// be told from a present one, and the kind can be replaced to try a word that is not exactly
// "text".
NativeBlock wordmarkBar(std::optional<QString> value, std::optional<QString> label, QString kind = QStringLiteral("text"))
{
    block::Toolbar toolbar;
    VorndocRender::NativeToolbarItem item;
    item.kind = std::move(kind);
    item.value = std::move(value);
    item.label = std::move(label);
    toolbar.items.push_back(item);
    return NativeBlock(std::move(toolbar));
}

// Compares whole styles, so a change to one resolved field shows up in every row that carries it.
// The position word is trimmed and read without regard to case (" END " is trailing), and an
// unknown word such as "up" falls back to leading.
TEST(SidebarStyle, EdgesCapsFoldsAndGates)
{
    using P = VornSidebarPosition;
    const std::optional<QString> none;
    const std::optional<double> released;
    // The first seven values of a row are the arguments and the nested braces the expected style.
    // A cap of 0, -5 or NaN is released just like a missing one, while 72 is kept. The collapsed
    // flag counts only with collapsible: the third row folds, the fourth passes true as well and
    // stays open. A blank gate reads "allow".
    const struct {
        std::optional<QString> position;
        bool collapsible;
        std::optional<double> cap;
        bool collapsed;
        int children;
        QString gate;
        VornSidebarStyle style;
    } cases[] = {
        {"left", true, 260, false, 2, "", {P::leading, 260, false, true, false, true, "Hide sidebar", "Hides the sidebar's blocks", "sidebar.leading", false, "allow"}},
        {"right", true, 260, false, 2, "", {P::trailing, 260, false, true, false, true, "Hide sidebar", "Hides the sidebar's blocks", "sidebar.trailing", false, "allow"}},
        {"left", true, released, true, 1, "", {P::leading, released, true, true, true, false, "Show sidebar", "Shows the sidebar's blocks", "sidebar.leading", false, "allow"}},
        {"left", false, 72, true, 1, "  ", {P::leading, 72, false, false, false, true, "Hide sidebar", "Hides the sidebar's blocks", "sidebar.leading", false, "allow"}},
        {" END ", false, 0, false, 0, "deny classes=desktop min=tablet", {P::trailing, released, true, false, false, true, "Hide sidebar", "Hides the sidebar's blocks", "sidebar.trailing", true, "deny classes=desktop min=tablet"}},
        {"Trailing", false, std::nan(""), false, 1, "", {P::trailing, released, true, false, false, true, "Hide sidebar", "Hides the sidebar's blocks", "sidebar.trailing", false, "allow"}},
        {"up", false, -5, false, 1, "", {P::leading, released, true, false, false, true, "Hide sidebar", "Hides the sidebar's blocks", "sidebar.leading", false, "allow"}},
        {"start", false, released, false, 1, "", {P::leading, released, true, false, false, true, "Hide sidebar", "Hides the sidebar's blocks", "sidebar.leading", false, "allow"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(VornSidebarStyle::resolve(c.position, c.collapsible, c.cap, c.collapsed, c.children, c.gate), c.style)
            << c.position.value_or("(none)").toStdString();
}

// Splits the children at the first divider. In the first case the leading toolbar becomes the
// wordmark, A and B go to the surface, the divider is used up as the separator, and the last two
// rows go to the hub.
TEST(SidebarMac, PartitionsOfTheChildren)
{
    using C = NativeBlock::Case;
    const NativeBlock bar = wordmarkBar(QStringLiteral("Vorn"), std::nullopt);
    const NativeBlock a = sidebarRow(QStringLiteral("A"));
    const NativeBlock b = sidebarRow(QStringLiteral("B"));
    const NativeBlock line = ofKind(C::divider);
    // Position decides here. A toolbar that is not the first child is an ordinary row, so {line,
    // a, bar} has no wordmark and two hub rows. A second divider is an ordinary row too: {a, line,
    // b, line, a} leaves b, line and a in the hub, three in all. Without a divider everything
    // after the wordmark stays on the surface.
    const struct {
        std::vector<NativeBlock> children;
        bool wordmark;
        std::size_t surface;
        bool separator;
        std::size_t hub;
    } cases[] = {
        {{bar, a, b, line, a, b}, true, 2, true, 2},
        {{line, a, bar}, false, 0, true, 2},
        {{bar, line, a}, true, 0, true, 1},
        {{a, line, b, line, a}, false, 1, true, 3},
        {{a, bar, b}, false, 3, false, 0},
        {{}, false, 0, false, 0},
    };
    for (const auto& c : cases) {
        const SidebarBlockView::MacPartition partition = SidebarBlockView::macPartition(c.children);
        EXPECT_EQ(partition.wordmark.has_value(), c.wordmark);
        EXPECT_EQ(partition.surfaceRows.size(), c.surface);
        EXPECT_EQ(partition.hasSeparator, c.separator);
        EXPECT_EQ(partition.hubRows.size(), c.hub);
    }
    // The value wins over the label, and a toolbar with neither gives an empty text. The kind is
    // matched by exact case, so "Text" gives an empty text although it has a value. A block that
    // is no toolbar gives no text at all, which is a different answer from an empty one.
    EXPECT_EQ(SidebarBlockView::macWordmarkText(wordmarkBar(QStringLiteral("Vorn"), QStringLiteral("L"))), QStringLiteral("Vorn"));
    EXPECT_EQ(SidebarBlockView::macWordmarkText(wordmarkBar(std::nullopt, QStringLiteral("Label"))), QStringLiteral("Label"));
    EXPECT_EQ(SidebarBlockView::macWordmarkText(wordmarkBar(std::nullopt, std::nullopt)), QString(""));
    EXPECT_EQ(SidebarBlockView::macWordmarkText(wordmarkBar(QStringLiteral("V"), std::nullopt, QStringLiteral("Text"))), QString(""));
    EXPECT_EQ(SidebarBlockView::macWordmarkText(a), std::nullopt);
}

// The rail is the first non-empty term of the ratio, read as a whole positive number after
// trimming: " 240 :1fr" gives 240 and ":300" gives 300. Fractions, units, zero and negative
// numbers fall back to 280.
TEST(SplitPaneStyle, RailsOfTheRatio)
{
    // The flag is needed beside the width because "280:1fr" and the fallback both yield 280, and
    // only the flag tells an authored rail from a default one.
    const struct {
        QString ratio;
        double rail;
        bool authored;
    } cases[] = {
        {"280:1fr", 280, true}, {"320:2fr", 320, true}, {"1fr:2fr", 280, false}, {"50:50", 50, true}, {"", 280, false},
        {"0:1", 280, false},    {"-40:1", 280, false},  {"28px:1", 280, false},  {"240.5:1", 280, false},
        {"240", 240, true},     {":300", 300, true},    {" 240 :1fr", 240, true},
        // Held at the largest rail a frame takes; a term past every number is no rail at all.
        {"5000:1", 4096, true}, {QString(400, u'9') + ":1", 280, false},
    };
    // The ratio is cut to 20 characters in the failure message because one case is more than 400
    // characters long.
    for (const auto& c : cases) {
        const VornSplitPaneStyle style =
            VornSplitPaneStyle::resolve(c.ratio, std::nullopt, std::nullopt, false, VornSplitPaneArm::flowing, 0, 0);
        EXPECT_EQ(style.railWidth, c.rail) << c.ratio.left(20).toStdString();
        EXPECT_EQ(style.usesAuthoredRail, c.authored) << c.ratio.left(20).toStdString();
    }
}

TEST(SplitPaneStyle, BackControlWords)
{
    const std::optional<QString> none;
    // Fixes the ratio, the arm and the two closing numbers, so that the cases below differ only in
    // label, action and whether the control is to be shown.
    const auto resolve = [](std::optional<QString> label, std::optional<QString> action, bool shows) {
        return VornSplitPaneStyle::resolve("280:1fr", label, action, shows, VornSplitPaneArm::flowing, 1, 2);
    };
    // Authoring a back control and showing it are separate answers: with the last argument false
    // the words are resolved in full, yet no control shows. The leading slash makes the action a
    // route, while "closeConversation" below is not one.
    VornSplitPaneStyle document = resolve(QStringLiteral("Chats"), QStringLiteral("/messages"), false);
    EXPECT_TRUE(document.authorsBackControl);
    EXPECT_FALSE(document.showsBackControl);
    EXPECT_TRUE(document.isBackActionRoute);
    EXPECT_EQ(document.backActionRow, QStringLiteral("/messages"));
    EXPECT_EQ(document.backHint, QStringLiteral("Goes back to Chats"));
    const VornSplitPaneStyle word = resolve(none, QStringLiteral("closeConversation"), true);
    EXPECT_EQ(word.backLabel, QStringLiteral("Back"));
    EXPECT_TRUE(word.showsBackControl);
    EXPECT_FALSE(word.isBackActionRoute);
    // An action of nothing but white space counts as not authored, and its row shows a dash in
    // place of the text.
    const VornSplitPaneStyle blank = resolve(none, QStringLiteral(" \n "), true);
    EXPECT_FALSE(blank.authorsBackControl);
    EXPECT_EQ(blank.backActionRow, QStringLiteral("\u2014"));
    // The null string still fills the optional, so this label is present but empty. It is kept as
    // it is and not replaced by "Back", which is why the hint ends after "to ".
    const VornSplitPaneStyle empty = resolve(QString(), none, true);
    EXPECT_TRUE(empty.showsBackControl);
    EXPECT_EQ(empty.backHint, QStringLiteral("Goes back to "));
    EXPECT_FALSE(resolve(none, none, true).isEmpty);
    EXPECT_TRUE(VornSplitPaneStyle::resolve("", none, none, false, VornSplitPaneArm::filling, 0, 0).isEmpty);
    // Pins the boundary: 768 is the first width at which the back control is no longer shown.
    EXPECT_TRUE(VornSplitPaneStyle::showsBackControlAt(767));
    EXPECT_FALSE(VornSplitPaneStyle::showsBackControlAt(768));
}

// Leading toolbars form the head. The footer is a closing simple chat input together with the
// toolbars directly before it, and what lies between is the transcript. In the first case that
// gives two toolbars, then callout and divider, then toolbar and input: 2, 2, 2.
TEST(SplitPane, RightPlaneRegions)
{
    using C = NativeBlock::Case;
    // The head is served first, so in {toolbar, chatInputSimple} the toolbar goes there and not to
    // the footer. Without a closing simple input there is no footer: a trailing toolbar or a full
    // chat input stays in the transcript. The three counts of a row add up to the number of
    // blocks, so none is lost or placed twice.
    const struct {
        std::vector<NativeBlock> right;
        std::size_t head, transcript, footer;
    } cases[] = {
        {ofKinds({C::toolbar, C::toolbar, C::callout, C::divider, C::toolbar, C::chatInputSimple}), 2, 2, 2},
        {ofKinds({C::callout, C::toolbar}), 0, 2, 0},
        {ofKinds({C::toolbar, C::chatInputSimple}), 1, 0, 1},
        {ofKinds({C::chatInputSimple}), 0, 0, 1},
        {ofKinds({C::toolbar, C::toolbar}), 2, 0, 0},
        {ofKinds({C::callout, C::chatInput}), 0, 2, 0},
        {ofKinds({C::callout, C::toolbar, C::toolbar, C::chatInputSimple}), 0, 1, 3},
        {{}, 0, 0, 0},
    };
    for (const auto& c : cases) {
        const auto parts = SplitPaneBlockView::rightPaneParts(c.right);
        EXPECT_EQ(parts.head.size(), c.head);
        EXPECT_EQ(parts.transcript.size(), c.transcript);
        EXPECT_EQ(parts.footer.size(), c.footer);
    }
}

// The base class brings the window, the renderer, the registry and the drawing helpers that the
// tests below use. Only the window size is chosen here.
class ShellDocument : public KitDocumentWindow {
protected:
    ShellDocument() : KitDocumentWindow(1000, 700) {}
};

TEST_F(ShellDocument, SidebarCardCapsFoldsAndPublishesItsVerdict)
{
    // With a manual clock the fold moves only when the test advances it, so the midway state can
    // be checked without racing real time. It is installed before the drawing so that the sidebar
    // is built under it.
    auto clock = std::make_shared<Platform::ViewKit::ManualClock>();
    Platform::ViewKit::AnimationClock::install(clock);
    drawDocument(QStringLiteral("::sidebar[position=right collapsible=true width=\"0 72 260\" classes=desktop min-class=tablet]\nProbe.\n::\n"));
    auto* view = renderer->findChild<SidebarBlockView*>();
    ASSERT_NE(view, nullptr);
    VornSidebar* sidebar = view->sidebar();
    // A phone takes the zero slot: the card is released and spans the document.
    EXPECT_TRUE(sidebar->style().isReleased);
    EXPECT_EQ(sidebar->card()->width(), sidebar->width());
    // The gate's verdict reaches the children through their environment. The probe is still built
    // although the verdict is closed, and it sits one level deeper than the document.
    QWidget* probe = sidebar->findChild<QWidget*>(QStringLiteral("vorndoc.markdown"));
    ASSERT_NE(probe, nullptr);
    EXPECT_FALSE(VornDocEnvironment::of(probe).classGate.allowed);
    EXPECT_EQ(VornDocEnvironment::of(probe).depth, 1);
    EXPECT_EQ(sidebar->toggleButton()->glyph(), QStringLiteral("sidebar.trailing"));
    EXPECT_EQ(sidebar->toggleButton()->text(), QStringLiteral("Hide sidebar"));
    EXPECT_EQ(sidebar->toggleButton()->geometry().topLeft(), QPoint(12, 12));

    QTest::mouseClick(sidebar->toggleButton(), Qt::LeftButton);
    // The state and the button's words have already turned by 0.075 seconds. The column is checked
    // for being hidden only after the second advance, at 0.175 seconds in all.
    clock->advance(0.075);
    Grab::settleEvents();
    EXPECT_TRUE(sidebar->isCollapsed());
    EXPECT_EQ(sidebar->toggleButton()->text(), QStringLiteral("Show sidebar"));
    EXPECT_EQ(QAccessible::queryAccessibleInterface(sidebar->toggleButton())->text(QAccessible::Description),
              QStringLiteral("Shows the sidebar's blocks"));
    clock->advance(0.1);
    // Advancing the manual clock does not run the event loop, so the test waits a little real time
    // for pending work before it looks at the column.
    QTest::qWait(40);
    Grab::settleEvents();
    EXPECT_FALSE(sidebar->childrenColumn()->isVisible());

    // The desktop slot caps the card at 260; losing the toggle opens the column again.
    VornDocEnvironment environment = VornDocEnvironment::of(window.get());
    // Only the size class changes and the window keeps its size, so the new cap comes from the
    // environment and not from a measured width.
    environment.sizeClass = VornDocSizeClass::desktop;
    VornDocEnvironment::set(window.get(), environment);
    drawDocument(QStringLiteral("::sidebar[position=right width=\"0 72 260\"]\nProbe.\n::\n"));
    // The redraw must update the same view in place. The sidebar pointer taken from it earlier is
    // used again below and would dangle if the view had been rebuilt.
    ASSERT_EQ(renderer->findChild<SidebarBlockView*>(), view);
    EXPECT_EQ(sidebar->card()->width(), 260);
    EXPECT_FALSE(sidebar->isCollapsed());
    EXPECT_FALSE(sidebar->toggleButton()->isVisible());
    EXPECT_TRUE(sidebar->childrenColumn()->isVisible());
    // Making the sidebar collapsible again starts it open: the earlier fold was dropped with the
    // toggle and is not remembered.
    drawDocument(QStringLiteral("::sidebar[position=right collapsible=true width=\"0 72 260\"]\nProbe.\n::\n"));
    EXPECT_EQ(sidebar->toggleButton()->text(), QStringLiteral("Hide sidebar"));
    // Gives up the manual clock, which is process-wide and would otherwise stay in place for later
    // tests.
    Platform::ViewKit::AnimationClock::install(nullptr);
}

TEST_F(ShellDocument, MacColumnsWideAndRail)
{
    VornDocEnvironment environment;
    // This inset is part of the position checked below: 28 plus 14 gives the 42 at which the first
    // item must stand in both modes.
    environment.host.macSidebarTopInset = 28;
    SidebarBlockViewArguments arguments;
    arguments.position = QStringLiteral("left");
    arguments.children = {wordmarkBar(QStringLiteral("Vorn"), std::nullopt), sidebarRow(QStringLiteral("Inbox")), sidebarRow(QStringLiteral("Sent")),
                          NativeBlock(block::Divider{}), sidebarRow(QStringLiteral("Settings")), sidebarRow(QStringLiteral("Help"))};
    QWidget frame;
    frame.resize(400, 700);
    auto* layout = new QHBoxLayout(&frame);
    layout->setContentsMargins(0, 0, 0, 0);
    // The same children are drawn in both modes. The wide column shows the four rows beside its
    // wordmark and separator, while the rail shows two rows and neither of the others.
    const struct {
        VornSidebarDisplayMode mode;
        int width;
        const char* label;
        int rows;
    } cases[] = {{VornSidebarDisplayMode::macWide, 240, "Sidebar", 4}, {VornSidebarDisplayMode::macRail, 68, "Sidebar rail", 2}};
    for (const auto& c : cases) {
        arguments.displayMode = c.mode;
        // The frame's layout holds one view at a time. Each is deleted at the end of its pass,
        // which also takes it out of the layout, so the next mode is measured alone.
        auto* view = new SidebarBlockView(arguments, environment, registry, &frame);
        layout->addWidget(view);
        frame.show();
        Grab::settleEvents();
        QWidget* column = view->macColumn();
        EXPECT_EQ(column->width(), c.width);
        EXPECT_EQ(column->accessibleName(), QString::fromUtf8(c.label));
        const QList<QWidget*> rows = column->findChildren<QWidget*>(QStringLiteral("vorndoc.row"));
        EXPECT_EQ(rows.size(), c.rows);
        // Rows learn how to draw themselves from the host values in their environment, so the mode
        // has to reach them there.
        for (QWidget* r : rows)
            EXPECT_EQ(VornDocEnvironment::of(r).host.rowStyle,
                      c.mode == VornSidebarDisplayMode::macRail ? VornDocRowStyle::macNavRail : VornDocRowStyle::macNavWide);
        // The first item sits the inset and 14 points below the column's top.
        QWidget* first = c.mode == VornSidebarDisplayMode::macWide ? view->macWordmark() : rows.front();
        EXPECT_EQ(first->mapTo(column, QPoint(0, 0)).y(), 42);
        if (c.mode == VornSidebarDisplayMode::macWide) {
            ASSERT_NE(view->macSeparator(), nullptr);
            EXPECT_TRUE(view->macSeparator()->isVisible());
            EXPECT_EQ(view->macWordmark()->accessibleName(), QStringLiteral("Vorn"));
            // The trailing edge carries the border line.
            const QImage picture = column->grab().toImage();
            // Compares the outermost pixel with one two pixels further in (239 and 237 for the
            // wide column). They differ only if something is drawn along the edge.
            EXPECT_NE(picture.pixelColor(c.width - 1, 300), picture.pixelColor(c.width - 3, 300));
        } else {
            EXPECT_EQ(view->macWordmark(), nullptr);
            EXPECT_EQ(view->macSeparator(), nullptr);
        }
        delete view;
    }
}

TEST_F(ShellDocument, ChromeColumnScrollsItsBlocks)
{
    SidebarBlockViewArguments arguments;
    arguments.displayMode = VornSidebarDisplayMode::chromeColumn;
    for (int i = 0; i < 3; ++i) arguments.children.push_back(sidebarRow(QStringLiteral("Row %1").arg(i)));
    SidebarBlockView view(arguments, VornDocEnvironment{}, registry);
    view.resize(220, 400);
    view.show();
    Grab::settleEvents();
    ASSERT_NE(view.chromeScroll(), nullptr);
    EXPECT_EQ(view.chromeScroll()->accessibleName(), QStringLiteral("Sidebar"));
    // Searching below the scroll area's own widget proves that the rows scroll with it and are not
    // placed beside it.
    const QList<QWidget*> rows = view.chromeScroll()->widget()->findChildren<QWidget*>(QStringLiteral("vorndoc.row"));
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(rows.front()->pos(), QPoint(8, 8));
}

// The document authors both a back label and an action and still gets no pill. The pane built by
// hand further down passes true for showing it and gets one.
TEST_F(ShellDocument, ADocumentPaneHasNoPillAndAHostPillNavigatesOnce)
{
    drawDocument(QStringLiteral("::::split-pane[ratio=\"320:1fr\" back-label=Chats back-action=/messages]\n"
                                ":::pane[side=left]\n::callout\nList.\n::\n:::\n:::pane[side=right]\n::callout\nThread.\n::\n:::\n::::\n"));
    auto* pane = renderer->findChild<SplitPaneBlockView*>();
    ASSERT_NE(pane, nullptr);
    EXPECT_EQ(pane->backPill(), nullptr);
    EXPECT_EQ(pane->leftPlaneView()->width(), 320);
    // QRect's right() is the last column inside the rectangle, hence the extra 1. With the left
    // plane at 0 and 320 wide, right() is 319, and a right plane at 330 gives 330 - 319 - 1 = 10.
    EXPECT_EQ(pane->rightPlaneView()->x() - pane->leftPlaneView()->geometry().right() - 1, 10);
    EXPECT_EQ(pane->leftColumn()->count(), 1);
    EXPECT_EQ(pane->rightColumn()->count(), 1);
    EXPECT_EQ(VornDocEnvironment::of(pane->rightColumn()->viewAt(0)).depth, 0);

    // The spy listens to the shared navigator from before the first click and stays alive to the
    // end, so its count covers the inert pill as well.
    QSignalSpy navigations(&VornDocNavigator::shared(), &VornDocNavigator::navigate);
    const VornSplitPaneStyle style = VornSplitPaneStyle::resolve("280:1fr", QStringLiteral("Chats"), QStringLiteral("/messages"),
                                                                 true, VornSplitPaneArm::flowing, 0, 0);
    // The activation is made from the style and handed over beside the words, so both must be
    // given the same label and action.
    VornSplitPane host({"280:1fr", QStringLiteral("Chats"), QStringLiteral("/messages"), true, VornSplitPaneArm::flowing, {},
                        SplitPaneBlockView::backActivation(style)},
                       {});
    host.resize(600, 300);
    host.show();
    Grab::settleEvents();
    ASSERT_NE(host.backPill(), nullptr);
    EXPECT_TRUE(host.backPill()->isPressable());
    QTest::mouseClick(host.backPill(), Qt::LeftButton);
    // The second click shows that the pill goes on working and that each click sends one
    // navigation: two clicks, two signals.
    QTest::mouseClick(host.backPill(), Qt::LeftButton);
    ASSERT_EQ(navigations.size(), 2);
    EXPECT_EQ(navigations[0][0].toString(), QStringLiteral("/messages"));
    EXPECT_EQ(QAccessible::queryAccessibleInterface(host.backPill())->text(QAccessible::Description),
              QStringLiteral("Goes back to Chats"));

    // An action that is not a route yields an empty activation. The pill is still shown, with the
    // default word, but cannot be pressed, and the click on it leaves the count at 2.
    const VornSplitPaneStyle word = VornSplitPaneStyle::resolve("280:1fr", std::nullopt, QStringLiteral("closeConversation"), true,
                                                                VornSplitPaneArm::flowing, 0, 0);
    EXPECT_FALSE(SplitPaneBlockView::backActivation(word));
    VornSplitPane inert({"280:1fr", std::nullopt, QStringLiteral("closeConversation"), true, VornSplitPaneArm::flowing, {},
                         SplitPaneBlockView::backActivation(word)},
                        {});
    inert.show();
    Grab::settleEvents();
    ASSERT_NE(inert.backPill(), nullptr);
    EXPECT_FALSE(inert.backPill()->isPressable());
    EXPECT_EQ(inert.backPill()->text(), QStringLiteral("Back"));
    QTest::mouseClick(inert.backPill(), Qt::LeftButton);
    EXPECT_EQ(navigations.size(), 2);
}

TEST_F(ShellDocument, TheFillingArmOpensAtTheTranscriptsBottomWithTheFooterPinned)
{
    // Set before the drawing, because this host value is what puts the document's pane into the
    // filling arm.
    setHost([](VornDocHostValues& host) { host.splitPaneFills = true; });
    QString transcript;
    // Forty callouts make the transcript taller than the 700-point window, so that there is
    // something to scroll.
    for (int i = 0; i < 40; ++i) transcript += QStringLiteral("::callout\nLine %1 of the conversation.\n::\n\n").arg(i);
    drawDocument(QStringLiteral("::::split-pane\n:::pane[side=left]\n::callout\nList.\n::\n:::\n:::pane[side=right]\n") + transcript +
                 QStringLiteral("::chat-input-simple[placeholder=Reply]\n::\n:::\n::::\n"));
    auto* pane = renderer->findChild<SplitPaneBlockView*>();
    ASSERT_NE(pane, nullptr);
    ASSERT_TRUE(pane->style().isFilling);
    ASSERT_NE(pane->transcriptScroll(), nullptr);
    EXPECT_EQ(pane->footerColumn()->count(), 1);
    EXPECT_EQ(pane->rightColumn()->count(), 40);
    QScrollBar* bar = pane->transcriptScroll()->verticalScrollBar();
    // Checked before the position: with a maximum of 0 the next comparison would hold even if the
    // pane had never scrolled down.
    EXPECT_GT(bar->maximum(), 0);
    EXPECT_EQ(bar->value(), bar->maximum());
    // The footer stands below the scroll, inside the pane.
    EXPECT_GE(pane->footerColumn()->y(), pane->transcriptScroll()->geometry().bottom());
    EXPECT_LE(pane->footerColumn()->geometry().bottom(), pane->rightPlaneView()->height());
    EXPECT_NE(pane->leftScroll(), nullptr);
}

} // namespace

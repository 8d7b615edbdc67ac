// The app shell's Mac band: the sidebar or its icon rail, the main column (top bars over the tabbed
// area, the task board, the split pane or the centred content column) and the drawer with its head row,
// its body and the drag of its leading edge.
#include "VornDocKit/Blocks/AppShell/AppShellBlockView.h"

#include "Platform/ViewKit/AccessibleControl.h"
#include "Platform/ViewKit/Shapes.h"
#include "VornDocKit/Blocks/AppShell/TabBarAssemblyView.h"
#include "VornDocKit/Blocks/Board/TaskBoardBlockViews.h"
#include "VornDocKit/Blocks/Board/VornDocMacEncodings.h"
#include "VornDocKit/Blocks/DropdownSelect/VornDropdownSelectView.h"
#include "VornDocKit/Blocks/Sidebar/SidebarBlockView.h"
#include "VornDocKit/Blocks/Toolbar/MacToolbarBar.h"
#include "VornDocKit/Chrome/VornDocChromeMetrics.h"
#include "VornDocKit/MacChrome.h"
#include "VornDocKit/Primitives/VornDocCappedColumn.h"
#include "VornDocKit/Renderer/BlockViewArguments.h"
#include "VornDocKit/VornDocIconResolver.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace VornDocKit {

using VorndocRender::NativeBlock;
using VorndocRender::NativeToolbarItem;
namespace block = VorndocRender::block;
namespace MacM = VornDocChromeMetrics::Mac;
using Case = NativeBlock::Case;

namespace {

constexpr int readingCardSpacing = 10;
// Stands above each composer under the reading card, so two composers give one gap after the card
// and one between them.
constexpr int composerSpaceAbove = 22;
constexpr int drawerBodyPadding = 12;
constexpr int resizeHandleWidth = 6;
constexpr double headTextSize = 13;
constexpr int headTextPadding = 10;

// Trims blanks other than line breaks, as the close glyph test reads a label.
QString trimmedOfBlanks(const QString& text)
{
    // Works inward from both ends: " x " becomes "x", but "x" followed by a line break stays as it
    // is and does not match a close glyph. A text of blanks alone ends with both positions equal
    // and gives an empty string.
    qsizetype start = 0, end = text.size();
    auto blank = [](QChar c) { return c.isSpace() && c != u'\n' && c != u'\r' && c != u'\u2028' && c != u'\u2029'; };
    while (start < end && blank(text[start])) ++start;
    while (end > start && blank(text[end - 1])) --end;
    return text.mid(start, end - start);
}

// The kind alone is not enough: a progress block whose source does not decode as a stepper is
// ordinary content and ends the reading head.
bool isStepper(const NativeBlock& block)
{
    const auto* progress = block.get_if<block::Progress>();
    return progress && VornDocMacStepper::decode(progress->source).has_value();
}

// As with steppers, a stats block counts only when its items decode as a band.
bool isStatBand(const NativeBlock& block)
{
    const auto* stats = block.get_if<block::Stats>();
    return stats && VornDocStatBand::decode(stats->items).has_value();
}

// A column of at most 880 points at the leading side of `parent`'s width, centred or not.
VornDocCappedColumn* contentColumn(QWidget* content, bool centered, QWidget* parent)
{
    auto* column = new VornDocCappedColumn(parent);
    column->setContent(content);
    column->setCap(MacM::contentMaxWidth, centered);
    return column;
}

// The top value serves as the bottom margin too.
QMargins contentPadding()
{
    return {int(MacM::contentPaddingHorizontal), int(MacM::contentPaddingTop), int(MacM::contentPaddingHorizontal),
            int(MacM::contentPaddingTop)};
}

// Takes over the content as the scroll area's child. It follows the viewport's width and has no
// horizontal bar, so content that cannot shrink is cut at the edge, with no bar to reach the rest.
QScrollArea* scrolling(QWidget* content, QWidget* parent)
{
    auto* scroll = new QScrollArea(parent);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidget(content);
    scroll->viewport()->setAutoFillBackground(false);
    // Has to come after setWidget, which switches the content's background filling on; done
    // earlier it would be undone and the ground behind would be covered.
    content->setAutoFillBackground(false);
    return scroll;
}

// The document card of the reading layout: the palette's surface in a 14-point rounded rectangle with a
// 1-point border inside it, read as one container.
class ReadingCard final : public QWidget, public Platform::ViewKit::AccessibleControl {
public:
    explicit ReadingCard(QWidget* parent) : QWidget(parent)
    {
        setObjectName(QStringLiteral("vorndoc.appShell.readingCard"));
        install();
        // The colours are resolved in paintEvent, so a scheme change needs a repaint and no stored
        // colour has to be updated.
        repaintOnSchemeChange(this);
    }
    QAccessible::Role accessibleRole() const override { return QAccessible::Grouping; }
    QString accessibleLabel() const override { return QStringLiteral("Document body"); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const Platform::ViewKit::Shape shape = Platform::ViewKit::Shape::rounded(MacM::Reading::cardRadius);
        shape.fill(painter, QRectF(rect()), VornTheme::MacChrome::surface.resolve(this));
        shape.strokeInside(painter, QRectF(rect()), VornTheme::MacChrome::border.resolve(this), MacM::Reading::cardBorderWidth);
    }
};

// The task board arm: stacked in a scrolling column up to 767 points, spread over the space beyond.
class BoardArm final : public QWidget {
public:
    // Builds nothing yet: whether the lanes stack depends on a width that is known only at the
    // first resize. The partition and the draw function are kept because each switch between the
    // two arrangements builds the content again.
    BoardArm(VornDocTaskBoardPartition partition, std::function<QWidget*(const AppShellBlockView::Blocks&, QWidget*)> draw,
             QWidget* parent)
        : QWidget(parent), partition_(std::move(partition)), draw_(std::move(draw))
    {
        setObjectName(QStringLiteral("vorndoc.appShell.board"));
        auto* outer = new QVBoxLayout(this);
        outer->setContentsMargins(0, 0, 0, 0);
    }
    // Answers true until the first resize has settled the arrangement.
    bool stacked() const { return stacked_.value_or(true); }

protected:
    void resizeEvent(QResizeEvent* event) override
    {
        QWidget::resizeEvent(event);
        const bool stacked = MacM::Board::stacksLanes(width());
        // An unset value equals neither true nor false, so the first resize gets past this and
        // builds. Later ones build only when the width crosses the limit: going from 700 to 760
        // points changes nothing, from 760 to 800 builds the spread board.
        if (stacked_ == stacked) return;
        stacked_ = stacked;
        // The old content goes before the new one is laid out, so the layout never holds both; on
        // the first pass the pointer is null and the delete does nothing.
        delete content_;
        content_ = build(stacked);
        layout()->addWidget(content_);
    }

private:
    // Draws blocks in a capped, centred column with side padding only. The spread arrangement
    // replaces these margins afterwards to add its top or bottom padding.
    QWidget* chromeStack(const AppShellBlockView::Blocks& blocks, QWidget* parent)
    {
        auto* column = contentColumn(draw_(blocks, nullptr), true, parent);
        column->setContentsMargins(int(MacM::contentPaddingHorizontal), 0, int(MacM::contentPaddingHorizontal), 0);
        return column;
    }
    // Returns a widget already parented to this arm. Stacked, chrome, board and trailing blocks
    // scroll together; spread, the board takes the spare height between fixed chrome and trailing
    // blocks.
    QWidget* build(bool stacked)
    {
        auto* holder = new QWidget;
        auto* column = new QVBoxLayout(holder);
        column->setSpacing(0);
        auto* board = new MacTaskBoardView(partition_.columns, stacked, holder);
        if (stacked) {
            column->setContentsMargins(0, int(MacM::contentPaddingTop), 0, int(MacM::contentPaddingTop));
            column->addWidget(chromeStack(partition_.chrome, holder));
            board->setContentsMargins(int(MacM::contentPaddingHorizontal), int(MacM::listRowSpacing), int(MacM::contentPaddingHorizontal), 0);
            column->addWidget(board);
            if (!partition_.trailing.empty()) column->addWidget(chromeStack(partition_.trailing, holder));
            // Takes up the spare height when the stacked content is shorter than the viewport, so
            // the pieces stay at the top.
            column->addStretch(1);
            return scrolling(holder, this);
        }
        column->setContentsMargins(0, 0, 0, 0);
        QWidget* chrome = chromeStack(partition_.chrome, holder);
        chrome->setContentsMargins(int(MacM::contentPaddingHorizontal), int(MacM::contentPaddingTop), int(MacM::contentPaddingHorizontal), 0);
        column->addWidget(chrome);
        board->setContentsMargins(0, int(MacM::listRowSpacing), 0, 0);
        // The stretch factor gives the board the height left by its neighbours, which have none.
        column->addWidget(board, 1);
        if (!partition_.trailing.empty()) {
            QWidget* trailing = chromeStack(partition_.trailing, holder);
            trailing->setContentsMargins(int(MacM::contentPaddingHorizontal), 0, int(MacM::contentPaddingHorizontal),
                                         int(MacM::contentPaddingTop));
            column->addWidget(trailing);
        }
        // The holder was made without a parent because the stacked branch gives it to a scroll
        // area; here the arm has to adopt it.
        holder->setParent(this);
        return holder;
    }

    VornDocTaskBoardPartition partition_;
    std::function<QWidget*(const AppShellBlockView::Blocks&, QWidget*)> draw_;
    std::optional<bool> stacked_;
    QWidget* content_ = nullptr;
};

// The drawer's ground (the palette's surface over its background) with the hairline along its leading
// edge.
class DrawerGround final : public QWidget {
public:
    explicit DrawerGround(QWidget* parent) : QWidget(parent)
    {
        setObjectName(QStringLiteral("vorndoc.appShell.drawerPanel"));
        setAccessibleName(QStringLiteral("Vorny panel"));
        repaintOnSchemeChange(this);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        // The background goes first so that it shows wherever the surface colour is translucent.
        painter.fillRect(rect(), VornTheme::MacChrome::background.resolve(this));
        painter.fillRect(rect(), VornTheme::MacChrome::surface.resolve(this));
        painter.fillRect(QRect(0, 0, int(MacM::separatorWidth), height()), VornTheme::MacChrome::border.resolve(this));
    }
    void resizeEvent(QResizeEvent* event) override
    {
        QWidget::resizeEvent(event);
        // The resize handle lies over the leading edge, full height, above everything else.
        if (auto* handle = findChild<QWidget*>(QStringLiteral("vorndoc.appShell.resizeHandle"), Qt::FindDirectChildrenOnly)) {
            handle->setGeometry(0, 0, handle->width(), height());
            handle->raise();
        }
    }
};

// The clear strip over the drawer's leading edge that a drag resizes it by.
class ResizeHandle final : public QWidget {
public:
    // Reports travel to the shell and holds no width itself. The shell pointer is not owned and
    // has to stay valid while the handle exists.
    ResizeHandle(AppShellBlockView* shell, QWidget* parent) : QWidget(parent), shell_(shell)
    {
        setObjectName(QStringLiteral("vorndoc.appShell.resizeHandle"));
        setCursor(Qt::SizeHorCursor);
        setFixedWidth(resizeHandleWidth);
    }

protected:
    void mousePressEvent(QMouseEvent* event) override
    {
        // Measured in screen coordinates because the handle moves along with the edge it drags;
        // local positions would shift under the pointer as the drawer resizes.
        pressed_ = event->globalPosition().x();
        dragging_ = false;
        event->accept();
    }
    void mouseMoveEvent(QMouseEvent* event) override
    {
        if (!pressed_) return;
        const double travel = event->globalPosition().x() - *pressed_;
        // Travel under one point does not start a drag, so a plain click leaves the width alone.
        // Once started, the test is skipped and even a return to zero is reported, which lets the
        // reader drag back to the starting width.
        if (!dragging_ && std::abs(travel) < 1) return;
        dragging_ = true;
        // This is the whole distance since the press, not the step since the last move;
        // dragDrawerEdge counts on that.
        shell_->dragDrawerEdge(travel);
    }
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        // Only a started drag has a starting width to clear.
        if (dragging_) shell_->endDrawerDrag();
        pressed_.reset();
        dragging_ = false;
        event->accept();
    }

private:
    AppShellBlockView* shell_;
    std::optional<double> pressed_;
    bool dragging_ = false;
};

// A head button: announced as "Close" when it closes, else by its label (even an empty one), else its icon.
class DrawerHeadButton final : public MacChromeButton {
public:
    DrawerHeadButton(NativeToolbarItem item, VornToolbarActivate activate, QWidget* label, QWidget* parent)
        : MacChromeButton(std::move(item), std::move(activate), true, label, parent)
    {
    }
    QString accessibleLabel() const override
    {
        // Tested first so that a button labelled with a cross is not read out as that character.
        if (AppShellBlockView::isCloseGlyph(item())) return QStringLiteral("Close");
        // A present but empty label is returned as it is; the icon name serves only when there is
        // no label at all.
        if (item().label) return *item().label;
        return item().icon.value_or(QString());
    }
};

// The capsule outline of a head dropdown.
class CapsuleOutline final : public QWidget {
public:
    explicit CapsuleOutline(QWidget* parent) : QWidget(parent) { repaintOnSchemeChange(this); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        Platform::ViewKit::Shape::capsule().strokeInside(painter, QRectF(rect()), VornTheme::MacChrome::border.resolve(this), 1);
    }
};

// Sets three text roles because the widgets passed in are of different kinds and do not all draw
// with the same one. The window role is left alone, so a filled background needs its own step.
void tint(QWidget* widget, const VornChromeColorStyle& colour)
{
    QPalette palette = widget->palette();
    const QColor resolved = colour.resolve(widget);
    palette.setColor(QPalette::WindowText, resolved);
    palette.setColor(QPalette::Text, resolved);
    palette.setColor(QPalette::ButtonText, resolved);
    widget->setPalette(palette);
}

} // namespace

// MARK: partitions

AppShellBlockView::MacSplitPartition AppShellBlockView::macSplitPartition(const Blocks& blocks)
{
    // The first split pane is taken out and the rest keeps its order, later split panes included.
    // For text, pane A, list, pane B the leading blocks are text, list, pane B, which buildMacMain
    // stacks above pane A even though two of them followed it.
    MacSplitPartition partition;
    for (const NativeBlock& block : blocks) {
        if (!partition.split && block.kind() == Case::splitPane) partition.split = block;
        else partition.leading.push_back(block);
    }
    return partition;
}

// Cuts the list from both ends. Toolbar, callout, stepper, text, simple chat input gives a head of
// three, a body of the text and one trailing composer. The head stops at the first block that does
// not qualify, so a toolbar after the text stays in the body.
AppShellBlockView::MacReadingPartition AppShellBlockView::macReadingPartition(const Blocks& blocks)
{
    MacReadingPartition partition;
    std::size_t i = 0;
    for (; i < blocks.size(); ++i) {
        const NativeBlock& block = blocks[i];
        const bool head = block.kind() == Case::toolbar || isStatBand(block) || isStepper(block) ||
                          (block.kind() == Case::callout && i + 1 < blocks.size() && isStepper(blocks[i + 1]));
        if (!head) break;
        partition.head.push_back(block);
    }
    partition.body.assign(blocks.begin() + std::ptrdiff_t(i), blocks.end());
    // Peels composers off the end and inserts each at the front, which keeps document order. One
    // with another block after it stays in the body, and a body of composers alone ends up empty.
    while (!partition.body.empty() && partition.body.back().kind() == Case::chatInputSimple) {
        partition.trailing.insert(partition.trailing.begin(), partition.body.back());
        partition.body.pop_back();
    }
    return partition;
}

// Toolbars are dissolved into their items and do not reach the body. An item that is neither a
// dropdown nor a button goes to neither list, so the drawer does not show it.
AppShellBlockView::MacPanelPartition AppShellBlockView::macPanelPartition(const Blocks& blocks)
{
    MacPanelPartition partition;
    for (const NativeBlock& block : blocks) {
        if (const auto* toolbar = block.get_if<block::Toolbar>()) {
            for (const NativeToolbarItem& item : toolbar->items) {
                if (item.kind == QStringLiteral("dropdown")) partition.dropdowns.push_back(item);
                else if (item.kind == QStringLiteral("button")) partition.buttons.push_back(item);
            }
        } else {
            partition.body.push_back(block);
        }
    }
    return partition;
}

// Matching is exact, so a capital X is not a close glyph. A missing label is read as empty and a
// missing icon equals neither word, so an item with neither gives false.
bool AppShellBlockView::isCloseGlyph(const NativeToolbarItem& item)
{
    const QString label = trimmedOfBlanks(item.label.value_or(QString()));
    if (label == QStringLiteral("✕") || label == QStringLiteral("×") || label == QStringLiteral("x")) return true;
    return item.icon == QStringLiteral("close") || item.icon == QStringLiteral("x");
}

// Later panels have no say even though their blocks share the drawer, and a shell without a panel
// is not resizable.
bool AppShellBlockView::macPanelResizable() const
{
    for (const NativeBlock& child : shell_.children)
        if (const auto* panel = child.get_if<block::Panel>()) return panel->resizable;
    return false;
}

// While the width calls for the icon rail, the drawer takes an overlay width computed from the
// window and ignores the dragged width. That one stays stored and applies again once the window is
// wider.
double AppShellBlockView::macDrawerWidth(double width) const
{
    if (MacM::usesIconRail(width)) return MacM::mediumOverlayPanelWidth(width);
    return VornAppShellStyle::drawerWidth(macPanelResizable(), resizedPanelWidth_);
}

// The width at the first move is kept for the whole drag, and each call works from it. Moves
// reported as -10 and then -25 therefore count as 25 in all; working from the current width would
// add up to 35.
void AppShellBlockView::dragDrawerEdge(double translation)
{
    // Passes true because only a resizable drawer gets a handle to drag.
    if (!dragStartWidth_) dragStartWidth_ = VornAppShellStyle::drawerWidth(true, resizedPanelWidth_);
    resizedPanelWidth_ = VornAppShellStyle::resizeWidth(*dragStartWidth_, translation);
    if (view_) view_->setDrawerWidth(macDrawerWidth(width()));
}

// Clears the starting width but keeps the resized one, so the next drag begins where this one
// ended.
void AppShellBlockView::endDrawerDrag() { dragStartWidth_.reset(); }

// MARK: drawing

QWidget* AppShellBlockView::macBlocks(const Blocks& blocks, const VornDocEnvironment& environment, int spacing, QWidget* parent)
{
    // With a null parent the caller has to place the returned holder in a layout or scroll area
    // that adopts it.
    auto* holder = new QWidget(parent);
    auto* stack = new QVBoxLayout(holder);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(spacing);
    auto list = std::make_unique<BlockChildList>(stack, BlockChildList::Level::raised, 0, registry_);
    list->sync(blocks, environment);
    // The child list would be destroyed at the end of this call if it were not moved here; rebuild
    // clears the lists after it has deleted the widgets.
    macLists_.push_back(std::move(list));
    return holder;
}

// Runs from rebuild, once the shape is stored and the old pointers are cleared. The rail flag
// comes from that shape and the drawer width from the present window width; later width changes
// within the same shape arrive through resizeEvent.
void AppShellBlockView::buildMac()
{
    const bool rail = shape_.railed;
    const double drawerWidth = macDrawerWidth(width());
    VornAppShell::Props props;
    props.sidebar = buildMacSidebar(rail);
    props.main = buildMacMain();
    // Without any panel no drawer is built, and the drawer and handle pointers stay null from
    // rebuild.
    if (!panelChildren(shell_.children).empty()) props.panel = buildMacDrawer(drawerWidth, rail);
    props.style = style(rail);
    props.panelPresented = environment_.host.panelPresented;
    props.drawerWidth = drawerWidth;
    props.titleBarInset = 0;
    view_ = new VornAppShell(std::move(props), this);
    root_->addWidget(view_);
}

QWidget* AppShellBlockView::buildMacSidebar(bool rail)
{
    const auto sidebar = firstSidebar(shell_.children);
    // A shell without a sidebar passes null on to the shell view.
    if (!sidebar) return nullptr;
    SidebarBlockViewArguments arguments = SidebarBlockViewArguments::of(*sidebar->get_if<block::Sidebar>());
    arguments.displayMode = rail ? VornSidebarDisplayMode::macRail : VornSidebarDisplayMode::macWide;
    VornDocEnvironment own = childEnvironment();
    // The sidebar adds a level for its own rows, so it starts from the shell's depth as it does in
    // the default shell.
    own.depth = environment_.depth;
    // Native title bars take no room from the window's content: nothing to keep clear of.
    own.host.macSidebarTopInset = 0;
    // The reading style is meant for the main column's content; the sidebar, the top bars and the
    // drawer each switch it back to standard in their own copy of the environment.
    own.readingStyle = VornDocReadingStyle::standard;
    auto* view = new SidebarBlockView(arguments, own, registry_);
    view->setObjectName(QStringLiteral("vorndoc.appShell.sidebar"));
    return view;
}

// Tries the arrangements in a fixed order and returns at the first that fits: tabs, task board,
// split pane, then the reading or plain column. A shell with both tabs and a split pane thus gets
// the tabs. Toolbars go above whichever is chosen, outside its scrolling.
QWidget* AppShellBlockView::buildMacMain()
{
    const VornDocEnvironment inside = childEnvironment();
    auto* main = new QWidget;
    main->setObjectName(QStringLiteral("vorndoc.appShell.main"));
    macMain_ = main;
    auto* column = new QVBoxLayout(main);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // A separate copy per region: styling the shared environment in place would carry the top bar
    // look into the content below.
    VornDocEnvironment topBars = inside;
    topBars.host.toolbarStyle = VornDocToolbarStyle::macTopBar;
    topBars.readingStyle = VornDocReadingStyle::standard;
    const Blocks toolbars = toolbarChildren(shell_.children);
    if (!toolbars.empty()) column->addWidget(macBlocks(toolbars, topBars, 0, main));

    if (const auto bar = tabBar(shell_.children)) {
        // The tab view gets the plain child environment, without the content toolbar and row
        // styles set further down.
        tabs_ = new TabBarAssemblyView(*bar, tabContentChildren(shell_.children), inside, registry_, main);
        column->addWidget(tabs_, 1);
        return main;
    }
    VornDocEnvironment content = inside;
    content.host.toolbarStyle = VornDocToolbarStyle::macContent;
    content.host.rowStyle = VornDocRowStyle::macList;
    const Blocks children = mainChildren(shell_.children);
    const int spacing = int(MacM::listRowSpacing);

    if (environment_.host.taskBoard) {
        VornDocTaskBoardPartition partition = VornDocTaskBoardPartition::partition(children);
        // Without board columns the partition is dropped, and the untouched children go on to the
        // arrangements below.
        if (!partition.columns.empty()) {
            // The environment and spacing are captured by value because the board calls this from
            // its resize handling, long after this method has returned and its locals are gone.
            auto draw = [this, content, spacing](const Blocks& blocks, QWidget* parent) {
                return macBlocks(blocks, content, spacing, parent);
            };
            auto* board = new BoardArm(std::move(partition), draw, main);
            VornDocEnvironment::set(board, content);
            column->addWidget(board, 1);
            return main;
        }
    }
    const MacSplitPartition split = macSplitPartition(children);
    if (split.split) {
        auto* holder = new QWidget;
        auto* stack = new QVBoxLayout(holder);
        stack->setContentsMargins(0, 0, 0, 0);
        stack->setSpacing(spacing);
        if (!split.leading.empty()) stack->addWidget(macBlocks(split.leading, content, spacing, holder));
        VornDocEnvironment fills = content;
        fills.host.splitPaneFills = true;
        // The stretch factor lets the pane take the height the leading blocks leave. This arm is
        // not wrapped in a scroll area, so the pane is sized to the window and not to its content.
        stack->addWidget(macBlocks({*split.split}, fills, 0, holder), 1);
        auto* capped = contentColumn(holder, false, main);
        capped->setObjectName(QStringLiteral("vorndoc.appShell.splitArm"));
        capped->setContentsMargins(contentPadding());
        column->addWidget(capped, 1);
        return main;
    }
    // Both branches return a parentless widget, which the capped column below takes in.
    QWidget* blocks = content.readingStyle == VornDocReadingStyle::dorIdu
                          ? macReadingColumn(macReadingPartition(children), content, nullptr)
                          : macBlocks(children, content, spacing, nullptr);
    auto* holder = new QWidget;
    auto* padded = new QVBoxLayout(holder);
    // The padding sits on the scrolled holder, so it moves with the content and the scroll bar
    // stays at the outer edge.
    padded->setContentsMargins(contentPadding());
    auto* capped = contentColumn(blocks, true, holder);
    capped->setObjectName(QStringLiteral("vorndoc.appShell.contentColumn"));
    padded->addWidget(capped);
    padded->addStretch(1);
    column->addWidget(scrolling(holder, main), 1);
    return main;
}

// Stacks the head directly on the card without a gap and puts the composers below it. The card is
// added even when the body is empty, since only the head is tested.
QWidget* AppShellBlockView::macReadingColumn(const MacReadingPartition& partition, const VornDocEnvironment& environment, QWidget* parent)
{
    auto* holder = new QWidget(parent);
    auto* column = new QVBoxLayout(holder);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    if (!partition.head.empty()) column->addWidget(macBlocks(partition.head, environment, 0, holder));
    auto* card = new ReadingCard(holder);
    auto* inside = new QVBoxLayout(card);
    inside->setContentsMargins(int(MacM::Reading::cardPaddingHorizontal), int(MacM::Reading::cardPaddingVertical),
                               int(MacM::Reading::cardPaddingHorizontal), int(MacM::Reading::cardPaddingVertical));
    inside->addWidget(macBlocks(partition.body, environment, readingCardSpacing, card));
    column->addWidget(card);
    // Each composer gets a block list of its own, because the space above it differs from the
    // spacing inside a list.
    for (const NativeBlock& composer : partition.trailing) {
        column->addSpacing(composerSpaceAbove);
        column->addWidget(macBlocks({composer}, environment, 0, holder));
    }
    return holder;
}

// Picks the face in a fixed order: the cross for a close item, then a non-empty icon, then the
// label text. An item labelled "x" with some other icon therefore shows the cross, matching what
// DrawerHeadButton announces.
QWidget* AppShellBlockView::macHeadButton(const NativeToolbarItem& item, QWidget* parent)
{
    QWidget* label = nullptr;
    QFont font;
    font.setPointSizeF(headTextSize);
    font.setWeight(QFont::DemiBold);
    if (isCloseGlyph(item)) {
        label = new VornDocGlyphView(ResolvedGlyph::systemSymbol(QStringLiteral("xmark")), headTextSize, QFont::DemiBold);
    } else if (item.icon && !item.icon->isEmpty()) {
        label = new VornDocGlyphView(item.icon, MacM::panelHeadGlyphSize, QFont::Medium);
    } else {
        auto* text = new QLabel(item.label.value_or(QString()));
        text->setFont(font);
        text->setContentsMargins(headTextPadding, 0, headTextPadding, 0);
        text->setAlignment(Qt::AlignCenter);
        label = text;
    }
    // A minimum and not a fixed size: a short label or glyph still fills the button square, while
    // a longer text can widen it.
    label->setMinimumSize(int(MacM::iconButtonSize), int(MacM::iconButtonSize));
    tint(label, VornTheme::MacChrome::muted);
    // Copied out so that the closure below holds the callback itself and does not depend on the
    // shell's environment member, which setInputs overwrites.
    const HostCallback<const QString&> invoke = environment_.host.toolbarInvoke;
    VornToolbarActivate activate = [invoke](const std::optional<QString>& action) {
        // A button without an action, or under a host that set no callback, stays clickable but
        // does nothing.
        if (!action || action->isEmpty() || !invoke) return;
        invoke(*action);
    };
    auto* button = new DrawerHeadButton(item, activate, label, parent);
    button->setObjectName(QStringLiteral("vorndoc.appShell.headButton"));
    return button;
}

// Builds one drawer from all panels: a head row, a hairline and a body, with the resize handle
// laid over them. The width is the one buildMac also passes to the shell view.
QWidget* AppShellBlockView::buildMacDrawer(double width, bool rail)
{
    Blocks blocks;
    // The children of all panels are joined before they are partitioned, so a toolbar in a second
    // panel adds its controls to the same head row.
    for (const NativeBlock& child : shell_.children)
        if (const auto* panel = child.get_if<block::Panel>()) blocks.insert(blocks.end(), panel->children.begin(), panel->children.end());
    const MacPanelPartition partition = macPanelPartition(blocks);
    VornDocEnvironment inside = childEnvironment();
    inside.readingStyle = VornDocReadingStyle::standard;

    auto* drawer = new DrawerGround(nullptr);
    macDrawer_ = drawer;
    VornDocEnvironment::set(drawer, inside);
    auto* column = new QVBoxLayout(drawer);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto* head = new QWidget(drawer);
    head->setObjectName(QStringLiteral("vorndoc.appShell.drawerHead"));
    auto* row = new QHBoxLayout(head);
    row->setContentsMargins(int(MacM::panelHeadPaddingLeading), int(MacM::panelHeadPaddingVertical), int(MacM::panelHeadPaddingTrailing),
                            int(MacM::panelHeadPaddingVertical));
    row->setSpacing(int(MacM::panelHeadGap));
    auto* fin = new VornDocGlyphView(QStringLiteral("vorny-fin"), MacM::panelFinGlyphSize, QFont::Medium, head);
    fin->setObjectName(QStringLiteral("vorndoc.appShell.fin"));
    fin->setFixedSize(int(MacM::panelFinSize), int(MacM::panelFinSize));
    tint(fin, VornTheme::MacChrome::accent);
    row->addWidget(fin, 0, Qt::AlignVCenter);
    for (const NativeToolbarItem& item : partition.dropdowns) {
        auto* outline = new CapsuleOutline(head);
        outline->setObjectName(QStringLiteral("vorndoc.appShell.headDropdown"));
        auto* padded = new QHBoxLayout(outline);
        padded->setContentsMargins(int(MacM::tierSelectPaddingHorizontal), int(MacM::tierSelectPaddingVertical),
                                   int(MacM::tierSelectPaddingHorizontal), int(MacM::tierSelectPaddingVertical));
        padded->addWidget(new VornDropdownSelectView(VornDocControlSpec::fromToolbarItem(item), outline));
        // Keeps the outline at the size of its dropdown, so the row's spare width goes to the
        // stretch that separates dropdowns from buttons.
        outline->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        row->addWidget(outline, 0, Qt::AlignVCenter);
    }
    row->addStretch(1);
    for (const NativeToolbarItem& item : partition.buttons) row->addWidget(macHeadButton(item, head), 0, Qt::AlignVCenter);
    column->addWidget(head);

    auto* hairline = new QWidget(drawer);
    hairline->setObjectName(QStringLiteral("vorndoc.appShell.drawerHairline"));
    hairline->setFixedHeight(int(MacM::separatorWidth));
    hairline->setAutoFillBackground(true);
    tint(hairline, VornTheme::MacChrome::border);
    {
        QPalette palette = hairline->palette();
        // The automatic background fill paints with the window role, which tint does not set;
        // without this step the line would not take the border colour.
        palette.setColor(QPalette::Window, VornTheme::MacChrome::border.resolve(hairline));
        hairline->setPalette(palette);
    }
    column->addWidget(hairline);

    // A host body replaces the panels' body blocks only; the head controls still come from their
    // toolbars.
    if (environment_.host.panelBody) {
        // A host body of its own: a Qt widget has one parent, so each drawer asks the host for a new one.
        QWidget* body = environment_.host.panelBody.make(drawer);
        // The host may return null, in which case the stretch holds the head at the top of an
        // otherwise empty drawer.
        if (body) column->addWidget(body, 1);
        else column->addStretch(1);
    } else {
        auto* holder = new QWidget;
        auto* padded = new QVBoxLayout(holder);
        padded->setContentsMargins(drawerBodyPadding, drawerBodyPadding, drawerBodyPadding, drawerBodyPadding);
        padded->addWidget(macBlocks(partition.body, inside, drawerBodyPadding, holder));
        padded->addStretch(1);
        auto* scroll = scrolling(holder, drawer);
        scroll->setObjectName(QStringLiteral("vorndoc.appShell.drawerBody"));
        column->addWidget(scroll, 1);
    }
    // No handle beside the icon rail, because macDrawerWidth ignores the dragged width there and a
    // drag would show no effect.
    if (macPanelResizable() && !rail) {
        macHandle_ = new ResizeHandle(this, drawer);
        macHandle_->raise();
    }
    // Rounds to the nearest whole point, so 319.6 becomes 320 where a plain cast would give 319.
    // The height is left for the shell view to set.
    drawer->resize(int(std::lround(width)), drawer->height());
    return drawer;
}

} // namespace VornDocKit

/*
 * Draws an app shell from one list of blocks: static helpers sort the children by kind, and the
 * view builds the default shell or the Mac band from what they return. setInputs stores the
 * payload, derives a shape from it and compares that with the shape last built; a different shape
 * rebuilds the view tree, an equal one goes to sync. The build, style and child environment
 * methods read the stored shell, environment and shape, so these must be set before they run. A
 * resize repeats the shape test for the Mac band alone, whose rail depends on the width.
 */
#include "VornDocKit/Blocks/AppShell/AppShellBlockView.h"

#include "VornDocKit/Blocks/AppShell/TabBarAssemblyView.h"
#include "VornDocKit/Blocks/Modal/ModalBlockView.h"
#include "VornDocKit/Chrome/VornDocChromeMetrics.h"
#include "VornDocKit/Blocks/Sidebar/SidebarBlockView.h"
#include "VornDocKit/Renderer/BlockViewArguments.h"
#include "VornDocKit/Renderer/VornDocLayoutPlan.h"

#include <QFrame>
#include <QScrollArea>
#include <QVBoxLayout>

namespace VornDocKit {

using VorndocRender::NativeBlock;
namespace block = VorndocRender::block;
using Case = NativeBlock::Case;
namespace ShellM = VornAppShellMetrics;

// A column of blocks 12 apart and padded 12, scrolling unless told not to (a host's panel body).
class AppShellBlockView::ScrollColumn final : public QWidget {
public:
    ScrollColumn(bool scrolls, const BlockRegistry& registry, QWidget* parent) : QWidget(parent)
    {
        auto* outer = new QVBoxLayout(this);
        outer->setContentsMargins(0, 0, 0, 0);
        // Made without a parent because its owner depends on the branch below: the scroll area
        // takes it over through setWidget, or this column adopts it directly.
        auto* holder = new QWidget;
        holder->setObjectName(QStringLiteral("vorndoc.appShell.column"));
        auto* stack = new QVBoxLayout(holder);
        const int pad = int(ShellM::columnPadding);
        stack->setContentsMargins(pad, pad, pad, pad);
        stack->setSpacing(int(ShellM::columnSpacing));
        // The blocks go in above this stretch, which keeps them at the top: the layout's own top
        // alignment would hold them to the height of its size hint and cut blocks whose text wraps taller
        // in a narrower column.
        stack->addStretch(1);
        list_ = std::make_unique<BlockChildList>(stack, BlockChildList::Level::raised, 0, registry);
        if (scrolls) {
            scroll_ = new QScrollArea(this);
            scroll_->setFrameShape(QFrame::NoFrame);
            scroll_->setWidgetResizable(true);
            scroll_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
            scroll_->setWidget(holder);
            outer->addWidget(scroll_);
        } else {
            holder->setParent(this);
            outer->addWidget(holder);
        }
    }
    void sync(const Blocks& blocks, const VornDocEnvironment& environment) { list_->sync(blocks, environment); }
    BlockChildList& list() { return *list_; }
    QScrollArea* scroll() const { return scroll_; }

private:
    std::unique_ptr<BlockChildList> list_;
    QScrollArea* scroll_ = nullptr;
};

namespace {

template <class T>
AppShellBlockView::Blocks every(const AppShellBlockView::Blocks& children)
{
    AppShellBlockView::Blocks found;
    for (const NativeBlock& child : children)
        if (child.kind() == T::kCase) found.push_back(child);
    return found;
}

// Returns a copy of the earliest child of the kind, or nothing; later ones of that kind are
// ignored by callers that want a single region.
template <class T>
std::optional<NativeBlock> first(const AppShellBlockView::Blocks& children)
{
    for (const NativeBlock& child : children)
        if (child.kind() == T::kCase) return child;
    return std::nullopt;
}

void append(AppShellBlockView::Blocks& to, const AppShellBlockView::Blocks& more) { to.insert(to.end(), more.begin(), more.end()); }

QWidget* horizontalRule(QWidget* parent)
{
    auto* rule = new QFrame(parent);
    rule->setObjectName(QStringLiteral("vorndoc.appShell.toolbarDivider"));
    rule->setFrameShape(QFrame::HLine);
    rule->setFrameShadow(QFrame::Plain);
    rule->setFixedHeight(1);
    return rule;
}

} // namespace

// MARK: partition

std::optional<NativeBlock> AppShellBlockView::firstSidebar(const Blocks& children) { return first<block::Sidebar>(children); }
AppShellBlockView::Blocks AppShellBlockView::panelChildren(const Blocks& children) { return every<block::Panel>(children); }
AppShellBlockView::Blocks AppShellBlockView::toolbarChildren(const Blocks& children) { return every<block::Toolbar>(children); }
std::optional<NativeBlock> AppShellBlockView::tabBar(const Blocks& children) { return first<block::TabBar>(children); }
AppShellBlockView::Blocks AppShellBlockView::tabContentChildren(const Blocks& children) { return every<block::TabContent>(children); }

AppShellBlockView::Blocks AppShellBlockView::contentChildren(const Blocks& children)
{
    Blocks found;
    for (const NativeBlock& child : children) {
        const Case kind = child.kind();
        if (kind != Case::sidebar && kind != Case::tabBar && kind != Case::tabContent && kind != Case::toolbar) found.push_back(child);
    }
    return found;
}

// Flattens every sidebar, not just the first, so two sidebars holding two and three blocks give
// one run of five in document order.
AppShellBlockView::Blocks AppShellBlockView::sidebarChildren(const Blocks& children)
{
    Blocks found;
    for (const NativeBlock& child : children)
        if (const auto* sidebar = child.get_if<block::Sidebar>()) append(found, sidebar->children);
    return found;
}

AppShellBlockView::Blocks AppShellBlockView::mainChildren(const Blocks& children)
{
    Blocks found;
    for (const NativeBlock& child : contentChildren(children))
        if (child.kind() != Case::panel) found.push_back(child);
    // With a tab bar the panes belong to the tab view, and adding their blocks here would draw
    // them twice.
    if (!tabBar(children))
        for (const NativeBlock& child : children)
            if (const auto* pane = child.get_if<block::TabContent>()) append(found, pane->children);
    return found;
}

// Tags each block with its slot, then reorders. For children content, toolbar and a sidebar of two
// blocks, the first list is toolbar, sidebar, sidebar, content, whatever their document order.
// Panes join only beside a tab bar, and panels come in as content.
std::vector<std::pair<VornAppShellSlot, NativeBlock>> AppShellBlockView::compactSlots(const Blocks& children)
{
    std::vector<std::pair<VornAppShellSlot, NativeBlock>> built;
    for (const NativeBlock& toolbar : toolbarChildren(children)) built.emplace_back(VornAppShellSlot::toolbar, toolbar);
    if (const auto bar = tabBar(children)) {
        built.emplace_back(VornAppShellSlot::tabs, *bar);
        for (const NativeBlock& pane : tabContentChildren(children)) built.emplace_back(VornAppShellSlot::tabs, pane);
    }
    for (const NativeBlock& block : sidebarChildren(children)) built.emplace_back(VornAppShellSlot::sidebar, block);
    for (const NativeBlock& block : contentChildren(children)) built.emplace_back(VornAppShellSlot::content, block);
    QList<VornAppShellSlot> kinds;
    for (const auto& entry : built) kinds << entry.first;
    std::vector<std::pair<VornAppShellSlot, NativeBlock>> ordered;
    ordered.reserve(built.size());
    // The order comes back as positions in the built list, so each one must be a valid index
    // there; blocks are copied out by position and the slot tags travel with them.
    for (const int index : VornAppShellStyle::compactOrder(kinds)) ordered.push_back(built[std::size_t(index)]);
    return ordered;
}

AppShellBlockView::Blocks AppShellBlockView::orderedCompactChildren(const Blocks& children)
{
    Blocks blocks;
    for (const auto& entry : compactSlots(children)) blocks.push_back(entry.second);
    return blocks;
}

// MARK: the view

AppShellBlockView::AppShellBlockView(const block::AppShell& shell, const VornDocEnvironment& environment,
                                     const BlockRegistry& registry, QWidget* parent)
    : QWidget(parent), registry_(registry), root_(new QVBoxLayout(this))
{
    root_->setContentsMargins(0, 0, 0, 0);
    setInputs(shell, environment);
}

AppShellBlockView::~AppShellBlockView() = default;

// The requested layout and the layout resolved for the size class are both passed on, so the style
// can tell them apart. The rail flag is a parameter because shapeNow needs a style for a shape it
// has not stored yet.
VornAppShellStyle AppShellBlockView::style(bool isRailed) const
{
    const QString resolved = VornDocLayoutPlan::shellLayout(shell_.layout, shell_.adaptive, environment_.sizeClass);
    return VornAppShellStyle::resolve({shell_.layout, resolved, firstSidebar(shell_.children).has_value(),
                                       !panelChildren(shell_.children).empty(), true, environment_.host.macSpecShell, isRailed,
                                       environment_.host.panelPresented});
}

// Reads the stored shape's rail flag, so the shape must be assigned before any build or sync asks
// for this. At shell depth 2 the children get depth 3.
VornDocEnvironment AppShellBlockView::childEnvironment() const
{
    VornDocEnvironment inside = environment_;
    inside.depth = environment_.depth + 1;
    inside.shellLayout = style(shape_.railed).resolvedLayout;
    return inside;
}

// Collects what decides the structure of the view tree. Anything that adds, removes or swaps a
// region has to be a field here, or setInputs would keep views that no longer fit.
AppShellBlockView::Shape AppShellBlockView::shapeNow() const
{
    Shape shape;
    // Order matters in these steps: the rail depends on the Mac flag, and the arrangement depends
    // on the rail. The breakpoint itself still counts as railed.
    shape.mac = drawsMacBand();
    // The Mac band railes up to the medium breakpoint of the window it is measured in.
    shape.railed = shape.mac && width() <= VornDocChromeMetrics::Mac::mediumBreakpointMaxWidth;
    shape.arrangement = style(shape.railed).arrangement;
    shape.sidebarBlock = isSidebarMainPanel() && firstSidebar(shell_.children).has_value();
    shape.hasTabBar = tabBar(shell_.children).has_value();
    shape.hasPanelColumn = isSidebarMainPanel() && !panelChildren(shell_.children).empty();
    shape.hostBody = bool(environment_.host.panelBody);
    return shape;
}

void AppShellBlockView::setInputs(const block::AppShell& shell, const VornDocEnvironment& environment)
{
    // Equal inputs leave the views untouched. The built flag keeps the first call from stopping
    // here when the payload happens to equal the default members.
    if (built_ && shell == shell_ && environment == environment_) return;
    shell_ = shell;
    environment_ = environment;
    // Computed after the two assignments because it reads the stored shell and environment, not
    // the arguments.
    const Shape shape = shapeNow();
    if (!built_ || !(shape == shape_)) {
        shape_ = shape;
        rebuild();
    } else {
        sync();
    }
}

// Throws the old view tree away and builds the one the stored shape asks for. The picked tab is
// carried across it; other state held by the region widgets goes with them.
void AppShellBlockView::rebuild()
{
    built_ = true;
    // Must be read before the delete below, which destroys the tab view along with the shell view.
    const QString pickedTab = tabs_ ? tabs_->selection() : QString();
    delete view_.data();
    // The shell view is held in a guarded pointer that clears itself, but these are plain pointers
    // into the deleted tree. Each has to be reset, since the sync methods test some of them for
    // null and a build sets only those its arrangement uses.
    sidebarColumn_ = nullptr;
    sidebarBlock_ = nullptr;
    sidebarList_ = nullptr;
    detail_ = nullptr;
    toolbarHolder_ = nullptr;
    toolbars_.reset();
    toolbarRules_.clear();
    tabs_ = nullptr;
    mainList_ = nullptr;
    panelColumn_ = nullptr;
    panelList_ = nullptr;
    macLists_.clear();
    macMain_ = nullptr;
    macDrawer_ = nullptr;
    macHandle_ = nullptr;
    if (shape_.mac) buildMac();
    else buildDefault();
    // Restored after the build because only then does a new tab view exist; an empty selection
    // means there is nothing to keep.
    if (tabs_ && !pickedTab.isEmpty()) tabs_->keepSelection(pickedTab);
}

void AppShellBlockView::sync()
{
    // The Mac band is drawn afresh from its partition; the default shell takes new blocks in place.
    if (shape_.mac) rebuild();
    else syncDefault();
}

// Assembles the three columns without parents and hands them to the shell view together with the
// compact children, a second arrangement of the same blocks. The regions chosen here are the ones
// syncDefault later updates.
void AppShellBlockView::buildDefault()
{
    const VornDocEnvironment inside = childEnvironment();
    if (shape_.sidebarBlock) {
        // Copied by value: firstSidebar returns a temporary, and a reference into it would dangle
        // after this statement.
        const auto sidebar = *firstSidebar(shell_.children)->get_if<block::Sidebar>();
        SidebarBlockViewArguments arguments = SidebarBlockViewArguments::of(sidebar);
        arguments.displayMode = VornSidebarDisplayMode::chromeColumn;
        // The one sidebar drawn at the shell's own depth: its adapter adds its own level for its rows.
        VornDocEnvironment own = inside;
        own.depth = environment_.depth;
        sidebarBlock_ = new SidebarBlockView(arguments, own, registry_);
        sidebarColumn_ = sidebarBlock_;
    } else {
        // Without a dedicated sidebar block, the blocks of all sidebars share one scrolling column
        // at the normal child depth.
        sidebarList_ = new ScrollColumn(true, registry_, nullptr);
        sidebarList_->sync(sidebarChildren(shell_.children), inside);
        sidebarColumn_ = sidebarList_;
    }
    sidebarColumn_->setObjectName(QStringLiteral("vorndoc.appShell.sidebar"));

    auto* main = new QWidget;
    main->setObjectName(QStringLiteral("vorndoc.appShell.main"));
    auto* mainStack = new QVBoxLayout(main);
    mainStack->setContentsMargins(0, 0, 0, 0);
    mainStack->setSpacing(0);
    detail_ = buildDetail(main, shape_);
    mainStack->addWidget(detail_);

    if (shape_.hasPanelColumn) {
        // When the host supplies a panel body the column does not scroll by itself, which is why
        // the host body flag is part of the shape.
        panelList_ = new ScrollColumn(!shape_.hostBody, registry_, nullptr);
        panelList_->sync(panelChildren(shell_.children), inside);
        panelColumn_ = panelList_;
        panelColumn_->setObjectName(QStringLiteral("vorndoc.appShell.panel"));
    }

    VornAppShell::Props props;
    props.sidebar = sidebarColumn_;
    props.main = main;
    props.panel = panelColumn_;
    props.compactChildren = ModalBlockView::drawn(orderedCompactChildren(shell_.children), environment_.depth, inside, registry_);
    // The default shell is never railed: shapeNow sets the rail only together with the Mac flag.
    props.style = style(false);
    props.panelPresented = environment_.host.panelPresented;
    view_ = new VornAppShell(std::move(props), this);
    root_->addWidget(view_);
}

// Stacks the toolbars over either the tab view or the main column. Exactly one of those two
// pointers is set here, and syncDetail relies on that to know which to update.
QWidget* AppShellBlockView::buildDetail(QWidget* parent, Shape shape)
{
    const VornDocEnvironment inside = childEnvironment();
    auto* detail = new QWidget(parent);
    detail->setObjectName(QStringLiteral("vorndoc.appShell.detail"));
    auto* column = new QVBoxLayout(detail);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // The toolbars stay above the scrolling area, each over a divider.
    toolbarHolder_ = new QWidget(detail);
    toolbarHolder_->setObjectName(QStringLiteral("vorndoc.appShell.toolbars"));
    auto* toolbarStack = new QVBoxLayout(toolbarHolder_);
    toolbarStack->setContentsMargins(0, 0, 0, 0);
    toolbarStack->setSpacing(0);
    // This list gets the holder widget and no stack, unlike the one in ScrollColumn, because the
    // dividers between toolbars need placing by hand in placeToolbars.
    toolbars_ = std::make_unique<BlockChildList>(toolbarHolder_, BlockChildList::Level::raised, registry_);
    toolbars_->sync(toolbarChildren(shell_.children), inside);
    placeToolbars();
    column->addWidget(toolbarHolder_);
    if (shape.hasTabBar) {
        tabs_ = new TabBarAssemblyView(*tabBar(shell_.children), tabContentChildren(shell_.children), inside, registry_, detail);
        column->addWidget(tabs_, 1);
    } else {
        mainList_ = new ScrollColumn(true, registry_, detail);
        // In a sidebar-main-panel shell the panels have their own column, so the main column
        // leaves them out; in other layouts they are drawn inline among the content.
        mainList_->sync(isSidebarMainPanel() ? mainChildren(shell_.children) : contentChildren(shell_.children), inside);
        column->addWidget(mainList_, 1);
    }
    return detail;
}

// Empties the stack and lays it out again from the list's current widgets, so it must follow each
// toolbar sync. Two toolbars give toolbar, rule, toolbar, rule. The layout items deleted here do
// not own their widgets, so the toolbars survive; the rules are deleted separately.
void AppShellBlockView::placeToolbars()
{
    // The cast holds because buildDetail gives the holder a vertical box layout before the first
    // call.
    auto* stack = static_cast<QVBoxLayout*>(toolbarHolder_->layout());
    while (QLayoutItem* item = stack->takeAt(0)) delete item;
    for (QWidget* rule : toolbarRules_) delete rule;
    toolbarRules_.clear();
    for (QWidget* toolbar : toolbars_->widgets()) {
        stack->addWidget(toolbar);
        QWidget* rule = horizontalRule(toolbarHolder_);
        stack->addWidget(rule);
        toolbarRules_.push_back(rule);
    }
    // An empty holder is hidden, so a shell without toolbars shows no divider.
    toolbarHolder_->setVisible(!toolbarRules_.empty());
}

void AppShellBlockView::syncDetail()
{
    const VornDocEnvironment inside = childEnvironment();
    toolbars_->sync(toolbarChildren(shell_.children), inside);
    placeToolbars();
    // Reading the tab bar unchecked holds because its presence is part of the shape: losing it
    // leads to a rebuild, not to this sync.
    if (tabs_) tabs_->setInputs(*tabBar(shell_.children), tabContentChildren(shell_.children), inside);
    if (mainList_) mainList_->sync(isSidebarMainPanel() ? mainChildren(shell_.children) : contentChildren(shell_.children), inside);
}

void AppShellBlockView::syncDefault()
{
    const VornDocEnvironment inside = childEnvironment();
    if (sidebarBlock_) {
        SidebarBlockViewArguments arguments = SidebarBlockViewArguments::of(*firstSidebar(shell_.children)->get_if<block::Sidebar>());
        arguments.displayMode = VornSidebarDisplayMode::chromeColumn;
        VornDocEnvironment own = inside;
        // Set back to the shell's own depth, as in buildDefault; otherwise the first update would
        // push the sidebar one level deeper than it was built.
        own.depth = environment_.depth;
        sidebarBlock_->setInputs(arguments, own);
    }
    if (sidebarList_) sidebarList_->sync(sidebarChildren(shell_.children), inside);
    syncDetail();
    if (panelList_) panelList_->sync(panelChildren(shell_.children), inside);
    if (view_) view_->restyle(style(false));
}

// Crossing the breakpoint changes the shape and rebuilds the band. Within one shape only the
// drawer width is recomputed, so the views and their state survive an ordinary window drag.
void AppShellBlockView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (!built_ || !shape_.mac) return;
    const Shape shape = shapeNow();
    if (!(shape == shape_)) {
        shape_ = shape;
        rebuild();
    } else if (view_) {
        view_->setDrawerWidth(macDrawerWidth(width()));
    }
}

// The registry is captured by reference and must outlive the entry. Both functions read the
// payload unchecked, which holds for blocks of the case they are registered under, and the update
// casts to the type the maker returned.
void AppShellBlockView::registerIn(BlockRegistry& registry)
{
    registry.add(Case::appShell,
                 {[&registry](const NativeBlock& parsed, const VornDocEnvironment& environment, QWidget* parent) -> QWidget* {
                      return new AppShellBlockView(*parsed.get_if<block::AppShell>(), environment, registry, parent);
                  },
                  [](QWidget* view, const NativeBlock& parsed, const VornDocEnvironment& environment) {
                      static_cast<AppShellBlockView*>(view)->setInputs(*parsed.get_if<block::AppShell>(), environment);
                  }});
}

} // namespace VornDocKit

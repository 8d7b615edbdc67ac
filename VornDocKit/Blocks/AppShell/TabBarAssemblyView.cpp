/*
 * Builds a QTabWidget from a tab bar block and the content blocks that name its items. New input
 * goes through setInputs(), which stores it in the members and then either syncs the existing
 * pages in place or calls rebuild() to replace them all. items_ and pages_ run in parallel, index
 * for index, with the tabs. selection_ holds the chosen id and is changed by the currentChanged
 * handler, keepSelection(), seedSelection() and rebuild(); rebuilding_ silences that handler while
 * the code itself moves tabs.
 */
#include "VornDocKit/Blocks/AppShell/TabBarAssemblyView.h"

#include "Platform/ViewKit/Symbols.h"
#include "VornDocKit/Blocks/TabBar/TabBarBlockView.h"
#include "VornDocKit/Blocks/TabContent/TabContentBlockView.h"
#include "VornDocKit/Renderer/VornDocLayoutPlan.h"
#include "VornDocKit/VornDocIconResolver.h"

#include <QPainter>

#include <algorithm>
#include <QScrollArea>
#include <QTabBar>
#include <QVBoxLayout>

namespace VornDocKit {

using VorndocRender::NativeBlock;
namespace block = VorndocRender::block;

namespace {

constexpr int tabAreaMinHeight = 240;
constexpr int tabColumnSpacing = 12;
constexpr int tabColumnPadding = 12;

// The tab row with the unread count drawn on a tab's trailing top corner.
class BadgedTabBar final : public QTabBar {
public:
    explicit BadgedTabBar(QWidget* parent) : QTabBar(parent) {}
    std::vector<int> badges;

protected:
    QSize tabSizeHint(int index) const override
    {
        QSize size = QTabBar::tabSizeHint(index);
        // Widens a badged tab by 14 pixels, room for the 13 pixel dot that paintEvent() draws.
        if (badgeAt(index) > 0) size.rwidth() += 14;
        return size;
    }
    void paintEvent(QPaintEvent* event) override
    {
        // The base paints first so that the dots land on top of the finished tabs.
        QTabBar::paintEvent(event);
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QFont font = this->font();
        font.setPixelSize(9);
        font.setBold(true);
        painter.setFont(font);
        for (int i = 0; i < count(); ++i) {
            const int count = badgeAt(i);
            if (count <= 0) continue;
            const QRect tab = tabRect(i);
            // QRect::right() is left + width - 1, so a tab at x 0 and 100 wide has right() 99: the
            // dot spans 82 to 95 and leaves 5 pixels to the edge.
            const QRectF dot(tab.right() - 17, tab.top() + 4, 13, 13);
            painter.setPen(Qt::NoPen);
            painter.setBrush(QColor(0xFF, 0x3B, 0x30));
            painter.drawEllipse(dot);
            painter.setPen(Qt::white);
            painter.drawText(dot, Qt::AlignCenter, QString::number(count));
        }
    }

private:
    // An index without an entry counts as 0. This happens during rebuild(), where addTab() runs
    // before the tab's badge is pushed.
    int badgeAt(int index) const { return index >= 0 && std::size_t(index) < badges.size() ? badges[std::size_t(index)] : 0; }
};

} // namespace

// One tab: its scrolling column of the matching tab contents, each a capped column of its blocks.
struct TabBarAssemblyView::Page {
    QScrollArea* scroll = nullptr;
    QVBoxLayout* stack = nullptr;
    // lists, columns and shapes share one index: entry p belongs to the p-th content that
    // matching() returns for this tab. The lists are owned here, while the widgets belong to the
    // Qt parent tree.
    std::vector<std::unique_ptr<BlockChildList>> lists;
    std::vector<QWidget*> columns;
    // What the columns were built from: same shapes take new children in place.
    std::vector<block::TabContent> shapes;
    QString symbol;
};

TabBarAssemblyView::TabBarAssemblyView(const NativeBlock& tabBar, const std::vector<NativeBlock>& tabContents,
                                       const VornDocEnvironment& environment, const BlockRegistry& registry, QWidget* parent)
    : QTabWidget(parent), registry_(registry)
{
    setObjectName(QStringLiteral("vorndoc.appShell.tabs"));
    // Must come before setInputs(): rebuild() and badge() cast tabBar() to BadgedTabBar without a
    // check.
    setTabBar(new BadgedTabBar(this));
    setMinimumHeight(tabAreaMinHeight);
    setDocumentMode(true);
    connect(this, &QTabWidget::currentChanged, this, [this](int index) {
        // Adding and removing tabs also emits currentChanged, with -1 once the last tab is gone.
        // Without this guard a rebuild would overwrite the reader's pick.
        if (rebuilding_ || index < 0 || std::size_t(index) >= items_.size()) return;
        selection_ = items_[std::size_t(index)].id;
    });
    setInputs(tabBar, tabContents, environment);
}

// Defined here because destroying pages_ needs the complete Page type, which the header only
// declares.
TabBarAssemblyView::~TabBarAssemblyView() = default;

// The pointers refer into the passed vector and hold only until it changes. Blocks of another
// type, or with a tab id that no item has, end up on no page.
std::vector<const block::TabContent*> TabBarAssemblyView::matching(const std::vector<NativeBlock>& tabContents, const QString& tab)
{
    std::vector<const block::TabContent*> found;
    for (const NativeBlock& content : tabContents)
        if (const auto* pane = content.get_if<block::TabContent>(); pane && pane->tab == tab) found.push_back(pane);
    return found;
}

void TabBarAssemblyView::setInputs(const NativeBlock& tabBar, const std::vector<NativeBlock>& tabContents,
                                   const VornDocEnvironment& environment)
{
    const auto* bar = tabBar.get_if<block::TabBar>();
    isTabBar_ = bar != nullptr;
    setVisible(isTabBar_);
    active_ = bar ? bar->active : std::nullopt;
    const std::vector<VornTabBarItem> items = bar ? TabBarBlockView::items(bar->items) : std::vector<VornTabBarItem>{};
    // Compared before items_ is overwritten below. If the block is no tab bar, items is empty, so
    // tabs left from earlier input count as a change and rebuild() removes them.
    const bool sameTabs = items == items_ && pages_.size() == items.size();
    // These members must be set before the branch, since rebuild() takes no arguments and
    // matching() has to point into the stored copy.
    items_ = items;
    tabContents_ = tabContents;
    environment_ = environment;
    if (!sameTabs) {
        rebuild();
    } else {
        // The same tabs: each page takes its new blocks in place, so what the reader scrolled or typed stays.
        for (std::size_t i = 0; i < items_.size(); ++i) {
            Page& page = *pages_[i];
            const auto panes = matching(tabContents_, items_[i].id);
            bool sameShapes = panes.size() == page.shapes.size();
            // Only width, align and gate are compared, as these are fixed when a column view is
            // constructed. Changed children alone go through sync().
            for (std::size_t p = 0; sameShapes && p < panes.size(); ++p)
                sameShapes = panes[p]->width == page.shapes[p].width && panes[p]->align == page.shapes[p].align &&
                             panes[p]->gate == page.shapes[p].gate;
            if (!sameShapes) {
                rebuild();
                // rebuild() has already filled every page from the new input and destroyed the one
                // that page refers to, so the loop must not go on.
                break;
            }
            for (std::size_t p = 0; p < panes.size(); ++p) {
                VornDocEnvironment inside = VornDocEnvironment::of(page.columns[p]);
                inside.depth = environment_.depth;
                page.lists[p]->sync(panes[p]->children, inside);
            }
        }
    }
    // Covers tabs that arrive while the view is already showing, when no show event would follow.
    seedSelection();
}

void TabBarAssemblyView::rebuild()
{
    rebuilding_ = true;
    while (count() > 0) {
        QWidget* page = widget(0);
        // removeTab() only detaches the page, so it is deleted by hand, which takes its scroll
        // area's whole widget tree along.
        removeTab(0);
        delete page;
    }
    pages_.clear();
    auto* bar = static_cast<BadgedTabBar*>(tabBar());
    bar->badges.clear();
    for (const VornTabBarItem& item : items_) {
        auto page = std::make_unique<Page>();
        page->scroll = new QScrollArea;
        page->scroll->setObjectName(QStringLiteral("vorndoc.appShell.tab.") + item.id);
        page->scroll->setWidgetResizable(true);
        page->scroll->setFrameShape(QFrame::NoFrame);
        page->scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        auto* holder = new QWidget;
        page->stack = new QVBoxLayout(holder);
        page->stack->setContentsMargins(tabColumnPadding, tabColumnPadding, tabColumnPadding, tabColumnPadding);
        page->stack->setSpacing(tabColumnSpacing);
        for (const block::TabContent* pane : matching(tabContents_, item.id)) {
            BlockChildList* list = nullptr;
            const int depth = environment_.depth;
            // Copied so that the lambda does not depend on pane, which points into tabContents_
            // and goes stale with the next input.
            const auto children = pane->children;
            // list is captured by reference and read right after the view is constructed, so the
            // view has to call content from its constructor.
            auto content = [this, &list, depth, children](QWidget* parent) -> QWidget* {
                auto* blocks = new QWidget(parent);
                auto* column = new QVBoxLayout(blocks);
                column->setContentsMargins(0, 0, 0, 0);
                column->setSpacing(tabColumnSpacing);
                list = new BlockChildList(column, BlockChildList::Level::raised, 0, registry_);
                VornDocEnvironment inside = VornDocEnvironment::of(parent);
                inside.depth = depth;
                list->sync(children, inside);
                return blocks;
            };
            auto* view = new VornDocContentColumnView(pane->width, pane->align, pane->gate, content, environment_, holder);
            page->stack->addWidget(view);
            page->columns.push_back(view->column());
            page->lists.emplace_back(list);
            page->shapes.push_back(*pane);
        }
        // The columns sit at the top over a stretch: the layout's own top alignment would hold them to
        // the height of its size hint, measured at the width the hint asks for, and cut a column whose
        // text wraps taller in a narrower tab.
        page->stack->addStretch(1);
        page->scroll->setWidget(holder);
        const std::optional<QString> token = VornDocLayoutPlan::tabBarIconToken(item.icon, item.role);
        if (token) page->symbol = VornDocIconResolver::sfSymbol(token);
        const QIcon icon = token ? QIcon(Platform::ViewKit::Symbols::pixmap(page->symbol, 16, palette().color(QPalette::WindowText),
                                                                             devicePixelRatioF()))
                                 : QIcon();
        addTab(page->scroll, icon, item.label);
        bar->badges.push_back(item.unread ? 1 : 0);
        pages_.push_back(std::move(page));
    }
    // The reader's tab survives a rebuild as long as an item still has its id; a pick whose tab is gone
    // is no pick, and the next showing seeds one again.
    const auto kept = std::find_if(items_.begin(), items_.end(), [this](const VornTabBarItem& item) { return item.id == selection_; });
    // With several items of the same id, the first one is selected.
    if (kept != items_.end()) setCurrentIndex(int(kept - items_.begin()));
    else selection_.clear();
    rebuilding_ = false;
    // badges is a plain vector, so Qt does not know that it changed and needs to be told to
    // repaint.
    bar->update();
}

// An id that no item has is ignored and leaves the current pick alone. A match fills selection_,
// which also stops seedSelection() from applying the authored tab later.
void TabBarAssemblyView::keepSelection(const QString& id)
{
    for (std::size_t i = 0; i < items_.size(); ++i)
        if (items_[i].id == id) {
            selection_ = id;
            rebuilding_ = true;
            setCurrentIndex(int(i));
            rebuilding_ = false;
            return;
        }
}

void TabBarAssemblyView::seedSelection()
{
    // isVisibleTo(window()) is already true when only the window itself is still hidden. While the
    // view or a parent below the window is hidden, selection_ stays empty, so the latest active_
    // counts at the first showing.
    if (!selection_.isEmpty() || !isVisibleTo(window()) || !isTabBar_) return;
    // front() below needs an item; returning here also leaves selection_ empty for a later seed.
    if (items_.empty()) return;
    const VornTabBarStyle style = VornTabBarStyle::resolve(items_, active_);
    selection_ = style.activeID.value_or(items_.front().id);
    for (std::size_t i = 0; i < items_.size(); ++i)
        if (items_[i].id == selection_) {
            rebuilding_ = true;
            setCurrentIndex(int(i));
            rebuilding_ = false;
            break;
        }
}

// Runs on every show, but once selection_ is set the seeding does nothing.
void TabBarAssemblyView::showEvent(QShowEvent* event)
{
    QTabWidget::showEvent(event);
    seedSelection();
}

// The returned widget is deleted by the next rebuild(), so callers should ask again after
// setInputs().
QWidget* TabBarAssemblyView::contentView(const QString& tab) const
{
    for (std::size_t i = 0; i < items_.size() && i < pages_.size(); ++i)
        if (items_[i].id == tab) return pages_[i]->scroll;
    return nullptr;
}

int TabBarAssemblyView::badge(int index) const
{
    const auto* bar = static_cast<const BadgedTabBar*>(tabBar());
    return index >= 0 && std::size_t(index) < bar->badges.size() ? bar->badges[std::size_t(index)] : 0;
}

QString TabBarAssemblyView::labelSymbol(int index) const
{
    return index >= 0 && std::size_t(index) < pages_.size() ? pages_[std::size_t(index)]->symbol : QString();
}

} // namespace VornDocKit

/*
 * Turns a parsed sidebar block into one of four widget trees and keeps that tree in step with
 * later inputs. Construction and updates both go through setInputs: build makes the tree for the
 * requested mode, or leaves it alone if the mode is unchanged, and the child blocks are then
 * synced into it through list_ and, in the wide Mac column, hub_. The Mac modes first split the
 * children into wordmark, main rows and second group. registerIn gives the registry a create and
 * an update function.
 */
#include "VornDocKit/Blocks/Sidebar/SidebarBlockView.h"

#include "VornDocKit/MacChrome.h"
#include "VornDocKit/Renderer/BlockDispatcher.h"
#include "VornDocKit/Renderer/SizeClass.h"
#include "VornDocKit/VornDocFonts.h"

#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

#include <cmath>

namespace VornDocKit {

using VorndocRender::NativeBlock;
namespace block = VorndocRender::block;

namespace {

constexpr double macVerticalPadding = 14;
constexpr double macWidePadding = 10;
constexpr double macRailPadding = 8;
constexpr double macSpacing = 2;
constexpr double chromeColumnPadding = 8;
constexpr double wordmarkSize = 22;

// Installs the layout on the owner and clears the margins Qt would take from the style. It is
// returned so that a caller can set its own margins afterwards. Fractional spacing is cut to whole
// pixels.
QVBoxLayout* sidebarStack(QWidget* owner, double spacing)
{
    auto* layout = new QVBoxLayout(owner);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(int(spacing));
    return layout;
}

// The Mac column's ground: the palette's surface, with the border line along the trailing edge.
class MacColumn final : public QWidget {
public:
    explicit MacColumn(QWidget* parent) : QWidget(parent) { repaintOnSchemeChange(this); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), VornTheme::MacChrome::surface.resolve(this));
        // The trailing edge is the left one in a right-to-left layout. Left to right, a 240 wide
        // column draws its line at x = 239.
        const int edge = isRightToLeft() ? 0 : width() - 1;
        painter.fillRect(QRect(edge, 0, 1, height()), VornTheme::MacChrome::border.resolve(this));
    }
};

// The application's name over the Mac column: the display face at 22 points on one line.
class MacWordmark final : public QWidget {
public:
    explicit MacWordmark(QWidget* parent) : QWidget(parent)
    {
        setObjectName(QStringLiteral("vorndoc.sidebar.wordmark"));
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
        repaintOnSchemeChange(this);
    }
    void setText(QString text)
    {
        text_ = std::move(text);
        setAccessibleName(text_);
        update();
    }
    const QString& text() const { return text_; }
    QSize sizeHint() const override
    {
        // The 10 at each side and the 6 above are the same insets paintEvent draws with, so change
        // them together.
        const QFontMetrics metrics(VornDocFonts::display(wordmarkSize));
        return {int(2 * 10 + metrics.horizontalAdvance(text_)), 6 + metrics.height() + 16};
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::TextAntialiasing);
        const QFont font = VornDocFonts::display(wordmarkSize);
        painter.setFont(font);
        painter.setPen(VornTheme::MacChrome::text.resolve(this));
        const QFontMetrics metrics(font);
        // In the wide column the wordmark gets 240 - 2 * 10 = 220 pixels, which leaves 200 for the
        // text. A longer name ends in an ellipsis.
        const QRect line(10, 6, width() - 20, metrics.height());
        painter.drawText(line, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                         metrics.elidedText(text_, Qt::ElideRight, line.width()));
    }

private:
    QString text_;
};

// The line between the main rows and the second group.
class MacSidebarSeparator final : public QWidget {
public:
    explicit MacSidebarSeparator(QWidget* parent) : QWidget(parent)
    {
        setObjectName(QStringLiteral("vorndoc.sidebar.separator"));
        setFixedHeight(8 + 1 + 8);
        repaintOnSchemeChange(this);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(QRect(12, 8, std::max(0, width() - 24), 1), VornTheme::MacChrome::border.resolve(this));
    }
};

} // namespace

// The registry is kept by reference and must outlive the view. The outer layout has to exist
// before setInputs, because build adds to it. mode_ already equals the requested mode here, so it
// is built_ being false that lets the first build through.
SidebarBlockView::SidebarBlockView(const SidebarBlockViewArguments& arguments, const VornDocEnvironment& environment,
                                   const BlockRegistry& registry, QWidget* parent)
    : QWidget(parent), registry_(registry), mode_(arguments.displayMode)
{
    sidebarStack(this, 0);
    setInputs(arguments, environment);
}

// The child lists are members, so they are destroyed before QWidget deletes the child widgets
// whose layouts they were given.
SidebarBlockView::~SidebarBlockView() = default;

void SidebarBlockView::build(VornSidebarDisplayMode mode)
{
    if (built_ && mode == mode_) return;
    // The lists go first because they were created on layouts inside the widgets deleted below.
    list_.reset();
    hub_.reset();
    // At most one of the three exists, and deleting null does nothing. The wordmark and separator
    // are children of the Mac column and go with it, so their pointers are just cleared.
    delete sidebar_;
    delete scroll_;
    delete mac_;
    sidebar_ = nullptr;
    scroll_ = nullptr;
    mac_ = nullptr;
    wordmark_ = nullptr;
    separator_ = nullptr;
    mode_ = mode;
    built_ = true;
    auto* outer = static_cast<QVBoxLayout*>(layout());
    switch (mode) {
    case VornSidebarDisplayMode::card: {
        // Starts with empty props and no children; setInputs fills in both straight after build
        // returns.
        sidebar_ = new VornSidebar({}, {}, this);
        outer->addWidget(sidebar_);
        list_ = std::make_unique<BlockChildList>(sidebar_->childrenLayout(), BlockChildList::Level::raised, 0, registry_);
        break;
    }
    case VornSidebarDisplayMode::chromeColumn: {
        scroll_ = new QScrollArea(this);
        scroll_->setObjectName(QStringLiteral("vorndoc.sidebar.column"));
        scroll_->setAccessibleName(VornSidebarStyle::accessibilityLabel());
        scroll_->setFrameShape(QFrame::NoFrame);
        scroll_->setWidgetResizable(true);
        scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        scroll_->viewport()->setAutoFillBackground(false);
        auto* content = new QWidget;
        content->setAutoFillBackground(false);
        auto* column = sidebarStack(content, macSpacing);
        const int padding = int(chromeColumnPadding);
        column->setContentsMargins(padding, padding, padding, padding);
        column->addStretch(1);
        scroll_->setWidget(content);
        outer->addWidget(scroll_);
        list_ = std::make_unique<BlockChildList>(column, BlockChildList::Level::raised, 0, registry_);
        break;
    }
    case VornSidebarDisplayMode::macWide:
    case VornSidebarDisplayMode::macRail: {
        const bool rail = mode == VornSidebarDisplayMode::macRail;
        mac_ = new MacColumn(this);
        mac_->setObjectName(QStringLiteral("vorndoc.sidebar.mac"));
        mac_->setAccessibleName(rail ? QStringLiteral("Sidebar rail") : VornSidebarStyle::accessibilityLabel());
        mac_->setFixedWidth(int(rail ? macRailWidth : macWideWidth));
        mac_->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
        auto* column = sidebarStack(mac_, macSpacing);
        if (!rail) {
            wordmark_ = new MacWordmark(mac_);
            column->addWidget(wordmark_);
        }
        // The main rows get a widget and layout of their own, so list_ manages nothing but those
        // rows and the separator and second group stay below them.
        auto* surface = new QWidget(mac_);
        column->addWidget(surface);
        list_ = std::make_unique<BlockChildList>(sidebarStack(surface, macSpacing), BlockChildList::Level::raised, 0, registry_);
        if (!rail) {
            separator_ = new MacSidebarSeparator(mac_);
            column->addWidget(separator_);
            auto* hub = new QWidget(mac_);
            column->addWidget(hub);
            hub_ = std::make_unique<BlockChildList>(sidebarStack(hub, macSpacing), BlockChildList::Level::raised, 0, registry_);
        }
        column->addStretch(1);
        // Aligned horizontally only, so the column keeps its fixed width at the side and still
        // fills the height.
        outer->addWidget(mac_, 0, Qt::AlignLeft);
        break;
    }
    }
}

void SidebarBlockView::setInputs(const SidebarBlockViewArguments& arguments, const VornDocEnvironment& environment)
{
    build(arguments.displayMode);
    VornDocEnvironment inside = environment;
    inside.depth = environment.depth + 1;
    switch (mode_) {
    case VornSidebarDisplayMode::card: {
        decision_ = decide(arguments.gate, environment.sizeClass);
        // The card's children see the card's own verdict. In the other modes they inherit whatever
        // gate the surrounding environment carries.
        inside.classGate = decision_;
        list_->sync(arguments.children, inside);
        const std::optional<std::uint32_t> slot = SizeClass::value(arguments.width, environment.sizeClass);
        // The collapsed seed is false on every update, so setProps sees no new seed and a reader's
        // fold survives a re-render. Without a slot for this size class, no cap is passed.
        sidebar_->setProps({arguments.position, arguments.collapsible,
                            slot ? std::optional<double>(double(*slot)) : std::nullopt, false, decision_.descriptor()});
        // setProps returns early when the props are equal, so a change in the children alone needs
        // this call to take effect.
        sidebar_->childrenChanged();
        break;
    }
    case VornSidebarDisplayMode::chromeColumn:
        // Replaces any verdict left over from an earlier card mode, which decision() would
        // otherwise still report.
        decision_ = VornDocGateDecision::unconstrained();
        list_->sync(arguments.children, inside);
        break;
    case VornSidebarDisplayMode::macWide:
    case VornSidebarDisplayMode::macRail: {
        decision_ = VornDocGateDecision::unconstrained();
        const bool rail = mode_ == VornSidebarDisplayMode::macRail;
        inside.host.rowStyle = rail ? VornDocRowStyle::macNavRail : VornDocRowStyle::macNavWide;
        const MacPartition partition = macPartition(arguments.children);
        // An infinite, NaN or negative inset counts as 0, which keeps lround below on a finite
        // number. An inset of 28 gives a top margin of 42, and -5 gives 14.
        const double inset = std::isfinite(environment.host.macSidebarTopInset) ? std::max(0.0, environment.host.macSidebarTopInset) : 0;
        const int side = int(rail ? macRailPadding : macWidePadding);
        mac_->layout()->setContentsMargins(side, int(std::lround(inset + macVerticalPadding)), side, int(macVerticalPadding));
        list_->sync(partition.surfaceRows, inside);
        // The rail has no wordmark, separator or hub_, so the wordmark toolbar, the first divider
        // and everything after it are not drawn there.
        if (!rail) {
            auto* wordmark = static_cast<MacWordmark*>(wordmark_);
            wordmark->setVisible(partition.wordmark.has_value());
            wordmark->setText(macWordmarkText(partition.wordmark).value_or(QString()));
            separator_->setVisible(partition.hasSeparator);
            hub_->sync(partition.hubRows, inside);
        }
        break;
    }
    }
}

// Splits the children in one pass, keeping their order. Toolbar, row A, divider, row B, divider,
// row C gives the toolbar as wordmark, A as a surface row, and B, divider, C as hub rows: the
// first divider is consumed as the separator, later ones are ordinary blocks.
SidebarBlockView::MacPartition SidebarBlockView::macPartition(const std::vector<NativeBlock>& children)
{
    MacPartition partition;
    bool inHub = false;
    for (const NativeBlock& child : children) {
        if (!inHub && child.kind() == NativeBlock::Case::divider) {
            inHub = true;
            partition.hasSeparator = true;
            continue;
        }
        // A toolbar is the wordmark only ahead of every surface row and the divider. A second
        // toolbar, or one after a row, is kept as a row.
        if (!partition.wordmark && !inHub && partition.surfaceRows.empty() && child.kind() == NativeBlock::Case::toolbar) {
            partition.wordmark = child;
            continue;
        }
        (inHub ? partition.hubRows : partition.surfaceRows).push_back(child);
    }
    return partition;
}

std::optional<QString> SidebarBlockView::macWordmarkText(const std::optional<NativeBlock>& block)
{
    if (!block) return std::nullopt;
    const auto* toolbar = block->get_if<block::Toolbar>();
    if (!toolbar) return std::nullopt;
    for (const auto& item : toolbar->items)
        if (item.kind == u"text") return item.value ? *item.value : item.label.value_or(QString());
    // A toolbar without a text item gives an empty string, not nullopt, which is kept for a
    // missing block or one that is no toolbar.
    return QString();
}

void SidebarBlockView::registerIn(BlockRegistry& registry)
{
    registry.add(NativeBlock::Case::sidebar,
                 {[&registry](const NativeBlock& parsed, const VornDocEnvironment& environment, QWidget* parent) -> QWidget* {
                      // The dereference relies on being called for sidebar blocks only, as does
                      // the one in the update function. That function also casts the view back, so
                      // it must be given one made here.
                      return new SidebarBlockView(SidebarBlockViewArguments::of(*parsed.get_if<block::Sidebar>()), environment,
                                                  registry, parent);
                  },
                  [](QWidget* view, const NativeBlock& parsed, const VornDocEnvironment& environment) {
                      static_cast<SidebarBlockView*>(view)->setInputs(SidebarBlockViewArguments::of(*parsed.get_if<block::Sidebar>()),
                                                                      environment);
                  }});
}

} // namespace VornDocKit

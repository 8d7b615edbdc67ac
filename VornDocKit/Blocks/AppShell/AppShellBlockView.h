#pragma once
// The `::app-shell` block, the root container an app is drawn in. It sorts its children by kind into a
// shell's regions (sidebar, panel, toolbars, the tab bar with its tab contents, and the rest as content)
// and draws the default shell (the split view, with the panel as its inspector) or, when the host opts
// into it for a sidebar-main-panel shell, the Mac band. Each region draws its blocks through the
// dispatcher one level deeper than the shell; a new payload of the same shape goes into the kept views.
#include "VornDocKit/Blocks/AppShell/VornAppShell.h"
#include "VornDocKit/Renderer/BlockChildList.h"

#include <QPointer>

#include <memory>
#include <optional>
#include <utility>
#include <vector>

class QScrollArea;
class QVBoxLayout;

namespace VornDocKit {

class SidebarBlockView;
class TabBarAssemblyView;

class AppShellBlockView : public QWidget {
    Q_OBJECT
public:
    using Blocks = std::vector<VorndocRender::NativeBlock>;

    AppShellBlockView(const VorndocRender::block::AppShell& shell, const VornDocEnvironment& environment,
                      const BlockRegistry& registry = BlockRegistry::shared(), QWidget* parent = nullptr);
    ~AppShellBlockView() override;

    void setInputs(const VorndocRender::block::AppShell& shell, const VornDocEnvironment& environment);

    // The partition, by case alone and in document order.
    static std::optional<VorndocRender::NativeBlock> firstSidebar(const Blocks& children);
    static Blocks panelChildren(const Blocks& children);
    static Blocks toolbarChildren(const Blocks& children);
    static std::optional<VorndocRender::NativeBlock> tabBar(const Blocks& children);
    static Blocks tabContentChildren(const Blocks& children);
    // Everything but sidebars, tab bars, tab contents and toolbars: panels are content here.
    static Blocks contentChildren(const Blocks& children);
    static Blocks sidebarChildren(const Blocks& children);
    // The content without panels, then (only without a tab bar) the tab contents' children.
    static Blocks mainChildren(const Blocks& children);
    static std::vector<std::pair<VornAppShellSlot, VorndocRender::NativeBlock>> compactSlots(const Blocks& children);
    static Blocks orderedCompactChildren(const Blocks& children);

    VornAppShellStyle style(bool isRailed) const;
    bool isSidebarMainPanel() const { return shell_.layout == VornAppShellStyle::sidebarMainPanel; }
    // Whether the Mac band draws (the host's opt-in and the sidebar-main-panel layout).
    bool drawsMacBand() const { return environment_.host.macSpecShell && isSidebarMainPanel(); }

    VornAppShell* shell() const { return view_; }
    // The default shell's pieces.
    QWidget* sidebarColumn() const { return sidebarColumn_; }
    QWidget* detailColumn() const { return detail_; }
    QWidget* panelColumn() const { return panelColumn_; }
    TabBarAssemblyView* tabs() const { return tabs_; }

    // The drawer's width the reader dragged to, kept while this view lives.
    std::optional<double> resizedPanelWidth() const { return resizedPanelWidth_; }

    // The Mac band's main column: every block but the first split pane, and that pane.
    struct MacSplitPartition {
        Blocks leading;
        std::optional<VorndocRender::NativeBlock> split;
        friend bool operator==(const MacSplitPartition&, const MacSplitPartition&) = default;
    };
    // The reading layout: the leading run of heads (toolbars, stat bands, steppers and the callouts that
    // introduce one), the document card's blocks, and the final run of composers under the card.
    struct MacReadingPartition {
        Blocks head;
        Blocks body;
        Blocks trailing;
        friend bool operator==(const MacReadingPartition&, const MacReadingPartition&) = default;
    };
    // The drawer's head controls from its toolbars (dropdowns and buttons, in order) and its body.
    struct MacPanelPartition {
        std::vector<VorndocRender::NativeToolbarItem> dropdowns;
        std::vector<VorndocRender::NativeToolbarItem> buttons;
        Blocks body;
        friend bool operator==(const MacPanelPartition&, const MacPanelPartition&) = default;
    };
    static MacSplitPartition macSplitPartition(const Blocks& blocks);
    static MacReadingPartition macReadingPartition(const Blocks& blocks);
    static MacPanelPartition macPanelPartition(const Blocks& blocks);
    // "✕", "×" or "x" as the label (blanks around it trimmed), or the icon word "close" or "x".
    static bool isCloseGlyph(const VorndocRender::NativeToolbarItem& item);
    // The first panel's flag.
    bool macPanelResizable() const;
    // The band's drawer width for a window `width` wide.
    double macDrawerWidth(double width) const;

    // The Mac band's pieces (null in the default shell).
    QWidget* macMainColumn() const { return macMain_; }
    QWidget* macDrawer() const { return macDrawer_; }
    QWidget* macResizeHandle() const { return macHandle_; }
    // A drag of the drawer's leading edge, as the handle reports it: travel toward the leading side widens.
    void dragDrawerEdge(double translation);
    void endDrawerDrag();

    static void registerIn(BlockRegistry& registry);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    class ScrollColumn;
    struct Shape {
        bool mac = false;
        bool railed = false;
        VornAppShellStyle::Arrangement arrangement;
        bool sidebarBlock = false;
        bool hasTabBar = false;
        bool hasPanelColumn = false;
        bool hostBody = false;
        friend bool operator==(const Shape&, const Shape&) = default;
    };
    Shape shapeNow() const;
    VornDocEnvironment childEnvironment() const;
    void rebuild();
    void sync();
    void buildDefault();
    void syncDefault();
    QWidget* buildDetail(QWidget* parent, Shape shape);
    void syncDetail();
    void placeToolbars();
    void buildMac();
    QWidget* buildMacSidebar(bool rail);
    QWidget* buildMacMain();
    QWidget* buildMacDrawer(double width, bool rail);
    QWidget* macBlocks(const Blocks& blocks, const VornDocEnvironment& environment, int spacing, QWidget* parent);
    QWidget* macReadingColumn(const MacReadingPartition& partition, const VornDocEnvironment& environment, QWidget* parent);
    QWidget* macHeadButton(const VorndocRender::NativeToolbarItem& item, QWidget* parent);

    const BlockRegistry& registry_;
    VorndocRender::block::AppShell shell_;
    VornDocEnvironment environment_;
    Shape shape_;
    bool built_ = false;
    QVBoxLayout* root_;
    QPointer<VornAppShell> view_;

    QWidget* sidebarColumn_ = nullptr;
    SidebarBlockView* sidebarBlock_ = nullptr;
    ScrollColumn* sidebarList_ = nullptr;
    QWidget* detail_ = nullptr;
    QWidget* toolbarHolder_ = nullptr;
    std::unique_ptr<BlockChildList> toolbars_;
    std::vector<QWidget*> toolbarRules_;
    TabBarAssemblyView* tabs_ = nullptr;
    ScrollColumn* mainList_ = nullptr;
    QWidget* panelColumn_ = nullptr;
    ScrollColumn* panelList_ = nullptr;

    std::vector<std::unique_ptr<BlockChildList>> macLists_;
    QWidget* macMain_ = nullptr;
    QWidget* macDrawer_ = nullptr;
    QWidget* macHandle_ = nullptr;

    std::optional<double> resizedPanelWidth_;
    std::optional<double> dragStartWidth_;
};

} // namespace VornDocKit

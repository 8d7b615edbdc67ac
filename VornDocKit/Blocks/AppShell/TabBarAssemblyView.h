#pragma once
// An app shell's tab bar with its tab contents as one tabbed area: one tab per item of the bar, each
// showing, in a scrolling column, the tab contents that name that item. The first showing selects the
// authored active tab (else the first); after that only the reader picks, and a new payload of the same
// document keeps the pick.
#include "VornDocKit/Renderer/BlockChildList.h"
#include "VornDocKit/Blocks/TabBar/VornTabBar.h"

#include <QTabWidget>

#include <memory>
#include <vector>

namespace VornDocKit {

class TabBarAssemblyView : public QTabWidget {
    Q_OBJECT
public:
    // `environment` is what the blocks inside the tabs see, their depth included.
    TabBarAssemblyView(const VorndocRender::NativeBlock& tabBar, const std::vector<VorndocRender::NativeBlock>& tabContents,
                       const VornDocEnvironment& environment, const BlockRegistry& registry = BlockRegistry::shared(),
                       QWidget* parent = nullptr);
    ~TabBarAssemblyView() override;

    void setInputs(const VorndocRender::NativeBlock& tabBar, const std::vector<VorndocRender::NativeBlock>& tabContents,
                   const VornDocEnvironment& environment);

    // The selected item's id; empty until the view first shows (and while the bar has no items).
    const QString& selection() const { return selection_; }
    // The reader's pick carried over from the view this one replaces (the Mac band draws afresh).
    void keepSelection(const QString& id);
    const std::vector<VornTabBarItem>& items() const { return items_; }
    // The content area of the tab of that id (null when no tab has it).
    QWidget* contentView(const QString& tab) const;
    // Whether the tab at `index` wears the unread badge (a count of 1).
    int badge(int index) const;
    // The system symbol a tab's label shows, or empty for a text-only label.
    QString labelSymbol(int index) const;

    // The blocks of `tabContents` that belong to the tab of that id, exactly, in order.
    static std::vector<const VorndocRender::block::TabContent*> matching(const std::vector<VorndocRender::NativeBlock>& tabContents,
                                                                          const QString& tab);

protected:
    void showEvent(QShowEvent* event) override;

private:
    struct Page;
    void rebuild();
    void seedSelection();

    const BlockRegistry& registry_;
    bool isTabBar_ = false;
    std::optional<QString> active_;
    std::vector<VornTabBarItem> items_;
    std::vector<VorndocRender::NativeBlock> tabContents_;
    VornDocEnvironment environment_;
    std::vector<std::unique_ptr<Page>> pages_;
    QString selection_;
    bool rebuilding_ = false;
};

} // namespace VornDocKit

#pragma once
// The `::tab-bar` block as a document draws it: a picture of an application's tab strip. A document
// passes no selection callback, so its chips are not buttons; paging belongs to the host's shell.
#include "VornDocKit/Blocks/TabBar/VornTabBar.h"
#include "VorndocRender/generated/NativeRecords.h"

namespace VornDocKit {

class BlockRegistry;

class TabBarBlockView : public VornTabBar {
    Q_OBJECT
public:
    TabBarBlockView(std::optional<QString> active, std::vector<VorndocRender::NativeTabBarItem> items, QWidget* parent = nullptr);
    void setInputs(std::optional<QString> active, std::vector<VorndocRender::NativeTabBarItem> items);

    // Field by field, in order, untrimmed: an item with an empty id or label passes through as it is.
    // The app shell pairs its tab bar with its tab contents through the same mapping.
    static std::vector<VornTabBarItem> items(const std::vector<VorndocRender::NativeTabBarItem>& items);

    static void registerIn(BlockRegistry& registry);

private:
    std::optional<QString> active_;
    std::vector<VorndocRender::NativeTabBarItem> items_;
};

} // namespace VornDocKit

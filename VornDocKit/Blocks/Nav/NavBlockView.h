#pragma once
// The `::nav` block: each authored item becomes a pill through the kit's one link rule. A route is heard
// by the host through the navigator, a web or mail address opens through the link service, and any other
// href gives a pill that is no button and has an empty hint.
#include "VornDocKit/Blocks/Nav/VornNav.h"
#include "VorndocRender/generated/NativeRecords.h"

namespace VornDocKit {

class BlockRegistry;

class NavBlockView : public QWidget {
    Q_OBJECT
public:
    NavBlockView(std::optional<QString> logo, std::vector<VorndocRender::NativeNavItem> items, QWidget* parent = nullptr);

    void setInputs(std::optional<QString> logo, std::vector<VorndocRender::NativeNavItem> items);
    VornNav* nav() const { return nav_; }

    static std::vector<VornNavLink> navLinks(const std::vector<VorndocRender::NativeNavItem>& items);
    static void registerIn(BlockRegistry& registry);

private:
    std::optional<QString> logo_;
    std::vector<VorndocRender::NativeNavItem> items_;
    VornNav* nav_;
};

} // namespace VornDocKit

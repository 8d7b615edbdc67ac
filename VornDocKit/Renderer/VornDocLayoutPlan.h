#pragma once
// The layout decisions the chrome blocks share, as pure functions of the parsed blocks and the size class:
// the shell's layout word, a tab's icon, the plan of a tab bar, a content column's width and alignment, a
// split pane's weights, and a plain-text plan of a block list that can be compared line by line.
#include "VornDocKit/Renderer/SizeClass.h"

#include <QString>

#include <optional>
#include <utility>
#include <vector>

namespace VornDocKit {

struct VornDocContentColumn {
    // Absent: released (the column takes the full width).
    std::optional<double> maxWidth;
    bool centered = false;

    bool isCapped() const { return maxWidth.has_value(); }
    static VornDocContentColumn released() { return {}; }
    // "released", or the cap as a whole number and its alignment: "720/center", "600/leading".
    QString descriptor() const;

    friend bool operator==(const VornDocContentColumn&, const VornDocContentColumn&) = default;
};

struct VornDocTabItemPlan {
    QString id;
    QString label;
    std::optional<QString> icon;
    std::optional<QString> role;
    bool unread = false;

    bool isSearch() const;
    // The id, then "[role=<role>]" and "[unread]" when they apply.
    QString descriptor() const;

    friend bool operator==(const VornDocTabItemPlan&, const VornDocTabItemPlan&) = default;
};

namespace VornDocLayoutPlan {

QString shellLayout(const QString& layout, const std::optional<VorndocRender::NativeAdaptiveLayout>& adaptive,
                    VornDocSizeClass sizeClass);
std::optional<QString> tabBarIconToken(const std::optional<QString>& icon, const std::optional<QString>& role);
VornDocTabItemPlan tabItem(const VorndocRender::NativeTabBarItem& item);
std::vector<VornDocTabItemPlan> tabBar(const std::vector<VorndocRender::NativeTabBarItem>& items);
VornDocContentColumn contentColumn(const std::optional<VorndocRender::NativePerClassU32>& width,
                                   const std::optional<QString>& align, VornDocSizeClass sizeClass);
// Relative weights (left, right); (1, 1) whenever the ratio says nothing usable.
std::pair<double, double> splitPaneWeights(const std::optional<QString>& ratio);
// "size-class <token>" and one line per planned block, children indented by two spaces a level.
QString describe(const std::vector<VorndocRender::NativeBlock>& blocks, VornDocSizeClass sizeClass);

} // namespace VornDocLayoutPlan

} // namespace VornDocKit

#pragma once
// An application's tab strip: one chip per tab in a sideways-scrolling row, at most the tabs named by
// `active` lit, an optional glyph and an unread dot per chip. The strip keeps no selection: the lit chip
// is always the one `active` names, and a host moves it by drawing the strip again. Without `onSelect`
// the chips are a picture; with it each chip is a button handing its item, exactly as passed in, to the
// callback.
#include "Platform/ViewKit/AccessibleControl.h"

#include <QString>
#include <QWidget>

#include <functional>
#include <optional>
#include <vector>

namespace VornDocKit {

class VornDocScrollStrip;

namespace VornTabBarMetrics {
inline constexpr qreal spacing = 6;
inline constexpr qreal iconSpacing = 5;
inline constexpr qreal chipPaddingHorizontal = 12;
inline constexpr qreal chipPaddingVertical = 6;
inline constexpr qreal stripPaddingVertical = 4;
inline constexpr qreal unreadDotSize = 8;
inline constexpr qreal unreadDotOffset = 3;
inline constexpr qreal iconSize = 13;
inline constexpr qreal activeFillOpacity = 0.18;
} // namespace VornTabBarMetrics

struct VornTabBarItem {
    QString id;
    QString label;
    std::optional<QString> icon;
    std::optional<QString> role;
    bool unread = false;
    friend bool operator==(const VornTabBarItem&, const VornTabBarItem&) = default;
};

struct VornTabBarStyle {
    struct Chip {
        QString id;
        QString label;
        // The glyph's token; none for a text-only chip.
        std::optional<QString> icon;
        bool isActive = false;
        bool unread = false;
        friend bool operator==(const Chip&, const Chip&) = default;
    };

    std::vector<Chip> chips;
    std::optional<QString> activeID;
    bool isEmpty = true;

    // `active` trimmed of spaces and tabs names the lit tab, matched exactly against the ids; a name no
    // tab has lights nothing (never the first chip).
    static VornTabBarStyle resolve(const std::vector<VornTabBarItem>& items, const std::optional<QString>& active);
    // Where a host with its own selection starts: the lit id, else the first id, else "".
    static QString initialSelection(const std::vector<VornTabBarItem>& items, const std::optional<QString>& active);
    // A blank icon word gives way to the role "search"; any other role gives no glyph.
    static std::optional<QString> iconToken(const std::optional<QString>& icon, const std::optional<QString>& role);
    friend bool operator==(const VornTabBarStyle&, const VornTabBarStyle&) = default;
};

class VornTabBar : public QWidget {
    Q_OBJECT
public:
    struct Props {
        std::vector<VornTabBarItem> items;
        std::optional<QString> active;
        std::function<void(const VornTabBarItem&)> onSelect;
    };

    explicit VornTabBar(Props props, QWidget* parent = nullptr);
    void setProps(Props props);
    const Props& props() const { return props_; }
    VornTabBarStyle style() const { return VornTabBarStyle::resolve(props_.items, props_.active); }

    // The chip at a position ("tabBar.chip.<position>"); null past the end.
    QWidget* chip(int index) const;
    // The scrolling strip; null when there are no tabs.
    VornDocScrollStrip* strip() const { return strip_; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void rebuild();

    Props props_;
    VornDocScrollStrip* strip_ = nullptr;
    std::vector<QWidget*> chips_;
};

} // namespace VornDocKit

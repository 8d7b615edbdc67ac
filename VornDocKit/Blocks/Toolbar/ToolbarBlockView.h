#pragma once
// The `::toolbar` block: a row of buttons, texts, badges, separators, dropdowns and segmented controls,
// drawn in the look the host picks (the standard strip here, or a Mac top or content bar). In every
// look the adapter owns what an item's action does: the host's toolbar callback hears every action;
// without one a route asks the host through the navigator, a web or mail address opens through the
// link service, and anything else (another scheme, a bare word) does nothing. Dropdowns and segmented
// controls report their choices through the host's control callback instead.
#include "Platform/ViewKit/AccessibleControl.h"
#include "VornDocKit/Blocks/Toolbar/VornToolbarButton.h"
#include "VornDocKit/Renderer/HostValues.h"
#include "VorndocRender/generated/NativeRecords.h"

#include <QWidget>

#include <optional>
#include <vector>

namespace VornDocKit {

class BlockRegistry;

class ToolbarBlockView : public QWidget, public Platform::ViewKit::AccessibleControl {
    Q_OBJECT
public:
    struct Inputs {
        std::optional<QString> title;
        std::optional<QString> titleSource;
        std::vector<VorndocRender::NativeToolbarItem> items;
        friend bool operator==(const Inputs&, const Inputs&) = default;
    };
    struct GlyphButtonProps {
        QString icon;
        QString label;
        bool isEnabled = true;
        VornToolbarButtonStyle::Role role = VornToolbarButtonStyle::Role::normal;
        VornToolbarButtonStyle::Ground ground = VornToolbarButtonStyle::Ground::plain;
        friend bool operator==(const GlyphButtonProps&, const GlyphButtonProps&) = default;
    };

    ToolbarBlockView(Inputs inputs, VornDocToolbarStyle look = VornDocToolbarStyle::standard,
                     VornDocReadingStyle readingStyle = VornDocReadingStyle::standard, QWidget* parent = nullptr);
    // A new payload or a new look (from the environment) draws the toolbar anew.
    void setInputs(Inputs inputs);
    const Inputs& inputs() const { return inputs_; }
    VornDocToolbarStyle toolbarStyle() const { return look_; }

    // What an item's action does, read against `view`'s environment: nothing for an absent or empty
    // text; the host's toolbar callback with the text unchanged; without one, a route to the navigator,
    // an http, https or mailto address to the link service, and nothing for anything else.
    static void activate(const std::optional<QString>& action, const QWidget* view);

    static std::optional<GlyphButtonProps> glyphButtonProps(const VorndocRender::NativeToolbarItem& item);
    static VornToolbarButtonStyle::Role glyphButtonRole(const std::optional<QString>& style);
    static VornToolbarButtonStyle::Ground glyphButtonGround(const std::optional<QString>& style);
    // "arrow-left" reads "Arrow left", "square.and.arrow.up" "Square and arrow up".
    static QString humanLabel(const QString& icon);
    static bool itemDimsWhenDisabled(const QString& kind);

    // The drawn bar: the scrolling strip, or the Mac bar.
    QWidget* bar() const { return bar_; }
    // The view of an item, by position ("toolbar.item.<position>").
    QWidget* itemView(int index) const;
    // The standard strip's row, inside its padding; null in the Mac looks.
    QWidget* stripRow() const { return stripRow_; }

    static void registerIn(BlockRegistry& registry);

    QSize sizeHint() const override;
    QAccessible::Role accessibleRole() const override { return QAccessible::ToolBar; }
    QString accessibleLabel() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool event(QEvent* event) override;

private:
    void rebuild();
    void buildStrip();
    QWidget* stripItem(int index, QWidget* parent);

    Inputs inputs_;
    VornDocToolbarStyle look_ = VornDocToolbarStyle::standard;
    VornDocReadingStyle readingStyle_ = VornDocReadingStyle::standard;
    QWidget* bar_ = nullptr;
    QWidget* stripRow_ = nullptr;
    std::vector<QWidget*> items_;
};

} // namespace VornDocKit

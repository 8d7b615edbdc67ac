#pragma once
// A strip of logos as name tiles: an optional title as a centred, muted, upper-case caption over a
// wrapping row of tiles, each the authored name or the file's own. Every source is recorded as the
// tile's tooltip and never loaded, so the strip draws the same with or without a network.
#include "Platform/ViewKit/AccessibleControl.h"
#include "VornDocKit/Blocks/LogoCloud/VornLogoCloudStyle.h"
#include "VornDocKit/Primitives/VornDocCard.h"

namespace VornDocKit {

class VornFilterBarFlow;

// One name tile on the inset ground.
class VornLogoTileView final : public QWidget, public Platform::ViewKit::AccessibleControl {
public:
    VornLogoTileView(VornLogoTile tile, QWidget* parent = nullptr);
    const VornLogoTile& tile() const { return tile_; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

    QAccessible::Role accessibleRole() const override { return QAccessible::StaticText; }
    QString accessibleLabel() const override { return tile_.name; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    VornLogoTile tile_;
    QFont font_;
};

class VornLogoCloud : public VornDocCard {
    Q_OBJECT
public:
    struct Props {
        std::optional<QString> title;
        QList<VornLogoItem> items;
        friend bool operator==(const Props&, const Props&) = default;
    };

    explicit VornLogoCloud(Props props, QWidget* parent = nullptr);
    void setProps(Props props);
    const Props& props() const { return props_; }

    VornLogoCloudStyle style() const { return VornLogoCloudStyle::resolve(props_.title, props_.items); }
    QLabel* titleLabel() const { return title_; }
    QList<VornLogoTileView*> tiles() const { return tiles_; }
    VornFilterBarFlow* flow() const { return flow_; }

private:
    void rebuild();

    Props props_;
    QLabel* title_ = nullptr;
    QList<VornLogoTileView*> tiles_;
    VornFilterBarFlow* flow_ = nullptr;
};

} // namespace VornDocKit

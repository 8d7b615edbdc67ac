#pragma once
// A small storefront on the document card: a head with a bag glyph, the title and the count; a row of
// category chips that filter the tiles; and two columns of product tiles, each the name, the price behind
// the store's currency, a blurb and a corner badge. The picked chip is the store's own and goes nowhere.
#include "VornDocKit/Blocks/Store/VornStoreStyle.h"
#include "VornDocKit/Primitives/VornDocCard.h"

namespace VornDocKit {

class VornDocAdaptiveGrid;
class VornDocScrollStrip;

// One category chip: the accent capsule when selected, the accent on its own tint otherwise.
class VornStoreChip final : public QWidget, public Platform::ViewKit::AccessibleControl {
public:
    VornStoreChip(QString category, std::function<void()> press, QWidget* parent = nullptr);
    const QString& category() const { return category_; }
    void setSelected(bool selected);
    bool isSelected() const { return selected_; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

    QAccessible::Role accessibleRole() const override { return QAccessible::Button; }
    QString accessibleLabel() const override { return category_; }
    bool accessibleSelected() const override { return selected_; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QString category_;
    QFont font_;
    bool selected_ = false;
};

// One product tile, painted whole (a store may list thousands): read as one element of its texts.
class VornStoreTile final : public QWidget, public Platform::ViewKit::AccessibleControl {
public:
    VornStoreTile(VornStoreItem item, QString currency, QWidget* parent = nullptr);
    const VornStoreItem& item() const { return item_; }
    QString priceText() const { return VornStoreStyle::price(item_.price, currency_); }
    // Where the badge capsule lies, none without a badge.
    QRectF badgeRect() const;
    // How wide the name may wrap inside the tile at `width`.
    double nameWidth(double width) const;
    double badgeWidth(double width) const;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

    QAccessible::Role accessibleRole() const override { return QAccessible::StaticText; }
    QString accessibleLabel() const override;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    VornStoreItem item_;
    QString currency_;
};

class VornStore : public VornDocCard {
    Q_OBJECT
public:
    struct Props {
        std::optional<QString> title;
        std::optional<QString> currency;
        QList<VornStoreItem> items;
        friend bool operator==(const Props&, const Props&) = default;
    };

    explicit VornStore(Props props, QWidget* parent = nullptr);
    // A new document keeps the picked chip; a chip it no longer lists shows All.
    void setProps(Props props);
    const Props& props() const { return props_; }

    VornStoreStyle style() const { return VornStoreStyle::resolve(props_.title, props_.currency, props_.items); }
    const std::optional<QString>& pickedCategory() const { return picked_; }
    QString activeCategory() const;
    void pick(const QString& category);

    VornDocCardHead* head() const { return head_; }
    VornDocScrollStrip* chipRow() const { return chipRow_; }
    QList<VornStoreChip*> chips() const { return chips_; }
    VornDocAdaptiveGrid* grid() const { return grid_; }
    QList<VornStoreTile*> tiles() const;

private:
    void rebuild();
    void refill();

    Props props_;
    VornStoreStyle style_;
    std::optional<QString> picked_;
    VornDocCardHead* head_ = nullptr;
    VornDocScrollStrip* chipRow_ = nullptr;
    QList<VornStoreChip*> chips_;
    VornDocAdaptiveGrid* grid_ = nullptr;
};

} // namespace VornDocKit

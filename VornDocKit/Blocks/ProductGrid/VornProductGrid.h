#pragma once
// A document's products as labelled groups, each an optional heading over a grid of items: compact link
// cards (emblem, name, tagline, an arrow for a link), or promo tiles on the ground their `bg` word asks
// for, with centred copy and up to two calls to action. Items are placed by position. It takes plain
// values and actions; the adapter decides what a link does.
#include "Platform/ViewKit/AccessibleControl.h"
#include "VornDocKit/Blocks/ProductGrid/VornProductGridStyle.h"

#include <QList>
#include <QUrl>
#include <QWidget>

class QLabel;
class QVBoxLayout;

namespace VornDocKit {

class ThumbnailImage;
class VornDocAdaptiveGrid;
class VornDocProseText;

// An emblem in a square of its side: a glyph in the accent, or a picture clipped to the picture corners.
class VornProductEmblemView final : public QWidget {
public:
    VornProductEmblemView(VornProductEmblem emblem, double side, const std::optional<QUrl>& siteBase, QWidget* parent = nullptr);
    const VornProductEmblem& emblem() const { return emblem_; }
    ThumbnailImage* image() const { return image_; }

protected:
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;

private:
    VornProductEmblem emblem_;
    ThumbnailImage* image_ = nullptr;
};

// A call to action: its words in the accent on no chrome, the pointing hand over it.
class VornProductCtaButton final : public QWidget, public Platform::ViewKit::AccessibleControl {
public:
    VornProductCtaButton(VornProductCta cta, QWidget* parent = nullptr);
    const VornProductCta& cta() const { return cta_; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

    QAccessible::Role accessibleRole() const override { return QAccessible::Button; }
    QString accessibleLabel() const override { return cta_.label; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    VornProductCta cta_;
    QFont font_;
};

// One item: a classic card or a promo tile. A link is pressable (the whole card, or the tile's ground
// around its calls to action) and says where it goes; a static item is neither.
class VornProductItemView final : public QWidget, public Platform::ViewKit::AccessibleControl {
public:
    VornProductItemView(const VornProductItem& item, bool tile, const std::optional<QUrl>& siteBase, QWidget* parent = nullptr);
    const VornProductItem& item() const { return item_; }
    bool isTile() const { return tile_; }
    const VornDocTileBackground::Spec& background() const { return background_; }
    VornProductEmblemView* emblem() const { return emblem_; }
    QWidget* nameLabel() const { return name_; }
    QWidget* tagline() const { return tagline_; }
    QWidget* arrow() const { return arrow_; }
    ThumbnailImage* media() const { return media_; }
    QList<VornProductCtaButton*> ctaButtons() const { return ctas_; }
    // The colours the copy is drawn in now.
    QColor titleColor() const;
    QColor taglineColor() const;

    QAccessible::Role accessibleRole() const override;
    QString accessibleLabel() const override;
    // A card reads as one button; a tile is a link that holds its calls to action.
    bool accessibleChildrenHidden() const override { return !tile_; }

protected:
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;

private:
    void buildCard(const std::optional<QUrl>& siteBase);
    void buildTile(const std::optional<QUrl>& siteBase);

    VornProductItem item_;
    bool tile_;
    VornDocTileBackground::Spec background_;
    VornProductEmblemView* emblem_ = nullptr;
    QWidget* name_ = nullptr;
    QWidget* tagline_ = nullptr;
    QWidget* arrow_ = nullptr;
    ThumbnailImage* media_ = nullptr;
    QList<VornProductCtaButton*> ctas_;
};

class VornProductGrid : public QWidget {
    Q_OBJECT
public:
    struct Props {
        std::vector<VornProductGroup> groups;
        bool tiles = false;
        std::optional<VornPerClassColumns> columns;
    };

    explicit VornProductGrid(Props props, QWidget* parent = nullptr);
    void setProps(Props props);
    const Props& props() const { return props_; }

    VornProductGridStyle style() const { return VornProductGridStyle::resolve(props_.tiles, props_.groups); }
    // Each group's column count under the size class in force.
    QList<int> groupColumns() const;
    // Per group: its heading (none when it has no label) and its grid.
    QList<QLabel*> headings() const { return headings_; }
    QList<VornDocAdaptiveGrid*> grids() const { return grids_; }
    QList<VornProductItemView*> itemViews() const;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    bool event(QEvent* event) override;

private:
    void rebuild();
    void applyColumns();

    Props props_;
    VornDocSizeClass drawnFor_ = VornDocSizeClass::mobile;
    std::optional<QUrl> siteBase_;
    QVBoxLayout* column_;
    QList<QLabel*> headings_;
    QList<VornDocAdaptiveGrid*> grids_;
};

} // namespace VornDocKit

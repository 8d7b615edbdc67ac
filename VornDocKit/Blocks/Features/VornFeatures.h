#pragma once
// The features grid: feature cards (a glyph on an accent-tinted square, a bold title, a short body of
// inline Markdown) in as many columns as the page's size class and the authored counts allow. Cards are
// placed by position, so two of one title both show; no cards draw an empty grid.
#include "Platform/ViewKit/AccessibleControl.h"
#include "VornDocKit/Blocks/Features/VornFeaturesStyle.h"
#include "VornDocKit/VornDocIconResolver.h"

#include <QList>
#include <QString>
#include <QWidget>

#include <memory>
#include <optional>

namespace VornDocKit {

class VornDocAdaptiveGrid;
struct VornDocAttributedText;

struct VornFeatureCard {
    std::optional<QString> icon;
    QString title;
    QString text;
    friend bool operator==(const VornFeatureCard&, const VornFeatureCard&) = default;
};

// One card on the document card ground, read as one element: the glyph on its accent-tinted square, the
// title and the body are painted by the card itself, each laid out once per width it is asked for. Links
// in the body press through the kit's one link rule and show the pointing hand.
class VornFeatureCardView final : public QWidget, public Platform::ViewKit::AccessibleControl {
public:
    explicit VornFeatureCardView(VornFeatureCard card, QWidget* parent = nullptr);
    ~VornFeatureCardView() override;
    const VornFeatureCard& card() const { return card_; }
    // The body as read: hard-wrapped lines joined, inline Markdown applied.
    const VornDocAttributedText& body() const;
    const ResolvedGlyph& glyph() const;
    // Where the glyph's square, the title and the body lie at the card's width.
    QRectF glyphRect() const;
    QRectF titleRect() const;
    QRectF bodyRect() const;
    // The href of the body link at `point`, empty where there is none.
    QString linkAt(QPointF point) const;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return {0, 0}; }

    QAccessible::Role accessibleRole() const override { return QAccessible::StaticText; }
    QString accessibleLabel() const override;
    bool accessibleChildrenHidden() const override { return true; }

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    struct Parts;
    VornFeatureCard card_;
    std::unique_ptr<Parts> parts_;
    QString pressedLink_;
};

class VornFeatures : public QWidget {
    Q_OBJECT
public:
    struct Props {
        QList<VornFeatureCard> cards;
        std::optional<VornPerClassColumns> columns;
        friend bool operator==(const Props&, const Props&) = default;
    };

    explicit VornFeatures(Props props, QWidget* parent = nullptr);

    void setProps(Props props);
    const Props& props() const { return props_; }
    // Evaluated afresh from the props and the size class in force.
    VornFeaturesStyle style() const;
    // A card body: hard-wrapped lines joined, then read as inline Markdown (plain text when it will not read).
    static VornDocAttributedText attributed(const QString& text);

    VornDocAdaptiveGrid* grid() const { return grid_; }
    QList<VornFeatureCardView*> cardViews() const;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    bool event(QEvent* event) override;

private:
    void refresh();
    void applyFlow();

    Props props_;
    VornDocSizeClass drawnFor_ = VornDocSizeClass::mobile;
    VornDocAdaptiveGrid* grid_;
};

} // namespace VornDocKit

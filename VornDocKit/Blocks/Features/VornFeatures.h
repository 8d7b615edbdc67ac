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

#include <optional>

namespace VornDocKit {

class VornDocAdaptiveGrid;
class VornDocProseText;
struct VornDocAttributedText;

struct VornFeatureCard {
    std::optional<QString> icon;
    QString title;
    QString text;
    friend bool operator==(const VornFeatureCard&, const VornFeatureCard&) = default;
};

// The glyph cell: the resolved glyph in the accent, centred on a square of the accent at 0.12.
class VornFeatureGlyphCell final : public QWidget {
public:
    VornFeatureGlyphCell(const std::optional<QString>& icon, QWidget* parent = nullptr);
    const ResolvedGlyph& glyph() const { return glyph_; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    ResolvedGlyph glyph_;
};

// One card on the document card ground, read as one element.
class VornFeatureCardView final : public QWidget, public Platform::ViewKit::AccessibleControl {
public:
    explicit VornFeatureCardView(VornFeatureCard card, QWidget* parent = nullptr);
    const VornFeatureCard& card() const { return card_; }
    VornDocProseText* body() const { return body_; }

    QAccessible::Role accessibleRole() const override { return QAccessible::StaticText; }
    QString accessibleLabel() const override;
    bool accessibleChildrenHidden() const override { return true; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    VornFeatureCard card_;
    VornDocProseText* body_;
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

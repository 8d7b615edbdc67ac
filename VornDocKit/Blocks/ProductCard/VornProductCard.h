#pragma once
// One priced offer on the document card: a head with the title, an optional subtitle and a badge tinted
// by its own colour word; the price with its currency code; prose; checked features; and one full-width
// action. It takes plain values and an action, never a link: the adapter decides what a press does.
#include "VornDocKit/Blocks/ProductCard/VornProductCardStyle.h"
#include "VornDocKit/Primitives/VornDocCard.h"

#include <QList>
#include <QString>

#include <functional>
#include <optional>

class QLabel;

namespace VornDocKit {

class VornDocChip;
class VornDocProseText;
class VornHeroButtonView;
struct VornDocAttributedText;

// The price and its code read as one element, "$12/seat USD".
class VornProductPriceLine final : public QWidget, public Platform::ViewKit::AccessibleControl {
public:
    VornProductPriceLine(const VornProductCardStyle& style, QWidget* parent = nullptr);
    QLabel* price() const { return price_; }
    QLabel* currency() const { return currency_; }

    QAccessible::Role accessibleRole() const override { return QAccessible::StaticText; }
    QString accessibleLabel() const override { return label_; }
    bool accessibleChildrenHidden() const override { return true; }

private:
    QString label_;
    QLabel* price_;
    QLabel* currency_ = nullptr;
};

class VornProductCard : public VornDocCard {
    Q_OBJECT
public:
    struct Props {
        QString title;
        std::optional<QString> subtitle;
        std::optional<QString> badge;
        std::optional<QString> badgeColor;
        std::optional<QString> price;
        std::optional<QString> currency;
        QString prose;
        QStringList features;
        std::optional<QString> ctaLabel;
        std::function<void()> ctaAction = [] {};
    };

    explicit VornProductCard(Props props, QWidget* parent = nullptr);
    void setProps(Props props);
    const Props& props() const { return props_; }

    // Evaluated afresh from the props on every build.
    VornProductCardStyle style() const;
    // Prose and feature lines: hard-wrapped lines joined, then inline Markdown (plain when it will not read).
    static VornDocAttributedText attributed(const QString& text);
    // The tint's colour in `scheme`: a colour word's system colour (gray the secondary ink), or the accent.
    static QColor tint(const VornProductCardStyle::BadgeTint& tint, const QColor& accent, Platform::ViewKit::Scheme scheme);

    QLabel* titleLabel() const { return title_; }
    QLabel* subtitleLabel() const { return subtitle_; }
    VornDocChip* badgeChip() const { return badge_; }
    VornProductPriceLine* priceLine() const { return priceLine_; }
    VornDocProseText* proseText() const { return prose_; }
    QList<VornDocProseText*> featureTexts() const { return features_; }
    VornHeroButtonView* ctaButton() const { return cta_; }

private:
    void rebuild();

    Props props_;
    QLabel* title_ = nullptr;
    QLabel* subtitle_ = nullptr;
    VornDocChip* badge_ = nullptr;
    VornProductPriceLine* priceLine_ = nullptr;
    VornDocProseText* prose_ = nullptr;
    QList<VornDocProseText*> features_;
    VornHeroButtonView* cta_ = nullptr;
};

} // namespace VornDocKit

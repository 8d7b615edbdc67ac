#include "VornDocKit/Blocks/ProductCard/VornProductCard.h"

#include "VornDocKit/Blocks/Hero/VornHero.h"
#include "VornDocKit/Blocks/Markdown/VornDocProseText.h"
#include "VornDocKit/Primitives/VornDocChip.h"
#include "VornDocKit/Primitives/VornDocSymbolMark.h"
#include "VornDocKit/VornDocEnvironment.h"
#include "VornDocKit/VornDocTypography.h"

#include <QBoxLayout>
#include <QLabel>

namespace VornDocKit {

namespace ProductM = VornProductCardMetrics;

namespace {

QLabel* productCardLabel(const QString& text, const QFont& font, Ink ink, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setFont(font);
    setInk(label, ink);
    return label;
}

} // namespace

VornProductPriceLine::VornProductPriceLine(const VornProductCardStyle& style, QWidget* parent)
    : QWidget(parent), label_(style.priceLabel())
{
    install();
    setObjectName(QStringLiteral("productcard.price"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(qRound(ProductM::priceSpacing));
    price_ = productCardLabel(style.price, textStyleFont(TextStyle::title2, QFont::DemiBold), Ink::primary, this);
    price_->setWordWrap(false);
    row->addWidget(price_, 0, Qt::AlignBaseline);
    if (style.showsCurrency) {
        currency_ = productCardLabel(style.currency, textStyleFont(TextStyle::caption, QFont::DemiBold), Ink::secondary, this);
        currency_->setWordWrap(false);
        row->addWidget(currency_, 0, Qt::AlignBaseline);
    }
    row->addStretch(1);
}

VornProductCard::VornProductCard(Props props, QWidget* parent) : VornDocCard(Reading::labelledGroup, parent), props_(std::move(props))
{
    setObjectName(QStringLiteral("productcard"));
    rebuild();
}

void VornProductCard::setProps(Props props)
{
    props_ = std::move(props);
    rebuild();
}

VornProductCardStyle VornProductCard::style() const
{
    return VornProductCardStyle::resolve(props_.subtitle, props_.badge, props_.badgeColor, props_.price, props_.currency, props_.prose,
                                         static_cast<int>(props_.features.size()), props_.ctaLabel);
}

VornDocAttributedText VornProductCard::attributed(const QString& text) { return VornDocProseText::reflowedInline(text); }

QColor VornProductCard::tint(const VornProductCardStyle::BadgeTint& tint, const QColor& accent, Platform::ViewKit::Scheme scheme)
{
    return tint.word ? VornDocColorWords::color(*tint.word, scheme) : accent;
}

void VornProductCard::rebuild()
{
    const VornProductCardStyle resolved = style();
    showFrame(ProductM::contentSpacing, ProductM::padding);
    title_ = subtitle_ = nullptr;
    badge_ = nullptr;
    priceLine_ = nullptr;
    prose_ = nullptr;
    features_.clear();
    cta_ = nullptr;

    // The head: the title column, at least 8 pt of room, the badge in the trailing corner.
    auto* head = new QWidget;
    head->setObjectName(QStringLiteral("productcard.head"));
    auto* headRow = new QHBoxLayout(head);
    headRow->setContentsMargins(0, 0, 0, 0);
    headRow->setSpacing(qRound(ProductM::headSpacing));
    auto* titles = new QVBoxLayout;
    titles->setSpacing(qRound(ProductM::titleSpacing));
    title_ = productCardLabel(props_.title, textStyleFont(TextStyle::title3, QFont::DemiBold), Ink::primary, head);
    title_->setObjectName(QStringLiteral("productcard.title"));
    titles->addWidget(title_);
    if (resolved.showsSubtitle) {
        subtitle_ = productCardLabel(*props_.subtitle, textStyleFont(TextStyle::subheadline), Ink::secondary, head);
        subtitle_->setObjectName(QStringLiteral("productcard.subtitle"));
        titles->addWidget(subtitle_);
    }
    headRow->addLayout(titles, 1);
    if (resolved.showsBadge) {
        const VornProductCardStyle::BadgeTint badgeTint = resolved.badgeTint;
        const auto colour = [badgeTint](const VornDocEnvironment& environment) {
            return tint(badgeTint, environment.vornTheme.accent, environment.scheme());
        };
        VornDocChip::Look look{textStyleFont(TextStyle::caption, QFont::DemiBold), ProductM::badgePaddingHorizontal,
                               ProductM::badgePaddingVertical,
                               [colour](const VornDocEnvironment& environment) {
                                   QColor fill = colour(environment);
                                   fill.setAlphaF(static_cast<float>(ProductM::badgeFillOpacity));
                                   return fill;
                               },
                               colour, std::nullopt};
        badge_ = new VornDocChip(*props_.badge, std::move(look), head);
        badge_->setObjectName(QStringLiteral("productcard.badge"));
        headRow->addWidget(badge_, 0, Qt::AlignTop);
    }
    add(head);

    if (resolved.showsPrice) {
        priceLine_ = new VornProductPriceLine(resolved);
        add(priceLine_);
    }
    if (resolved.showsProse) {
        prose_ = new VornDocProseText(attributed(props_.prose),
                                      {VornDocTypography::body(), VornDocProseText::Ink::primary, VornDocTypography::bodyLineSpacing, true});
        prose_->setObjectName(QStringLiteral("productcard.prose"));
        add(prose_);
    }
    if (resolved.featureCount > 0) {
        auto* list = new QWidget;
        list->setObjectName(QStringLiteral("productcard.features"));
        auto* rows = new QVBoxLayout(list);
        rows->setContentsMargins(0, 0, 0, 0);
        rows->setSpacing(qRound(ProductM::featureSpacing));
        const QFont markFont = textStyleFont(TextStyle::footnote);
        const QFont lineFont = textStyleFont(TextStyle::callout);
        // Every line by its position: two equal lines both show, an empty one shows its mark alone.
        for (const QString& feature : props_.features) {
            auto* row = new QHBoxLayout;
            row->setSpacing(qRound(ProductM::featureMarkSpacing));
            auto* text = new VornDocProseText(attributed(feature), {lineFont, VornDocProseText::Ink::primary, 0, true}, list);
            // The mark's square sits on the line's first baseline.
            const QFontMetricsF markMetrics(markFont);
            auto* mark = new VornDocSymbolMark(QStringLiteral("checkmark.circle.fill"), markMetrics.height(),
                                               [](const QWidget* w) { return VornDocEnvironment::of(w).vornTheme.accent; }, list);
            auto* markColumn = new QVBoxLayout;
            markColumn->setContentsMargins(0, std::max(0, qRound(text->firstAscent() - markMetrics.ascent())), 0, 0);
            markColumn->addWidget(mark);
            markColumn->addStretch(1);
            row->addLayout(markColumn);
            row->addWidget(text, 1);
            rows->addLayout(row);
            features_ << text;
        }
        add(list);
    }
    if (resolved.showsCta && props_.ctaLabel) {
        VornHeroButtonView::Look look{textStyleFont(TextStyle::callout, QFont::DemiBold), ProductM::ctaPaddingHorizontal,
                                      ProductM::ctaPaddingVertical};
        cta_ = new VornHeroButtonView({*props_.ctaLabel, true, props_.ctaAction}, true, std::move(look));
        cta_->setObjectName(QStringLiteral("productcard.cta"));
        add(cta_);
    }
    finish();
}

} // namespace VornDocKit

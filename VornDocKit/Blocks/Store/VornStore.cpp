#include "VornDocKit/Blocks/Store/VornStore.h"

#include "VornDocKit/Primitives/VornDocAdaptiveGrid.h"
#include "VornDocKit/Primitives/VornDocColorWord.h"
#include "VornDocKit/Primitives/VornDocPressable.h"
#include "VornDocKit/Primitives/VornDocScrollStrip.h"
#include "VornDocKit/Primitives/VornDocWrappedLayout.h"
#include "VornDocKit/VornDocEnvironment.h"
#include "VornDocKit/VornDocTypography.h"

#include <QBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QTextLayout>

#include <cmath>

namespace VornDocKit {

namespace StoreM = VornStoreMetrics;

namespace {

QFont storeNameFont()
{
    QFont font = VornDocTypography::body();
    font.setWeight(QFont::DemiBold);
    return font;
}

QFont storePriceFont()
{
    QFont font = VornDocTypography::body();
    font.setWeight(QFont::Medium);
    return font;
}

double wrappedHeight(const QFont& font, double width, const QString& text)
{
    QTextLayout layout(text, font);
    return std::max(layOutWrapped(layout, width), QFontMetricsF(font).height());
}

QColor storeAlpha(QColor color, double alpha)
{
    color.setAlphaF(static_cast<float>(alpha));
    return color;
}

} // namespace

// --- chip ---

VornStoreChip::VornStoreChip(QString category, std::function<void()> press, QWidget* parent)
    : QWidget(parent), category_(std::move(category)), font_(VornDocTypography::meta())
{
    install();
    font_.setWeight(QFont::Medium);
    setObjectName(QStringLiteral("store.chip"));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    new VornDocPressable(this, std::move(press));
    repaintOnSchemeChange(this);
}

void VornStoreChip::setSelected(bool selected)
{
    if (selected == selected_) return;
    selected_ = selected;
    update();
}

QSize VornStoreChip::sizeHint() const
{
    const QFontMetricsF metrics(font_);
    return {static_cast<int>(std::ceil(metrics.horizontalAdvance(category_) + 2 * StoreM::chipPaddingHorizontal)),
            static_cast<int>(std::ceil(metrics.height() + 2 * StoreM::chipPaddingVertical))};
}

void VornStoreChip::paintEvent(QPaintEvent*)
{
    const QColor accent = VornDocEnvironment::of(this).vornTheme.accent;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    Platform::ViewKit::Shape::capsule().fill(painter, QRectF(rect()), selected_ ? accent : storeAlpha(accent, StoreM::chipTintAlpha));
    painter.setFont(font_);
    painter.setPen(selected_ ? QColor(Qt::white) : accent);
    const QRectF text = QRectF(rect()).adjusted(StoreM::chipPaddingHorizontal, 0, -StoreM::chipPaddingHorizontal, 0);
    painter.drawText(text, Qt::AlignCenter | Qt::TextSingleLine,
                     QFontMetricsF(font_).elidedText(category_, Qt::ElideRight, text.width() + 1));
}

// --- tile ---

VornStoreTile::VornStoreTile(VornStoreItem item, QString currency, QWidget* parent)
    : QWidget(parent), item_(std::move(item)), currency_(std::move(currency))
{
    install();
    setObjectName(QStringLiteral("store.tile"));
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    repaintOnSchemeChange(this);
}

double VornStoreTile::nameWidth(double width) const
{
    if (!item_.badge) return width - 2 * StoreM::tilePadding;
    // The reserve, or more where the badge's words reach further in (a wider face, a longer mark), so the
    // name never runs under it.
    const double badgeReach = badgeWidth(width) + StoreM::badgeInset - StoreM::tilePadding + StoreM::badgeNameGap;
    return width - 2 * StoreM::tilePadding - std::max(StoreM::badgeReserve, badgeReach);
}

double VornStoreTile::badgeWidth(double width) const
{
    const QFontMetricsF metrics(VornDocTypography::meta(QFont::DemiBold));
    return std::min(metrics.horizontalAdvance(item_.badge.value_or(QString())) + 2 * StoreM::badgePaddingHorizontal,
                    width - 2 * StoreM::badgeInset);
}

int VornStoreTile::heightForWidth(int width) const
{
    const double inner = width - 2 * StoreM::tilePadding;
    double height = wrappedHeight(storeNameFont(), nameWidth(width), item_.name);
    height += StoreM::tileStackSpacing + QFontMetricsF(storePriceFont()).height();
    if (item_.blurb) height += StoreM::tileStackSpacing + wrappedHeight(VornDocTypography::meta(), inner, *item_.blurb);
    return static_cast<int>(std::ceil(height + 2 * StoreM::tilePadding));
}

QSize VornStoreTile::sizeHint() const { return {200, heightForWidth(200)}; }

QRectF VornStoreTile::badgeRect() const
{
    if (!item_.badge) return {};
    const double w = badgeWidth(width());
    const double h = QFontMetricsF(VornDocTypography::meta(QFont::DemiBold)).height() + 2 * StoreM::badgePaddingVertical;
    return {width() - StoreM::badgeInset - w, StoreM::badgeInset, w, h};
}

QString VornStoreTile::accessibleLabel() const
{
    QStringList parts{item_.name, priceText()};
    if (item_.blurb) parts << *item_.blurb;
    if (item_.badge) parts << *item_.badge;
    return parts.join(QStringLiteral(", "));
}

void VornStoreTile::paintEvent(QPaintEvent*)
{
    const VornDocEnvironment environment = VornDocEnvironment::of(this);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    environment.vornTheme.cardShape().fill(painter, QRectF(rect()), vornTertiaryBackground.resolve(this));

    const double inner = width() - 2 * StoreM::tilePadding;
    double y = StoreM::tilePadding;
    const auto text = [&](const QFont& font, Ink ink, const QColor* colour, double wrapWidth, const QString& words, bool wraps) {
        painter.setFont(font);
        painter.setPen(colour ? *colour : inkColor(ink, environment));
        double h = QFontMetricsF(font).height();
        if (wraps) {
            QTextLayout layout(words, font);
            h = std::max(layOutWrapped(layout, wrapWidth), h);
            layout.draw(&painter, QPointF(StoreM::tilePadding, y));
        } else {
            painter.drawText(QRectF(StoreM::tilePadding, y, wrapWidth, h), Qt::AlignLeft | Qt::AlignTop,
                             QFontMetricsF(font).elidedText(words, Qt::ElideRight, wrapWidth));
        }
        y += h + StoreM::tileStackSpacing;
    };
    text(storeNameFont(), Ink::primary, nullptr, nameWidth(width()), item_.name, true);
    const QColor accent = environment.vornTheme.accent;
    text(storePriceFont(), Ink::accent, &accent, inner, priceText(), false);
    if (item_.blurb) text(VornDocTypography::meta(), Ink::secondary, nullptr, inner, *item_.blurb, true);

    if (item_.badge) {
        const QRectF badge = badgeRect();
        Platform::ViewKit::Shape::capsule().fill(painter, badge, accent);
        painter.setFont(VornDocTypography::meta(QFont::DemiBold));
        painter.setPen(Qt::white);
        const QRectF words = badge.adjusted(StoreM::badgePaddingHorizontal, 0, -StoreM::badgePaddingHorizontal, 0);
        painter.drawText(words, Qt::AlignCenter | Qt::TextSingleLine,
                         QFontMetricsF(VornDocTypography::meta(QFont::DemiBold)).elidedText(*item_.badge, Qt::ElideRight, words.width() + 1));
    }
}

// --- the store ---

VornStore::VornStore(Props props, QWidget* parent) : VornDocCard(Reading::labelledGroup, parent), props_(std::move(props))
{
    setObjectName(QStringLiteral("store"));
    rebuild();
}

void VornStore::setProps(Props props)
{
    if (props == props_) return;
    props_ = std::move(props);
    rebuild();
}

QString VornStore::activeCategory() const { return VornStoreStyle::activeCategory(picked_, style_.categories); }

void VornStore::pick(const QString& category)
{
    picked_ = category;
    refill();
}

QList<VornStoreTile*> VornStore::tiles() const
{
    QList<VornStoreTile*> tiles;
    if (!grid_) return tiles;
    for (QWidget* cell : grid_->cells()) tiles << static_cast<VornStoreTile*>(cell);
    return tiles;
}

void VornStore::rebuild()
{
    style_ = style();
    showFrame(StoreM::spacing, StoreM::padding);
    chipRow_ = nullptr;
    chips_.clear();
    grid_ = nullptr;

    VornDocCardHeadLook look;
    look.titleFont = textStyleFont(TextStyle::headline);
    look.glyphSize = StoreM::glyphSize;
    look.glyphWeight = QFont::Normal;
    look.spacing = StoreM::headSpacing;
    head_ = addHead(VornStoreStyle::headSymbol, style_.title, look);
    head_->addText(style_.countLabel, VornDocTypography::meta(), Ink::secondary).name = QStringLiteral("store.count");
    head_->setAccessibleLabel(style_.accessibilityLabel);
    setAccessibleLabel(style_.title);

    if (style_.isEmpty) {
        addPlacard(VornStoreStyle::headSymbol, style_.title, VornStoreStyle::emptyDetail);
        finish();
        return;
    }
    if (style_.categories.size() >= 2) {
        chipRow_ = new VornDocScrollStrip;
        chipRow_->setObjectName(QStringLiteral("store.chips"));
        auto* row = new QWidget;
        auto* layout = new QHBoxLayout(row);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(qRound(StoreM::chipSpacing));
        for (const QString& category : style_.categories) {
            auto* chip = new VornStoreChip(category, [this, category] { pick(category); }, row);
            layout->addWidget(chip, 0, Qt::AlignVCenter);
            chips_ << chip;
        }
        layout->addStretch(1);
        chipRow_->setRow(row);
        add(chipRow_);
    }
    grid_ = new VornDocAdaptiveGrid({0, StoreM::columns, StoreM::tileSpacing, StoreM::tileSpacing, 0});
    grid_->setObjectName(QStringLiteral("store.grid"));
    add(grid_);
    refill();
    finish();
}

void VornStore::refill()
{
    if (!grid_) return;
    const QString active = activeCategory();
    for (VornStoreChip* chip : chips_) chip->setSelected(chip->category() == active);
    QList<QWidget*> cells;
    // By position in the filtered list: equal items both show.
    for (const VornStoreItem& item : VornStoreStyle::filter(style_.items, active)) cells << new VornStoreTile(item, style_.currency);
    grid_->setCells(cells);
    updateGeometry();
}

} // namespace VornDocKit

#include "VornDocKit/Blocks/BeforeAfter/VornBeforeAfter.h"

#include "Platform/ViewKit/Environment.h"
#include "Platform/ViewKit/Shapes.h"
#include "Platform/ViewKit/Symbols.h"
#include "VornDocKit/Blocks/Markdown/VornDocProseText.h"
#include "VornDocKit/Primitives/VornDocColorWord.h"
#include "VornDocKit/Primitives/VornDocInk.h"
#include "VornDocKit/Primitives/VornDocSymbolMark.h"
#include "VornDocKit/VornDocEnvironment.h"
#include "VornDocKit/VornDocTypography.h"

#include <QBoxLayout>
#include <QLabel>
#include <QPainter>

#include <cmath>

namespace VornDocKit {

namespace BeforeAfterM = VornBeforeAfterMetrics;
using Platform::ViewKit::Shape;

namespace {

QColor sideTint(VornBeforeAfterCard::Side side, const QWidget* widget)
{
    return VornDocColorWords::color(side == VornBeforeAfterCard::Side::before ? VornDocColorWord::red : VornDocColorWord::green,
                                    VornDocEnvironment::of(widget).scheme());
}

// The header: the side's symbol and title in its colour.
class BeforeAfterHeader final : public QWidget {
public:
    BeforeAfterHeader(VornBeforeAfterCard* card, QString symbol, QString title)
        : card_(card), symbol_(std::move(symbol)), title_(std::move(title)), font_(textStyleFont(TextStyle::subheadline, QFont::DemiBold))
    {
        setObjectName(QStringLiteral("vorndoc.beforeAfter.header"));
        setFixedHeight(static_cast<int>(std::ceil(QFontMetricsF(font_).height())));
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QColor tint = card_->tint();
        const qreal side = QFontMetricsF(font_).ascent();
        Platform::ViewKit::Symbols::draw(painter, QRectF(0, (height() - side) / 2, side, side), symbol_, tint);
        painter.setPen(tint);
        painter.setFont(font_);
        painter.drawText(QRectF(side + 8, 0, width() - side - 8, height()), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, title_);
    }

private:
    VornBeforeAfterCard* card_;
    QString symbol_;
    QString title_;
    QFont font_;
};

} // namespace

VornBeforeAfterCard::VornBeforeAfterCard(Side side, const QList<VornBeforeAfterItem>& items, QWidget* parent) : QWidget(parent), side_(side)
{
    setObjectName(side == Side::before ? QStringLiteral("vorndoc.beforeAfter.before") : QStringLiteral("vorndoc.beforeAfter.after"));
    install();
    const bool before = side == Side::before;
    auto* column = new QVBoxLayout(this);
    const int padding = static_cast<int>(BeforeAfterM::cardPadding);
    column->setContentsMargins(padding, padding, padding, padding);
    column->setSpacing(static_cast<int>(BeforeAfterM::cardSpacing));
    // The card is as wide as the row gives it: its words wrap to it and never hold it wider.
    column->setSizeConstraint(QLayout::SetNoConstraint);
    const QString title = before ? VornBeforeAfterStyle::beforeTitle : VornBeforeAfterStyle::afterTitle;
    column->addWidget(new BeforeAfterHeader(this, before ? VornBeforeAfterStyle::beforeSymbol : VornBeforeAfterStyle::afterSymbol, title));
    QStringList spoken{title};
    const QFont labelFont = textStyleFont(TextStyle::footnote, QFont::DemiBold);
    const QFont detailFont = textStyleFont(TextStyle::footnote);
    // Items are kept by position: two of one label both draw.
    for (const VornBeforeAfterItem& item : items) {
        auto* row = new QHBoxLayout;
        row->setSpacing(static_cast<int>(BeforeAfterM::itemSpacing));
        auto* bullet = new VornDocSymbolMark(QStringLiteral("circle.fill"), BeforeAfterM::bulletSize,
                                             [this](const QWidget*) { return tint(); }, this);
        bullet->setObjectName(QStringLiteral("vorndoc.beforeAfter.bullet"));
        bullet->setContentsMargins(0, 0, 0, 0);
        auto* bulletColumn = new QVBoxLayout;
        bulletColumn->setContentsMargins(0, static_cast<int>(BeforeAfterM::bulletTopPadding), 0, 0);
        bulletColumn->addWidget(bullet);
        bulletColumn->addStretch(1);
        row->addLayout(bulletColumn);
        auto* texts = new QVBoxLayout;
        texts->setSpacing(static_cast<int>(BeforeAfterM::labelDetailSpacing));
        auto* label = new QLabel(item.label, this);
        label->setObjectName(QStringLiteral("vorndoc.beforeAfter.label"));
        label->setTextFormat(Qt::PlainText);
        label->setWordWrap(true);
        label->setFont(labelFont);
        setInk(label, Ink::primary);
        texts->addWidget(label);
        labels_.append(label);
        spoken << item.label;
        if (!item.detail.isEmpty()) {
            auto* detail = new VornDocProseText(VornBeforeAfter::attributed(item.detail), {detailFont, VornDocProseText::Ink::secondary}, this);
            detail->setObjectName(QStringLiteral("vorndoc.beforeAfter.detail"));
            texts->addWidget(detail);
            details_.append(detail);
            spoken << detail->plainText();
        }
        row->addLayout(texts, 1);
        column->addLayout(row);
    }
    spoken_ = spoken.join(QStringLiteral(", "));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    repaintOnSchemeChange(this);
}

QColor VornBeforeAfterCard::tint() const { return sideTint(side_, this); }

void VornBeforeAfterCard::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const Shape shape = Shape::rounded(BeforeAfterM::cardCornerRadius);
    QColor fill = tint();
    QColor stroke = fill;
    fill.setAlphaF(static_cast<float>(BeforeAfterM::fillAlpha));
    stroke.setAlphaF(static_cast<float>(BeforeAfterM::strokeAlpha));
    shape.fill(painter, QRectF(rect()), fill);
    shape.strokeInside(painter, QRectF(rect()), stroke, BeforeAfterM::strokeWidth);
}

VornBeforeAfter::VornBeforeAfter(Props props, QWidget* parent) : VornDocCollapsingView(parent), props_(std::move(props))
{
    setObjectName(QStringLiteral("vorndoc.beforeAfter"));
    new QBoxLayout(QBoxLayout::TopToBottom, this);
    layout()->setContentsMargins(0, 0, 0, 0);
    rebuild();
}

void VornBeforeAfter::setProps(Props props)
{
    if (props == props_) return;
    props_ = std::move(props);
    rebuild();
}

VornBeforeAfterStyle VornBeforeAfter::style() const
{
    return VornBeforeAfterStyle::resolve(props_.before, props_.after, props_.transition,
                                         VornDocEnvironment::of(this).sizeClass != VornDocSizeClass::mobile);
}

VornDocAttributedText VornBeforeAfter::attributed(const QString& text) { return VornDocProseText::reflowedInline(text); }

void VornBeforeAfter::rebuild()
{
    delete before_;
    delete after_;
    delete caption_;
    before_ = after_ = nullptr;
    caption_ = nullptr;
    drawnFor_ = VornDocEnvironment::of(this).sizeClass;
    const VornBeforeAfterStyle resolved = style();
    auto* box = static_cast<QBoxLayout*>(layout());
    while (QLayoutItem* item = box->takeAt(0)) delete item;
    const bool side = resolved.axis == VornBeforeAfterAxis::sideBySide;
    box->setDirection(side ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
    box->setSpacing(static_cast<int>(side ? BeforeAfterM::columnSpacing : BeforeAfterM::stackSpacing));
    // Side by side, the two cards share the row evenly whatever their words would ask.
    const auto shareRow = [side](QWidget* card) {
        if (!side) return;
        QSizePolicy policy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        policy.setHeightForWidth(true);
        card->setSizePolicy(policy);
    };
    if (resolved.showsBefore) {
        before_ = new VornBeforeAfterCard(VornBeforeAfterCard::Side::before, props_.before, this);
        shareRow(before_);
        box->addWidget(before_, 1, side ? Qt::AlignTop : Qt::Alignment());
    }
    if (resolved.showsTransition) {
        // The transition as authored, spaces and all.
        caption_ = new QLabel(*props_.transition, this);
        caption_->setObjectName(QStringLiteral("vorndoc.beforeAfter.transition"));
        caption_->setTextFormat(Qt::PlainText);
        caption_->setWordWrap(true);
        QFont italic = textStyleFont(TextStyle::caption);
        italic.setItalic(true);
        caption_->setFont(italic);
        caption_->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
        setInk(caption_, Ink::secondary);
        if (side) {
            caption_->setMaximumWidth(static_cast<int>(BeforeAfterM::transitionMaxWidth));
            caption_->setContentsMargins(0, static_cast<int>(BeforeAfterM::transitionTopPadding), 0, 0);
            caption_->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Preferred);
            box->addWidget(caption_, 0, Qt::AlignTop);
        } else {
            box->addWidget(caption_);
        }
    }
    if (resolved.showsAfter) {
        after_ = new VornBeforeAfterCard(VornBeforeAfterCard::Side::after, props_.after, this);
        shareRow(after_);
        box->addWidget(after_, 1, side ? Qt::AlignTop : Qt::Alignment());
    }
    followScheme(this);
    applyScheme(this);
    followContent();
    updateGeometry();
}

bool VornBeforeAfter::event(QEvent* event)
{
    // Side by side or stacked follows the column's size class.
    if (event->type() == Platform::ViewKit::Environment::changeEventType() && VornDocEnvironment::of(this).sizeClass != drawnFor_) rebuild();
    return VornDocCollapsingView::event(event);
}

} // namespace VornDocKit

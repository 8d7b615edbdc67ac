#include "VornDocKit/Blocks/BeforeAfter/VornBeforeAfter.h"

#include "Platform/ViewKit/Environment.h"
#include "Platform/ViewKit/Shapes.h"
#include "Platform/ViewKit/Symbols.h"
#include "VornDocKit/Blocks/Markdown/VornDocProseText.h"
#include "VornDocKit/Primitives/VornDocColorWord.h"
#include "VornDocKit/Primitives/VornDocInk.h"
#include "VornDocKit/Primitives/VornDocHrefActivation.h"
#include "VornDocKit/Primitives/VornDocWrappedLabel.h"
#include "VornDocKit/Primitives/VornDocWrappedLayout.h"
#include "VornDocKit/VornDocEnvironment.h"
#include "VornDocKit/VornDocTypography.h"

#include <QBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPaintEvent>
#include <QTextLayout>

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

// The bullet's square: the symbol's side rounded up to whole pixels, as the bullet was placed.
int bulletPixels() { return static_cast<int>(std::ceil(BeforeAfterM::bulletSize)); }

// Where the texts of an item row start: past the bullet and the gap after it.
qreal textsLeft() { return BeforeAfterM::cardPadding + bulletPixels() + BeforeAfterM::itemSpacing; }

} // namespace

// An item row: its label's and detail's texts, shaped once, and where the last layout put them.
struct VornBeforeAfterCard::Item {
    QTextLayout label;
    std::optional<QTextLayout> detail;
    VornDocAttributedText detailText;
    qreal top = 0;
    qreal labelHeight = 0;
    // Where the label's lines start in its box: centred in it by whole-pixel line heights, as a label widget sets them.
    qreal labelOffset = 0;
    qreal detailHeight = 0;
};

VornBeforeAfterCard::VornBeforeAfterCard(Side side, const QList<VornBeforeAfterItem>& items, QWidget* parent)
    : QWidget(parent), side_(side), headerFont_(textStyleFont(TextStyle::subheadline, QFont::DemiBold))
{
    setObjectName(side == Side::before ? QStringLiteral("vorndoc.beforeAfter.before") : QStringLiteral("vorndoc.beforeAfter.after"));
    install();
    const QString title = side == Side::before ? VornBeforeAfterStyle::beforeTitle : VornBeforeAfterStyle::afterTitle;
    QStringList spoken{title};
    // The label's face as a label widget would draw it: the text style over the widget's own font.
    const QFont labelFont = textStyleFont(TextStyle::footnote, QFont::DemiBold).resolve(font());
    const QFont detailFont = textStyleFont(TextStyle::footnote);
    // Items are kept by position: two of one label both draw.
    for (const VornBeforeAfterItem& item : items) {
        auto row = std::make_unique<Item>();
        // The label is shown as written: no markup is read in it.
        row->label.setText(withLineSeparators(item.label));
        row->label.setFont(labelFont);
        row->label.setCacheEnabled(true);
        spoken << item.label;
        if (!item.detail.isEmpty()) {
            row->detailText = VornBeforeAfter::attributed(item.detail);
            row->detail.emplace();
            VornDocProseText::prepareLayout(*row->detail, row->detailText, detailFont, Qt::AlignLeft, palette().color(QPalette::Link));
            for (const QTextLayout::FormatRange& range : row->detailText.formats) hasLinks_ = hasLinks_ || range.format.isAnchor();
            spoken << row->detailText.text;
        }
        items_.push_back(std::move(row));
    }
    spoken_ = spoken.join(QStringLiteral(", "));
    // The card is as wide as the row gives it: its words wrap to it and never hold it wider.
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    if (hasLinks_) setMouseTracking(true);
    repaintOnSchemeChange(this);
}

VornBeforeAfterCard::~VornBeforeAfterCard() = default;

QColor VornBeforeAfterCard::tint() const { return sideTint(side_, this); }

QStringList VornBeforeAfterCard::labelTexts() const
{
    QStringList texts;
    for (const auto& item : items_) texts << item->label.text();
    return texts;
}

QList<VornDocAttributedText> VornBeforeAfterCard::detailTexts() const
{
    QList<VornDocAttributedText> texts;
    for (const auto& item : items_)
        if (item->detail) texts << item->detailText;
    return texts;
}

int VornBeforeAfterCard::layOut(int width) const
{
    if (laidOutWidth_ == width) return laidOutHeight_;
    const qreal textWidth = std::max<qreal>(1, width - textsLeft() - BeforeAfterM::cardPadding);
    // Each text takes whole points, as the rows of the card always have.
    qreal y = BeforeAfterM::cardPadding + std::ceil(QFontMetricsF(headerFont_).height());
    for (const auto& item : items_) {
        y += BeforeAfterM::cardSpacing;
        item->top = y;
        item->labelHeight = std::ceil(layOutWrapped(item->label, textWidth));
        item->labelOffset = std::max<qreal>(0, (item->labelHeight - item->label.lineCount() * QFontMetrics(item->label.font()).height()) / 2);
        qreal texts = item->labelHeight;
        item->detailHeight = 0;
        if (item->detail) {
            item->detailHeight = std::ceil(layOutWrapped(*item->detail, textWidth));
            texts += BeforeAfterM::labelDetailSpacing + item->detailHeight;
        }
        y += std::max(texts, BeforeAfterM::bulletTopPadding + bulletPixels());
    }
    laidOutWidth_ = width;
    laidOutHeight_ = static_cast<int>(std::ceil(y + BeforeAfterM::cardPadding));
    heights_[nextHeight_] = {width, laidOutHeight_};
    nextHeight_ = (nextHeight_ + 1) % heights_.size();
    return laidOutHeight_;
}

int VornBeforeAfterCard::heightForWidth(int width) const
{
    // A layout asks for the same few widths again and again; each breaks the texts into lines once.
    if (width == laidOutWidth_) return laidOutHeight_;
    for (const auto& [seen, height] : heights_)
        if (seen == width) return height;
    // The texts stay broken for this width until the card paints at its own.
    return layOut(width);
}

QSize VornBeforeAfterCard::sizeHint() const
{
    // As wide as the header or the longest label or detail on one line, up to a reading width.
    const QFontMetricsF header(headerFont_);
    qreal texts = 0;
    for (const auto& item : items_) {
        texts = std::max(texts, QFontMetricsF(item->label.font()).horizontalAdvance(item->label.text()));
        if (item->detail) texts = std::max(texts, QFontMetricsF(item->detail->font()).horizontalAdvance(item->detailText.text));
    }
    const QString& title = side_ == Side::before ? VornBeforeAfterStyle::beforeTitle : VornBeforeAfterStyle::afterTitle;
    const qreal content = std::max(header.ascent() + 8 + header.horizontalAdvance(title), textsLeft() - BeforeAfterM::cardPadding + texts);
    const int width = static_cast<int>(std::ceil(std::min<qreal>(content, 640) + 2 * BeforeAfterM::cardPadding));
    return {width, heightForWidth(width)};
}

QSize VornBeforeAfterCard::minimumSizeHint() const
{
    // The height is the one at the width the card asks for (a layout gives it its height for its real
    // width): measured at the narrowest width, a scroll area hosting the card kept a page of empty room.
    const int width = static_cast<int>(std::ceil(textsLeft() + BeforeAfterM::cardPadding)) + 1;
    return {width, heightForWidth(std::max(sizeHint().width(), this->width()))};
}

QRectF VornBeforeAfterCard::labelRect(qsizetype index) const
{
    if (index < 0 || index >= qsizetype(items_.size())) return {};
    layOut(width());
    const Item& item = *items_[std::size_t(index)];
    return {textsLeft(), item.top, width() - textsLeft() - BeforeAfterM::cardPadding, item.labelHeight};
}

QRectF VornBeforeAfterCard::detailRect(qsizetype index) const
{
    if (index < 0 || index >= qsizetype(items_.size()) || !items_[std::size_t(index)]->detail) return {};
    layOut(width());
    const Item& item = *items_[std::size_t(index)];
    return {textsLeft(), item.top + item.labelHeight + BeforeAfterM::labelDetailSpacing, width() - textsLeft() - BeforeAfterM::cardPadding,
            item.detailHeight};
}

void VornBeforeAfterCard::paintEvent(QPaintEvent* event)
{
    layOut(width());
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const Shape shape = Shape::rounded(BeforeAfterM::cardCornerRadius);
    const QColor tint = this->tint();
    QColor fill = tint;
    QColor stroke = tint;
    fill.setAlphaF(static_cast<float>(BeforeAfterM::fillAlpha));
    stroke.setAlphaF(static_cast<float>(BeforeAfterM::strokeAlpha));
    shape.fill(painter, QRectF(rect()), fill);
    shape.strokeInside(painter, QRectF(rect()), stroke, BeforeAfterM::strokeWidth);

    // The header: the side's symbol and title in its colour.
    const qreal padding = BeforeAfterM::cardPadding;
    const QFontMetricsF header(headerFont_);
    const qreal headerHeight = std::ceil(header.height());
    const qreal symbol = header.ascent();
    const bool before = side_ == Side::before;
    Platform::ViewKit::Symbols::draw(painter, QRectF(padding, padding + (headerHeight - symbol) / 2, symbol, symbol),
                                     before ? VornBeforeAfterStyle::beforeSymbol : VornBeforeAfterStyle::afterSymbol, tint);
    painter.setPen(tint);
    painter.setFont(headerFont_);
    painter.drawText(QRectF(padding + symbol + 8, padding, width() - 2 * padding - symbol - 8, headerHeight), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                     before ? VornBeforeAfterStyle::beforeTitle : VornBeforeAfterStyle::afterTitle);

    const VornDocEnvironment environment = VornDocEnvironment::of(this);
    const QColor labelInk = inkColor(Ink::primary, environment);
    const QColor detailInk = VornDocProseText::inkColor(VornDocProseText::Ink::secondary, environment);
    const int bullet = bulletPixels();
    const QRect exposed = event->rect();
    for (const auto& item : items_) {
        const qreal bottom = item->top + std::max(item->labelHeight + (item->detail ? BeforeAfterM::labelDetailSpacing + item->detailHeight : 0),
                                                  BeforeAfterM::bulletTopPadding + bullet);
        if (bottom < exposed.top() || item->top > exposed.bottom() + 1) continue;
        Platform::ViewKit::Symbols::draw(painter, QRectF(padding, item->top + BeforeAfterM::bulletTopPadding, bullet, bullet), QStringLiteral("circle.fill"), tint);
        painter.setPen(labelInk);
        item->label.draw(&painter, QPointF(textsLeft(), item->top + item->labelOffset));
        if (item->detail) {
            painter.setPen(detailInk);
            item->detail->draw(&painter, QPointF(textsLeft(), item->top + item->labelHeight + BeforeAfterM::labelDetailSpacing));
        }
    }
}

QString VornBeforeAfterCard::linkAt(QPointF point) const
{
    if (!hasLinks_) return {};
    for (qsizetype i = 0; i < qsizetype(items_.size()); ++i) {
        const QRectF box = detailRect(i);
        if (box.isEmpty() || !box.contains(point)) continue;
        const Item& item = *items_[std::size_t(i)];
        return VornDocProseText::linkAt(*item.detail, item.detailText, point - box.topLeft());
    }
    return {};
}

void VornBeforeAfterCard::mouseMoveEvent(QMouseEvent* event)
{
    if (linkAt(event->position()).isEmpty()) unsetCursor();
    else setCursor(Qt::PointingHandCursor);
    QWidget::mouseMoveEvent(event);
}

void VornBeforeAfterCard::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) return QWidget::mousePressEvent(event);
    pressedLink_ = linkAt(event->position());
    if (pressedLink_.isEmpty()) return QWidget::mousePressEvent(event);
    event->accept();
}

void VornBeforeAfterCard::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || pressedLink_.isEmpty()) return QWidget::mouseReleaseEvent(event);
    // Routes go to the host, web and mail addresses through the link service, anything else nowhere.
    if (linkAt(event->position()) == pressedLink_) VornDocHrefActivation::activate(pressedLink_);
    pressedLink_.clear();
    event->accept();
}

void VornBeforeAfterCard::leaveEvent(QEvent* event)
{
    unsetCursor();
    QWidget::leaveEvent(event);
}

VornBeforeAfter::VornBeforeAfter(Props props, QWidget* parent) : VornDocCollapsingView(parent), props_(std::move(props))
{
    setObjectName(QStringLiteral("vorndoc.beforeAfter"));
    new QBoxLayout(QBoxLayout::TopToBottom, this);
    layout()->setContentsMargins(0, 0, 0, 0);
    followScheme(this);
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
        caption_ = new VornDocWrappedLabel(*props_.transition, this);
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

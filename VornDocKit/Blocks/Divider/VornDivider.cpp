/*
 * Draws a horizontal rule, or a centred label with a hairline on each side. A label change goes
 * through refresh, which resolves the style once more, updates the child QLabel, fixes the height
 * and repositions the text. Painting then takes its rectangles from ruleRects, which reads the
 * QLabel's geometry, so place has to run before the rules are right.
 */
#include "VornDocKit/Blocks/Divider/VornDivider.h"

#include "VornDocKit/Primitives/VornDocColorWord.h"
#include "VornDocKit/Primitives/VornDocInk.h"
#include "VornDocKit/VornDocEnvironment.h"
#include "VornDocKit/VornDocTypography.h"

#include <QLabel>
#include <QPainter>

#include <cmath>

namespace VornDocKit {

namespace DividerM = VornDividerMetrics;

namespace {
// The platform's standard separator: one point of the separator colour.
constexpr double plainRuleHeight = 1;
} // namespace

VornDivider::VornDivider(Props props, QWidget* parent) : QWidget(parent), label_(std::move(props.label))
{
    setObjectName(QStringLiteral("divider"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    text_ = new QLabel(this);
    text_->setObjectName(QStringLiteral("divider.label"));
    text_->setTextFormat(Qt::PlainText);
    QFont font = textStyleFont(TextStyle::caption2, QFont::DemiBold);
    font.setLetterSpacing(QFont::AbsoluteSpacing, DividerM::labelTracking);
    text_->setFont(font);
    setInk(text_, Ink::secondary);
    // Comes after the font and tracking are set, because refresh measures the label to fix the
    // widget's height.
    refresh();
    followScheme(this);
    repaintOnSchemeChange(this);
}

void VornDivider::setLabel(std::optional<QString> label)
{
    if (label == label_) return;
    label_ = std::move(label);
    refresh();
}

void VornDivider::refresh()
{
    const VornDividerStyle resolved = style();
    // The text goes in before the height is fixed, as sizeHint measures the QLabel.
    text_->setText(resolved.text);
    text_->setVisible(resolved.showsLabel);
    setFixedHeight(sizeHint().height());
    // Needed even though resizeEvent also places the label: a new text of the same height causes
    // no resize, yet its width differs and it must be centred again.
    place();
    update();
}

QSize VornDivider::sizeHint() const
{
    const VornDividerStyle resolved = style();
    // Plain: 1 + 2 * 4 gives a height of 9 and a width of 0. A label 13 high gives 13 + 2 * 8 =
    // 29.
    const double content = resolved.showsLabel ? text_->sizeHint().height() : plainRuleHeight;
    return {resolved.showsLabel ? text_->sizeHint().width() : 0,
            static_cast<int>(std::ceil(content + 2 * resolved.paddingVertical))};
}

QSize VornDivider::minimumSizeHint() const { return sizeHint(); }

void VornDivider::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    place();
}

void VornDivider::place()
{
    const QSize label = text_->sizeHint();
    text_->setGeometry((width() - label.width()) / 2, (height() - label.height()) / 2, label.width(), label.height());
}

QList<QRectF> VornDivider::ruleRects() const
{
    const VornDividerStyle resolved = style();
    if (!resolved.showsLabel) return {QRectF(0, (height() - plainRuleHeight) / 2, width(), plainRuleHeight)};
    const double y = height() / 2.0 - DividerM::hairlineHeight / 2;
    const QRect label = text_->geometry();
    const double left = std::max(0.0, label.left() - DividerM::labelSpacing);
    // QRect::right() is the last pixel inside, hence the + 1. In a width of 200, a label 40 wide
    // at x = 80 leaves a left rule from 0 to 68 and a right one from 80 + 40 + 12 = 132, also 68
    // long. When the label fills the width, both lengths stop at 0 rather than going negative.
    const double rightStart = label.right() + 1 + DividerM::labelSpacing;
    return {QRectF(0, y, left, DividerM::hairlineHeight),
            QRectF(rightStart, y, std::max(0.0, width() - rightStart), DividerM::hairlineHeight)};
}

void VornDivider::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QColor rule = vornSeparator.resolve(this);
    for (const QRectF& box : ruleRects()) painter.fillRect(box, rule);
}

} // namespace VornDocKit

#include "VornDocKit/Blocks/Cta/VornCta.h"

#include "Platform/ViewKit/Environment.h"
#include "Platform/ViewKit/Symbols.h"
#include "VornDocKit/Primitives/VornDocPressable.h"
#include "VornDocKit/VornDocEnvironment.h"
#include "VornDocKit/VornDocTypography.h"

#include <QHBoxLayout>
#include <QPainter>

#include <cmath>

namespace VornDocKit {

namespace CtaM = VornCtaMetrics;

VornCtaPill::VornCtaPill(QString label, std::optional<QString> icon, bool isPrimary, std::function<void()> action, QWidget* parent)
    : QWidget(parent), label_(std::move(label)), icon_(std::move(icon)), isPrimary_(isPrimary),
      labelFont_(textStyleFont(TextStyle::body, QFont::DemiBold)), iconFont_(textStyleFont(TextStyle::footnote, QFont::DemiBold))
{
    setObjectName(QStringLiteral("vorndoc.cta.pill"));
    install();
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // Only a pill with an action is pressable and wears the hand.
    if (action) new VornDocPressable(this, std::move(action));
}

VornCtaStyle VornCtaPill::style() const
{
    return VornCtaStyle::resolve(isPrimary_, icon_.has_value(), VornDocEnvironment::of(this).vornTheme.borderW);
}

QSize VornCtaPill::sizeHint() const
{
    const QFontMetricsF label(labelFont_);
    qreal width = label.horizontalAdvance(label_);
    if (icon_) width += CtaM::labelIconSpacing + QFontMetricsF(iconFont_).height();
    width = std::max(width + 2 * CtaM::paddingHorizontal, CtaM::minWidth);
    return {static_cast<int>(std::ceil(width)), static_cast<int>(std::ceil(label.height() + 2 * CtaM::paddingVertical))};
}

void VornCtaPill::paintEvent(QPaintEvent*)
{
    const VornTheme theme = VornDocEnvironment::of(this).vornTheme;
    const VornCtaStyle resolved = style();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const Platform::ViewKit::Shape shape = theme.buttonShape();
    // The stroke is centred on the shape's edge, so the shape sits half a stroke inside the pill.
    const qreal half = resolved.showsOutline ? resolved.strokeWidth / 2 : 0;
    const QRectF box = QRectF(rect()).adjusted(half, half, -half, -half);
    if (resolved.fill == VornCtaStyle::Fill::accent) shape.fill(painter, box, theme.accent);
    if (resolved.showsOutline) {
        painter.setPen(QPen(theme.accent, resolved.strokeWidth, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(shape.path(box));
    }
    const QColor tint = resolved.tint == VornCtaStyle::Tint::onAccent ? theme.onAccent : theme.accent;
    const QFontMetricsF labelMetrics(labelFont_);
    const qreal labelWidth = labelMetrics.horizontalAdvance(label_);
    const bool mark = resolved.showsIcon && icon_;
    const qreal markSide = mark ? QFontMetricsF(iconFont_).height() : 0;
    const qreal contentWidth = labelWidth + (mark ? CtaM::labelIconSpacing + markSide : 0);
    qreal x = (width() - contentWidth) / 2;
    painter.setPen(tint);
    painter.setFont(labelFont_);
    painter.drawText(QRectF(x, 0, labelWidth + 1, height()), Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine, label_);
    if (mark) {
        x += labelWidth + CtaM::labelIconSpacing;
        Platform::ViewKit::Symbols::draw(painter, QRectF(x, (height() - markSide) / 2, markSide, markSide), *icon_, tint);
    }
}

VornCta::VornCta(Props props, QWidget* parent) : QWidget(parent), props_(std::move(props))
{
    setObjectName(QStringLiteral("vorndoc.cta"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, static_cast<int>(CtaM::rowPaddingVertical), 0, static_cast<int>(CtaM::rowPaddingVertical));
    rebuild();
}

void VornCta::setProps(Props props)
{
    props_ = std::move(props);
    rebuild();
}

VornCtaStyle VornCta::style() const
{
    return VornCtaStyle::resolve(props_.isPrimary, props_.icon.has_value(), VornDocEnvironment::of(this).vornTheme.borderW);
}

void VornCta::rebuild()
{
    delete pill_;
    pill_ = new VornCtaPill(props_.label, props_.icon, props_.isPrimary, props_.action, this);
    pill_->setAccessibleDescription(props_.hint);
    auto* row = static_cast<QHBoxLayout*>(layout());
    while (QLayoutItem* item = row->takeAt(0)) delete item;
    row->addStretch(1);
    row->addWidget(pill_);
    row->addStretch(1);
    updateGeometry();
}

bool VornCta::event(QEvent* event)
{
    // A new theme may change the outline's width or the pill's shape.
    if (event->type() == Platform::ViewKit::Environment::changeEventType() && pill_) pill_->update();
    return QWidget::event(event);
}

} // namespace VornDocKit

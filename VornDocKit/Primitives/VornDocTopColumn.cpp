#include "VornDocKit/Primitives/VornDocTopColumn.h"

#include <QWidget>

#include <algorithm>

namespace VornDocKit {

void VornDocTopColumn::setGeometry(const QRect& rect)
{
    // A place shorter than the views need squeezes them as any column does; a taller one keeps them at
    // their own heights from the top.
    const int needed = hasHeightForWidth() ? heightForWidth(rect.width()) : sizeHint().height();
    QRect used = rect;
    used.setHeight(overflows_ ? needed : std::min(rect.height(), needed));
    QVBoxLayout::setGeometry(used);
}

QSize VornDocTopColumn::hostSizeHint(const QWidget& host) const
{
    const QMargins outer = host.contentsMargins();
    QSize hint = sizeHint() + QSize(outer.left() + outer.right(), outer.top() + outer.bottom());
    if (host.testAttribute(Qt::WA_Resized) && hasHeightForWidth()) hint.setHeight(totalHeightForWidth(host.width()));
    return hint;
}

} // namespace VornDocKit

namespace VornDocKit {

QSize VornDocColumnWidget::sizeHint() const
{
    if (const auto* column = dynamic_cast<const VornDocTopColumn*>(layout())) return column->hostSizeHint(*this);
    return QWidget::sizeHint();
}

} // namespace VornDocKit

/*
 * Paints its object name, and under it an optional detail, centred on the palette's background.
 */
#include "OxbaneStudio/Views/Shell/Placeholder.h"

#include "OxbaneStudio/Views/Theme/ThemeRoot.h"

#include <QPainter>

namespace OxbaneStudio {

Placeholder::Placeholder(const QString& name, int height, QWidget* parent) : QWidget(parent)
{
    setObjectName(name);
    if (height > 0)
        setFixedHeight(height);
    // The vertical policy follows the height: 48 makes a fixed bar, 0 a widget that grows into the
    // room its layout has.
    setSizePolicy(QSizePolicy::Expanding, height > 0 ? QSizePolicy::Fixed : QSizePolicy::Expanding);
}

void Placeholder::setDetail(const QString& detail)
{
    if (detail_ == detail)
        return;
    detail_ = detail;
    update();
}

void Placeholder::paintEvent(QPaintEvent*)
{
    const StudioPalette palette = studioPalette(this);
    QPainter painter(this);
    painter.fillRect(rect(), palette.background);
    painter.setPen(palette.muted);
    const QString text = detail_.isEmpty() ? objectName() : objectName() + "\n" + detail_;
    // Eight points come off each side, so wrapped text keeps clear of the edges.
    painter.drawText(rect().adjusted(8, 0, -8, 0), Qt::AlignCenter | Qt::TextWordWrap, text);
}

} // namespace OxbaneStudio

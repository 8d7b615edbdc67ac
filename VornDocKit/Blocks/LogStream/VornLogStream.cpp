/*
 * Keeps the placard, its measured size and the spoken label in step with the props. The
 * constructor and setProps both finish in refresh, and painting and the size hints only read what
 * it stored.
 */
#include "VornDocKit/Blocks/LogStream/VornLogStream.h"

#include "VornDocKit/VornDocEnvironment.h"

#include <QPainter>

namespace VornDocKit {

VornLogStream::VornLogStream(Props props, QWidget* parent) : VornDocAccessibleGroup(Reading::combined, parent), props_(std::move(props))
{
    setObjectName(QStringLiteral("logStream"));
    // As the placard widget sits in a column: across the whole width, as tall as it asks.
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    refresh();
    repaintOnSchemeChange(this);
}

VornLogStream::VornLogStream(QWidget* parent) : VornLogStream(Props{}, parent) {}

void VornLogStream::setProps(Props props)
{
    // Equal props stop here, which spares a new measurement, layout pass and repaint.
    if (props == props_) return;
    props_ = std::move(props);
    refresh();
}

void VornLogStream::refresh()
{
    const VornLogStreamStyle resolved = style();
    placard_ = {VornLogStreamStyle::glyph(), resolved.label, resolved.detail};
    // Measured after the placard is filled and before updateGeometry, since the layout then asks
    // for the size hints that return this value.
    size_ = placard_.size();
    setAccessibleLabel(resolved.accessibilityLabel);
    updateGeometry();
    update();
}

void VornLogStream::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    placard_.paint(painter, rect(), VornDocEnvironment::of(this));
}

} // namespace VornDocKit

#include "VornDocKit/Blocks/LogStream/VornLogStream.h"

#include "VornDocKit/Primitives/VornDocChromeEmptyState.h"

#include <QVBoxLayout>

namespace VornDocKit {

VornLogStream::VornLogStream(Props props, QWidget* parent) : VornDocAccessibleGroup(Reading::combined, parent), props_(std::move(props))
{
    setObjectName(QStringLiteral("logStream"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    refresh();
}

VornLogStream::VornLogStream(QWidget* parent) : VornLogStream(Props{}, parent) {}

void VornLogStream::setProps(Props props)
{
    if (props == props_) return;
    props_ = std::move(props);
    refresh();
}

void VornLogStream::refresh()
{
    const VornLogStreamStyle resolved = style();
    delete placard_;
    placard_ = new VornDocChromeEmptyState(VornLogStreamStyle::glyph(), resolved.label, resolved.detail, this);
    layout()->addWidget(placard_);
    setAccessibleLabel(resolved.accessibilityLabel);
}

} // namespace VornDocKit

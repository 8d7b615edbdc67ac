/*
 * Resolves the props into a style and the style into a placard, which supplies both the painting
 * and the size hints. The constructor and setProps both store the props before calling refresh,
 * which reads them.
 */
#include "VornDocKit/Blocks/BlockEditor/VornBlockEditor.h"

#include "VornDocKit/VornDocEnvironment.h"

#include <QPainter>

namespace VornDocKit {

VornBlockEditor::VornBlockEditor(Props props, QWidget* parent)
    : VornDocAccessibleGroup(Reading::combined, parent), props_(std::move(props))
{
    setObjectName(QStringLiteral("blockEditor"));
    // As the placard widget sits in a column: across the whole width, as tall as it asks.
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    refresh();
    repaintOnSchemeChange(this);
}

void VornBlockEditor::setProps(Props props)
{
    if (props == props_) return;
    props_ = std::move(props);
    refresh();
}

void VornBlockEditor::refresh()
{
    const VornBlockEditorStyle resolved = style();
    placard_ = {VornBlockEditorStyle::glyph(), resolved.label, resolved.detail};
    setAccessibleLabel(resolved.accessibilityLabel);
    // The size hints come from the placard, so the layout must ask again once it has been
    // replaced.
    updateGeometry();
    update();
}

void VornBlockEditor::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    placard_.paint(painter, rect(), VornDocEnvironment::of(this));
}

} // namespace VornDocKit

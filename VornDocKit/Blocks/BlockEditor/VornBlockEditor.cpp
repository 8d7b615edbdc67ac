#include "VornDocKit/Blocks/BlockEditor/VornBlockEditor.h"

#include <QVBoxLayout>

namespace VornDocKit {

VornBlockEditor::VornBlockEditor(Props props, QWidget* parent)
    : VornDocAccessibleGroup(Reading::combined, parent), props_(std::move(props))
{
    setObjectName(QStringLiteral("blockEditor"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    refresh();
}

void VornBlockEditor::setProps(Props props)
{
    if (props == props_) return;
    props_ = std::move(props);
    refresh();
}

void VornBlockEditor::refresh()
{
    delete placard_;
    const VornBlockEditorStyle resolved = style();
    placard_ = new VornDocChromeEmptyState(VornBlockEditorStyle::glyph(), resolved.label, resolved.detail);
    layout()->addWidget(placard_);
    setAccessibleLabel(resolved.accessibilityLabel);
}

} // namespace VornDocKit

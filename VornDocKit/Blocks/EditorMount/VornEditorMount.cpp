/*
 * Resolves the props into a style and shows the mount card from it, at construction and after each
 * real change.
 */
#include "VornDocKit/Blocks/EditorMount/VornEditorMount.h"

namespace VornDocKit {

VornEditorMount::VornEditorMount(Props props, QWidget* parent) : VornDocMountCard(parent), props_(std::move(props))
{
    setObjectName(QStringLiteral("editorMount"));
    refresh();
}

void VornEditorMount::setProps(Props props)
{
    // The raw props are compared, so going from "rust" to " rust " still refreshes, though both
    // resolve to the same chip.
    if (props == props_) return;
    props_ = std::move(props);
    refresh();
}

void VornEditorMount::refresh()
{
    const VornEditorMountStyle resolved = style();
    QList<VornDocMountChip> chips{{resolved.langLabel, !resolved.usesFallbackLang, true}};
    if (resolved.hasPreview) chips << VornDocMountChip{VornEditorMountStyle::withPreview(), true, false};
    showMount({VornEditorMountStyle::glyph(), VornEditorMountStyle::title(), chips, resolved.source, VornEditorMountStyle::noSource(),
               resolved.accessibilityLabel});
}

} // namespace VornDocKit

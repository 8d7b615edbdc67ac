/*
 * Derives the mount's display values from an optional source. Whether a detail comes back decides
 * both the bound flag and the spoken label's ending.
 */
#include "VornDocKit/Blocks/BlockEditor/VornBlockEditorStyle.h"

namespace VornDocKit {

VornBlockEditorStyle VornBlockEditorStyle::resolve(const std::optional<QString>& source)
{
    VornBlockEditorStyle style;
    style.detail = VornDocChromeEmptyState::sourceDetail(source);
    style.isBound = style.detail.has_value();
    style.sourceLine = style.detail;
    style.accessibilityLabel = heading() + QStringLiteral(". ") + style.detail.value_or(unboundSentence());
    return style;
}

} // namespace VornDocKit

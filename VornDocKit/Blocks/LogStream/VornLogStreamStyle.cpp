/*
 * Works out the card's detail line and spoken label from an optional source and tail. A tail of
 * 500 alone gives "tail 500", read as "Log stream. tail 500"; with neither part, detail stays
 * absent and only the heading is spoken.
 */
#include "VornDocKit/Blocks/LogStream/VornLogStreamStyle.h"

#include "VornDocKit/Primitives/VornDocChromeEmptyState.h"

#include <QStringList>

namespace VornDocKit {

VornLogStreamStyle VornLogStreamStyle::resolve(const std::optional<QString>& source, std::optional<std::uint32_t> tail)
{
    VornLogStreamStyle style;
    style.label = heading();
    style.sourceLine = VornDocChromeEmptyState::sourceDetail(source);
    // Tests presence, not value, so a tail of 0 still gives "tail 0".
    if (tail) style.tailNote = tailNoteFor(*tail);
    QStringList parts;
    if (style.sourceLine) parts << *style.sourceLine;
    if (style.tailNote) parts << *style.tailNote;
    if (!parts.isEmpty()) style.detail = parts.join(separator());
    // Follows the source line alone: a tail without a source fills detail but leaves the card
    // unbound.
    style.isBound = style.sourceLine.has_value();
    style.tail = tail;
    style.accessibilityLabel = style.detail ? heading() + QStringLiteral(". ") + *style.detail : heading();
    return style;
}

} // namespace VornDocKit

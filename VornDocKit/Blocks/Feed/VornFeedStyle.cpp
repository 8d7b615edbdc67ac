/*
 * Turns a source and a mode into the feed's display values, borrowing the route block's rule for a
 * blank source.
 */
#include "VornDocKit/Blocks/Feed/VornFeedStyle.h"

#include "VornDocKit/Blocks/Route/VornRouteStyle.h"

namespace VornDocKit {

std::optional<QString> VornFeedStyle::sourceOf(const std::optional<QString>& source) { return VornRouteStyle::named(source); }

VornFeedStyle VornFeedStyle::resolve(const std::optional<QString>& source, bool stream)
{
    VornFeedStyle style;
    style.source = sourceOf(source);
    style.isStreaming = stream;
    style.modeWord = modeWordOf(stream);
    style.modeChip = modeChipOf(stream);
    style.isEmpty = !style.source;
    // "/api/events" with stream on gives "Feed, /api/events — streaming"; without a source it is
    // "Feed — streaming".
    style.accessibilityLabel =
        (style.source ? title() + QStringLiteral(", ") + *style.source : title()) + QStringLiteral(" — ") + style.modeWord;
    return style;
}

} // namespace VornDocKit

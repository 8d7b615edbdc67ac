/*
 * Resolves the disclosure's texts, flags and sizes without needing a widget; the font methods then
 * turn each optional size into a font, or use the kit's own when it is unset.
 */
#include "VornDocKit/Blocks/Details/VornDetailsStyle.h"

#include "VornDocKit/VornDocFonts.h"
#include "VornDocKit/VornDocTypography.h"
#include "VornDocKit/Words.h"

namespace VornDocKit {

namespace DetailsM = VornDetailsMetrics;

QFont VornDetailsStyle::titleFont() const
{
    return titleSize ? VornDocFonts::systemFont(*titleSize, QFont::DemiBold) : textStyleFont(TextStyle::subheadline, QFont::DemiBold);
}

QFont VornDetailsStyle::bodyFont() const
{
    return bodySize ? VornDocFonts::systemFont(*bodySize) : VornDocTypography::body();
}

VornDetailsStyle VornDetailsStyle::resolve(const std::optional<QString>& title, const QString& content, bool isExpanded,
                                           VornDocReadingStyle reading)
{
    VornDetailsStyle style;
    // An absent title and a blank one both end up empty here, so std::nullopt and "  " alike give
    // "Details".
    const QString trimmed = title ? trimBlanks(*title).toString() : QString();
    style.usesFallbackTitle = trimmed.isEmpty();
    style.title = style.usesFallbackTitle ? fallbackTitle() : trimmed;
    style.isExpanded = isExpanded;
    // The hint names what activating the row will do next, so it is the opposite of the current
    // state.
    style.hint = isExpanded ? QStringLiteral("Collapse") : QStringLiteral("Expand");
    style.isEmpty = trimSpacesTabsAndNewlines(content).isEmpty();
    // Only this branch sets the sizes; the other leaves them unset. The line spacing here comes to
    // 13.5 * 0.45 = 6.075, against 3 in the standard reading.
    if (reading == VornDocReadingStyle::dorIdu) {
        style.titleSize = DetailsM::dorIduTitleSize;
        style.bodySize = DetailsM::dorIduBodySize;
        style.bodyLineSpacing = DetailsM::dorIduBodyLineSpacing;
        style.dorIdu = true;
    } else {
        style.bodyLineSpacing = DetailsM::standardBodyLineSpacing;
    }
    return style;
}

} // namespace VornDocKit

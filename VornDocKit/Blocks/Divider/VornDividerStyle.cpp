/*
 * Turns an optional label into what the divider shows, with absent and blank labels giving the
 * same plain style.
 */
#include "VornDocKit/Blocks/Divider/VornDividerStyle.h"

#include "VornDocKit/Words.h"

namespace VornDocKit {

VornDividerStyle VornDividerStyle::resolve(const std::optional<QString>& label)
{
    // "  Section break " becomes "SECTION BREAK" with padding 8; "   " trims to nothing and gets
    // 4.
    const QString trimmed = label ? trimBlanks(*label).toString() : QString();
    VornDividerStyle style;
    style.showsLabel = !trimmed.isEmpty();
    style.text = style.showsLabel ? trimmed.toUpper() : QString();
    style.paddingVertical =
        style.showsLabel ? VornDividerMetrics::labeledPaddingVertical : VornDividerMetrics::plainPaddingVertical;
    return style;
}

} // namespace VornDocKit

/*
 * Reduces an authored id and citation to what the row shows and reads as, treating blank text like
 * absent text.
 */
#include "VornDocKit/Blocks/Footnote/VornFootnoteStyle.h"

#include "VornDocKit/Words.h"

namespace VornDocKit {

std::optional<QString> VornFootnoteStyle::trimmedId(const std::optional<QString>& id)
{
    if (!id) return std::nullopt;
    const QString trimmed = trimSpacesTabsAndNewlines(*id).toString();
    if (trimmed.isEmpty()) return std::nullopt;
    return trimmed;
}

VornFootnoteStyle VornFootnoteStyle::resolve(const std::optional<QString>& id, const QString& content)
{
    VornFootnoteStyle style;
    style.id = trimmedId(id);
    const QString body = trimSpacesTabsAndNewlines(content).toString();
    style.hasBody = !body.isEmpty();
    style.isEmpty = !style.hasBody;
    // The id " 1 " with the content "Some source" gives "Footnote 1: Some source"; with both blank
    // the label stays "Footnote".
    style.accessibilityLabel = title();
    if (style.id) style.accessibilityLabel += u' ' + *style.id;
    if (style.hasBody) style.accessibilityLabel += QStringLiteral(": ") + body;
    return style;
}

} // namespace VornDocKit

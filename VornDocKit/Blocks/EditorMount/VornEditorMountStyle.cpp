/*
 * Normalises the source and language first, then derives each label and flag from the normalised
 * values, so the chip, the source line and the spoken label can't disagree.
 */
#include "VornDocKit/Blocks/EditorMount/VornEditorMountStyle.h"

#include "VornDocKit/Blocks/Route/VornRouteStyle.h"

namespace VornDocKit {

// Source and language share the route block's rule for names, so a change to that rule also
// changes what this card treats as blank.
std::optional<QString> VornEditorMountStyle::sourceOf(const std::optional<QString>& source) { return VornRouteStyle::named(source); }
std::optional<QString> VornEditorMountStyle::langOf(const std::optional<QString>& lang) { return VornRouteStyle::named(lang); }

VornEditorMountStyle VornEditorMountStyle::resolve(const std::optional<QString>& source, const std::optional<QString>& lang, bool preview)
{
    VornEditorMountStyle style;
    style.source = sourceOf(source);
    style.sourceLabel = style.source.value_or(noSource());
    style.hasSource = style.source.has_value();
    style.lang = langOf(lang);
    style.langLabel = style.lang.value_or(fallbackLang());
    style.usesFallbackLang = !style.lang;
    style.hasPreview = preview;
    style.previewWord = previewWordOf(preview);
    // With no source, " rust " and no preview this reads "Editor, rust, no preview — no source".
    style.accessibilityLabel = title() + QStringLiteral(", ") + style.langLabel + QStringLiteral(", ") + style.previewWord +
                               QStringLiteral(" — ") + style.sourceLabel;
    return style;
}

} // namespace VornDocKit

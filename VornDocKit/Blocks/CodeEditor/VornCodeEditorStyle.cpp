/*
 * Settles in a single pass what the code editor shows, without touching a widget. Whether the
 * content is blank decides the line count, the gutter and the choice of well. The source then
 * supplies the placard's line, and the spoken label comes last because it reads the well, lang and
 * detail.
 */
#include "VornDocKit/Blocks/CodeEditor/VornCodeEditorStyle.h"

#include "VornDocKit/Blocks/Code/VornCode.h"
#include "VornDocKit/Blocks/Route/VornRouteStyle.h"
#include "VornDocKit/Primitives/VornDocChromeEmptyState.h"

namespace VornDocKit {

std::optional<QString> VornCodeEditorStyle::named(const std::optional<QString>& text) { return VornRouteStyle::named(text); }

VornCodeEditorStyle VornCodeEditorStyle::resolve(const QString& content, const std::optional<QString>& lang,
                                                 const std::optional<QString>& source, bool lineNumbers)
{
    VornCodeEditorStyle style;
    const bool blank = content.trimmed().isEmpty();
    // Blank content counts as zero lines whatever breaks it holds, so "\n\n" gets no gutter even
    // when line numbers are asked for.
    const QStringList lines = blank ? QStringList() : VornCode::lines(content);
    style.lineCount = static_cast<int>(lines.size());
    style.content = content;
    style.lang = named(lang);
    style.langChip = style.lang;
    style.showsLang = style.lang.has_value();
    style.lineNumbers = lineNumbers;
    style.showsGutter = lineNumbers && style.lineCount > 0;
    if (style.showsGutter) {
        style.gutter.reserve(style.lineCount);
        for (int number = 1; number <= style.lineCount; ++number) style.gutter << QString::number(number);
    }
    style.source = named(source);
    style.sourceLine = VornDocChromeEmptyState::sourceDetail(source);
    style.isBound = style.sourceLine.has_value();
    style.well = blank ? Well::placard : Well::editor;
    // Only the placard sets detail, and the label below dereferences it in just that case; the two
    // conditions must stay in step.
    if (style.well == Well::placard) style.detail = style.sourceLine.value_or(emptySentence());
    style.accessibilityLabel = style.well == Well::editor
                                   ? heading() + QStringLiteral(" (read-only)") + (style.lang ? QStringLiteral(" · ") + *style.lang : QString())
                                   : heading() + QStringLiteral(". ") + *style.detail;
    return style;
}

} // namespace VornDocKit

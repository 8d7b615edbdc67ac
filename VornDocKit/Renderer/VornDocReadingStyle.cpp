#include "VornDocKit/Renderer/VornDocReadingStyle.h"

#include "VornDocKit/MacChrome.h"
#include "VornDocKit/VornDocEnvironment.h"

#include "VornDocKit/VornDocTypography.h"

namespace VornDocKit {

VornDocAttributedText VornDocAttributedText::of(const QList<VornDocInlineRun>& runs, const QFont& codeFont)
{
    VornDocAttributedText text{VornDocInlineMarkdown::plainText(runs), VornDocInlineMarkdown::formats(runs, codeFont)};
    // The formats hold one range per marked run, in run order: mark the ranges of the code runs.
    int start = 0;
    qsizetype range = 0;
    for (const VornDocInlineRun& run : runs) {
        while (range < text.formats.size() && text.formats[range].start < start) ++range;
        if (run.code && range < text.formats.size() && text.formats[range].start == start)
            text.formats[range].format.setProperty(VornDocReadingResolver::codeIntentProperty, true);
        start += static_cast<int>(run.text.size());
    }
    return text;
}

} // namespace VornDocKit

namespace VornDocKit::VornDocReadingResolver {

namespace {

bool mac(VornDocReadingStyle style)
{
    return style == VornDocReadingStyle::dorIdu;
}

// 1.45 times the size as a line height, as extra space between lines; in double on purpose.
double lineSpacingOf(double size)
{
    return size * 1.45 - size;
}

QFont inlineCodeFont()
{
    // The kit's monospaced system design; sizes are whole pixels, as everywhere in the kit.
    QFont font = textStyleMonoFont(TextStyle::body);
    font.setPixelSize(qRound(inlineCodeSize));
    font.setWeight(QFont::Normal);
    return font;
}

} // namespace

std::optional<double> bodySize(VornDocReadingStyle style)
{
    return mac(style) ? std::optional(14.0) : std::nullopt;
}

std::optional<double> bodyLineSpacing(VornDocReadingStyle style)
{
    return mac(style) ? std::optional(lineSpacingOf(14)) : std::nullopt;
}

std::optional<double> paragraphSpacing(VornDocReadingStyle style)
{
    return mac(style) ? std::optional(10.0) : std::nullopt;
}

std::optional<double> headingSize(int level, VornDocReadingStyle style)
{
    if (!mac(style)) return std::nullopt;
    return level == 1 ? 27.0 : level == 2 ? 19.0 : 16.0;
}

std::optional<HeadingMargins> headingMargins(int, bool isFirst, VornDocReadingStyle style)
{
    if (!mac(style)) return std::nullopt;
    return HeadingMargins{isFirst ? 0.0 : 22.0, 10.0};
}

std::optional<ListMetrics> listMetrics(VornDocReadingStyle style)
{
    return mac(style) ? std::optional(ListMetrics{4, 20}) : std::nullopt;
}

std::optional<TableSizes> tableSizes(VornDocReadingStyle style)
{
    return mac(style) ? std::optional(TableSizes{12.5, 14}) : std::nullopt;
}

std::optional<CalloutSizes> calloutSizes(VornDocReadingStyle style)
{
    return mac(style) ? std::optional(CalloutSizes{13, 13.5}) : std::nullopt;
}

std::optional<double> calloutBodyLineSpacing(VornDocReadingStyle style)
{
    return mac(style) ? std::optional(lineSpacingOf(13.5)) : std::nullopt;
}

std::optional<double> codeSize(VornDocReadingStyle style)
{
    return mac(style) ? std::optional(12.5) : std::nullopt;
}

int stylingInlineCode(VornDocAttributedText& text, VornDocReadingStyle style, const VornDocEnvironment& environment)
{
    if (!mac(style)) return 0;
    int changed = 0;
    const QFont font = inlineCodeFont();
    const QColor background = VornTheme::MacChrome::surfaceAlt.resolve(environment);
    for (QTextLayout::FormatRange& range : text.formats) {
        if (!range.format.boolProperty(codeIntentProperty)) continue;
        range.format.setFont(font, QTextCharFormat::FontPropertiesAll);
        range.format.setBackground(background);
        ++changed;
    }
    return changed;
}

int softeningLineBreaks(QString& text, VornDocReadingStyle style)
{
    if (!mac(style)) return 0;
    // One pass finds the same feeds as searching again from the start after each replacement: a space
    // never makes a neighbouring feed lone or not lone.
    int replaced = 0;
    const qsizetype size = text.size();
    qsizetype i = 0;
    while (i < size) {
        // A carriage return and line feed make one character, which is no line feed.
        if (text[i] != u'\n' || (i > 0 && text[i - 1] == u'\r')) {
            ++i;
            continue;
        }
        qsizetype end = i;
        while (end < size && text[end] == u'\n') ++end;
        if (end - i == 1) {
            text[i] = u' ';
            ++replaced;
        }
        i = end;
    }
    return replaced;
}

int softeningLineBreaks(VornDocAttributedText& text, VornDocReadingStyle style)
{
    // Characters are replaced one for one, so every range keeps its place.
    return softeningLineBreaks(text.text, style);
}

} // namespace VornDocKit::VornDocReadingResolver

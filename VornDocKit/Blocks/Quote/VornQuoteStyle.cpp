#include "VornDocKit/Blocks/Quote/VornQuoteStyle.h"

#include "VornDocKit/VornDocTypography.h"
#include "VornDocKit/Words.h"

#include <QApplication>

namespace VornDocKit {

QFont VornQuoteStyle::bodyFont() const
{
    if (!bodySize) return VornDocTypography::bodyItalic();
    QFont font = QApplication::font();
    font.setPointSizeF(*bodySize);
    font.setWeight(QFont::Normal);
    font.setItalic(true);
    return font;
}

VornQuoteStyle VornQuoteStyle::resolve(const std::optional<QString>& attribution, VornDocReadingStyle reading)
{
    VornQuoteStyle style;
    const QString trimmed = attribution ? trimSpacesAndTabs(*attribution).toString() : QString();
    style.showsAttribution = !trimmed.isEmpty();
    // The dash is the block's own, so an attribution reads it once.
    style.attributionText = style.showsAttribution ? QStringLiteral("\u2014 ") + trimmed : QString();
    style.dorIdu = reading == VornDocReadingStyle::dorIdu;
    if (style.dorIdu) {
        style.bodySize = VornQuoteMetrics::dorIduBodySize;
        // The reading resolver's own spacing at that size, so the quote sets its lines as the prose around it.
        style.bodyLineSpacing = VornDocReadingResolver::bodyLineSpacing(reading).value_or(VornQuoteMetrics::standardLineSpacing);
    }
    return style;
}

} // namespace VornDocKit

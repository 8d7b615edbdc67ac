/*
 * Maps alignment words to the enum and back, and on to Qt's flags. Authored words go through the
 * lenient `from`, which always gives an alignment, whereas fromRaw accepts only what rawValue
 * writes and can fail.
 */
#include "VornDocKit/Blocks/Hero/VornHeroStyle.h"

namespace VornDocKit {

QString VornHeroAligns::rawValue(VornHeroStyle::Align align)
{
    switch (align) {
    case VornHeroStyle::Align::left: return QStringLiteral("left");
    case VornHeroStyle::Align::center: return QStringLiteral("center");
    case VornHeroStyle::Align::right: return QStringLiteral("right");
    }
    return QStringLiteral("center");
}

std::optional<VornHeroStyle::Align> VornHeroAligns::fromRaw(QStringView raw)
{
    for (const VornHeroStyle::Align align : all()) {
        // Comparing with rawValue keeps the two directions in agreement; "Left" or " left" gives
        // nothing here.
        if (raw == rawValue(align)) return align;
    }
    return std::nullopt;
}

const QList<VornHeroStyle::Align>& VornHeroAligns::all()
{
    static const QList<VornHeroStyle::Align> aligns{VornHeroStyle::Align::left, VornHeroStyle::Align::center,
                                                    VornHeroStyle::Align::right};
    return aligns;
}

VornHeroStyle::Align VornHeroAligns::from(const QString& word)
{
    // " Left " folds to "left" and matches; "justify" and an empty word fall through to center.
    const QString folded = word.trimmed().toLower();
    if (folded == QLatin1String("left")) return VornHeroStyle::Align::left;
    if (folded == QLatin1String("right")) return VornHeroStyle::Align::right;
    return VornHeroStyle::Align::center;
}

Qt::Alignment VornHeroAligns::horizontal(VornHeroStyle::Align align)
{
    switch (align) {
    // Leading and trailing are Qt's other names for left and right, which it mirrors in
    // right-to-left layouts.
    case VornHeroStyle::Align::left: return Qt::AlignLeading;
    case VornHeroStyle::Align::center: return Qt::AlignHCenter;
    case VornHeroStyle::Align::right: return Qt::AlignTrailing;
    }
    return Qt::AlignHCenter;
}

VornHeroStyle VornHeroStyle::resolve(const QString& align, bool hasImage, bool hasBadge, bool hasHeadline, bool hasSubtitle,
                                     bool hasBody, int buttonCount, bool flatSurface)
{
    // Filled by position, in the order of the fields; the presence flags pass through unchecked,
    // and only the word is interpreted.
    return {VornHeroAligns::from(align), hasImage, hasBadge, hasHeadline, hasSubtitle, hasBody, buttonCount, flatSurface};
}

} // namespace VornDocKit

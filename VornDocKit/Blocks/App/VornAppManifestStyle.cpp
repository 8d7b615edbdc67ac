/*
 * Decides what the band shows and says without touching a widget: resolve() turns the raw facts,
 * body and child count into one comparable value that the band and the gallery states both read.
 */
#include "VornDocKit/Blocks/App/VornAppManifestStyle.h"

namespace VornDocKit {

const QStringList& VornAppManifestStyle::chipOrder()
{
    static const QStringList order{QStringLiteral("platform"), QStringLiteral("region"), QStringLiteral("port"), QStringLiteral("binary"),
                                   QStringLiteral("auth")};
    return order;
}

// Blank lines are dropped and the rest joined, so "A shop", an empty line, "for guitars" and then
// "::build" give "A shop for guitars".
std::optional<QString> VornAppManifestStyle::leadingProse(const QString& content)
{
    const auto blanks = [](QChar c) { return c == u' ' || c == u'\t'; };
    QStringList kept;
    for (const QString& raw : content.split(u'\n')) {
        qsizetype from = 0, to = raw.size();
        while (from < to && blanks(raw[from])) ++from;
        while (to > from && blanks(raw[to - 1])) --to;
        const QString line = raw.mid(from, to - from);
        // Tested after trimming, so an indented directive counts too. The loop ends here instead
        // of skipping the line, which keeps a block's own text, and prose after it, out of the
        // subtitle.
        if (line.startsWith(QLatin1String("::"))) break;
        if (!line.isEmpty()) kept << line;
    }
    const QString prose = kept.join(u' ').trimmed();
    if (prose.isEmpty()) return std::nullopt;
    return prose;
}

VornAppManifestStyle VornAppManifestStyle::resolve(const std::optional<QString>& name, const std::optional<QString>& binary,
                                                   const std::optional<QString>& region, std::optional<std::uint32_t> port,
                                                   const std::optional<QString>& platform, const std::optional<QString>& auth,
                                                   const QString& content, int childCount)
{
    using VornDocCardWords::word;
    VornAppManifestStyle style;
    const QString trimmed = word(name);
    style.name = trimmed.isEmpty() ? defaultName() : trimmed;
    // The keys here are the ones listed in chipOrder(), so a new fact needs its key in both
    // places.
    style.chips = VornDocCardWords::chips(chipOrder(), {{QStringLiteral("platform"), word(platform)},
                                                        {QStringLiteral("region"), word(region)},
                                                        {QStringLiteral("port"), portWord(port)},
                                                        {QStringLiteral("binary"), word(binary)},
                                                        {QStringLiteral("auth"), word(auth)}});
    // Without chips the label is the name alone, so no separator is left hanging at its end.
    style.accessibilityLabel = style.chips.isEmpty() ? style.name
                                                     : style.name + VornDocCardWords::spokenSeparator() +
                                                           VornDocCardWords::chipTexts(style.chips, QStringLiteral(", "));
    style.subtitle = leadingProse(content);
    style.childCount = childCount;
    // A count of 0 gives false, which makes the band show its placard.
    style.hasChildren = childCount > 0;
    return style;
}

} // namespace VornDocKit

/*
 * Resolves the authored title and items into one plain value that the strip draws from, with no
 * state kept between calls. Tiles are settled first, because the count, the empty flag and the
 * spoken label are all read from them.
 */
#include "VornDocKit/Blocks/LogoCloud/VornLogoCloudStyle.h"

namespace VornDocKit {

std::optional<QString> VornLogoCloudStyle::text(const std::optional<QString>& text)
{
    if (!text) return std::nullopt;
    const QString trimmed = text->trimmed();
    if (trimmed.isEmpty()) return std::nullopt;
    return trimmed;
}

// Without a slash, lastIndexOf gives -1 and the whole text is kept. Only the last extension goes:
// "a/red-cedar.min.svg" gives "red cedar.min". A trailing slash or a bare ".svg" gives an empty
// name.
QString VornLogoCloudStyle::derivedName(const QString& src)
{
    QString piece = src.mid(src.lastIndexOf(u'/') + 1);
    const qsizetype dot = piece.lastIndexOf(u'.');
    if (dot >= 0) piece.truncate(dot);
    piece.replace(u'-', u' ');
    piece.replace(u'_', u' ');
    return piece;
}

QString VornLogoCloudStyle::countSentenceOf(qsizetype count)
{
    if (count == 0) return emptyCountSentence;
    return QString::number(count) + QStringLiteral(" logo") + (count == 1 ? QString() : QStringLiteral("s"));
}

VornLogoCloudStyle VornLogoCloudStyle::resolve(const std::optional<QString>& title, const QList<VornLogoItem>& items)
{
    VornLogoCloudStyle style;
    for (const VornLogoItem& item : items) {
        const QString src = item.src.trimmed();
        const QString name = item.name ? item.name->trimmed() : QString();
        // Position among the tiles kept, so a dropped item leaves no gap.
        const int index = static_cast<int>(style.tiles.size());
        if (!name.isEmpty()) {
            style.tiles.append({index, name, src, false});
            continue;
        }
        const QString derived = derivedName(src).trimmed();
        if (!derived.isEmpty()) style.tiles.append({index, derived, src, true});
    }
    style.title = text(title);
    style.countSentence = countSentenceOf(style.tiles.size());
    style.isEmpty = style.tiles.isEmpty();
    QStringList names;
    for (const VornLogoTile& tile : style.tiles) names << tile.name;
    // For example "Trusted by — halvory, Pellor", or "Logos — no logos" with nothing authored.
    style.accessibilityLabel = style.title.value_or(fallbackTitle) + QStringLiteral(" — ") +
                               (names.isEmpty() ? style.countSentence.toLower() : names.join(QStringLiteral(", ")));
    return style;
}

} // namespace VornDocKit

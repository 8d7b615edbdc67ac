/*
 * Decides what the site block draws, without touching a widget. resolve first has configRows turn
 * the named values and the extras into one list of rows, then sets the two flags from the
 * description and from that list. The description never becomes a row itself.
 */
#include "VornDocKit/Blocks/Site/VornSiteConfigStyle.h"

#include <algorithm>

namespace VornDocKit {

namespace {

// Unset and empty count the same: neither draws anything.
bool siteValuePresent(const std::optional<QString>& text) { return text && !text->isEmpty(); }

// Spaces, tabs and the other space characters, but not line breaks.
bool isSiteKeySpace(QChar c) { return c != u'\n' && c != u'\r' && c != QChar::LineSeparator && c != QChar::ParagraphSeparator && c.isSpace(); }

// Trims both ends and keeps spaces inside the key. For a key of spaces alone the two ends meet and
// the result is empty.
QString siteTrimmedKey(QStringView key)
{
    qsizetype start = 0, end = key.size();
    while (start < end && isSiteKeySpace(key[start])) ++start;
    while (end > start && isSiteKeySpace(key[end - 1])) --end;
    return key.mid(start, end - start).toString();
}

}  // namespace

QList<VornSiteConfigRow> VornSiteConfigStyle::configRows(const std::optional<QString>& name, const std::optional<QString>& accent,
                                                         const std::optional<QString>& font, const std::optional<QString>& domain,
                                                         const QStringList& extras)
{
    QList<VornSiteConfigRow> rows;
    if (siteValuePresent(name)) rows.append({QStringLiteral("name"), *name, false});
    if (siteValuePresent(accent)) rows.append({QStringLiteral("accent"), *accent, true});
    if (siteValuePresent(font)) rows.append({QStringLiteral("font"), *font, false});
    if (siteValuePresent(domain)) rows.append({QStringLiteral("domain"), *domain, false});
    for (const QString& extra : extras) {
        // Splits at the first equals sign: "theme=dark" gives "theme" and "dark", "a=b=c" gives
        // "a" and "b=c". A line without one is skipped, as is one with nothing before it.
        const qsizetype equals = extra.indexOf(u'=');
        if (equals < 0) continue;
        const QString key = siteTrimmedKey(QStringView(extra).first(equals));
        if (key.isEmpty()) continue;
        // Named rows are already in the list, so "name=X" is dropped when a name is present and
        // used when it is not. Case counts: "Name" is another label.
        if (std::any_of(rows.cbegin(), rows.cend(), [&key](const VornSiteConfigRow& row) { return row.label == key; })) continue;
        // Unlike the named values, an extra may be empty: "theme=" still gets its row.
        rows.append({key, extra.mid(equals + 1), false});
    }
    return rows;
}

VornSiteConfigStyle VornSiteConfigStyle::resolve(const std::optional<QString>& description, const std::optional<QString>& name,
                                                 const std::optional<QString>& accent, const std::optional<QString>& font,
                                                 const std::optional<QString>& domain, const QStringList& extras, bool showsConfig)
{
    VornSiteConfigStyle style;
    // Rows are filled even when the card is not asked for; drawsConfig, not the list, says whether
    // to draw them.
    style.rows = configRows(name, accent, font, domain, extras);
    style.drawsTagline = siteValuePresent(description);
    style.drawsConfig = showsConfig && !style.rows.isEmpty();
    return style;
}

}  // namespace VornDocKit

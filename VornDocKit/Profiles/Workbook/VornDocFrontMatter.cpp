#include "VornDocKit/Profiles/Workbook/VornDocFrontMatter.h"

#include "VornDocKit/Profiles/Workbook/SheetViewState.h"

#include <QList>

namespace VornDocKit::VornDocFrontMatter {

namespace {
// Lines end at a line feed, and a carriage return right before one belongs to the line end: the parser
// reads a CR LF source as its LF form, so this check must too, or a spreadsheet saved on another system
// would open as a page. A lone carriage return stays inside its line.
QList<QStringView> lines(const QString& source)
{
    QList<QStringView> result;
    for (QStringView line : QStringView(source).split(u'\n')) {
        if (line.endsWith(u'\r')) line.chop(1);
        result << line;
    }
    return result;
}

bool isDelimiter(QStringView line) { return SheetText::trimmedSpaces(line) == u"---"; }
}  // namespace

const QSet<QString>& sheetTypes()
{
    static const QSet<QString> types{QStringLiteral("spreadsheet"), QStringLiteral("sheet")};
    return types;
}

std::optional<QString> head(const QString& source)
{
    const QList<QStringView> all = lines(source);
    qsizetype i = 0;
    while (i < all.size() && SheetText::trimmedSpaces(all[i]).isEmpty()) ++i;
    if (i == all.size() || !isDelimiter(all[i])) return std::nullopt;
    QStringList collected;
    for (++i; i < all.size(); ++i) {
        if (isDelimiter(all[i])) return collected.join(u'\n');
        collected << all[i].toString();
    }
    return std::nullopt;
}

std::optional<QString> value(const QString& key, const QString& source)
{
    const auto front = head(source);
    if (!front) return std::nullopt;
    for (const QStringView line : QStringView(*front).split(u'\n')) {
        if (line.startsWith(u' ') || line.startsWith(u'\t')) continue;
        const qsizetype colon = line.indexOf(u':');
        if (colon < 0) continue;
        if (SheetText::trimmedSpaces(line.left(colon)) != key) continue;
        QStringView found = SheetText::trimmedSpaces(line.mid(colon + 1));
        while (!found.isEmpty() && (found.front() == u'"' || found.front() == u'\'')) found = found.mid(1);
        while (!found.isEmpty() && (found.back() == u'"' || found.back() == u'\'')) found.chop(1);
        if (found.isEmpty()) return std::nullopt;
        return found.toString();
    }
    return std::nullopt;
}

std::optional<QString> docType(const QString& source)
{
    const auto type = value(QStringLiteral("type"), source);
    if (!type) return std::nullopt;
    return type->toLower();
}

bool isSpreadsheet(const QString& source)
{
    const auto type = docType(source);
    return type && sheetTypes().contains(*type);
}

bool isSheetDocType(const std::optional<QString>& type)
{
    if (!type) return false;
    return sheetTypes().contains(SheetText::trimmedLines(*type).toLower());
}

}  // namespace VornDocKit::VornDocFrontMatter

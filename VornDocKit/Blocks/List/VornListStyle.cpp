/*
 * Turns the authored values of a list block into one finished VornListStyle. resolve picks the
 * display mode first, because the label, the symbol and the spoken label follow from it, then
 * trims each text and leaves out those with nothing left. The mode lookups share one rule:
 * whatever is not table or compact ends as the card, except in fromRaw, which reports no match.
 */
#include "VornDocKit/Blocks/List/VornListStyle.h"

#include "VornDocKit/Words.h"

namespace VornDocKit {

namespace VornListDisplays {

// Compares against rawValue for each mode, so the two directions cannot disagree. The match is
// exact: "Table" or " table" gives nullopt here, though named accepts both.
std::optional<VornListDisplay> fromRaw(QStringView raw)
{
    for (VornListDisplay display : all())
        if (raw == rawValue(display)) return display;
    return std::nullopt;
}

QString rawValue(VornListDisplay display)
{
    // The card leaves the switch for the return below it, so even a value outside the three modes
    // yields the card's word. The other lookups follow the same shape.
    switch (display) {
    case VornListDisplay::table: return QStringLiteral("table");
    case VornListDisplay::compact: return QStringLiteral("compact");
    case VornListDisplay::card: break;
    }
    return QStringLiteral("card");
}

QString label(VornListDisplay display)
{
    switch (display) {
    case VornListDisplay::table: return QStringLiteral("Table list");
    case VornListDisplay::compact: return QStringLiteral("Compact list");
    case VornListDisplay::card: break;
    }
    return QStringLiteral("Card list");
}

QString symbol(VornListDisplay display)
{
    switch (display) {
    case VornListDisplay::table: return QStringLiteral("tablecells");
    case VornListDisplay::compact: return QStringLiteral("list.bullet");
    case VornListDisplay::card: break;
    }
    return QStringLiteral("rectangle.grid.1x2");
}

QList<double> skeletonWeights(VornListDisplay display)
{
    // Each entry is a fraction of the row's width: at 200 wide, the table's rows come to 180, 140
    // and 110. The card has two full-width entries.
    switch (display) {
    case VornListDisplay::table: return {0.9, 0.7, 0.55};
    case VornListDisplay::compact: return {0.7, 0.55, 0.62};
    case VornListDisplay::card: break;
    }
    return {1.0, 1.0};
}

const QList<VornListDisplay>& all()
{
    static const QList<VornListDisplay> displays{VornListDisplay::card, VornListDisplay::table, VornListDisplay::compact};
    return displays;
}

VornListDisplay named(const std::optional<QString>& word)
{
    // An absent word becomes an empty one, matches neither test and ends as the card. " Table "
    // folds to "table".
    const QString folded = trimBlanks(word.value_or(QString())).toString().toLower();
    if (folded == u"table") return VornListDisplay::table;
    if (folded == u"compact") return VornListDisplay::compact;
    return VornListDisplay::card;
}

} // namespace VornListDisplays

std::optional<QString> VornListStyle::nonBlank(const std::optional<QString>& text)
{
    if (!text) return std::nullopt;
    const QStringView trimmed = trimBlanks(*text);
    if (trimmed.isEmpty()) return std::nullopt;
    return trimmed.toString();
}

std::optional<QString> VornListStyle::templateFor(const QString& itemTemplate)
{
    QStringList pieces;
    // SkipEmptyParts drops empty lines, but a line of spaces survives the split, hence the second
    // check after trimming. "Title\n  \n  Body" becomes "Title / Body".
    for (QStringView line : QStringView(itemTemplate).split(u'\n', Qt::SkipEmptyParts)) {
        const QStringView trimmed = trimBlanks(line);
        if (!trimmed.isEmpty()) pieces << trimmed.toString();
    }
    if (pieces.isEmpty()) return std::nullopt;
    return pieces.join(QStringLiteral(" / "));
}

double VornListStyle::skeletonFrameRadius(double chipRadius)
{
    // Only the exact pill value is replaced: 999 gives 8, while 12 stays 12 and 998 stays 998.
    return chipRadius == VornListMetrics::pillRadius ? VornListMetrics::skeletonFrameCornerRadius : chipRadius;
}

VornListStyle VornListStyle::resolve(const QString& source, const std::optional<QString>& display, const QStringList& filters,
                                     const std::optional<QString>& sortField, bool sortDescending, bool preload,
                                     const std::optional<QString>& stream, const std::optional<QString>& onSelect,
                                     const QString& itemTemplate)
{
    VornListStyle style;
    style.display = VornListDisplays::named(display);
    style.label = VornListDisplays::label(style.display);
    style.symbol = VornListDisplays::symbol(style.display);
    style.source = trimBlanks(source).toString();
    // Blank filters are dropped; the rest keep their order and any duplicates.
    for (const QString& filter : filters) {
        const QStringView trimmed = trimBlanks(filter);
        if (!trimmed.isEmpty()) style.filters << trimmed.toString();
    }
    // A field of " date " gives "Sorted by date", plus ", descending" when the flag is set. A
    // blank field leaves the sentence absent.
    if (const std::optional<QString> field = nonBlank(sortField))
        style.sortSentence = QStringLiteral("Sorted by ") + *field + (sortDescending ? QStringLiteral(", descending") : QString());
    // Set even when there is no sort field, so test sortSentence, not this symbol, to learn
    // whether a sort was given.
    style.sortSymbol = sortDescending ? QStringLiteral("arrow.down") : QStringLiteral("arrow.up");
    if (const std::optional<QString> name = nonBlank(stream)) style.streamSentence = QStringLiteral("Live on ") + *name;
    // Needs label and the trimmed source, so it comes after both. A blank source reads as "Table
    // list of data".
    style.accessibilityLabel =
        style.label + QStringLiteral(" of ") + (style.source.isEmpty() ? QStringLiteral("data") : style.source);
    style.preload = preload;
    style.onSelect = nonBlank(onSelect);
    style.templateLine = templateFor(itemTemplate);
    return style;
}

} // namespace VornDocKit

/*
 * Decides which rows are featured and which are current by reducing each column 0 text to a bare,
 * lower-case tier name and comparing it with the wanted names. resolve does this for a whole
 * table, using isBold and tierName for each row; matches applies the same rule to a single cell,
 * so the two must change together.
 */
#include "VornDocKit/Blocks/PricingTable/VornPricingTableStyle.h"

#include "VornDocKit/Words.h"

#include <QTextBoundaryFinder>

namespace VornDocKit {

namespace {

// Counts what a reader sees as one character: a letter with combining marks is one, however many
// code units it takes. Empty text gives 0.
qsizetype perceivedCharacters(QStringView text)
{
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text.data(), text.size());
    qsizetype count = 0;
    while (finder.toNextBoundary() != -1) ++count;
    return count;
}

} // namespace

bool VornPricingTableStyle::isBold(const QString& text)
{
    const QStringView trimmed = trimBlanks(text);
    // "***" would pass both asterisk tests by sharing its middle one, so more than three
    // characters are required.
    return perceivedCharacters(trimmed) > 3 && trimmed.startsWith(u"**") && trimmed.endsWith(u"**");
}

QString VornPricingTableStyle::tierName(const QString& text)
{
    const QStringView trimmed = trimBlanks(text);
    if (!isBold(text)) return trimmed.toString();
    QStringView inner = trimmed.mid(2);
    // isBold has ensured at least four characters, so two remain to cut here and the clamp is only
    // a guard. "** Pro **" ends as "Pro" after the last trim.
    inner = inner.left(std::max<qsizetype>(0, inner.size() - 2));
    return trimBlanks(inner).toString();
}

bool VornPricingTableStyle::matches(const std::optional<QString>& wanted, const QString& cell)
{
    // A blank name counts as no name; otherwise it would pick rows whose first cell is empty.
    if (!wanted || trimBlanks(*wanted).isEmpty()) return false;
    return tierName(cell).toLower() == tierName(trimBlanks(*wanted).toString()).toLower();
}

VornPricingTableStyle VornPricingTableStyle::resolve(int headerCount, const VornPricingRows& rows, const std::optional<QString>& highlight,
                                                     const std::optional<QString>& current)
{
    VornPricingTableStyle style;
    // The wanted names are read once; each row then costs one name of its own.
    const bool wantsHighlight = highlight && !trimBlanks(*highlight).isEmpty();
    const bool wantsCurrent = current && !trimBlanks(*current).isEmpty();
    const QString highlighted = wantsHighlight ? tierName(trimBlanks(*highlight).toString()).toLower() : QString();
    const QString currentName = wantsCurrent ? tierName(trimBlanks(*current).toString()).toLower() : QString();
    for (std::size_t i = 0; i < rows.size(); ++i) {
        // A row without cells is kept as an empty name, so indices stay in step with the rows.
        const QString name = rows[i].isEmpty() ? QString() : rows[i].first();
        const QString folded = tierName(name).toLower();
        const int index = static_cast<int>(i);
        // Bold text and the highlight add up: a bold row stays featured when another tier is
        // named. One test for both lists a row once, and rows sharing a name are all marked.
        if (isBold(name) || (wantsHighlight && folded == highlighted)) style.featuredRows << index;
        if (wantsCurrent && folded == currentName) style.currentRows << index;
    }
    style.showsHeader = headerCount > 0;
    style.showsTable = headerCount > 0 || !rows.empty();
    style.rowCount = static_cast<int>(rows.size());
    return style;
}

} // namespace VornDocKit

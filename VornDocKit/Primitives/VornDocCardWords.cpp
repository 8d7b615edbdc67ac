/*
 * Turns optional authored text, numbers and facts into the strings and chips a card shows or
 * speaks. Absent, blank and zero collapse to the empty text early, so later steps need just one
 * emptiness test. Facts are first put in a fixed order, then cut into rows or joined into one
 * text. No state is kept beyond one constant separator.
 */
#include "VornDocKit/Primitives/VornDocCardWords.h"

#include "VornDocKit/Words.h"

namespace VornDocKit::VornDocCardWords {

QString word(const std::optional<QString>& text)
{
    return text ? trimSpacesTabsAndNewlines(*text).toString() : QString();
}

std::optional<QString> present(const std::optional<QString>& text)
{
    QString trimmed = word(text);
    if (trimmed.isEmpty()) return std::nullopt;
    return trimmed;
}

QString numberWord(std::optional<std::uint32_t> number)
{
    return number && *number != 0 ? QString::number(*number) : QString();
}

QString unitWord(std::optional<std::uint32_t> number, const QString& unit)
{
    const QString digits = numberWord(number);
    return digits.isEmpty() ? digits : digits + u' ' + unit;
}

// The first fact with a key decides: if its value is empty the key gets no chip, even when a later
// fact repeats the key with a value. Order a, b with facts b=2, a=1 gives a=1, b=2.
QList<VornDocFactChip> chips(const QStringList& order, const QList<VornDocFactChip>& facts)
{
    QList<VornDocFactChip> drawn;
    for (const QString& key : order) {
        for (const VornDocFactChip& fact : facts) {
            if (fact.key != key) continue;
            if (!fact.value.isEmpty()) drawn.append(fact);
            break;
        }
    }
    return drawn;
}

QList<QList<VornDocFactChip>> chipRows(const QList<VornDocFactChip>& chips, qsizetype perRow)
{
    QList<QList<VornDocFactChip>> rows;
    // At least one chip per row, since a step of zero would never end the loop below. Five chips
    // at two per row start at 0, 2 and 4, and the last row holds one.
    const qsizetype step = std::max<qsizetype>(1, perRow);
    for (qsizetype start = 0; start < chips.size(); start += step) rows.append(chips.mid(start, step));
    return rows;
}

QString chipTexts(const QList<VornDocFactChip>& chips, const QString& separator)
{
    QStringList texts;
    texts.reserve(chips.size());
    for (const VornDocFactChip& chip : chips) texts << chip.text();
    return texts.join(separator);
}

QString rowTexts(const QList<VornDocLedgerRow>& rows)
{
    QStringList texts;
    texts.reserve(rows.size());
    for (const VornDocLedgerRow& row : rows) texts << row.key + QStringLiteral(": ") + row.value;
    return texts.join(QStringLiteral(", "));
}

QString countSentence(qsizetype count, const QString& singular, const QString& plural)
{
    if (count == 0) return QStringLiteral("No ") + plural;
    if (count == 1) return QStringLiteral("1 ") + singular;
    return QString::number(count) + u' ' + plural;
}

const QString& spokenSeparator()
{
    static const QString separator = QStringLiteral(" \u2014 ");
    return separator;
}

QString spokenLabel(const QStringList& parts)
{
    QStringList kept;
    for (const QString& part : parts)
        if (!part.isEmpty()) kept << part;
    return kept.join(spokenSeparator());
}

} // namespace VornDocKit::VornDocCardWords

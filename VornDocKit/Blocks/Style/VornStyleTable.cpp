/*
 * Reduces the authored properties to the table the style card draws. resolve has rowsOf trim and
 * filter the lines, with color deciding each row's swatch, and then takes the count, the swatch
 * total and the spoken label from the rows kept, not from the raw input.
 */
#include "VornDocKit/Blocks/Style/VornStyleTable.h"

#include "VornDocKit/Primitives/VornDocCardWords.h"

#include <QStringList>

#include <algorithm>

namespace VornDocKit {

QList<VornStyleRow> VornStyleTable::rowsOf(const QList<VornStyleProperty>& properties)
{
    QList<VornStyleRow> kept;
    for (const VornStyleProperty& property : properties) {
        const QString key = property.key.trimmed();
        const QString value = property.value.trimmed();
        if (key.isEmpty() || value.isEmpty()) continue;
        // The index counts kept rows, so a dropped line leaves no gap in the numbering.
        kept.append({int(kept.size()), key, value, color(value)});
    }
    return kept;
}

std::optional<VornStyleColor> VornStyleTable::color(const QString& text)
{
    const QString word = text.trimmed();
    if (!word.startsWith(u'#')) return std::nullopt;
    QString digits = word.mid(1);
    const auto isHex = [](QChar c) { return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F'); };
    // A lone "#" passes this test, since all_of holds for an empty range; the switch below refuses
    // it by its size.
    if (!std::all_of(digits.cbegin(), digits.cend(), isHex)) return std::nullopt;
    switch (digits.size()) {
    case 8: break;
    case 6: digits += QStringLiteral("ff"); break;
    case 3: {
        QString doubled;
        for (const QChar c : digits) doubled += QString(2, c);
        digits = doubled + QStringLiteral("ff");
        break;
    }
    default: return std::nullopt;
    }
    // Eight hex digits fill 32 bits exactly, with red in the top byte. #f0a has become ff00aaff by
    // now: red 255/255, green 0, blue 170/255, opacity 1.
    const quint32 value = digits.toUInt(nullptr, 16);
    const auto byte = [value](int shift) { return double((value >> shift) & 0xffu) / 255.0; };
    return VornStyleColor{byte(24), byte(16), byte(8), byte(0)};
}

QString VornStyleTable::countSentenceOf(qsizetype count)
{
    return VornDocCardWords::countSentence(count, QStringLiteral("override"), QStringLiteral("overrides"));
}

VornStyleTable VornStyleTable::resolve(const QList<VornStyleProperty>& properties)
{
    VornStyleTable table;
    table.rows = rowsOf(properties);
    table.isEmpty = table.rows.isEmpty();
    table.countSentence = countSentenceOf(table.rows.size());
    table.swatchCount = std::count_if(table.rows.cbegin(), table.rows.cend(), [](const VornStyleRow& row) { return row.isSwatch(); });
    if (table.isEmpty) {
        table.accessibilityLabel = purpose() + VornDocCardWords::spokenSeparator() + noneAuthored();
    } else {
        QStringList keys;
        for (const VornStyleRow& row : table.rows) keys << row.key;
        // The keys are spoken in row order and a repeated one is spoken twice, as in ": accent,
        // accent".
        table.accessibilityLabel =
            purpose() + VornDocCardWords::spokenSeparator() + table.countSentence + QStringLiteral(": ") + keys.join(QStringLiteral(", "));
    }
    return table;
}

}  // namespace VornDocKit

/*
 * Works out what the AI context card shows and says. resolve first cleans the model, formats the
 * count and checks for a note, then decides whether the card is empty, and only then makes the
 * rows, from which the spoken sentence is built.
 */
#include "VornDocKit/Blocks/AiContext/VornAiContextStyle.h"

#include "VornDocKit/Words.h"

namespace VornDocKit {

std::optional<QString> VornAiContextStyle::trimmedModel(const std::optional<QString>& model)
{
    if (!model) return std::nullopt;
    const QString trimmed = trimSpacesTabsAndNewlines(*model).toString();
    if (trimmed.isEmpty()) return std::nullopt;
    return trimmed;
}

QString VornAiContextStyle::writtenTokens(qint64 tokens)
{
    // The magnitude as unsigned, so the smallest count has one too.
    const quint64 magnitude = tokens < 0 ? 0 - static_cast<quint64>(tokens) : static_cast<quint64>(tokens);
    const QString digits = QString::number(magnitude);
    QString label;
    label.reserve(digits.size() + digits.size() / 3 + 1);
    if (tokens < 0) label += u'-';
    for (qsizetype i = 0; i < digits.size(); ++i) {
        // Counts the digits still to come. For 1250000 that is 6 at i = 1 and 3 at i = 4, giving
        // "1,250,000"; the i > 0 test stops 800 from becoming ",800".
        if (i > 0 && (digits.size() - i) % 3 == 0) label += u',';
        label += digits[i];
    }
    return label;
}

VornAiContextStyle VornAiContextStyle::resolve(const std::optional<QString>& model, std::optional<qint64> tokens, bool loaded,
                                               const QString& content)
{
    VornAiContextStyle style;
    style.model = trimmedModel(model);
    if (tokens) style.tokensLabel = writtenTokens(*tokens);
    style.isLoaded = loaded;
    style.hasNote = !trimSpacesTabsAndNewlines(content).isEmpty();
    // A count of 0 is still an authored count, so it makes a card, while a blank model or a note
    // of spaces does not.
    style.isEmpty = !style.model && !tokens && !loaded && !style.hasNote;
    if (!style.isEmpty) {
        QList<VornDocLedgerProperty> properties;
        if (style.model) properties.append({modelKey(), *style.model});
        if (style.tokensLabel) properties.append({tokensKey(), *style.tokensLabel});
        properties.append({loadedKey(), loadedWord(loaded)});
        style.rows = VornDocLedgerRow::rows(properties);
    }
    QStringList spoken{title()};
    // Reads like "AI context, model opus, tokens 2,400, loaded yes"; an empty card says only the
    // title, and the note is left out.
    for (const VornDocLedgerRow& row : std::as_const(style.rows)) spoken << row.key + u' ' + row.value;
    style.accessibilityLabel = spoken.join(QStringLiteral(", "));
    return style;
}

} // namespace VornDocKit

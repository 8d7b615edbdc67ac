#pragma once
// The AI context card's display decisions: the trimmed model, the token count with thousands commas, the
// loaded word, the ledger lines they make, whether a note follows, the empty arm, and the one sentence
// the card reads as.
#include "VornDocKit/Primitives/VornDocPropertiesLedger.h"

#include <QList>
#include <QString>

#include <optional>

namespace VornDocKit {

struct VornAiContextStyle {
    std::optional<QString> model;
    std::optional<QString> tokensLabel;
    bool isLoaded = false;
    QList<VornDocLedgerRow> rows;
    bool hasNote = false;
    bool isEmpty = true;
    QString accessibilityLabel;

    static QString title() { return QStringLiteral("AI context"); }
    static QString glyph() { return QStringLiteral("info"); }
    static QString headSymbol() { return QStringLiteral("info.circle"); }
    static QString emptyDetail() { return QStringLiteral("no model, no tokens"); }
    static QString modelKey() { return QStringLiteral("model"); }
    static QString tokensKey() { return QStringLiteral("tokens"); }
    static QString loadedKey() { return QStringLiteral("loaded"); }
    static QString yesWord() { return QStringLiteral("yes"); }
    static QString noWord() { return QStringLiteral("no"); }

    static std::optional<QString> trimmedModel(const std::optional<QString>& model);
    // Digits with a comma before every third from the end, whatever the locale: "1,250,000", "-800".
    static QString writtenTokens(qint64 tokens);
    static QString loadedWord(bool loaded) { return loaded ? yesWord() : noWord(); }

    static VornAiContextStyle resolve(const std::optional<QString>& model, std::optional<qint64> tokens, bool loaded,
                                      const QString& content);

    friend bool operator==(const VornAiContextStyle&, const VornAiContextStyle&) = default;
};

namespace VornAiContextMetrics {
inline constexpr double padding = 12;
inline constexpr double spacing = 8;
inline constexpr double headSpacing = 6;
inline constexpr double glyphSize = 13;
inline constexpr double keyWidth = 56;
inline constexpr double rowSpacing = 4;
inline constexpr double columnSpacing = 8;
} // namespace VornAiContextMetrics

} // namespace VornDocKit

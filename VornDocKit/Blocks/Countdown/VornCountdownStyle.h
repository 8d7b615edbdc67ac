#pragma once
// Every display decision of the `::countdown` card: the authored label and date trimmed, the date read by
// its own strict rule (an ISO calendar date, a time after it ignored), the calendar days from the
// viewer's today to it, the distance in words and the spoken label; and the card's geometry.
#include <QDateTime>
#include <QString>
#include <QTimeZone>

#include <optional>

namespace VornDocKit {

struct VornCountdownStyle {
    std::optional<QString> label;
    // Trimmed, otherwise as written (a time after the date stays).
    std::optional<QString> dateText;
    // Midnight UTC at the start of the authored date.
    std::optional<QDateTime> date;
    std::optional<qint64> daysRemaining;
    std::optional<QString> sentence;
    bool isEmpty = true;
    QString accessibilityLabel;

    friend bool operator==(const VornCountdownStyle&, const VornCountdownStyle&) = default;

    static QString title() { return QStringLiteral("Countdown"); }
    static QString todayWord() { return QStringLiteral("today"); }
    static QString emptyDetail() { return QStringLiteral("no date, no label"); }
    static QString glyph() { return QStringLiteral("target"); }
    static QString headSymbol() { return QStringLiteral("target"); }
    static QTimeZone utc() { return QTimeZone::utc(); }

    static VornCountdownStyle resolve(const std::optional<QString>& date, const std::optional<QString>& label,
                                      const std::optional<QDateTime>& now, const QTimeZone& timeZone);
    // Trimmed of white space and line breaks; none when blank.
    static std::optional<QString> trimmed(const std::optional<QString>& text);
    // "yyyy-MM-dd", cut before the first "T", "t" or space; eight ASCII digits and two dashes exactly,
    // and a date the Gregorian calendar has. Anything else is none: nothing is guessed.
    static std::optional<QDateTime> dateFrom(const QString& text);
    // Whole days from the start (UTC) of now's calendar date in `timeZone` to `target`.
    static std::optional<qint64> daysBetween(const QDateTime& now, const QDateTime& target, const QTimeZone& timeZone);
    static QString sentenceFor(qint64 days);
};

namespace VornCountdownMetrics {
inline constexpr double padding = 16;
inline constexpr double spacing = 4;
inline constexpr double headSpacing = 8;
inline constexpr double glyphSize = 15;
} // namespace VornCountdownMetrics

} // namespace VornDocKit

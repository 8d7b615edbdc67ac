#pragma once
// The alternatives table's display decisions: the cells as shown (bold markers stripped, trimmed), the
// column count, the verdict column and each row's verdict, the empty arm and the table's spoken summary.
// Rows stay as authored: a short row is not padded (the view draws its missing cells blank), so a table
// costs what it holds, however ragged — one row of a hundred thousand cells beside a hundred thousand
// one-cell rows is two hundred thousand cells, not ten billion.
#include <QList>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>

namespace VornDocKit {

struct VornAlternativesStyle {
    enum class VerdictKind : quint8 { selected, rejected, considered, open };
    static constexpr std::array allVerdictKinds{VerdictKind::selected, VerdictKind::rejected, VerdictKind::considered,
                                                VerdictKind::open};
    static QString rawValue(VerdictKind kind);
    static std::optional<VerdictKind> verdictKindFromRaw(const QString& raw);

    // Display headers, as many as authored (none when none were).
    QStringList headers;
    // Display rows, each as long as authored.
    QList<QStringList> rows;
    qsizetype columnCount = 0;
    std::optional<qsizetype> verdictColumn;
    QList<std::optional<VerdictKind>> verdicts;
    bool isEmpty = true;
    QString accessibilityLabel;

    static QString headSymbol() { return QStringLiteral("list.bullet"); }
    static QString title() { return QStringLiteral("Alternatives"); }
    static QString emptyDetail() { return QStringLiteral("no options"); }
    static QString glyph() { return QStringLiteral("list"); }

    // Every "**" removed, then white space and line breaks trimmed.
    static QString displayText(const QString& cell);
    // The row with empty cells appended up to `columns`; for callers that want a rectangle.
    static QStringList padded(const QStringList& row, qsizetype columns);
    // The first header that reads "verdict" (trimmed, any case), else the last one; none without headers.
    static std::optional<qsizetype> verdictColumnOf(const QStringList& headers);
    static VerdictKind verdictKind(const QString& cell);
    // The cell a row shows at `column`: blank past its end.
    static QString cellAt(const QStringList& row, qsizetype column)
    {
        return column < row.size() ? row[column] : QString();
    }

    static VornAlternativesStyle resolve(const QStringList& headers, const QList<QStringList>& rows);

    friend bool operator==(const VornAlternativesStyle&, const VornAlternativesStyle&) = default;
};

namespace VornAlternativesMetrics {
inline constexpr double cellPaddingHorizontal = 10;
inline constexpr double cellPaddingVertical = 7;
inline constexpr double hairline = 1;
inline constexpr double cornerRadius = 8;
} // namespace VornAlternativesMetrics

} // namespace VornDocKit

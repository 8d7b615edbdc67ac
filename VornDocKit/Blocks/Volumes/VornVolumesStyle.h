#pragma once
// The volume card's display decisions: one row per volume whose name and mount are both not blank
// (trimmed, numbered over the rows kept), the count sentence and the card's spoken label.
#include <QList>
#include <QString>

namespace VornDocKit {

struct VornVolumeEntry {
    QString name;
    QString mount;
    friend bool operator==(const VornVolumeEntry&, const VornVolumeEntry&) = default;
};

struct VornVolumesRow {
    int index = 0;
    QString name;
    QString mount;
    int id() const { return index; }
    friend bool operator==(const VornVolumesRow&, const VornVolumesRow&) = default;
};

struct VornVolumesStyle {
    QList<VornVolumesRow> rows;
    bool isEmpty = true;
    QString countSentence;
    QString accessibilityLabel;

    static QString title() { return QStringLiteral("Volumes"); }
    static QString emptyCountSentence() { return QStringLiteral("No volumes"); }
    static QString emptyDetail() { return QStringLiteral("no volumes declared"); }
    static QString arrow() { return QString(QChar(0x2192)); }
    static QString glyph() { return QStringLiteral("box"); }
    static QString headSymbol() { return QStringLiteral("shippingbox"); }

    static QString countSentenceOf(qsizetype count);
    static VornVolumesStyle resolve(const QList<VornVolumeEntry>& entries);

    friend bool operator==(const VornVolumesStyle&, const VornVolumesStyle&) = default;
};

namespace VornVolumesMetrics {
inline constexpr double padding = 12;
inline constexpr double spacing = 8;
inline constexpr double headSpacing = 6;
inline constexpr double headGlyph = 16;
inline constexpr double rowSpacing = 6;
inline constexpr double columnSpacing = 8;
inline constexpr double nameWidth = 96;
inline constexpr double cornerRadius = 8;
}  // namespace VornVolumesMetrics

}  // namespace VornDocKit

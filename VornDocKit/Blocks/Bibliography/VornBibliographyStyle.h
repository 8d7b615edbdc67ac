#pragma once
// The reference list's display decisions: the heading to draw (never empty), whether there is anything
// to draw at all, and the list's row identities. Every line arrives formatted by the parser; nothing here
// numbers, sorts or re-styles a reference.
#include <QList>
#include <QString>

#include <vector>

namespace VornDocKit {

// One formatted reference: its key (the list identity, never drawn) and its finished line.
struct VornReferenceEntry {
    QString key;
    QString formatted;
    friend bool operator==(const VornReferenceEntry&, const VornReferenceEntry&) = default;
};

struct VornBibliographyStyle {
    struct Row {
        QString id;
        VornReferenceEntry entry;
        friend bool operator==(const Row&, const Row&) = default;
    };

    qsizetype count = 0;
    QString heading;
    bool isEmpty = true;

    static QString defaultHeading() { return QStringLiteral("References"); }

    static VornBibliographyStyle resolve(const QString& heading, qsizetype count);
    // A unique identity per entry: its key trimmed of spaces and tabs, or "#<position>" for a blank key or
    // one an earlier row holds already. Fallbacks are taken too, and one already taken (a key written "#1")
    // gets a counter, "#1-2", so no two rows ever share an identity.
    static QList<Row> rows(const QList<VornReferenceEntry>& entries);

    friend bool operator==(const VornBibliographyStyle&, const VornBibliographyStyle&) = default;
};

namespace VornBibliographyMetrics {
inline constexpr double spacing = 12;
inline constexpr double entrySpacing = 10;
inline constexpr double paddingVertical = 8;
} // namespace VornBibliographyMetrics

} // namespace VornDocKit

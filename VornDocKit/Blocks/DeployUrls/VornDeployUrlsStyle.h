#pragma once
// The deploy URLs card's display decisions: one row per environment with both a name and an address, the
// spoken hint of each address by the kit's href rule, the count, the empty arm and the label of its head.
#include "VornDocKit/Primitives/VornDocCardWords.h"

namespace VornDocKit {

struct VornDeployUrlsStyle {
    QList<VornDocLedgerRow> rows;
    QStringList hints;
    int environmentCount = 0;
    QString countSentence;
    bool isEmpty = true;
    QString accessibilityLabel;

    static QString title() { return QStringLiteral("Deploy URLs"); }
    static QString glyph() { return QStringLiteral("link"); }
    static QString headSymbol() { return QStringLiteral("link"); }
    static QString emptyDetail() { return QStringLiteral("no environments, no URLs"); }
    static QString emptyCountSentence() { return QStringLiteral("No environments"); }

    static QString countSentenceOf(qsizetype count)
    {
        return VornDocCardWords::countSentence(count, QStringLiteral("environment"), QStringLiteral("environments"));
    }
    // The href rule's hint: "Navigates to /status", "Opens https://…", or the empty text for an address
    // that does nothing (a scheme other than http, https or mailto, or a bare host name).
    static QString hint(const QString& address);

    static VornDeployUrlsStyle resolve(const QList<VornDocLedgerProperty>& entries);

    friend bool operator==(const VornDeployUrlsStyle&, const VornDeployUrlsStyle&) = default;
};

namespace VornDeployUrlsMetrics {
inline constexpr double padding = 16;
inline constexpr double spacing = 12;
inline constexpr double headSpacing = 8;
inline constexpr double glyphSize = 15;
inline constexpr double keyWidth = 96;
inline constexpr double rowSpacing = 6;
inline constexpr double columnSpacing = 8;
} // namespace VornDeployUrlsMetrics

} // namespace VornDocKit

#pragma once
// Every display decision of the binding card: the two endpoints (a blank one reads as a dash), the event
// rows that have both sides, the count sentence and the card's spoken label. Declared, not run: nothing
// here wires, subscribes or sends.
#include <QList>
#include <QString>

#include <optional>

namespace VornDocKit {

struct VornBindingEvent {
    QString event;
    QString action;
    friend bool operator==(const VornBindingEvent&, const VornBindingEvent&) = default;
};

struct VornBindingRow {
    int index = 0;
    QString event;
    QString action;
    friend bool operator==(const VornBindingRow&, const VornBindingRow&) = default;
};

namespace VornBindingMetrics {
inline constexpr double padding = 12;
inline constexpr double spacing = 8;
inline constexpr double headSpacing = 6;
inline constexpr double headGlyph = 16;
inline constexpr double arrowSize = 11;
inline constexpr double rowSpacing = 6;
inline constexpr double rowLabelSpacing = 8;
inline constexpr double keyWidth = 72;
inline constexpr double cornerRadius = 8;
} // namespace VornBindingMetrics

struct VornBindingStyle {
    static QString blankEndpoint() { return QStringLiteral("—"); }
    static QString emptySentence() { return QStringLiteral("No events"); }
    static QString headSymbol() { return QStringLiteral("link"); }
    static QString arrowSymbol() { return QStringLiteral("arrow.right"); }

    QString sourceLabel;
    QString targetLabel;
    QList<VornBindingRow> rows;
    bool isEmpty = true;
    QString countSentence;
    QString accessibilityLabel;

    static VornBindingStyle resolve(const std::optional<QString>& source, const std::optional<QString>& target,
                                    const QList<VornBindingEvent>& events);

    friend bool operator==(const VornBindingStyle&, const VornBindingStyle&) = default;
};

} // namespace VornDocKit

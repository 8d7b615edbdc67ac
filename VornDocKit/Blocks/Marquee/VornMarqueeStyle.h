#pragma once
// What the ticker band decides before it draws: which items it keeps (trimmed, blanks dropped, case as
// authored), whether the placard stands in, and what assistive technology reads. Pure.
#include <QList>
#include <QString>
#include <QStringList>

namespace VornDocKit {

namespace VornMarqueeMetrics {
inline constexpr double paddingVertical = 10;
inline constexpr double paddingHorizontal = 4;
inline constexpr double itemSpacing = 12;
inline constexpr double hairline = 1;
} // namespace VornMarqueeMetrics

struct VornMarqueeItem {
    int index = 0;
    QString text;
    friend bool operator==(const VornMarqueeItem&, const VornMarqueeItem&) = default;
};

struct VornMarqueeStyle {
    static inline const QString separator = QStringLiteral("·");
    static inline const QString title = QStringLiteral("Marquee");
    static inline const QString emptyDetail = QStringLiteral("no items");
    static inline const QString glyph = QStringLiteral("wind");
    static inline const QString headSymbol = QStringLiteral("wind");

    QList<VornMarqueeItem> items;
    bool isEmpty = true;
    QString accessibilityLabel;

    static VornMarqueeStyle resolve(const QStringList& items);
    static QList<VornMarqueeItem> kept(const QStringList& items);

    friend bool operator==(const VornMarqueeStyle&, const VornMarqueeStyle&) = default;
};

} // namespace VornDocKit

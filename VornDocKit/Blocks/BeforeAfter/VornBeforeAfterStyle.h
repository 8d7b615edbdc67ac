#pragma once
// What the before-and-after pair decides before it draws: which cards show, whether the transition
// caption stands between them, and whether they sit side by side or stack. Pure.
#include <QList>
#include <QString>

#include <optional>

namespace VornDocKit {

namespace VornBeforeAfterMetrics {
inline constexpr qreal columnSpacing = 12;
inline constexpr qreal stackSpacing = 10;
inline constexpr qreal cardPadding = 14;
inline constexpr qreal cardCornerRadius = 10;
inline constexpr qreal cardSpacing = 8;
inline constexpr qreal itemSpacing = 8;
inline constexpr qreal bulletSize = 6;
inline constexpr qreal bulletTopPadding = 6;
inline constexpr qreal labelDetailSpacing = 2;
inline constexpr qreal transitionMaxWidth = 120;
inline constexpr qreal transitionTopPadding = 24;
inline constexpr qreal fillAlpha = 0.05;
inline constexpr qreal strokeAlpha = 0.25;
inline constexpr qreal strokeWidth = 0.5;
} // namespace VornBeforeAfterMetrics

struct VornBeforeAfterItem {
    QString label;
    // Inline Markdown; empty means none.
    QString detail;
    friend bool operator==(const VornBeforeAfterItem&, const VornBeforeAfterItem&) = default;
};

enum class VornBeforeAfterAxis : quint8 { sideBySide, stacked };
QString rawValue(VornBeforeAfterAxis axis);
std::optional<VornBeforeAfterAxis> beforeAfterAxisFromRaw(QStringView raw);

struct VornBeforeAfterStyle {
    bool showsBefore = false;
    bool showsAfter = false;
    bool showsTransition = false;
    VornBeforeAfterAxis axis = VornBeforeAfterAxis::stacked;
    bool isEmpty = true;

    static inline const QString beforeTitle = QStringLiteral("Before");
    static inline const QString beforeSymbol = QStringLiteral("arrow.counterclockwise");
    static inline const QString afterTitle = QStringLiteral("After");
    static inline const QString afterSymbol = QStringLiteral("arrow.forward.circle.fill");

    // A caption needs items on both sides and a transition that is not blank (spaces and tabs trimmed).
    static VornBeforeAfterStyle resolve(const QList<VornBeforeAfterItem>& before, const QList<VornBeforeAfterItem>& after,
                                        const std::optional<QString>& transition, bool isRegularWidth);

    friend bool operator==(const VornBeforeAfterStyle&, const VornBeforeAfterStyle&) = default;
};

} // namespace VornDocKit

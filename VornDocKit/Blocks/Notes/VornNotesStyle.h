#pragma once
// What the `::notes` aside decides from its text: whether there is a body to box or the placard stands in,
// and how the box is spoken. Pure: the same text always gives the same style.
#include <QString>

namespace VornDocKit {

struct VornNotesStyle {
    bool hasBody = false;
    bool isEmpty = true;
    QString accessibilityLabel;

    static QString label() { return QStringLiteral("Presenter notes"); }
    static QString emptyDetail() { return QStringLiteral("no notes"); }
    static QString glyph() { return QStringLiteral("notebook"); }
    static QString headSymbol() { return QStringLiteral("book.closed"); }

    // White space and line breaks at either end decide nothing.
    static VornNotesStyle resolve(const QString& content);

    friend bool operator==(const VornNotesStyle&, const VornNotesStyle&) = default;
};

namespace VornNotesMetrics {
inline constexpr double padding = 12;
inline constexpr double spacing = 6;
inline constexpr double borderWidth = 1;
inline constexpr double dashLength = 4;
inline constexpr double dashGap = 3;
inline constexpr double cornerRadius = 8;
} // namespace VornNotesMetrics

} // namespace VornDocKit

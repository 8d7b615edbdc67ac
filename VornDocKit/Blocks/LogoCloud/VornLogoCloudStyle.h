#pragma once
// What the logo strip decides before it draws: its title, one tile per logo with the authored name or
// the one the file gives (a logo with neither has no tile), the count, and a one-line reading of the
// whole strip. No source is ever fetched. Pure.
#include <QList>
#include <QString>

#include <optional>

namespace VornDocKit {

namespace VornLogoCloudMetrics {
inline constexpr double padding = 16;
inline constexpr double spacing = 12;
inline constexpr double tileSpacing = 8;
inline constexpr double tileRowSpacing = 8;
inline constexpr double tileRowHeight = 32;
inline constexpr double tilePaddingHorizontal = 12;
inline constexpr double tilePaddingVertical = 6;
inline constexpr double tileCornerRadius = 8;
} // namespace VornLogoCloudMetrics

struct VornLogoItem {
    QString src;
    std::optional<QString> name;
    friend bool operator==(const VornLogoItem&, const VornLogoItem&) = default;
};

struct VornLogoTile {
    int index = 0;
    QString name;
    QString src;
    bool isDerived = false;
    friend bool operator==(const VornLogoTile&, const VornLogoTile&) = default;
};

struct VornLogoCloudStyle {
    static inline const QString headSymbol = QStringLiteral("rosette");
    static inline const QString fallbackTitle = QStringLiteral("Logos");
    static inline const QString emptyDetail = QStringLiteral("no logos");
    static inline const QString emptyCountSentence = QStringLiteral("No logos");
    static inline const QString glyph = QStringLiteral("award");

    std::optional<QString> title;
    QList<VornLogoTile> tiles;
    QString countSentence = emptyCountSentence;
    bool isEmpty = true;
    QString accessibilityLabel;

    static VornLogoCloudStyle resolve(const std::optional<QString>& title, const QList<VornLogoItem>& items);
    static std::optional<QString> text(const std::optional<QString>& text);
    // A page's alternative text from its file name: the last path piece, its extension cut, dashes and
    // underscores read as spaces.
    static QString derivedName(const QString& src);
    static QString countSentenceOf(qsizetype count);

    friend bool operator==(const VornLogoCloudStyle&, const VornLogoCloudStyle&) = default;
};

} // namespace VornDocKit

#pragma once
// The values a board of cards is drawn from and every decision about them: cards, lanes and moves, the
// two drawings (a document's binding skeleton, a host's live band), the drag payload, tile colours, lane
// widths and stacking. Moves name cards and lanes by their titles. Pure values and functions.
#include <QColor>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace VornDocKit {

struct VornBoardCard {
    QString id;
    QString tag;
    quint32 tagHex = 0;
    QString title;
    QString meta;
    std::optional<QString> priority;
    QString icon;
    std::optional<QString> href;
    friend bool operator==(const VornBoardCard&, const VornBoardCard&) = default;
};

struct VornBoardLane {
    QString id;
    QString title;
    std::optional<qint64> count;
    QList<VornBoardCard> cards;
    friend bool operator==(const VornBoardLane&, const VornBoardLane&) = default;
};

struct VornBoardMove {
    QString cardTitle;
    QString fromColumn;
    QString toColumn;
    friend bool operator==(const VornBoardMove&, const VornBoardMove&) = default;
};

enum class VornBoardMode : quint8 { skeleton, lanes };

namespace VornBoardModes {
QString rawValue(VornBoardMode mode);
// Exactly "skeleton" or "lanes".
std::optional<VornBoardMode> fromRaw(QStringView raw);
} // namespace VornBoardModes

struct VornBoardStyle {
    VornBoardMode mode = VornBoardMode::lanes;
    bool isStacked = false;
    int laneCount = 0;
    int cardCount = 0;
    bool isEmpty = true;
    QString source;
    std::optional<QString> sourceLine;
    std::optional<QString> templateText;
    bool preload = false;
    bool isDraggable = false;
    bool isSelectable = false;
    QStringList laneTitles;
    QString label;
    QString accessibilityLabel;

    static QString heading() { return QStringLiteral("Board"); }
    static QString headSymbol() { return QStringLiteral("rectangle.split.3x1"); }
    static QString emptyLaneSentence() { return QStringLiteral("No tasks"); }
    static QString unassignedMeta() { return QStringLiteral("unassigned"); }
    static QString cardHint() { return QStringLiteral("Opens the card"); }
    static QString bandIdentifier() { return QStringLiteral("mac.tasks.board"); }
    static QString payloadSeparator() { return QString(QChar(0x1F)); }
    static QStringList defaultColumns() { return {QStringLiteral("To do"), QStringLiteral("In progress"), QStringLiteral("Done")}; }
    static constexpr double titleLineSpacing = 13 * (1.4 - 1.2);

    static VornBoardStyle resolve(const QList<VornBoardLane>& lanes, const QString& source, const std::optional<QString>& cardTemplate,
                                  bool stacked, bool skeleton, bool preload, bool canMove, bool canSelect);
    // The declared columns trimmed, blank ones dropped; none left gives "To do", "In progress", "Done".
    static QList<VornBoardLane> skeletonLanes(const QStringList& columns);
    // The template's non-blank lines, trimmed, joined with " / "; none when nothing is left.
    static std::optional<QString> templateLine(const std::optional<QString>& cardTemplate);
    // The source lane's title, U+001F, the card's title: nothing escaped.
    static QString encodeMove(const QString& cardTitle, const QString& fromColumn);
    // Split at the first U+001F; none without one or with nothing after it.
    static std::optional<VornBoardMove> decodeMove(const QString& payload, const QString& toColumn);
    // 0xRRGGBB in the low 24 bits, opaque.
    static QColor tileColor(quint32 hex);
    // The available width less both insets shared among the lanes, rounded down, never under 226.
    static double laneWidth(double available, int count);
    static bool stacksLanes(double columnWidth);
    // The theme's chip radius, but 8 (wells) or 10 (columns) where it writes 999 for "pill".
    static double wellRadius(double chipRadius);
    static double columnRadius(double chipRadius);

    friend bool operator==(const VornBoardStyle&, const VornBoardStyle&) = default;
};

namespace VornBoardMetrics {
inline constexpr double padding = 16;
inline constexpr double spacing = 10;
inline constexpr double headSpacing = 8;
inline constexpr double columnWidth = 160;
inline constexpr double columnPadding = 10;
inline constexpr double wellHeight = 44;
inline constexpr double wellSpacing = 8;
inline constexpr int wellsPerColumn = 2;
inline constexpr double dashLength = 4;
inline constexpr double dashGap = 3;
inline constexpr double dashWidth = 1;
inline constexpr double wellFallbackRadius = 8;
inline constexpr double columnFallbackRadius = 10;
inline constexpr double scrollportPaddingHorizontal = 23;
inline constexpr double scrollportPaddingBottom = 6;
inline constexpr double scrollportMinHeight = 320;
inline constexpr double laneMinWidth = 226;
inline constexpr double lanePaddingHorizontal = 7;
inline constexpr double laneHeadGap = 4;
inline constexpr double headSize = 11;
inline constexpr double headTracking = 0.05;
inline constexpr double headPaddingTop = 4;
inline constexpr double headPaddingHorizontal = 6;
inline constexpr double headPaddingBottom = 8;
inline constexpr double cardsGap = 8;
inline constexpr double cardsRadius = 12;
inline constexpr double cardsMinHeight = 60;
inline constexpr double cardRadius = 12;
inline constexpr double cardPadding = 12;
inline constexpr double cardBorderWidth = 1;
inline constexpr double tileSize = 28;
inline constexpr double tileRadius = 6;
inline constexpr double tileLabelSize = 7.5;
inline constexpr double tileLabelTracking = 0.03;
inline constexpr double tileMarginBottom = 9;
inline constexpr double titleSize = 13;
inline constexpr double titleLineHeight = 1.4;
inline constexpr double titleMarginBottom = 9;
inline constexpr double titleDefaultLineHeight = 1.2;
inline constexpr double metaSize = 11.5;
inline constexpr double metaGap = 6;
inline constexpr double emptySize = 12;
inline constexpr double emptyPaddingVertical = 8;
inline constexpr double emptyPaddingHorizontal = 6;
inline constexpr double dropOutlineWidth = 2;
inline constexpr double dropOutlineDash = 6;
inline constexpr double priorityPillLabelSize = 11;
inline constexpr double priorityPillPaddingVertical = 1;
inline constexpr double priorityPillPaddingHorizontal = 8;
inline constexpr double cardHoverBorderAlpha = 0.5;
inline constexpr double accentSoftAlpha = 0.14;
inline constexpr double stackedMaxWidth = 767;
inline constexpr double pillRadius = 999;
} // namespace VornBoardMetrics

} // namespace VornDocKit

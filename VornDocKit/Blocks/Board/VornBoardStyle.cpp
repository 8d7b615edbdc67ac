/*
 * Turns a board's lanes, flags and source text into the plain values its view draws, and does the
 * sums for lane widths, corner radii and tile colours. resolve gathers one VornBoardStyle, taking
 * the template text from templateLine, while skeletonLanes builds lanes without cards from column
 * names. encodeMove and decodeMove are the two ends of a drag and must agree on the separator.
 * Nothing here keeps state between calls.
 */
#include "VornDocKit/Blocks/Board/VornBoardStyle.h"

#include "VornDocKit/Words.h"

#include <cmath>

namespace VornDocKit {

namespace BoardM = VornBoardMetrics;

namespace VornBoardModes {

QString rawValue(VornBoardMode mode) { return mode == VornBoardMode::skeleton ? QStringLiteral("skeleton") : QStringLiteral("lanes"); }

std::optional<VornBoardMode> fromRaw(QStringView raw)
{
    if (raw == u"skeleton") return VornBoardMode::skeleton;
    if (raw == u"lanes") return VornBoardMode::lanes;
    return std::nullopt;
}

} // namespace VornBoardModes

VornBoardStyle VornBoardStyle::resolve(const QList<VornBoardLane>& lanes, const QString& source, const std::optional<QString>& cardTemplate,
                                       bool stacked, bool skeleton, bool preload, bool canMove, bool canSelect)
{
    VornBoardStyle style;
    style.source = trimBlanks(source).toString();
    style.laneCount = int(lanes.size());
    // Counts the cards actually held; a lane's own count value plays no part.
    for (const VornBoardLane& lane : lanes) {
        style.cardCount += int(lane.cards.size());
        style.laneTitles << lane.title;
    }
    // Empty means no lanes at all; lanes without cards still make a board that is not empty.
    style.isEmpty = lanes.isEmpty();
    if (!style.source.isEmpty()) style.sourceLine = style.source;
    style.templateText = templateLine(cardTemplate);
    style.label = heading();
    style.accessibilityLabel = QStringLiteral("Board of ") + (style.source.isEmpty() ? QStringLiteral("data") : style.source);
    style.mode = skeleton ? VornBoardMode::skeleton : VornBoardMode::lanes;
    style.isStacked = stacked;
    style.preload = preload;
    style.isDraggable = canMove;
    style.isSelectable = canSelect;
    return style;
}

QList<VornBoardLane> VornBoardStyle::skeletonLanes(const QStringList& columns)
{
    QStringList kept;
    for (const QString& column : columns)
        if (const QStringView trimmed = trimBlanks(column); !trimmed.isEmpty()) kept << trimmed.toString();
    if (kept.isEmpty()) kept = defaultColumns();
    QList<VornBoardLane> lanes;
    // Ids are positions after blanks are dropped, so " A ", "", "B" gives ids 0 and 1, and
    // repeated titles still get distinct ids.
    for (qsizetype i = 0; i < kept.size(); ++i) lanes << VornBoardLane{QString::number(i), kept[i], std::nullopt, {}};
    return lanes;
}

std::optional<QString> VornBoardStyle::templateLine(const std::optional<QString>& cardTemplate)
{
    if (!cardTemplate) return std::nullopt;
    QStringList pieces;
    for (QStringView line : QStringView(*cardTemplate).split(u'\n', Qt::SkipEmptyParts))
        if (const QStringView trimmed = trimBlanks(line); !trimmed.isEmpty()) pieces << trimmed.toString();
    if (pieces.isEmpty()) return std::nullopt;
    return pieces.join(QStringLiteral(" / "));
}

QString VornBoardStyle::encodeMove(const QString& cardTitle, const QString& fromColumn) { return fromColumn + payloadSeparator() + cardTitle; }

std::optional<VornBoardMove> VornBoardStyle::decodeMove(const QString& payload, const QString& toColumn)
{
    // The first separator ends the lane title, so a card title may contain U+001F but a lane title
    // must not.
    const qsizetype separator = payload.indexOf(QChar(0x1F));
    if (separator < 0) return std::nullopt;
    const QString cardTitle = payload.mid(separator + 1);
    if (cardTitle.isEmpty()) return std::nullopt;
    return VornBoardMove{cardTitle, payload.left(separator), toColumn};
}

QColor VornBoardStyle::tileColor(quint32 hex) { return QColor::fromRgb((hex >> 16) & 0xFF, (hex >> 8) & 0xFF, hex & 0xFF); }

double VornBoardStyle::laneWidth(double available, int count)
{
    // Keeps a zero count out of the division below.
    if (count < 1) return BoardM::laneMinWidth;
    // Rounding down keeps the lanes' sum within the space: 1000 wide with 3 lanes gives 954 / 3 =
    // 318, while 560 gives 171 and is raised to 226.
    return std::max(BoardM::laneMinWidth, std::floor((available - 2 * BoardM::scrollportPaddingHorizontal) / count));
}

bool VornBoardStyle::stacksLanes(double columnWidth) { return columnWidth <= BoardM::stackedMaxWidth; }

double VornBoardStyle::wellRadius(double chipRadius) { return chipRadius == BoardM::pillRadius ? BoardM::wellFallbackRadius : chipRadius; }

double VornBoardStyle::columnRadius(double chipRadius)
{
    return chipRadius == BoardM::pillRadius ? BoardM::columnFallbackRadius : chipRadius;
}

} // namespace VornDocKit

#pragma once
// Where the links of a laid-out text lie: one box for each line a link crosses, with the link's href, so a
// painted view can make each box an item that a press, the pointing hand and Tab reach like any other.
#include "VornDocKit/Renderer/VornDocReadingStyle.h"

#include <QAccessible>
#include <QRectF>
#include <QString>

#include <vector>

class QColor;
class QFont;
class QTextLayout;

namespace VornDocKit {

class VornDocPaintedLayout;

struct VornDocLinkPiece {
    QRectF rect;
    QString href;
    // The whole link's run in the text, so a piece can be read by the link's words.
    int start = 0;
    int length = 0;
};

// `laid` holds `text` (its formats mark the links) broken into lines, drawn with its top-left at `origin`.
std::vector<VornDocLinkPiece> linkPieces(const QTextLayout& laid, const VornDocAttributedText& text, QPointF origin);

// Lays `text` out as prose does at `width` in a text `layout` keeps, its top-left at `origin`: one item of
// `part` drawing it (read as `role` with the words as its name, or drawn only), then one item of `linkPart`
// for each line piece of each link, pressed through the link rule. Returns the height, in whole points.
double addPaintedProse(VornDocPaintedLayout& layout, const VornDocAttributedText& text, const QFont& font, Qt::Alignment alignment,
                       const QColor& linkColor, QPointF origin, double width, int part, int linkPart, QAccessible::Role role);

} // namespace VornDocKit

#pragma once
// Where the links of a laid-out text lie: one box for each line a link crosses, with the link's href, so a
// painted view can make each box an item that a press, the pointing hand and Tab reach like any other.
#include "VornDocKit/Renderer/VornDocReadingStyle.h"

#include <QRectF>
#include <QString>

#include <vector>

class QTextLayout;

namespace VornDocKit {

struct VornDocLinkPiece {
    QRectF rect;
    QString href;
};

// `laid` holds `text` (its formats mark the links) broken into lines, drawn with its top-left at `origin`.
std::vector<VornDocLinkPiece> linkPieces(const QTextLayout& laid, const VornDocAttributedText& text, QPointF origin);

// The href of the piece under `point`, empty where there is none.
QString linkPieceAt(const std::vector<VornDocLinkPiece>& pieces, QPointF point);

} // namespace VornDocKit

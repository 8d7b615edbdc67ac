#include "OxbaneStudio/Views/CreatePedal/Drawing/CaptureDrawingKit.h"

#include <QFontMetricsF>
#include "Platform/ViewKit/Shapes.h"

#include <QLinearGradient>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace OxbaneStudio {

namespace {

bool fits(const QStringList& lines, const QFontMetricsF& metrics, qreal width)
{
    return std::all_of(lines.begin(), lines.end(), [&](const QString& line) { return metrics.horizontalAdvance(line) <= width + 0.01; });
}

QStringList breakLines(const QString& text, const QFont& font, qreal width)
{
    const QFontMetricsF metrics(font);
    QStringList lines;
    QString line;
    // Keeps the spaces as typed: a name of spaces is a line of spaces.
    const QStringList words = text.split(' ');
    for (int i = 0; i < words.size(); ++i) {
        const QString candidate = i == 0 ? words[i] : line + ' ' + words[i];
        if (i == 0 || metrics.horizontalAdvance(candidate) <= width || line.trimmed().isEmpty()) {
            line = candidate;
        } else {
            lines << line;
            line = words[i];
        }
    }
    lines << line;
    return lines;
}

} // namespace

FittedText fitText(const QString& text, const QFont& font, qreal width, int lines, double minimumScale)
{
    FittedText out;
    // The studio's faces are set in pixels (a point is a pixel at scale 1).
    const bool pixels = font.pixelSize() > 0;
    const qreal size = pixels ? font.pixelSize() : font.pointSizeF();
    for (double scale = 1.0;; scale = std::max(minimumScale, scale - 0.05)) {
        QFont shown = font;
        if (pixels)
            shown.setPixelSize(std::max(1, int(std::lround(size * scale))));
        else
            shown.setPointSizeF(size * scale);
        const QFontMetricsF metrics(shown);
        QStringList broken = breakLines(text, shown, width);
        if (int(broken.size()) <= lines && fits(broken, metrics, width)) {
            out.font = shown;
            out.lines = broken;
            out.height = metrics.height() * broken.size();
            return out;
        }
        if (scale <= minimumScale) {
            // Cut: keep the first lines and end the last one with an ellipsis.
            while (int(broken.size()) > lines) {
                broken[lines - 1] += ' ' + broken.takeLast();
            }
            for (QString& line : broken)
                line = metrics.elidedText(line, Qt::ElideRight, width);
            out.font = shown;
            out.lines = broken;
            out.height = metrics.height() * broken.size();
            return out;
        }
    }
}

void drawFittedText(QPainter& painter, const QRectF& box, const FittedText& fitted, Qt::Alignment alignment)
{
    painter.setFont(fitted.font);
    const qreal line = QFontMetricsF(fitted.font).height();
    qreal y = box.top();
    for (const QString& text : fitted.lines) {
        painter.drawText(QRectF(box.left(), y, box.width(), line), int(alignment & Qt::AlignHorizontal_Mask) | Qt::AlignVCenter, text);
        y += line;
    }
}

void fillPedalBody(QPainter& painter, const QRectF& box, qreal radius, const QColor& top, const QColor& bottom, qreal edgeWidth)
{
    const auto shape = Platform::ViewKit::Shape::rounded(radius);
    QLinearGradient body(box.topLeft(), box.bottomLeft());
    body.setColorAt(0, top);
    body.setColorAt(1, bottom);
    painter.save();
    painter.setPen(Qt::NoPen);
    painter.setBrush(body);
    painter.drawPath(shape.path(box));
    painter.restore();
    shape.strokeInside(painter, box, bottom, edgeWidth);
}

} // namespace OxbaneStudio

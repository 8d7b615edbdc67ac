// A text shaped once and painted by a view must land on the very pixels a plain-text label or the
// painter's own boxed text drawing gives it, so that cards painting their heads and chips look as they
// did when each text was a widget of its own.
#include "KitTestApp.h"
#include "VornDocKit/Primitives/VornDocTextLine.h"
#include "VornDocKit/VornDocFonts.h"
#include "VornDocKit/VornDocTypography.h"

#include <QFontMetricsF>
#include <QImage>
#include <QLabel>
#include <QPainter>

#include <gtest/gtest.h>

using namespace VornDocKit;

namespace {

QList<QFont> cardFonts()
{
    QFont semibold = VornDocTypography::meta(QFont::DemiBold);
    QFont monoSemibold = VornDocTypography::monospaced(VornDocTypography::meta());
    monoSemibold.setWeight(QFont::DemiBold);
    QFont bodyBold = VornDocTypography::monospaced(VornDocTypography::body());
    bodyBold.setWeight(QFont::Bold);
    return {VornDocTypography::meta(), semibold, VornDocTypography::monospaced(VornDocTypography::meta()), monoSemibold,
            VornDocTypography::body(), bodyBold, VornDocTypography::bodyCode()};
}

const QStringList& cardTexts()
{
    static const QStringList texts{"Database", "KERNEL", "3 settings", "·", "name=<b>main</b>", "vorn.app (the product)",
                                   "iiiil", "W", "trailing ", "two\nlines"};
    return texts;
}

QImage blank(QSize size)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    return image;
}

TEST(VornDocTextLine, DrawsWhereALabelDrawsItsPlainText)
{
    kitTestApp();
    VornDocFonts::registerBundledFonts();
    for (const QFont& font : cardFonts())
        for (const QString& text : cardTexts()) {
            const std::string what = text.toStdString() + " in " + font.toString().toStdString();
            QLabel label(text);
            label.setTextFormat(Qt::PlainText);
            label.setFont(font);
            const VornDocTextLine line(text, font);
            EXPECT_EQ(line.labelSize(), label.sizeHint()) << what;
            // At the label's own height, and in a taller box whose spare height is odd.
            for (const int extra : {0, 3}) {
                label.resize(label.sizeHint() + QSize(4, extra));
                QImage drawn = blank(label.size());
                label.render(&drawn, QPoint(), QRegion(), QWidget::DrawChildren);
                QImage painted = blank(label.size());
                QPainter painter(&painted);
                painter.setPen(label.palette().color(QPalette::WindowText));
                line.draw(painter, QRectF(label.rect()), Qt::AlignLeft | Qt::AlignVCenter);
                painter.end();
                EXPECT_EQ(painted, drawn) << what << " with " << extra << " spare";
            }
        }
}

TEST(VornDocTextLine, ACentredLineMatchesThePaintersBoxedText)
{
    kitTestApp();
    VornDocFonts::registerBundledFonts();
    for (const QFont& font : cardFonts())
        for (const QString& text : cardTexts()) {
            if (text.contains(u'\n')) continue;
            const std::string what = text.toStdString() + " in " + font.toString().toStdString();
            const VornDocTextLine line(text, font, true);
            const QFontMetricsF metrics(font);
            EXPECT_DOUBLE_EQ(line.advance(), metrics.horizontalAdvance(text)) << what;
            const QSize size(int(std::ceil(line.advance() + 14)), int(std::ceil(metrics.height() + 4)));
            const QRectF inner = QRectF(QPointF(), size).adjusted(7, 2, -7, -2);
            QImage drawn = blank(size);
            QPainter byPainter(&drawn);
            byPainter.setFont(font);
            // The painter clips its boxed text; the chip's glyphs keep their overhang, so neither clips here.
            byPainter.drawText(inner, Qt::AlignCenter | Qt::TextSingleLine | Qt::TextDontClip, text);
            byPainter.end();
            QImage painted = blank(size);
            QPainter byLine(&painted);
            line.draw(byLine, inner, Qt::AlignCenter);
            byLine.end();
            EXPECT_EQ(painted, drawn) << what;
        }
}

TEST(VornDocTextLine, PlacedByBoxOrBaselineAsThePainterPlacesItsText)
{
    // Views that drew through QPainter::drawText now draw shaped lines: a boxed text reaching past its box
    // is clipped to it as the painter clips it, one that fits is not, and a text placed by its baseline sits
    // on it, also where a fallback face (the Devanagari one here) rises higher than the font.
    kitTestApp();
    VornDocFonts::registerBundledFonts();
    const QStringList texts{"PORT", "DATABASE_URL", "<b>8080</b>", "ब्रह्म port"};
    for (const QFont& font : cardFonts())
        for (const QString& text : texts) {
            const std::string what = text.toStdString() + " in " + font.toString().toStdString();
            const VornDocTextLine line(text, font, true);
            const QFontMetricsF metrics(font);
            const QSize size(int(std::ceil(line.advance() + 20)), int(std::ceil(line.height() + 12)));
            for (const double room : {line.advance() + 3, line.advance() / 2, 0.0}) {
                const QRectF box(5.5, 4, room, std::ceil(metrics.height()));
                for (const Qt::Alignment alignment : {Qt::AlignLeft | Qt::AlignVCenter, Qt::AlignRight | Qt::AlignVCenter}) {
                    QImage drawn = blank(size);
                    QPainter byPainter(&drawn);
                    byPainter.setFont(font);
                    byPainter.drawText(box, alignment | Qt::TextSingleLine, text);
                    byPainter.end();
                    QImage painted = blank(size);
                    QPainter byLine(&painted);
                    line.drawClipped(byLine, box, alignment);
                    byLine.end();
                    EXPECT_EQ(painted, drawn) << what << " in " << room << " points, alignment " << int(alignment);
                }
            }
            const QPointF origin(3.25, std::ceil(line.ascent()) + 4);
            QImage drawn = blank(size);
            QPainter byPainter(&drawn);
            byPainter.setFont(font);
            byPainter.drawText(origin, text);
            byPainter.end();
            QImage painted = blank(size);
            QPainter byLine(&painted);
            line.draw(byLine, QRectF(origin.x(), origin.y() - line.ascent(), line.naturalWidth(), line.height()), Qt::AlignLeft | Qt::AlignTop);
            byLine.end();
            EXPECT_EQ(painted, drawn) << what << " on its baseline";
        }
}

} // namespace

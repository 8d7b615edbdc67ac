/*
 * Breaks text into a limited number of strings for a width, takes the widget's height from their
 * count and paints them one under another. linesOf does the breaking and keeps no state; lines
 * puts a small cache in front of it, which heightForWidth and paintEvent share. setText and
 * setFont have to empty that cache, because its entries are found by width alone.
 */
#include "VornDocKit/Primitives/VornDocLineLimitedText.h"

#include "VornDocKit/VornDocEnvironment.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QTextLayout>

#include <cmath>

namespace VornDocKit {

VornDocLineLimitedText::VornDocLineLimitedText(QString text, QFont font, int lineLimit, Ink ink, Qt::TextElideMode elide,
                                               QWidget* parent)
    : QWidget(parent), text_(std::move(text)), font_(std::move(font)), lineLimit_(std::max(1, lineLimit)), ink_(ink), elide_(elide)
{
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    repaintOnSchemeChange(this);
}

void VornDocLineLimitedText::setText(QString text)
{
    if (text == text_) return;
    text_ = std::move(text);
    forget();
    updateGeometry();
    update();
}

// QWidget's own setFont is not virtual, so only a call through this type reaches font_, the font
// that is measured and drawn.
void VornDocLineLimitedText::setFont(const QFont& font)
{
    if (font == font_) return;
    font_ = font;
    forget();
    updateGeometry();
    update();
}

void VornDocLineLimitedText::forget()
{
    // A width of -1 marks an empty slot: lines turns away widths of zero or less before it
    // searches, so the mark never matches. The -1 in advance_ likewise means not yet measured.
    kept_.fill({-1, {}});
    advance_ = -1;
}

QStringList VornDocLineLimitedText::lines(int width) const
{
    if (text_.isEmpty() || width <= 0) return {};
    for (const auto& [keptWidth, keptLines] : kept_)
        if (keptWidth == width) return keptLines;
    QStringList lines = linesOf(text_, font_, lineLimit_, elide_, width);
    kept_[nextKept_] = {width, lines};
    // The slots are used in a ring, 0, 1, 2, 3 and then 0 again, so a fifth width replaces the one
    // stored longest ago.
    nextKept_ = (nextKept_ + 1) % kept_.size();
    return lines;
}

QStringList VornDocLineLimitedText::linesOf(const QString& text, const QFont& font, int lineLimit, Qt::TextElideMode elide, int width)
{
    // Repeats the constructor's lower bound, because callers of this static method bring their own
    // limit.
    lineLimit = std::max(1, lineLimit);
    if (text.isEmpty() || width <= 0) return {};
    // Text as wide as the width or narrower is one line. Qt's line breaking also counts the last glyph's
    // overhang past its advance, so at the text's own advance (the width a centring layout gives it) it
    // wrapped the last word onto a line the card had no room for.
    if (!text.contains(u'\n') && QFontMetricsF(font).horizontalAdvance(text) <= width) return {text.trimmed()};
    QTextLayout layout(text, font);
    QTextOption option;
    // Breaks inside a word only when the word alone is wider than the line, so a long path without
    // spaces still stays within the width.
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    QStringList lines;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        // True on the last permitted line while text remains. With a limit of 2 and 30 characters,
        // a second line that starts at 12 and holds 10 ends at 22, so everything from 12 on goes
        // to the eliding below.
        if (lines.size() + 1 == lineLimit && line.textStart() + line.textLength() < text.size()) {
            // The last line allowed takes the rest of the text, cut to the width.
            lines << QFontMetricsF(font).elidedText(text.mid(line.textStart()), elide, width);
            break;
        }
        lines << text.mid(line.textStart(), line.textLength()).trimmed();
        if (lines.size() == lineLimit) break;
    }
    layout.endLayout();
    return lines;
}

int VornDocLineLimitedText::heightForWidth(int width) const
{
    const qsizetype count = lines(width).size();
    // Rounded once, on the sum: three lines spaced 15.4 apart give 46.2 and so 47. Empty text has
    // no lines and gives 0.
    return static_cast<int>(std::ceil(count * QFontMetricsF(font_).lineSpacing()));
}

QSize VornDocLineLimitedText::sizeHint() const
{
    const QFontMetricsF metrics(font_);
    if (advance_ < 0) advance_ = metrics.horizontalAdvance(text_);
    return {static_cast<int>(std::ceil(advance_)), static_cast<int>(std::ceil(metrics.lineSpacing()))};
}

// A least width of 0 lets a layout narrow the widget below its text, which then wraps or is cut.
QSize VornDocLineLimitedText::minimumSizeHint() const { return {0, sizeHint().height()}; }

void VornDocLineLimitedText::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setFont(font_);
    painter.setPen(inkColor(ink_, VornDocEnvironment::of(this)));
    const QFontMetricsF metrics(font_);
    // Drawing at a point places the baseline there, so the first line starts one ascent below the
    // top.
    qreal y = metrics.ascent();
    for (const QString& line : lines(width())) {
        painter.drawText(QPointF(0, y), line);
        y += metrics.lineSpacing();
    }
}

} // namespace VornDocKit

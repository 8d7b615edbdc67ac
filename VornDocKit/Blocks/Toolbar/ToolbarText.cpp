/*
 * Measures and paints one piece of toolbar text, cutting its length first. The constructor stores
 * the preferred size, and shownText() feeds both measuring and painting so that they agree on what
 * is drawn. A limit of one line elides; other limits wrap, with heightForWidth() giving the
 * height.
 */
#include "VornDocKit/Blocks/Toolbar/ToolbarText.h"

#include "VornDocKit/VornDocEnvironment.h"

#include <QPainter>

#include <cmath>

namespace VornDocKit {

namespace {
// Bar texts are titles and crumbs: a runaway text is cut before it is measured or laid out.
constexpr int textLimit = 2048;
} // namespace

ToolbarText::ToolbarText(Props props, QWidget* parent) : QWidget(parent), props_(std::move(props))
{
    Platform::ViewKit::AccessibleControl::install();
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    policy.setHeightForWidth(props_.maxLines != 1);
    setSizePolicy(policy);
    repaintOnSchemeChange(this);
    const QFontMetricsF metrics(props_.font);
    const int width = int(std::ceil(metrics.horizontalAdvance(shownText().split(u'\n').value(0))));
    // heightForWidth() reads only props_, which is already set, so it can be called during
    // construction.
    naturalSize_ = {width, props_.maxLines == 1 ? int(std::ceil(metrics.height())) : heightForWidth(width)};
}

QString ToolbarText::shownText() const
{
    QString text = props_.text.left(textLimit);
    // Line breaks become spaces, so a single-line text is measured and elided as one run.
    if (props_.maxLines == 1) text.replace(u'\n', u' ');
    return text;
}

QSize ToolbarText::sizeHint() const { return naturalSize_; }

QSize ToolbarText::minimumSizeHint() const
{
    // Single lines give way (they elide) before a bar overflows; wrapping texts need a word's width.
    const QFontMetricsF metrics(props_.font);
    return {props_.maxLines == 1 ? 0 : int(std::ceil(metrics.averageCharWidth() * 4)), int(std::ceil(metrics.height()))};
}

int ToolbarText::heightForWidth(int width) const
{
    const QFontMetricsF metrics(props_.font);
    if (props_.maxLines == 1) return int(std::ceil(metrics.height()));
    // The huge height leaves wrapping bound by width alone, and a width of zero or less is raised
    // to 1.
    const QRectF bounds = metrics.boundingRect(QRectF(0, 0, std::max(1, width), 1e6), Qt::TextWordWrap, shownText());
    qreal height = bounds.height();
    // With a limit of 3 and a line spacing of 16, a text needing 80 is held to 48. A limit of 0
    // skips this cap.
    if (props_.maxLines > 1) height = std::min(height, props_.maxLines * metrics.lineSpacing());
    return int(std::ceil(std::max(height, metrics.height())));
}

void ToolbarText::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setFont(props_.font);
    painter.setPen(props_.color ? props_.color(this) : palette().windowText().color());
    const QFontMetricsF metrics(props_.font);
    if (props_.maxLines == 1) {
        painter.drawText(rect(), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                         metrics.elidedText(shownText(), Qt::ElideRight, width()));
        return;
    }
    // Lines beyond the allowed height are cut off here, as the wrapped text itself is not
    // shortened.
    painter.setClipRect(rect());
    painter.drawText(rect(), Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, shownText());
}

} // namespace VornDocKit

/*
 * Lays out and paints a flow of steps as one row widget inside a sideways strip. The row's
 * constructor measures the texts, places the chips and arrows and fixes its own size; painting
 * then just reads those rectangles. New props pass through refresh(), which resolves the style,
 * names the strip with the spoken sentence and hands it a freshly built row, or none for an empty
 * flow. Steps, chips and arrows share one index, so the three lists must stay in the same order.
 */
#include "VornDocKit/Blocks/Pipeline/VornPipeline.h"

#include "Platform/ViewKit/Shapes.h"
#include "Platform/ViewKit/Symbols.h"
#include "VornDocKit/Primitives/VornDocScrollStrip.h"
#include "VornDocKit/SystemChrome.h"
#include "VornDocKit/VornDocEnvironment.h"
#include "VornDocKit/VornDocTypography.h"

#include <QFontMetricsF>
#include <QPaintEvent>
#include <QPainter>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace VornDocKit {

namespace PipelineM = VornPipelineMetrics;

namespace {

QFont pipelineLabelFont() { return textStyleFont(TextStyle::headline); }
QFont pipelineCaptionFont() { return textStyleFont(TextStyle::caption); }
// The arrow symbol stands in a square as high as the footnote line.
qreal pipelineArrowSide() { return QFontMetricsF(textStyleFont(TextStyle::footnote)).height(); }

// The strip read as one element: the sentence, with the chips, captions and arrows under it unheard.
class PipelineStrip final : public VornDocScrollStrip {
public:
    using VornDocScrollStrip::VornDocScrollStrip;
    QAccessible::Role accessibleRole() const override { return QAccessible::StaticText; }
    bool accessibleChildrenHidden() const override { return true; }
};

// Texts keep their natural size, line breaks included.
QSizeF textSize(const QFont& font, const QString& text) { return QFontMetricsF(font).size(0, text); }

}  // namespace

// Works in two passes, because a chip can be centred on the row's middle only once the tallest
// chip is known. The first pass stores sizes with provisional positions, the second moves the
// boxes to their final places.
VornPipelineRow::VornPipelineRow(const QList<VornPipelineStep>& steps, QWidget* parent) : QWidget(parent), steps_(steps)
{
    setObjectName(QStringLiteral("pipeline.row"));
    const QFont labelFont = pipelineLabelFont();
    const QFont captionFont = pipelineCaptionFont();
    const qreal side = pipelineArrowSide();
    chips_.reserve(steps_.size());
    // Starts from the arrow's side, so the row is never lower than an arrow.
    qreal tallest = side;
    for (const VornPipelineStep& step : steps_) {
        const QSizeF label = textSize(labelFont, step.label);
        Chip chip;
        qreal width = label.width();
        qreal height = label.height();
        // The same test guards the dereference below: it is false for an absent description. A
        // step that fails it keeps chip.caption empty, which is what painting checks later.
        if (VornPipelineStyle::showsDescription(step)) {
            const QSizeF caption = textSize(captionFont, *step.description);
            width = std::max(width, caption.width());
            height += PipelineM::chipSpacing + caption.height();
            // The top set here is the caption's offset below the label, padding not yet counted;
            // the placing pass reads it back before it moves the box.
            chip.caption = QRectF(QPointF(0, label.height() + PipelineM::chipSpacing), caption);
        }
        chip.box = QRectF(0, 0, width + 2 * PipelineM::chipPadding, height + 2 * PipelineM::chipPadding);
        chip.label = QRectF(QPointF(0, 0), label);
        tallest = std::max(tallest, chip.box.height());
        chips_.append(chip);
    }
    // One pass to place: chips centred on the row's middle, each caption and label centred in its chip.
    const qreal middle = PipelineM::rowPaddingVertical + tallest / 2;
    // x is the left edge of the next chip. With chips 64 wide and an arrow side of 16, the first
    // chip spans 0 to 64, its arrow 72 to 88, and the second chip starts at 96.
    qreal x = 0;
    for (qsizetype i = 0; i < chips_.size(); ++i) {
        Chip& chip = chips_[i];
        chip.box.moveTopLeft(QPointF(x, middle - chip.box.height() / 2));
        // The wider of label and caption fills this inner width exactly; the narrower one is
        // centred in it.
        const qreal inner = chip.box.width() - 2 * PipelineM::chipPadding;
        const QPointF origin = chip.box.topLeft() + QPointF(PipelineM::chipPadding, PipelineM::chipPadding);
        chip.label.moveTopLeft(origin + QPointF((inner - chip.label.width()) / 2, 0));
        if (chip.caption) chip.caption->moveTopLeft(origin + QPointF((inner - chip.caption->width()) / 2, chip.caption->top()));
        x = chip.box.right();
        // The last chip gets no arrow and no trailing gap, so the row ends flush with its right
        // edge.
        if (i + 1 < chips_.size()) {
            arrows_.append(QRectF(x + PipelineM::arrowPaddingHorizontal, middle - side / 2, side, side));
            x += 2 * PipelineM::arrowPaddingHorizontal + side;
        }
    }
    // Rounded up so that a fraction of a pixel is not cut off: a tallest chip of 60.4 with 2 above
    // and below gives 64.4, so 65.
    natural_ = QSize(int(std::ceil(x)), int(std::ceil(tallest + 2 * PipelineM::rowPaddingVertical)));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    repaintOnSchemeChange(this);
}

void VornPipelineRow::paintEvent(QPaintEvent* event)
{
    const VornDocEnvironment environment = VornDocEnvironment::of(this);
    const QColor accent = environment.vornTheme.accent;
    QColor fill = accent;
    // Scales the accent's own alpha instead of replacing it: an opaque accent fills at 0.12, a
    // half-transparent one at 0.06.
    fill.setAlphaF(float(accent.alphaF() * PipelineM::fillAlpha));
    const QColor primary = SystemChrome::palette(environment.scheme()).color(SystemChrome::primary);
    const QColor secondary = SystemChrome::secondaryForeground(environment.scheme());
    const QFont labelFont = pipelineLabelFont();
    const QFont captionFont = pipelineCaptionFont();
    const auto shape = Platform::ViewKit::Shape::rounded(PipelineM::chipCornerRadius);
    // One pixel wider on each side, so antialiased edges at the border of the dirty area are
    // painted too.
    const QRectF dirty = QRectF(event->rect()).adjusted(-1, -1, 1, 1);

    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Chips run left to right: start at the first whose right edge reaches the dirty area.
    const auto first = std::lower_bound(chips_.cbegin(), chips_.cend(), dirty.left(),
                                        [](const Chip& chip, qreal left) { return chip.box.right() < left; });
    // The binary search needs right edges in ascending order, which the placing pass gives. The
    // loop ends at the first chip that starts beyond the dirty area.
    for (auto it = first; it != chips_.cend() && it->box.left() <= dirty.right(); ++it) {
        const qsizetype i = it - chips_.cbegin();
        shape.fill(painter, it->box, fill);
        shape.strokeInside(painter, it->box, accent, PipelineM::strokeWidth);
        painter.setPen(primary);
        painter.setFont(labelFont);
        painter.drawText(it->label, Qt::AlignHCenter | Qt::AlignTop, steps_[i].label);
        if (it->caption) {
            painter.setPen(secondary);
            painter.setFont(captionFont);
            painter.drawText(*it->caption, Qt::AlignHCenter | Qt::AlignTop, *steps_[i].description);
        }
        // arrows_ is one shorter than chips_, so the last chip fails this test.
        if (i < arrows_.size()) Platform::ViewKit::Symbols::draw(painter, arrows_[i], QStringLiteral("arrow.right"), secondary);
    }
}

VornPipeline::VornPipeline(Props props, QWidget* parent) : VornDocCollapsingView(parent), props_(std::move(props))
{
    setObjectName(QStringLiteral("pipeline"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    strip_ = new PipelineStrip(this);
    strip_->setObjectName(QStringLiteral("pipeline.strip"));
    layout->addWidget(strip_);
    refresh();
}

VornPipeline::VornPipeline(QWidget* parent) : VornPipeline(Props{}, parent) {}

void VornPipeline::setProps(Props props)
{
    // Equal props keep the present row and strip as they are; going on would build and measure a
    // new row for nothing.
    if (props == props_) return;
    props_ = std::move(props);
    refresh();
}

void VornPipeline::refresh()
{
    const VornPipelineStyle resolved = style();
    strip_->setAccessibleName(resolved.accessibilityLabel);
    // Made without a parent and handed to the strip on the next line. row_ is null for an empty
    // flow, so callers of row() must expect that.
    row_ = resolved.isEmpty ? nullptr : new VornPipelineRow(props_.steps);
    strip_->setRow(row_);
    // Comes last, when props_ and the row already match: drawsNothing() answers from props_.
    followContent();
}

}  // namespace VornDocKit

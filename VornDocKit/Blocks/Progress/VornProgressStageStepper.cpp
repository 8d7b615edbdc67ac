/*
 * Builds a horizontal stage stepper from nested widgets: a scroll area holds a row, the row holds
 * one equally stretched column per step, and a column stacks the node row, the label and an
 * optional duration. The steps are fixed at construction, so new data needs a new stepper. Node
 * and connector colours are resolved during painting rather than stored, so a repaint picks up a
 * changed scheme. The geometry queries find the step views again by object name and map their
 * local rectangles into the stepper's coordinates.
 */
#include "VornDocKit/Blocks/Progress/VornProgressStageStepper.h"

#include "Platform/ViewKit/Shapes.h"
#include "Platform/ViewKit/Symbols.h"
#include "VornDocKit/MacChrome.h"
#include "VornDocKit/Primitives/VornDocFittingText.h"
#include "VornDocKit/VornDocEnvironment.h"
#include "VornDocKit/VornDocFonts.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

namespace VornDocKit {

namespace ProgressM = VornProgressMetrics;
using Mac = VornTheme::MacChrome;
using Platform::ViewKit::Shape;

namespace {

// The closure copies the style because the caller's colour can be a constructor local that is gone
// when the text asks for its ink.
VornDocFittingText::Ink stepperInk(const VornChromeColorStyle& style)
{
    return [style](const QWidget* text) { return style.resolve(text); };
}

// The 25-pt row behind a node: the two halves of the connector, then the node by its status.
class StepperNodeRow final : public QWidget {
public:
    StepperNodeRow(VornProgressStatus status, bool first, bool last) : status_(status), first_(first), last_(last)
    {
        setObjectName(QStringLiteral("progress.stepper.node"));
        setFixedHeight(static_cast<int>(ProgressM::stepperNodeRowHeight));
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }
    // The line crosses the full width, except that the first step starts it at the centre and the
    // last step ends it there. In a row 80 wide the first draws 40 to 80, a middle one 0 to 80 and
    // the last 0 to 40, at y = (25 - 2) / 2 = 11.5. A lone step is both first and last, so left
    // equals right and the result is empty.
    QRectF connector() const
    {
        const double y = (height() - ProgressM::stepperConnectorHeight) / 2;
        const double left = first_ ? width() / 2.0 : 0;
        const double right = last_ ? width() / 2.0 : width();
        return right > left ? QRectF(left, y, right - left, ProgressM::stepperConnectorHeight) : QRectF();
    }
    // Centred both ways: in a row 80 wide the 17-wide circle starts at x 31.5 and y 4, which
    // leaves the halo its 4 above and below.
    QRectF node() const
    {
        const double side = ProgressM::stepperNodeSize;
        return {(width() - side) / 2, (height() - side) / 2, side, side};
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // The connector goes down first so that the node is painted over it.
        if (!connector().isEmpty()) painter.fillRect(connector(), Mac::border.resolve(this));
        const QRectF circle = node();
        switch (status_) {
        case VornProgressStatus::done: {
            Shape::circle().fill(painter, circle, Mac::accent.resolve(this));
            const double check = ProgressM::stepperCheckSize;
            Platform::ViewKit::Symbols::draw(painter, QRectF(circle.center() - QPointF(check / 2, check / 2), QSizeF(check, check)),
                                             QStringLiteral("checkmark"), Qt::white);
            break;
        }
        case VornProgressStatus::active: {
            // The halo's diameter is the whole row height, 17 + 2 * 4 = 25, so it fits without
            // being clipped. Halo, disc and ring must stay in this order, or a later fill would
            // cover the ring.
            const double halo = ProgressM::stepperNodeRowHeight;
            Shape::circle().fill(painter, QRectF(circle.center() - QPointF(halo / 2, halo / 2), QSizeF(halo, halo)),
                                 Mac::accentSoft.resolve(this));
            Shape::circle().fill(painter, circle, Mac::surfaceSolid.resolve(this));
            Shape::circle().strokeInside(painter, circle, Mac::accent.resolve(this), ProgressM::stepperNodeBorderWidth);
            break;
        }
        case VornProgressStatus::pending:
            // The disc is filled before it is outlined, otherwise the connector would show through
            // the ring.
            Shape::circle().fill(painter, circle, Mac::background.resolve(this));
            Shape::circle().strokeInside(painter, circle, Mac::faint.resolve(this), ProgressM::stepperNodeBorderWidth);
            break;
        }
    }

private:
    VornProgressStatus status_;
    bool first_, last_;
};

// One step's column, exposed as a single accessible element. The spoken text already joins label,
// status and duration, so the children are reported as hidden to keep them from being read a
// second time.
class StepperStep final : public QWidget, public Platform::ViewKit::AccessibleControl {
public:
    StepperStep(const VornProgressStep& step, QString duration, bool first, bool last)
        : spoken_(VornProgressStyle::spokenStep(step, duration))
    {
        setObjectName(QStringLiteral("progress.stepper.step"));
        install();
        setMinimumWidth(static_cast<int>(ProgressM::stepperStepMinWidth));
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(static_cast<int>(ProgressM::stepperStepGap));
        node_ = new StepperNodeRow(step.status, first, last);
        column->addWidget(node_);
        QFont labelFont = VornDocFonts::systemFont(ProgressM::stepperLabelSize,
                                                   step.status == VornProgressStatus::active ? QFont::Bold : QFont::DemiBold);
        // Absolute spacing is a length, so the tracking factor is scaled by the font size: 10.5 *
        // 0.02 = 0.21.
        labelFont.setLetterSpacing(QFont::AbsoluteSpacing, ProgressM::stepperLabelSize * ProgressM::stepperLabelTracking);
        const VornChromeColorStyle labelInk = step.status == VornProgressStatus::done     ? Mac::muted
                                              : step.status == VornProgressStatus::active ? Mac::accent
                                                                                          : Mac::faint;
        auto* label = new VornDocFittingText(step.label, {labelFont, stepperInk(labelInk), 1, Qt::AlignHCenter});
        label->setObjectName(QStringLiteral("progress.stepper.label"));
        column->addWidget(label);
        if (!duration.isEmpty()) {
            auto* time = new VornDocFittingText(duration, {VornDocFonts::systemFont(ProgressM::stepperDurationSize, QFont::Medium),
                                                           stepperInk(Mac::faint), 1, Qt::AlignHCenter});
            time->setObjectName(QStringLiteral("progress.stepper.duration"));
            column->addWidget(time);
        }
        // Spare height collects below the texts, which keeps the node row at the top and level
        // with its neighbours whether or not a duration is present.
        column->addStretch(1);
    }
    StepperNodeRow* nodeRow() const { return node_; }
    QAccessible::Role accessibleRole() const override { return QAccessible::StaticText; }
    QString accessibleLabel() const override { return spoken_; }
    bool accessibleChildrenHidden() const override { return true; }

private:
    QString spoken_;
    StepperNodeRow* node_;
};

} // namespace

VornProgressStageStepper::VornProgressStageStepper(QList<VornProgressStep> steps, QStringList durations, QString accessibilityLabel,
                                                   QWidget* parent)
    : QWidget(parent), steps_(std::move(steps)), accessibilityLabel_(std::move(accessibilityLabel))
{
    setObjectName(QStringLiteral("progress.stepper"));
    install();
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, static_cast<int>(ProgressM::stepperMarginTop), 0, static_cast<int>(ProgressM::stepperMarginBottom));
    scroll_ = new QScrollArea;
    scroll_->setObjectName(QStringLiteral("progress.stepper.scroll"));
    scroll_->setFrameShape(QFrame::NoFrame);
    scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The row grows to fill a wide viewport but cannot shrink below its steps' minimum widths:
    // five steps need 5 * 74 = 370, and a narrower viewport scrolls.
    scroll_->setWidgetResizable(true);
    scroll_->viewport()->setAutoFillBackground(false);
    row_ = new QWidget;
    row_->setAutoFillBackground(false);
    auto* steps_row = new QHBoxLayout(row_);
    steps_row->setContentsMargins(0, 0, 0, static_cast<int>(ProgressM::stepperPaddingBottom));
    // With no gap between columns the connector halves of neighbouring steps meet and read as one
    // line.
    steps_row->setSpacing(0);
    // Reads the member because the parameter was moved from in the initialiser list. An empty list
    // adds no columns.
    for (qsizetype i = 0; i < steps_.size(); ++i)
        steps_row->addWidget(new StepperStep(steps_[i], duration(durations, i), i == 0, i == steps_.size() - 1), 1, Qt::AlignTop);
    scroll_->setWidget(row_);
    // The height comes from the finished row, so this has to follow the loop that fills it.
    scroll_->setFixedHeight(row_->sizeHint().height());
    outer->addWidget(scroll_);
    repaintOnSchemeChange(this);
}

// A list shorter than the steps leaves the later steps without a duration, and surplus entries are
// ignored. The index must not be negative.
QString VornProgressStageStepper::duration(const QStringList& durations, qsizetype index)
{
    return index < durations.size() ? durations[index] : QString();
}

// Relies on the object name set in the StepperStep constructor and on the row's child order, which
// is the order the steps were added in.
QList<QWidget*> VornProgressStageStepper::stepViews() const
{
    QList<QWidget*> views;
    for (QWidget* child : row_->findChildren<QWidget*>(QStringLiteral("progress.stepper.step"), Qt::FindDirectChildrenOnly)) views << child;
    return views;
}

QRectF VornProgressStageStepper::connectorIn(int index) const
{
    // An index out of range, negative included, yields null from value() and so an empty
    // rectangle. The cast holds because the name searched for is given to StepperStep alone.
    const auto* step = static_cast<StepperStep*>(stepViews().value(index));
    if (!step) return {};
    const QRectF local = step->nodeRow()->connector();
    if (local.isEmpty()) return {};
    // The mapping passes through the scrolled row, so the result moves as the stepper scrolls.
    return local.translated(step->nodeRow()->mapTo(this, QPoint(0, 0)));
}

QRectF VornProgressStageStepper::nodeIn(int index) const
{
    const auto* step = static_cast<StepperStep*>(stepViews().value(index));
    if (!step) return {};
    return step->nodeRow()->node().translated(step->nodeRow()->mapTo(this, QPoint(0, 0)));
}

} // namespace VornDocKit

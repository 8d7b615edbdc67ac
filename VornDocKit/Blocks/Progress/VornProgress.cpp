/*
 * Draws progress by resolving the props and the reading style into a VornProgressStyle, then
 * building one child widget, the arm, to match it. New props or a changed reading style replace
 * that child whole. The card measures its text and rows once when built and reuses those numbers
 * on every paint, while it reads its colours from the environment at paint time. The bar getters
 * ask the current arm and give zero or empty answers when it isn't a bar card.
 */
#include "VornDocKit/Blocks/Progress/VornProgress.h"

#include "Platform/ViewKit/Environment.h"
#include "Platform/ViewKit/Shapes.h"
#include "VornDocKit/Blocks/Progress/VornProgressStageStepper.h"
#include "VornDocKit/Primitives/VornDocAccessibleGroup.h"
#include "VornDocKit/Primitives/VornDocChromeEmptyState.h"
#include "VornDocKit/Primitives/VornDocColorWord.h"
#include "VornDocKit/Primitives/VornDocInk.h"
#include "Platform/ViewKit/Symbols.h"
#include "VornDocKit/Primitives/VornDocKeptLabel.h"
#include "VornDocKit/VornDocTypography.h"

#include <QPainter>
#include <QVBoxLayout>

#include <vector>

namespace VornDocKit {

namespace ProgressM = VornProgressMetrics;
using Platform::ViewKit::Shape;

namespace {

QColor statusTint(VornProgressStatus status, const VornDocEnvironment& environment)
{
    switch (status) {
    case VornProgressStatus::done: return VornDocColorWords::color(VornDocColorWord::green, environment.scheme());
    case VornProgressStatus::active: return environment.vornTheme.accent;
    case VornProgressStatus::pending: return inkColor(Ink::secondary, environment);
    }
    return {};
}

QFont stepFont(VornProgressStatus status)
{
    return VornProgressStatuses::isEmphasised(status) ? textStyleFont(TextStyle::subheadline, QFont::DemiBold)
                                                      : textStyleFont(TextStyle::subheadline);
}

int stepIconSide()
{
    // pixelSize() is -1 for a font sized in points, so a fixed 17 stands in then. A 13 pixel font
    // gives 15.
    const QFont regular = textStyleFont(TextStyle::subheadline);
    return regular.pixelSize() > 0 ? regular.pixelSize() + 2 : 17;
}

// The card the bar or the step list lies on, drawn whole by itself: the chrome's card fill in the theme's
// card radius, then the track and its caption, or one row per step (its status symbol and label). Read
// as one element with the progress's spoken label. Its height does not depend on its width.
class ProgressCard final : public VornDocAccessibleGroup {
public:
    explicit ProgressCard(const VornProgressStyle& style)
        : VornDocAccessibleGroup(Reading::combined), bar_(style.arm.kind == VornProgressArm::Case::bar),
          fraction_(style.fraction.value_or(0)), caption_(style.caption.value_or(QString())), steps_(style.steps)
    {
        setObjectName(bar_ ? QStringLiteral("progress.bar") : QStringLiteral("progress.steps"));
        setAccessibleLabel(style.accessibilityLabel);
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
        const int padding = static_cast<int>(ProgressM::padding);
        // y walks down the card as content is placed, and where it ends, plus the bottom padding,
        // becomes height_. The card has no way to measure again, so other text needs a new card.
        int y = padding;
        // Shaped once here: measuring and every paint draw these same lines.
        if (bar_) {
            captionText_ = VornDocKeptLabel({caption_, VornDocTypography::meta()});
            captionHeight_ = captionText_.sizeHint().height();
            y += static_cast<int>(ProgressM::trackHeight + ProgressM::captionSpacing) + captionHeight_;
        } else {
            const int side = stepIconSide();
            for (qsizetype i = 0; i < steps_.size(); ++i) {
                if (i > 0) y += static_cast<int>(ProgressM::rowSpacing);
                // The reference is good only within this pass, as the next emplace_back may move
                // the labels.
                const VornDocKeptLabel& label = labels_.emplace_back(VornDocLabelText{steps_[i].label, stepFont(steps_[i].status)});
                const int labelH = label.sizeHint().height();
                // The row takes the taller of icon and label, and painting centres both in it: a
                // side of 17 beside a label of 20 makes a row of 20, with the icon 1 down.
                const int row = std::max(side, labelH);
                // These lists run parallel to steps_ and labels_. paintEvent reads them by the
                // same index, so each step must add exactly one entry to each.
                rowTops_ << y;
                rowHeights_ << row;
                labelHeights_ << labelH;
                y += row;
            }
        }
        height_ = y + padding;
        repaintOnSchemeChange(this);
    }

    QRect trackRect() const
    {
        // The null rectangle marks a step card, and barOf relies on it. Width alone can't make a
        // bar's track null, since isNull() needs both sides to be zero.
        if (!bar_) return {};
        const int padding = static_cast<int>(ProgressM::padding);
        return {padding, padding, std::max(0, width() - 2 * padding), static_cast<int>(ProgressM::trackHeight)};
    }
    // A fraction of 0.42 on a track 200 wide fills 84.
    double fillWidth() const { return fraction_ * trackRect().width(); }
    const QString& caption() const { return caption_; }

    QSize sizeHint() const override
    {
        const int padding = static_cast<int>(ProgressM::padding);
        int widest = 0;
        if (bar_) widest = QFontMetrics(VornDocTypography::meta()).horizontalAdvance(caption_);
        for (qsizetype i = 0; i < steps_.size(); ++i)
            widest = std::max(widest, stepIconSide() + static_cast<int>(ProgressM::spacing) + QFontMetrics(stepFont(steps_[i].status)).horizontalAdvance(steps_[i].label));
        return {widest + 2 * padding, height_};
    }
    // The text's width is left out, so a long label or caption doesn't keep a layout from going
    // narrower. The height stays whole.
    QSize minimumSizeHint() const override { return {2 * static_cast<int>(ProgressM::padding), height_}; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const VornDocEnvironment environment = VornDocEnvironment::of(this);
        Shape::rounded(environment.vornTheme.radiusCard)
            .fill(painter, QRectF(rect()), VornChromeColorStyle{VornChromeColorStyle::Source::of(VornChromeRole::docCard)}.resolve(environment));
        const int padding = static_cast<int>(ProgressM::padding);
        const int inner = std::max(0, width() - 2 * padding);
        if (bar_) {
            const QRect track = trackRect();
            // The track is the primary ink thinned to trackAlpha. It is painted first so that the
            // accent fill lies over it.
            QColor ground = inkColor(Ink::primary, environment);
            ground.setAlphaF(static_cast<float>(ProgressM::trackAlpha));
            const Shape shape = Shape::rounded(ProgressM::trackCornerRadius);
            shape.fill(painter, QRectF(track), ground);
            if (fillWidth() > 0) shape.fill(painter, QRectF(track.left(), track.top(), fillWidth(), track.height()), environment.vornTheme.accent);
            // QRect::bottom() is top plus height minus one, so the 1 brings back the true lower
            // edge before the gap is added.
            const QRect caption(padding, track.bottom() + 1 + static_cast<int>(ProgressM::captionSpacing), inner, captionHeight_);
            captionText_.paint(painter, caption, inkColor(Ink::secondary, environment));
            return;
        }
        const int side = stepIconSide();
        const int labelLeft = padding + side + static_cast<int>(ProgressM::spacing);
        for (qsizetype i = 0; i < steps_.size(); ++i) {
            const VornProgressStep& step = steps_[i];
            const int top = rowTops_[i], row = rowHeights_[i];
            Platform::ViewKit::Symbols::draw(painter, QRectF(padding, top + (row - side) / 2, side, side), VornProgressStatuses::icon(step.status),
                                             statusTint(step.status, environment));
            const int labelH = labelHeights_[i];
            // The label gets what is left between its start and the right padding. The max keeps
            // that from going negative on a very narrow card.
            labels_[size_t(i)].paint(painter, QRect(labelLeft, top + (row - labelH) / 2, std::max(0, padding + inner - labelLeft), labelH),
                                     inkColor(VornProgressStatuses::isMuted(step.status) ? Ink::secondary : Ink::primary, environment));
        }
    }

private:
    bool bar_;
    double fraction_;
    QString caption_;
    QList<VornProgressStep> steps_;
    QList<int> rowTops_, rowHeights_, labelHeights_;
    VornDocKeptLabel captionText_;
    std::vector<VornDocKeptLabel> labels_;
    int captionHeight_ = 0;
    int height_ = 0;
};

// The bar card `arm` is, or none.
const ProgressCard* barOf(const QWidget* arm)
{
    // A placard, the stage stepper and a null arm all fail the cast. A step card passes it and is
    // then dropped because its track is null.
    const auto* card = dynamic_cast<const ProgressCard*>(arm);
    return card && !card->trackRect().isNull() ? card : nullptr;
}

QWidget* placard(const VornProgressStyle& style)
{
    // Made without a parent; refresh() gives it one by adding it to the layout.
    auto* holder = new VornDocAccessibleGroup(VornDocAccessibleGroup::Reading::combined);
    holder->setObjectName(QStringLiteral("progress.placard"));
    holder->setAccessibleLabel(style.accessibilityLabel);
    auto* layout = new QVBoxLayout(holder);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new VornDocChromeEmptyState(VornProgressStyle::glyph(), style.label, style.detail));
    return holder;
}

} // namespace

VornProgress::VornProgress(Props props, QWidget* parent) : QWidget(parent), props_(std::move(props))
{
    setObjectName(QStringLiteral("progress"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // Must come before refresh(), which reads drawnFor_ through style().
    drawnFor_ = VornDocEnvironment::of(this).readingStyle;
    refresh();
}

void VornProgress::setProps(Props props)
{
    // Equal props keep the present arm. Any difference deletes it and builds another, so don't
    // hold a pointer from armView() across this call.
    if (props == props_) return;
    props_ = std::move(props);
    refresh();
}

VornProgressStyle VornProgress::style() const
{
    // Resolved afresh on each call, for the reading style last drawn rather than the one the
    // environment has now, so it agrees with the arm on show.
    return VornProgressStyle::resolve(props_.source, props_.steps, props_.value, props_.max, props_.durations, drawnFor_);
}

double VornProgress::barFillWidth() const
{
    const ProgressCard* card = barOf(arm_);
    return card ? card->fillWidth() : 0;
}

double VornProgress::barTrackWidth() const { return barTrackRect().width(); }

QRect VornProgress::barTrackRect() const
{
    const ProgressCard* card = barOf(arm_);
    // The track is in the arm's own coordinates, so it is shifted by where the arm's origin lies
    // in this view.
    return card ? card->trackRect().translated(arm_->mapTo(this, QPoint())) : QRect();
}

QString VornProgress::barCaption() const
{
    const ProgressCard* card = barOf(arm_);
    return card ? card->caption() : QString();
}

void VornProgress::refresh()
{
    const VornProgressStyle resolved = style();
    // Deleting the widget also takes it out of the layout and out of this parent, so the old arm
    // doesn't stay beside the new one. On the first call arm_ is null, which delete allows.
    delete arm_;
    switch (resolved.arm.kind) {
    case VornProgressArm::Case::bar:
    // Both kinds share one card class, which looks at arm.kind itself to choose between the track
    // and the rows.
    case VornProgressArm::Case::stepper: arm_ = new ProgressCard(resolved); break;
    case VornProgressArm::Case::placard: arm_ = placard(resolved); break;
    case VornProgressArm::Case::macStepper:
        arm_ = new VornProgressStageStepper(resolved.steps, resolved.arm.durations, resolved.accessibilityLabel);
        break;
    }
    layout()->addWidget(arm_);
    followScheme(this);
    applyScheme(this);
    updateGeometry();
}

bool VornProgress::event(QEvent* event)
{
    // A view built before it was placed learns its environment when it gets its parent.
    if (event->type() == Platform::ViewKit::Environment::changeEventType() || event->type() == QEvent::ParentChange) {
        const VornDocReadingStyle now = VornDocEnvironment::of(this).readingStyle;
        // Comparing first keeps the arm through environment changes that leave the reading style
        // alone. ProgressCard needs no rebuild for new colours, as it looks them up when it
        // paints.
        if (now != drawnFor_) {
            drawnFor_ = now;
            refresh();
        }
    }
    // Passed on in every case, so QWidget still does its own handling of the events looked at
    // above.
    return QWidget::event(event);
}

} // namespace VornDocKit

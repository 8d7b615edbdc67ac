#include "VornDocKit/Blocks/Progress/VornProgress.h"

#include "Platform/ViewKit/Environment.h"
#include "Platform/ViewKit/Shapes.h"
#include "VornDocKit/Blocks/Progress/VornProgressStageStepper.h"
#include "VornDocKit/Primitives/VornDocAccessibleGroup.h"
#include "VornDocKit/Primitives/VornDocChromeEmptyState.h"
#include "VornDocKit/Primitives/VornDocColorWord.h"
#include "VornDocKit/Primitives/VornDocInk.h"
#include "VornDocKit/Primitives/VornDocSymbolMark.h"
#include "VornDocKit/VornDocTypography.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace VornDocKit {

namespace ProgressM = VornProgressMetrics;
using Platform::ViewKit::Shape;

namespace {

// The card the bar and the step list lie on: the chrome's card fill in the theme's card radius, read as
// one element with the progress's spoken label.
class ProgressCard final : public VornDocAccessibleGroup {
public:
    ProgressCard() : VornDocAccessibleGroup(Reading::combined) {}

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const VornDocEnvironment environment = VornDocEnvironment::of(this);
        Shape::rounded(environment.vornTheme.radiusCard)
            .fill(painter, QRectF(rect()), VornChromeColorStyle{VornChromeColorStyle::Source::of(VornChromeRole::docCard)}.resolve(environment));
    }
};

class ProgressTrack final : public QWidget {
public:
    explicit ProgressTrack(double fraction) : fraction_(fraction)
    {
        setObjectName(QStringLiteral("progress.track"));
        setFixedHeight(static_cast<int>(ProgressM::trackHeight));
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        repaintOnSchemeChange(this);
    }
    double fillWidth() const { return fraction_ * width(); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const VornDocEnvironment environment = VornDocEnvironment::of(this);
        QColor track = inkColor(Ink::primary, environment);
        track.setAlphaF(static_cast<float>(ProgressM::trackAlpha));
        const Shape shape = Shape::rounded(ProgressM::trackCornerRadius);
        shape.fill(painter, QRectF(rect()), track);
        if (fillWidth() > 0) shape.fill(painter, QRectF(0, 0, fillWidth(), height()), environment.vornTheme.accent);
    }

private:
    double fraction_;
};

QColor statusTint(VornProgressStatus status, const VornDocEnvironment& environment)
{
    switch (status) {
    case VornProgressStatus::done: return VornDocColorWords::color(VornDocColorWord::green, environment.scheme());
    case VornProgressStatus::active: return environment.vornTheme.accent;
    case VornProgressStatus::pending: return inkColor(Ink::secondary, environment);
    }
    return {};
}

QWidget* barCard(const VornProgressStyle& style)
{
    auto* card = new ProgressCard;
    card->setObjectName(QStringLiteral("progress.bar"));
    card->setAccessibleLabel(style.accessibilityLabel);
    auto* column = new QVBoxLayout(card);
    const int padding = static_cast<int>(ProgressM::padding);
    column->setContentsMargins(padding, padding, padding, padding);
    column->setSpacing(static_cast<int>(ProgressM::captionSpacing));
    column->addWidget(new ProgressTrack(*style.fraction));
    auto* caption = new QLabel(*style.caption);
    caption->setObjectName(QStringLiteral("progress.caption"));
    caption->setTextFormat(Qt::PlainText);
    caption->setFont(VornDocTypography::meta());
    setInk(caption, Ink::secondary);
    column->addWidget(caption);
    return card;
}

QWidget* stepListCard(const VornProgressStyle& style)
{
    auto* card = new ProgressCard;
    card->setObjectName(QStringLiteral("progress.steps"));
    card->setAccessibleLabel(style.accessibilityLabel);
    auto* column = new QVBoxLayout(card);
    const int padding = static_cast<int>(ProgressM::padding);
    column->setContentsMargins(padding, padding, padding, padding);
    column->setSpacing(static_cast<int>(ProgressM::rowSpacing));
    const QFont regular = textStyleFont(TextStyle::subheadline);
    for (const VornProgressStep& step : style.steps) {
        auto* row = new QHBoxLayout;
        row->setSpacing(static_cast<int>(ProgressM::spacing));
        const VornProgressStatus status = step.status;
        auto* icon = new VornDocSymbolMark(VornProgressStatuses::icon(status), regular.pixelSize() > 0 ? regular.pixelSize() + 2 : 17,
                                           [status](const QWidget* mark) { return statusTint(status, VornDocEnvironment::of(mark)); });
        icon->setObjectName(QStringLiteral("progress.step.icon"));
        row->addWidget(icon, 0, Qt::AlignVCenter);
        auto* label = new QLabel(step.label);
        label->setObjectName(QStringLiteral("progress.step.label"));
        label->setTextFormat(Qt::PlainText);
        label->setFont(VornProgressStatuses::isEmphasised(status) ? textStyleFont(TextStyle::subheadline, QFont::DemiBold) : regular);
        setInk(label, VornProgressStatuses::isMuted(status) ? Ink::secondary : Ink::primary);
        row->addWidget(label, 1, Qt::AlignVCenter);
        column->addLayout(row);
    }
    return card;
}

QWidget* placard(const VornProgressStyle& style)
{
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
    drawnFor_ = VornDocEnvironment::of(this).readingStyle;
    refresh();
}

void VornProgress::setProps(Props props)
{
    if (props == props_) return;
    props_ = std::move(props);
    refresh();
}

VornProgressStyle VornProgress::style() const
{
    return VornProgressStyle::resolve(props_.source, props_.steps, props_.value, props_.max, props_.durations, drawnFor_);
}

double VornProgress::barFillWidth() const
{
    const auto* track = arm_ ? arm_->findChild<ProgressTrack*>() : nullptr;
    return track ? track->fillWidth() : 0;
}

double VornProgress::barTrackWidth() const
{
    const auto* track = arm_ ? arm_->findChild<ProgressTrack*>() : nullptr;
    return track ? track->width() : 0;
}

void VornProgress::refresh()
{
    const VornProgressStyle resolved = style();
    delete arm_;
    switch (resolved.arm.kind) {
    case VornProgressArm::Case::bar: arm_ = barCard(resolved); break;
    case VornProgressArm::Case::stepper: arm_ = stepListCard(resolved); break;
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
        if (now != drawnFor_) {
            drawnFor_ = now;
            refresh();
        }
    }
    return QWidget::event(event);
}

} // namespace VornDocKit

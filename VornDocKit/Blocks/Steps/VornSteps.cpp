#include "VornDocKit/Blocks/Steps/VornSteps.h"
#include "VornDocKit/Primitives/VornDocWrappedLabel.h"

#include "Platform/ViewKit/Shapes.h"
#include "VornDocKit/Blocks/Markdown/VornDocProseText.h"
#include "VornDocKit/Primitives/VornDocInk.h"
#include "VornDocKit/SystemChrome.h"
#include "VornDocKit/VornDocEnvironment.h"
#include "VornDocKit/VornDocTypography.h"

#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace VornDocKit {

namespace StepsM = VornStepsMetrics;
using Platform::ViewKit::Shape;

namespace {

// The badge with its number and, under it, the connector down to the next row's badge: the column
// takes the row's whole height, which the text column's bottom padding extends to the next badge.
class StepBadge final : public QWidget {
public:
    StepBadge(int number, bool connector) : number_(number), connector_(connector)
    {
        setObjectName(QStringLiteral("steps.badge"));
        setFixedWidth(static_cast<int>(StepsM::badgeSize));
        setMinimumHeight(static_cast<int>(StepsM::badgeSize));
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
        repaintOnSchemeChange(this);
    }
    QRectF circle() const { return {0, 0, StepsM::badgeSize, StepsM::badgeSize}; }
    QRectF connector() const
    {
        if (!connector_) return {};
        return {(StepsM::badgeSize - StepsM::connectorWidth) / 2, StepsM::badgeSize, StepsM::connectorWidth,
                std::max(0.0, height() - StepsM::badgeSize)};
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QColor accent = SystemChrome::accent(VornDocEnvironment::of(this).scheme());
        Shape::circle().fill(painter, circle(), accent);
        painter.setFont(textStyleFont(TextStyle::footnote, QFont::Bold));
        painter.setPen(Qt::white);
        painter.drawText(circle(), Qt::AlignCenter, QString::number(number_));
        if (connector_) {
            QColor line = accent;
            line.setAlphaF(static_cast<float>(StepsM::connectorAlpha));
            painter.fillRect(connector(), line);
        }
    }

private:
    int number_;
    bool connector_;
};

} // namespace

VornStepRow::VornStepRow(VornStep step, VornStepsStyle style, QWidget* parent)
    : QWidget(parent), step_(std::move(step)), style_(style)
{
    setObjectName(QStringLiteral("steps.row"));
    install();
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(static_cast<int>(StepsM::columnSpacing));
    badge_ = new StepBadge(style_.number, style_.showsConnector);
    row->addWidget(badge_);

    auto* column = new QVBoxLayout;
    column->setSpacing(static_cast<int>(StepsM::textSpacing));
    column->setContentsMargins(0, 0, 0, static_cast<int>(style_.bottomPadding));
    auto* head = new QHBoxLayout;
    head->setSpacing(static_cast<int>(StepsM::titleTimeSpacing));
    title_ = new VornDocWrappedLabel(step_.title);
    title_->setObjectName(QStringLiteral("steps.title"));
    title_->setFont(textStyleFont(TextStyle::headline));
    setInk(title_, Ink::primary);
    head->addWidget(title_, 1, Qt::AlignTop);
    if (style_.showsTime && step_.time) {
        time_ = new QLabel(*step_.time);
        time_->setObjectName(QStringLiteral("steps.time"));
        time_->setTextFormat(Qt::PlainText);
        time_->setFont(VornDocTypography::meta());
        setInk(time_, Ink::secondary);
        // On the title's first baseline: the smaller face sits lower by the difference of the ascents.
        const int drop = static_cast<int>(std::round(QFontMetricsF(title_->font()).ascent() - QFontMetricsF(time_->font()).ascent()));
        time_->setContentsMargins(0, std::max(0, drop), 0, 0);
        head->insertWidget(1, time_, 0, Qt::AlignTop);
        head->setStretch(0, 0);
        head->addStretch(1);
    }
    column->addLayout(head);
    body_ = new VornDocProseText(VornSteps::attributed(step_.text),
                                 {VornDocTypography::body(), VornDocProseText::Ink::secondary, VornDocTypography::bodyLineSpacing, true},
                                 this);
    body_->setObjectName(QStringLiteral("steps.body"));
    column->addWidget(body_);
    row->addLayout(column, 1);
}

bool VornStepRow::showsTime(const std::optional<QString>& time) { return time && !time->isEmpty(); }

QRectF VornStepRow::badgeRect() const { return static_cast<StepBadge*>(badge_)->circle().translated(badge_->pos()); }

QRectF VornStepRow::connectorRect() const
{
    const QRectF line = static_cast<StepBadge*>(badge_)->connector();
    return line.isNull() ? QRectF() : line.translated(badge_->pos());
}

QString VornStepRow::accessibleLabel() const
{
    QStringList parts{QString::number(style_.number), step_.title};
    if (time_) parts << *step_.time;
    parts << body_->plainText();
    parts.removeAll(QString());
    return parts.join(QStringLiteral(", "));
}

VornSteps::VornSteps(Props props, QWidget* parent) : QWidget(parent), steps_(std::move(props.steps))
{
    setObjectName(QStringLiteral("steps"));
    column_ = new QVBoxLayout(this);
    column_->setContentsMargins(0, 0, 0, 0);
    column_->setSpacing(0);
    refresh();
    followScheme(this);
}

void VornSteps::setProps(Props props)
{
    if (props.steps == steps_) return;
    steps_ = std::move(props.steps);
    refresh();
}

VornDocAttributedText VornSteps::attributed(const QString& text) { return VornDocProseText::reflowedInline(text); }

QList<VornStepRow*> VornSteps::rows() const { return findChildren<VornStepRow*>(Qt::FindDirectChildrenOnly); }

void VornSteps::refresh()
{
    for (VornStepRow* row : rows()) delete row;
    const int count = static_cast<int>(steps_.size());
    // Rows are placed by position: equal titles draw twice.
    for (int i = 0; i < count; ++i)
        column_->addWidget(new VornStepRow(steps_[i], VornStepsStyle::resolve(i, count, VornStepRow::showsTime(steps_[i].time)), this));
    applyScheme(this);
}

} // namespace VornDocKit

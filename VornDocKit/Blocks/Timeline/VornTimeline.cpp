#include "VornDocKit/Blocks/Timeline/VornTimeline.h"
#include "VornDocKit/Primitives/VornDocWrappedLabel.h"

#include "Platform/ViewKit/AccessibleControl.h"
#include "Platform/ViewKit/Shapes.h"
#include "VornDocKit/Primitives/VornDocAccessibleGroup.h"
#include "VornDocKit/Primitives/VornDocChromeEmptyState.h"
#include "VornDocKit/Primitives/VornDocColorWord.h"
#include "VornDocKit/Primitives/VornDocFittingText.h"
#include "VornDocKit/Primitives/VornDocInk.h"
#include "VornDocKit/VornDocEnvironment.h"
#include "VornDocKit/VornDocTypography.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace VornDocKit {

namespace TimelineM = VornTimelineMetrics;
using Platform::ViewKit::Shape;

namespace {

// The dot on the rail, and the rail on down to the next row's dot (clear on the last row).
class TimelineRail final : public QWidget {
public:
    explicit TimelineRail(bool last) : last_(last)
    {
        setObjectName(QStringLiteral("timeline.rail"));
        setFixedWidth(static_cast<int>(TimelineM::dotSize));
        setMinimumHeight(static_cast<int>(TimelineM::dotTopPadding + TimelineM::dotSize));
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
        repaintOnSchemeChange(this);
    }
    QRectF dot() const { return {0, TimelineM::dotTopPadding, TimelineM::dotSize, TimelineM::dotSize}; }
    QRectF rail() const
    {
        if (last_) return {};
        const double top = TimelineM::dotTopPadding + TimelineM::dotSize;
        return {(TimelineM::dotSize - TimelineM::railWidth) / 2, top, TimelineM::railWidth, std::max(0.0, height() - top)};
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const VornDocEnvironment environment = VornDocEnvironment::of(this);
        Shape::circle().fill(painter, dot(), environment.vornTheme.accent);
        if (!last_) painter.fillRect(rail(), vornSeparator.resolve(environment));
    }

private:
    bool last_;
};

class TimelineEntryRow final : public QWidget, public Platform::ViewKit::AccessibleControl {
public:
    explicit TimelineEntryRow(const VornTimelineRow& row) : spoken_(row.accessibilityLabel)
    {
        setObjectName(QStringLiteral("timeline.row"));
        install();
        auto* layout = new QHBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(static_cast<int>(TimelineM::columnSpacing));
        QFont whenFont = VornDocTypography::meta();
        auto* when = new VornDocFittingText(row.when.value_or(QString()),
                                            {whenFont, [](const QWidget* text) { return inkColor(Ink::secondary, VornDocEnvironment::of(text)); },
                                             1, Qt::AlignRight});
        when->setObjectName(QStringLiteral("timeline.when"));
        when->setFixedWidth(static_cast<int>(TimelineM::whenWidth));
        when->setContentsMargins(0, 1, 0, 0);
        auto* whenColumn = new QVBoxLayout;
        whenColumn->setContentsMargins(0, 1, 0, 0);
        whenColumn->addWidget(when);
        whenColumn->addStretch(1);
        layout->addLayout(whenColumn);
        rail_ = new TimelineRail(row.isLast);
        layout->addWidget(rail_);
        auto* label = new VornDocWrappedLabel(row.label);
        label->setObjectName(QStringLiteral("timeline.label"));
        label->setFont(VornDocTypography::body());
        label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        setInk(label, Ink::primary);
        label->setContentsMargins(0, 0, 0, row.isLast ? 0 : static_cast<int>(TimelineM::rowSpacing));
        layout->addWidget(label, 1);
    }
    TimelineRail* rail() const { return rail_; }
    QAccessible::Role accessibleRole() const override { return QAccessible::StaticText; }
    QString accessibleLabel() const override { return spoken_; }
    bool accessibleChildrenHidden() const override { return true; }

private:
    QString spoken_;
    TimelineRail* rail_;
};

class HeaderLabel final : public QLabel, public Platform::ViewKit::AccessibleControl {
public:
    explicit HeaderLabel(const QString& text) : QLabel(text)
    {
        install();
        setTextFormat(Qt::PlainText);
    }
    QAccessible::Role accessibleRole() const override { return QAccessible::Heading; }
    QString accessibleLabel() const override { return text(); }
};

} // namespace

VornTimeline::VornTimeline(Props props, QWidget* parent) : QWidget(parent), props_(std::move(props))
{
    setObjectName(QStringLiteral("timeline"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    refresh();
    followScheme(this);
    repaintOnSchemeChange(this);
}

void VornTimeline::setProps(Props props)
{
    if (props == props_) return;
    props_ = std::move(props);
    refresh();
}

QList<QWidget*> VornTimeline::entryRows() const
{
    QList<QWidget*> rows;
    for (QWidget* row : findChildren<QWidget*>(QStringLiteral("timeline.row"))) rows << row;
    return rows;
}

QRectF VornTimeline::dotIn(int index) const
{
    const auto* row = static_cast<TimelineEntryRow*>(entryRows().value(index));
    return row ? row->rail()->dot().translated(row->rail()->mapTo(this, QPoint())) : QRectF();
}

QRectF VornTimeline::railIn(int index) const
{
    const auto* row = static_cast<TimelineEntryRow*>(entryRows().value(index));
    if (!row || row->rail()->rail().isNull()) return {};
    return row->rail()->rail().translated(row->rail()->mapTo(this, QPoint()));
}

void VornTimeline::refresh()
{
    delete content_;
    const VornTimelineStyle resolved = style();
    if (resolved.isEmpty) {
        content_ = new VornDocChromeEmptyState(VornTimelineStyle::headSymbol(), resolved.title.value_or(VornTimelineStyle::fallbackTitle()),
                                               VornTimelineStyle::emptyDetail());
        content_->setObjectName(QStringLiteral("timeline.placard"));
    } else {
        auto* card = new VornDocAccessibleGroup(VornDocAccessibleGroup::Reading::container);
        card->setObjectName(QStringLiteral("timeline.card"));
        auto* column = new QVBoxLayout(card);
        const int padding = static_cast<int>(TimelineM::padding);
        column->setContentsMargins(padding, padding, padding, padding);
        column->setSpacing(static_cast<int>(TimelineM::spacing));
        if (resolved.title) {
            auto* title = new HeaderLabel(*resolved.title);
            title->setObjectName(QStringLiteral("timeline.title"));
            QFont font = VornDocTypography::body();
            font.setWeight(QFont::DemiBold);
            title->setFont(font);
            setInk(title, Ink::primary);
            column->addWidget(title);
        }
        auto* rows = new QVBoxLayout;
        rows->setSpacing(0);
        for (const VornTimelineRow& row : resolved.rows) {
            if (row.groupHead) {
                auto* head = new HeaderLabel(row.groupHead->toUpper());
                head->setObjectName(QStringLiteral("timeline.group"));
                QFont font = VornDocTypography::meta();
                font.setWeight(QFont::DemiBold);
                head->setFont(font);
                setInk(head, Ink::secondary);
                head->setContentsMargins(0, row.index == 0 ? 0 : static_cast<int>(TimelineM::groupTopPadding), 0,
                                         static_cast<int>(TimelineM::groupBottomPadding));
                rows->addWidget(head);
            }
            rows->addWidget(new TimelineEntryRow(row));
        }
        column->addLayout(rows);
        content_ = card;
    }
    layout()->addWidget(content_);
    applyScheme(this);
    update();
}

void VornTimeline::paintEvent(QPaintEvent*)
{
    if (!content_ || content_->objectName() != u"timeline.card") return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const VornDocEnvironment environment = VornDocEnvironment::of(this);
    const Shape card = Shape::rounded(environment.vornTheme.radiusCard);
    const QRectF rect = QRectF(content_->geometry());
    card.fill(painter, rect, vornSecondaryBackground.resolve(environment));
    if (environment.vornTheme.borderW > 0) card.strokeInside(painter, rect, vornSeparator.resolve(environment), environment.vornTheme.borderW);
}

} // namespace VornDocKit

#include "VornDocKit/Blocks/Stats/VornStats.h"
#include "VornDocKit/Primitives/VornDocWrappedLabel.h"

#include "Platform/ViewKit/AccessibleControl.h"
#include "VornDocKit/Primitives/VornDocAdaptiveGrid.h"
#include "VornDocKit/Primitives/VornDocFittingText.h"
#include "VornDocKit/Primitives/VornDocInk.h"
#include "VornDocKit/SystemChrome.h"
#include "VornDocKit/VornCardBackground.h"
#include "VornDocKit/VornDocEnvironment.h"
#include "VornDocKit/VornDocTypography.h"

#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace VornDocKit {

namespace StatsM = VornStatsMetrics;

namespace {

// One tile: the figure over its caption on the themed card ground, read as one element.
class StatTile final : public QWidget, public Platform::ViewKit::AccessibleControl {
public:
    StatTile(const VornStatItem& item, const VornStats* stats) : item_(item)
    {
        setObjectName(QStringLiteral("stats.tile"));
        install();
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(StatsM::tilePaddingHorizontal, StatsM::tilePaddingVertical, StatsM::tilePaddingHorizontal,
                                   StatsM::tilePaddingVertical);
        column->setSpacing(static_cast<int>(StatsM::tileSpacing));
        auto* value = new VornDocFittingText(item.value,
                                             {textStyleFont(TextStyle::title, QFont::Bold),
                                              [stats, item](const QWidget*) { return stats->valueColor(item); },
                                              StatsM::valueMinimumScale, Qt::AlignHCenter});
        value->setObjectName(QStringLiteral("stats.value"));
        column->addWidget(value);
        auto* label = new VornDocWrappedLabel(item.label);
        label->setObjectName(QStringLiteral("stats.label"));
        label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
        label->setFont(textStyleFont(TextStyle::caption));
        setInk(label, Ink::secondary);
        column->addWidget(label);
    }
    QAccessible::Role accessibleRole() const override { return QAccessible::StaticText; }
    QString accessibleLabel() const override { return item_.value + QStringLiteral(", ") + item_.label; }
    bool accessibleChildrenHidden() const override { return true; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const VornDocEnvironment environment = VornDocEnvironment::of(this);
        VornCardBackground::paint(painter, QRectF(rect()),
                                  VornChromeColorStyle{VornChromeColorStyle::Source::of(VornChromeRole::docCard)}.resolve(environment),
                                  environment.vornTheme, inkColor(Ink::primary, environment));
    }

private:
    VornStatItem item_;
};

} // namespace

VornStats::VornStats(Props props, QWidget* parent) : VornDocCollapsingView(parent), items_(std::move(props.items))
{
    setObjectName(QStringLiteral("stats"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    grid_ = new VornDocAdaptiveGrid({StatsM::columnMinimum, 0, StatsM::gridSpacing, StatsM::gridSpacing, 0});
    grid_->setObjectName(QStringLiteral("stats.grid"));
    layout->addWidget(grid_);
    refresh();
    followScheme(this);
}

void VornStats::setProps(Props props)
{
    if (props.items == items_) return;
    items_ = std::move(props.items);
    refresh();
}

QColor VornStats::valueColor(const VornStatItem& item) const
{
    const VornDocEnvironment environment = VornDocEnvironment::of(this);
    if (const auto word = VornStatsStyle::word(item)) return VornDocColorWords::color(*word, environment.scheme());
    return environment.vornTheme.accent;
}

int VornStats::heightForWidth(int width) const { return items_.isEmpty() ? 0 : grid_->heightForWidth(width); }

void VornStats::refresh()
{
    // Tiles are placed by position, so two items with the same label and value both draw.
    QList<QWidget*> tiles;
    for (const VornStatItem& item : items_) tiles << new StatTile(item, this);
    grid_->setCells(tiles);
    applyScheme(this);
    followContent();
}

} // namespace VornDocKit

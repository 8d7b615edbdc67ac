#include "VornDocKit/Blocks/Volumes/VornVolumes.h"

#include "VornDocKit/Primitives/VornDocAccessibleGroup.h"
#include "VornDocKit/SystemChrome.h"
#include "VornDocKit/VornDocEnvironment.h"
#include "VornDocKit/VornDocTypography.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace VornDocKit {

namespace VolumesM = VornVolumesMetrics;

namespace {

// One volume painted on one first baseline: the name cut at its end to its column, the arrow, the mount
// cut in its middle to what is left. One widget and one spoken element per volume.
class VolumeRow final : public VornDocAccessibleGroup {
public:
    VolumeRow(VornVolumesRow row, QWidget* parent) : VornDocAccessibleGroup(Reading::combined, parent), row_(std::move(row)), geometry_(measure(row_))
    {
        setObjectName(QStringLiteral("volumes.row.%1").arg(row_.index));
        setAccessibleLabel(row_.name + QStringLiteral(", ") + row_.mount);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        setFixedHeight(int(std::ceil(geometry_.height)));
        repaintOnSchemeChange(this);
    }

    QSize sizeHint() const override
    {
        const Geometry& g = geometry_;
        return {int(std::ceil(g.mountX + g.mountWidth)), int(std::ceil(g.height))};
    }
    QSize minimumSizeHint() const override { return {int(std::ceil(geometry_.mountX)), int(std::ceil(geometry_.height))}; }

    // What is drawn now, after cutting to the row's width.
    const QString& shownName() const { return geometry_.shownName; }
    QString shownMount() const
    {
        return QFontMetricsF(VornDocTypography::bodyCode()).elidedText(row_.mount, Qt::ElideMiddle, std::max<qreal>(0, width() - geometry_.mountX));
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        const Geometry& g = geometry_;
        const auto scheme = VornDocEnvironment::of(this).scheme();
        const QColor primary = SystemChrome::palette(scheme).color(SystemChrome::primary);
        QPainter painter(this);
        painter.setFont(VornDocTypography::body());
        painter.setPen(primary);
        painter.drawText(QPointF(0, g.baseline), shownName());
        painter.setFont(VornDocTypography::meta());
        painter.setPen(SystemChrome::tertiaryForeground(scheme));
        painter.drawText(QPointF(VolumesM::nameWidth + VolumesM::columnSpacing, g.baseline), VornVolumesStyle::arrow());
        painter.setFont(VornDocTypography::bodyCode());
        painter.setPen(primary);
        painter.drawText(QPointF(g.mountX, g.baseline), shownMount());
    }

private:
    struct Geometry {
        qreal baseline, height, mountX, mountWidth;
        QString shownName;
    };
    // The fonts and the name's column are fixed, so a row is measured once.
    static Geometry measure(const VornVolumesRow& row)
    {
        const QFontMetricsF name(VornDocTypography::body()), arrow(VornDocTypography::meta()), mount(VornDocTypography::bodyCode());
        Geometry g{};
        g.baseline = std::max({name.ascent(), arrow.ascent(), mount.ascent()});
        g.height = g.baseline + std::max({name.descent(), arrow.descent(), mount.descent()});
        g.mountX = VolumesM::nameWidth + VolumesM::columnSpacing + arrow.horizontalAdvance(VornVolumesStyle::arrow()) + VolumesM::columnSpacing;
        g.mountWidth = mount.horizontalAdvance(row.mount);
        g.shownName = name.elidedText(row.name, Qt::ElideRight, VolumesM::nameWidth);
        return g;
    }

    VornVolumesRow row_;
    Geometry geometry_;
};

}  // namespace

VornVolumes::VornVolumes(Props props, QWidget* parent) : VornDocCard(Reading::labelledGroup, parent), props_(std::move(props))
{
    setObjectName(QStringLiteral("volumes"));
    setFrameLook({.cornerRadius = VolumesM::cornerRadius, .outlined = false});
    refresh();
}

VornVolumes::VornVolumes(QWidget* parent) : VornVolumes(Props{}, parent) {}

void VornVolumes::setProps(Props props)
{
    if (props == props_) return;
    props_ = std::move(props);
    refresh();
}

void VornVolumes::refresh()
{
    const VornVolumesStyle resolved = style();
    rows_.clear();
    showFrame(VolumesM::spacing, VolumesM::padding);
    head_ = addQuietHead(VornVolumesStyle::glyph(), VornVolumesStyle::title(), resolved.countSentence, VolumesM::headGlyph,
                         VolumesM::headSpacing);
    setAccessibleLabel(resolved.accessibilityLabel);
    if (resolved.isEmpty) {
        addPlacard(VornVolumesStyle::headSymbol(), VornVolumesStyle::title(), VornVolumesStyle::emptyDetail());
        finish();
        return;
    }
    auto* stack = new QWidget(this);
    stack->setObjectName(QStringLiteral("volumes.rows"));
    auto* column = new QVBoxLayout(stack);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(int(VolumesM::rowSpacing));
    for (const VornVolumesRow& row : resolved.rows) {
        auto* line = new VolumeRow(row, stack);
        column->addWidget(line);
        rows_ << line;
    }
    add(stack);
    finish();
}

} // namespace VornDocKit

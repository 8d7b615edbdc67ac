/*
 * Builds the health check card from props through the resolved style: refresh() shows either the
 * placard or a framed head with optional path and chips, then calls finish(). setProps() repeats
 * this only when the props differ, so path() and chipRows() must be asked again after it.
 */
#include "VornDocKit/Blocks/HealthCheck/VornHealthCheck.h"

#include "VornDocKit/VornDocEnvironment.h"
#include "VornDocKit/VornDocTypography.h"

#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

namespace VornDocKit {

namespace HealthM = VornHealthCheckMetrics;

VornHealthCheckPath::VornHealthCheckPath(QString path) : line_(std::move(path), VornDocTypography::bodyCode(), true)
{
    setObjectName(QStringLiteral("healthCheck.path"));
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    repaintOnSchemeChange(this);
    // Rounded up, so that at its hinted size the path is not cut: an advance of 120.2 asks for
    // 121.
    size_ = QSize(int(std::ceil(line_.advance())), int(std::ceil(QFontMetricsF(line_.font()).height())));
}

void VornHealthCheckPath::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setPen(inkColor(Ink::primary, VornDocEnvironment::of(this)));
    const VornDocTextLine* shown = &line_;
    if (width() < line_.advance()) {
        // The text and font never change after construction, so the width alone tells whether the
        // last cut still fits; -1 matches no width, which forces the first cut.
        if (cutWidth_ != width()) {
            cut_ = VornDocTextLine(QFontMetricsF(line_.font()).elidedText(line_.text(), Qt::ElideMiddle, width()), line_.font(), true);
            cutWidth_ = width();
        }
        shown = &cut_;
    }
    shown->drawClipped(painter, QRectF(rect()), Qt::AlignLeft | Qt::AlignVCenter);
}

VornHealthCheck::VornHealthCheck(Props props, QWidget* parent) : VornDocCard(Reading::wholeCard, parent), props_(std::move(props))
{
    setObjectName(QStringLiteral("healthCheck"));
    refresh();
}

VornHealthCheck::VornHealthCheck(QWidget* parent) : VornHealthCheck(Props{}, parent) {}

void VornHealthCheck::setProps(Props props)
{
    if (props == props_) return;
    props_ = std::move(props);
    refresh();
}

void VornHealthCheck::refresh()
{
    const VornHealthCheckStyle resolved = style();
    // Cleared first, as the placard branch returns early and a card without path or chips must
    // report null.
    path_ = nullptr;
    chips_ = nullptr;
    if (resolved.isEmpty) {
        showPlacard(VornHealthCheckStyle::headSymbol(), VornHealthCheckStyle::title(), VornHealthCheckStyle::emptyDetail());
        finish();
        return;
    }
    showFrame(HealthM::spacing, HealthM::padding);
    VornDocCardHead* head = addHead(VornHealthCheckStyle::glyph(), VornHealthCheckStyle::title());
    if (resolved.path) {
        path_ = new VornHealthCheckPath(*resolved.path);
        head->add(path_);
    }
    if (!resolved.chips.isEmpty())
        chips_ = addChipRows({resolved.chips},
                             {HealthM::chipPaddingHorizontal, HealthM::chipPaddingVertical, HealthM::chipCornerRadius, HealthM::chipTintAlpha},
                             HealthM::chipSpacing);
    setAccessibleLabel(resolved.accessibilityLabel);
    finish();
}

} // namespace VornDocKit

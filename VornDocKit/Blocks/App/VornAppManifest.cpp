/*
 * Draws the manifest as a rounded band with a head, a box of child widgets and, when that box is
 * empty, a placard. The constructor makes the column and the child box once; refresh() throws away
 * and rebuilds the head and placard around them. Both setProps(), when the facts differ, and
 * childrenChanged() end in refresh(), which takes its words from style(), so the drawing follows
 * the stored facts and the number of items in the child layout at that moment.
 */
#include "VornDocKit/Blocks/App/VornAppManifest.h"

#include "Platform/ViewKit/Shapes.h"
#include "VornDocKit/Primitives/VornDocCard.h"
#include "VornDocKit/Primitives/VornDocChromeEmptyState.h"
#include "VornDocKit/Primitives/VornDocColorWord.h"
#include "VornDocKit/VornDocEnvironment.h"
#include "VornDocKit/VornDocTypography.h"

#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace VornDocKit {

namespace AppM = VornAppManifestMetrics;

VornAppManifest::VornAppManifest(Props props, const QList<QWidget*>& children, QWidget* parent)
    : VornAppManifest(std::move(props), Unbuilt{}, parent)
{
    // The children go in before the one refresh() call, because refresh() counts them to choose
    // between the child box and the placard. addWidget() also reparents each child to childBox_,
    // which deletes it along with the band.
    for (QWidget* child : children) childLayout_->addWidget(child);
    refresh();
}

VornAppManifest::VornAppManifest(Props props, Unbuilt, QWidget* parent) : QWidget(parent), props_(std::move(props))
{
    setObjectName(QStringLiteral("appManifest"));
    column_ = new QVBoxLayout(this);
    const int inset = qRound(AppM::padding);
    column_->setContentsMargins(inset, inset, inset, inset);
    column_->setSpacing(qRound(AppM::spacing));
    childBox_ = new QWidget(this);
    childBox_->setObjectName(QStringLiteral("appManifest.children"));
    childLayout_ = new QVBoxLayout(childBox_);
    childLayout_->setContentsMargins(0, 0, 0, 0);
    childLayout_->setSpacing(qRound(AppM::childSpacing));
    column_->addWidget(childBox_);
    followScheme(this);
    repaintOnSchemeChange(this);
}

void VornAppManifest::setProps(Props props)
{
    if (props == props_) return;
    props_ = std::move(props);
    refresh();
}

int VornAppManifest::childCount() const { return childLayout_->count(); }

// Worked out afresh on each call, so after a child is added it reports the new count even before
// childrenChanged() has redrawn the head.
VornAppManifestStyle VornAppManifest::style() const
{
    return VornAppManifestStyle::resolve(props_.name, props_.binary, props_.region, props_.port, props_.platform, props_.auth,
                                         props_.content, childCount());
}

void VornAppManifest::childrenChanged() { refresh(); }

void VornAppManifest::refresh()
{
    const VornAppManifestStyle resolved = style();
    // chips_ and subtitle_ live inside head_ and die with it, so they are only set to null here,
    // not deleted on their own. On the first run both deletes act on null and do nothing.
    delete head_;
    delete placard_;
    chips_ = nullptr;
    subtitle_ = nullptr;
    placard_ = nullptr;

    // The head is one spoken element; the children after it are read as themselves.
    head_ = new VornDocAccessibleGroup(VornDocAccessibleGroup::Reading::combined, this);
    head_->setObjectName(QStringLiteral("appManifest.head"));
    head_->setAccessibleLabel(resolved.accessibilityLabel);
    auto* rows = new QVBoxLayout(head_);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(qRound(AppM::headSpacing));
    QFont nameFont = VornDocTypography::monospaced(VornDocTypography::body());
    nameFont.setWeight(QFont::Bold);
    auto* nameRow = new VornDocCardHead(VornAppManifestStyle::headSymbol(), resolved.name,
                                        {.titleFont = nameFont, .glyphSize = AppM::glyphSize, .glyphWeight = QFont::Normal,
                                         .spacing = AppM::nameSpacing},
                                        head_);
    rows->addWidget(nameRow);
    if (!resolved.chips.isEmpty()) {
        rows->addWidget(chipStrip(resolved.chips,
                                  {AppM::chipPaddingHorizontal, AppM::chipPaddingVertical, AppM::chipCornerRadius, AppM::chipTintAlpha},
                                  AppM::chipSpacing, &chips_, head_));
    }
    if (resolved.subtitle) {
        subtitle_ = new QLabel(*resolved.subtitle, head_);
        subtitle_->setObjectName(QStringLiteral("appManifest.subtitle"));
        subtitle_->setTextFormat(Qt::PlainText);
        subtitle_->setWordWrap(true);
        subtitle_->setFont(VornDocTypography::body());
        setInk(subtitle_, Ink::secondary);
        rows->addWidget(subtitle_);
    }
    // childBox_ has been in the column since construction, so the new head goes in at index 0 to
    // stand above it. The placard is appended instead, after the box that is hidden in that case.
    column_->insertWidget(0, head_);
    childBox_->setVisible(resolved.hasChildren);
    if (!resolved.hasChildren) {
        placard_ = new VornDocChromeEmptyState(VornAppManifestStyle::headSymbol(), VornAppManifestStyle::emptyLabel(),
                                               VornAppManifestStyle::emptyDetail(), this);
        column_->addWidget(placard_);
    }
    applyScheme(head_);
    updateGeometry();
    update();
}

QColor VornAppManifest::fillColor() const
{
    // The opacity scales the alpha the colour already has instead of replacing it: an opaque
    // colour ends at 0.6, one at 0.5 ends at 0.3.
    QColor fill = vornSecondaryBackground.resolve(this);
    fill.setAlphaF(fill.alphaF() * AppM::backgroundOpacity);
    return fill;
}

void VornAppManifest::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    Platform::ViewKit::Shape::rounded(AppM::cornerRadius).fill(painter, QRectF(rect()), fillColor());
}

} // namespace VornDocKit

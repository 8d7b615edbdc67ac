// The capture headers come before any Qt header (see the session's header).
#include "OxbaneStudio/Views/CreatePedal/Window/CaptureStepKit.h"

#include "OxbaneStudio/Views/CreatePedal/Window/CaptureKindPanel.h"

#include "OxbaneStudio/Views/Controls/StudioText.h"
#include "OxbaneStudio/Views/Controls/WrappedText.h"
#include "OxbaneStudio/Views/Theme/Fonts.h"
#include "OxbaneStudio/Views/Theme/ThemeRoot.h"
#include "Platform/ViewKit/Shapes.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QVBoxLayout>

#include <cmath>

using Platform::ViewKit::Shape;
using RuruvavOzed::CaptureMode;

namespace OxbaneStudio {

namespace {
QFont chipFont() { return Fonts::system(12, QFont::DemiBold); }
}

CaptureChip::CaptureChip(const QString& text, bool filled, QWidget* parent) : QWidget(parent), text_(text), filled_(filled)
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setAccessibleName(text);
}

void CaptureChip::setText(const QString& text)
{
    text_ = text;
    setAccessibleName(text);
    updateGeometry();
    update();
}

QSize CaptureChip::sizeHint() const
{
    const QFontMetricsF metrics(chipFont());
    return {int(std::ceil(metrics.horizontalAdvance(text_) + 16)), int(std::ceil(metrics.height() + 6))};
}

void CaptureChip::paintEvent(QPaintEvent*)
{
    const StudioPalette palette = studioPalette(this);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (filled_) {
        Shape::capsule().fill(painter, QRectF(rect()), palette.accentSoft);
    } else {
        Shape::capsule().fill(painter, QRectF(rect()), palette.surface);
        Shape::capsule().strokeInside(painter, QRectF(rect()), palette.border, 1);
    }
    painter.setFont(chipFont());
    painter.setPen(palette.text);
    painter.drawText(QRectF(rect()), Qt::AlignCenter, text_);
}

CaptureKindPanel::CaptureKindPanel(std::optional<CaptureMode> mode, QWidget* parent)
    : CapturePanel("What you get", parent), modeChip_(new CaptureChip({}, false)), note_(new CaptureNote({}))
{
    setObjectName("kindPanel");
    modeChip_->setObjectName("modeChip");
    note_->setObjectName("modeNote");
    auto* kind = new CaptureChip(qs(std::string(RuruvavOzed::title(RuruvavOzed::CapturePedalKind::capturesOnly))), true);
    kind->setObjectName("kindChip");
    body()->addWidget(captureLine({kind, modeChip_}));
    body()->addWidget(captureText(qs(std::string(RuruvavOzed::note(RuruvavOzed::CapturePedalKind::capturesOnly)))));
    body()->addWidget(note_);
    setMode(mode);
}

void CaptureKindPanel::setMode(std::optional<CaptureMode> mode)
{
    modeChip_->setVisible(mode.has_value());
    note_->setVisible(mode.has_value());
    if (!mode)
        return;
    modeChip_->setText(qs(std::string(RuruvavOzed::title(*mode))));
    note_->setText(qs(std::string(RuruvavOzed::note(*mode))));
}

} // namespace OxbaneStudio

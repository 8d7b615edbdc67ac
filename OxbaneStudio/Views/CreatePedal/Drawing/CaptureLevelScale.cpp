#include "OxbaneStudio/Views/CreatePedal/Drawing/CaptureLevelScale.h"

#include "OxbaneStudio/Views/Theme/Fonts.h"
#include "OxbaneStudio/Views/Theme/ThemeRoot.h"
#include "Platform/ViewKit/Shapes.h"

#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>
#include <cmath>

using Platform::ViewKit::Shape;

namespace OxbaneStudio {

namespace {

constexpr double scaleLabelGap = 3;
QFont scaleLabelFont() { return Fonts::system(9); }

} // namespace

bool isOnCaptureTarget(std::optional<double> db)
{
    return db && std::abs(*db - captureTargetDBFS) <= captureTargetTolerance;
}

QString captureLevelText(std::optional<double> db)
{
    if (!db)
        return QString::fromUtf8("—");
    if (*db < -120)
        return "silence";
    return QString::asprintf("%.1f dBFS", *db);
}

std::optional<double> dbfsOfPeak(double peak)
{
    if (!(peak > 0))
        return std::nullopt;
    return 20 * std::log10(peak);
}

LevelScaleGeometry levelScaleGeometry(double width, std::optional<double> db, double low, double high)
{
    const double span = high - low;
    auto position = [&](double level) { return width * (std::clamp(level, low, high) - low) / span; };
    const double middle = CaptureLevelScale::trackHeight / 2.0;
    LevelScaleGeometry out;
    out.track = QRectF(0, middle - 4, width, 8);
    const double bandWidth = std::max(width * (2 * captureTargetTolerance) / span, 4.0);
    out.band = QRectF(position(captureTargetDBFS - captureTargetTolerance), middle - 9, bandWidth, 18);
    if (db) {
        double left = position(*db) - 2;
        left = std::min(left, width - 4);
        left = std::max(left, 0.0);
        out.marker = QRectF(left, 0, 4, CaptureLevelScale::trackHeight);
    }
    out.onTarget = isOnCaptureTarget(db);
    return out;
}

QString levelScaleValue(std::optional<double> db)
{
    if (!db)
        return "nothing playing";
    return captureLevelText(db) + (isOnCaptureTarget(db) ? ", on target" : ", off target");
}

CaptureLevelScale::CaptureLevelScale(QWidget* parent) : QWidget(parent)
{
    setObjectName("levelScale");
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setAccessibleName("Tone level");
    setAccessibleDescription(levelScaleValue(db_));
}

void CaptureLevelScale::setLevel(std::optional<double> db)
{
    if (db == db_)
        return;
    db_ = db;
    setAccessibleDescription(levelScaleValue(db_));
    update();
}

void CaptureLevelScale::setRange(double low, double high)
{
    low_ = low;
    high_ = high;
    update();
}

QSize CaptureLevelScale::sizeHint() const
{
    return {480, int(std::ceil(trackHeight + scaleLabelGap + QFontMetricsF(scaleLabelFont()).height()))};
}

QSize CaptureLevelScale::minimumSizeHint() const { return {96, sizeHint().height()}; }

void CaptureLevelScale::paintEvent(QPaintEvent*)
{
    const StudioPalette palette = studioPalette(this);
    const LevelScaleGeometry shapes = geometry();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    Shape::capsule().fill(painter, shapes.track, palette.border);
    painter.fillRect(shapes.band, palette.accentSoft);
    if (shapes.marker)
        Shape::capsule().fill(painter, *shapes.marker, shapes.onTarget ? palette.accent : palette.warn);

    // The labels name the calibrate step's range whatever range the scale is given.
    const QRectF labels(0, trackHeight + scaleLabelGap, width(), QFontMetricsF(scaleLabelFont()).height());
    painter.setFont(scaleLabelFont());
    painter.setPen(palette.muted);
    painter.drawText(labels, Qt::AlignLeft | Qt::AlignVCenter, QString::fromUtf8("−30"));
    painter.drawText(labels, Qt::AlignRight | Qt::AlignVCenter, QString::fromUtf8("−6"));
    painter.setPen(palette.accent);
    painter.drawText(labels, Qt::AlignHCenter | Qt::AlignVCenter, QString::fromUtf8("−18 dBFS ± 0.5"));
}

} // namespace OxbaneStudio

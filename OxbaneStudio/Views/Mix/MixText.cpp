/*
 * Turns linear levels, loudness readings and gain reduction into the strips' short texts, and
 * paints the ground behind a strip. The text functions keep no state and accept lists of whatever
 * length, so a missing entry becomes a placeholder or 0 instead of a read past the end.
 * StripGround stores a palette role rather than a colour and looks the colour up at each paint, so
 * it has no cached colour to refresh when the palette changes.
 */
#include "OxbaneStudio/Views/Mix/MixText.h"

#include "OxbaneStudio/Views/Controls/StudioFader.h"
#include "OxbaneStudio/Views/Controls/VMeter.h"
#include "OxbaneStudio/Views/Theme/ThemeRoot.h"
#include "Platform/ViewKit/Environment.h"
#include "RuruvavOzed/Song/Master.h"

#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QPaintEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace OxbaneStudio {

namespace MixText {

namespace {
const QString minus = QStringLiteral("\u2212");
const QString dash = QStringLiteral("\u2014");

QString decibels(double db) { return QString::fromStdString(RuruvavOzed::Master::dbText(db)); }
}  // namespace

QString levelText(double level) {
    // A gain of 1 is 0 dB and 2 is about 6.02 dB. Zero and negative gains have no finite
    // logarithm, so they take the infinity text.
    return level > 0 ? decibels(20 * std::log10(level)) : minus + QStringLiteral("\u221E");
}

QString loudnessText(const std::vector<float>& loudness) {
    auto part = [&](std::size_t i) {
        // A list of two entries still gives three parts, the last one a dash; an infinite or NaN
        // reading counts as missing too.
        if (i >= loudness.size() || !std::isfinite(loudness[i])) return dash;
        return QString::asprintf("%.1f", double(loudness[i])).replace(QLatin1Char('-'), minus);
    };
    return QStringLiteral("M ") + part(0) + QStringLiteral("  S ") + part(1) + QStringLiteral("  I ") + part(2);
}

QString reductionText(bool on, float reduction) {
    // The negated comparison also sends NaN to "0". Reduction arrives as a positive number of dB
    // and gets its minus sign below.
    if (!on || !(reduction > 0)) return QStringLiteral("0");
    return minus + QString::asprintf("%.1f", double(reduction));
}

QString peakText(const std::vector<float>& peaks) {
    const auto largest = std::max_element(peaks.begin(), peaks.end());
    // An empty list must be caught before the iterator is read.
    if (largest == peaks.end() || !(*largest > 0)) return minus + QStringLiteral("\u221E");
    QString text = decibels(20 * std::log10(double(*largest)));
    // Relies on dbText ending in a space and a two-letter unit; a longer or shorter unit there
    // would cut the number wrongly.
    text.chop(3);  // " dB"
    return text;
}

float entry(const std::vector<float>& list, std::size_t index) { return index < list.size() ? list[index] : 0.0f; }

}  // namespace MixText

StripGround::StripGround(QColor StudioPalette::*role, double opacity, QWidget* parent)
    : QWidget(parent), role_(role), opacity_(opacity) {
    AccessibleControl::install();
}

void StripGround::setGround(QColor StudioPalette::*role, double opacity) {
    if (role == role_ && opacity == opacity_) return;
    role_ = role;
    opacity_ = opacity;
    update();
    updateStanding(this);
}

QColor StripGround::flatColour() const {
    // Transparent is also what paintEvent takes as nothing to paint.
    if (!role_ || opacity_ <= 0) return Qt::transparent;
    QColor colour = studioPalette(this).*role_;
    // Scales the palette colour's own alpha: 0.8 at an opacity of 0.5 gives 0.4.
    colour.setAlphaF(colour.alphaF() * opacity_);
    return colour;
}

bool StripGround::event(QEvent* event) {
    if (event->type() == Platform::ViewKit::Environment::changeEventType()) paletteChanged();
    return QWidget::event(event);
}

void StripGround::paintEvent(QPaintEvent* event) {
    const QColor colour = flatColour();
    if (colour.alpha() == 0) return;
    // Only what is repainted (the meters' columns at each tick), one rectangle of the region at a
    // time in bands of 64 lines, each its own clip: Qt's raster engine hands a translucent fill of
    // 96 spans or more to its thread pool, and waking the pool costs more than filling a column.
    QPainter painter(this);
    for (const QRect& part : event->region()) {
        const QRect area = part & rect();
        for (int top = area.top(); top <= area.bottom(); top += 64) {
            // QRect's bottom is its last line, hence the + 1: an area 150 lines high is filled in
            // bands of 64, 64 and 22.
            const QRect band(area.left(), top, area.width(), std::min(64, area.bottom() + 1 - top));
            painter.setClipRect(band);
            painter.fillRect(band, colour);
        }
    }
}

QWidget* faderRow(StudioFader* fader, VMeter* meter) {
    // Has no parent yet; the layout it is added to adopts it.
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    layout->addWidget(fader);
    layout->addWidget(meter);
    layout->setAlignment(Qt::AlignBottom | Qt::AlignHCenter);
    row->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
    return row;
}

MeterPair::MeterPair(QWidget* parent) : QWidget(parent) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(3);
    left_ = new VMeter(this);
    right_ = new VMeter(this);
    left_->setOnGround(true);
    right_->setOnGround(true);
    row->addWidget(left_);
    row->addWidget(right_);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
}

// A list with one entry moves the left meter and sets the right one to 0.
void MeterPair::setLevels(const std::vector<float>& peaks) {
    left_->setLevel(MixText::entry(peaks, 0));
    right_->setLevel(MixText::entry(peaks, 1));
}

}  // namespace OxbaneStudio

#include "OxbaneStudio/Views/CreatePedal/Drawing/CapturePatchPicture.h"

#include "OxbaneStudio/Views/CreatePedal/Drawing/CaptureDrawingKit.h"
#include "OxbaneStudio/Views/Theme/Fonts.h"
#include "OxbaneStudio/Views/Theme/Symbols.h"
#include "OxbaneStudio/Views/Theme/ThemeRoot.h"
#include "PedalKit/Look/PedalPaint.h"
#include "Platform/ViewKit/Shapes.h"

#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>
#include <cmath>

using Platform::ViewKit::Shape;
using RuruvavOzed::CaptureMode;

namespace OxbaneStudio {

namespace {

QFont patchTitleFont() { return Fonts::system(11, QFont::DemiBold); }
QFont detailFont() { return Fonts::system(10); }
QFont cableFont() { return Fonts::system(9); }
QFont pedalNameFont() { return Fonts::system(11, QFont::Black); }
QFont jackFont() { return Fonts::system(8, QFont::Bold); }

constexpr double cableSide = 3;

} // namespace

CapturePatchPicture::CapturePatchPicture(QWidget* parent) : QWidget(parent)
{
    setObjectName("patchPicture");
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    set(inputs_);
}

void CapturePatchPicture::set(const Inputs& inputs)
{
    inputs_ = inputs;
    setAccessibleName(spokenLabel(inputs_));
    updateGeometry();
    update();
}

std::vector<CapturePatchPicture::Item> CapturePatchPicture::items(const Inputs& inputs)
{
    using Kind = Item::Kind;
    std::vector<Item> row;
    const bool reamp = inputs.mode == CaptureMode::reampBox;
    if (inputs.guitarDirect) {
        row.push_back({Kind::box, "guitars", "Guitar", "volume as the bars say"});
    } else {
        row.push_back({Kind::box, "arrow.right.circle", "Interface", inputs.output});
        if (reamp) {
            row.push_back({Kind::cable, {}, "line", {}});
            row.push_back({Kind::box, "slider.horizontal.3", "Reamp box", "level trim"});
        }
    }
    row.push_back({Kind::cable, {}, inputs.guitarDirect || reamp ? "instrument" : "line, direct", {}});
    row.push_back({Kind::pedal, {}, inputs.pedal, {}});
    row.push_back({Kind::cable, {}, "instrument", {}});
    row.push_back({Kind::box, "arrow.left.circle", "Interface", inputs.input});
    return row;
}

QString CapturePatchPicture::spokenLabel(const Inputs& inputs)
{
    if (inputs.guitarDirect)
        return "Patch: guitar into " + inputs.pedal + ", " + inputs.pedal + " into " + inputs.input;
    return "Patch: " + inputs.output + " " + (inputs.mode == CaptureMode::reampBox ? "through a reamp box " : "") + "into " +
           inputs.pedal + ", " + inputs.pedal + " into " + inputs.input;
}

double CapturePatchPicture::cableWidth(const Item& cable) const
{
    return std::max(cableMinimum, QFontMetricsF(cableFont()).horizontalAdvance(cable.title) + 2 * cableSide);
}

std::vector<QRectF> CapturePatchPicture::places(double width) const
{
    const std::vector<Item> row = items(inputs_);
    double fixed = 0;
    int cables = 0;
    for (const Item& item : row) {
        if (item.kind == Item::Kind::cable) {
            fixed += cableWidth(item);
            ++cables;
        } else {
            fixed += item.kind == Item::Kind::pedal ? pedalWidth : boxWidth;
        }
    }
    const double spare = std::max(0.0, width - fixed) / std::max(cables, 1);
    const double middle = pedalHeight / 2;
    std::vector<QRectF> out;
    double x = 0;
    for (const Item& item : row) {
        QRectF place;
        switch (item.kind) {
        case Item::Kind::box: place = QRectF(x, middle - boxHeight / 2, boxWidth, boxHeight); break;
        case Item::Kind::pedal: place = QRectF(x, 0, pedalWidth, pedalHeight); break;
        case Item::Kind::cable: {
            const double label = QFontMetricsF(cableFont()).height();
            const double height = label + 3 + 7;
            place = QRectF(x, middle - height / 2, cableWidth(item) + spare, height);
            break;
        }
        }
        out.push_back(place);
        x += place.width();
    }
    return out;
}

QSize CapturePatchPicture::sizeHint() const
{
    const std::vector<QRectF> row = places(0);
    return {int(std::ceil(row.back().right())), int(pedalHeight)};
}

void CapturePatchPicture::paintEvent(QPaintEvent*)
{
    const StudioPalette palette = studioPalette(this);
    const PedalKit::PedalPaint paint = PedalKit::PedalPaint::named(inputs_.paint);
    const std::vector<Item> row = items(inputs_);
    const std::vector<QRectF> where = places(width());
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    for (size_t i = 0; i < row.size(); ++i) {
        const Item& item = row[i];
        const QRectF place = where[i];
        switch (item.kind) {
        case Item::Kind::box: {
            Shape::rounded(10).fill(painter, place, palette.surface);
            Shape::rounded(10).strokeInside(painter, place, palette.border, 1);
            const QRectF inner = place.adjusted(10, 10, -10, -10);
            const FittedText detail = fitText(item.detail, detailFont(), inner.width(), 2, 1);
            const double title = QFontMetricsF(patchTitleFont()).height();
            const double height = 16 + 4 + title + 4 + detail.height;
            double y = inner.center().y() - height / 2;
            Symbols::draw(painter, QRectF(inner.center().x() - 8, y, 16, 16), item.symbol, palette.muted);
            y += 16 + 4;
            painter.setFont(patchTitleFont());
            painter.setPen(palette.text);
            painter.drawText(QRectF(inner.left(), y, inner.width(), title), Qt::AlignCenter, item.title);
            y += title + 4;
            painter.setPen(palette.accent);
            drawFittedText(painter, QRectF(inner.left(), y, inner.width(), detail.height), detail, Qt::AlignHCenter);
            break;
        }
        case Item::Kind::cable: {
            const double label = QFontMetricsF(cableFont()).height();
            painter.setFont(cableFont());
            painter.setPen(palette.muted);
            painter.drawText(QRectF(place.left(), place.top(), place.width(), label), Qt::AlignCenter, item.title);
            const QRectF line = place.adjusted(cableSide, label + 3, -cableSide, 0);
            const double mid = line.top() + 3.5;
            Shape::capsule().fill(painter, QRectF(line.left(), mid - 1.5, line.width() - 7, 3), palette.text);
            Symbols::draw(painter, QRectF(line.right() - 7, mid - 3.5, 7, 7), "arrowtriangle.right.fill", palette.text);
            break;
        }
        case Item::Kind::pedal: {
            fillPedalBody(painter, place, 10, paint.body, paint.bodyDeep, 2);
            const QRectF inner = place.adjusted(10, 10, -10, -10);
            const QString shown = item.title.isEmpty() ? QString("MY PEDAL") : item.title.toUpper();
            const FittedText name = fitText(shown, pedalNameFont(), inner.width(), 2, 0.6);
            const double jacks = QFontMetricsF(jackFont()).height();
            const double height = name.height + 4 + jacks;
            const double top = inner.center().y() - height / 2;
            painter.setPen(paint.ink);
            drawFittedText(painter, QRectF(inner.left(), top, inner.width(), name.height), name, Qt::AlignHCenter);
            QColor ink = paint.ink;
            ink.setAlphaF(0.8);
            painter.setPen(ink);
            painter.setFont(jackFont());
            const QRectF jackRow(inner.left(), top + name.height + 4, inner.width(), jacks);
            painter.drawText(jackRow, Qt::AlignLeft | Qt::AlignVCenter, "IN");
            painter.drawText(jackRow, Qt::AlignRight | Qt::AlignVCenter, "OUT");
            break;
        }
        }
    }
}

} // namespace OxbaneStudio

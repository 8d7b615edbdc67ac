#pragma once
// The one place where the studio maps an EQ's frequency to x and its level to y: three decades
// from 20 Hz at the left edge to 20 kHz at the right, 0 dB on the centre line and ±18 dB 10 points
// short of the top and bottom edges. `curve` samples a shape's summed response every 2 points.
#include "RuruvavOzed/Boards/EQShape.h"

#include <QColor>
#include <QPainterPath>
#include <QSizeF>
#include <QWidget>

#include <vector>

namespace OxbaneStudio {

namespace EQGraph {

double x(double frequency, double width);
double frequencyAt(double x, double width);
double y(double gain, double height);
// The response as connected line segments, one point every 2 points of width (at least 3 points);
// levels beyond ±18 dB keep the scale until they are 4 points outside the picture.
std::vector<QPointF> points(const RuruvavOzed::EQShape& shape, QSizeF size, double sampleRate);
QPainterPath curve(const RuruvavOzed::EQShape& shape, QSizeF size, double sampleRate);

} // namespace EQGraph

// A read-only picture of a shape: the 0 dB line and the curve on a rounded ground, at whatever size
// the container gives it.
class EQCurve : public QWidget {
public:
    EQCurve(RuruvavOzed::EQShape shape, double sampleRate, QColor line, QColor ground, QWidget* parent = nullptr);
    void setShape(const RuruvavOzed::EQShape& shape);
    const RuruvavOzed::EQShape& shape() const { return shape_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    RuruvavOzed::EQShape shape_;
    double sampleRate_;
    QColor line_, ground_;
};

} // namespace OxbaneStudio

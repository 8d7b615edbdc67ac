#pragma once
// The hardware pedal being captured, drawn from above: the enclosure in the pedal's paint, its knobs
// as dials on a 0 to 10 scale, the name, the LED and the footswitch. A plain drawing of its inputs.
#include "PedalKit/Look/PedalPaint.h"

#include <QRectF>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <optional>
#include <set>
#include <vector>

class QPainter;

namespace OxbaneStudio {

// One knob: the cap with its pointer, the marking ring, the name and the value, 58 points wide.
struct CaptureDial {
    QString name;
    double value = 5;
    bool marked = false;
    bool sweeping = false;

    static constexpr double width = 58;
    // Degrees clockwise from straight up: −135 at 0 and below, +135 at 10 and above.
    static double pointerAngle(double value);
    // "0 → 10" while sweeping, else the value rounded half away from zero.
    QString valueText() const;
    double height() const;
    // The 38-point cap inside the dial drawn with its top-left corner at `origin`.
    static QRectF capRect(QPointF origin);
    void paint(QPainter& painter, QPointF origin, const PedalKit::PedalPaint& paint) const;
};

struct CaptureSweep {
    int knob = 0;
    double progress = 0;
};

class CapturePedalDrawing : public QWidget {
public:
    explicit CapturePedalDrawing(QWidget* parent = nullptr);

    struct Inputs {
        QString name;
        QString paint;
        QStringList knobs;
        std::vector<int> positions;
        std::set<int> moved;
        std::optional<CaptureSweep> sweep;
        bool on = true;
        bool operator==(const Inputs&) const = default;
    };
    void set(const Inputs& inputs);
    const Inputs& inputs() const { return inputs_; }

    // The dial of each knob, as drawn.
    std::vector<CaptureDial> dials() const;
    // Where the enclosure and each dial sit in the widget.
    QRectF enclosure() const;
    QPointF dialOrigin(int index) const;
    // The screen reader's label and value.
    static QString spokenLabel(const Inputs& inputs);
    static QString spokenValue(const Inputs& inputs);

    static constexpr double enclosureWidth = 216;
    static constexpr double enclosureHeight = 350;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Inputs inputs_;
};

} // namespace OxbaneStudio

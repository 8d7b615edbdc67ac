#pragma once
// How a capture is plugged: labelled boxes joined by cables, left to right as the signal travels —
// the interface's send (or the guitar), the reamp box when one is used, the pedal in its paint, and
// the interface's return. Read out as one sentence.
#include "RuruvavOzed/Capture/CapturePedal.h"

#include <QRectF>
#include <QString>
#include <QWidget>
#include <vector>

namespace OxbaneStudio {

class CapturePatchPicture : public QWidget {
public:
    struct Inputs {
        QString pedal;
        QString paint;
        QString output;
        QString input;
        RuruvavOzed::CaptureMode mode = RuruvavOzed::CaptureMode::reampBox;
        bool guitarDirect = false;
        bool operator==(const Inputs&) const = default;
    };

    // One item of the row: a box (symbol, title, detail), a cable (its label) or the pedal box.
    struct Item {
        enum class Kind { box, cable, pedal };
        Kind kind = Kind::box;
        QString symbol;
        QString title;
        QString detail;
        bool operator==(const Item&) const = default;
    };

    explicit CapturePatchPicture(QWidget* parent = nullptr);
    void set(const Inputs& inputs);
    const Inputs& inputs() const { return inputs_; }

    static std::vector<Item> items(const Inputs& inputs);
    static QString spokenLabel(const Inputs& inputs);
    // Where each item is drawn, for a row `width` wide: cables share the width the boxes leave.
    std::vector<QRectF> places(double width) const;

    static constexpr double boxWidth = 112, boxHeight = 84, pedalWidth = 104, pedalHeight = 96, cableMinimum = 54;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    double cableWidth(const Item& cable) const;
    Inputs inputs_;
};

} // namespace OxbaneStudio

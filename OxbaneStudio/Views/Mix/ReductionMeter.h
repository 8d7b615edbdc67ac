#pragma once
// A bus processor's gain reduction: a 6-point capsule whose accent fill hangs from the top, full at
// 12 dB. Hidden from screen readers; the value text beside it carries the number.
#include "OxbaneStudio/Views/Controls/Ground.h"

namespace OxbaneStudio {

class ReductionMeter : public GroundedWidget {
public:
    explicit ReductionMeter(QWidget* parent = nullptr);
    float db() const { return db_; }
    // Repaints only when the reading changes.
    void setDb(float db);
    // The share of the height filled: db / 12 within 0…1, nothing for a value that is not a number.
    static double fraction(float db);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    float db_ = 0;
};

}  // namespace OxbaneStudio

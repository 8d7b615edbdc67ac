#pragma once
// A pedal's tool strip under its place on the board: a grip that drags the pedal elsewhere in the
// chain (the drag carries the pedal's id as plain text, upper-case without braces), its name, and
// buttons that move it one place left or right (none left of the first, none right of the last).
// Compact, it fits the narrowest pedal's column.
#include "RuruvavOzed/Boards/Pedal.h"

#include <QPoint>
#include <QWidget>

namespace OxbaneStudio {

class EffectsRack;
class StudioButton;

class PedalTools : public QWidget {
public:
    PedalTools(EffectsRack& rack, const RuruvavOzed::Pedal& pedal, bool first, bool last, bool compact,
               QWidget* parent = nullptr);

    // The text a drag of this pedal carries, what the board's drop targets read back.
    static QString payload(const QUuid& pedal);
    StudioButton* left() const { return left_; }
    StudioButton* right() const { return right_; }

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void move(int by);

    EffectsRack& rack_;
    RuruvavOzed::Pedal pedal_;
    bool compact_;
    StudioButton* left_ = nullptr;
    StudioButton* right_ = nullptr;
    QPoint pressed_{-1, -1};
};

}  // namespace OxbaneStudio

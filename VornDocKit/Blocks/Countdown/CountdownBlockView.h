#pragma once
// The `::countdown` block as a document draws it: the parsed date and label unchanged, and the instant
// the clock gives each time the renderer draws the block. Nothing schedules a redraw at midnight.
#include "VornDocKit/Blocks/Countdown/VornCountdown.h"

namespace VornDocKit {

class BlockRegistry;

class CountdownBlockView : public QWidget {
    Q_OBJECT
public:
    CountdownBlockView(std::optional<QString> date, std::optional<QString> label, QWidget* parent = nullptr);

    void setInputs(std::optional<QString> date, std::optional<QString> label);
    VornCountdown* countdown() const { return countdown_; }

    static void registerIn(BlockRegistry& registry);

private:
    VornCountdown* countdown_;
};

} // namespace VornDocKit

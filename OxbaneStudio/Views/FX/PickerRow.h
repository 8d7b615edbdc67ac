#pragma once
// The pedal picker's views of one registered pedal: the chip that puts it on the current FX board
// or takes it off, and its row (picture, name and facts, Details, the chip and a More menu to
// rename, repaint, file under a kind or remove it). Every change goes through the effects host.
#include "RuruvavOzed/Boards/Pedal.h"

#include "OxbaneStudio/Views/Controls/StudioButton.h"

#include <QWidget>

class QMenu;

namespace OxbaneStudio {

class EffectsRack;
class StudioMenu;
class StudioText;

// Whether the pedal can sound here: installed, or a capture without a sound of its own.
bool pedalAvailable(const RuruvavOzed::Pedal& pedal, const EffectsRack& rack);

class BoardChip : public ToggleChip {
public:
    // `width`: the label's frame (110 on the shelves, 96 in the rows).
    BoardChip(EffectsRack& rack, const RuruvavOzed::Pedal& pedal, double width, QWidget* parent = nullptr);
    bool onBoard() const;

private:
    void refresh();
    EffectsRack& rack_;
    RuruvavOzed::Pedal pedal_;
};

class PickerRow : public QWidget {
public:
    PickerRow(EffectsRack& rack, const RuruvavOzed::Pedal& pedal, QWidget* parent = nullptr);

    // Kind title, component name, "not installed" when it cannot sound, the presets.
    static QString facts(const RuruvavOzed::Pedal& pedal, bool available);

    StudioText* factsText() const { return facts_; }
    BoardChip* chip() const { return chip_; }
    StudioButton* detailsButton() const { return details_; }
    StudioMenu* moreMenu() const { return more_; }
    // The More menu as the next press shows it.
    void buildMore(QMenu& menu) const;

private:
    EffectsRack& rack_;
    RuruvavOzed::Pedal pedal_;
    StudioText* facts_;
    BoardChip* chip_;
    StudioButton* details_;
    StudioMenu* more_;
};

}  // namespace OxbaneStudio

#pragma once
// The FX aisle under the FX board: the chips that choose it (pedals, genre boards, bundles), the
// shop's pedals not registered yet ("catalog pedals") with their rows and shelf items, and the
// action that registers one and puts it at the end of the current FX board.
#include "OxbaneStudio/Views/PedalScreens/PedalFaces.h"
#include "RuruvavOzed/Boards/PedalDesign.h"
#include "RuruvavOzed/Shop/ShopPedal.h"

#include <QWidget>

#include <array>
#include <vector>

namespace OxbaneStudio {

class EffectsRack;
class StudioButton;
class StudioText;
class Tag;
class ToggleChip;

enum class FXAisle { pedals, boards, bundles };

namespace FXAisles {
inline constexpr const char* settingsKey = "fxAisle";
inline constexpr std::array<FXAisle, 3> allCases{FXAisle::pedals, FXAisle::boards, FXAisle::bundles};
QString rawValue(FXAisle aisle);
// A text that names no aisle reads as the pedals aisle.
FXAisle fromStored(const QString& text);
QString title(FXAisle aisle);
}  // namespace FXAisles

class FXAisleChips : public QWidget {
    Q_OBJECT
public:
    explicit FXAisleChips(QWidget* parent = nullptr);
    void setAisle(FXAisle aisle);
    ToggleChip* chip(FXAisle aisle) const { return chips_[size_t(aisle)]; }

signals:
    void picked(FXAisle aisle);

private:
    std::array<ToggleChip*, 3> chips_{};
};

namespace CatalogPedals {
// The shop's pedals that no registered pedal plays yet (same component), in shop order.
std::vector<RuruvavOzed::ShopPedal> extras(const std::vector<RuruvavOzed::PedalDesign>& designs, const EffectsRack& rack);
ShelfItem shelfItem(const RuruvavOzed::ShopPedal& pedal);
// Kind title, "  ·  ", the line, and the own text when there is one.
QString kindLine(const RuruvavOzed::ShopPedal& pedal);
// Registers the pedal and puts it at the end of the current board; false when it cannot be owned.
bool add(EffectsRack& rack, const RuruvavOzed::ShopPedal& pedal);
}  // namespace CatalogPedals

// "Add to board" (or a disabled "On the board") for a pedal that is here; nothing for a coming one:
// its shelf badge or its row's status tag already says "Coming", and one tag is enough.
class CatalogAction : public QWidget {
public:
    CatalogAction(EffectsRack& rack, const RuruvavOzed::ShopPedal& pedal, QWidget* parent = nullptr);
    StudioButton* button() const { return button_; }

private:
    void refresh();
    EffectsRack& rack_;
    RuruvavOzed::ShopPedal pedal_;
    StudioButton* button_ = nullptr;
};

class CatalogRow : public QWidget {
public:
    CatalogRow(EffectsRack& rack, const RuruvavOzed::ShopPedal& pedal, QWidget* parent = nullptr);
    StudioText* kindText() const { return kind_; }
    Tag* statusTag() const { return status_; }
    CatalogAction* action() const { return action_; }
    QWidget* picture() const { return picture_; }

private:
    StudioText* kind_;
    Tag* status_;
    CatalogAction* action_;
    QWidget* picture_;
};

}  // namespace OxbaneStudio

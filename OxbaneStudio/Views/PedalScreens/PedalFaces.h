#pragma once
// How the pedal screens draw a pedal: its look, from the pedal itself, the look table or its name,
// kind and paint; the pedal page's subject; the pedal's picture from the board's angle.
#include "PedalKit/Look/PedalLook.h"
#include "RuruvavOzed/Boards/Pedal.h"
#include "RuruvavOzed/Boards/PedalKind.h"
#include "RuruvavOzed/Shop/ShopPedal.h"

#include <QWidget>

// The shelves the pedal screens list pedals on live beside the faces.
#include "OxbaneStudio/Views/PedalScreens/PedalShelves.h"

#include <functional>
#include <optional>
#include <vector>

namespace OxbaneStudio {

class EffectsRack;
struct PedalDetailsSubject;

namespace PedalFaces {
// A registered pedal: its own look, else its space pedal's or fitted design's table look (wearing
// the pedal's name when it was renamed), else the look of its name, shelf kind and paint. Legends,
// when there are any, replace the knob labels.
PedalKit::PedalLook look(const RuruvavOzed::Pedal& pedal, const std::optional<QStringList>& legends = std::nullopt);
// A registered pedal as every screen draws it: legends from the knobs the host shows for it
// (`EffectsRack::shownKnobs`), so the board, the page, the shelves and the rows agree.
PedalKit::PedalLook look(const RuruvavOzed::Pedal& pedal, const EffectsRack& rack);
// The legends of those knobs; none when the host shows none.
std::optional<QStringList> legends(const RuruvavOzed::Pedal& pedal, const EffectsRack& rack);
// A pedal known by name only: the table look of the name, else its family's look in the paint.
PedalKit::PedalLook look(const QString& name, RuruvavOzed::PedalKind kind, const QString& paint);
}  // namespace PedalFaces

namespace PedalDetails {
// The pedal page's subject of a registered pedal: its line and own text by its component (a built-in
// pedal, a fitted design, a capture, another maker's unit), its unit's live values when loaded.
// A catalogue pedal whose component is registered gives exactly the registered pedal's subject.
PedalDetailsSubject of(const RuruvavOzed::Pedal& pedal, const EffectsRack& rack);
PedalDetailsSubject of(const RuruvavOzed::ShopPedal& pedal, const EffectsRack& rack);
}  // namespace PedalDetails

// The picture of a look from the board's angle, from the pedal picture cache; until it is made, the
// look's body colour at half strength. It fills in by itself.
class PedalPicture : public QWidget {
public:
    PedalPicture(PedalKit::PedalLook look, double corner, QWidget* parent = nullptr);
    const PedalKit::PedalLook& look() const { return look_; }
    QSize sizeHint() const override { return {44, 40}; }
    // Width over height of the look's picture from the board's angle.
    static double aspect(const PedalKit::PedalLook& look);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    PedalKit::PedalLook look_;
    double corner_;
};

}  // namespace OxbaneStudio

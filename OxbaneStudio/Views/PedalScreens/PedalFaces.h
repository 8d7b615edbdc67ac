#pragma once
// How the pedal screens draw a pedal: its look, from the pedal itself, the look table or its name,
// kind and paint; the pedal page's subject; stand-ins still for the pictures (the placeholder in the
// body colour) and the shelves (a plain wrap of items).
#include "PedalKit/Look/PedalLook.h"
#include "RuruvavOzed/Boards/Pedal.h"
#include "RuruvavOzed/Boards/PedalKind.h"
#include "RuruvavOzed/Shop/ShopPedal.h"

#include <QWidget>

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

struct ShelfItem {
    QString id;
    QString name;
    PedalKit::PedalLook look;
    QString subtitle;
    std::optional<QString> badge;
    bool dim = false;
};

struct Shelf {
    std::optional<QString> title;
    std::vector<ShelfItem> items;
};

// One shelf per group: its title, then its items wrapped into lines, each a picture with its name,
// subtitle, badge and the control the screen gives it. A click on a picture calls `details`.
class PedalShelvesView : public QWidget {
public:
    using Action = std::function<QWidget*(const ShelfItem&)>;
    using Details = std::function<void(const ShelfItem&)>;
    PedalShelvesView(const std::vector<Shelf>& shelves, bool wall, Action action, Details details, QWidget* parent = nullptr);
    // The item widgets, in shelf order (for tests).
    QList<QWidget*> items() const;
};

}  // namespace OxbaneStudio

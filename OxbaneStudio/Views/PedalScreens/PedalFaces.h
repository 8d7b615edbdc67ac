#pragma once
// Stand-ins for the pedal screens' faces, pictures, shelves and page subject: a pedal's look is its
// face lines with its kind and paint among the look's fields; a picture is the placeholder in the
// paint's body colour; the shelves are a plain wrap of items.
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
PedalKit::PedalLook look(const RuruvavOzed::Pedal& pedal);
PedalKit::PedalLook look(const QString& name, RuruvavOzed::PedalKind kind, const QString& paint);
// The paint a look is drawn in ("black" when it names none).
QString paint(const PedalKit::PedalLook& look);
}  // namespace PedalFaces

namespace PedalDetails {
// The pedal page's subject: keyed by the pedal's name as the look table knows it, so a shop pedal
// and the registered pedal made from it open the same page.
PedalDetailsSubject of(const RuruvavOzed::Pedal& pedal, const EffectsRack& rack);
PedalDetailsSubject of(const RuruvavOzed::ShopPedal& pedal, const EffectsRack& rack);
}  // namespace PedalDetails

// The picture of a look: until pictures are rendered, a rounded shape in the paint's body colour.
class PedalPicture : public QWidget {
public:
    PedalPicture(PedalKit::PedalLook look, double corner, QWidget* parent = nullptr);
    const PedalKit::PedalLook& look() const { return look_; }
    QSize sizeHint() const override { return {44, 40}; }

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

#pragma once
// Pedals standing on wooden shelves, each with a name tag hanging under it, optionally in front of
// a velvet carpet wall. The host hands the pedals grouped and ordered, gives each tag its control
// and opens a pedal's page when asked. The plank, tag and carpet pictures are rendered once per
// colour scheme, off the event loop, and kept; the pedals come from the pedal picture cache, standing at the shelf's lean.
#include "PedalKit/Look/PedalLook.h"
#include "RuruvavOzed/Shop/ShopCatalog.h"

#include <QImage>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>
#include <vector>

namespace OxbaneStudio {

struct ShelfItem {
    QString id;
    QString name;
    PedalKit::PedalLook look;
    QString subtitle;
    std::optional<QString> badge;
    bool dim = false;
    bool operator==(const ShelfItem&) const = default;
};

// A group of pedals: its title goes on its first plank.
struct Shelf {
    std::optional<QString> title;
    std::vector<ShelfItem> items;
};

// The drawing's numbers, the shop catalogue's shelf: 15 points per centimetre, pedal slots of 236
// points 14 apart.
namespace ShelfMetrics {
inline constexpr const RuruvavOzed::ShopCatalog::Shelf& shelf = RuruvavOzed::ShopCatalog::Shelf::studio;
inline constexpr double pointsPerCm = shelf.pointsPerCm;
inline constexpr double slot = shelf.itemWidthPt;
inline constexpr double gap = shelf.gapPt;
inline constexpr double plankWidthCm = shelf.plankTextureCm, plankDepthCm = shelf.plankDepthCm, plankThicknessCm = shelf.plankThicknessCm;
inline constexpr double dotsPerCm = shelf.pictureDotsPerCm;
inline constexpr double plankShown = plankWidthCm * pointsPerCm;  // the plank picture's width in points
inline constexpr double plankEnd = 24;                            // the plank's ends, never stretched
inline constexpr double tagWidthCm = shelf.tagWidthPt / pointsPerCm, tagHeightCm = shelf.tagHeightPt / pointsPerCm;
inline constexpr double tagOverlap = shelf.tagHangPt;
inline constexpr double tagFrame = 222;
inline constexpr double carpetCm = shelf.wallTileCm, carpetDotsPerCm = 24, carpetShown = carpetCm * 12;
// How far the pedals stand down onto the plank: 8 cm of its depth at the shelf's lean.
double pedalOverlap();
double plankHeight();
// Pedals on one shelf of that width: at least one.
int perShelf(double width);
}  // namespace ShelfMetrics

// The plank, tag and carpet pictures, each made once (per colour scheme for the plank and tag) on
// the pictures thread and kept for the process: a null image until it has come, and the widget
// asking is repainted then.
namespace ShelfFixtures {
const QImage& plank(bool dark, QWidget* asking = nullptr);
const QImage& tag(bool dark, QWidget* asking = nullptr);
const QImage& carpetTile(QWidget* asking = nullptr);
// How many pictures were asked for so far.
int rendered();
}  // namespace ShelfFixtures

// A look's picture standing on a shelf, at 15 points per centimetre, bottom-centred in its frame;
// the body colour at half strength until the cache has it.
class PedalShelfPicture : public QWidget {
public:
    PedalShelfPicture(PedalKit::PedalLook look, QWidget* parent = nullptr);
    // The picture's size in points.
    static QSizeF natural(const PedalKit::PedalLook& look);
    QSize sizeHint() const override { return natural(look_).toSize(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    PedalKit::PedalLook look_;
};

class PedalShelvesView : public QWidget {
public:
    using Action = std::function<QWidget*(const ShelfItem&)>;
    using Details = std::function<void(const ShelfItem&)>;
    PedalShelvesView(const std::vector<Shelf>& groups, bool wall, Action action, Details details, QWidget* parent = nullptr);
    // A width the page gives its content: when positive, it decides the pedals per shelf, not the
    // view's own width.
    void setPageWidth(double width);
    int perShelf() const { return perShelf_; }
    // The pedal slots, in shelf order (for tests).
    QList<QWidget*> items() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void build();

    std::vector<Shelf> groups_;
    bool wall_;
    Action action_;
    Details details_;
    double pageWidth_ = 0;
    int perShelf_ = 0;
    QWidget* content_ = nullptr;
};

}  // namespace OxbaneStudio

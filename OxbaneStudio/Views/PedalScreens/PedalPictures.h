#pragma once
// Pictures of pedals for lists: each look rendered once with the board scene, from the board's angle
// or standing on a shelf, kept in memory and as a PNG file in the user's cache folder, so that later
// runs find them on disk. Requests queue; the pictures are read, or made and stored, one at a time on
// the pictures thread (PedalKitViews::PictureThread), never on the window's, and every picture that
// comes tells the views to ask again. When the studio leaves, those still to come are dropped.
#include "PedalKit/Look/PedalLook.h"

#include <QHash>
#include <QImage>
#include <QObject>
#include <QSet>

#include <deque>
#include <filesystem>
#include <functional>
#include <optional>

namespace OxbaneStudio {

class PedalPictures : public QObject {
    Q_OBJECT
public:
    // Renders one look, at a width in cm and a lean, on the pictures thread; a null image when it
    // cannot be drawn here.
    using Render = std::function<QImage(const QString& key, const PedalKit::PedalLook& look, double widthCm, double lean)>;

    // The process's cache, in the cache location's "pedal-pictures".
    static PedalPictures& shared();
    PedalPictures(std::filesystem::path folder, Render render);

    // The picture when it is in memory; none (and the picture queued, to be read or made) otherwise.
    std::optional<QImage> picture(const PedalKit::PedalLook& look, bool shelf);
    // The picture's name: FNV-1a 64 of the look's sorted JSON and the print faces, in hex.
    static QString key(const PedalKit::PedalLook& look, bool shelf);
    // The picture's width on the board and, ×15 points per cm, on a shelf.
    static double widthCm(PedalKit::PedalBox box);
    static double shelfWidth(PedalKit::PedalBox box) { return widthCm(box) * 15; }

    // How many pictures were rendered (those found on disk apart).
    int made() const { return made_; }
    bool busy() const { return busy_; }
    const std::filesystem::path& folder() const { return folder_; }

    // What rendering a look takes on this machine: the board scene in empty space, 44 dots per cm.
    static QImage render(const QString& key, const PedalKit::PedalLook& look, double widthCm, double lean);

signals:
    // A picture came, read or made: the views ask again.
    void pictureCame();

private:
    struct Waiting {
        QString key;
        PedalKit::PedalLook look;
        bool shelf;
    };
    void next();
    static std::optional<QImage> read(const std::filesystem::path& file);

    std::filesystem::path folder_;
    Render render_;
    QHash<QString, QImage> pictures_;
    std::deque<Waiting> waiting_;
    // Looks this machine could not draw (no GL context): asked again, they stay placeholders.
    QSet<QString> undrawable_;
    bool busy_ = false;
    int made_ = 0;
};

}  // namespace OxbaneStudio

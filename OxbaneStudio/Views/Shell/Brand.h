#pragma once
// The studio's two brand pictures, the emblem and the wordmark. They ship in the application's
// resource under brand/; each is looked for once as an SVG, then a PNG, then a PNG named with "-2048",
// and a picture that loads is kept for the life of the process under its asset name.
#include <QSizeF>
#include <QString>

#include <memory>

class QPainter;
class QRectF;

namespace OxbaneStudio::Brand {

enum class Mark { emblem, wordmark };

// A loaded picture, drawn at any size.
class Picture {
public:
    virtual ~Picture() = default;
    // The picture's own size, for its proportions.
    virtual QSizeF size() const = 0;
    virtual void draw(QPainter& painter, const QRectF& box) const = 0;
    // The file it was read from.
    virtual QString file() const = 0;
};

// "jz-wordmark-sandwich"; "squircle-cactus-black-on-green-64" or "-1024" for the emblem.
QString assetName(Mark mark, bool small);

// The picture for the mark, or null when no file for it is found or none loads (not remembered: the
// next call looks again). Main thread only.
std::shared_ptr<const Picture> image(Mark mark, bool small);

// The folder the pictures are looked for in: ":/brand" unless a test pointed it elsewhere.
QString bundle();
void setBundle(const QString& folder);
// Whether a picture is kept under the asset name; forgetting them all is for tests only.
bool cached(const QString& asset);
void forgetCacheForTests();

}  // namespace OxbaneStudio::Brand

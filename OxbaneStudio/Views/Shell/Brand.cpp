/*
 * Finds, loads and keeps the brand pictures. `image` turns a mark into an asset name, looks in the
 * cache, then in the folder, and `load` picks the vector or the bitmap class by the file's ending.
 * The cache and the folder are process-wide statics without a lock, hence the one thread. Callers
 * share ownership of a picture, so one they hold survives a cleared cache.
 */
#include "OxbaneStudio/Views/Shell/Brand.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QPainter>
#include <QSvgRenderer>

#include <map>

namespace OxbaneStudio::Brand {

namespace {

// A brand PNG is at most 2048 points square; a larger declared size is not read.
constexpr int imageAllocationLimitMB = 64;

class VectorPicture : public Picture {
public:
    VectorPicture(QString file, std::unique_ptr<QSvgRenderer> renderer)
        : file_(std::move(file)), renderer_(std::move(renderer)) {}
    QSizeF size() const override { return renderer_->defaultSize(); }
    void draw(QPainter& painter, const QRectF& box) const override { renderer_->render(&painter, box); }
    QString file() const override { return file_; }

private:
    QString file_;
    std::unique_ptr<QSvgRenderer> renderer_;
};

class BitmapPicture : public Picture {
public:
    BitmapPicture(QString file, QImage image) : file_(std::move(file)), image_(std::move(image)) {}
    QSizeF size() const override { return image_.size(); }
    void draw(QPainter& painter, const QRectF& box) const override {
        // Saved and restored so that the smoothing hint does not stay on the caller's painter.
        painter.save();
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(box, image_);
        painter.restore();
    }
    QString file() const override { return file_; }

private:
    QString file_;
    QImage image_;
};

std::map<QString, std::shared_ptr<const Picture>>& cache() {
    static std::map<QString, std::shared_ptr<const Picture>> pictures;
    return pictures;
}

QString& bundleFolder() {
    static QString folder = QStringLiteral(":/brand");
    return folder;
}

std::shared_ptr<const Picture> load(const QString& file) {
    if (file.endsWith(QLatin1String(".svg"))) {
        auto renderer = std::make_unique<QSvgRenderer>(file);
        // An empty size is refused here because the users of a picture scale by its proportions.
        if (!renderer->isValid() || renderer->defaultSize().isEmpty()) return nullptr;
        return std::make_shared<VectorPicture>(file, std::move(renderer));
    }
    QImageReader reader(file);
    // 2048 by 2048 points at 4 bytes each take 16 MB, well inside the limit; a picture over it
    // makes `read` give a null image, which ends as null below.
    reader.setAllocationLimit(imageAllocationLimitMB);
    QImage image = reader.read();
    if (image.isNull()) return nullptr;
    return std::make_shared<BitmapPicture>(file, std::move(image));
}

}  // namespace

QString assetName(Mark mark, bool small) {
    // The wordmark has one asset for both sizes, so `small` changes nothing and both share one
    // cache entry.
    if (mark == Mark::wordmark) return QStringLiteral("jz-wordmark-sandwich");
    return QStringLiteral("squircle-cactus-black-on-green-") + (small ? QStringLiteral("64") : QStringLiteral("1024"));
}

std::shared_ptr<const Picture> image(Mark mark, bool small) {
    const QString asset = assetName(mark, small);
    if (const auto found = cache().find(asset); found != cache().end()) return found->second;
    const QDir dir(bundleFolder());
    for (const QString& name : {asset + QStringLiteral(".svg"), asset + QStringLiteral(".png"),
                                asset + QStringLiteral("-2048.png")}) {
        const QString file = dir.filePath(name);
        if (!QFileInfo(file).isFile()) continue;
        // The first file that exists decides; one that does not load is not cached.
        auto picture = load(file);
        if (picture) cache()[asset] = picture;
        return picture;
    }
    return nullptr;
}

QString bundle() { return bundleFolder(); }

// The cache is left as it is: a picture already kept is returned whatever the new folder holds,
// until the cache is cleared.
void setBundle(const QString& folder) { bundleFolder() = folder; }

bool cached(const QString& asset) { return cache().count(asset) != 0; }

void forgetCacheForTests() { cache().clear(); }

}  // namespace OxbaneStudio::Brand

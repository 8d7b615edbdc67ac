#include "OxbaneStudio/Views/PedalScreens/PedalPictures.h"

#include "OxbaneStudio/Views/PedalScreens/PedalType.h"
#include "PedalKit/Board/PedalBoardScene.h"
#include "PedalKit/Views/Leaving.h"
#include "PedalKit/Views/PedalPictures.h"
#include "PedalKit/Views/PictureThread.h"
#include "PedalKit/Views/SceneView.h"
#include "RuruvavOzed/Song/AtomicFile.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <QJsonDocument>
#include <QPointer>
#include <QStandardPaths>
#include <QTimer>

#include <algorithm>

namespace OxbaneStudio {

namespace {

// A cached picture is a few hundred points of a pedal at 44 dots per cm: far below this.
constexpr int pictureMegabytes = 64;
constexpr int pictureSide = 4096;

// Written whole or not at all, on the pictures thread; a picture that cannot be stored, or that a
// power cut left broken, is made again next run. So the disk's sync is left to the kernel: a sync
// cannot be cut short, and the process's end waits for one under way as long as a busy disk takes.
void storePicture(const QImage& image, const std::filesystem::path& file) {
    static const RuruvavOzed::AtomicFile::Landing unsynced{RuruvavOzed::AtomicFile::Flush::nothing, {}};
    QByteArray png;
    QBuffer buffer(&png);
    if (!buffer.open(QIODevice::WriteOnly) || !image.save(&buffer, "png")) return;
    std::error_code ignored;
    std::filesystem::create_directories(file.parent_path(), ignored);
    RuruvavOzed::AtomicFile::setLanding(&unsynced);
    try {
        RuruvavOzed::AtomicFile::write(file, std::string_view(png.constData(), size_t(png.size())));
    } catch (const std::filesystem::filesystem_error&) {
    }
    RuruvavOzed::AtomicFile::setLanding(nullptr);
}

}  // namespace

PedalPictures& PedalPictures::shared() {
    static PedalPictures* cache = new PedalPictures(
        std::filesystem::path(QStandardPaths::writableLocation(QStandardPaths::CacheLocation).toStdString()) / "pedal-pictures",
        &PedalPictures::render);
    return *cache;
}

// The folder is made with the first picture stored, on the pictures thread.
PedalPictures::PedalPictures(std::filesystem::path folder, Render render) : folder_(std::move(folder)), render_(std::move(render)) {}

QString PedalPictures::key(const PedalKit::PedalLook& look, bool shelf) {
    QByteArray bytes = QJsonDocument(look.toJSON()).toJson(QJsonDocument::Compact);
    // The print faces and the picture's make: a change of either makes every picture again.
    bytes += "AlfaSlabOne-Regular BarlowSemiCondensed-SemiBold 7";
    if (shelf) bytes += " shelf";
    quint64 hash = 0xcbf29ce484222325ull;
    for (const char c : bytes) {
        hash ^= quint8(c);
        hash *= 0x100000001b3ull;
    }
    return QString::number(hash, 16);
}

double PedalPictures::widthCm(PedalKit::PedalBox box) {
    switch (box) {
    case PedalKit::PedalBox::mini: return 5.4;
    case PedalKit::PedalBox::small: return 8.0;
    case PedalKit::PedalBox::wide: return 13.4;
    case PedalKit::PedalBox::wedge: return 10.2;
    case PedalKit::PedalBox::large: return 18.9;
    }
    return 8.0;
}

// Pictures thread. The file is opened once and read whole: a reader given the file's name opens it
// again for each question asked of it, and one that finds no such file tries the name with every
// image suffix it knows.
std::optional<QImage> PedalPictures::read(const std::filesystem::path& file) {
    QFile stored(QString::fromStdString(file.string()));
    if (!stored.open(QIODevice::ReadOnly)) return std::nullopt;
    QImageReader reader(&stored, "png");
    reader.setAllocationLimit(pictureMegabytes);
    if (!reader.canRead()) return std::nullopt;
    const QSize size = reader.size();
    if (size.isEmpty() || size.width() > pictureSide || size.height() > pictureSide) return std::nullopt;
    QImage image = reader.read();
    if (image.isNull()) return std::nullopt;
    return image;
}

std::optional<QImage> PedalPictures::picture(const PedalKit::PedalLook& look, bool shelf) {
    const QString k = key(look, shelf);
    if (const auto found = pictures_.constFind(k); found != pictures_.constEnd()) return *found;
    if (undrawable_.contains(k)) return std::nullopt;
    if (std::none_of(waiting_.begin(), waiting_.end(), [&](const Waiting& w) { return w.key == k; }))
        waiting_.push_back({k, look, shelf});
    if (busy_) return std::nullopt;
    busy_ = true;
    QTimer::singleShot(0, this, &PedalPictures::next);
    return std::nullopt;
}

void PedalPictures::next() {
    if (waiting_.empty()) {
        busy_ = false;
        return;
    }
    const Waiting entry = waiting_.front();
    waiting_.pop_front();
    const double lean = entry.shelf ? PedalKit::PedalBoardScene::shelfLean : PedalKit::PedalBoardScene::boardLean;
    const std::filesystem::path file = folder_ / (entry.key + QStringLiteral(".png")).toStdString();
    // Read, or else made and stored, on the pictures thread, never on a paint: one picture at a time,
    // the views updated as each comes.
    auto rendered = std::make_shared<bool>(false);
    PedalKitViews::PictureThread::make(this, [render = render_, entry, lean, file, rendered] {
        if (const std::optional<QImage> stored = read(file)) return *stored;
        *rendered = true;
        const QImage image = render(entry.key, entry.look, widthCm(entry.look.box), lean);
        if (!image.isNull() && !PedalKitViews::Leaving::underWay()) storePicture(image, file);
        return image;
    }, [this, key = entry.key, rendered](const QImage& image) {
        if (image.isNull()) {
            undrawable_.insert(key);
        } else {
            pictures_.insert(key, image);
            if (*rendered) ++made_;
            emit pictureCame();
        }
        next();
    });
}

QImage PedalPictures::render(const QString& key, const PedalKit::PedalLook& look, double widthCm, double lean) {
    if (!PedalKitViews::canDrawLive()) return {};
    // In empty space: the cut-out stage's shadow catcher draws as a grey square here, behind
    // every pedal of every list.
    PedalKit::PedalBoardScene scene(PedalType::press(), PedalKit::BoardStage::floating(), lean);
    scene.set({{key, look, widthCm}});
    return PedalKitViews::boardPicture(scene, 44);
}

}  // namespace OxbaneStudio

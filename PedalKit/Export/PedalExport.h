#pragma once
// Writes a scene node tree (a pedal, a shelf plank, a shelf tag, a whole board) as a glTF 2.0
// binary file with quantised meshes, embedded textures and a report of what was written. Runs on
// the caller's thread and shares nothing; the tree must not change during the call.
#include "PedalKit/Board/BoardBody.h"
#include "PedalKit/GLB/GLBDocument.h"
#include "PedalKit/Look/PedalLook.h"
#include "PedalKit/Look/PedalPress.h"
#include "PedalKit/Scene/SceneModel.h"

#include <QImage>
#include <QString>
#include <QStringList>

#include <optional>
#include <stdexcept>
#include <vector>

namespace PedalKit::PedalExport {

struct Report {
    std::int64_t bytes = 0;
    std::int64_t vertices = 0;
    std::int64_t triangles = 0;
    int meshes = 0;
    int materials = 0;
    int textures = 0;
    QStringList names; // every exported node's name, children before their parent
    QStringList notes; // what was left out or simplified
};

class ExportError : public std::runtime_error {
public:
    enum class Kind { noGeometry, png, unreadable };
    static ExportError noGeometry(const QString& name);
    static ExportError png(const QString& textureName);
    // A geometry whose indices or sources would read past their buffers.
    static ExportError unreadable(const QString& what);
    Kind kind() const { return kind_; }

private:
    ExportError(Kind kind, const QString& description);
    Kind kind_;
};

struct Result {
    Bytes bytes;
    Report report;
};

// The standard longest texture side and the byte budget of a pedal file.
constexpr int textureMax = 1024;
constexpr std::int64_t budgetBytes = 614400;

// The node tree as a .glb. Throws ExportError, GLBWriteError or the JSON writer's errors.
Result glb(const NodeRef& root, int textureMax);

// A pedal built from its look. A file over the budget at a texture side above 128 is exported once
// more with textures of half the side, and says so in its notes.
Result model(const PedalLook& look, const PedalPress& press, const std::optional<std::vector<double>>& values,
             const QString& name, int textureMax = PedalExport::textureMax, std::int64_t budget = budgetBytes);

// A wooden shop-shelf plank in centimetres: a node "shelf" holding the box "plank".
Result plank(RoomTheme theme, double widthCm, double depthCm, double thicknessCm);

// A flat shelf tag showing a card, blended by its alpha.
Result tag(const QImage& card, double widthCm, double heightCm);

} // namespace PedalKit::PedalExport

#pragma once
// The export's one-call state: the document being filled, the report, and what was written once
// and is met again (materials, pictures, samplers, textures, meshes).
#include "PedalKit/Export/PedalExport.h"

#include <array>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <utility>

namespace PedalKit::PedalExport {

class Builder {
public:
    explicit Builder(int textureMax) : textureMax(textureMax) {}

    std::optional<int> node(const Node& node);
    std::optional<std::pair<int, float>> mesh(const Geometry& geometry, const QString& name);
    int material(const MaterialRef& material);

    GLBDocument doc;
    Report report;
    int textureMax;

    struct Reference {
        JSON object;
        std::string key;
    };
    enum class TextureKind { colour, metalRough };
    Reference texture(const Picture& picture, const MaterialProperty& property, const char* name, TextureKind kind,
                      double roughness = 0);
    struct Encoded {
        Bytes bytes;
        bool opaque;
    };
    Encoded picture(const QImage& image, const char* name) const;
    Bytes png(const QImage& image, const char* name) const;
    static QImage metalRough(const QImage& metalness, double roughness);

private:
    void noteExtension(const std::string& name);

    // Keyed by the objects themselves, held for the export's life, so that an address is never
    // taken again by another object during the call.
    std::map<MaterialRef, int> materialsByObject_;
    std::vector<Picture> heldPictures_;
    std::map<std::string, int> materialsBySpec_;
    std::map<std::string, int> imagesByObject_; // picture identity, and roughness for metal-roughness pictures
    std::map<std::string, int> texturesByKey_;
    std::map<std::string, int> samplersByKey_;
    std::map<std::uint64_t, int> meshesByHash_;
    std::set<std::string> extensions_;
    int normalMapsSkipped_ = 0;
    std::set<int> texturedMaterials_;
    std::map<int, float> meshScales_;
    // Default materials made for geometries without one live as long as the export.
    std::vector<MaterialRef> madeMaterials_;

    friend class MeshWriter;
};

// A number in a key: the shortest text that reads back the same double, so distinct values differ.
std::string keyNumber(double value);

} // namespace PedalKit::PedalExport

#pragma once
// The 3D scene as plain data, free of any renderer: named nodes with a transform, geometry as typed
// buffers, physically based materials, lights, cameras and the scene's environment. The views draw
// it with Qt Quick 3D; the glTF export walks the same tree.
#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QMatrix4x4>
#include <QQuaternion>
#include <QString>
#include <QVector3D>

#include <memory>
#include <optional>
#include <variant>
#include <vector>

namespace PedalKit {

// A picture a material shows. Shared, so that the export can tell a picture met twice by identity.
using Picture = std::shared_ptr<const QImage>;
Picture picture(QImage image);

enum class Wrap { clamp, repeat, mirror };

// One slot of a material: empty, a colour (sRGB), a number or a picture.
struct MaterialProperty {
    std::variant<std::monostate, QColor, double, Picture> contents;
    QMatrix4x4 contentsTransform; // scales and moves the texture coordinates
    Wrap wrapS = Wrap::clamp;
    Wrap wrapT = Wrap::clamp;
    double intensity = 1;
    bool mipLinear = false;
    int maxAnisotropy = 1;

    bool isSet() const { return !std::holds_alternative<std::monostate>(contents); }
    std::optional<QColor> colour() const;
    std::optional<double> number() const;
    Picture image() const;
};

enum class LightingModel { physicallyBased, constant, shadowOnly };

struct Material {
    QString name;
    LightingModel lighting = LightingModel::physicallyBased;
    MaterialProperty diffuse;
    MaterialProperty metalness;
    MaterialProperty roughness;
    MaterialProperty normal;
    MaterialProperty emission;
    MaterialProperty clearCoat;
    MaterialProperty clearCoatRoughness;
    bool doubleSided = false;
};
using MaterialRef = std::shared_ptr<Material>;

enum class Semantic { vertex, normal, texcoord };

// One vertex attribute laid out in bytes, as a file or a GPU buffer holds it.
struct GeometrySource {
    Semantic semantic = Semantic::vertex;
    QByteArray data;
    int vectorCount = 0;
    bool floatComponents = true;
    int componentsPerVector = 3;
    int bytesPerComponent = 4;
    int dataOffset = 0;
    int dataStride = 12;

    // Tightly packed 32-bit floats, `components` per vector.
    static GeometrySource floats(Semantic semantic, const std::vector<float>& values, int components);
};

enum class PrimitiveType { triangles, triangleStrip, line, point, polygon };

struct GeometryElement {
    QByteArray data; // indices, little-endian unsigned
    PrimitiveType type = PrimitiveType::triangles;
    int primitiveCount = 0;
    int bytesPerIndex = 4;

    static GeometryElement triangles(const std::vector<std::uint32_t>& indices);
};

// Material i draws element i (wrapping round when there are fewer materials than elements).
struct Geometry {
    std::vector<GeometrySource> sources;
    std::vector<GeometryElement> elements;
    std::vector<MaterialRef> materials;

    const GeometrySource* source(Semantic semantic) const;
};
using GeometryRef = std::shared_ptr<Geometry>;

struct Light {
    enum class Type { directional, ambient, omni };
    Type type = Type::omni;
    QColor colour = Qt::white;
    double intensity = 1000; // lumens, the scale every light of the rooms is given in
    double attenuationStart = 0;
    double attenuationEnd = 0; // 0: no fall-off
    bool castsShadow = false;
    QColor shadowColour = QColor(0, 0, 0, 128);
    double shadowRadius = 3;
    int shadowSamples = 1;
    int shadowMapSize = 1024;
    double shadowScale = 0; // half the shadow map's extent, orthographic; 0: fitted by the renderer
    double shadowNear = 1;
    double shadowFar = 400; // as far as the scenes' cameras see
};

struct Camera {
    bool orthographic = false;
    double fieldOfView = 60; // degrees, vertical
    double orthographicScale = 1;
    double near = 1;
    double far = 100;
    bool hdr = false;
    double bloomIntensity = 0;
    double bloomThreshold = 1;
    double bloomBlurRadius = 0;
    double occlusionIntensity = 0;
    double occlusionRadius = 0;
};

class Node : public std::enable_shared_from_this<Node> {
public:
    static std::shared_ptr<Node> make(QString name = {});

    QString name;
    QVector3D position;
    QQuaternion orientation;
    QVector3D scale{1, 1, 1};
    QMatrix4x4 pivot; // where position, rotation and scale apply from: a translation by c turns the node about c
    GeometryRef geometry;
    std::optional<Light> light;
    std::optional<Camera> camera;
    bool castsShadow = true;

    const std::vector<std::shared_ptr<Node>>& children() const { return children_; }
    Node* parent() const { return parent_; }
    void add(std::shared_ptr<Node> child);
    void removeFromParent();
    // The first node of the subtree (this one included) with the name, depth first.
    std::shared_ptr<Node> find(const QString& wanted);

    // Rotation by Euler angles in radians, applied z first, then y, then x.
    void setEuler(double x, double y, double z);
    // Turns the node so that its −z axis points at the target, +y staying up.
    void look(const QVector3D& target, const QVector3D& up = {0, 1, 0});
    QMatrix4x4 transform() const; // translation · rotation · scale · pivot⁻¹
    QMatrix4x4 worldTransform() const;

private:
    Node() = default;
    std::vector<std::shared_ptr<Node>> children_;
    Node* parent_ = nullptr;
};
using NodeRef = std::shared_ptr<Node>;

struct Scene {
    NodeRef root = Node::make();
    QColor background = Qt::black;
    Picture environment;      // an equirectangular room that lights the scene; none: no image light
    double environmentIntensity = 1;
};

} // namespace PedalKit

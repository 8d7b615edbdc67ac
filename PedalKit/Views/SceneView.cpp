#include "PedalKit/Views/SceneView.h"

#include "PedalKit/Views/Bloom.h"
#include "PedalKit/Views/Leaving.h"
#include "PedalKit/Views/LibrariesKept.h"
#include "PedalKit/Views/PictureThread.h"
#include "PedalKit/Views/QuickPicture.h"
#include "PedalKit/Views/RoomLight.h"
#include "PedalKit/Views/ScenePicker.h"

#include <QGuiApplication>
#include <QHash>
#include <QOpenGLContext>
#include <QMetaProperty>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQmlListReference>
#include <QQmlProperty>
#include <QQuick3DGeometry>
#include <QQuick3DObject>
#include <QQuick3DTextureData>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtEndian>

#include <algorithm>
#include <cmath>
#include <functional>
#include <future>
#include <map>
#include <set>
#include <utility>

#include <csignal>
#include <pthread.h>
#include <unistd.h>
#include <xcb/xcb.h>

namespace PedalKitViews {

using namespace PedalKit;

namespace {

// Interleaved position, normal and texture coordinate, one subset per element so that each
// element takes its own material.
class MeshGeometry : public QQuick3DGeometry {
public:
    explicit MeshGeometry(const Geometry& geometry) {
        const GeometrySource* positions = geometry.source(Semantic::vertex);
        const GeometrySource* normals = geometry.source(Semantic::normal);
        const GeometrySource* uvs = geometry.source(Semantic::texcoord);
        if (!positions) return;
        const int count = positions->vectorCount;
        QByteArray vertices(qsizetype(count) * 8 * 4, Qt::Uninitialized);
        auto* out = reinterpret_cast<float*>(vertices.data());
        QVector3D low(1e9f, 1e9f, 1e9f), high(-1e9f, -1e9f, -1e9f);
        for (int v = 0; v < count; ++v) {
            for (int c = 0; c < 3; ++c) out[8 * v + c] = vertexComponent(positions, v, c);
            for (int c = 0; c < 3; ++c) out[8 * v + 3 + c] = normals ? vertexComponent(normals, v, c) : (c == 1 ? 1.0f : 0.0f);
            for (int c = 0; c < 2; ++c) out[8 * v + 6 + c] = vertexComponent(uvs, v, c);
            const QVector3D p(out[8 * v], out[8 * v + 1], out[8 * v + 2]);
            low = QVector3D(std::min(low.x(), p.x()), std::min(low.y(), p.y()), std::min(low.z(), p.z()));
            high = QVector3D(std::max(high.x(), p.x()), std::max(high.y(), p.y()), std::max(high.z(), p.z()));
        }
        QByteArray indices;
        for (const GeometryElement& element : geometry.elements) {
            if (element.type != PedalKit::PrimitiveType::triangles) continue;
            const std::vector<quint32> corners = triangleCorners(element, count);
            const int offset = int(indices.size() / 4);
            indices.append(reinterpret_cast<const char*>(corners.data()), qsizetype(corners.size() * 4));
            addSubset(offset, int(corners.size()), low, high);
        }
        setVertexData(vertices);
        setIndexData(indices);
        setStride(8 * 4);
        setPrimitiveType(QQuick3DGeometry::PrimitiveType::Triangles);
        addAttribute(Attribute::PositionSemantic, 0, Attribute::F32Type);
        addAttribute(Attribute::NormalSemantic, 12, Attribute::F32Type);
        addAttribute(Attribute::TexCoord0Semantic, 24, Attribute::F32Type);
        addAttribute(Attribute::IndexSemantic, 0, Attribute::U32Type);
        setBounds(low, high);
    }
};

// How a view draws shadow-only materials. Qt Quick 3D has no such material: a live view leaves the
// catcher out, and a picture draws it a second time as the darkness the shadows leave on it.
enum class Catchers { hidden, darkness };

bool catchesShadowsOnly(const Geometry& g) {
    return !g.materials.empty() && std::all_of(g.materials.begin(), g.materials.end(), [](const MaterialRef& m) {
        return m && m->lighting == LightingModel::shadowOnly;
    });
}

bool hasCatcher(const Node& n) {
    if (n.geometry && catchesShadowsOnly(*n.geometry)) return true;
    return std::any_of(n.children().begin(), n.children().end(), [](const NodeRef& c) { return hasCatcher(*c); });
}

// The ambient lights of the tree, summed: Qt Quick 3D carries ambient light on its other lights.
void sumAmbient(const Node& n, double& r, double& g, double& b) {
    if (n.light && n.light->type == Light::Type::ambient) {
        const double k = n.light->intensity / 1000;
        r += n.light->colour.redF() * k, g += n.light->colour.greenF() * k, b += n.light->colour.blueF() * k;
    }
    for (const NodeRef& child : n.children()) sumAmbient(*child, r, g, b);
}

// What of a scene's lights goes into the shaders of its materials: each light's kind and whether it
// casts a shadow, in the tree's order.
void lightsOf(const Node& n, QByteArray& key) {
    if (n.light && n.light->type != Light::Type::ambient)
        key += QByteArray::number(int(n.light->type)) + (n.light->castsShadow ? "s" : "") + ',';
    for (const NodeRef& child : n.children()) lightsOf(*child, key);
}

// The shaders live views of the process have drawn, by what makes them (see Builder::shaders): the
// drawing thread's caches and the graphics driver's keep them made for every later window. Main
// thread only.
std::set<QByteArray>& drawnShaders() {
    static std::set<QByteArray> drawn;
    return drawn;
}

class Builder {
public:
    Builder(QQmlEngine& engine, QQuickItem* view) : engine_(engine), view_(view) {}

    QObject* make(const char* type) {
        QQmlComponent*& component = components_[QByteArray(type)];
        if (!component) {
            component = new QQmlComponent(&engine_, view_);
            component->setData(QByteArray("import QtQuick\nimport QtQuick3D\n") + type + " {}\n", QUrl());
        }
        QObject* object = component->create();
        if (!object) qWarning("PedalKitViews: %s: %s", type, qPrintable(component->errorString()));
        else object->setParent(view_);
        return object;
    }

    static void set(QObject* object, const char* name, const QVariant& value) { QQmlProperty::write(object, QString::fromLatin1(name), value); }
    static void setEnum(QObject* object, const char* name, const char* key) {
        const QMetaObject* meta = object->metaObject();
        const QMetaProperty property = meta->property(meta->indexOfProperty(name));
        set(object, name, property.enumerator().keyToValue(key));
    }

    QObject* texture(const Picture& picture, const MaterialProperty& property) {
        QObject* texture = make("Texture");
        QQuick3DTextureData*& data = textureData_[picture.get()];
        if (!data) {
            data = new QQuick3DTextureData(static_cast<QQuick3DObject*>(nullptr));
            data->setParent(view_);
            const QImage rgba = picture->convertToFormat(QImage::Format_RGBA8888);
            data->setSize(rgba.size());
            data->setFormat(QQuick3DTextureData::RGBA8);
            data->setHasTransparency(rgba.hasAlphaChannel());
            QByteArray bytes(qsizetype(rgba.width()) * rgba.height() * 4, Qt::Uninitialized);
            for (int y = 0; y < rgba.height(); ++y)
                std::memcpy(bytes.data() + qsizetype(y) * rgba.width() * 4, rgba.constScanLine(y), size_t(rgba.width()) * 4);
            data->setTextureData(bytes);
        }
        set(texture, "textureData", QVariant::fromValue(static_cast<QObject*>(data)));
        const auto tiling = [](Wrap wrap) { return wrap == Wrap::repeat ? "Repeat" : wrap == Wrap::mirror ? "MirroredRepeat" : "ClampToEdge"; };
        setEnum(texture, "tilingModeHorizontal", tiling(property.wrapS));
        setEnum(texture, "tilingModeVertical", tiling(property.wrapT));
        const QMatrix4x4& m = property.contentsTransform;
        set(texture, "scaleU", m(0, 0));
        set(texture, "scaleV", m(1, 1));
        set(texture, "positionU", m(0, 3));
        set(texture, "positionV", m(1, 3));
        set(texture, "generateMipmaps", true);
        setEnum(texture, "mipFilter", "Linear");
        return texture;
    }

    QObject* material(const MaterialRef& m) {
        QObject*& made = materials_[m.get()];
        if (made) return made;
        made = make("PrincipledMaterial");
        kept_.push_back(m);
        shaders.insert(lights + '|' + shaderOf(*m));
        if (m->lighting == LightingModel::constant) setEnum(made, "lighting", "NoLighting");
        if (const Picture p = m->diffuse.image()) {
            set(made, "baseColorMap", QVariant::fromValue(texture(p, m->diffuse)));
            set(made, "baseColor", QColor(Qt::white));
        }
        if (m->lighting == LightingModel::shadowOnly) {
            // Only a model that mixes a shadow-only material with others comes here (a catcher made
            // of shadow-only materials alone is left out of a live view and drawn as darkness by
            // a picture's own pass): its shadow-only parts are drawn fully see-through.
            set(made, "baseColor", QColor(0, 0, 0, 0));
            setEnum(made, "alphaMode", "Blend");
        }
        if (const Picture p = m->metalness.image()) {
            set(made, "metalness", 1.0);
            set(made, "metalnessMap", QVariant::fromValue(texture(p, m->metalness)));
        }
        if (const Picture p = m->normal.image()) {
            set(made, "normalMap", QVariant::fromValue(texture(p, m->normal)));
            set(made, "normalStrength", std::clamp(m->normal.intensity, 0.0, 1.0));
        }
        if (const Picture p = m->emission.image()) set(made, "emissiveMap", QVariant::fromValue(texture(p, m->emission)));
        if (m->doubleSided) setEnum(made, "cullMode", "NoCulling");
        paint(made, *m);
        return made;
    }

    // What of a material picks its shader: its lighting, the maps it reads, how it blends and which
    // faces it draws, whether it has a clear coat. Its colours and numbers are the shader's inputs.
    static QByteArray shaderOf(const Material& m) {
        QByteArray key = QByteArray::number(int(m.lighting));
        key += m.diffuse.image() ? 'd' : '-';
        key += m.metalness.image() ? 'm' : '-';
        key += m.normal.image() ? 'n' : '-';
        key += m.emission.image() ? 'e' : '-';
        key += m.doubleSided ? '2' : '1';
        const auto coat = m.clearCoat.number();
        key += coat && *coat > 0 ? 'c' : '-';
        return key;
    }

    // What a material may change in place (a pedal's LED, its glowing print): colours and numbers;
    // its pictures stay as they were made.
    static void paint(QObject* made, const Material& m) {
        if (!m.diffuse.image() && m.lighting != LightingModel::shadowOnly)
            if (const auto c = m.diffuse.colour()) set(made, "baseColor", *c);
        set(made, "roughness", m.roughness.number().value_or(0.5));
        if (!m.metalness.image()) set(made, "metalness", m.metalness.number().value_or(0));
        const double glow = m.emission.intensity;
        if (m.emission.image()) {
            set(made, "emissiveFactor", QVector3D(float(glow), float(glow), float(glow)));
        } else if (const auto c = m.emission.colour()) {
            set(made, "emissiveFactor", QVector3D(float(c->redF() * glow), float(c->greenF() * glow), float(c->blueF() * glow)));
        }
        if (const auto coat = m.clearCoat.number(); coat && *coat > 0) {
            set(made, "clearcoatAmount", *coat);
            set(made, "clearcoatRoughnessAmount", m.clearCoatRoughness.number().value_or(0.12));
        }
    }

    static void shine(QObject* object, const Light& light) {
        set(object, "color", light.colour);
        // The model's lights are in lumens, 1000 being an ordinary light.
        set(object, "brightness", light.intensity / 1000);
    }

    static void place(QObject* object, const Node& n) {
        set(object, "position", n.position);
        set(object, "rotation", n.orientation);
        set(object, "scale", n.scale);
        // A pivot that moves the node's origin; the scene model sets no other kind.
        if (!n.pivot.isIdentity()) set(object, "pivot", n.pivot.column(3).toVector3D());
    }

    // Writes again what the model may change in place: transforms, lights and material colours.
    void sync(const Node& n) {
        if (QObject* object = objects_.value(&n)) {
            place(object, n);
            if (n.light && n.light->type != Light::Type::ambient) shine(object, *n.light);
        }
        for (const NodeRef& child : n.children()) sync(*child);
    }
    void syncMaterials() {
        for (const MaterialRef& m : kept_)
            if (QObject* made = materials_.value(m.get())) paint(made, *m);
    }

    // The scene node a model of the view was made for.
    const Node* nodeOf(const QObject* object) const { return nodes_.value(object); }

    QObject* node(const Node& n, QObject* parent) {
        QObject* object = nullptr;
        if (n.camera) {
            object = make(n.camera->orthographic ? "OrthographicCamera" : "PerspectiveCamera");
            if (!n.camera->orthographic) set(object, "fieldOfView", n.camera->fieldOfView);
            set(object, "clipNear", n.camera->near);
            set(object, "clipFar", n.camera->far);
            cameras_[&n] = object;
            if (n.camera->orthographic) {
                // Qt's orthographic camera shows one scene unit per pixel at a magnification of one;
                // the model's scale is half the visible height, whatever the view's size.
                const double scale = n.camera->orthographicScale;
                const auto fit = [object, scale, view = view_] {
                    const double m = scale > 0 && view->height() > 0 ? view->height() / (2 * scale) : 1;
                    set(object, "horizontalMagnification", m);
                    set(object, "verticalMagnification", m);
                };
                QObject::connect(view_, &QQuickItem::heightChanged, object, fit);
                fit();
            }
        } else if (n.light && n.light->type == Light::Type::ambient) {
            object = make("Node");
        } else if (n.light) {
            const Light& light = *n.light;
            object = make(light.type == Light::Type::directional ? "DirectionalLight" : "PointLight");
            shine(object, light);
            if (light.type == Light::Type::omni && light.attenuationEnd > 0)
                set(object, "quadraticFade", 1 / (light.attenuationEnd * light.attenuationEnd));
            if (light.type == Light::Type::directional && !ambientGiven_) {
                set(object, "ambientColor", ambient);
                ambientGiven_ = true;
            }
            if (light.castsShadow) {
                set(object, "castsShadow", true);
                set(object, "shadowFactor", light.shadowColour.alphaF() * 100);
                // Qt's filter and bias are tuned for scenes in hundreds of units; at centimetres a
                // larger filter or bias washes a pedal's shadow out altogether.
                set(object, "shadowFilter", light.shadowRadius / 2);
                setEnum(object, "shadowMapQuality", light.shadowMapSize >= 4096 ? "ShadowMapQualityVeryHigh" : "ShadowMapQualityHigh");
                set(object, "shadowBias", 0.0005);
                set(object, "shadowMapFar", light.shadowFar);
            }
        } else if (n.geometry && catchesShadowsOnly(*n.geometry)) {
            if (catchers == Catchers::hidden) {
                object = make("Node");
            } else {
                object = make("Model");
                set(object, "geometry", QVariant::fromValue(static_cast<QObject*>(geometry(n.geometry))));
                QQmlListReference list(object, "materials");
                list.append(darkness());
                set(object, "castsShadows", false);
            }
        } else if (n.geometry) {
            object = make("Model");
            const qsizetype before = materials_.size() + textureData_.size();
            set(object, "geometry", QVariant::fromValue(static_cast<QObject*>(geometry(n.geometry))));
            QQmlListReference list(object, "materials");
            for (size_t k = 0; k < n.geometry->elements.size(); ++k) {
                if (n.geometry->materials.empty()) break;
                list.append(material(n.geometry->materials[k % n.geometry->materials.size()]));
            }
            set(object, "castsShadows", n.castsShadow);
            if (pickable) {
                set(object, "pickable", true);
                // A live view shows its models a few at a time (see LiveScene): each waits hidden.
                set(object, "visible", false);
                hidden.push_back({object, int(materials_.size() + textureData_.size() - before)});
            }
        } else {
            object = make("Node");
        }
        if (!object) return nullptr;
        place(object, n);
        objects_[&n] = object;
        nodes_[object] = &n;
        if (auto* item = qobject_cast<QQuick3DObject*>(object)) {
            if (auto* parentObject = qobject_cast<QQuick3DObject*>(parent)) item->setParentItem(parentObject);
            else attachToView(item);
        }
        for (const NodeRef& child : n.children()) node(*child, object);
        return object;
    }

    QObject* cameraFor(const Node* node) const { return cameras_.value(node); }

    // The room's light has been given (or found missing): from the next frame on the view is lit.
    void lightCame() {
        lightGiven = true;
        if (onLight) onLight();
    }
    bool lightGiven = false;
    std::function<void()> onLight;

    // A live view's models in the order made, each with how many materials and pictures it was the
    // first to use: what its first frame costs beyond those of the models before it.
    struct Hidden {
        QObject* model;
        int firstUses;
    };
    std::vector<Hidden> hidden;
    // What a live view's environment takes after its first frame, one a frame, before any model
    // shows: each costs a frame's worth of shaders and buffers of its own.
    std::vector<std::function<void()>> later;
    QObject* bloom = nullptr; // the environment's, attached or still to be
    // The shaders the scene's first frames make: one for each of its materials' kinds under its
    // lights, and its environment's effects.
    std::set<QByteArray> shaders;
    QByteArray lights; // the scene's, as its materials' shaders see them

    QColor ambient = Qt::black; // what the room and the ambient lights add to every surface
    Catchers catchers = Catchers::hidden;
    bool pickable = false; // a live view hit-tests its models

private:
    QObject* darkness() {
        if (!darkness_) {
            QQmlComponent component(&engine_);
            component.setData("import QtQuick3D\nCustomMaterial { shadingMode: CustomMaterial.Shaded\n"
                              "fragmentShader: \"qrc:/pedalkit/shaders/shadowdarkness.frag\" }\n", QUrl());
            darkness_ = component.create();
            if (!darkness_) qWarning("PedalKitViews: shadow catcher: %s", qPrintable(component.errorString()));
            else darkness_->setParent(view_);
        }
        return darkness_;
    }

    QQuick3DGeometry* geometry(const GeometryRef& g) {
        QQuick3DGeometry*& made = geometries_[g.get()];
        if (!made) {
            made = new MeshGeometry(*g);
            made->setParent(view_);
        }
        return made;
    }

    void attachToView(QQuick3DObject* item) {
        // The View3D's scene root takes top-level nodes through its default data property.
        QQmlListReference data(view_, "data");
        data.append(item);
    }

    QQmlEngine& engine_;
    QQuickItem* view_;
    std::map<QByteArray, QQmlComponent*> components_;
    QHash<const QImage*, QQuick3DTextureData*> textureData_;
    QHash<const Material*, QObject*> materials_;
    std::vector<MaterialRef> kept_;
    QHash<const Node*, QObject*> objects_;
    QHash<const QObject*, const Node*> nodes_;
    QHash<const Geometry*, QQuick3DGeometry*> geometries_;
    QHash<const Node*, QObject*> cameras_;
    QObject* darkness_ = nullptr;
    bool ambientGiven_ = false;
};

std::unique_ptr<QQuickItem> buildView(QQmlEngine& engine, const Scene& scene, const NodeRef& camera, Catchers catchers,
                                      std::unique_ptr<Builder>* keep = nullptr) {
    QQmlComponent component(&engine);
    component.setData(R"(
import QtQuick
import QtQuick3D
View3D {
    environment: SceneEnvironment {
        backgroundMode: SceneEnvironment.Color
        antialiasingMode: SceneEnvironment.MSAA
        antialiasingQuality: SceneEnvironment.High
        tonemapMode: SceneEnvironment.TonemapModeFilmic
    }
}
)", QUrl());
    std::unique_ptr<QQuickItem> view(qobject_cast<QQuickItem*>(component.create()));
    if (!view) {
        qWarning("PedalKitViews: %s", qPrintable(component.errorString()));
        return nullptr;
    }
    auto* environment = qvariant_cast<QObject*>(view->property("environment"));
    auto made = std::make_unique<Builder>(engine, view.get());
    Builder& builder = *made;
    builder.pickable = keep != nullptr;
    Builder::set(environment, "clearColor", scene.background);
    double r = 0, g = 0, b = 0;
    sumAmbient(*scene.root, r, g, b);
    builder.ambient = QColor::fromRgbF(float(std::min(r, 1.0)), float(std::min(g, 1.0)), float(std::min(b, 1.0)));
    builder.catchers = catchers;
    lightsOf(*scene.root, builder.lights);
    if (scene.environment) builder.lights += "probe";
    if (scene.environment && catchers != Catchers::darkness) {
        // The room lights the scene as image light, prefiltered once for every view and picture.
        Builder* lit = made.get();
        const double exposure = scene.environmentIntensity;
        const auto light = [lit, environment, exposure](const QUrl& file) {
            lit->lightCame();
            if (file.isEmpty()) return;
            QObject* probe = lit->make("Texture");
            Builder::set(probe, "source", file);
            Builder::set(environment, "lightProbe", QVariant::fromValue(probe));
            Builder::set(environment, "probeExposure", exposure);
        };
        // A live view is on screen: it draws at once and takes the room's light when it is made,
        // rather than stopping the event loop for the bake (its builder lives as long as the view).
        // A picture, made off the event loop, waits for it.
        if (!keep) {
            light(RoomLight::probe(scene.environment));
        } else if (const std::optional<QUrl> file = RoomLight::ready(scene.environment, view.get(), light)) {
            light(*file);
        }
    }
    if (catchers != Catchers::darkness && camera && camera->camera && Bloom::wanted(*camera->camera)) {
        builder.bloom = Bloom::apply(engine, environment, view.get(), *camera->camera, scene.background, !keep);
        if (QObject* bloom = builder.bloom; bloom && keep) {
            builder.later.push_back([environment, bloom] { Bloom::attach(environment, bloom); });
            builder.shaders.insert("bloom");
        }
    }
    if (catchers == Catchers::darkness) {
        // Only the darkness counts: no tone mapping, no occlusion, on black.
        Builder::setEnum(environment, "tonemapMode", "TonemapModeNone");
        Builder::set(environment, "clearColor", QColor(Qt::black));
    } else if (camera && camera->camera && camera->camera->occlusionIntensity > 0) {
        // Ambient occlusion in Qt Quick 3D's units: strength 0…100, distance in scene units.
        const double strength = camera->camera->occlusionIntensity * 100, distance = camera->camera->occlusionRadius * 5;
        const auto occlude = [environment, strength, distance] {
            Builder::set(environment, "aoStrength", strength);
            Builder::set(environment, "aoDistance", distance);
        };
        if (keep) {
            builder.later.push_back(occlude);
            builder.shaders.insert("occlusion");
        } else {
            occlude();
        }
    }
    builder.node(*scene.root, nullptr);
    if (camera)
        if (QObject* chosen = builder.cameraFor(camera.get())) Builder::set(view.get(), "camera", QVariant::fromValue(chosen));
    if (keep) *keep = std::move(made);
    return view;
}

} // namespace

namespace {

bool windowingPlatform() {
    const QString platform = QGuiApplication::platformName();
    return platform != QLatin1String("offscreen") && platform != QLatin1String("minimal");
}

// The X connection of the application, when it has one (xcb), for a thread to ask whether it broke.
xcb_connection_t* xConnection() {
    if (!qGuiApp || QGuiApplication::platformName() != QLatin1String("xcb")) return nullptr;
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->connection() : nullptr;
}

xcb_connection_t* loadsOn = nullptr;        // the connection the driver loads on, set before the load starts
thread_local bool loadingTheDriver = false; // the load's thread, while the context is being made
struct sigaction faultsBefore {};

bool displayBroken() { return loadsOn && xcb_connection_has_error(loadsOn); }

// Mesa 22's software rasteriser takes the empty answer of a connection that broke for an answer: its
// driver's first question to the display, once the driver's libraries have been read (the longest
// part of the load), reads through a null reply (check_xshm). The X server gone, the load's thread
// stops there: it holds nothing another thread waits for but the load's answer, which nobody waits
// for on a display that has gone (see loadAnswered), and the quit the broken connection began ends the
// process. Any other fault goes on as it would have.
void onFault(int, siginfo_t*, void*) {
    if (loadingTheDriver && displayBroken())
        for (;;) ::pause();
    ::sigaction(SIGSEGV, &faultsBefore, nullptr);
}

// The first GL context of the process loads the graphics driver (Mesa's, with the LLVM it compiles
// shaders with): a few hundred milliseconds of reading libraries, more on a busy disk. It is made on
// a thread of its own, and its answer kept; the process's end waits for it, should it still load.
// Not on an X server that has already gone.
std::shared_future<bool>& driverLoad() {
    static std::shared_future<bool> loading = [] {
        loadsOn = xConnection();
        return std::async(std::launch::async, [] {
            pthread_setname_np(pthread_self(), "oxb-gl-load");
            struct sigaction stop {};
            stop.sa_sigaction = onFault;
            stop.sa_flags = SA_SIGINFO;
            sigemptyset(&stop.sa_mask);
            ::sigaction(SIGSEGV, &stop, &faultsBefore);
            QOpenGLContext context;
            loadingTheDriver = true;
            const bool made = !displayBroken() && context.create();
            loadingTheDriver = false;
            ::sigaction(SIGSEGV, &faultsBefore, nullptr);
            LibrariesKept::toTheLeakCheck();
            return made;
        }).share();
    }();
    return loading;
}

// The load's answer, waited for; none once the display has gone, as the load may never give one then.
bool loadAnswered() {
    const std::shared_future<bool>& load = driverLoad();
    while (load.wait_for(std::chrono::milliseconds(20)) != std::future_status::ready)
        if (displayBroken()) return false;
    return load.get();
}

} // namespace

void preloadGraphics() {
    if (windowingPlatform()) driverLoad();
}

bool canDrawLive() {
    static const bool can = windowingPlatform() && loadAnswered();
    return can;
}

// A live view is revealed over a few frames, each in a turn of its own: first the room with no
// model, then its bloom, then its ambient occlusion, then its models a few at a time, so that no
// frame makes every material, picture and shader of the scene at once on the event loop (on a
// software rasteriser, compiling a frame's shaders takes most of a second). The view stays under a
// cover of the window's ground until every model has drawn once: nobody sees a board with pedals
// missing or a room without its glow. A scene whose shaders the process has drawn before needs none
// of that, in whichever window it stands: every visit of a screen makes its view afresh, in a window
// of its own, but the shaders are made once for the process, and what a new window's first frame
// adds (its pictures' upload) is a frame's work. So it shows at once: a five-pedal board in a new
// window drew whole in one frame of 0.3 s of the drawing thread (1.1 s by the clock, llvmpipe), where
// its reveal took 17 frames and 5 s.
struct LiveScene::Parts {
    // How many materials and pictures seen for the first time one frame of the reveal may bring.
    static constexpr int firstUsesPerFrame = 4;
    // Set on a quick window once a live view in it has been revealed: the next live views of that
    // window (another board, the other appearance's room) find their shaders made and show at once.
    static constexpr const char* shownOnce = "pedalKitLiveSceneShown";

    NodeRef root;
    std::unique_ptr<Builder> builder;
    std::unique_ptr<QQuickItem> view;
    std::unique_ptr<ScenePicker> picker;
    bool needsLight = false;
    bool preparing = false; // the pictures thread is drawing a scene like this one
    QQuickItem* cover = nullptr; // the view's child while it is revealed
    size_t shown = 0; // of the builder's hidden models
    size_t steps = 0; // of the builder's later steps
    bool revealing = false, revealed = false;

    QObject* environment() const { return qvariant_cast<QObject*>(view->property("environment")); }

    bool ready() const { return (!needsLight || (builder && builder->lightGiven)) && !preparing; }
    bool drawnBefore() const {
        const std::set<QByteArray>& drawn = drawnShaders();
        return std::all_of(builder->shaders.begin(), builder->shaders.end(), [&](const QByteArray& shader) { return drawn.count(shader) > 0; });
    }
    // Starts the reveal once the view may draw and stands in a window.
    void tell() {
        if (revealing || !ready() || !cover) return;
        QQuickWindow* window = view->window();
        if (!window) return;
        revealing = true;
        if (window->property(shownOnce).toBool() || drawnBefore()) {
            // The window, or the process, has drawn a scene like it: its shaders are made, one frame
            // shows it whole.
            while (steps < builder->later.size()) builder->later[steps++]();
            for (; shown < builder->hidden.size(); ++shown) Builder::set(builder->hidden[shown].model, "visible", true);
            delete std::exchange(cover, nullptr);
            revealed = true;
            drawnShaders().insert(builder->shaders.begin(), builder->shaders.end());
            view->setVisible(true);
            return;
        }
        cover->setProperty("color", window->color());
        QObject::connect(window, &QQuickWindow::colorChanged, cover, [this](const QColor& c) { cover->setProperty("color", c); });
        // Queued: what the next step shows goes into a frame of the next turn, not this one.
        QObject::connect(window, &QQuickWindow::afterRendering, cover, [this] { next(); }, Qt::QueuedConnection);
        view->setVisible(true);
    }
    void next() {
        if (revealed) return; // a frame drawn before the cover went
        const std::vector<Builder::Hidden>& hidden = builder->hidden;
        if (steps < builder->later.size()) return builder->later[steps++]();
        if (shown == hidden.size()) {
            // Called through the cover itself: it goes once this call is over.
            QQuickItem* done = std::exchange(cover, nullptr);
            done->setVisible(false);
            done->deleteLater();
            revealed = true;
            if (QQuickWindow* window = view->window()) window->setProperty(shownOnce, true);
            drawnShaders().insert(builder->shaders.begin(), builder->shaders.end());
            return;
        }
        int firstUses = 0;
        for (; shown < hidden.size(); ++shown) {
            const Builder::Hidden& model = hidden[shown];
            if (firstUses > 0 && firstUses + model.firstUses > firstUsesPerFrame) break;
            firstUses += model.firstUses;
            Builder::set(model.model, "visible", true);
        }
    }
};

LiveScene::LiveScene(QQmlEngine& engine, const Scene& scene, const NodeRef& camera) : parts_(std::make_unique<Parts>()) {
    parts_->root = scene.root;
    parts_->view = buildView(engine, scene, camera, Catchers::hidden, &parts_->builder);
    if (parts_->builder) {
        // A room's light comes a moment after the view is made, the first time in the process.
        parts_->needsLight = bool(scene.environment);
        Parts* parts = parts_.get();
        parts_->builder->onLight = [parts] { parts->tell(); };
        QQmlComponent cover(&engine);
        cover.setData("import QtQuick\nRectangle { anchors.fill: parent }\n", QUrl());
        parts_->cover = qobject_cast<QQuickItem*>(cover.create());
        if (!parts_->cover) qWarning("PedalKitViews: cover: %s", qPrintable(cover.errorString()));
        else parts_->cover->setParent(parts_->view.get()), parts_->cover->setParentItem(parts_->view.get());
        parts_->view->setVisible(false);
    }
    // The view's models, picked in the scene model itself: the view draws on another thread.
    if (parts_->builder) {
        std::vector<const Node*> models;
        for (const Builder::Hidden& model : parts_->builder->hidden)
            if (const Node* node = parts_->builder->nodeOf(model.model)) models.push_back(node);
        parts_->picker = std::make_unique<ScenePicker>(camera, std::move(models));
    }
}

LiveScene::~LiveScene() {
    // The builder's objects are the view's children: the view goes first, the builder's maps after.
    parts_->view.reset();
}

QQuickItem* LiveScene::item() const { return parts_->view.get(); }

void LiveScene::place(QQuickItem* parent, QSizeF size) {
    if (!parts_->view) return;
    parts_->view->setParentItem(parent);
    parts_->view->setSize(size);
    parts_->tell();
}

bool LiveScene::isLit() const { return parts_->revealed; }

void LiveScene::prepare(std::function<QImage()> picture) {
    if (!parts_->view || parts_->preparing) return;
    parts_->preparing = true;
    Parts* parts = parts_.get();
    // Asked for by the view, before the pictures of lists: a view that goes before the picture is
    // drawn drops it.
    PictureThread::make(parts_->view.get(), std::move(picture), [parts](const QImage&) {
        parts->preparing = false;
        parts->tell();
    }, true);
}

void LiveScene::sync() {
    if (!parts_->builder) return;
    parts_->builder->sync(*parts_->root);
    parts_->builder->syncMaterials();
}

void LiveScene::setBackground(const QColor& colour) {
    if (!parts_->view) return;
    if (QObject* bloom = parts_->builder ? parts_->builder->bloom : nullptr) Bloom::setGround(bloom, colour);
    else if (QObject* environment = parts_->environment()) Builder::set(environment, "clearColor", colour);
}

const Node* LiveScene::pick(QPointF at) const {
    // Nothing is under the pointer before the whole scene is shown.
    if (!parts_->revealed || !parts_->picker) return nullptr;
    return parts_->picker->pick(parts_->view->size(), at);
}

std::unique_ptr<QQuickItem> sceneView(QQmlEngine& engine, const Scene& scene, const NodeRef& camera) {
    return buildView(engine, scene, camera, Catchers::hidden);
}

QImage scenePicture(const Scene& scene, const NodeRef& camera, int width, int height) {
    if (!camera || !camera->camera || width <= 0 || height <= 0 || width > 16384 || height > 16384) return {};
    // The camera may stand anywhere in the tree: its world transform is what the picture sees.
    QQmlEngine& engine = QuickPicture::engine(); // the calling thread's
    const QSize size(width, height);
    std::unique_ptr<QQuickItem> view = buildView(engine, scene, camera, Catchers::hidden);
    if (!view || Leaving::underWay()) return {};
    QImage picture = QuickPicture::grab(view.get(), size);
    if (picture.isNull() || !hasCatcher(*scene.root)) return picture;
    // Nobody waits for a picture while the process leaves: its second pass is not drawn.
    if (Leaving::underWay()) return {};
    // The shadow a catcher receives, laid as black under what the first picture left see-through.
    view = buildView(engine, scene, camera, Catchers::darkness);
    const QImage shadow = view ? QuickPicture::grab(view.get(), size) : QImage();
    if (shadow.isNull()) return picture;
    picture = picture.convertToFormat(QImage::Format_RGBA8888_Premultiplied);
    const QImage dark = shadow.convertToFormat(QImage::Format_RGBA8888);
    for (int y = 0; y < height; ++y) {
        uchar* out = picture.scanLine(y);
        const uchar* in = dark.constScanLine(y);
        for (int x = 0; x < width; ++x) {
            const int cover = out[4 * x + 3];
            out[4 * x + 3] = uchar(cover + (255 - cover) * in[4 * x] / 255);
        }
    }
    return picture;
}

} // namespace PedalKitViews

#include "PedalKit/Views/Bloom.h"

#include <QFile>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQmlListReference>
#include <QQmlProperty>
#include <QVector4D>

namespace PedalKitViews::Bloom {

bool wanted(const PedalKit::Camera& camera) { return camera.hdr && camera.bloomIntensity > 0; }

QObject* apply(QQmlEngine& engine, QObject* environment, QObject* owner, const PedalKit::Camera& camera,
               const QColor& ground, bool attached) {
    // Given as text with no name of its own, as the scene's other components are: a component with
    // a name (its resource's, even with its text given) is kept compiled in the QML disk cache,
    // which the window's thread waits on as the loader's thread makes its folder, looks for it,
    // reads it or writes it, seconds on a busy disk. The resource is in memory; its shaders are
    // named in full.
    static const QByteArray text = [] {
        QFile file(QStringLiteral(":/pedalkit/effects/Bloom.qml"));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }();
    QQmlComponent component(&engine);
    component.setData(text, QUrl());
    QObject* bloom = component.create();
    if (!bloom) {
        qWarning("PedalKitViews: bloom: %s", qPrintable(component.errorString()));
        return nullptr;
    }
    bloom->setParent(owner);
    QQmlProperty::write(bloom, QStringLiteral("bloomThreshold"), camera.bloomThreshold);
    QQmlProperty::write(bloom, QStringLiteral("bloomIntensity"), camera.bloomIntensity);
    QQmlProperty::write(bloom, QStringLiteral("bloomRadius"), camera.bloomBlurRadius);
    setGround(bloom, ground);
    // The effect tone maps. The environment's linear tone mapping keeps the light as it is but for
    // an encoding the effect undoes, and it is what makes Qt lay the room's exposure on its image
    // light as it does without bloom.
    const QMetaObject* meta = environment->metaObject();
    const QMetaProperty tonemap = meta->property(meta->indexOfProperty("tonemapMode"));
    tonemap.write(environment, tonemap.enumerator().keyToValue("TonemapModeLinear"));
    QQmlProperty::write(environment, QStringLiteral("clearColor"), QColor(Qt::transparent));
    if (attached) attach(environment, bloom);
    return bloom;
}

void attach(QObject* environment, QObject* bloom) { QQmlListReference(environment, "effects").append(bloom); }

void setGround(QObject* bloom, const QColor& ground) {
    if (!bloom) return;
    const float a = ground.alphaF();
    QQmlProperty::write(bloom, QStringLiteral("ground"),
                        QVector4D(ground.redF() * a, ground.greenF() * a, ground.blueF() * a, a));
}

} // namespace PedalKitViews::Bloom

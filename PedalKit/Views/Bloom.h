#pragma once
// The glow of what is brighter than a camera's threshold: an effect of the view's environment that
// blooms the scene's light before tone mapping and then tone maps the picture itself.
#include "PedalKit/Scene/SceneModel.h"

#include <QColor>

class QObject;
class QQmlEngine;

namespace PedalKitViews::Bloom {

// Whether pictures through the camera bloom: an HDR camera with some bloom intensity.
bool wanted(const PedalKit::Camera& camera);

// Adds the camera's bloom to a SceneEnvironment that has no effect yet and gives the environment
// the linear tone mapping the effect undoes before its own. The environment clears to nothing from
// then on: `ground` is what shows where the scene draws nothing. The effect is a child of `owner`;
// null if it could not be made. Unless `attached`, the effect is left out of the environment's
// effects until `attach` puts it there.
QObject* apply(QQmlEngine& engine, QObject* environment, QObject* owner, const PedalKit::Camera& camera,
               const QColor& ground, bool attached = true);
void attach(QObject* environment, QObject* bloom);

// What a bloom shows where the scene draws nothing.
void setGround(QObject* bloom, const QColor& ground);

} // namespace PedalKitViews::Bloom

#include "OxbaneStudio/Views/PedalScreens/PedalHeroView.h"

#include "OxbaneStudio/Model/EffectsHost/EffectsRack.h"
#include "OxbaneStudio/Views/PedalScreens/BoardColumns.h"
#include "OxbaneStudio/Views/PedalScreens/BoardSceneView.h"
#include "OxbaneStudio/Views/PedalScreens/PedalType.h"
#include "PedalKit/Views/SceneView.h"
#include "OxbaneStudio/Views/Theme/ThemeRoot.h"
#include "Platform/ViewKit/AnimationClock.h"
#include "Platform/ViewKit/Environment.h"

#include <QMouseEvent>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTimer>

#include <algorithm>
#include <cmath>

namespace OxbaneStudio {

using PedalKit::PedalBoardScene;
using Platform::Units::UnitParameter;

// QQuaternion takes the real part first.
const QQuaternion PedalHeroView::home(0.91309541f, 0.37533236f, -0.14735486f, -0.060570937f);

namespace {

constexpr double step = 1.0 / 60;       // one frame of the flick
constexpr double yawPerPoint = -0.011;  // radians per point dragged sideways
constexpr double pitchPerPoint = 0.009; // radians per point dragged up or down
constexpr double friction = 0.962;      // what a flick keeps of its speed each frame
constexpr double stopBelow = 0.03;      // radians per second
constexpr double resetSeconds = 0.55;

double now() { return Platform::ViewKit::AnimationClock::current().now(); }

QQuaternion normalised(const QQuaternion& q) {
    const float length = q.length();
    return length > 0 && std::isfinite(length) ? q / length : QQuaternion();
}

QQuaternion about(const QVector3D& axis, double radians) {
    return QQuaternion::fromAxisAndAngle(axis, float(radians * 180 / M_PI));
}

std::vector<double> positions(const std::vector<UnitParameter>& knobs, const RuruvavOzed::ParameterValues& values) {
    std::vector<double> made;
    for (const UnitParameter& knob : knobs) {
        const auto value = values.find(std::to_string(knob.address));
        made.push_back(BoardColumns::position(knob, value != values.end() ? value->second : knob.initial));
    }
    return made;
}

float valueAt(const UnitParameter& knob, double x) { return knob.minimum + (knob.maximum - knob.minimum) * float(x); }

}  // namespace

PedalHeroView::PedalHeroView(QWidget* parent) : ThreadedQuickView(parent), spinning_(new QTimer(this)) {
    setObjectName(QStringLiteral("PedalHero"));
    followGround();
    spinning_->setInterval(16);
    connect(spinning_, &QTimer::timeout, this, &PedalHeroView::tick);
}

PedalHeroView::~PedalHeroView() {
    spinning_->stop();
    retire(std::move(live_));
}

double PedalHeroView::widthCm(const PedalKit::PedalLook& look) {
    switch (look.box) {
    case PedalKit::PedalBox::mini: return 6.6;
    case PedalKit::PedalBox::small: return 9.2;
    case PedalKit::PedalBox::wide: return 14.6;
    case PedalKit::PedalBox::wedge: return 11.4;
    case PedalKit::PedalBox::large: return 20.1;
    }
    return 9.2;
}

bool PedalHeroView::isSpinning() const { return spinning_->isActive(); }

void PedalHeroView::follow(EffectsRack& rack, PedalDetailsSubject subject) {
    if (rack_) disconnect(rack_, nullptr, this, nullptr);
    rack_ = &rack;
    subject_ = std::move(subject);
    connect(&rack, &EffectsRack::changed, this, &PedalHeroView::refresh);
    connect(&rack, &EffectsRack::registryChanged, this, &PedalHeroView::refresh);

    // The host is asked again at every call: the demo pedal may be made or replaced meanwhile.
    const auto loaded = [this]() -> const RuruvavOzed::Pedal* {
        const auto& pedal = subject_->pedal;
        return rack_ && pedal && rack_->units().count(pedal->id) ? &*pedal : nullptr;
    };
    turned = [this, loaded](int index, double x) {
        if (!rack_) return;
        const std::vector<UnitParameter> demo = demoKnobs();
        if (index >= 0 && size_t(index) < demo.size()) rack_->setDemoValue(demo[size_t(index)].address, valueAt(demo[size_t(index)], x));
        if (const RuruvavOzed::Pedal* pedal = loaded()) {
            const std::vector<UnitParameter> live = rack_->knobs(*pedal);
            if (index >= 0 && size_t(index) < live.size())
                rack_->apply({{std::to_string(live[size_t(index)].address), valueAt(live[size_t(index)], x)}}, pedal->id);
        }
    };
    released = [this, loaded] {
        if (!rack_) return;
        if (const RuruvavOzed::Pedal* pedal = loaded()) rack_->remember(pedal->id);
        rack_->noteTurned();
    };
    // The demo block's footswitch: the host bypasses its demo pedal.
    stomped = [this] {
        if (rack_) rack_->setDemoOn(!rack_->demoOn());
    };
    refresh();
}

std::vector<UnitParameter> PedalHeroView::demoKnobs() const {
    // The demo pedal's knobs only while the host keeps one made for this pedal: another pedal's demo
    // unit is never turned from here, and without one the live unit's knobs are the ones shown.
    const auto& made = rack_->demoComponent();
    if (!made || !subject_->component || !(*made == *subject_->component)) return {};
    return rack_->demoKnobs(*subject_);
}

void PedalHeroView::refresh() {
    if (!rack_ || !subject_) return;
    const std::vector<UnitParameter> demo = demoKnobs();
    std::optional<std::vector<double>> wanted;
    if (!demo.empty()) {
        wanted = positions(demo, rack_->demoValues(*subject_));
    } else if (subject_->pedal && rack_->units().count(subject_->pedal->id)) {
        const std::vector<UnitParameter> live = rack_->knobs(*subject_->pedal);
        if (!live.empty()) wanted = positions(live, rack_->values(subject_->pedal->id));
    }
    show(subject_->look, QString::fromStdString(subject_->key), std::move(wanted), rack_->demoOn());
}

PedalKit::PedalModel* PedalHeroView::model() const {
    if (!stage_) return nullptr;
    const auto found = stage_->models().find(key_);
    return found == stage_->models().end() ? nullptr : found->second.get();
}

void PedalHeroView::show(const PedalKit::PedalLook& look, const QString& key, std::optional<std::vector<double>> values, bool on) {
    if (!stage_) stage_ = std::make_unique<PedalBoardScene>(PedalType::press(), PedalKit::BoardStage::floating(), PedalBoardScene::boardLean);
    if (key != key_) {
        key_ = key;
        orientation_ = home;
    }
    stage_->set({{key, look, widthCm(look)}});
    if (PedalKit::PedalModel* m = model()) {
        std::vector<double> wanted = values ? std::move(*values) : PedalKit::PedalModel::rest(look);
        // The knob under the pointer keeps the position the drag gave it.
        if (turning_ && size_t(turning_->knob) < wanted.size() && size_t(turning_->knob) < m->values.size())
            wanted[size_t(turning_->knob)] = m->values[size_t(turning_->knob)];
        if (m->values != wanted || m->on != on) {
            m->values = std::move(wanted);
            m->on = on;
            m->refresh();
        }
    }
    stage_->turn(orientation_);
    const QRect area = sceneArea();
    stage_->fitHero(double(area.width()) / area.height());
    // The scene is made once: the view is built once, then written again in place. It is built
    // once the widget is on screen: a 3D view made inside a window not shown yet stays blank.
    if (!live_ && !isVisible()) return;
    if (!live_) {
        live_ = std::make_unique<PedalKitViews::LiveScene>(BoardSceneView::engine(), stage_->scene, stage_->hero());
        BoardSceneView::place(*this, *live_, QSizeF(area.size()));
        followGround();
    } else {
        live_->sync();
    }
}

QRect PedalHeroView::sceneArea() const { return QRect(0, 0, std::max(1, width()), std::max(1, height() - reserve_)); }

void PedalHeroView::setBottomReserve(int points) {
    if (points == reserve_) return;
    reserve_ = std::max(0, points);
    frame();
}

void PedalHeroView::frame() {
    const QRect area = sceneArea();
    if (stage_) stage_->fitHero(double(area.width()) / area.height());
    if (live_ && live_->item()) {
        live_->item()->setSize(QSizeF(area.size()));
        live_->sync();
    }
}

void PedalHeroView::apply() {
    if (!stage_) return;
    stage_->turn(orientation_);
    if (live_) live_->sync();
}

void PedalHeroView::followGround() {
    // The view's picture lies in the window as it is drawn, not blended over the page:
    // what the pedal leaves free must be the page's own ground, in whichever appearance is shown.
    const QColor ground = studioPalette(this).background;
    setClearColor(ground);
    if (live_) live_->setBackground(ground);
}

bool PedalHeroView::event(QEvent* event) {
    if (event->type() == Platform::ViewKit::Environment::changeEventType()) followGround();
    return ThreadedQuickView::event(event);
}

void PedalHeroView::showEvent(QShowEvent* event) {
    ThreadedQuickView::showEvent(event);
    if (!live_) refresh();
}

void PedalHeroView::resizeEvent(QResizeEvent* event) {
    ThreadedQuickView::resizeEvent(event);
    frame();
}

std::optional<int> PedalHeroView::knob(QPointF at) const {
    if (!live_) return std::nullopt;
    for (const PedalKit::Node* node = live_->pick(at); node; node = node->parent()) {
        if (!node->name.startsWith(QLatin1String("knob-"))) continue;
        bool ok = false;
        const int index = node->name.mid(5).toInt(&ok);
        return ok && index >= 0 ? std::optional<int>(index) : std::nullopt;
    }
    return std::nullopt;
}

bool PedalHeroView::showsPedal(QPointF at) const { return live_ && live_->pick(at); }

bool PedalHeroView::footswitch(QPointF at) const {
    const PedalKit::PedalModel* m = model();
    if (!live_ || !m) return false;
    for (const PedalKit::Node* node = live_->pick(at); node && node != m->node().get(); node = node->parent())
        if (node->name == QLatin1String("foot")) return true;
    return false;
}

void PedalHeroView::stopSpinning() {
    spinning_->stop();
    reset_.reset();
}

void PedalHeroView::press(QMouseEvent* event, bool second) {
    stopSpinning();
    velocity_ = 0;
    lastDrag_.reset();
    stomp_.reset();
    lastPoint_ = event->position();
    const QPointF at = event->position();
    if (const auto k = knob(at)) {
        if (PedalKit::PedalModel* m = model(); m && size_t(*k) < m->values.size()) {
            turning_ = Turning{*k, m->values[size_t(*k)], event->scenePosition().y()};
            return;
        }
    }
    if (footswitch(at)) {
        stomp_ = event->scenePosition();
        return;
    }
    if (second) {
        reset_ = Reset{now(), orientation_};
        lastTick_ = reset_->start;
        spinning_->start();
    }
}

void PedalHeroView::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return ThreadedQuickView::mousePressEvent(event);
    press(event, false);
}

void PedalHeroView::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return ThreadedQuickView::mouseDoubleClickEvent(event);
    press(event, true);
}

void PedalHeroView::mouseMoveEvent(QMouseEvent* event) {
    if (!(event->buttons() & Qt::LeftButton)) return;
    const QPointF at = event->position();
    const QPointF delta = lastPoint_ ? at - *lastPoint_ : QPointF();
    lastPoint_ = at;
    if (turning_) {
        PedalKit::PedalModel* m = model();
        if (m && size_t(turning_->knob) < m->values.size()) {
            // Window y grows downwards: a drag up is a smaller y and turns the knob up.
            const double x = std::clamp(turning_->start + (turning_->y - event->scenePosition().y()) / travel, 0.0, 1.0);
            m->values[size_t(turning_->knob)] = x;
            m->refresh();
            if (live_) live_->sync();
            turned(turning_->knob, x);
            return;
        }
    }
    if (stomp_) {
        if (QLineF(*stomp_, event->scenePosition()).length() <= stompSlop) return;
        stomp_.reset();
    }
    // The new turns act about the view's fixed axes, not the pedal's; y grows downwards here, so a
    // drag up tips the pedal's top away as it would on screen.
    const QQuaternion yaw = about({0, 1, 0}, delta.x() * yawPerPoint);
    const QQuaternion pitch = about({1, 0, 0}, delta.y() * pitchPerPoint);
    orientation_ = normalised(pitch * yaw * orientation_);
    lastDrag_ = Drag{now(), delta.x()};
    apply();
}

void PedalHeroView::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return ThreadedQuickView::mouseReleaseEvent(event);
    lastPoint_.reset();
    if (turning_) {
        turning_.reset();
        released();
        return;
    }
    if (stomp_) {
        stomp_.reset();
        stomped();
        return;
    }
    // A flick: the last step of the drag was recent and quick enough.
    if (!lastDrag_ || now() - lastDrag_->time >= 0.08 || std::abs(lastDrag_->dx) <= 2) return;
    velocity_ = lastDrag_->dx * yawPerPoint * 60;
    lastTick_ = now();
    spinning_->start();
}

void PedalHeroView::tick() {
    const double time = now();
    if (reset_) {
        const double t = std::clamp((time - reset_->start) / resetSeconds, 0.0, 1.0);
        orientation_ = QQuaternion::slerp(reset_->from, home, float(Platform::ViewKit::easeInOut(t)));
        if (t >= 1) {
            orientation_ = home;
            stopSpinning();
        }
        return apply();
    }
    // The frames the clock says have passed, each one turning and slowing the pedal: the spin
    // runs down in the same time however often the timer gets to run.
    int frames = int(std::floor((time - lastTick_) / step));
    lastTick_ += frames * step;
    for (; frames > 0 && std::abs(velocity_) >= stopBelow; --frames) {
        orientation_ = normalised(about({0, 1, 0}, velocity_ * step) * orientation_);
        velocity_ *= friction;
    }
    apply();
    if (std::abs(velocity_) < stopBelow) {
        velocity_ = 0;
        stopSpinning();
    }
}

}  // namespace OxbaneStudio

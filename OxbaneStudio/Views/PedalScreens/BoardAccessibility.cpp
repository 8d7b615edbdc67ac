/*
 * Answers assistive technology's questions about the 3D board from the view's current columns,
 * never from a copy. The board's reader hands out one reader for a pedal, knob or footswitch and
 * keeps it by key, so that the same part gives the same pointer while it stays valid. A part holds
 * only the view and its key, and looks its column up anew at a question. Places on the screen come
 * from the column widths or, for knobs and footswitches, from the scene's nodes seen through the
 * camera. Changes go to the effects rack, not to the scene.
 */
#include "OxbaneStudio/Views/PedalScreens/BoardAccessibility.h"

#include "OxbaneStudio/Model/EffectsHost/EffectsRack.h"
#include "OxbaneStudio/Views/FX/PedalTools.h"
#include "Platform/ViewKit/AccessibleControl.h"
#include "Platform/ViewKit/InputHold.h"
#include "OxbaneStudio/Views/PedalScreens/BoardSceneView.h"
#include "OxbaneStudio/Views/Theme/QtText.h"
#include "PedalKit/Scene/PedalModel.h"

#include <QAccessibleWidget>
#include <QPointer>
#include <QWindow>

#include <algorithm>
#include <map>
#include <tuple>

namespace OxbaneStudio {

namespace {

// An element under the board: a pedal, one of its knobs or its footswitch. It is found again by the
// pedal's id (and the knob's parameter address) at every question, so that a board changed meanwhile
// never answers for another pedal.
struct Part {
    enum class Kind { pedal, knob, foot };
    QUuid pedal;
    Kind kind = Kind::pedal;
    // Used by knobs alone; pedals and footswitches are asked for with 0. A knob whose address is 0
    // still has a key of its own, as the kind is part of the comparison.
    std::uint64_t address = 0;
    bool operator<(const Part& other) const {
        return std::tie(pedal, kind, address) < std::tie(other.pedal, other.kind, other.address);
    }
};

// A knob's increase and decrease move it by a twentieth of its range.
constexpr double knobSteps = 20;
// The square a knob or the footswitch is found in, round the middle of its part.
constexpr int partSide = 36;

class BoardAccessible;
// Declared ahead because a part reaches its parent and children through the board's store, whose
// class stands further down.
BoardAccessible* boardOf(BoardSceneView* view);

// Where a child stands among its parent's children, asked in order; -1 when it is not one of them.
int indexAmong(const QAccessibleInterface* parent, const QAccessibleInterface* child) {
    // Comparing pointers works because the board returns its stored reader for a part instead of a
    // new one. Asking for the children may itself create readers not made before.
    for (int i = 0; i < parent->childCount(); ++i)
        if (parent->child(i) == child) return i;
    return -1;
}

// The child whose square on the screen holds the point.
QAccessibleInterface* childUnder(const QAccessibleInterface* parent, int x, int y) {
    // Where squares overlap, as those of knobs less than 36 points apart can, the first in child
    // order wins. A child may be null when its part could not be made, hence the test before its
    // square is asked for.
    for (int i = 0; i < parent->childCount(); ++i)
        if (QAccessibleInterface* c = parent->child(i); c && c->rect().contains(x, y)) return c;
    return nullptr;
}

// One class serves the three kinds, and the kind decides which interfaces, texts and children it
// offers. Its readers are made in BoardAccessible::part, which also has Qt delete them.
class PartAccessible final : public QAccessibleInterface, public QAccessibleValueInterface, public QAccessibleActionInterface {
public:
    PartAccessible(BoardSceneView* view, Part part) : view_(view), part_(part) {}

    // Turns false once the pedal leaves the board or loses its look, or the knob's parameter is
    // gone. BoardAccessible::part relies on this to sweep out stale readers.
    bool isValid() const override { return column() && (part_.kind != Part::Kind::knob || knob()); }
    // No QObject stands behind a part, so Qt cannot find its reader through one: part() registers
    // it by hand, and the value event below names the interface itself.
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return view_ ? view_->window()->windowHandle() : nullptr; }
    QAccessibleInterface* parent() const override;
    QAccessibleInterface* child(int index) const override;
    int childCount() const override {
        const BoardColumn* c = column();
        // The extra child is the footswitch, after the knobs: a pedal with three knobs has four
        // children, the footswitch at index 3. child() must keep the same order.
        return c && part_.kind == Part::Kind::pedal ? int(c->knobs.size()) + 1 : 0;
    }
    int indexOfChild(const QAccessibleInterface* child) const override { return indexAmong(this, child); }
    QAccessibleInterface* childAt(int x, int y) const override { return childUnder(this, x, y); }

    QString text(QAccessible::Text t) const override {
        const BoardColumn* c = column();
        if (!c) return {};
        switch (part_.kind) {
        case Part::Kind::pedal:
            return t == QAccessible::Name ? qs(c->pedal.name) : QString();
        case Part::Kind::knob:
            // As a mixer's knob reads ("Decay, Plate, 5.00"): a knob's name alone is every pedal's
            // ("Mix", "Mix"), and a reader that says the name says no dial's value.
            if (t == QAccessible::Name)
                return knob() ? Platform::ViewKit::AccessibleControl::spokenName(qs(knob()->name), qs(c->pedal.name), valueText())
                              : QString();
            if (t == QAccessible::Value) return valueText();
            return {};
        case Part::Kind::foot:
            // As the flat face's switch names itself.
            if (t == QAccessible::Name) return qs(c->pedal.name) + (c->on ? QStringLiteral(" on") : QStringLiteral(" off"));
            // Drops the pedal's name, which the Name text already says: "Echo  ·  footswitch:
            // bypass" leaves "footswitch: bypass". The separator must stay the one
            // BoardColumns::footswitch writes.
            if (t == QAccessible::Description) return BoardColumns::footswitch(*c).section(QStringLiteral("  \u00B7  "), 1);
            return {};
        }
        return {};
    }
    void setText(QAccessible::Text, const QString&) override {}

    QRect rect() const override {
        const BoardColumn* c = column();
        if (!c || !view_) return {};
        if (part_.kind == Part::Kind::pedal) {
            // Adds up the widths of the columns before this one, flat ones included, since they
            // take up room in the row too. After one mini pedal (159 points) and one without a
            // look (261), the third starts 420 points right of the board's left edge.
            double x = view_->boardLeft();
            for (const BoardColumn& other : view_->columns()) {
                if (other.pedal.id == part_.pedal) break;
                x += BoardColumns::widthPoints(other.look);
            }
            return QRect(view_->mapToGlobal(QPoint(int(x), 0)), QSize(int(BoardColumns::widthPoints(c->look)), view_->height()));
        }
        const auto at = seen();
        if (!at) return {};
        const QPoint middle = view_->mapToGlobal(at->toPoint());
        // The node gives only a middle point, so the square reaches 18 points back from it: a
        // middle at 200, 100 gives a corner at 182, 82.
        return QRect(middle - QPoint(partSide / 2, partSide / 2), QSize(partSide, partSide));
    }
    QAccessible::Role role() const override {
        switch (part_.kind) {
        case Part::Kind::pedal: return QAccessible::Grouping;
        case Part::Kind::knob: return QAccessible::Dial;
        case Part::Kind::foot: return QAccessible::Button;
        }
        return QAccessible::NoRole;
    }
    QAccessible::State state() const override {
        QAccessible::State state;
        if (!view_ || !view_->isVisible()) state.invisible = true;
        if (part_.kind == Part::Kind::foot) {
            state.checkable = true;
            if (const BoardColumn* c = column()) state.checked = c->on;
        }
        return state;
    }
    // The casts are needed because the result is a bare void pointer: with several bases, each
    // interface lies at its own offset in the object, and passing plain "this" would hand Qt the
    // wrong one.
    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::ValueInterface && part_.kind == Part::Kind::knob) return static_cast<QAccessibleValueInterface*>(this);
        if (type == QAccessible::ActionInterface && part_.kind != Part::Kind::pedal) return static_cast<QAccessibleActionInterface*>(this);
        return nullptr;
    }

    // The knob's value, in its parameter's own units and range.
    QVariant currentValue() const override {
        const Platform::Units::UnitParameter* k = knob();
        if (!k) return {};
        const EffectsRack* rack = view_->rack();
        const RuruvavOzed::ParameterValues values = rack ? rack->values(part_.pedal) : RuruvavOzed::ParameterValues{};
        // Values are keyed by the parameter's address written as decimal text. One the rack does
        // not hold, or a view without a rack, reads as the parameter's initial value.
        const auto found = values.find(std::to_string(k->address));
        return double(found != values.end() ? found->second : k->initial);
    }
    void setCurrentValue(const QVariant& value) override {
        const Platform::Units::UnitParameter* k = knob();
        EffectsRack* rack = view_ ? view_->rack() : nullptr;
        // A request is dropped without an event when the knob or the rack is gone, the value is no
        // number, or input is held.
        if (!k || !rack || !value.canConvert<double>() || Platform::ViewKit::InputHold::active()) return;
        const float v = k->clamped(float(value.toDouble()));
        rack->apply({{std::to_string(k->address), v}}, part_.pedal);
        // Kept at once, as the release of a drag keeps it.
        rack->remember(part_.pedal);
        // Reports the value after clamping, which may differ from the one asked for.
        QAccessibleValueChangeEvent changed(this, double(v));
        QAccessible::updateAccessibility(&changed);
    }
    QVariant maximumValue() const override { return knob() ? QVariant(double(knob()->maximum)) : QVariant(); }
    QVariant minimumValue() const override { return knob() ? QVariant(double(knob()->minimum)) : QVariant(); }
    QVariant minimumStepSize() const override {
        // A range of 0 to 10 gives steps of 0.5, one of -24 to 24 steps of 2.4.
        return knob() ? QVariant(double(knob()->maximum - knob()->minimum) / knobSteps) : QVariant();
    }

    QStringList actionNames() const override {
        if (part_.kind == Part::Kind::knob) return {increaseAction(), decreaseAction()};
        if (part_.kind == Part::Kind::foot) return {toggleAction(), pressAction()};
        return {};
    }
    void doAction(const QString& name) override {
        // isValid() has to come first: it is false without a view, and only then may view_ be
        // followed.
        if (!isValid() || !view_->isEnabled() || Platform::ViewKit::InputHold::active()) return;
        if (part_.kind == Part::Kind::knob && (name == increaseAction() || name == decreaseAction())) {
            const double step = minimumStepSize().toDouble() * (name == increaseAction() ? 1 : -1);
            // Goes through setCurrentValue so that a step is clamped, kept and announced like a
            // value set directly. At 9.8 of 0 to 10 an increase asks for 10.3 and leaves the limit
            // to the clamp.
            setCurrentValue(currentValue().toDouble() + step);
        } else if (part_.kind == Part::Kind::foot && (name == toggleAction() || name == pressAction())) {
            if (EffectsRack* rack = view_->rack()) rack->toggleBypass(part_.pedal);
        }
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

private:
    // As the board's readout writes a knob's value.
    QString valueText() const { return QString::number(currentValue().toDouble(), 'f', 2); }
    // A pedal without a look counts as absent, as its flat face is a widget of its own. The
    // pointer leads into the view's columns, which show() replaces, so it must serve one answer
    // and not be stored.
    const BoardColumn* column() const {
        if (!view_) return nullptr;
        for (const BoardColumn& c : view_->columns())
            if (c.pedal.id == part_.pedal) return c.look ? &c : nullptr;
        return nullptr;
    }
    const Platform::Units::UnitParameter* knob() const {
        const BoardColumn* c = column();
        if (!c || part_.kind != Part::Kind::knob) return nullptr;
        const auto found = std::find_if(c->knobs.begin(), c->knobs.end(), [&](const auto& k) { return k.address == part_.address; });
        return found != c->knobs.end() ? &*found : nullptr;
    }
    // Where the part's node stands in the view, through the board's camera.
    std::optional<QPointF> seen() const {
        const BoardColumn* c = column();
        if (!c) return std::nullopt;
        const PedalKit::PedalBoardScene& stage = view_->current();
        const auto model = stage.models().find(PedalTools::payload(part_.pedal));
        if (model == stage.models().end()) return std::nullopt;
        QString name = QStringLiteral("foot");
        if (part_.kind == Part::Kind::knob) {
            const auto found = std::find_if(c->knobs.begin(), c->knobs.end(), [&](const auto& k) { return k.address == part_.address; });
            // The scene names knob nodes by their place in the column, not by address: the second
            // knob is "knob-1".
            name = QStringLiteral("knob-%1").arg(found - c->knobs.begin());
        }
        const PedalKit::NodeRef node = model->second->node()->find(name);
        const PedalKit::NodeRef camera = stage.camera();
        // A scale of zero or less would break the division below, so the part then has no place.
        if (!node || !camera || !camera->camera || camera->camera->orthographicScale <= 0) return std::nullopt;
        // Carries the node's origin into the world and from there into the camera's own space,
        // where x and y lie along the picture.
        const QVector3D at = camera->worldTransform().inverted().map(node->worldTransform().map(QVector3D()));
        const double half = view_->height() / 2.0, scale = camera->camera->orthographicScale;
        // The scale is what half the view's height spans in the scene, and it serves both axes so
        // that the picture keeps its proportions. In a view of 960 by 480 with a scale of 8, a
        // node at 2, 4 lands at 480 + 60 = 540 and 240 - 120 = 120; y is turned over because
        // widget heights grow downwards.
        return QPointF(view_->width() / 2.0 + at.x() / scale * half, half - at.y() / scale * half);
    }

    // Becomes null when the view is destroyed, after which the part answers as invalid.
    QPointer<BoardSceneView> view_;
    Part part_;
};

// The board itself: its pedals with a 3D look, in board order. The flat faces of the others are
// widgets of their own beside it.
class BoardAccessible final : public QAccessibleWidget {
public:
    explicit BoardAccessible(BoardSceneView* view) : QAccessibleWidget(view, QAccessible::Grouping), view_(view) {}
    ~BoardAccessible() override {
        // The parts belong to Qt's registry, so they are deleted by id; without this they would
        // stay registered after the board's reader is gone.
        for (const auto& [part, id] : made_) QAccessible::deleteAccessibleInterface(id);
    }

    int childCount() const override { return int(pedals().size()); }
    QAccessibleInterface* child(int index) const override {
        const std::vector<QUuid> shown = pedals();
        // The index counts only pedals with a look: when the first column is flat, child 0 is the
        // second column.
        if (index < 0 || size_t(index) >= shown.size()) return nullptr;
        return part({shown[size_t(index)], Part::Kind::pedal, 0});
    }
    int indexOfChild(const QAccessibleInterface* child) const override { return indexAmong(this, child); }
    QAccessibleInterface* childAt(int x, int y) const override { return childUnder(this, x, y); }

    // The one reader of a part, made on first question; readers of parts gone are dropped.
    QAccessibleInterface* part(const Part& wanted) const {
        // The sweep runs before the lookup, so a stale reader is never handed out, and a pedal
        // that left and came back after a sweep gets a new one.
        for (auto it = made_.begin(); it != made_.end();) {
            QAccessibleInterface* made = QAccessible::accessibleInterface(it->second);
            if (made && made->isValid()) {
                ++it;
                continue;
            }
            QAccessible::deleteAccessibleInterface(it->second);
            it = made_.erase(it);
        }
        if (const auto found = made_.find(wanted); found != made_.end()) return QAccessible::accessibleInterface(found->second);
        auto* made = new PartAccessible(view_, wanted);
        // Checked before registering: until then the reader is owned here and a plain delete is
        // enough, afterwards only its id may be used to delete it.
        if (!made->isValid()) {
            delete made;
            return nullptr;
        }
        made_[wanted] = QAccessible::registerAccessibleInterface(made);
        return made;
    }

private:
    std::vector<QUuid> pedals() const {
        std::vector<QUuid> shown;
        if (view_)
            for (const BoardColumn& c : view_->columns())
                if (c.look) shown.push_back(c.pedal.id);
        return shown;
    }

    QPointer<BoardSceneView> view_;
    // Mutable because Qt's questions are const, yet answering them fills and prunes the store.
    mutable std::map<Part, QAccessible::Id> made_;
};

BoardAccessible* boardOf(BoardSceneView* view) {
    // Qt returns the reader it already holds for the view or asks the factories for one. The cast
    // gives null should that reader be of another class.
    return view ? dynamic_cast<BoardAccessible*>(QAccessible::queryAccessibleInterface(view)) : nullptr;
}

QAccessibleInterface* PartAccessible::parent() const {
    // A pedal's parent is the board; a knob's or footswitch's is its pedal, or null once that
    // pedal is gone.
    if (part_.kind == Part::Kind::pedal) return view_ ? QAccessible::queryAccessibleInterface(view_.data()) : nullptr;
    BoardAccessible* board = boardOf(view_);
    return board ? board->part({part_.pedal, Part::Kind::pedal, 0}) : nullptr;
}

QAccessibleInterface* PartAccessible::child(int index) const {
    const BoardColumn* c = column();
    BoardAccessible* board = boardOf(view_);
    if (!c || !board || part_.kind != Part::Kind::pedal || index < 0) return nullptr;
    // Knobs are asked for by address, so the reader stays with its parameter even if the
    // parameter's index changes.
    if (size_t(index) < c->knobs.size()) return board->part({part_.pedal, Part::Kind::knob, c->knobs[size_t(index)].address});
    if (size_t(index) == c->knobs.size()) return board->part({part_.pedal, Part::Kind::foot, 0});
    return nullptr;
}

QAccessibleInterface* boardFactory(const QString&, QObject* object) {
    auto* view = dynamic_cast<BoardSceneView*>(object);
    // Null for other objects lets Qt go on to the next factory. A reader returned here belongs to
    // Qt.
    return view ? new BoardAccessible(view) : nullptr;
}

}  // namespace

// The static's initialiser runs on the first call alone, so later views add no second factory.
void installBoardAccessibility() {
    // Installed after the quick widget's own reader, so it is asked first.
    static const bool installed = [] {
        QAccessible::installFactory(boardFactory);
        return true;
    }();
    (void)installed;
}

}  // namespace OxbaneStudio

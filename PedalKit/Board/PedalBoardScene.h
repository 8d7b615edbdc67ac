#pragma once
// One pedalboard (or one pedal) as a lit scene: the pedals side by side on a deck, standing in a
// room, on an invisible shadow catcher or in empty space, with an orthographic camera looking down
// at the board and a perspective hero camera. Renderer-neutral: the views picture it.
// Centimetres and radians; x along the board, y up, every pedal's front edge at z = 0.
#include "PedalKit/Board/BoardBody.h"
#include "PedalKit/Look/PedalLook.h"
#include "PedalKit/Look/PedalPress.h"
#include "PedalKit/Scene/PedalModel.h"

#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace PedalKit {

class PedalBoardScene {
public:
    static constexpr double boardLean = M_PI / 20;              // 9°: the board view, hero view, board pictures
    static constexpr double shelfLean = 0.6981317007977318;     // 40°: pedals standing on a shelf
    static constexpr double margin = 1.1;                       // framing allowance round the pedals
    static constexpr double roomMargin = 2.6;                   // and more of it in a room

    struct Slot {
        QString key; // names the pedal across calls of `set`, and its node
        std::optional<PedalLook> look; // none: an empty place of its width
        double width = 0;
        bool operator==(const Slot&) const = default;
    };

    PedalBoardScene(PedalPress press, BoardStage stage, double lean);

    // Puts the slots on the board and frames everything; returns at once when nothing changed.
    void set(const std::vector<Slot>& given);
    // The hero camera on a sphere round `focus`: azimuth 0 in front, positive to the right.
    void orbit(double azimuth, double elevation, std::optional<double> distance = std::nullopt);
    // Turns the deck about its centre; only the floating stage turns.
    void turn(const QQuaternion& rotation);
    // The board camera across a view `viewWidth` cm wide at the camera's scale: the slots (and the
    // board's body under them) in the middle of the view, with the same room to either side.
    void centreBoard(double viewWidth);
    // The left edge of that view along the board, in cm: where x = 0 of the view stands.
    double viewLeft() const { return viewLeft_; }
    // The hero camera back along its line of sight until the deck fits, whichever way it is
    // turned, in a view of the aspect (width over height), with `margin` of the view to spare.
    void fitHero(double aspect, double margin = 0.08);
    // The slot whose span along the board holds x, widths laid end to end from 0.
    std::optional<int> slot(double x) const;
    // The view height `set` computes for these looks.
    static double height(const std::vector<PedalLook>& looks, double lean, bool room);

    Scene scene;
    const NodeRef& camera() const { return camera_; }
    const NodeRef& hero() const { return hero_; }
    const PedalPress& press() const { return press_; }
    const BoardStage& stage() const { return stage_; }
    double lean() const { return lean_; }
    const std::vector<Slot>& slotList() const { return slots_; } // the last list given to `set`
    const std::map<QString, std::shared_ptr<PedalModel>>& models() const { return models_; }
    double width() const { return width_; }
    double height() const { return height_; }
    const BoardBody& body() const { return body_; }
    QVector3D focus() const { return focus_; }
    const NodeRef& deck() const { return deck_; }
    const NodeRef& key() const { return key_; }

private:
    void frame(double nearMargin);
    void place(QVector3D target, double reach);

    NodeRef camera_ = Node::make(QStringLiteral("camera"));
    NodeRef hero_ = Node::make(QStringLiteral("hero"));
    PedalPress press_;
    BoardStage stage_;
    double lean_;
    std::vector<Slot> slots_;
    std::map<QString, std::shared_ptr<PedalModel>> models_;
    double width_ = 0;
    double height_ = 0;
    double viewLeft_ = 0;
    double deckRadius_ = 0; // the floating deck's reach from its centre
    BoardBody body_{16.4, 15, -2.2};
    QVector3D focus_{0, 1.5f, -6};
    NodeRef deck_ = Node::make(QStringLiteral("deck"));
    NodeRef furniture_ = Node::make(QStringLiteral("furniture"));
    NodeRef key_ = Node::make(QStringLiteral("key"));
    NodeRef fill_ = Node::make(QStringLiteral("fill"));
    NodeRef rim_ = Node::make(QStringLiteral("rim"));
    NodeRef floor_, wall_;
};

} // namespace PedalKit

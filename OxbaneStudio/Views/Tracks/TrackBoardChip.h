#pragma once
// The board chip of a track row: the pedal glyph, lit while a board is attached, with a menu to attach
// one of My FX Boards or the song's own copy, apply the ready-made board of the track's role, save the
// song's board to My FX Boards, edit it on the FX screen, or print the track through it.
#include "RuruvavOzed/Boards/Board.h"
#include "RuruvavOzed/Song/Track.h"

#include "OxbaneStudio/Views/Tracks/IconMenuChip.h"

#include <optional>

class QMenu;

namespace Platform::ViewKit {
class Spinner;
}

namespace OxbaneStudio {

class AppModel;
class EffectsRack;

class TrackBoardChip : public IconMenuChip {
public:
    TrackBoardChip(AppModel& model, EffectsRack& rack, RuruvavOzed::Track track, QWidget* parent = nullptr);
    void setTrack(RuruvavOzed::Track track);

    // The song's board for the track, counted only when it has a name.
    std::optional<RuruvavOzed::Board> attached() const;
    bool rendering() const;
    bool savedInMyBoards() const;
    // "Use the Kick Board" when the track's role has a ready-made board not attached already.
    std::optional<QString> roleItem() const;
    QString helpText() const;

    // Attaches the board with this id (none: detaches); an id found nowhere changes nothing.
    void choose(const std::optional<QUuid>& id);
    void buildMenu(QMenu& menu) override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void follow();
    void useRoleBoard();
    void saveToMyBoards();
    void editOnFX();

    AppModel& model_;
    EffectsRack& rack_;
    RuruvavOzed::Track track_;
    Platform::ViewKit::Spinner* spinner_;
    std::optional<std::pair<bool, bool>> face_; // lit and rendering, as last drawn
};

}  // namespace OxbaneStudio

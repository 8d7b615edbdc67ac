#pragma once
// The popover of a track row's EQ chip: shape the track's EQ, listen to the track through it while
// shaping, choose whether the change goes into the shared board or a copy for this song, or remove
// the EQ. Each edit goes into the song it was opened for as it is made; closing, however it happens,
// commits once (a copy of the board for this song alone is made then), and only into that song.
#include "OxbaneStudio/Model/EffectsHost/TrackEQSession.h"
#include "Platform/ViewKit/AccessibleControl.h"
#include "Platform/ViewKit/Layout.h"
#include "RuruvavOzed/Boards/Board.h"
#include "RuruvavOzed/Song/Track.h"

#include <filesystem>
#include <optional>

namespace OxbaneStudio {

class AppModel;
class EffectsRack;
class ShapedEQEditor;
class StudioButton;
class StudioText;
class ToggleChip;

// A screen reader meets it as a dialog named after its title, "EQ — <track>".
class TrackEQPopover : public Platform::ViewKit::Popover, public Platform::ViewKit::AccessibleControl {
public:
    TrackEQPopover(AppModel& model, EffectsRack& rack, RuruvavOzed::Track track,
                   std::optional<std::pair<RuruvavOzed::EQShape, bool>> current, QWidget* anchor);
    ~TrackEQPopover() override;

    TrackEQSession& session() { return session_; }
    ShapedEQEditor* editor() const { return editor_; }
    ToggleChip* listenButton() const { return listen_; }
    StudioButton* removeButton() const { return remove_; }
    // The two scope segments; hidden when the track plays through no named board.
    ToggleChip* boardScope() const { return boardScope_; }
    ToggleChip* songScope() const { return songScope_; }
    StudioText* note() const { return note_; }
    StudioText* messageText() const { return message_; }

    QAccessible::Role accessibleRole() const override { return QAccessible::Dialog; }
    QString accessibleLabel() const override;

    void toggleAudition();
    // Runs once, when the popover goes away.
    void commit();
    bool committed() const { return committed_; }

protected:
    void hideEvent(QHideEvent* event) override;

private:
    // The open song, when it is the one the popover was opened for.
    bool ownSong() const;
    std::optional<RuruvavOzed::Board> board() const;
    bool hasTakes() const;
    double rate() const;
    std::string songName() const;
    void follow();
    // The EQ the track gets from the edit as it stands.
    std::optional<RuruvavOzed::EQShape> shapeToWrite() const;
    // The registry's EQ pedal, registered when there is none.
    QUuid eqPedal();
    // Gives the track in the open song `shape` (none: no EQ) and `on`; false when it has them already.
    bool write(const std::optional<RuruvavOzed::EQShape>& shape, bool on);
    // Writes an edit into the open song as it is made.
    void keep();

    AppModel& model_;
    EffectsRack& rack_;
    RuruvavOzed::Track track_;
    std::optional<std::filesystem::path> song_;
    // The track's EQ when the popover opened.
    std::optional<std::pair<RuruvavOzed::EQShape, bool>> opened_;
    TrackEQSession session_;
    bool committed_ = false;

    ToggleChip* listen_;
    StudioButton* remove_;
    ShapedEQEditor* editor_;
    QWidget* scopeRow_;
    ToggleChip* boardScope_;
    ToggleChip* songScope_;
    StudioText* note_;
    StudioText* message_;
};

} // namespace OxbaneStudio

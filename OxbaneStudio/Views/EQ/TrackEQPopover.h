#pragma once
// The popover of a track row's EQ chip: shape the track's EQ, listen to the track through it while
// shaping, choose whether the change goes into the shared board or a copy for this song, or remove
// the EQ. Each edit goes into the song it was opened for (and the registry's board) as it is made, in
// either scope, so that a studio that ends with the popover open loses nothing: the copy of the board
// for this song alone is made with the first edit that needs it, and goes again when the edit leaves
// the shared board or comes back to where it began. An edit that ends as it began leaves the song and
// the registry as the popover found them. Closing, however it happens, keeps what the edit holds once,
// and only in that song.
#include "OxbaneStudio/Model/EffectsHost/TrackEQSession.h"
#include "Platform/ViewKit/AccessibleControl.h"
#include "Platform/ViewKit/Layout.h"
#include "RuruvavOzed/Boards/Board.h"
#include "RuruvavOzed/Boards/Pedal.h"
#include "RuruvavOzed/Song/Track.h"

#include <filesystem>
#include <optional>
#include <vector>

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
    // The named board the track played through when the popover opened: the one "This song only"
    // copies.
    std::optional<RuruvavOzed::Board> board() const;
    bool hasTakes() const;
    double rate() const;
    std::string songName() const;
    void follow();
    // The EQ the track gets from the edit as it stands.
    std::optional<RuruvavOzed::EQShape> shapeToWrite() const;
    // The registry's EQ pedal, registered when there is none.
    QUuid eqPedal();
    // Gives the track in the open song `shape` (none: no EQ) and `on`, and the registry the board that
    // changed with it.
    void write(const std::optional<RuruvavOzed::EQShape>& shape, bool on);
    // The board the track played through, the song's copy and the registry's, as the popover found it.
    void putBack();
    // The track on the board it played through again, its copy for this song gone from the registry.
    void unfork();
    // The EQ pedal registered for this edit goes again, unless something was kept on it meanwhile.
    void forgetPedal();
    // Brings the open song and the registry to what the edit holds, as it is made.
    void keep();

    AppModel& model_;
    EffectsRack& rack_;
    RuruvavOzed::Track track_;
    std::optional<std::filesystem::path> song_;
    // The track's EQ when the popover opened.
    std::optional<std::pair<RuruvavOzed::EQShape, bool>> opened_;
    // The track's board in the song then (none: it had none), the order of the song's boards, and the
    // registry's board of the same id.
    std::optional<RuruvavOzed::Board> openedBoard_;
    std::vector<QUuid> openedOrder_;
    std::optional<RuruvavOzed::Board> sharedAtOpen_;
    // The copy of the shared board made for this song, while the edit is this song's alone.
    std::optional<RuruvavOzed::Board> fork_;
    // The EQ pedal as this edit registered it, when the registry had none.
    std::optional<RuruvavOzed::Pedal> registered_;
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

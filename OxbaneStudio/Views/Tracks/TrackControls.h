#pragma once
// The controls at the left of a track row: number, source, name and input; board, EQ, arm, mute and
// solo; pan, the two sends, the playback level and the meter. They read the track from the open song
// whenever the controller publishes and write single fields of it as the song holds it at that moment,
// without an undo step. A right-click offers to remove the track or delete its takes.
#include "RuruvavOzed/Song/Track.h"

#include <QWidget>

#include <functional>

class QLineEdit;
class QMenu;

namespace OxbaneStudio {

class AppModel;
class EffectsRack;
class Meter;
class PanKnob;
class SendKnob;
class SourceMenu;
class StudioMenu;
class StudioSlider;
class ToggleChip;
class TrackBoardChip;
class TrackEQButton;

class TrackControls : public QWidget {
public:
    static constexpr int columnWidth = 300;
    static constexpr int rowHeight = 108;

    TrackControls(AppModel& model, EffectsRack& rack, std::int64_t id, int index, QWidget* parent = nullptr);

    std::int64_t id() const { return id_; }
    // The track as the open song holds it, or a blank track of this id.
    RuruvavOzed::Track track() const;
    static RuruvavOzed::Track blankTrack(std::int64_t id);

    // The input menu's items and the context menu, as the next press shows them.
    void buildInputMenu(QMenu& menu) const;
    void buildContextMenu(QMenu& menu) const;
    // "Remove Track and 3 Takes…".
    static QString removeTitle(std::int64_t takes);
    // Whose a control is, said after its label: "track 2 Guitar", or "track 2" for an unnamed track.
    static QString accessibleContext(const RuruvavOzed::Track& track);
    // Whether Shift or Alt held at a click arms in addition to the armed tracks.
    static bool additive(Qt::KeyboardModifiers modifiers);

    QWidget* badge() const { return badge_; }
    SourceMenu* sourceMenu() const { return source_; }
    QLineEdit* nameField() const { return name_; }
    StudioMenu* inputMenu() const { return input_; }
    TrackBoardChip* boardChip() const { return board_; }
    TrackEQButton* eqButton() const { return eq_; }
    ToggleChip* armButton() const { return arm_; }
    ToggleChip* muteButton() const { return mute_; }
    ToggleChip* soloButton() const { return solo_; }
    PanKnob* panKnob() const { return pan_; }
    SendKnob* roomKnob() const { return room_; }
    SendKnob* plateKnob() const { return plate_; }
    StudioSlider* levelSlider() const { return level_; }
    Meter* meter() const { return meter_; }

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    bool event(QEvent* event) override;

private:
    void follow();
    void nameControls(const RuruvavOzed::Track& now);
    // Changes this track as the song holds it now; the track becomes the last touched and its input
    // remembers its name and icon.
    void write(const std::function<void(RuruvavOzed::Track&)>& change);

    AppModel& model_;
    std::int64_t id_;
    QWidget* badge_;
    SourceMenu* source_;
    QLineEdit* name_;
    StudioMenu* input_;
    TrackBoardChip* board_;
    TrackEQButton* eq_;
    ToggleChip* arm_;
    ToggleChip* mute_;
    ToggleChip* solo_;
    PanKnob* pan_;
    SendKnob* room_;
    SendKnob* plate_;
    StudioSlider* level_;
    Meter* meter_;
};

}  // namespace OxbaneStudio

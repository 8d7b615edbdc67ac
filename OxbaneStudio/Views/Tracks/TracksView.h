#pragma once
// The Tracks screen: one row per track (its controls, its lane), the playhead over the lanes, and a
// bar at the bottom that adds tracks or rows for inputs that show signal. Every lane shows the whole
// timeline: no zoom, no horizontal scrolling. TracksTools is the take count, the split tool and undo
// and redo, placed by the scrub bar while this screen is shown.
#include <QWidget>

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class QHBoxLayout;
class QScrollArea;

namespace OxbaneStudio {

class AppModel;
class EffectsRack;
class Lane;
class PlayheadOverlay;
class StudioButton;
class StudioText;
class TrackControls;

class TracksView : public QWidget {
public:
    static constexpr int controlsWidth = 300;
    static constexpr int rowHeight = 108;
    static constexpr int rowPitch = 109;

    TracksView(AppModel& model, EffectsRack& rack, QWidget* parent = nullptr);

    // The help of the add button: the next input, or the song's track limit.
    static QString addHelp(bool canAdd);

    std::vector<TrackControls*> controls() const;
    std::vector<Lane*> lanes() const;
    PlayheadOverlay* overlay() const { return overlay_; }
    StudioButton* addButton() const { return add_; }
    // The offers' add and dismiss buttons, in offer order.
    std::vector<std::pair<StudioButton*, StudioButton*>> offers() const { return offers_; }
    QScrollArea* scrollArea() const { return scroll_; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void follow();
    void rebuildRows();
    void rebuildOffers();
    void place();

    AppModel& model_;
    EffectsRack& rack_;
    QScrollArea* scroll_;
    QWidget* rows_;
    PlayheadOverlay* overlay_;
    StudioButton* add_;
    QHBoxLayout* bottom_;
    std::vector<std::int64_t> rowIDs_;
    std::vector<QWidget*> rowWidgets_; // controls, lane and rule of each row
    std::vector<std::int64_t> offerInputs_;
    std::vector<std::pair<StudioButton*, StudioButton*>> offers_;
};

class TracksTools : public QWidget {
public:
    explicit TracksTools(AppModel& model, QWidget* parent = nullptr);

    // "0 takes", "1 take", "2 takes".
    static QString takeCount(std::int64_t takes);
    // "Undo delete chunk (Ctrl+Z)" or "Nothing to undo"; likewise for redo.
    static QString undoHelp(const std::optional<std::string>& label);
    static QString redoHelp(const std::optional<std::string>& label);

    StudioText* count() const { return count_; }
    StudioButton* splitButton() const { return split_; }
    StudioButton* undoButton() const { return undo_; }
    StudioButton* redoButton() const { return redo_; }

private:
    void follow();

    AppModel& model_;
    StudioText* count_;
    StudioButton* split_;
    StudioButton* undo_;
    StudioButton* redo_;
};

}  // namespace OxbaneStudio

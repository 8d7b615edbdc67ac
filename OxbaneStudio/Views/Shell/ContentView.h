#pragma once
// The main window's content: the top bar, the side navigation, and the section column with the
// song and transport bars over the screen of the section the controller shows; the pedal page over
// the section column; the busy cover over everything; drops of song folders and audio files; and the
// registry's board list handed to the controller when it changes. Each screen is built fresh when
// its section is shown and deleted when another is.

#include "OxbaneStudio/Model/Controller/StudioSection.h"
#include "RuruvavOzed/Boards/Board.h"

#include <QWidget>

#include <optional>
#include <vector>

class QDialog;
class QVBoxLayout;

namespace OxbaneStudio {

class AppModel;
class BusyCover;
class EffectsRack;
class PedalDetailsView;

class ContentView : public QWidget {
    Q_OBJECT
public:
    ContentView(AppModel& model, EffectsRack& rack, QWidget* parent = nullptr);

    // What is built now: whether the bars are up and which section's screen fills the column.
    bool showsBars() const { return built_ && built_->bars; }
    std::optional<StudioSection> shownScreen() const
    {
        return built_ ? std::optional<StudioSection>(built_->section) : std::nullopt;
    }
    BusyCover* busyCover() const { return cover_; }
    // The export sheet while the controller asks for it.
    QDialog* exportSheet() const { return sheet_; }

signals:
    // The settings square of the side navigation was pressed.
    void settingsRequested();
    // The FX screen's "New pedal › Create Pedal…": the window entry opens the Create-pedal window.
    void createPedalRequested();

protected:
    void showEvent(QShowEvent* event) override;
    // Tab and Shift+Tab anywhere in the window walk its controls in reading order.
    bool focusNextPrevChild(bool next) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    struct Built {
        bool bars = false;
        StudioSection section = StudioSection::songs;
        bool operator==(const Built&) const = default;
    };

    QWidget* makeSideNavbar();
    QWidget* makeScreen(StudioSection section);
    void follow();
    // What the cover shows: the long job's title, or "Opening…" while a song dropped here (or asked
    // for from the menu away from the songs screen) opens; empty when nothing covers the window.
    QString coverText() const;
    void followExportSheet();
    void rebuildColumn(Built wanted);
    void followDetails();
    void followBoards();

    AppModel& model_;
    EffectsRack& rack_;
    QWidget* column_;
    QVBoxLayout* columnLayout_;
    PedalDetailsView* pedalPage_ = nullptr;
    BusyCover* cover_;
    QDialog* sheet_ = nullptr;
    std::optional<Built> built_;
    bool boardsSent_ = false;
    std::vector<RuruvavOzed::Board> sentBoards_;
};

} // namespace OxbaneStudio

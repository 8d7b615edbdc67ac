#pragma once
// The small icon button beside a track's name: what is plugged into the track's input. Its menu picks
// a source from the catalogue (name, icon and role at once), hands focus to the name field, picks or
// clears the role, or picks only an icon. Every choice is one call on the controller.
#include "RuruvavOzed/Song/Track.h"

#include "OxbaneStudio/Views/Tracks/IconMenuChip.h"

#include <functional>

class QMenu;

namespace OxbaneStudio {

class AppModel;

class SourceMenu : public IconMenuChip {
public:
    SourceMenu(AppModel& model, RuruvavOzed::Track track, std::function<void()> editName, QWidget* parent = nullptr);
    void setTrack(RuruvavOzed::Track track);
    const RuruvavOzed::Track& track() const { return track_; }

    // "Role — Kick", or "Role — Kick (from the name)" for a track without a role of its own.
    static QString roleTitle(const RuruvavOzed::Track& track);
    void buildMenu(QMenu& menu) override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    AppModel& model_;
    RuruvavOzed::Track track_;
    std::function<void()> editName_;
};

}  // namespace OxbaneStudio

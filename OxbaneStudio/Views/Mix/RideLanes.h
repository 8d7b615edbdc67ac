#pragma once
// The ride lanes under the mixer's strips: one row per track with sound, its name, a picker of the
// parameter the lane shows and a read-out beside the lane. Each lane gesture is one undo step
// "Ride: <track> <parameter>".
#include <QWidget>

#include <cstdint>
#include <map>
#include <vector>

#include "RuruvavOzed/Song/Rides.h"

class QVBoxLayout;

namespace OxbaneStudio {

class AppModel;
class LiveState;
class RideLaneView;
class StudioPicker;
class StudioText;

class RideLanes : public QWidget {
public:
    RideLanes(AppModel& model, LiveState& live, QWidget* parent = nullptr);

    // "▸ −3.5 dB · 4 points", "no ride".
    static QString readout(const RuruvavOzed::RidePoints& points, RuruvavOzed::RideParam param, std::int64_t playhead,
                           bool playing);
    // The lane of a track's row, none while the track has no row.
    RideLaneView* lane(std::int64_t track) const;
    StudioPicker* picker(std::int64_t track) const;
    StudioText* readoutText(std::int64_t track) const;
    RuruvavOzed::RideParam param(std::int64_t track) const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    struct Row {
        StudioText* name;
        StudioPicker* picker;
        StudioText* readout;
        RideLaneView* lane;
    };
    void follow();
    void rebuild(const std::vector<std::int64_t>& shown);
    void refreshRow(std::int64_t track);

    AppModel& model_;
    LiveState& live_;
    std::map<std::int64_t, RuruvavOzed::RideParam> param_;
    std::vector<std::int64_t> shown_;
    std::map<std::int64_t, Row> rows_;
    QWidget* empty_;
    QWidget* list_;
    QVBoxLayout* listLayout_;
    bool built_ = false;
};

}  // namespace OxbaneStudio

#pragma once
// The strips of the two bus processors, built from the same pieces: the master strip (glue, bands,
// gain and ceiling, the loudness target with its Match button, reduction, stereo meters, peak and
// loudness readout) and the drum-bus strip (the tracks on the bus, glue, bands and gain, reduction,
// stereo meters and a summary). Edits write a whole `Master` through the controller's binding.
#include "OxbaneStudio/Views/Mix/MixText.h"
#include "RuruvavOzed/Song/Master.h"

#include <functional>
#include <map>

namespace OxbaneStudio {

class AppModel;
class Dial;
class LiveState;
class MeterPair;
class ReductionMeter;
class StudioButton;
class StudioPicker;
class StudioText;
class ToggleChip;
class WrappedText;

class BusStrip : public StripGround {
public:
    static constexpr int width = 204;
    enum class Bus { master, drums };

    BusStrip(AppModel& model, LiveState& live, Bus bus, QWidget* parent = nullptr);

    RuruvavOzed::Master settings() const;
    // The names of the song's drum tracks joined by " · ", or the sentence saying there is none.
    static QString drumTrackList(const AppModel& model);

    ToggleChip* onChip() const { return chip_; }
    Dial* dial(const QString& name) const;
    QWidget* knobRows() const { return knobRows_; }
    ReductionMeter* reductionMeter() const { return reduction_; }
    StudioText* reductionText() const { return reductionText_; }
    MeterPair* meters() const { return meters_; }
    StudioText* peakText() const { return peak_; }
    StudioText* bottomLine() const { return bottom_; }
    WrappedText* trackList() const { return tracks_; }
    StudioPicker* targetPicker() const { return picker_; }
    StudioButton* matchButton() const { return match_; }

protected:
    void paletteChanged() override { follow(); }

private:
    void edit(const std::function<void(RuruvavOzed::Master&)>& change);
    void chooseTarget(const QString& id);
    QWidget* makeKnobRows();
    QWidget* makeTargetColumn();
    QWidget* makeMeterRow();
    void follow();
    void followLive();

    AppModel& model_;
    LiveState& live_;
    Bus bus_;
    ToggleChip* chip_ = nullptr;
    WrappedText* tracks_ = nullptr;
    QWidget* knobRows_ = nullptr;
    std::map<QString, Dial*> dials_;
    StudioPicker* picker_ = nullptr;
    StudioButton* match_ = nullptr;
    ReductionMeter* reduction_ = nullptr;
    StudioText* reductionText_ = nullptr;
    MeterPair* meters_ = nullptr;
    StudioText* peak_ = nullptr;
    StudioText* bottom_ = nullptr;
};

class MasterStrip : public BusStrip {
public:
    MasterStrip(AppModel& model, LiveState& live, QWidget* parent = nullptr) : BusStrip(model, live, Bus::master, parent) {}
    static QString loudnessText(const std::vector<float>& loudness) { return MixText::loudnessText(loudness); }
};

class DrumBusStrip : public BusStrip {
public:
    DrumBusStrip(AppModel& model, LiveState& live, QWidget* parent = nullptr) : BusStrip(model, live, Bus::drums, parent) {}
};

}  // namespace OxbaneStudio

#pragma once
// The tuner section: a scrolling page naming the device, input and reference; one notice about the
// device; the mode, input and reference controls; the dial with the note, the cents text, the needle
// scale and the frequency; the open strings of the mode; the signal row. While the page is shown the
// controller points the engine's tap at the tuner's input; leaving the page turns it off.
#include "RuruvavOzed/Engine/AudioDeviceInfo.h"
#include "RuruvavOzed/Engine/NoteReading.h"

#include <QWidget>

#include <optional>
#include <vector>

class QHBoxLayout;
class QMenu;
class QScrollArea;

namespace OxbaneStudio {

class AppModel;
class LevelBar;
class StudioButton;
class StudioMenu;
class StudioPicker;
class StudioStepper;
class StudioText;
class TunerModel;

// The scale under the note: −50 … +50 cents across the width less 8 points on each side.
class NeedleScale : public QWidget {
public:
    struct Geometry {
        QRectF zone;
        std::vector<QRectF> ticks;  // −50, −40, … +50
        QRectF base;
        std::optional<QRectF> needle;
    };
    static Geometry geometry(double width, double height, std::optional<double> cents);

    explicit NeedleScale(QWidget* parent = nullptr);
    void setReading(std::optional<double> cents, bool inTune);
    std::optional<double> cents() const { return cents_; }
    bool inTune() const { return inTune_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::optional<double> cents_;
    bool inTune_ = false;
};

class TunerView : public QWidget {
public:
    TunerView(AppModel& model, TunerModel& tuner, QWidget* parent = nullptr);
    ~TunerView() override;

    // The line under the note for a reading of MIDI note `midi` that is `cents` off, while the tuner
    // aims at `string` (none in chromatic mode or when nothing is heard).
    static QString centsText(std::optional<int> string, std::int64_t midi, double cents);
    // "Virtual Device  ·  In 1  ·  A = 440 Hz", or the plea for an interface.
    static QString subtitle(const std::optional<RuruvavOzed::AudioDeviceInfo>& device, int input, int reference);
    // "E2": a note name and its octave.
    static QString noteTitle(int midi);
    static bool inTune(const std::optional<RuruvavOzed::NoteReading>& reading);
    static bool hasSignal(float level) { return level > 0.0018f; }

    // What tests read back.
    QString subtitleText() const;
    QString noticeText() const;           // empty without a notice
    StudioButton* retryButton() const { return retry_; }
    StudioPicker* modePicker() const { return mode_; }
    StudioMenu* inputMenu() const { return input_; }
    StudioStepper* referenceStepper() const { return reference_; }
    QWidget* noteRow() const { return noteRow_; }
    StudioText* centsLine() const { return cents_; }
    StudioText* frequencyLine() const { return frequency_; }
    NeedleScale* needle() const { return needle_; }
    QWidget* stringsRow() const { return strings_; }
    std::vector<QWidget*> stringChips() const;
    StudioText* signalText() const { return signal_; }

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void follow();
    void followTuner();
    void listen();
    void buildStrings();
    void fillInputMenu(QMenu& menu) const;

    AppModel& model_;
    TunerModel& tuner_;
    bool listening_ = false;
    int heardInput_ = -1;
    std::optional<RuruvavOzed::AudioDeviceInfo> heardDevice_;

    QScrollArea* scroll_;
    StudioText* subtitle_;
    StudioText* notice_;
    StudioButton* retry_;
    StudioPicker* mode_;
    StudioMenu* input_;
    StudioStepper* reference_;
    QWidget* noteRow_;
    StudioText* cents_;
    NeedleScale* needle_;
    StudioText* frequency_;
    QWidget* strings_;
    QHBoxLayout* stringsLayout_;
    StudioText* caption_;
    int stringsMode_ = -1;
    LevelBar* level_;
    StudioText* signal_;
};

}  // namespace OxbaneStudio

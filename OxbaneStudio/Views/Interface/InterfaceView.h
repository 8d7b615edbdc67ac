#pragma once
// The Interface section: the audio interface the studio plays and records through, with its inputs,
// its outputs carrying the click and the tracks, the clock and latency figures and its identity. The
// song's interface and sample rate are chosen here; the buffer size in the settings window.
#include "RuruvavOzed/Engine/AudioDeviceInfo.h"

#include <QWidget>

#include <optional>
#include <vector>

class QVBoxLayout;

namespace OxbaneStudio {

class AppModel;
class InputsColumn;
class StudioPicker;

class InterfaceView : public QWidget {
public:
    // `idle`: the device described while none is open (filled when the screen comes into view).
    explicit InterfaceView(AppModel& model, QWidget* parent = nullptr);

    // "48 kHz", "44.1 kHz".
    static QString hz(double rate);
    // "5.3 ms" for frames at the engine's rate (48000 when it has none).
    static QString ms(std::int64_t frames, double rate);
    // The rates the picker offers: the device's and the engine's, whole hertz, ascending, once each.
    static std::vector<std::int64_t> rates(const RuruvavOzed::AudioDeviceInfo& device, double engineRate);

    const std::optional<RuruvavOzed::AudioDeviceInfo>& idle() const { return idle_; }
    StudioPicker* devicePicker() const { return devicePicker_; }
    StudioPicker* ratePicker() const { return ratePicker_; }
    InputsColumn* inputs() const { return inputs_; }
    // Whether the body stands in two columns.
    bool wide() const { return wide_; }

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void follow();
    void rebuild();
    QString signature() const;
    QWidget* header(const RuruvavOzed::AudioDeviceInfo& device, bool live);
    QWidget* outputsPanel(const RuruvavOzed::AudioDeviceInfo& device);
    QWidget* clockPanel(const RuruvavOzed::AudioDeviceInfo& device, bool live);
    QWidget* devicePanel(const RuruvavOzed::AudioDeviceInfo& device);

    AppModel& model_;
    std::optional<RuruvavOzed::AudioDeviceInfo> idle_;
    QWidget* page_;
    QVBoxLayout* column_;
    StudioPicker* devicePicker_ = nullptr;
    StudioPicker* ratePicker_ = nullptr;
    InputsColumn* inputs_ = nullptr;
    QString built_;
    bool wide_ = true;
};

}  // namespace OxbaneStudio

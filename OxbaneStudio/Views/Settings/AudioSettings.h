#pragma once
// The settings window's audio rows while a song is open: the song's interface, the buffer size, the
// round trip that recordings are compensated by (reported or measured) with the loop-back measurement,
// the latency trim and the output pair the tracks play on. Every row is read from the controller; the
// pickers and the measurement are off while the transport runs.
#include "RuruvavOzed/Engine/AudioDeviceInfo.h"

#include <QWidget>

#include <cstdint>
#include <vector>

class QVBoxLayout;

namespace OxbaneStudio {

class AppModel;
class OutputPairPicker;
class StudioButton;
class StudioPicker;
class StudioStepper;
class StudioText;

class AudioSettings : public QWidget {
public:
    static constexpr std::int64_t trimLimit = 2000;

    explicit AudioSettings(AppModel& model, QWidget* parent = nullptr);

    // The buffer sizes offered: the ladder's sizes within the device's range, the current size first
    // when it is not one of them.
    static std::vector<std::int64_t> bufferEntries(RuruvavOzed::AudioDeviceInfo::Range range, std::int64_t current);
    // "Desk  (2 in / 4 out)".
    static QString deviceTitle(const RuruvavOzed::AudioDeviceInfo& device);

    StudioPicker* devicePicker() const { return device_; }
    StudioPicker* bufferPicker() const { return buffer_; }
    StudioText* rate() const { return rate_; }
    StudioText* errorText() const { return error_; }
    StudioButton* retryButton() const { return retry_; }
    StudioText* roundTrip() const { return roundTrip_; }
    StudioButton* measureButton() const { return measure_; }
    StudioStepper* trim() const { return trim_; }
    OutputPairPicker* outputs() const { return outputs_; }

    // Shows the controller's state now (also done at each change it announces).
    void follow();

private:
    QString signature() const;
    void rebuild();
    // The rows for the device as it is now, after rebuild() took the old ones away.
    void buildRows();
    // The control the keyboard stood on when the rows went, by its object name, until the rows have
    // it again: a buffer size picked closes the device, and the rows without it have no picker.
    QString keyboardWasOn_;
    bool keyboardWasTabbed_ = false;

    AppModel& model_;
    QVBoxLayout* rows_;
    QString built_;
    StudioPicker* device_ = nullptr;
    StudioPicker* buffer_ = nullptr;
    StudioText* rate_ = nullptr;
    StudioText* error_ = nullptr;
    StudioButton* retry_ = nullptr;
    StudioText* roundTrip_ = nullptr;
    StudioButton* measure_ = nullptr;
    StudioStepper* trim_ = nullptr;
    OutputPairPicker* outputs_ = nullptr;
};

}  // namespace OxbaneStudio

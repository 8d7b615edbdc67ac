#pragma once
// The inputs of the shown interface: one row per input with its number, the icon and names of the
// song's tracks on it, its name and kind, and, while the studio listens, a live level bar and a
// signal tag. Heard inputs fill the panel; the never-heard ones wait under a disclosure. Under the
// panel, the noise-floor measurement of the empty inputs.
#include "RuruvavOzed/Engine/AudioDeviceInfo.h"

#include <QWidget>

#include <cstdint>
#include <map>
#include <vector>

class QVBoxLayout;

namespace OxbaneStudio {

class AppModel;
class LevelBar;

class InputsColumn : public QWidget {
public:
    static constexpr const char* showsQuietKey = "interfaceShowsQuietInputs";

    InputsColumn(AppModel& model, RuruvavOzed::AudioDeviceInfo device, std::string modelUID, bool listening,
                 QWidget* parent = nullptr);

    // The channels in the panel and under the disclosure, 0-based.
    const std::vector<std::int64_t>& heard() const { return heard_; }
    const std::vector<std::int64_t>& quiet() const { return quiet_; }
    LevelBar* levelBar(std::int64_t channel) const;
    // "Front · mic / instrument  ·  Vox, Vox Double" and the status word of a row, for its channel.
    QString secondLine(std::int64_t channel) const;
    QString status(std::int64_t channel) const;

protected:
    bool event(QEvent* event) override;

private:
    void follow();
    void rebuild();
    QWidget* row(std::int64_t channel, bool last);
    QWidget* measurementRow();
    QString signature() const;

    AppModel& model_;
    RuruvavOzed::AudioDeviceInfo device_;
    std::string modelUID_;
    bool listening_;
    std::vector<std::int64_t> heard_, quiet_;
    std::map<std::int64_t, LevelBar*> bars_;
    QVBoxLayout* layout_;
    QString built_;
};

}  // namespace OxbaneStudio

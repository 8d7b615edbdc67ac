#pragma once
// The pedal page's demos: the newest dry take of the pedal library, its passage planned into short
// demos, and every demo cut from the take into a stereo buffer off the main thread. Made once per
// page; it publishes the take's note and plan once the take is found, on a worker, then all the
// cuts together or why the take could not be read. A page closed while the take is being looked
// for or read gets nothing published.
#include "OxbaneStudio/Model/EffectsHost/PedalDetailsSubject.h"
#include "RuruvavOzed/Fitting/PedalDemos.h"

#include <QObject>

#include <array>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace OxbaneStudio {

// One demo as it loops: the same mono cut in both channels.
struct DemoCut {
    int rate = 0;
    std::array<std::vector<float>, 2> channels;
    bool operator==(const DemoCut&) const = default;
};

class DemoCuts : public QObject {
    Q_OBJECT
public:
    // Why the cutting job failed, after "The dry take could not be read: ".
    struct CutError : std::exception {
        std::string text;
        explicit CutError(std::string t) : text(std::move(t)) {}
        const char* what() const noexcept override { return text.c_str(); }
    };

    // `library`: the pedal library the dry takes are looked for in.
    DemoCuts(const PedalDetailsSubject& subject, const std::filesystem::path& library, QObject* parent = nullptr);

    const std::vector<RuruvavOzed::PedalDemo>& demos() const { return demos_; }
    const std::map<std::string, DemoCut>& cuts() const { return cuts_; }
    const QString& note() const { return note_; }
    const std::optional<QString>& failure() const { return failure_; }
    const std::optional<RuruvavOzed::DryTake>& take() const { return take_; }
    // Whether the take is still being looked for (the note and the plan are empty until then).
    bool isReading() const { return reading_; }

    // The name the effects host knows a playing demo by: the take's path (or "/") and the demo's id.
    std::string id(const RuruvavOzed::PedalDemo& demo) const;

    // The cutting job itself: every demo of the plan from the take's first channel, or a CutError.
    static std::map<std::string, DemoCut> cut(const RuruvavOzed::DryTake& take, const std::vector<RuruvavOzed::PedalDemo>& plan);

signals:
    void changed();

private:
    // The take looked for, for the pedal `name`, which has a component when `built`.
    void found(std::optional<RuruvavOzed::DryTake> take, const std::string& name, bool built);

    bool reading_ = true;
    std::vector<RuruvavOzed::PedalDemo> demos_;
    std::map<std::string, DemoCut> cuts_;
    QString note_;
    std::optional<QString> failure_;
    std::optional<RuruvavOzed::DryTake> take_;
};

}  // namespace OxbaneStudio

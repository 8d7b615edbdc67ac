#pragma once

#include "OxbaneStudio/Zorlo/VornDeviceToolResult.h"
#include "OxbaneStudio/Zorlo/ZorloStudioSurface.h"

#include "RuruvavOzed/MixAnalysis/Hearing.h"

#include <QCoroTask>
#include <QString>

#include <map>
#include <memory>
#include <optional>

namespace OxbaneStudio {

// The song as the studio last rendered it: the song, every track's rendered mono audio by id and
// the export length in samples.
struct ZorloRenderedSong {
    RuruvavOzed::Song song;
    std::map<std::int64_t, std::vector<float>> audio;
    std::int64_t length = 0;
};

// The assistant's studio tools: each handler reads and edits the studio through the surface and
// hands back one result for the model. Main thread only; hearing runs on the global thread pool.
class ZorloStudioTools {
public:
    explicit ZorloStudioTools(std::shared_ptr<ZorloStudioSurface> surface) : surface(std::move(surface)) {}

    std::shared_ptr<ZorloStudioSurface> surface;

    static inline const QString songClosed = QStringLiteral("The song closed under the move.");

    // ----- finding a track and the shapes of results
    // By number (an id, then a 1-based position), else an equal name, else the first name holding the text.
    static std::optional<RuruvavOzed::Track> track(const QString &text, const RuruvavOzed::Song &song);
    struct Edited {
        RuruvavOzed::Song song;
        RuruvavOzed::Track track;
    };
    std::optional<Edited> edited(const QString &name) const;
    VornDeviceToolResult noTrack(const QString &name) const;
    static VornDeviceToolResult moved(const RuruvavOzed::Track &track, const QString &field, const QString &before, const QString &after,
                                      const VornAPIKit::JSONValue::Object &extra);
    // A fader gain as text: dB with one decimal, "−∞" at 0.
    static QString levelText(double gain);
    static VornAPIKit::JSONValue::Object stripJSON(const RuruvavOzed::Track &track, const RuruvavOzed::Song &song);
    static VornAPIKit::JSONValue smallHearingJSON(const RuruvavOzed::Hearing &hearing);
    static VornAPIKit::JSONValue drumBusJSON(const RuruvavOzed::Master &bus, const RuruvavOzed::Song &song);

    // ----- hearing
    QCoro::Task<std::optional<ZorloRenderedSong>> heardSong() const;
    QCoro::Task<std::optional<RuruvavOzed::Hearing>> trackHearing(std::int64_t id) const;
    // The rendered song summed, through the master when it is on, and heard on the song's grid.
    static QCoro::Task<RuruvavOzed::Hearing> mixHearing(ZorloRenderedSong rendered);
    // The open song rendered and heard as a mix; nothing when there is no audio.
    QCoro::Task<std::optional<RuruvavOzed::Hearing>> heardMix() const;

    // ----- one-field edits; `remember` records the tool's own undo step
    VornDeviceToolResult setLevel(const QString &name, double db, bool remember);
    VornDeviceToolResult setPan(const QString &name, double percent, bool remember);
    VornDeviceToolResult setSend(const QString &name, const QString &bus, double percent, bool remember);
    VornDeviceToolResult setDrumBus(const VornAPIKit::JSONValue::Object &arguments, bool remember);

    // ----- set_level past the fader's top: the others come down by what is missing
    struct RoomPlan {
        double overflow = 0;
        std::int64_t raised = 0;
        std::map<std::int64_t, double> levels; // dB, by track id
    };
    static std::optional<RoomPlan> roomPlan(const RuruvavOzed::Song &song, std::int64_t raised, double db);
    QCoro::Task<VornDeviceToolResult> setLevelMakingRoom(QString name, double db);
};

} // namespace OxbaneStudio

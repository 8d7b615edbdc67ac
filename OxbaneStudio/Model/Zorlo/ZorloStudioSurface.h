#pragma once

#include "RuruvavOzed/Boards/Board.h"
#include "RuruvavOzed/Boards/EQShape.h"
#include "RuruvavOzed/MixReference/MixReferenceDocument.h"
#include "RuruvavOzed/Shop/ShopBoard.h"
#include "RuruvavOzed/Song/HeldSamples.h"
#include "RuruvavOzed/Song/Master.h"
#include "RuruvavOzed/Song/Song.h"

#include "RuruvavOzed/Boards/Pedal.h"

#include <QCoroTask>
#include <QPointer>
#include <QUuid>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace OxbaneStudio {

class AppModel;
class EffectsRack;

// Whether an EQ change on a track that plays a named board changes that board everywhere it is
// used (board) or only this song's copy of it (song).
enum class ZorloEQScope { board, song };

// What an EQ change touched: the track's board afterwards ("none", a name, or "this track's own
// EQ") and whether the board was forked for the song first.
struct ZorloEQChange {
    std::string board;
    bool forked = false;
    bool operator==(const ZorloEQChange &) const = default;
};

// One knob of a pedal's loaded unit: its parameter address in decimal, its name, and its value and
// range in the parameter's own units.
struct ZorloKnob {
    std::string address;
    std::string name;
    float value = 0;
    float min = 0;
    float max = 1;
    bool operator==(const ZorloKnob &) const = default;
};

// Every track's rendered mono audio by track id, shared with what the studio plays (a long track
// stays in its scratch file).
using ZorloTrackAudio = std::map<std::int64_t, RuruvavOzed::HeldSamples>;
// By track id, for tracks whose take files held samples that were not numbers: how many, each
// rendered as silence.
using ZorloNotNumbers = std::map<std::int64_t, std::int64_t>;

// The rendered tracks, shared rather than copied (minutes of audio per track), and the song's
// export length in samples.
struct ZorloMixAudio {
    std::shared_ptr<const ZorloTrackAudio> audio;
    std::int64_t length = 0;
    ZorloNotNumbers notNumbers;
};

// Everything the assistant's studio tools read from or change in the running studio. When the
// studio has gone, reads give nothing and changes are skipped. Main thread only.
class ZorloStudioSurface {
public:
    virtual ~ZorloStudioSurface() = default;

    // ----- the board being edited and the pedals (the effects host)
    // Ends once the registry of pedals and boards holds what the studio knows at start (its own
    // pedals among them): the tools that read or change pedals and boards wait for it.
    virtual QCoro::Task<> registryLoaded() { co_return; }
    // The effects host's boards.
    virtual std::vector<RuruvavOzed::Board> boards() const = 0;
    virtual std::optional<RuruvavOzed::Board> currentBoard() const = 0;
    virtual std::vector<RuruvavOzed::Pedal> pedals() const = 0;
    // The knobs of the pedal's loaded unit, in the unit's order; none when it is not loaded.
    virtual std::vector<ZorloKnob> knobs(const RuruvavOzed::Pedal &pedal) const = 0;
    // Makes the board current and brings the FX screen up.
    virtual void selectBoard(const QUuid &board) = 0;
    // False when the pedal's unit is not loaded.
    virtual bool setKnob(const QUuid &pedal, const std::string &address, float value) = 0;
    // Stored in the registry even when the unit is not loaded.
    virtual void setFootswitch(const QUuid &pedal, bool on) = 0;
    virtual void addToBoard(const QUuid &pedal) = 0;
    virtual void removeFromBoard(const QUuid &pedal) = 0;
    // The capture's "analysis/report.html" when that file exists.
    virtual std::optional<std::filesystem::path> reportURL(const RuruvavOzed::Pedal &pedal) const = 0;
    // Opens a file with the desktop's default application; false when the desktop refused.
    virtual bool openFile(const std::filesystem::path &file) = 0;
    // Nothing when the fitting started, else why not.
    virtual std::optional<std::string> makePlayable(const RuruvavOzed::Pedal &pedal) = 0;

    // ----- the song, the transport, recording, printing and export (the studio controller)
    // A copy of the open song; nothing when none is open.
    virtual std::optional<RuruvavOzed::Song> song() const = 0;
    virtual bool isPlaying() const = 0;
    virtual bool isRecording() const = 0;
    // Toggles the track's arm; without `additive` every other track is disarmed first.
    virtual void arm(std::int64_t track, bool additive) = 0;
    // Nothing when the transport runs afterwards, else the controller's reason.
    virtual std::optional<std::string> play() = 0;
    virtual void stop() = 0;
    // The playhead back to the song's start.
    virtual void toStart() = 0;
    // Ends once the engine records (nothing) or the start failed or was stopped first (why).
    virtual QCoro::Task<std::optional<std::string>> record() = 0;
    // Nothing when the print through the track's board started (or nothing was said), else the warning.
    virtual std::optional<std::string> bounce(std::int64_t track) = 0;
    // The song's package with dry and wet stems; nothing when it started, else the warning.
    virtual std::optional<std::string> exportPackage() = 0;
    // The open song's "exports" folder.
    virtual std::optional<std::filesystem::path> exportsFolder() const = 0;
    // The open song's folder: where a long job's audio waits on disk between its passes.
    virtual std::optional<std::filesystem::path> songFolder() const = 0;
    // Brings the FX screen up and says where a sitting starts.
    virtual std::string startSitting(const std::optional<std::string> &pedal) = 0;
    static std::string sittingSentence(const std::optional<std::string> &pedal);

    // Which song document is open (its folder): a tool that awaited checks it still edits the
    // song it was called for.
    virtual std::optional<std::string> songIdentity() const = 0;

    // ----- mix edits

    // Records one undo step under `label` before the changes that follow.
    virtual void rememberEdit(const std::string &label) = 0;
    virtual void editTrack(std::int64_t track, const std::function<void(RuruvavOzed::Track &)> &change) = 0;
    virtual void setMaster(RuruvavOzed::Master master) = 0;
    virtual void setDrumBus(RuruvavOzed::Master bus) = 0;
    virtual void setBoard(std::int64_t track, const std::optional<RuruvavOzed::Board> &board) = 0;
    // A registry board made from a shop board; the board the FX screen shows stays current.
    virtual std::optional<RuruvavOzed::Board> loadShopBoard(const RuruvavOzed::ShopBoard &board) = 0;
    // Sets the track's EQ on its board (none: the EQ slot goes); nothing when the track is not there.
    virtual std::optional<ZorloEQChange> setEQ(std::int64_t track, const std::optional<RuruvavOzed::EQShape> &shape, bool on,
                                               ZorloEQScope scope) = 0;
    // The installed reference set's analysis, kept once read; nothing when none is installed.
    virtual std::optional<RuruvavOzed::MixReferenceDocument> referenceDocument() = 0;
    // The mix once running board renders are in, or after `limit` seconds.
    virtual QCoro::Task<std::optional<ZorloMixAudio>> settledMixAudio(double limit) = 0;
};

// The surface over the studio controller and the effects host, both held weakly.
class StudioSurface : public ZorloStudioSurface {
public:
    // Opens a file with the desktop's default application; true when the desktop took it.
    using FileOpener = std::function<bool(const std::filesystem::path &)>;

    // `opener`: empty for the desktop's own.
    StudioSurface(AppModel *model, EffectsRack *rack, FileOpener opener = {});

    // The studio starts the effects host's scan as it starts; a host that never scanned scans now.
    QCoro::Task<> registryLoaded() override;
    std::vector<RuruvavOzed::Board> boards() const override;
    std::optional<RuruvavOzed::Board> currentBoard() const override;
    std::vector<RuruvavOzed::Pedal> pedals() const override;
    std::vector<ZorloKnob> knobs(const RuruvavOzed::Pedal &pedal) const override;
    void selectBoard(const QUuid &board) override;
    bool setKnob(const QUuid &pedal, const std::string &address, float value) override;
    void setFootswitch(const QUuid &pedal, bool on) override;
    void addToBoard(const QUuid &pedal) override;
    void removeFromBoard(const QUuid &pedal) override;
    std::optional<std::filesystem::path> reportURL(const RuruvavOzed::Pedal &pedal) const override;
    bool openFile(const std::filesystem::path &file) override;
    std::optional<std::string> makePlayable(const RuruvavOzed::Pedal &pedal) override;

    std::optional<RuruvavOzed::Song> song() const override;
    bool isPlaying() const override;
    bool isRecording() const override;
    void arm(std::int64_t track, bool additive) override;
    std::optional<std::string> play() override;
    void stop() override;
    void toStart() override;
    QCoro::Task<std::optional<std::string>> record() override;
    std::optional<std::string> bounce(std::int64_t track) override;
    std::optional<std::string> exportPackage() override;
    std::optional<std::filesystem::path> exportsFolder() const override;
    std::optional<std::filesystem::path> songFolder() const override;
    std::string startSitting(const std::optional<std::string> &pedal) override;

    std::optional<std::string> songIdentity() const override;
    void rememberEdit(const std::string &label) override;
    void editTrack(std::int64_t track, const std::function<void(RuruvavOzed::Track &)> &change) override;
    void setMaster(RuruvavOzed::Master master) override;
    void setDrumBus(RuruvavOzed::Master bus) override;
    void setBoard(std::int64_t track, const std::optional<RuruvavOzed::Board> &board) override;
    std::optional<RuruvavOzed::Board> loadShopBoard(const RuruvavOzed::ShopBoard &board) override;
    std::optional<ZorloEQChange> setEQ(std::int64_t track, const std::optional<RuruvavOzed::EQShape> &shape, bool on,
                                       ZorloEQScope scope) override;
    // Read from the support folder on first use; a failed read is tried again on the next call.
    std::optional<RuruvavOzed::MixReferenceDocument> referenceDocument() override;
    QCoro::Task<std::optional<ZorloMixAudio>> settledMixAudio(double limit) override;

private:
    QPointer<AppModel> model_;
    QPointer<EffectsRack> rack_;
    FileOpener opener_;
    std::optional<RuruvavOzed::MixReferenceDocument> reference_;
};

} // namespace OxbaneStudio

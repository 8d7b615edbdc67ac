#pragma once

#include "RuruvavOzed/Boards/Board.h"
#include "RuruvavOzed/Boards/EQShape.h"
#include "RuruvavOzed/MixReference/MixReferenceDocument.h"
#include "RuruvavOzed/Shop/ShopBoard.h"
#include "RuruvavOzed/Song/Master.h"
#include "RuruvavOzed/Song/Song.h"

#include <QCoroTask>
#include <QPointer>

#include <cstdint>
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

// Every track's rendered mono audio by track id.
using ZorloTrackAudio = std::map<std::int64_t, std::vector<float>>;

// The rendered tracks, shared rather than copied (minutes of audio per track), and the song's
// export length in samples.
struct ZorloMixAudio {
    std::shared_ptr<const ZorloTrackAudio> audio;
    std::int64_t length = 0;
};

// Everything the assistant's studio tools read from or change in the running studio. When the
// studio has gone, reads give nothing and changes are skipped. Main thread only.
class ZorloStudioSurface {
public:
    virtual ~ZorloStudioSurface() = default;

    // A copy of the open song; nothing when none is open.
    virtual std::optional<RuruvavOzed::Song> song() const = 0;
    // Which song document is open (its folder): a tool that awaited checks it still edits the
    // song it was called for.
    virtual std::optional<std::string> songIdentity() const = 0;
    // The effects host's boards.
    virtual std::vector<RuruvavOzed::Board> boards() const = 0;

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
    StudioSurface(AppModel *model, EffectsRack *rack);

    std::optional<RuruvavOzed::Song> song() const override;
    std::optional<std::string> songIdentity() const override;
    std::vector<RuruvavOzed::Board> boards() const override;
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
    std::optional<RuruvavOzed::MixReferenceDocument> reference_;
};

} // namespace OxbaneStudio

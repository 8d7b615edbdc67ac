#include "OxbaneStudio/Zorlo/ZorloStudioSurface.h"

#include "OxbaneStudio/Controller/AppModel.h"
#include "OxbaneStudio/EffectsHost/EffectsRack.h"

#include <QCoreApplication>

#include <algorithm>
#include <coroutine>

#include <memory>

using namespace RuruvavOzed;

namespace OxbaneStudio {

namespace {

// One answer of the controller to an awaiting tool. The tool resumes on a later turn of the event
// loop, never on the controller's stack; a controller that goes away answers nothing.
struct MixAudioWait {
    bool ready = false;
    std::optional<ZorloMixAudio> audio;
    std::coroutine_handle<> waiter;

    void answer(std::optional<ZorloMixAudio> value)
    {
        if (ready)
            return;
        ready = true;
        audio = std::move(value);
        if (auto handle = std::exchange(waiter, {}))
            QMetaObject::invokeMethod(QCoreApplication::instance(), [handle] { handle.resume(); }, Qt::QueuedConnection);
    }
};

struct MixAudioAwaiter {
    std::shared_ptr<MixAudioWait> wait;
    bool await_ready() const { return wait->ready; }
    void await_suspend(std::coroutine_handle<> handle) { wait->waiter = handle; }
    std::optional<ZorloMixAudio> await_resume() { return std::move(wait->audio); }
};

} // namespace

StudioSurface::StudioSurface(AppModel *model, EffectsRack *rack) : model_(model), rack_(rack) {}

std::optional<Song> StudioSurface::song() const
{
    if (!model_ || !model_->doc)
        return std::nullopt;
    return model_->doc->song;
}

std::optional<std::string> StudioSurface::songIdentity() const
{
    if (!model_ || !model_->doc)
        return std::nullopt;
    return model_->doc->url.string();
}

std::vector<Board> StudioSurface::boards() const { return rack_ ? rack_->registry().boards : std::vector<Board>{}; }

void StudioSurface::rememberEdit(const std::string &label)
{
    if (model_)
        model_->rememberEdit(label);
}

void StudioSurface::editTrack(std::int64_t track, const std::function<void(Track &)> &change)
{
    if (model_)
        model_->editTrack(track, change);
}

void StudioSurface::setMaster(Master master)
{
    if (model_)
        model_->setMaster(std::move(master));
}

void StudioSurface::setDrumBus(Master bus)
{
    if (model_)
        model_->setDrumBus(std::move(bus));
}

void StudioSurface::setBoard(std::int64_t track, const std::optional<Board> &board)
{
    if (model_)
        model_->setBoard(track, board);
}

std::optional<Board> StudioSurface::loadShopBoard(const ShopBoard &board)
{
    if (!rack_)
        return std::nullopt;
    return rack_->loadKeepingScreen(board);
}

std::optional<ZorloEQChange> StudioSurface::setEQ(std::int64_t track, const std::optional<EQShape> &shape, bool on, ZorloEQScope scope)
{
    if (!model_ || !rack_ || !model_->doc)
        return std::nullopt;
    Song &song = model_->doc->song;
    if (std::none_of(song.tracks.begin(), song.tracks.end(), [track](const Track &each) { return each.id == track; }))
        return std::nullopt;
    bool forked = false;
    if (scope == ZorloEQScope::song)
        if (const std::optional<Board> board = song.board(track); board && !board->name.empty()) {
            model_->setBoard(track, rack_->fork(*board, song.name));
            forked = true;
        }
    EffectsRegistry registry = rack_->registry();
    const QUuid eq = registry.eqPedal().id;
    rack_->setRegistry(std::move(registry));
    if (!model_ || !model_->doc)
        return ZorloEQChange{"none", forked};
    model_->stop();
    const std::optional<Board> changed = model_->doc->song.setEQ(shape, on, track, eq);
    model_->lastTouched = track;
    model_->rebuild({track});
    model_->songChanged();
    if (changed && rack_)
        rack_->replaceBoard(*changed);
    const std::optional<Board> now = model_ && model_->doc ? model_->doc->song.board(track) : std::nullopt;
    return ZorloEQChange{!now ? "none" : now->name.empty() ? "this track's own EQ" : now->name, forked};
}

std::optional<MixReferenceDocument> StudioSurface::referenceDocument()
{
    if (!reference_)
        if (const std::optional<MixReferenceDocument> loaded = MixReferenceDocument::load(MixReferenceDocument::url()))
            reference_ = loaded->withRoles();
    return reference_;
}

QCoro::Task<std::optional<ZorloMixAudio>> StudioSurface::settledMixAudio(double limit)
{
    QPointer<AppModel> model = model_;
    if (!model)
        co_return std::nullopt;
    auto wait = std::make_shared<MixAudioWait>();
    const QMetaObject::Connection gone = QObject::connect(model.data(), &QObject::destroyed, QCoreApplication::instance(),
                                                          [wait] { wait->answer(std::nullopt); });
    model->settledMixAudio(limit, [wait](std::optional<AppModel::MixAudio> mix) {
        wait->answer(mix ? std::optional(ZorloMixAudio{std::make_shared<const ZorloTrackAudio>(std::move(mix->audio)), mix->length}) : std::nullopt);
    });
    std::optional<ZorloMixAudio> audio = co_await MixAudioAwaiter{wait};
    QObject::disconnect(gone);
    co_return audio;
}

} // namespace OxbaneStudio

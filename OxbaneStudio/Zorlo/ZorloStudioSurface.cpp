#include "OxbaneStudio/Zorlo/ZorloStudioSurface.h"

#include "OxbaneStudio/Controller/AppModel.h"
#include "OxbaneStudio/EffectsHost/EffectsRack.h"

#include <QCoreApplication>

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

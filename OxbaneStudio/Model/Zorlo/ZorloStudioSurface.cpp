/*
 * Passes the assistant's reads and edits on to the studio controller and the effects host, which
 * are held weakly and tested before use; without them a call gives an empty answer, a sentence
 * saying why, or no change. Registry edits work on a copy that is changed and set back whole,
 * while song edits go through the controller and its open document. Long jobs are refused while
 * another runs, and whether one started is read from the controller's state after the call. Work
 * that ends later is a coroutine, and two of these share a one-shot answer that the result or the
 * loss of the object fills in.
 */
#include "OxbaneStudio/Model/Zorlo/ZorloStudioSurface.h"

#include "OxbaneStudio/Model/Controller/AppModel.h"
#include "OxbaneStudio/Model/EffectsHost/EffectsRack.h"

#include "Platform/Process/UserEnvironment.h"
#include "Platform/Units/EffectUnit.h"
#include "Platform/Units/UnitParameter.h"

#include <QCoreApplication>
#include <QCoroSignal>
#include <QUrl>

#include <algorithm>
#include <coroutine>

#include <memory>

using namespace RuruvavOzed;

namespace OxbaneStudio {

namespace {

// One answer of the controller or the effects host to an awaiting tool. The tool resumes on a
// later turn of the event loop, never on the answering stack; one that goes away answers nothing.
template<typename T>
struct Answered {
    // Set by the first answer and not cleared again.
    bool ready = false;
    // Empty before an answer and also after an empty answer; `ready` tells the two apart.
    std::optional<T> value;
    // Null until a tool suspends. There is room for one waiter, so an answer must not be awaited
    // by two tools.
    std::coroutine_handle<> waiter;

    // The first answer wins. A result and the destruction of its sender can both arrive, and the
    // second must neither overwrite the value nor resume the tool again.
    void answer(std::optional<T> given)
    {
        if (ready)
            return;
        ready = true;
        value = std::move(given);
        // The handle is taken out before the call is queued, so it is resumed once. Without a
        // waiter the answer came before the await, and await_ready then lets the tool go on
        // without suspending.
        if (auto handle = std::exchange(waiter, {}))
            QMetaObject::invokeMethod(QCoreApplication::instance(), [handle] { handle.resume(); }, Qt::QueuedConnection);
    }
};

// Shares ownership of the answer with the callbacks that fill it, so it outlives whichever side
// ends first.
template<typename T>
struct AnswerAwaiter {
    std::shared_ptr<Answered<T>> wait;
    bool await_ready() const { return wait->ready; }
    void await_suspend(std::coroutine_handle<> handle) { wait->waiter = handle; }
    // Moves the value out, so an answer is good for one await.
    std::optional<T> await_resume() { return std::move(wait->value); }
};

} // namespace

std::string ZorloStudioSurface::sittingSentence(const std::optional<std::string> &pedal)
{
    std::string sentence = "Zorlo cannot start the sitting itself yet. The FX screen is showing: New pedal \u203a Create Pedal\u2026 opens "
                           "the Create pedal window, and its first screen has Start a sitting (pick up the guitar once, then every "
                           "pedal plugged in captures itself).";
    if (pedal)
        sentence += " Start with " + *pedal + ".";
    return sentence;
}

StudioSurface::StudioSurface(AppModel *model, EffectsRack *rack, FileOpener opener)
    : model_(model), rack_(rack), opener_(std::move(opener))
{
    // openFile calls the opener untested, and calling an empty std::function throws, so a default
    // has to be in place.
    if (!opener_)
        opener_ = [](const std::filesystem::path &file) { return Platform::Process::openWithDesktop(QUrl::fromLocalFile(QString::fromStdString(file.string()))); };
}

// ----- the board and pedal operations

std::optional<Board> StudioSurface::currentBoard() const { return rack_ ? rack_->registry().currentBoard() : std::nullopt; }

std::vector<Pedal> StudioSurface::pedals() const { return rack_ ? rack_->registry().pedals : std::vector<Pedal>{}; }

std::vector<ZorloKnob> StudioSurface::knobs(const Pedal &pedal) const
{
    if (!rack_)
        return {};
    const auto unit = rack_->units().find(pedal.id);
    if (unit == rack_->units().end())
        return {};
    std::vector<ZorloKnob> list;
    // The list and ranges come from the host, the current value from the loaded unit. The address
    // goes out as decimal text, the form that setKnob takes back.
    for (const Platform::Units::UnitParameter &parameter : rack_->knobs(pedal))
        list.push_back({std::to_string(parameter.address), parameter.name, unit->second->value(parameter.address), parameter.minimum,
                        parameter.maximum});
    return list;
}

void StudioSurface::selectBoard(const QUuid &board)
{
    if (rack_)
        rack_->selectBoard(board);
    if (model_)
        model_->setSection(StudioSection::effects);
}

bool StudioSurface::setKnob(const QUuid &pedal, const std::string &address, float value)
{
    if (!rack_ || !rack_->units().count(pedal))
        return false;
    rack_->apply({{address, value}}, pedal);
    rack_->remember(pedal);
    return true;
}

void StudioSurface::setFootswitch(const QUuid &pedal, bool on)
{
    if (!rack_)
        return;
    // A switched-on pedal is one that is not bypassed, hence the negation. A pedal without a
    // loaded unit skips this and still gets its registry entry changed below.
    if (const auto unit = rack_->units().find(pedal); unit != rack_->units().end())
        unit->second->setShouldBypassEffect(!on);
    EffectsRegistry registry = rack_->registry();
    registry.setOn(pedal, on);
    rack_->setRegistry(std::move(registry)); // schedules the save
    rack_->apply({}, pedal);                  // sets nothing; tells the views the board's sound changed
}

void StudioSurface::addToBoard(const QUuid &pedal)
{
    if (!rack_)
        return;
    EffectsRegistry registry = rack_->registry();
    registry.addToBoard(pedal, {});
    rack_->setRegistry(std::move(registry));
    // Comes after the registry is set, so that the host loads the board with the new pedal on it.
    rack_->loadBoard();
}

void StudioSurface::removeFromBoard(const QUuid &pedal)
{
    if (rack_)
        rack_->removeFromBoard(pedal);
}

std::optional<std::filesystem::path> StudioSurface::reportURL(const Pedal &pedal) const
{
    if (!rack_ || !pedal.capture)
        return std::nullopt;
    return rack_->report(pedal);
}

bool StudioSurface::openFile(const std::filesystem::path &file) { return opener_(file); }

std::optional<std::string> StudioSurface::makePlayable(const Pedal &pedal)
{
    if (!rack_)
        return "The FX screen is not up.";
    // A second request while the pedal is being fitted is refused here, so the host is not asked
    // twice for the same work.
    if (rack_->fitting().count(pedal.id))
        return pedal.name + " is already being fitted.";
    rack_->makePlayable(pedal);
    return std::nullopt;
}

// ----- the song, the transport, recording, printing and export

bool StudioSurface::isPlaying() const { return model_ && model_->isPlaying; }

bool StudioSurface::isRecording() const { return model_ && model_->isRecording; }

void StudioSurface::arm(std::int64_t track, bool additive)
{
    if (model_)
        model_->arm(track, additive);
}

namespace {

// The controller's new status line when it said something, else `otherwise`.
std::string reason(const std::string &before, const std::string &now, const char *otherwise)
{
    // An unchanged status line is left over from something earlier and says nothing about this
    // call: "Saved." before and after gives `otherwise`.
    return now != before && !now.empty() ? now : std::string(otherwise);
}

// The sign U+26A0 with the text-style selector U+FE0E. started() compares both, so a message with
// the bare sign does not count as a warning.
const std::string warningSign = "\u26a0\ufe0e";

// The studio runs one long job at a time: one asked for while another runs does not start.
std::optional<std::string> busyWith(const AppModel &model)
{
    if (!model.busy)
        return std::nullopt;
    // `busy` has to hold a finished sentence for this to read well, as in "Printing Bass. Try
    // again when it has ended."
    return *model.busy + " Try again when it has ended.";
}

// A job that runs shows in `busy`; a warning it could not start with is the reason.
std::optional<std::string> started(const AppModel &model)
{
    // Tested before the message, so a running job counts as started even when a warning is on
    // show.
    if (model.busy)
        return std::nullopt;
    if (model.message.starts_with(warningSign))
        return model.message;
    return std::nullopt;
}

} // namespace

std::optional<std::string> StudioSurface::play()
{
    if (!model_)
        return "The Studio is not up.";
    const std::string before = model_->message;
    model_->play();
    // The pointer is tested again because the controller may have gone during the call; there is
    // then no message to read, and no reason is given.
    if (!model_ || model_->isPlaying)
        return std::nullopt;
    return reason(before, model_->message, "Playback did not start.");
}

void StudioSurface::stop()
{
    if (model_)
        model_->stop();
}

void StudioSurface::toStart()
{
    if (model_)
        model_->seek(0, true);
}

QCoro::Task<std::optional<std::string>> StudioSurface::record()
{
    if (!model_)
        co_return "The Studio is not up.";
    const std::string before = model_->message;
    model_->record();
    if (!model_)
        co_return "The Studio is not up.";
    // isRecording already holds while the start is being prepared, so it tells only that the start
    // was accepted. How it ended comes with the signal awaited below; a refusal at once is
    // explained by the status line.
    if (!model_->isRecording)
        co_return reason(before, model_->message, "Recording did not start.");
    // The start's take files are made off the window's thread: its end comes on a later turn.
    auto ending = qCoro(model_.data(), &AppModel::recordStartEnded);
    const auto [how, message] = co_await ending;
    // A failed start passes on the controller's own message. A stopped one leaves the switch for
    // the fixed sentence, and its message goes unused.
    switch (how) {
    case AppModel::RecordStart::recording: co_return std::nullopt;
    case AppModel::RecordStart::failed: co_return message;
    case AppModel::RecordStart::stopped: break;
    }
    co_return "Recording was stopped before it started.";
}

std::optional<std::string> StudioSurface::bounce(std::int64_t track)
{
    if (!model_)
        return "The Studio is not up.";
    if (const auto busy = busyWith(*model_))
        return busy;
    model_->printThroughBoard(track);
    // The job runs on after this returns, so an empty answer does not mean that the print is
    // finished.
    return model_ ? started(*model_) : std::nullopt;
}

std::optional<std::string> StudioSurface::exportPackage()
{
    if (!model_)
        return "The Studio is not up.";
    if (const auto busy = busyWith(*model_))
        return busy;
    model_->exportPackage(ExportOptions{ExportStems::both, {}, false, false});
    return model_ ? started(*model_) : std::nullopt;
}

std::optional<std::filesystem::path> StudioSurface::exportsFolder() const
{
    if (!model_ || !model_->doc)
        return std::nullopt;
    // The path is only put together here; the folder need not exist yet.
    return model_->doc->url / "exports";
}

std::optional<std::filesystem::path> StudioSurface::songFolder() const
{
    if (!model_ || !model_->doc)
        return std::nullopt;
    return model_->doc->url;
}

std::string StudioSurface::startSitting(const std::optional<std::string> &pedal)
{
    if (model_)
        model_->setSection(StudioSection::effects);
    return sittingSentence(pedal);
}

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

QCoro::Task<> StudioSurface::registryLoaded()
{
    // A local weak copy, because the surface may be gone by the time the coroutine resumes;
    // nothing after the await touches a member.
    QPointer<EffectsRack> rack = rack_;
    if (!rack || rack->hasScanned())
        co_return;
    auto wait = std::make_shared<Answered<bool>>();
    // Connected before startScan, so a scan that ends within that call is not missed. The receiver
    // is the application object, so the connection does not end with the surface and is cut by
    // hand below.
    const QMetaObject::Connection finished =
        QObject::connect(rack.data(), &EffectsRack::scanFinished, QCoreApplication::instance(), [wait] { wait->answer(true); });
    // Without this, a host destroyed during its scan would leave the tool waiting for good. The
    // answer's value is not read: either way the wait is over.
    const QMetaObject::Connection gone =
        QObject::connect(rack.data(), &QObject::destroyed, QCoreApplication::instance(), [wait] { wait->answer(false); });
    // A scan already under way is waited for, not started again.
    if (!rack->isScanning())
        rack->startScan();
    AnswerAwaiter<bool> awaiter{wait}; // named, as in settledMixAudio
    co_await awaiter;
    // Left in place, the connections would keep `wait` alive as long as the host. Disconnecting
    // one whose sender has gone does no harm.
    QObject::disconnect(finished);
    QObject::disconnect(gone);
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

// Changes the song and the host's registry together. In song scope a named board is first forked,
// so the EQ lands on the copy and other users of the board keep theirs.
std::optional<ZorloEQChange> StudioSurface::setEQ(std::int64_t track, const std::optional<EQShape> &shape, bool on, ZorloEQScope scope)
{
    if (!model_ || !rack_ || !model_->doc)
        return std::nullopt;
    // A reference into the open document, good only while that stays open. The code after
    // setRegistry therefore goes through model_->doc again.
    Song &song = model_->doc->song;
    // An unknown track is turned away before anything has been forked, stopped or changed.
    if (std::none_of(song.tracks.begin(), song.tracks.end(), [track](const Track &each) { return each.id == track; }))
        return std::nullopt;
    bool forked = false;
    // A board without a name is the track's own already, so it needs no fork.
    if (scope == ZorloEQScope::song)
        if (const std::optional<Board> board = song.board(track); board && !board->name.empty()) {
            model_->setBoard(track, rack_->fork(*board, song.name));
            forked = true;
        }
    EffectsRegistry registry = rack_->registry();
    // The id is read before the registry is moved from. Setting the registry back gives the host
    // the same registry the EQ pedal was taken from.
    const QUuid eq = registry.eqPedal().id;
    rack_->setRegistry(std::move(registry));
    // Forking and setting the registry call into other objects, so the controller and document are
    // tested anew. `forked` still reports a fork made by then.
    if (!model_ || !model_->doc)
        return ZorloEQChange{"none", forked};
    // The transport stops before the song changes and the track is rebuilt.
    model_->stop();
    const std::optional<Board> changed = model_->doc->song.setEQ(shape, on, track, eq);
    model_->lastTouched = track;
    model_->rebuild({track});
    model_->songChanged();
    // The host keeps its own boards, so a board changed in the song has to be replaced there too,
    // or the two would differ.
    if (changed && rack_)
        rack_->replaceBoard(*changed);
    // Read afresh, since the fork and the EQ change may each have given the track another board.
    // No board gives "none", and an empty name gives "this track's own EQ".
    const std::optional<Board> now = model_ && model_->doc ? model_->doc->song.board(track) : std::nullopt;
    return ZorloEQChange{!now ? "none" : now->name.empty() ? "this track's own EQ" : now->name, forked};
}

std::optional<MixReferenceDocument> StudioSurface::referenceDocument()
{
    // Roles are added once, before the document is kept, so later calls return the same finished
    // copy.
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
    auto wait = std::make_shared<Answered<ZorloMixAudio>>();
    // Answers with nothing when the controller is destroyed before it has called back, so the tool
    // does not wait for good.
    const QMetaObject::Connection gone = QObject::connect(model.data(), &QObject::destroyed, QCoreApplication::instance(),
                                                          [wait] { wait->answer(std::nullopt); });
    // The callback owns a share of `wait` and may run before the await below or after the tool has
    // gone. The time limit is handed to the controller; no timer runs here.
    model->settledMixAudio(limit, [wait](std::optional<AppModel::MixAudio> mix) {
        // The audio map is moved into shared storage, so handing the mix on copies a pointer and
        // not the tracks. An empty mix stays an empty answer.
        wait->answer(mix ? std::optional(ZorloMixAudio{std::make_shared<const ZorloTrackAudio>(std::move(mix->audio)), mix->length,
                                                       std::move(mix->notNumbers)})
                         : std::nullopt);
    });
    // A named awaiter: GCC 12 destroys a temporary one twice when the answer is already in (no
    // suspension), which released `wait` once too often.
    AnswerAwaiter<ZorloMixAudio> awaiter{wait};
    std::optional<ZorloMixAudio> audio = co_await awaiter;
    // The connection is bound to the application object and would otherwise hold `wait` until the
    // controller goes.
    QObject::disconnect(gone);
    co_return audio;
}

} // namespace OxbaneStudio

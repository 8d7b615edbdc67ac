// Dry takes: recorded on the return input with the click, or borrowed from another capture's
// keeper; the keeper is the take every run plays.
#include "OxbaneStudio/Model/CreatePedal/CreatePedalSession.h"

#include "RuruvavOzed/Capture/CaptureAligner.h"
#include "RuruvavOzed/Capture/CaptureCalibration.h"
#include "RuruvavOzed/Capture/CaptureManifest.h"
#include "RuruvavOzed/Song/WAVFile.h"

namespace OxbaneStudio {

using namespace RuruvavOzed;

namespace {

// A file with no channels gives an empty vector, not an error; from a stereo file only the left
// channel, index 0, is kept.
std::vector<float> firstChannel(const std::filesystem::path& url)
{
    auto contents = WAVFile::read(url);
    return contents.channels.empty() ? std::vector<float>{} : std::move(contents.channels.front());
}

} // namespace

void CaptureSession::recordTake()
{
    start([this] { return recordTakeJob(); });
}

QCoro::Task<> CaptureSession::recordTakeJob()
{
    // State and folder are dereferenced right below, so a missing one ends the job here, before
    // any audio is recorded.
    if (!keepGuitar() || !state || !folder())
        throw CaptureError::noDevice();
    const auto where = *folder();
    const int rate = state->chain.sampleRate;
    // The call needs its namespace: the local of the same name already hides the function inside
    // its own initializer.
    const auto& passage = RuruvavOzed::passage(state->size);
    const int64_t frames = passage.frames(rate);
    const int number = state->nextTake();
    // Decides the keeper: with no takes yet the new one is stored and listed as keeper, while a
    // second take comes in with false and leaves the first in place.
    const bool first = state->takes.empty();

    auto taking = pass("take " + std::to_string(number), std::nullopt, passage.grid(rate), frames, std::nullopt,
                       std::nullopt, {});
    const auto recorded = co_await taking;
    const auto samples = CaptureAligner::shift(recorded.samples, 0, frames);
    const auto target = where.diURL(state->guitarID, state->pos, passage.id, number);

    activity = Activity::working("Writing take " + std::to_string(number));
    publish();
    // The write runs in the background from a copy, so the session can change its state meanwhile.
    // The copy doesn't list the new take yet, which is why number and keeper flag are passed
    // beside it.
    const auto snapshot = *state;
    auto storing = background([where, samples, target, snapshot, number, first] {
        return where.store(samples, target, CaptureFileKind::di, snapshot, nullptr, number, first);
    });
    const auto manifest = co_await storing;
    if (!state)
        co_return;
    // The take is listed only once its file is stored; if the store throws, the list stays as it
    // was.
    state->takes.push_back({number, manifest.file, first, manifest.peakDBFS});
    save();
    // Neither finding discards the take, which is already saved. Clipping is told first, so a take
    // that clipped and also had 3 dropouts reports only the clipping.
    if (CaptureCalibration::clips(samples.data(), samples.size()))
        message = "Take " + std::to_string(number)
                + " clipped. Play softer or turn the guitar down — the input gain is the calibration's and stays where it is.";
    else if (recorded.dropouts > 0)
        message = "Take " + std::to_string(number) + " has " + std::to_string(recorded.dropouts)
                + " dropout(s). Record another.";
    publish();
}

void CaptureSession::borrowTake(const CaptureState& lender)
{
    // Only a capture without takes may borrow, so the borrowed one can become keeper outright. The
    // job dereferences the lender's keeper relying on this check.
    if (!state || !state->takes.empty() || !lender.keeper())
        return;
    // The lender is copied into the closure and again into the coroutine's parameter, because the
    // caller's reference may be gone when the job resumes after a suspension.
    start([this, lender] { return borrowTakeJob(lender); });
}

QCoro::Task<> CaptureSession::borrowTakeJob(CaptureState lender)
{
    if (!folder() || !state)
        throw CaptureError::noDevice();
    const auto where = *folder();
    const auto& own = RuruvavOzed::passage(state->size);
    const auto& theirs = RuruvavOzed::passage(lender.size);
    // Runs play the keeper as this capture's passage, so a take of another passage can't stand in.
    // The job then ends with a message and nothing is copied.
    if (own.id != theirs.id) {
        message = lender.pedal.name + " was recorded with the " + theirs.id + " passage; this capture plays " + own.id + ".";
        co_return;
    }
    // The lender's id and keeper path come from its capture.json: only a bare folder name in the
    // library and a path inside that folder are followed.
    const auto keeper = *lender.keeper();
    const auto lenderFolder = CaptureFolder::in(library, lender.pedal.id);
    if (lenderFolder.root.empty() || !isInnerPath(keeper.file))
        throw std::runtime_error("The dry take of " + lender.pedal.name + " is not inside its capture folder.");
    const auto source = lenderFolder.url(keeper.file);
    const int number = state->nextTake();
    const int rate = state->chain.sampleRate;
    const int64_t frames = own.frames(rate);
    const auto target = where.diURL(lender.guitarID, lender.pos, own.id, number);

    activity = Activity::working("Copying the dry take from " + lender.pedal.name);
    publish();
    // The copy is stored under the lender's guitar and position, so the manifest is written from a
    // state that carries them; this capture takes them on only once the take is stored.
    auto snapshot = *state;
    snapshot.guitarID = lender.guitarID;
    snapshot.pos = lender.pos;
    auto copying = background([where, source, target, snapshot, frames, number] {
        const auto samples = CaptureAligner::shift(firstChannel(source), 0, frames);
        return where.store(samples, target, CaptureFileKind::di, snapshot, nullptr, number, true);
    });
    const auto manifest = co_await copying;
    // The state may have gone during the copy, so it is checked again before being written to.
    if (!state)
        co_return;
    state->guitarID = lender.guitarID;
    state->pos = lender.pos;
    guitarName = lender.guitarID;
    pos = lender.pos;
    state->takes.push_back({number, manifest.file, true, manifest.peakDBFS});
    state->setKeeper(number);
    // Drops the cached samples so the next loadKeeper() reads the new keeper from its file.
    keeperAudio_.reset();
    save();
    message = "Take " + std::to_string(number) + " is " + lender.pedal.name + "'s dry take (" + lender.guitarID + ", "
            + lender.pos + "). Leave the cables as they were for the calibration.";
    publish();
}

void CaptureSession::setKeeper(int take)
{
    // Once a run exists, another keeper would no longer be the take that run was played from, so
    // the choice is refused.
    if (activity.isBusy() || (state && !state->runs.empty())) {
        message = "The runs already recorded were played from the keeper; it cannot change now.";
        publish();
        return;
    }
    if (!state)
        return;
    state->setKeeper(take);
    keeperAudio_.reset();
    save();
    publish();
}

QCoro::Task<std::vector<float>> CaptureSession::loadKeeper()
{
    const auto where = folder();
    const auto keeper = state ? state->keeper() : std::nullopt;
    // The keeper's path is followed only if it stays inside the capture folder; a missing folder
    // or keeper ends in the same exception.
    if (!where || !keeper || !isInnerPath(keeper->file))
        throw CaptureError::noKeeper();
    if (keeperAudio_ && keeperAudio_->file == keeper->file)
        co_return keeperAudio_->samples;
    const auto url = where->url(keeper->file);
    auto reading = background([url] { return firstChannel(url); });
    auto samples = co_await reading;
    // Cached under the file that was read, not under whatever is keeper by now. If the keeper went
    // from take 1 to take 2 during the read, the next call finds the names differ and reads take
    // 2.
    keeperAudio_ = KeeperAudio{keeper->file, samples};
    co_return samples;
}

} // namespace OxbaneStudio

/*
 * Lets one job run at a time and decides when a step may be left. start() claims the session,
 * run() awaits the job and turns a cancel or an error into `message`, and settle() returns it to
 * idle; `activity` is the shared mark of a busy session. goOn() does the work of the step being
 * left and advances `step` only if that succeeded. The destructor lowers `alive_`, which run()
 * checks after its wait before it touches a member.
 */
#include "OxbaneStudio/Model/CreatePedal/CreatePedalSession.h"

#include "RuruvavOzed/Song/AtomicFile.h"
#include "RuruvavOzed/Song/QueuedFiles.h"

#include <chrono>

namespace OxbaneStudio {

using RuruvavOzed::AudioEngine;

// Takes 0 (name) to 6 (result); -1 or 7 gives nothing.
std::optional<CaptureSession::Step> CaptureSession::stepFromRaw(int raw)
{
    if (raw < 0 || raw > int(Step::result))
        return std::nullopt;
    return Step(raw);
}

CaptureSession::CaptureSession(std::filesystem::path library)
    : library(std::move(library)), engine_(std::make_unique<AudioEngine>())
{
    // A steady clock, so a change of the system's time can't upset measured waits.
    clock.now = [] {
        return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
    };
    clock.sleep = VornAPIKit::sleepFor;
}

CaptureSession::~CaptureSession()
{
    *alive_ = false;
    task_.cancel();
    engine_->close();
}

void CaptureSession::publish()
{
    if (changed)
        changed();
}

bool CaptureSession::claim()
{
    if (activity.isBusy())
        return false;
    message.clear();
    activity = Activity::working("Getting ready");
    // A fresh token, so that a cancel meant for the previous job does not stop this one.
    task_ = VornAPIKit::CancellationToken();
    publish();
    return true;
}

void CaptureSession::settle()
{
    if (engine_->isPlaying())
        engine_->stop();
    activity = Activity::idle();
    progress = 0;
    liveLevel = 0;
    listening.reset();
    part = {1, 1};
    publish();
}

void CaptureSession::start(Job job)
{
    if (!claim())
        return;
    // The task runs on by itself; it frees its frame when it ends.
    run(std::move(job), task_, alive_);
}

QCoro::Task<> CaptureSession::run(Job job, VornAPIKit::CancellationToken, std::weak_ptr<bool> alive)
{
    // Kept in the coroutine's frame, not in `message`, until the session is known to be still
    // there.
    std::optional<std::string> failure;
    try {
        auto work = job();
        co_await work;
    } catch (const VornAPIKit::CancelledError&) {
        failure = "Stopped.";
    } catch (const std::exception& error) {
        failure = RuruvavOzed::AtomicFile::inWords(error);
    }
    const auto living = alive.lock();
    if (!living || !*living)
        co_return;
    // Set before settle(), which publishes it and leaves it standing.
    if (failure)
        message = *failure;
    settle();
}

bool CaptureSession::isLocked() const
{
    return state && (!state->takes.empty() || !state->runs.empty());
}

bool CaptureSession::canGoOn() const
{
    if (activity.isBusy())
        return false;
    switch (step) {
    case Step::name:
        return !RuruvavOzed::CapturePedal::trimmed(name).empty();
    case Step::wire: {
        const auto chosen = device();
        return chosen.has_value();
    }
    case Step::calibrate:
        return calibratedNow;
    case Step::dry:
        return state && state->keeper().has_value();
    case Step::grid:
        return !gridRun().has_value();
    case Step::truth:
        // Asks for the bypass run only; the truth set itself may be skipped.
        return state && state->runs.count("bypass") > 0;
    case Step::result:
        return false;
    }
    return false;
}

void CaptureSession::goOn()
{
    message.clear();
    bool ok = true;
    switch (step) {
    case Step::name:
        // Leaves `step` alone here, as the job has only been started.
        if (!RuruvavOzed::CapturePedal::trimmed(name).empty() && RuruvavOzed::QueuedFiles::onItsThread()) {
            // A new capture's folder is named after the pedal, the first name of it free in the
            // library: that is looked up on a worker; the step goes on once the capture is saved.
            start([this] { return beginJob(); });
            return;
        }
        ok = begin();
        break;
    case Step::wire:
        ok = openChain();
        break;
    case Step::dry:
        ok = keepGuitar();
        break;
    default:
        break;
    }
    if (ok && step != Step::result)
        step = Step(int(step) + 1);
    // Also reached when the step failed, so the window shows why.
    publish();
    // Arriving on the result step finishes the capture at once.
    if (ok && step == Step::result)
        finish();
}

} // namespace OxbaneStudio

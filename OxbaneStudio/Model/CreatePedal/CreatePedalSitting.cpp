// A sitting from the session's side: the night's chain, folder and machine, the loop that carries
// out the machine's commands one at a time, and the commands that come before any pedal: the
// calibration, the guitar pass and the probes that listen for a pedal.
#include "OxbaneStudio/Model/CreatePedal/CreatePedalSession.h"

#include "RuruvavOzed/Song/AtomicFile.h"
#include "RuruvavOzed/Capture/CaptureAligner.h"
#include "RuruvavOzed/Capture/CaptureCalibration.h"
#include "RuruvavOzed/Capture/CaptureSignal.h"
#include "RuruvavOzed/Sitting/SittingEar.h"

#include <QDateTime>

#include <cmath>
#include <cstdio>
#include <deque>

namespace OxbaneStudio {

using namespace RuruvavOzed;
using Command = Sitting::Command;
using Event = Sitting::Event;

namespace {

constexpr double toneTailSeconds = 2;
// The machine asks for pauses of a second or two; anything beyond an hour is no pause it asked for.
constexpr double longestProbeWait = 3600;

std::string sentence(const char* pattern, double value)
{
    char text[320];
    std::snprintf(text, sizeof text, pattern, value);
    return text;
}

} // namespace

std::optional<CaptureChain> CaptureSession::sittingChain() const
{
    const auto chosen = device();
    if (!chosen)
        return std::nullopt;
    return chainOn(*chosen, sampleRate, 0);
}

void CaptureSession::startSitting()
{
    if (activity.isBusy())
        return;
    auto chain = sittingChain();
    if (!chain) {
        message = "Pick an interface with inputs and outputs.";
        publish();
        return;
    }
    mode = CaptureMode::reampBox;
    try {
        openEngine(*chain, false);
    } catch (const std::exception& error) {
        message = error.what();
        publish();
        return;
    }
    sampleRate = chain->sampleRate;

    // The night's folder is found free and made by its first record off the window's thread, the
    // night held busy until it stands.
    if (!claim())
        return;
    openNight(Sitting::nightID(QDateTime::currentDateTime()), *chain, task_, alive_);
}

QCoro::Task<> CaptureSession::openNight(std::string wanted, CaptureChain chain, VornAPIKit::CancellationToken token,
                                        std::weak_ptr<bool> alive)
{
    std::optional<SittingNight> fresh;
    std::optional<std::string> failure;
    try {
        auto saving = background([wanted, chain, library = library] {
            // Two nights started in the same minute get folders of their own.
            SittingNight made(CaptureFolder::freeID(wanted, library), library, chain, CapturePassage::shortPassage());
            made.save();
            return made;
        });
        fresh = co_await saving;
    } catch (const std::exception& error) {
        failure = "The night's folder could not be made: " + AtomicFile::inWords(error);
    }
    if (const auto living = alive.lock(); !living || !*living)
        co_return;
    if (failure || token.isCancelled()) {
        if (failure)
            message = *failure;
        settle();
        co_return;
    }
    night = std::move(*fresh);
    state.reset();
    keeperAudio_.reset();
    sittingCards.clear();
    sittingPass.reset();
    sittingEvents.clear();
    probeDBFS.reset();
    fitStep.clear();
    toneLevel.reset();
    latency.reset();
    headroomClipped.reset();
    headroomPeak.reset();
    calibratedNow = false;
    message.clear();

    Sitting machine;
    const auto first = machine.begin();
    sitting = std::move(machine);
    publish();
    readLibrary();
    // The loop runs on by itself from the event loop, as one that `runSitting` starts.
    sittingLoop(first, std::move(token), std::move(alive));
}

void CaptureSession::endSitting()
{
    if (!sitting)
        return;
    sittingEvents.push_back(Event::end());
    if (!activity.isBusy())
        runSitting({});
    else
        task_.cancel();
}

void CaptureSession::redoSitting()
{
    if (!sitting || !sitting->canRedo())
        return;
    sittingEvents.push_back(Event::redo());
    if (!activity.isBusy())
        runSitting({});
}

void CaptureSession::leaveSitting()
{
    if (activity.isBusy() || !sitting)
        return;
    sitting.reset();
    night.reset();
    sittingCards.clear();
    sittingPass.reset();
    reset();
    publish();
}

void CaptureSession::runSitting(SittingCommands commands)
{
    if (!claim())
        return;
    // The loop runs on by itself from the event loop; it frees its frame when it ends.
    sittingLoop(std::move(commands), task_, alive_);
}

QCoro::Task<> CaptureSession::sittingLoop(SittingCommands commands, VornAPIKit::CancellationToken token,
                                          std::weak_ptr<bool> alive)
{
    bool cancelled = false;
    try {
        // The caller returns first; the loop starts from the event loop.
        auto start = VornAPIKit::sleepFor(0, token);
        co_await start;
    } catch (const VornAPIKit::CancelledError&) {
        cancelled = true;
    }
    if (const auto living = alive.lock(); !living || !*living)
        co_return;

    std::deque<Command> queue(commands.begin(), commands.end());
    const auto append = [&queue](const SittingCommands& more) { queue.insert(queue.end(), more.begin(), more.end()); };
    while (!cancelled) {
        std::optional<std::string> failure;
        try {
            for (;;) {
                while (!sittingEvents.empty()) {
                    const Event event = sittingEvents.front();
                    sittingEvents.erase(sittingEvents.begin());
                    append(apply(event));
                }
                if (queue.empty())
                    break;
                token.throwIfCancelled();
                const Command command = queue.front();
                queue.pop_front();
                auto doing = perform(command);
                const auto more = co_await doing;
                append(more);
            }
        } catch (const VornAPIKit::CancelledError&) {
            cancelled = true;
        } catch (const std::exception& error) {
            failure = AtomicFile::inWords(error);
        }
        if (const auto living = alive.lock(); !living || !*living)
            co_return;
        if (!failure)
            break;
        // The machine decides what a failure means; a failed loop check still goes on to the fit.
        message = *failure;
        queue.clear();
        if (sitting)
            append(sitting->handle(Event::failed(*failure)));
        publish();
        if (queue.empty())
            break;
    }
    if (cancelled && sitting && !sitting->isEnded()) {
        sitting->handle(Event::end());
        if (night)
            queueListenPage(*night);
    }
    fitStep.clear();
    settle();
}

CaptureSession::SittingCommands CaptureSession::apply(const Event& event)
{
    if (!sitting)
        return {};
    const Sitting::Phase before = sitting->phase;
    auto commands = sitting->handle(event);
    // A new phase starts from an empty bar: the full bar of the pass is not the run's.
    if (sitting->phase.kind != before.kind || sitting->phase.number != before.number)
        progress = 0;
    publish();
    return commands;
}

void CaptureSession::checkpoint() const
{
    task_.throwIfCancelled();
}

QCoro::Task<Event> CaptureSession::carryOut(Command command, SittingNight work)
{
    switch (command.kind) {
    case Command::Kind::calibrate:
        return sittingCalibrate(std::move(work));
    case Command::Kind::recordPass:
        return sittingPassTake(std::move(work));
    case Command::Kind::probe:
        return probe(std::move(work), command.after);
    case Command::Kind::recordRun:
        return recordSittingRun(std::move(work), command.number);
    case Command::Kind::loopCheck:
        return loopCheck(std::move(work), command.number);
    case Command::Kind::fit:
        return fitSittingPedal(command.number);
    case Command::Kind::writeCard:
    case Command::Kind::showList:
        break;
    }
    return writeCard(std::move(work), command.number);
}

QCoro::Task<CaptureSession::SittingCommands> CaptureSession::perform(Command command)
{
    if (!night)
        throw CaptureError::noDevice();
    // A card just named may still be on its way to the disk: the night's own writes of its files
    // come after it.
    auto names = namesWritten();
    co_await names;
    if (!night)
        throw CaptureError::noDevice();
    SittingNight work = *night;
    if (command.kind == Command::Kind::showList) {
        queueListenPage(work);
        co_return SittingCommands{};
    }
    auto doing = carryOut(command, std::move(work));
    const Event outcome = co_await doing;
    co_return apply(outcome);
}

QCoro::Task<Event> CaptureSession::sittingCalibrate(SittingNight work)
{
    const CaptureChain chain = work.record.chain;
    const int rate = work.rate();
    auto making = background([rate] { return CaptureSignals::tone(1000, CaptureCalibration::targetDBFS, toneSeconds, rate); });
    const auto tone = co_await making;

    auto tonePass = pass("the 1 kHz tone", tone, std::nullopt, int64_t(tone.size()), chain, 0, settleDetector());
    const auto toneReturn = co_await tonePass;
    // What came back while the tone played: the pass's own tail after it is silence.
    auto piece = toneReturn.samples;
    piece.resize(std::min(piece.size(), tone.size()));
    const size_t keep = std::min(piece.size(), size_t(toneTailSeconds * rate));
    piece.erase(piece.begin(), piece.end() - std::ptrdiff_t(keep));
    const auto level = CaptureCalibration::read(piece.data(), piece.size(), rate, 1000);
    toneLevel = level;
    publish();
    if (level.clipped)
        co_return Event::calibrationFailed(
            "The tone clipped on the way back. Turn the return input's gain down and start the sitting again.");
    if (std::abs(level.toneDBFS - CaptureCalibration::targetDBFS) > CaptureCalibration::toleranceDB) {
        if (level.toneDBFS < -90)
            co_return Event::calibrationFailed("Nothing came back. Check the cables, that no pedal is on the chain (or it "
                                               "is bypassed), and the input gain; then start the sitting again.");
        co_return Event::calibrationFailed(sentence(
            "The tone came back at %.1f dBFS and did not settle on \u221218. Set the ProRMP's level, then start the "
            "sitting again.",
            level.toneDBFS));
    }

    const auto impulses = make(CaptureSignal::loopback, rate);
    auto impulsePass = pass("the latency impulses", impulses, std::nullopt, int64_t(impulses.size()), chain, 0, {});
    const auto impulseReturn = co_await impulsePass;
    const auto found = CaptureAligner::loopLatency(impulseReturn.samples, rate, 0, 16384);
    if (!found.samples)
        co_return Event::calibrationFailed("The latency impulses did not come back cleanly. Nothing on the chain, "
                                           "nothing else sounding; then start the sitting again.");
    latency = *found.samples;
    publish();

    const auto loud = CaptureSignals::tone(1000, -6, 2, rate);
    auto headroomPass = pass("the headroom check", loud, std::nullopt, int64_t(loud.size()), chain, *found.samples, {});
    const auto headroom = co_await headroomPass;
    noteHeadroom(headroom.samples);
    const double peakDBFS = *headroomPeak;
    if (*headroomClipped)
        co_return Event::calibrationFailed(sentence(
            "The loudest signal (\u22126 dBFS out) came back with a peak of %.1f dBFS, which is clipping. Turn the "
            "return input's gain down a little and start the sitting again.",
            peakDBFS));

    CaptureCalibrationRecord record;
    record.level = CaptureLevel{level.toneDBFS, level.peakDBFS, false};
    record.latencySamples = *found.samples;
    record.headroomClipped = false;
    record.headroomPeakDBFS = peakDBFS;
    record.date = CaptureState::now();
    work.setCalibration(record);

    activity = Activity::working("Writing the calibration");
    publish();
    const auto loopback = CaptureAligner::shift(impulseReturn.samples, *found.samples, int64_t(impulses.size()));
    auto writing = background([work, piece, loopback] {
        work.storeCalibrationFiles(piece, loopback);
        work.save();
    });
    co_await writing;
    checkpoint();
    night = std::move(work);
    calibratedNow = true;
    co_return Event::calibrated(level.toneDBFS);
}

QCoro::Task<Event> CaptureSession::sittingPassTake(SittingNight work)
{
    const int rate = work.rate();
    const CapturePassage passage = work.passage();
    const int64_t frames = passage.frames(rate);
    const TempoGrid grid = passage.grid(rate);
    auto report = [this, grid](int64_t at) {
        if (sitting)
            sitting->handle(Event::progress(progress, int(grid.barIndex(at))));
        return false;
    };
    auto playing = pass("the pass", std::nullopt, grid, frames, work.record.chain, 0, report);
    const auto taken = co_await playing;
    const auto aligned = CaptureAligner::shift(taken.samples, 0, frames);
    const bool clipped = CaptureCalibration::clips(aligned.data(), aligned.size());
    std::optional<std::string> flag;
    const auto remark = [&flag](const std::string& text) { flag = flag ? *flag + "; " + text : text; };
    if (clipped)
        remark("the pass clipped");
    if (taken.dropouts > 0)
        remark(std::to_string(taken.dropouts) + " dropout(s) in the pass");

    activity = Activity::working("Writing the pass");
    publish();
    auto storing = background([work, aligned, flag]() mutable {
        work.storePass(aligned, flag);
        return work;
    });
    auto stored = co_await storing;
    checkpoint();
    night = std::move(stored);
    sittingPass = aligned;
    co_return Event::passRecorded(clipped, int(taken.dropouts));
}

QCoro::Task<Event> CaptureSession::probe(SittingNight work, double after)
{
    if (after > 0) {
        // Not a number or endless: no pause the machine asks for; it waits the longest one it could.
        const double wait = std::isfinite(after) ? std::min(after, longestProbeWait) : longestProbeWait;
        auto pause = clock.sleep(wait, task_);
        co_await pause;
    }
    const int rate = work.rate();
    const int64_t loop = work.latency();
    const auto tone = CaptureSignals::tone(1000, CaptureCalibration::targetDBFS, SittingEar::probeSeconds, rate);
    auto listeningPass = pass("listening", tone, std::nullopt, int64_t(tone.size()), work.record.chain, loop, {});
    const auto heard = co_await listeningPass;
    const auto aligned = CaptureAligner::shift(heard.samples, loop, int64_t(tone.size()));
    const double level = CaptureCalibration::read(aligned.data(), aligned.size(), rate, 1000).toneDBFS;
    probeDBFS = level;
    publish();
    co_return Event::probed(level, clock.now());
}

} // namespace OxbaneStudio

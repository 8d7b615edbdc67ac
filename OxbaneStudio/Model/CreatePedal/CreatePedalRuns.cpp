// The runs of a capture's plan: the keeper played into the pedal (or a riff repeated while a knob
// turns), the test signals after it when the run asks, the loop check after the bypass run; and
// the truth set, the guitar straight into the pedal.
#include "OxbaneStudio/Model/CreatePedal/CreatePedalSession.h"

#include "RuruvavOzed/Capture/CaptureAligner.h"
#include "RuruvavOzed/Capture/CaptureCalibration.h"
#include "RuruvavOzed/Capture/CaptureManifest.h"
#include "RuruvavOzed/Capture/CaptureSignal.h"

#include <cmath>
#include <cstdio>

namespace OxbaneStudio {

using namespace RuruvavOzed;

namespace {

// A point run breaks out of the switch to the return below it, so its audio is filed as a re-amp;
// a sweep or a bypass gets a kind of its own.
CaptureFileKind fileKind(CaptureRun::Kind kind)
{
    switch (kind) {
    case CaptureRun::Kind::sweep:
        return CaptureFileKind::sweep;
    case CaptureRun::Kind::bypass:
        return CaptureFileKind::bypass;
    case CaptureRun::Kind::point:
        break;
    }
    return CaptureFileKind::reamp;
}

// Puts the separator only before a part that follows other text: "a" and "b" give "a; b", one part
// stands alone, and an empty list gives an empty string.
std::string semicolonJoined(const std::vector<std::string>& parts)
{
    std::string text;
    for (const auto& part : parts)
        text += (text.empty() ? "" : "; ") + part;
    return text;
}

} // namespace

// Appends and never clears, so recordJob can pass one list through the passage and each test
// signal and end with the flags of the whole run in playing order. It judges the samples as they
// came back, before they are aligned and written.
void CaptureSession::PassResult::judge(const std::string& what, std::vector<std::string>& flags) const
{
    if (CaptureCalibration::clips(samples.data(), samples.size()))
        flags.push_back(what + " clipped on the way back");
    if (dropouts > 0)
        flags.push_back(std::to_string(dropouts) + " dropout(s) in " + what);
}

// Empty while no capture is open.
std::optional<CaptureRun> CaptureSession::bypassRun() const
{
    if (!state)
        return std::nullopt;
    return state->plan().run("bypass");
}

// The job keeps its own copy of the run, since it goes on after this call has returned and the
// caller's reference may be gone by then.
void CaptureSession::record(const CaptureRun& run)
{
    start([this, run] { return recordJob(run); });
}

// Plays and stores the passage, then each test signal, then checks the loop after a bypass run,
// and only at the end marks the run in the state. A cancel or an error in a pass or a write leaves
// through an exception that run() turns into a message, so the run is not marked as recorded
// although some of its files may already be on disk.
QCoro::Task<> CaptureSession::recordJob(CaptureRun run)
{
    if (!folder() || !state)
        throw CaptureError::noDevice();
    const auto where = *folder();
    const int rate = state->chain.sampleRate;
    const auto calibration = state->calibration;
    // Without a calibration there is no measured delay, so the recordings are shifted by 0
    // samples.
    const int64_t loopLatency = calibration ? calibration->latencySamples : 0;

    auto loading = loadKeeper();
    const auto keeper = co_await loading;
    const auto plan = state->plan();
    // A sweep plays audio the plan builds from the keeper; the other kinds play the keeper as it
    // is.
    const auto audio = run.kind == CaptureRun::Kind::sweep ? plan.sweepAudio(keeper, rate) : keeper;
    std::vector<CaptureSignal> testSignals;
    if (run.playsSignals)
        testSignals.assign(CaptureSignalInfo::reampSet.begin(), CaptureSignalInfo::reampSet.end());
    // The passage counts as part 1, so with three test signals there are four parts and the first
    // signal (j = 0) shows as part 2 of 4.
    const int parts = int(testSignals.size()) + 1;
    part = {1, parts};
    std::vector<std::string> flags;

    auto playing = pass(run.name, audio, std::nullopt, int64_t(audio.size()), std::nullopt, std::nullopt, {});
    const auto passage = co_await playing;
    passage.judge("the passage", flags);
    activity = Activity::working("Writing " + run.name);
    publish();
    {
        // The worker gets copies of the state and the samples, so the window's thread can go on
        // changing `state` while the file is written.
        const auto snapshot = *state;
        const auto target = where.reampURL(run.name, snapshot);
        const auto kind = fileKind(run.kind);
        // The return lags what was played by the loop's latency. The shift takes that delay out
        // and is given the played length, so that the stored file lines up with the audio sent to
        // the pedal.
        auto storing = background([where, snapshot, target, kind, run, recorded = passage.samples, loopLatency,
                                   length = int64_t(audio.size())] {
            where.store(CaptureAligner::shift(recorded, loopLatency, length), target, kind, snapshot, &run);
        });
        co_await storing;
    }

    for (size_t j = 0; j < testSignals.size(); ++j) {
        const CaptureSignal signal = testSignals[j];
        const std::string title(RuruvavOzed::title(signal));
        part = {int(j) + 2, parts};
        auto making = background([signal, rate] { return make(signal, rate); });
        const auto played = co_await making;
        auto signalPass = pass(run.name + " — " + title, played, std::nullopt, int64_t(played.size()), std::nullopt,
                               std::nullopt, {});
        const auto returned = co_await signalPass;
        returned.judge(title, flags);
        activity = Activity::working("Writing " + title);
        publish();
        // The capture may have been closed during the wait. The job then ends without an error,
        // and the run stays unmarked.
        if (!state)
            co_return;
        const auto snapshot = *state;
        auto storing = background([where, snapshot, signal, run, recorded = returned.samples, loopLatency,
                                   length = int64_t(played.size())] {
            where.store(CaptureAligner::shift(recorded, loopLatency, length), where.signalURL(run.name, signal),
                        CaptureFileKind::signal, snapshot, &run);
        });
        co_await storing;
    }

    // Stays empty for the other kinds of run, and for a bypass run without a calibration to
    // compare with; the warning at the end is then skipped.
    std::optional<double> drift;
    if (run.kind == CaptureRun::Kind::bypass && calibration) {
        const auto tone = CaptureSignals::tone(1000, CaptureCalibration::targetDBFS, 2, rate);
        auto checking = pass("the loop check", tone, std::nullopt, int64_t(tone.size()), std::nullopt, std::nullopt, {});
        const auto checked = co_await checking;
        const auto aligned = CaptureAligner::shift(checked.samples, loopLatency, int64_t(tone.size()));
        const auto level = CaptureCalibration::read(aligned.data(), aligned.size(), rate, 1000);
        // Positive when the loop has become louder: a tone calibrated at -18.0 dBFS that now reads
        // -16.5 gives +1.5 dB.
        drift = level.toneDBFS - calibration->level.toneDBFS;
        if (state)
            state->loopDriftDB = drift;
    }

    if (!state)
        co_return;
    // Marked before the snapshot below is taken, so the run's manifest is written from a state
    // that already holds the run and its flags.
    state->mark(run.name, flags.empty() ? std::nullopt : std::optional<std::string>(semicolonJoined(flags)));
    {
        const auto snapshot = *state;
        auto describing = background([where, snapshot, run] { where.writeRunManifest(run, snapshot); });
        co_await describing;
    }
    save();
    // The bypass run's settings are not remembered as the last ones dialled in.
    if (run.kind != CaptureRun::Kind::bypass)
        lastSettings = run.settings;
    // Cleared only here, after the run has been recorded, so a redo that was stopped or failed
    // keeps its target.
    if (redoTarget == run.name)
        redoTarget.reset();
    if (!flags.empty())
        message = run.name + " is recorded and flagged: " + semicolonJoined(flags) + ". Redo it, or keep it as it is.";
    // Comes after the flags' message and replaces it when both apply; the flags themselves stay in
    // the state. A drift in either direction counts, and one of exactly the limit does not.
    if (drift && std::abs(*drift) > CaptureCalibration::driftDB) {
        char text[512];
        std::snprintf(text, sizeof text,
                      "The loop's level has moved %+.1f dB since the calibration — a monitor knob or an input gain was "
                      "turned. The runs recorded since then were played into the pedal at the wrong level: calibrate "
                      "again and redo them.",
                      *drift);
        message = text;
    }
    publish();
}

// Ignored while a job is busy and for a run the state does not hold, so a flag can't create an
// entry for a run that was never recorded.
void CaptureSession::flag(const std::string& run, const std::string& text)
{
    if (activity.isBusy() || !state || !state->runs.count(run))
        return;
    state->mark(run, text);
    save();
    publish();
}

void CaptureSession::recordTruth()
{
    start([this] { return recordTruthJob(); });
}

// Nothing is played from a file here: the pass gets a click grid in place of audio and records as
// many frames as the passage lasts at the chain's rate.
QCoro::Task<> CaptureSession::recordTruthJob()
{
    if (!folder() || !state)
        throw CaptureError::noDevice();
    const auto where = *folder();
    const int rate = state->chain.sampleRate;
    const auto& passage = CapturePassage::truth();
    const int64_t frames = passage.frames(rate);

    auto playing = pass("the truth set", std::nullopt, passage.grid(rate), frames, std::nullopt, std::nullopt, {});
    const auto recorded = co_await playing;
    // With no played audio to line up with, the shift is 0, where recordJob passes the loop's
    // latency.
    const auto samples = CaptureAligner::shift(recorded.samples, 0, frames);
    activity = Activity::working("Writing the truth set");
    publish();
    const auto snapshot = *state;
    auto storing = background([where, snapshot, samples] {
        return where.store(samples, where.truthURL(snapshot), CaptureFileKind::truth, snapshot);
    });
    const auto manifest = co_await storing;
    if (!state)
        co_return;
    // The state names the file only after the write has ended without an error, so a failed write
    // leaves the earlier `truthFile` in place.
    state->truthFile = manifest.file;
    save();
    // Clipping only brings up a message: the take is already stored and saved, and stays until it
    // is recorded again.
    if (CaptureCalibration::clips(samples.data(), samples.size()))
        message = "The truth set clipped. Turn the pedal's own Volume (or Level) knob down and record it again.";
    publish();
}

} // namespace OxbaneStudio

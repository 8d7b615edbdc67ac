/*
 * Fits a model to one captured pedal from the dry guitar take and the recording made through the
 * pedal, and saves it only when it comes close enough. A take that cannot be read throws, while a
 * model too far off comes back as an Outcome with a reason and no profile.
 */
#include "RuruvavOzed/Sitting/SittingFitter.h"

#include "RuruvavOzed/Capture/CaptureAnalyzer.h"
#include "RuruvavOzed/Capture/CaptureFolder.h"
#include "RuruvavOzed/Capture/CaptureState.h"
#include "RuruvavOzed/Sitting/SittingNight.h"

#include <cmath>
#include <cstdio>

namespace fs = std::filesystem;

namespace RuruvavOzed::SittingFitter {

Outcome fit(const CaptureFolder& folder, const CaptureState& state, int evaluations, const PedalFitter::Progress& progress,
            const PedalFitter::Stop& stop)
{
    const std::string run = SittingNight::runName;
    const CapturePlan plan = state.plan();
    const int rate = state.chain.sampleRate;
    const auto keeper = state.keeper();
    const auto dry = keeper ? CaptureAnalyzer::read(folder.url(keeper->file)) : std::nullopt;
    if (!dry)
        throw PedalFitError("dry take");
    const auto wet = CaptureAnalyzer::read(folder.reampURL(run, state));
    if (!wet)
        throw PedalFitError("recording of " + run);

    // The report is tried only when all the test signals are there; one missing file skips it.
    bool complete = true;
    for (const CaptureSignal signal : CaptureSignalInfo::reampSet) {
        std::error_code error;
        if (!fs::exists(folder.signalURL(run, signal), error)) {
            complete = false;
            break;
        }
    }
    if (complete) {
        if (progress)
            progress("reading the test signals");
        try {
            CaptureAnalyzer::write(folder, run);
        } catch (const std::exception&) {
            // The fit goes on without the report; the sweep check is skipped.
        }
    }

    const int64_t whole = plan.passage.frames(rate);
    // The shorter length bounds both takes, so the spans match frame for frame. With 480000 frames
    // the cut falls at 336000.
    const size_t n = std::min(dry->size(), wet->size());
    PedalFitter::Result result;
    if (int64_t(n) < whole) {
        // Takes shorter than the passage have no sections to learn and judge on: the first 70 %
        // teaches, the rest judges.
        const auto cut = int64_t(double(n) * 0.7);
        result = PedalFitter::fit(std::span(*dry).first(n), std::span(*wet).first(n), rate, {0, cut},
                                  {cut, int64_t(n)}, evaluations, progress, stop);
        // This overload sees only samples, so the profile's identity is filled in from the state.
        result.profile.id = state.pedal.id;
        result.profile.source = state.pedal.id;
        result.profile.name = state.pedal.name;
        result.profile.run = run;
        result.profile.mode = state.pedal.mode == CaptureMode::direct ? "direct" : "reamp-box";
    } else {
        result = PedalFitter::fit(folder, run, evaluations, progress, stop);
    }

    Outcome outcome;
    const auto& record = result.profile.fit;
    // Written as a negated "less than" so that a NaN error is rejected too. A result without a fit
    // record is accepted.
    if (record && !(record->error < noModelError)) {
        char reason[96];
        std::snprintf(reason, sizeof reason, "the model is %.0f%% away from the hardware", record->error * 100);
        outcome.error = record->error;
        outcome.reason = reason;
        // Leaves before saving, so a rejected model writes neither profile nor model.wav.
        return outcome;
    }
    result.profile.save(folder.root);
    CaptureFolder::writeWhole(folder.root / "analysis" / "model.wav", result.rendered, rate, "");
    // Read before the move below, since record refers into that profile.
    if (record)
        outcome.error = record->error;
    outcome.profile = std::move(result.profile);
    return outcome;
}

} // namespace RuruvavOzed::SittingFitter

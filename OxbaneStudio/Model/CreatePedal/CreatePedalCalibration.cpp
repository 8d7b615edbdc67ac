// Calibrating the chain: a 1 kHz tone held at -18 dBFS, the loop's latency from a train of
// impulses and a headroom check 12 dB louder.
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

constexpr double heldSeconds = 2;

// The pattern must take a double, a string and a double, in that order; text beyond 255 characters
// is cut off.
std::string format(const char* pattern, double a, const char* word, double b)
{
    char text[256];
    std::snprintf(text, sizeof text, pattern, a, word, b);
    return text;
}

} // namespace

// Builds the predicate that calibrateJob hands to the tone's pass. The entry time lives inside the
// returned function, so a new one starts without it; the function also reads this session, which
// has to outlive it.
std::function<bool(int64_t)> CaptureSession::settleDetector()
{
    // The tone ends early once the return has sat within the window for two seconds.
    return [this, enteredAt = std::optional<double>()](int64_t) mutable {
        // Distance from -18 dBFS: a level of 0.126 is about -18 dBFS and gives about 0. Zero has
        // no logarithm, so it counts as -200 dBFS, which makes -182.
        const double d = liveLevel > 0 ? 20 * std::log10(double(liveLevel)) + 18 : -182;
        if (std::abs(d) <= CaptureCalibration::toleranceDB) {
            if (!enteredAt)
                enteredAt = clock.now();
        } else {
            // One reading outside the window starts the two seconds over, so a knob swept through
            // the target does not end the tone.
            enteredAt.reset();
        }
        return enteredAt && clock.now() - *enteredAt >= heldSeconds;
    };
}

void CaptureSession::noteHeadroom(const std::vector<float>& returned)
{
    const float top = CaptureCalibration::peak(returned.data(), returned.size());
    headroomClipped = CaptureCalibration::clips(returned.data(), returned.size());
    headroomPeak = top > 0 ? 20 * std::log10(double(top)) : -200;
    publish();
}

void CaptureSession::calibrate()
{
    start([this] { return calibrateJob(); });
}

// Runs the tone, the impulses and the headroom check in turn; a bad tone or unusable impulses end
// the job with a message. The record in state is replaced only after all three, so a run that
// stops early leaves the former one there.
QCoro::Task<> CaptureSession::calibrateJob()
{
    const auto where = folder();
    if (!where || !state)
        throw CaptureError::noDevice();
    // Cleared before anything plays, so a run that stops early does not show the former run's
    // latency or headroom as its own.
    calibratedNow = false;
    latency.reset();
    headroomClipped.reset();
    headroomPeak.reset();
    publish();

    const int rate = state->chain.sampleRate;
    auto making = background([rate] { return CaptureSignals::tone(1000, -18, toneSeconds, rate); });
    const auto tone = co_await making;

    auto tonePass = pass("the 1 kHz tone", tone, std::nullopt, int64_t(tone.size()), std::nullopt, std::nullopt,
                         settleDetector());
    const auto toneReturn = co_await tonePass;
    auto piece = toneReturn.samples;
    piece.resize(std::min(piece.size(), tone.size()));
    // Keeps the last two seconds, 96000 samples at 48 kHz: the detector ends the tone after two
    // seconds on target, so the tail is the settled part and earlier gain changes stay out of the
    // reading.
    const size_t keep = std::min(piece.size(), size_t(2 * rate));
    piece.erase(piece.begin(), piece.end() - std::ptrdiff_t(keep));

    const auto level = CaptureCalibration::read(piece.data(), piece.size(), rate, 1000);
    toneLevel = level;
    publish();
    if (level.clipped) {
        message = "The tone clipped on the way back. Turn the input gain down and play it again.";
        co_return;
    }
    // Positive means too loud: with the target at -18, a return at -15 gives 3 and the advice to
    // turn the gain down by 3.0 dB.
    const double off = level.toneDBFS - CaptureCalibration::targetDBFS;
    if (std::abs(off) > CaptureCalibration::toleranceDB) {
        if (level.toneDBFS < -90)
            message = "Nothing came back. Check the cables, that the pedal is switched off (bypassed, passing signal), "
                      "and the input gain.";
        else
            message = format("The tone came back at %.1f dBFS. Turn the gain %s by %.1f dB and play it again.",
                             level.toneDBFS, off > 0 ? "down" : "up", std::abs(off));
        co_return;
    }

    const auto impulses = make(CaptureSignal::loopback, rate);
    auto impulsePass = pass("the latency impulses", impulses, std::nullopt, int64_t(impulses.size()), std::nullopt,
                            std::nullopt, {});
    const auto impulseReturn = co_await impulsePass;
    const auto found = CaptureAligner::loopLatency(impulseReturn.samples, rate, 0, 16384);
    if (!found.samples) {
        message = "The latency impulses did not come back cleanly. Make sure the pedal is bypassed and nothing else is "
                  "sounding, then calibrate again.";
        co_return;
    }
    latency = *found.samples;
    publish();

    const auto loud = CaptureSignals::tone(1000, -6, 2, rate);
    auto headroomPass = pass("the headroom check", loud, std::nullopt, int64_t(loud.size()), std::nullopt, std::nullopt, {});
    const auto headroom = co_await headroomPass;
    noteHeadroom(headroom.samples);
    const bool clipped = *headroomClipped;
    const double peakDBFS = *headroomPeak;

    // The job was suspended during the passes and the state may have gone meanwhile; the record is
    // stored in it.
    if (!state)
        co_return;
    CaptureCalibrationRecord record;
    record.level = CaptureLevel{level.toneDBFS, level.peakDBFS, false};
    record.latencySamples = *found.samples;
    record.headroomClipped = clipped;
    record.headroomPeakDBFS = peakDBFS;
    record.date = CaptureState::now();
    state->calibration = record;

    activity = Activity::working("Writing the calibration");
    publish();
    // The background job works on copies, so changes to the session while it writes do not reach
    // it.
    const auto snapshot = *state;
    const auto loopback = CaptureAligner::shift(impulseReturn.samples, *found.samples, int64_t(impulses.size()));
    const int64_t loopLatency = *found.samples;
    auto writing = background([where = *where, snapshot, piece, loopback, loopLatency] {
        where.store(piece, where.toneURL(), CaptureFileKind::tone, snapshot);
        where.store(loopback, where.loopbackURL(), CaptureFileKind::loopback, snapshot, nullptr, std::nullopt,
                    std::nullopt, loopLatency);
    });
    co_await writing;

    // Comes after the audio files: an exception from writing them skips the save.
    save();
    // A clipped headroom check is still recorded and saved, but does not count as calibrated.
    calibratedNow = !clipped;
    if (clipped) {
        char text[512];
        std::snprintf(text, sizeof text,
                      "The loudest signal (−6 dBFS out) came back with a peak of %.1f dBFS, which is clipping. If the "
                      "tone sat on the target, something else got in — a switch, a cable, a knob being turned. "
                      "Calibrate again, hands off; if it repeats, turn the input gain down.",
                      peakDBFS);
        message = text;
    }
    publish();
}

} // namespace OxbaneStudio

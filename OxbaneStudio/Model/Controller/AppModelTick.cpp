// The 30 Hz tick and the studio's plain keys.

#include "OxbaneStudio/Model/Controller/AppModel.h"

#include "RuruvavOzed/Engine/Latency.h"
#include "RuruvavOzed/Song/TempoGrid.h"
#include "TrackerEngine/engine/te_engine.h"

#include <QGuiApplication>
#include <QWindow>

#include <algorithm>
#include <cmath>
#include <limits>

namespace OxbaneStudio {

using namespace RuruvavOzed;

namespace {

// Polls the engine on each tick and turns what it reads into published state: playhead, live
// inputs, meters, latency and drop-outs. onTick does the device upkeep first, then takes a short
// path without a song, or else follows the transport, feeds the input activity and updates the
// meters. Slower work runs on multiples of the tick counter. Meters are worked out from the last
// published value and the new peak, so they depend on being called at a steady rate. handleKey is
// separate from the tick and maps unmodified keys to transport and edit calls.
constexpr int activityPeriod = 6;
// In ticks: at 30 a second, 15 is twice a second, and the activity period of 6 is five times a
// second.
constexpr int latencyPeriod = 15;
constexpr size_t maxInputs = 64;
// Applied once per tick, so the fall time depends on the tick rate: a full-scale peak drops below
// half in 4 ticks and under meterFloor after 39, about 1.3 seconds.
constexpr float meterDecay = 0.82f;
constexpr float meterFloor = 0.0005f;
constexpr float inputFloor = 0.00002f;
constexpr float reductionDecay = 0.8f;
constexpr float reductionFloor = 0.05f;

// Rises at once and falls slowly: old 0.5 with a new peak of 0.1 shows 0.41. Under the floor it
// becomes exactly zero, so a meter comes to rest instead of shrinking on and on.
float decayed(float old, float peak, float floor)
{
    const float value = std::max(peak, old * meterDecay);
    return value < floor ? 0.0f : value;
}

// Works like decayed with its own rate and floor: 0.06 with no new reduction falls to 0.048, which
// is under the floor and shows as 0.
float reduced(float shown, float now)
{
    const float value = std::max(now, shown * reductionDecay);
    return value < reductionFloor ? 0.0f : value;
}

// What the user hears of a file the disk refused to read: the track it is, and why.
std::string unreadSentence(const Song* song, const AudioEngine::ReadFailure& failed)
{
    // failed.track is a position in the song's track list, not a track id. The sign is tested
    // before the cast, as a negative number would turn into a huge index.
    const bool named = song && failed.track >= 0 && size_t(failed.track) < song->tracks.size();
    const std::string whose = named ? song->tracks[size_t(failed.track)].name + "'s audio" : "A track's audio";
    return whose + " could not be read from the disk (" + failed.reason + "); it plays silence where it could not be read.";
}

// Rounds to one decimal, so -14.26 becomes -14.3. Any value that is not finite, NaN included,
// comes out as minus infinity.
float tenths(float lufs)
{
    if (!std::isfinite(lufs))
        return -std::numeric_limits<float>::infinity();
    return float(std::round(double(lufs) * 10) / 10);
}

} // namespace

std::vector<float> AppModel::inputPeaks(const std::optional<AudioDeviceInfo>& of)
{
    std::vector<float> peaks;
    if (!of)
        return peaks;
    // The position in the result is the channel number, which the callers rely on when they index
    // by a track's input. Channels past maxInputs are left out.
    const size_t count = std::min(size_t(of->inputChannels()), maxInputs);
    peaks.reserve(count);
    for (size_t channel = 0; channel < count; ++channel)
        peaks.push_back(engine.inputPeak(int32_t(channel)));
    return peaks;
}

void AppModel::onTick()
{
    ++tick;
    followServer();
    backToTheSongsDevice();
    if (tick % latencyPeriod == 0)
        sayLockRefusals();

    if (section == StudioSection::tuner && engine.isOpen())
        tuner->tick(engine);

    if (!doc) {
        if (!listening || !engine.isOpen())
            return;
        const std::vector<float> peaks = inputPeaks(device);
        const double now = clock_->uptime();
        activity.feed(peaks, now);
        // The activity is fed on every tick so that short peaks count, but the result is published
        // only on every sixth.
        if (tick % activityPeriod != 0)
            return;
        publish(&AppModel::liveInputs, activity.live(now));
        return;
    }

    // A recording whose take files are still being made has not started in the engine yet.
    if (isPlaying && !recording_.takesComing) {
        const std::int64_t position = engine.position();
        // During a scrub the playhead belongs to the drag, which publishes its own position; the
        // engine's would pull it back.
        if (!scrubbing)
            live->publishPlayhead(position);
        const Song& song = doc->song;
        // Playback ends by itself only when the song has content; in an empty song it runs on.
        if (!isRecording && song.contentEnd() > 0 && song.exportLength() < position)
            stop();
        // The take lies the round trip behind what plays: it reaches the limit that much later.
        if (isRecording && position - song.compensationSamples >= takeLimit()) {
            // What the stop says of the take (its dropouts, tracks left out) follows.
            stopWith(recordingStoppedAtTheLimit);
        }
        updateTimeline();
    }
    if (!doc)
        return; // stopping at the end never closes the song, but stay safe

    // A closed engine gives no peaks, so armed tracks read 0 below and their meters fall.
    const std::vector<float> peaks = engine.isOpen() ? inputPeaks(engine.device()) : std::vector<float>{};
    const double now = clock_->uptime();
    activity.feed(peaks, now);

    if (tick % activityPeriod == 0) {
        publish(&AppModel::liveInputs, activity.live(now));
        publish(&AppModel::seenInputs, activity.seen());
        followLiveInputs();
    }

    if (autoRowsAtTick && tick >= *autoRowsAtTick) {
        // Cleared first, so the rows are set once and not again on the next tick.
        autoRowsAtTick.reset();
        // Refreshed here because the regular publish runs on every sixth tick and the list could
        // be several ticks old.
        liveInputs = activity.live(now);
        emit changed();
        setRowsFromLiveInputs();
    }

    if (floorMeasurement) {
        // Keeps the loudest peak of each channel over the whole measurement. The loop stops at the
        // shorter list in case the channel counts differ.
        std::vector<float>& held = floorMeasurement->peaks;
        for (size_t i = 0; i < std::min(held.size(), peaks.size()); ++i)
            held[i] = std::max(held[i], peaks[i]);
        // The result is stored only while the measured device is the current one, so one
        // interface's floor is not saved under another's uid.
        if (tick >= floorMeasurement->until && device && device->uid == deviceState_.floorDevice) {
            // held refers into floorMeasurement, so its values are moved out before the
            // measurement is cancelled.
            const std::vector<float> floor = std::move(held);
            cancelFloorMeasurement();
            memory.setNoiseFloor(device->uid, floor);
            writeInputs();
            // The inputs seen so far were judged by the old thresholds, so the activity and the
            // seen list both start again.
            activity.thresholds = memory.thresholds(device->uid).value_or(std::vector<float>{});
            activity.reset();
            seenInputs.clear();
            message = "Empty inputs measured for the " + device->name + ".";
            emit changed();
        }
    }

    if (section == StudioSection::interface) {
        // After a change in channel count the levels start from zero, since the old ones would
        // belong to other channels.
        std::vector<float> levels = live->inputLevels.size() == peaks.size() ? live->inputLevels
                                                                             : std::vector<float>(peaks.size(), 0.0f);
        for (size_t i = 0; i < peaks.size(); ++i)
            levels[i] = decayed(levels[i], peaks[i], inputFloor);
        live->publish(&LiveState::inputLevels, std::move(levels));
    }

    std::vector<float> meters = live->meters;
    const std::vector<Track>& tracks = doc->song.tracks;
    for (size_t p = 0; p < tracks.size() && p < meters.size(); ++p) {
        float value = 0;
        // An armed track shows its input, and 0 if that input is not among the peaks. Other tracks
        // show their playback, which the engine looks up by position in the list.
        if (tracks[p].armed) {
            const std::int64_t input = tracks[p].input;
            value = input >= 0 && size_t(input) < peaks.size() ? peaks[size_t(input)] : 0.0f;
        } else {
            value = engine.trackPeak(int32_t(p));
        }
        meters[p] = decayed(meters[p], value, meterFloor);
    }
    live->publish(&LiveState::meters, std::move(meters));

    tickMixMeters();

    if (tick % latencyPeriod == 0 && engine.isOpen() && engine.device()) {
        const int round = int(Latency::reported(*engine.device(), engine.ioOffset()));
        publish(&AppModel::reported, round);
        // The drop-outs since the device opened: its own, and the cycles in which a track's audio
        // was not read from the disk in time.
        publish(&AppModel::xruns, int(engine.xruns() + engine.dropouts()));
        std::string unread;
        for (const AudioEngine::ReadFailure& failed : engine.readFailures())
            unread += (unread.empty() ? "" : " ") + unreadSentence(doc ? &doc->song : nullptr, failed);
        if (engine.lateSwaps() > 0)
            unread += std::string(unread.empty() ? "" : " ") + "A track's new audio was not read from the disk within " +
                      std::to_string(TE_SWAP_WAIT_SECONDS) +
                      " seconds; it plays on, silent where the audio had not come yet.";
        // With nothing to report, the message already on screen is left alone.
        if (!unread.empty())
            setMessage("⚠︎ " + unread);
    }
}

void AppModel::sayLockRefusals()
{
    // Refused at the studio's start (the record rings, the cycle's code) as often as with a song:
    // said on the welcome screen's line as on the song's.
    std::string said;
    for (const std::string& sentence : engine.lockRefusals())
        said += (said.empty() ? "" : " ") + sentence;
    if (!said.empty())
        setMessage("⚠︎ " + said);
}

void AppModel::tickMixMeters()
{
    if (section != StudioSection::mix) {
        // Read anyway: each read clears the engine's held peak, so the mix screen starts fresh.
        engine.returnPeak(ReturnKind::room);
        engine.returnPeak(ReturnKind::plate);
        engine.masterPeak(0);
        engine.masterPeak(1);
        engine.masterReduction();
        return;
    }
    std::vector<float> returns = live->returnMeters;
    // Index 0 is the room and index 1 the plate.
    returns[0] = decayed(returns[0], engine.returnPeak(ReturnKind::room), meterFloor);
    returns[1] = decayed(returns[1], engine.returnPeak(ReturnKind::plate), meterFloor);
    live->publish(&LiveState::returnMeters, std::move(returns));

    std::vector<float> master = live->masterMeters;
    for (int c = 0; c < 2; ++c)
        master[size_t(c)] = decayed(master[size_t(c)], engine.masterPeak(c), meterFloor);
    live->publish(&LiveState::masterMeters, std::move(master));
    live->publish(&LiveState::masterReduction, reduced(live->masterReduction, engine.masterReduction()));

    std::vector<float> drums = live->drumBusMeters;
    for (int c = 0; c < 2; ++c)
        drums[size_t(c)] = decayed(drums[size_t(c)], engine.drumBusPeak(c), meterFloor);
    live->publish(&LiveState::drumBusMeters, std::move(drums));
    live->publish(&LiveState::drumBusReduction, reduced(live->drumBusReduction, engine.drumBusReduction()));

    // Published in a fixed order: momentary, short-term, integrated.
    const AudioEngine::MeterLoudness loudness = engine.meterLoudness();
    live->publish(&LiveState::masterLoudness,
                  std::vector<float>{tenths(loudness.momentary), tenths(loudness.shortTerm), tenths(loudness.integrated)});
}

// Returns true when the key was used here; false leaves it to the caller.
bool AppModel::handleKey(const KeyPress& key)
{
    if (!doc || busy || shownSection() == StudioSection::songs)
        return false;
    const QString title = window.keyWindowTitle
                              ? window.keyWindowTitle()
                              : (qApp && QGuiApplication::focusWindow() ? QGuiApplication::focusWindow()->title()
                                                                        : QString());
    if (title != QLatin1String(mainWindowTitle) || textEditing())
        return false;
    // Shift is not tested, because the arrow keys use it for larger steps.
    if (key.control || key.option || key.command)
        return false;
    // This hook gets the key before the switch, so a key it takes does not reach the transport.
    if (window.controlTakes && window.controlTakes(key))
        return false;

    using Key = KeyPress::Key;
    switch (key.key) {
    case Key::space:
        // isPlaying is also true while recording, so both space and R end a recording.
        isPlaying ? stop() : play();
        return true;
    case Key::r:
        isPlaying ? stop() : record();
        return true;
    case Key::returnKey:
    case Key::keypadEnter:
    case Key::home:
        seek(0, true);
        return true;
    case Key::backspace:
    case Key::forwardDelete:
        // Without a selected chunk on the tracks screen the key is passed on. With one it counts
        // as used, even though deleteChunk does nothing during playback.
        if (section != StudioSection::tracks || !selectedChunk)
            return false;
        deleteChunk(selectedChunk->track, selectedChunk->take);
        return true;
    case Key::left:
        // One bar, or four with Shift; nudge stops at the song's start.
        nudge(key.shift ? -4 : -1);
        return true;
    case Key::right:
        nudge(key.shift ? 4 : 1);
        return true;
    case Key::other: return false;
    }
    return false;
}

} // namespace OxbaneStudio

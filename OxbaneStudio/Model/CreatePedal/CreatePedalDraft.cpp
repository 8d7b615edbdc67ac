// The form side of the capture session: the pedal drafted from the Name step, the interface
// choice, the library's unfinished captures, and the capture's state on disk.
#include "OxbaneStudio/Model/CreatePedal/CreatePedalSession.h"

#include "RuruvavOzed/Song/AtomicFile.h"
#include "RuruvavOzed/Song/QueuedFiles.h"

#include <QPromise>

#include <algorithm>
#include <cmath>

namespace OxbaneStudio {

using namespace RuruvavOzed;

// Packs the form's six slots into a pedal without gaps: names in slots 0 and 2, with slot 2
// gridded, give two knobs and grid index 1. An existing capture keeps its pedal's id, and with it
// its folder.
RuruvavOzed::CapturePedal CaptureSession::draft() const
{
    std::vector<std::string> names;
    std::vector<int> grid, rests;
    for (int slot = 0; slot < 6; ++slot) {
        if (CapturePedal::trimmed(knobNames[size_t(slot)]).empty())
            continue;
        // The size before the name is added is this knob's packed index, so this must come before
        // the push.
        if (gridded.count(slot))
            grid.push_back(int(names.size()));
        names.push_back(knobNames[size_t(slot)]);
        rests.push_back(rest[size_t(slot)]);
    }
    std::optional<std::string> id;
    if (state)
        id = state->pedal.id;
    return CapturePedal::make(id, name, family, names, grid, rests, paint, mode);
}

// Taking a knob off the grid is always possible; adding one beyond the limit only sets the
// message.
void CaptureSession::toggleGridded(int slot)
{
    if (gridded.count(slot)) {
        gridded.erase(slot);
    } else if (int(gridded.size()) >= CapturePedal::maxGridded) {
        message = "The grid steps through " + std::to_string(CapturePedal::maxGridded)
                + " knobs at most; the others stay where you set them.";
    } else {
        gridded.insert(slot);
    }
    publish();
}

// The send check was measured through the old channel, so a real change drops it, while choosing
// the same channel again keeps it.
void CaptureSession::setOutput(int channel)
{
    if (channel == output)
        return;
    output = channel;
    sendCheck.reset();
    publish();
}

void CaptureSession::setInput(int channel)
{
    if (channel == input)
        return;
    input = channel;
    sendCheck.reset();
    publish();
}

// Never returns an empty list, which pick() relies on when it takes the front. Rates from 44100 Hz
// up are sorted without repeats; with none of those, the interface's current rate stands alone.
std::vector<int> CaptureSession::rates(const AudioDeviceInfo& device) const
{
    if (host && host->uid == device.uid)
        return {host->rate};
    std::vector<int> offered;
    for (double rate : device.sampleRates)
        if (int(rate) > 44099)
            offered.push_back(int(rate));
    std::sort(offered.begin(), offered.end());
    offered.erase(std::unique(offered.begin(), offered.end()), offered.end());
    if (offered.empty())
        return {int(device.sampleRate)};
    return offered;
}

void CaptureSession::pick(const AudioDeviceInfo& device)
{
    deviceUID = device.uid;
    const auto offered = rates(device);
    // A rate still offered is kept. Otherwise 48000 is preferred, then the lowest: with 44100 and
    // 96000 offered, a form at 48000 goes to 44100.
    if (std::find(offered.begin(), offered.end(), sampleRate) == offered.end())
        sampleRate = std::find(offered.begin(), offered.end(), 48000) != offered.end() ? 48000 : offered.front();
    const int inputs = int(device.inputChannels()), outputs = int(device.outputChannels());
    input = std::max(0, std::min(input, inputs - 1));
    // The monitor's first channel stops at two below the count, leaving room for a pair: four
    // outputs allow at most channel 2. The outer max covers interfaces with fewer than two.
    monitorOutput = std::max(0, std::min(monitorOutput, outputs - 2));
    // The newest chain calibrated on this interface, as the library's last read found it.
    std::optional<CaptureChain> earlier;
    for (const auto& chain : calibrated_)
        if (chain.deviceUID == device.uid) {
            earlier = chain;
            break;
        }
    // The earlier routing is taken only if its send and return channels still exist here;
    // otherwise the send starts at channel 2 on four or more outputs, and at 0 on fewer.
    if (earlier && earlier->output < outputs && earlier->input < inputs) {
        output = earlier->output;
        input = earlier->input;
        monitorOutput = std::max(0, std::min(earlier->monitorOutput, outputs - 2));
    } else {
        output = outputs < 4 ? 0 : 2;
    }
    sendCheck.reset();
    publish();
}

std::optional<AudioDeviceInfo> CaptureSession::device() const
{
    for (const auto& info : devices)
        if (info.uid == deviceUID)
            return info;
    return std::nullopt;
}

std::optional<CaptureFolder> CaptureSession::folder() const
{
    if (!state)
        return std::nullopt;
    return CaptureFolder::in(library, state->pedal.id);
}

// Creates the capture's state on the first call and refreshes it from the form on later ones. Once
// locked, only who and the paint are still taken over. A missing id is searched for right here, on
// the calling thread.
bool CaptureSession::begin(std::optional<std::string> id)
{
    if (CapturePedal::trimmed(name).empty()) {
        message = "Give the pedal a name.";
        publish();
        return false;
    }
    if (!isLocked()) {
        auto pedal = draft();
        if (!state) {
            pedal.id = id ? *id : CaptureFolder::freeID(CapturePedal::slug(pedal.name), library);
            state = CaptureState(pedal, size, CaptureState::now());
        } else {
            state->pedal = pedal;
            state->size = size;
        }
    }
    state->who = CapturePedal::trimmed(who);
    state->pedal.paint = paint;
    return save();
}

// Looks for a free folder id on a worker first, so that begin() need not search the library
// itself.
QCoro::Task<> CaptureSession::beginJob()
{
    const std::weak_ptr<bool> alive = alive_;
    // Asked after each wait before any member is touched, because the session can be gone by the
    // time the coroutine resumes. The flag is a local copy for that reason.
    const auto gone = [&alive] {
        const auto living = alive.lock();
        return !living || !*living;
    };
    std::optional<std::string> id;
    if (!state) {
        auto finding = background([wanted = CapturePedal::slug(draft().name), library = library] {
            return CaptureFolder::freeID(wanted, library);
        });
        id = co_await finding;
        if (gone())
            co_return;
        checkpoint();
        // Left or begun another way meanwhile: the folder found is no one's.
        if (step != Step::name || state)
            co_return;
    }
    // Read before begin() queues the write: a failed write raises the counter, so an equal count
    // afterwards means none was reported.
    const uint64_t failedBefore = saveFailures_;
    if (!begin(id))
        co_return;
    // The Wire step comes once capture.json is on the disk: a capture that could not be saved keeps
    // the Name step, saying why.
    co_await stateWritten();
    if (gone())
        co_return;
    checkpoint();
    if (step == Step::name && saveFailures_ == failedBefore)
        step = Step::wire;
    publish();
}

// True means written when called away from the queue's thread, but only queued when called on it.
// A later failure then shows in the message and in saveFailures_.
bool CaptureSession::save()
{
    const auto where = folder();
    if (!state || !where || where->root.empty())
        return false;
    if (!QueuedFiles::onItsThread()) {
        try {
            state->save(*where);
        } catch (const std::exception& error) {
            message = "The capture could not be saved: " + AtomicFile::inWords(error);
            publish();
            return false;
        }
        readLibrary();
        return true;
    }
    // The write and its sync are not the window's to wait for: the jobs that read the file back on
    // a worker wait for it to land first (stateWritten).
    saved_ = where->stateURL();
    // The write holds copies of the state and folder, so changes made after this call do not reach
    // it.
    QueuedFiles::shared().start(
        saved_, [snapshot = *state, where = *where] { snapshot.save(where); },
        [this, alive = std::weak_ptr<bool>(alive_)](const std::string& why) {
            if (const auto living = alive.lock(); !living || !*living)
                return;
            ++saveFailures_;
            message = "The capture could not be saved: " + why;
            publish();
        });
    // The chain and the capture's folder may have changed: what can be lent is read again.
    readLibrary();
    return true;
}

QCoro::Task<> CaptureSession::stateWritten()
{
    if (saved_.empty())
        return landed({});
    return landed({saved_});
}

QCoro::Task<> CaptureSession::namesWritten()
{
    return landed(std::vector<std::filesystem::path>(named_.begin(), named_.end()));
}

// Away from the queue's thread save() has already written, so there is nothing to wait for. The
// list is taken by value because the coroutine outlives the caller's temporary.
QCoro::Task<> CaptureSession::landed(std::vector<std::filesystem::path> files)
{
    if (!QueuedFiles::onItsThread())
        co_return;
    for (const auto& file : files) {
        // A QPromise cannot be copied, so the callback and this frame share one through a pointer.
        auto written = std::make_shared<QPromise<void>>();
        auto future = written->future();
        written->start();
        QueuedFiles::shared().afterWrites(file, [written] { written->finish(); });
        co_await future;
    }
}

// Fills the form from a saved capture and returns to the Wire step. With its interface absent, the
// form's present device, rate and channels stay.
void CaptureSession::resume(const CaptureState& resumed)
{
    state = resumed;
    const auto& pedal = resumed.pedal;
    name = pedal.name;
    family = pedal.family;
    knobNames.fill({});
    rest.fill(5);
    // Names beyond six are dropped, and a knob without a stored rest value keeps the 5 set above.
    for (size_t k = 0; k < pedal.knobNames.size() && k < 6; ++k) {
        knobNames[k] = pedal.knobNames[k];
        if (k < pedal.rest.size())
            rest[k] = pedal.rest[k];
    }
    // Stored names have no gaps and refill the slots from 0, so grid indices serve as slot numbers
    // unchanged.
    gridded = std::set<int>(pedal.gridded.begin(), pedal.gridded.end());
    paint = pedal.paint;
    size = resumed.size;
    who = resumed.who;
    mode = pedal.mode;
    guitarName = resumed.guitarID;
    pos = resumed.pos;
    if (std::any_of(devices.begin(), devices.end(),
                    [&](const AudioDeviceInfo& d) { return d.uid == resumed.chain.deviceUID; })) {
        deviceUID = resumed.chain.deviceUID;
        sampleRate = resumed.chain.sampleRate;
        output = resumed.chain.output;
        input = resumed.chain.input;
        monitorOutput = resumed.chain.monitorOutput;
    }
    if (const auto& calibration = resumed.calibration) {
        toneLevel = calibration->level;
        latency = calibration->latencySamples;
        headroomClipped = calibration->headroomClipped;
        headroomPeak = calibration->headroomPeakDBFS;
    } else {
        // Cleared so that the figures of a capture shown before are not taken for this one's.
        toneLevel.reset();
        latency.reset();
        headroomClipped.reset();
        headroomPeak.reset();
    }
    sendCheck.reset();
    calibratedNow = false;
    problems.reset();
    message = "Picked up " + pedal.name + ": " + std::to_string(resumed.recorded()) + " of "
            + std::to_string(CaptureGrid::plan(pedal, resumed.size).runs.size())
            + " runs are recorded. Check the patch, then calibrate again.";
    step = Step::wire;
    publish();
    readLibrary();
}

// Cancels the running job before closing the engine it may be using. Choices such as the paint,
// size, guitar and channels are not cleared here.
void CaptureSession::reset()
{
    task_.cancel();
    engine_->close();
    state.reset();
    name.clear();
    knobNames.fill({});
    gridded.clear();
    rest.fill(5);
    toneLevel.reset();
    latency.reset();
    headroomClipped.reset();
    headroomPeak.reset();
    sendCheck.reset();
    calibratedNow = false;
    problems.reset();
    boardName.reset();
    lastSettings.reset();
    redoTarget.reset();
    keeperAudio_.reset();
    message.clear();
    step = Step::name;
    refresh();
}

// A redo target comes first while its run is absent from the recorded ones; an id the plan does
// not know falls through to the first pending run that is not a bypass.
std::optional<CaptureRun> CaptureSession::gridRun() const
{
    if (!state)
        return std::nullopt;
    if (redoTarget && !state->runs.count(*redoTarget))
        if (auto run = CaptureGrid::plan(state->pedal, state->size).run(*redoTarget))
            return run;
    for (auto& run : state->pending())
        if (run.kind != CaptureRun::Kind::bypass)
            return run;
    return std::nullopt;
}

} // namespace OxbaneStudio

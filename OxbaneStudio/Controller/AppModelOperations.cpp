// Devices, renders, input rows, take edits, import and export as far as the start-up, the keys and
// the menus need them today: the song's device opens, tracks play dry, and the rest reports that
// it is not there yet instead of pretending.

#include "OxbaneStudio/Controller/AppModel.h"

#include "RuruvavOzed/Engine/AudioDevices.h"
#include "RuruvavOzed/Engine/DeviceIdentity.h"
#include "RuruvavOzed/Engine/Latency.h"
#include "RuruvavOzed/Song/Render.h"

namespace OxbaneStudio {

using namespace RuruvavOzed;

namespace {

constexpr std::int64_t overviewBucket = 256;

} // namespace

void AppModel::watchDevices()
{
    // The device list is read when a device is opened; following hot-plugging comes with the
    // interface screen.
}

void AppModel::openDevice()
{
    if (!doc)
        return;
    devices.clear();
    for (AudioDeviceInfo& info : AudioDevices::all())
        if (info.outputChannels() > 0)
            devices.push_back(std::move(info));

    std::optional<AudioDeviceInfo> target;
    for (const AudioDeviceInfo& info : devices)
        if (info.uid == doc->song.deviceUID) {
            target = info;
            break;
        }
    if (!target)
        target = AudioDevices::preferred();
    if (!target) {
        device.reset();
        deviceError = "No audio device with outputs was found.";
        emit changed();
        return;
    }
    try {
        engine.open(target->id, double(doc->song.sampleRate), doc->song.bufferFrames);
    } catch (const std::exception& error) {
        device.reset();
        deviceError = target->name + ": " + error.what();
        emit changed();
        return;
    }
    device = engine.device();
    deviceError.reset();
    AudioDevices::rememberLastUsed(device->uid, AudioDevices::lastUsedURL());
    activity.reset();
    activity.thresholds = memory.thresholds(device->uid).value_or(std::vector<float>{});
    liveInputs.clear();
    seenInputs.clear();
    inputKinds.clear();
    const std::string model = DeviceIdentity::of(device->id).modelUID;
    for (size_t channel = 0; channel < device->inputNames.size(); ++channel)
        inputKinds.push_back(InputKind::of(model, device->inputNames[channel], std::int64_t(channel)));
    measured.reset();
    if (const auto samples = Latency::loadMeasured(device->uid, engine.sampleRate(), engine.bufferFrames()))
        measured = int(*samples);
    reported = int(Latency::reported(*device, 0));
    if (device->uid != doc->song.deviceUID)
        doc->song.deviceUID = device->uid;
    emit changed();

    pushParams();
    rebuild(trackIDs());
}

void AppModel::showTuner()
{
    // The tuner's own device and input come with the tuner screen.
}

// Every listed track plays its takes dry; boards join in with the board renders.
void AppModel::rebuild(const std::vector<std::int64_t>& tracks)
{
    if (!doc)
        return;
    const std::int64_t length = doc->song.contentEnd();
    for (const std::int64_t id : tracks) {
        const auto& list = doc->song.tracks;
        const auto it = std::find_if(list.begin(), list.end(), [&](const Track& t) { return t.id == id; });
        if (it == list.end())
            continue;
        const size_t slot = size_t(it - list.begin());
        std::vector<float> audio = Render::track(id, *doc, length, cache);
        overviews[slot] = Render::overview(audio, overviewBucket);
        engine.setTrackAudio(int(slot), audio);
        heard[int(id)] = std::move(audio);
    }
    updateTimeline();
    emit changed();
}

void AppModel::forgetRenders()
{
    for (auto& [track, cancel] : renderCancels)
        cancel->cancel();
    renderCancels.clear();
    tickets.reset();
}

void AppModel::boardsChanged(const std::vector<Board>& boards)
{
    myBoards = boards;
    if (!doc)
        return;
    Song copy = doc->song;
    const std::vector<std::int64_t> changedTracks = copy.followBoards(boards);
    if (copy == doc->song)
        return;
    doc->song = std::move(copy);
    songChanged();
    for (const std::int64_t id : changedTracks)
        staleBoardTracks.insert(int(id));
}

void AppModel::followLiveInputs() {}

void AppModel::setRowsFromLiveInputs() {}

void AppModel::addTrack()
{
    setMessage("Adding tracks is not available yet.");
}

void AppModel::splitAtPlayhead(std::optional<std::int64_t>)
{
    setMessage("Splitting takes is not available yet.");
}

void AppModel::deleteChunk(std::int64_t, const QUuid&)
{
    setMessage("Deleting takes is not available yet.");
}

void AppModel::deleteLastTake()
{
    setMessage("Deleting takes is not available yet.");
}

void AppModel::importAudio()
{
    setMessage("Importing audio is not available yet.");
}

void AppModel::importFiles(const std::vector<std::filesystem::path>&)
{
    setMessage("Importing audio is not available yet.");
}

void AppModel::beginExport()
{
    setMessage("Exporting is not available yet.");
}

} // namespace OxbaneStudio

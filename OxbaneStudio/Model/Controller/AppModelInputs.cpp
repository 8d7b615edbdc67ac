// Input rows: which inputs count, rows made or offered for live inputs no track uses, names and
// icons remembered per input of each interface, arming, and the measured silence of the inputs
// that sets each input's live threshold.

#include "OxbaneStudio/Model/Controller/AppModel.h"

#include <algorithm>

namespace OxbaneStudio {

using namespace RuruvavOzed;

namespace {

// followLiveInputs stops at this count without a word, while addRow reports it to the user.
constexpr std::int64_t maxTracks = 16;
// Length of the empty-input measurement in ticks. The alert in measureEmptyInputs promises two
// seconds of listening, so its wording and this value must change together.
constexpr int floorTicks = 60;

// Inputs of other kinds get no automatic row or offer, though setInput still accepts them.
bool detected(InputKind kind)
{
    return kind == InputKind(InputKind::front) || kind == InputKind(InputKind::line) ||
           kind == InputKind(InputKind::analog);
}

// The number compared is the track's id, not its position: id 3 named "Track 3" is still unnamed,
// while id 3 named "Track 4" counts as a name worth keeping.
bool defaultName(const Track& track) { return track.name == "Track " + std::to_string(track.id); }

} // namespace

// Gives zero-based input numbers in ascending order, so callers that take the first match get the
// lowest. Empty without a device.
std::vector<std::int64_t> AppModel::detectedInputs() const
{
    std::vector<std::int64_t> inputs;
    if (!device)
        return inputs;
    for (size_t i = 0; i < inputKinds.size(); ++i)
        if (detected(inputKinds[i]))
            inputs.push_back(std::int64_t(i));
    return inputs;
}

// Picks the input for a new row, preferring signal over vacancy: a live unused input, then the
// first live one, then an unused silent one, then 0. With inputs 0, 1 and 2 detected, 1 live and
// already used, the answer is 1 although 0 and 2 are free.
std::int64_t AppModel::freeInput() const
{
    std::set<std::int64_t> used;
    if (doc)
        for (const Track& track : doc->song.tracks)
            used.insert(track.input);
    const std::vector<std::int64_t> inputs = detectedInputs();
    std::vector<std::int64_t> live;
    for (const std::int64_t input : inputs)
        if (liveInputs.count(input))
            live.push_back(input);
    for (const std::int64_t input : live)
        if (!used.count(input))
            return input;
    if (!live.empty())
        return live.front();
    for (const std::int64_t input : inputs)
        if (!used.count(input))
            return input;
    return 0;
}

std::string AppModel::inputTitle(std::int64_t input) const
{
    if (device && input >= 0 && input < device->inputChannels())
        return device->inputNames[size_t(input)];
    // Input numbers start at zero, the shown ones at one: input 0 without a device reads "Input
    // 1".
    return "Input " + std::to_string(input + 1);
}

// Compares the live inputs with those the tracks use. Before the first take each leftover input
// gets its own row; once takes exist, or during playback or a long job, it is merely offered, so
// the song's rows don't change unasked.
void AppModel::followLiveInputs()
{
    if (autoRowsAtTick || !doc)
        return;
    std::set<std::int64_t> used;
    for (const Track& track : doc->song.tracks)
        used.insert(track.input);
    std::vector<std::int64_t> candidates;
    for (const std::int64_t input : detectedInputs())
        if (liveInputs.count(input) && !used.count(input) && !dismissedInputs.count(input))
            candidates.push_back(input);

    // A stopped recording's takes still being finished are the song's first takes: the rows stay as
    // recorded and the stop's message stays to be read.
    if (doc->song.takes.empty() && !takesFinishing() && !isPlaying && !busy) {
        for (const std::int64_t input : candidates) {
            // Checked ahead of addRow, whose own refusal would show the full-song message for a
            // row nobody asked for.
            if (std::int64_t(doc->song.tracks.size()) >= maxTracks)
                break;
            // Added unarmed, so the user's present choice of armed tracks stands.
            addRow(input, false);
            setMessage("Signal on " + inputTitle(input) + " — a row was added.");
        }
        if (!offeredInputs.empty())
            publish(&AppModel::offeredInputs, std::vector<std::int64_t>{});
        return;
    }
    publish(&AppModel::offeredInputs, std::move(candidates));
}

// Replaces the rows as a whole, which is why it refuses once takes exist, are being finished or
// the song plays.
void AppModel::setRowsFromLiveInputs()
{
    if (!doc || !doc->song.takes.empty() || takesFinishing() || isPlaying)
        return;
    std::vector<std::int64_t> live;
    for (const std::int64_t input : detectedInputs())
        if (liveInputs.count(input))
            live.push_back(input);
    const std::string uid = device ? device->uid : std::string();
    // Lets setRows give each new row the name and icon last used on that input of this interface;
    // nullopt means nothing is remembered.
    const bool replaced = doc->song.setRows(live, [&](std::int64_t input) -> std::optional<Song::RememberedInput> {
        if (const auto entry = memory.entry(uid, input))
            return Song::RememberedInput{entry->name, entry->icon};
        return std::nullopt;
    });
    if (replaced) {
        resyncTracks();
        songChanged();
        setMessage(live.size() == 1 ? "Signal on " + inputTitle(live.front()) + " — its row is ready."
                                    : "Signal on " + std::to_string(live.size()) + " inputs — a row for each.");
        return;
    }
    // The rows stayed as they were, so the first one just picks up what is remembered for its
    // input.
    if (!doc->song.tracks.empty())
        applyMemory(doc->song.tracks.front().id);
    if (device)
        setMessage("No signal yet — plug in or raise the gain.");
}

void AppModel::addTrack()
{
    if (!doc || isPlaying)
        return;
    addRow(freeInput(), true);
}

void AppModel::addRow(std::int64_t input, bool armIt)
{
    if (!doc || isPlaying)
        return;
    if (std::int64_t(doc->song.tracks.size()) >= maxTracks) {
        setMessage("A song holds " + std::to_string(maxTracks) + " tracks.");
        return;
    }
    // Taken before the song changes, so undo returns to the state without the new row.
    remember("Add Track");
    const auto added = doc->song.addTrack(input);
    if (!added)
        return;
    applyMemory(added->id);
    // Arming the new track disarms all others, as a plain arm() does.
    if (armIt)
        for (Track& track : doc->song.tracks)
            track.armed = track.id == added->id;
    lastTouched = added->id;
    // The input now has a track, so an offer for it would be stale.
    offeredInputs.erase(std::remove(offeredInputs.begin(), offeredInputs.end(), input), offeredInputs.end());
    resyncTracks();
    songChanged();
}

void AppModel::dismissOffer(std::int64_t input)
{
    // followLiveInputs skips dismissed inputs, so continued signal neither brings the offer back
    // nor adds a row.
    dismissedInputs.insert(input);
    auto left = offeredInputs;
    left.erase(std::remove(left.begin(), left.end(), input), left.end());
    publish(&AppModel::offeredInputs, std::move(left));
}

// Toggles a track's arming. An armed track is simply disarmed; otherwise a plain call makes it the
// sole armed track, and an additive one joins it to those already armed.
void AppModel::arm(std::int64_t id, bool additive)
{
    if (!doc || isRecording)
        return;
    Track* track = doc->song.track(id);
    if (!track)
        return;
    if (track->armed) {
        track->armed = false;
    } else if (!additive) {
        for (Track& other : doc->song.tracks)
            other.armed = false;
        track->armed = true;
    } else {
        std::set<std::int64_t> armedInputs;
        for (const Track& other : doc->song.tracks)
            if (other.armed && other.id != id)
                armedInputs.insert(other.input);
        // Two armed tracks on one input would record the same signal, so the newcomer moves to the
        // first detected input no armed track uses. With input 0 armed and 0, 1 and 2 detected, a
        // second track on 0 moves to 1. If none is free it keeps its input.
        if (armedInputs.count(track->input))
            for (const std::int64_t input : detectedInputs())
                if (!armedInputs.count(input)) {
                    track->input = input;
                    break;
                }
        track->armed = true;
    }
    lastTouched = id;
    songChanged();
}

void AppModel::setInput(std::int64_t id, std::int64_t input)
{
    if (!doc)
        return;
    Track* track = doc->song.track(id);
    if (!track)
        return;
    track->input = input;
    // A name the user gave stays with the track; an empty or default one gives way to what is
    // remembered for the new input.
    if (track->name.empty() || defaultName(*track))
        applyMemory(id);
    lastTouched = id;
    offeredInputs.erase(std::remove(offeredInputs.begin(), offeredInputs.end(), input), offeredInputs.end());
    songChanged();
}

void AppModel::setSource(std::int64_t id, const SourcePreset& preset)
{
    if (!doc)
        return;
    Track* track = doc->song.track(id);
    if (!track)
        return;
    track->name = doc->song.uniqueTrackName(preset.label, id);
    // A preset without an icon clears the old one, whereas a preset without a role leaves the
    // track's role alone.
    track->icon = preset.icon.empty() ? std::nullopt : std::optional<std::string>(preset.icon);
    if (const auto role = TrackRole::ofSourceID(preset.id))
        track->role = role;
    lastTouched = id;
    rememberInput(id);
    songChanged();
}

void AppModel::setRole(std::int64_t id, std::optional<TrackRole> role)
{
    if (!doc)
        return;
    Track* track = doc->song.track(id);
    if (!track)
        return;
    track->role = role;
    // The role's icon fills a gap but never replaces an icon already set.
    if (role && !track->icon)
        if (const auto icon = role->icon())
            track->icon = icon;
    lastTouched = id;
    songChanged();
}

void AppModel::setIcon(std::int64_t id, const std::string& icon)
{
    if (!doc)
        return;
    Track* track = doc->song.track(id);
    if (!track)
        return;
    track->icon = icon;
    rememberInput(id);
    songChanged();
}

void AppModel::rememberInput(std::int64_t id)
{
    if (!doc || !device)
        return;
    const Track* track = doc->song.track(id);
    // A default name alone says nothing about the input and isn't stored; with an icon it is.
    if (!track || track->name.empty() || (defaultName(*track) && !track->icon))
        return;
    memory.remember(device->uid, track->input, track->name, track->icon);
    memoryDirty = true;
}

// Overwrites both name and icon, clearing the icon if none was remembered. Callers decide
// beforehand whether the present name may be lost.
void AppModel::applyMemory(std::int64_t id)
{
    if (!doc || !device)
        return;
    Track* track = doc->song.track(id);
    if (!track)
        return;
    const auto entry = memory.entry(device->uid, track->input);
    if (!entry)
        return;
    track->name = doc->song.uniqueTrackName(entry->name, id);
    doc->song.track(id)->icon = entry->icon;
}

void AppModel::measureEmptyInputs()
{
    if (!engine.isOpen() || !device || isPlaying || floorMeasurement)
        return;
    const Alert alert{"Measure the empty inputs",
                      QString::fromStdString("Unplug the inputs of the " + device->name +
                                             " or turn their gain all the way down, then press Measure. The app "
                                             "listens for two seconds and uses what it hears as each input's "
                                             "silence, so quieter sources are found."),
                      "Measure", "Cancel"};
    // Without a way to ask, or on Cancel, nothing is measured: the inputs must be emptied first.
    if (!window.alert || !window.alert(alert))
        return;
    // Holds the tick at which listening ends and one level per channel, starting at zero. Started
    // at tick 1000, it ends at 1060.
    floorMeasurement = FloorMeasurement{tick + floorTicks, std::vector<float>(size_t(device->inputChannels()), 0.0f)};
    deviceState_.floorDevice = device->uid;
    setMessage("Listening to the empty inputs…");
}

void AppModel::writeInputs()
{
    if (!studioWrites_.inputs)
        studioWrites_.inputs = std::make_unique<QueuedWrites>();
    // The job takes its own copy of the memory, so edits made while it waits or saves don't touch
    // what it writes.
    studioWrites_.inputs->start([memory = memory, to = InputMemory::storeURL()] {
        memory.save(to);
        return true;
    });
    // Edits from here on set the flag again and need another write.
    memoryDirty = false;
}

// A measurement cut off by closing the song or a change of device ends without a word, so that one
// interface's silence is never stored under another's name.
void AppModel::cancelFloorMeasurement()
{
    floorMeasurement.reset();
    deviceState_.floorDevice.clear();
}

void AppModel::forgetMeasuredFloor()
{
    if (!device)
        return;
    // Drops just the silence; the names and icons remembered for this interface stay.
    if (auto unit = memory.units.find(device->uid); unit != memory.units.end())
        unit->second.noiseFloor.reset();
    writeInputs();
    // Thresholds already in use would otherwise outlast the measurement they came from.
    activity.thresholds.clear();
    setMessage("The measured silence was cleared; inputs are live above −60 dBFS.");
}

} // namespace OxbaneStudio

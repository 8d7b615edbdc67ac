// The audio interface: which device the engine opens, at which rate and buffer size; following the
// system's device list while the studio runs; the reported and the measured round trip and the
// compensation recordings use; a device for the tuner when no song is open.

#include "OxbaneStudio/Model/Controller/AppModel.h"

#include "OxbaneStudio/Model/Controller/Background.h"
#include "Platform/Audio/AudioSystem.h"
#include "Platform/Audio/ServerCalls.h"
#include "RuruvavOzed/Engine/AudioDevices.h"
#include "RuruvavOzed/Engine/DeviceIdentity.h"
#include "RuruvavOzed/Engine/Latency.h"

#include <QPointer>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <tuple>
#include <utility>

namespace OxbaneStudio {

using namespace RuruvavOzed;

namespace {

constexpr double tunerRate = 48000;
constexpr int tunerBufferFrames = 256;

std::set<std::string> uidsOf(const std::vector<AudioDeviceInfo>& list)
{
    std::set<std::string> uids;
    for (const AudioDeviceInfo& info : list)
        uids.insert(info.uid);
    return uids;
}

} // namespace

// The platform calls its device-list listeners on whatever thread changed the list; the controller
// hears of it on the main thread, and not at all once it is gone.
struct AppModel::DeviceListener {
    QPointer<AppModel> model;

    static int32_t heard(void* client)
    {
        const QPointer<AppModel> model = static_cast<DeviceListener*>(client)->model;
        if (QCoreApplication* app = QCoreApplication::instance())
            QMetaObject::invokeMethod(
                app,
                [model] {
                    if (model)
                        model->devicesChanged();
                },
                Qt::QueuedConnection);
        return 0;
    }
};

AppModel::~AppModel()
{
    // The model's renders end with it: one still queued never starts, one under way stops within
    // a block, and neither runs on into the application's end.
    forgetRenders();
    // The removal waits for a notification already calling the listener, so its record can go; a
    // hop it already posted to the main thread holds its own weak pointer.
    if (deviceListener_) {
        Platform::Audio::AudioSystem::shared().removeDeviceListListener(&DeviceListener::heard, deviceListener_);
        delete deviceListener_;
    }
}

void AppModel::watchDevices()
{
    if (deviceListener_)
        return;
    deviceListener_ = new DeviceListener{this};
    Platform::Audio::AudioSystem::shared().addDeviceListListener(&DeviceListener::heard, deviceListener_);
}

void AppModel::refreshDevices()
{
    // The system's list as it is now: a PCM the user took out of the ALSA configuration, or added,
    // makes no hot-plug event, so every refresh probes the hardware again. The probe can wait for
    // minutes (a JACK server that is busy or stopped takes a new client late, or never): it runs on
    // the platform's watch, and what it changes comes back through devicesChanged, which opens a
    // device for the tuner when none is open; meanwhile the list is what the system has now.
    Platform::Audio::AudioSystem::shared().rescanLater();
    readDevices();
}

void AppModel::readDevices()
{
    std::vector<AudioDeviceInfo> list;
    for (AudioDeviceInfo& info : AudioDevices::all())
        if (info.outputChannels() > 0)
            list.push_back(std::move(info));
    publish(&AppModel::devices, std::move(list));
}

void AppModel::devicesChanged()
{
    // The platform tells its listeners after it changed its list (a scan or a device plugged in
    // or out): what it lists now is the system's list, with no second scan.
    const std::set<std::string> before = uidsOf(devices);
    readDevices();
    const std::set<std::string> now = uidsOf(devices);
    const bool openGone = device && engine.isOpen() && !now.count(device->uid);

    if (!doc) {
        if (listening && openGone) {
            const std::string name = device->name;
            engine.close();
            device.reset();
            listening = false;
            liveInputs.clear();
            deviceError = name + " was disconnected.";
            emit changed();
            if (section == StudioSection::tuner)
                showTuner();
        } else if (section == StudioSection::tuner && !engine.isOpen() && !devices.empty()) {
            deviceError.reset();
            showTuner();
        }
        return;
    }
    if (openGone) {
        const std::string name = device->name;
        stop();
        closeDevice();
        device.reset();
        liveInputs.clear();
        offeredInputs.clear();
        cancelFloorMeasurement();
        deviceError = name + " was disconnected.";
        message = name + " was disconnected.";
        emit changed();
        return;
    }
    // The song's own interface appearing while another plays the song (its own was not there when
    // the song opened, or an open on its way chose before it came) takes the song back to it: the
    // other was only ever a stand-in.
    const std::string& songs = doc->song.deviceUID;
    if (!songs.empty() && now.count(songs) && !before.count(songs)
        && ((device && engine.isOpen() && device->uid != songs) || engine.changingDevice()))
        deviceState_.songsDeviceBack = true;
    backToTheSongsDevice();
    // An open on its way takes the list as it then stands.
    if ((device && engine.isOpen()) || engine.changingDevice())
        return;

    const bool songsListed = now.count(doc->song.deviceUID) > 0;
    for (const AudioDeviceInfo& info : devices) {
        const bool isSongs = info.uid == doc->song.deviceUID;
        const bool isNew = before.empty() || !before.count(info.uid);
        if (!isSongs && !isNew)
            continue;
        if (!isSongs && songsListed)
            return; // a new device while the song's own is listed changes nothing
        openDevice([this] {
            if (device)
                setMessage(device->name + " connected.");
        });
        return;
    }
}

void AppModel::backToTheSongsDevice()
{
    // Never under a take, a count-in or a play: the switch would cut it off. Once they stop, and
    // once a stopped take has joined the song, so that the take's own news is said first.
    if (!deviceState_.songsDeviceBack || isPlaying || isRecording || recording_.takesComing || takesFinishing() || engine.changingDevice())
        return;
    deviceState_.songsDeviceBack = false;
    if (!doc || !device || !engine.isOpen() || device->uid == doc->song.deviceUID
        || !uidsOf(devices).count(doc->song.deviceUID))
        return;
    openDevice([this] {
        if (device && doc && device->uid == doc->song.deviceUID)
            sayBeforeTakesNews(device->name + " connected.");
    });
}

void AppModel::sayBeforeTakesNews(std::string news)
{
    const std::string before = message;
    setMessage(std::move(news));
    if (message != before && songs_.open)
        for (SongOwner::TakesFinishing& finishing : songs_.open->finishing)
            if (finishing.shown == before)
                finishing.shown = message;
}

bool AppModel::openOne(const AudioDeviceInfo& target, double sampleRate, std::int64_t bufferFrames)
{
    cancelFloorMeasurement();
    try {
        engine.open(target.id, sampleRate, bufferFrames);
    } catch (const std::exception& error) {
        device.reset();
        deviceError = target.name + ": " + error.what();
        emit changed();
        return false;
    }
    device = engine.device();
    takeOpened(false);
    return true;
}

void AppModel::takeOpened(bool chosen)
{
    deviceError.reset();
    // The interface the studio opens next time is one the user chose, never the one it took because
    // that was not there.
    if (chosen)
        lastUsed_.remember(device->uid);
    activity.reset();
    activity.thresholds = memory.thresholds(device->uid).value_or(std::vector<float>{});
    liveInputs.clear();
    seenInputs.clear();
    inputKinds.clear();
    const std::string model = DeviceIdentity::of(device->id).modelUID;
    for (size_t channel = 0; channel < device->inputNames.size(); ++channel)
        inputKinds.push_back(InputKind::of(model, device->inputNames[channel], std::int64_t(channel)));
    measured.reset();
    // A round trip measured in this session may still be on its way to latency.json.
    const std::string key = Latency::key(device->uid, engine.sampleRate(), engine.bufferFrames());
    if (const auto session = deviceState_.measuredLatencies.find(key); session != deviceState_.measuredLatencies.end())
        measured = int(session->second);
    else if (const auto stored = deviceState_.storedLatencies.find(key); stored != deviceState_.storedLatencies.end())
        measured = int(stored->second);
    reported = int(Latency::reported(*device, 0));
    // An interface that just opened on a server answers: what said it did not goes at once, not at
    // the next tick.
    followServer();
    emit changed();
}

namespace {

// How long a song whose interface is not listed waits for the JACK server's answer before it takes
// another interface: the server may be the one it is to take, and its first answer comes a moment
// after the studio's start (a probe of a server that answers takes well under a second; one that is
// stopped keeps it until it goes on).
constexpr auto serverListWithin = std::chrono::seconds(5);

bool isJackUID(const std::string& uid) { return uid.rfind("jack:", 0) == 0; }

std::optional<AudioDeviceInfo> listedWithOutputs(const std::string& uid)
{
    for (AudioDeviceInfo& info : AudioDevices::all())
        if (info.outputChannels() > 0 && info.uid == uid)
            return std::move(info);
    return std::nullopt;
}

// What the song asks of its interface, copied for the thread that opens it.
struct Wanted {
    std::string uid;
    double sampleRate = 0;
    std::int64_t bufferFrames = 0;
    bool bufferPicked = false;
    std::optional<std::string> lastUsed;
};

// What the open came to.
struct Opened {
    std::optional<AudioDeviceInfo> device;
    std::string error;
};

// Everything of an open that may wait for the audio system, on whichever thread runs it.
Opened openWanted(const Wanted& wanted, AudioEngine::DeviceSide& side)
{
    // The song's interface may be one no scan found yet (a PCM added to the ALSA configuration makes
    // no hot-plug event): the song needs the answer before it opens, so the probe runs here, of the
    // backend the interface is of alone. One listed already needs none, and never waits behind a
    // server that does not answer; nor does one of another backend than the server's.
    auto& system = Platform::Audio::AudioSystem::shared();
    if (!system.lists(wanted.uid))
        system.rescanHardwareFor(wanted.uid);
    std::optional<AudioDeviceInfo> target = listedWithOutputs(wanted.uid);
    // Another interface is taken only from the whole list: one without the JACK server, whose first
    // answer may still be on its way at the start, would take the studio's own silent device where
    // the server is the one to play on. The wait has a bound: a server that is stopped answers late,
    // or never.
    if (!target && system.pendingServer()) {
        const auto until = std::chrono::steady_clock::now() + serverListWithin;
        const Platform::Audio::ServerCalls::WaitWhile bounded([until] { return std::chrono::steady_clock::now() < until; });
        system.rescanHardware();
        target = listedWithOutputs(wanted.uid);
    }
    if (!target)
        target = AudioDevices::preferred(wanted.lastUsed);
    if (!target)
        return {std::nullopt, "No audio device with outputs was found."};
    // A server's buffer size belongs to every program on it: the studio follows it until the user
    // picks a size (and the device puts the server's own back when it closes).
    const std::int64_t frames = target->sharedBuffer && !wanted.bufferPicked ? 0 : wanted.bufferFrames;
    try {
        return {side.open(target->id, wanted.sampleRate, frames), {}};
    } catch (const std::exception& error) {
        return {std::nullopt, target->name + ": " + error.what()};
    }
}

} // namespace

bool AppModel::deviceMayWait() const
{
    return engine.changingDevice() || Platform::Audio::AudioSystem::shared().mayWaitForAServer();
}

void AppModel::followServer()
{
    auto& system = Platform::Audio::AudioSystem::shared();
    std::optional<std::string> silent, about;
    bool openOneStopped = false;
    std::optional<std::chrono::steady_clock::time_point> lastCycle;
    if (device && engine.isOpen())
        if (const auto open = system.device(device->id); open && open->stoppedAnswering(serverQuiet)) {
            silent = device->name + " is not answering.";
            about = device->name;
            openOneStopped = true;
            lastCycle = open->lastAnswer();
        }
    // A scan still waiting for the server whose cycles the open interface runs is late, not news:
    // the server answers (right after it goes on again, the scan's answer comes a moment after the
    // interface's first cycles).
    if (!silent)
        if (const std::optional<std::string> server = system.unansweredServer(serverQuiet);
            server && !(device && engine.isOpen() && device->name == *server)) {
            silent = *server + " is not answering.";
            about = server;
        }

    // What a take got nothing of: the time the open interface's server did not answer while it
    // recorded, from the server's last cycle on (noticed only a second later).
    const auto now = std::chrono::steady_clock::now();
    if (openOneStopped && !deviceState_.silentSince)
        deviceState_.silentSince = std::min(lastCycle.value_or(now), now);
    if (!openOneStopped && deviceState_.silentSince) {
        if (isRecording)
            deviceState_.recordingSilence += now - std::max(*deviceState_.silentSince, deviceState_.recordingSince);
        deviceState_.silentSince.reset();
    }
    if (silent == deviceSilent && about == silentDevice)
        return;
    // The song's own interface going silent under it is news, as its going away is: the message line
    // says it too, until the server answers again or something newer is said.
    const std::optional<std::string> said = std::exchange(deviceSilent, silent);
    silentDevice = std::move(about);
    if (doc && openOneStopped)
        sayBeforeTakesNews(*silent);
    else if (!silent && said && message == *said)
        sayBeforeTakesNews({});
    emit changed();
}

std::string AppModel::silenceOfTheTake()
{
    auto lost = std::exchange(deviceState_.recordingSilence, {});
    if (deviceState_.silentSince)
        lost += std::chrono::steady_clock::now() - std::max(*deviceState_.silentSince, deviceState_.recordingSince);
    // Said in tenths of a second: less is none.
    if (lost < std::chrono::milliseconds(50) || !device)
        return {};
    const double seconds = std::chrono::duration<double>(lost).count();
    char said[32];
    std::snprintf(said, sizeof said, "%.1f", seconds);
    return device->name + " did not answer for " + said + " s: the take has nothing of that time.";
}

void AppModel::openDevice(std::function<void()> then)
{
    if (!doc)
        return;
    cancelFloorMeasurement();
    const Wanted wanted{doc->song.deviceUID, double(doc->song.sampleRate), doc->song.bufferFrames, deviceState_.bufferPicked,
                        lastUsed_.uid()};
    // A server that is busy or stopped answers the probe and the open late, or never: they run off
    // the window's thread, and the song stays open for editing meanwhile, saying what it waits for.
    const bool elsewhere = deviceMayWait();
    // What it waits for is a state of the interface, said on the device line and the Interface
    // screen: the message line keeps what it says (the start's settings problem, a song's notice).
    if (elsewhere) {
        auto& system = Platform::Audio::AudioSystem::shared();
        std::optional<std::string> name = system.nameOf(wanted.uid);
        // An interface not listed may be waiting for the server's answer (see openWanted).
        if (!system.lists(wanted.uid) && !isJackUID(wanted.uid))
            if (std::optional<std::string> server = system.pendingServer())
                name = std::move(server);
        device.reset();
        deviceError.reset();
        liveInputs.clear();
        deviceWaiting = "Waiting for " + name.value_or("the audio interface") + "…";
        emit changed();
    }
    engine.changeDevice(
        [this, wanted, then = std::move(then), song = songOpening_.loads](AudioEngine::DeviceSide& side) -> AudioEngine::Landing {
            return [this, opened = openWanted(wanted, side), then, song] {
                if (!doc || song != songOpening_.loads)
                    return;
                readDevices(); // the list the probe left
                deviceWaiting.reset();
                if (!opened.device) {
                    device.reset();
                    deviceError = opened.error;
                    emit changed();
                } else {
                    device = engine.device();
                    // Another interface than the song's (its own is not here) plays the song until the
                    // user picks one: the song keeps its own, to open wherever it is there, and says so.
                    const bool songs = device->uid == doc->song.deviceUID;
                    takeOpened(songs);
                    if (!songs && !doc->song.deviceUID.empty())
                        setMessage(Platform::Audio::AudioSystem::shared().nameOf(doc->song.deviceUID).value_or("The song's interface")
                                   + " is not connected: the song plays on " + device->name + ".");
                    pushParams();
                    rebuild(trackIDs());
                }
                if (then)
                    then();
            };
        },
        elsewhere);
}

void AppModel::closeDevice()
{
    deviceWaiting.reset();
    if (!deviceMayWait()) {
        engine.close();
        return;
    }
    engine.changeDevice(
        [this](AudioEngine::DeviceSide& side) -> AudioEngine::Landing {
            side.close();
            return [this] {
                // A tuner shown meanwhile listens once the song's interface has let go.
                if (!doc && section == StudioSection::tuner)
                    showTuner();
            };
        },
        true);
}

void AppModel::selectDevice(const std::string& uid)
{
    if (!doc || isPlaying)
        return;
    Song& song = doc->song;
    const auto before = std::tuple(song.deviceUID, song.clickOutput, song.musicOutput);
    song.deviceUID = uid;
    song.clickOutput = 0;
    song.musicOutput = 0;
    openDevice([this, before] {
        // An interface that would not open does not become the song's: the song keeps the one it
        // had (to open again once the error is dealt with) and the error stays shown.
        if (!device)
            std::tie(doc->song.deviceUID, doc->song.clickOutput, doc->song.musicOutput) = before;
        songChanged();
    });
}

void AppModel::setSampleRate(std::int64_t rate)
{
    if (!doc || isPlaying || !doc->song.takes.empty() || rate == doc->song.sampleRate)
        return;
    const std::int64_t previous = doc->song.sampleRate;
    doc->song.sampleRate = rate;
    openDevice([this, rate, previous] {
        if (!device || !engine.isOpen()) {
            doc->song.sampleRate = previous;
            openDevice();
            setMessage("The interface did not take " + std::to_string(rate) + " Hz.");
        } else {
            live->publishPlayhead(0);
            setMessage(device->name + " is at " + std::to_string(rate) + " Hz.");
        }
        songChanged();
    });
}

void AppModel::setBufferFrames(std::int64_t frames)
{
    if (!doc || isPlaying)
        return;
    doc->song.bufferFrames = frames;
    deviceState_.bufferPicked = true;
    openDevice();
    songChanged();
}

int AppModel::compensation() const
{
    const int trim = doc ? int(doc->song.trimSamples) : 0;
    return measured.value_or(reported) + trim;
}

void AppModel::showTuner()
{
    if (!doc && !engine.isOpen() && engine.changingDevice()) {
        // The interface opens or closes off the window's thread: the tuner listens once it has (the
        // job's landing shows the tuner again), and says what it waits for meanwhile.
        if (!deviceWaiting) {
            const std::optional<AudioDeviceInfo> target = AudioDevices::preferred(lastUsed_.uid());
            deviceWaiting = "Waiting for " + (target ? target->name : std::string("the audio interface")) + "…";
            emit changed();
        }
        return;
    }
    if (!doc && !engine.isOpen()) {
        refreshDevices();
        std::optional<AudioDeviceInfo> target = AudioDevices::preferred(lastUsed_.uid());
        if (!target && !devices.empty())
            target = devices.front();
        if (!target) {
            device.reset();
            deviceError = "No audio device with outputs was found.";
            emit changed();
            return;
        }
        const double rate = target->sampleRate > 0 ? target->sampleRate : tunerRate;
        if (deviceMayWait()) {
            openTunerElsewhere(*target, rate);
            return;
        }
        if (!openOne(*target, rate, tunerBufferFrames))
            return;
        engine.setClick(false, 0, 0);
        publish(&AppModel::listening, true);
    }
    tapTuner();
}

void AppModel::openTunerElsewhere(const AudioDeviceInfo& target, double rate)
{
    // A server that is busy or stopped takes the tuner's client late, or never: the Tuner says what
    // it waits for meanwhile, and listens once the interface is open, if it is still shown then.
    cancelFloorMeasurement();
    device.reset();
    deviceError.reset();
    liveInputs.clear();
    deviceWaiting = "Waiting for " + target.name + "…";
    deviceState_.tunerOpening = true;
    emit changed();
    engine.changeDevice(
        [this, id = target.id, name = target.name, rate, song = songOpening_.loads](AudioEngine::DeviceSide& side) -> AudioEngine::Landing {
            Opened opened;
            try {
                opened.device = side.open(id, rate, tunerBufferFrames);
            } catch (const std::exception& error) {
                opened.error = name + ": " + error.what();
            }
            return [this, opened = std::move(opened), song] {
                deviceState_.tunerOpening = false;
                deviceWaiting.reset();
                if (doc || song != songOpening_.loads || section != StudioSection::tuner) {
                    // Nobody listens any more: the interface lets go again.
                    if (!doc && opened.device)
                        closeDevice();
                    emit changed();
                    return;
                }
                if (!opened.device) {
                    device.reset();
                    deviceError = opened.error;
                    emit changed();
                    return;
                }
                device = engine.device();
                takeOpened(false);
                engine.setClick(false, 0, 0);
                publish(&AppModel::listening, true);
                tapTuner();
            };
        },
        true);
}

void AppModel::tapTuner()
{
    if (!device || !engine.isOpen())
        return;
    int input = tuner->input();
    if (input < 0 || input >= device->inputChannels()) {
        const auto front = std::find(inputKinds.begin(), inputKinds.end(), InputKind(InputKind::front));
        if (front != inputKinds.end())
            input = int(front - inputKinds.begin());
        else
            input = device->inputChannels() > 0 ? 0 : -1;
        tuner->setInput(input);
    }
    engine.setTap(input >= 0 ? std::optional<int32_t>(input) : std::nullopt);
    tuner->clear();
}

void AppModel::hideTuner()
{
    engine.setTap(std::nullopt);
    tuner->clear();
    // An open for the tuner still under way is dropped by the close behind it.
    const bool opening = std::exchange(deviceState_.tunerOpening, false) && !doc && engine.changingDevice();
    if ((listening && !doc) || opening) {
        closeDevice();
        device.reset();
        listening = false;
        emit changed();
    }
}

void AppModel::measureLatency()
{
    if (!doc || !engine.isOpen() || !device || isPlaying || busy)
        return;
    const std::int64_t output = doc->song.clickOutput;
    const Alert alert{"Measure the round trip",
                      QString::fromStdString("Patch a cable from Output " + std::to_string(output + 1) +
                                             " to Input 1 on the " + device->name +
                                             ", turn Input 1's gain to about half, and turn your speakers "
                                             "down. Six clicks will play."),
                      "Measure", "Cancel"};
    if (!window.alert || !window.alert(alert))
        return;

    // The recording's file is made off the window's thread; the clicks start once it is there.
    setBusy("Measuring…");
    struct Made {
        std::shared_ptr<Latency::Prepared> prepared;
    };
    inBackground<Made>(
        this,
        [rate = engine.sampleRate()]() -> Made {
            try {
                return {std::make_shared<Latency::Prepared>(Latency::prepareMeasuring(rate, 0))};
            } catch (const std::exception&) {
                return {};
            }
        },
        [this, output](Made made) { measureWith(int32_t(output), std::move(made.prepared)); }, &takeFiles_);
}

void AppModel::measureWith(std::int32_t output, std::shared_ptr<Latency::Prepared> prepared)
{
    Latency::Recording recording;
    bool started = false;
    if (prepared && doc && device && engine.isOpen()) {
        try {
            recording = Latency::startMeasuring(engine, output, std::move(*prepared));
            started = true;
        } catch (const std::exception&) {
        }
    }
    if (!started) {
        if (prepared)
            discardTakes(std::shared_ptr<AudioEngine::Takes>(prepared, &prepared->takes));
        setBusy(std::nullopt);
        pushParams();
        setMessage("No click came back on Input 1 — check the cable and the input gain.");
        return;
    }
    const std::string uid = device->uid;
    const double rate = engine.sampleRate();
    const std::int64_t frames = engine.bufferFrames();
    QPointer<AppModel> self(this);
    pendingWork_.measure = clock_->after(std::chrono::duration<double>(Latency::measureLength).count(), [self, recording, uid, rate, frames] {
        if (!self)
            return;
        self->pendingWork_.measure.reset();
        // Its file is finished and read on the take files' thread: a start after it waits there
        // for the rings this drain reads.
        const std::shared_ptr<AudioEngine::Stopped> stopped = self->engine.handOver();
        inBackground<std::optional<std::int64_t>>(
            self.data(),
            [recording, stopped]() -> std::optional<std::int64_t> {
                if (stopped)
                    stopped->finish();
                try {
                    return Latency::analyzeRecording(recording.url, recording.sampleRate).samples;
                } catch (const std::exception&) {
                    return std::nullopt;
                }
            },
            [self, uid, rate, frames](std::optional<std::int64_t> samples) {
                self->setBusy(std::nullopt);
                self->pushParams();
                if (!samples) {
                    self->setMessage("No click came back on Input 1 — check the cable and the input gain.");
                    return;
                }
                self->deviceState_.measuredLatencies[Latency::key(uid, rate, frames)] = *samples;
                if (!self->studioWrites_.latency)
                    self->studioWrites_.latency = std::make_unique<QueuedWrites>();
                self->studioWrites_.latency->start([measured = self->deviceState_.measuredLatencies] { return Latency::saveMeasured(measured); });
                if (self->device && self->device->uid == uid)
                    self->publish(&AppModel::measured, std::optional<int>(int(*samples)));
                self->setMessage("Round trip measured: " + std::to_string(*samples) + " samples (the device reports " +
                                 std::to_string(self->reported) + ").");
            },
            &self->takeFiles_);
    });
}

} // namespace OxbaneStudio

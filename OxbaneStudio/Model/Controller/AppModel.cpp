// The controller's start-up, its derived values, the key monitor and quitting.

#include "OxbaneStudio/Model/Controller/AppModel.h"

#include "OxbaneStudio/Model/Controller/QuitPlan.h"
#include "OxbaneStudio/Model/Controller/StudioClock.h"
#include "Platform/Files/ExportWrites.h"
#include "Platform/Settings/PathSetting.h"
#include "Platform/Settings/SettingsStore.h"
#include "RuruvavOzed/Engine/AudioDevices.h"
#include "RuruvavOzed/Engine/Latency.h"
#include "RuruvavOzed/Engine/SupportFile.h"
#include "RuruvavOzed/Song/AtomicFile.h"
#include "RuruvavOzed/Song/QueuedFiles.h"
#include "RuruvavOzed/Song/SampleFile.h"
#include "RuruvavOzed/Song/TempoGrid.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QProcessEnvironment>
#include <QTimer>
#include <QWindow>

#include <algorithm>
#include <cstdlib>

namespace OxbaneStudio {

using namespace RuruvavOzed;

namespace {

// Reads the application's key-downs before any window does; a key the controller uses is consumed.
class KeyMonitor : public QObject {
public:
    explicit KeyMonitor(AppModel* model) : QObject(model), model_(model) {}

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Each key reaches the filter once per object on its way; look at it where it starts: the window.
        if (event->type() == QEvent::KeyPress && watched->isWindowType() && model_)
            return model_->handleKey(KeyPress::from(*static_cast<QKeyEvent*>(event)));
        return false;
    }

private:
    QPointer<AppModel> model_;
};

// "+3", "-2", "12": an optional sign and decimal digits, nothing else.
std::optional<long long> decimalInteger(const QString& text)
{
    if (text.isEmpty())
        return std::nullopt;
    int start = text[0] == '+' || text[0] == '-' ? 1 : 0;
    if (start == text.size())
        return std::nullopt;
    for (int i = start; i < text.size(); ++i)
        if (text[i] < '0' || text[i] > '9')
            return std::nullopt;
    bool ok = false;
    const long long value = text.toLongLong(&ok);
    return ok ? std::optional<long long>(value) : std::nullopt;
}

} // namespace

AppModel::Launch AppModel::Launch::fromProcess()
{
    Launch launch;
    const QStringList arguments = QCoreApplication::arguments();
    launch.arguments = arguments.mid(1);
    const QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const QString& key : environment.keys())
        launch.environment[key] = environment.value(key);
    launch.clock = StudioClock::system();
    return launch;
}

AppModel::AppModel(Launch launch, QObject* parent)
    : QObject(parent),
      live(new LiveState(this)),
      tuner(new TunerModel(launch.clock ? launch.clock : StudioClock::system(), this)),
      takeLimit_(launch.takeLimit),
      clock_(launch.clock ? launch.clock : StudioClock::system())
{
    takeFiles_.setMaxThreadCount(1);
    // Found here, on the application's thread, not by the first render on the render pool.
    RuruvavOzed::SampleFile::placeScratchFolder();
    startUp(launch);
}


void AppModel::startUp(const Launch& launch)
{
    // 1. Stored state that comes from outside, without what writes killed halfway left beside it.
    history.limit = historyLimit;
    SupportFile::removeLeftovers();
    memory = InputMemory::load(Latency::storeURL().parent_path() / "inputs.json");
    deviceState_.storedLatencies = Latency::loadAllMeasured();
    Platform::Settings::SettingsStore& settings = Platform::Settings::SettingsStore::shared();
    // The sweep must not take the settings' own write in flight for a leftover: there is none at the
    // studio's start (the settings were only read), but a controller made again in the same process
    // may find one.
    settings.flush();
    const QFileInfo settingsFile(settings.fileName());
    AtomicFile::removeLeftovers(settingsFile.absolutePath().toStdString(), {settingsFile.fileName().toStdString()},
                                AtomicFile::Temporaries::qt);
    // By their bytes: a song folder whose name is not UTF-8 opens from the list as it was opened.
    for (const QByteArray& path : Platform::Settings::PathSetting::paths(settings.value("recentSongs")))
        recents.push_back(path.toStdString());
    // A settings file that could not be read or written is said where the studio says what went
    // wrong; the settings themselves stay as set, and go to the file with the next write that works.
    if (!settings.problem().isEmpty())
        setMessage(settings.problem().toStdString());
    connect(&settings, &Platform::Settings::SettingsStore::problemChanged, this,
            [this, shown = settings.problem().toStdString()]() mutable {
                const std::string problem = Platform::Settings::SettingsStore::shared().problem().toStdString();
                if (!problem.empty())
                    setMessage(problem);
                else if (message == shown)
                    setMessage({});
                shown = problem;
            });

    // 2. The devices that can play, and the one used last: its file is read now, before the window
    // shows, and not again on the window's thread (the Interface screen describes that one).
    for (AudioDeviceInfo& info : AudioDevices::all())
        if (info.outputChannels() > 0)
            devices.push_back(std::move(info));
    lastUsed_.uid();

    // 3. The tick.
    if (launch.tickTimer) {
        auto* timer = new QTimer(this);
        timer->setTimerType(Qt::PreciseTimer);
        timer->setInterval(int(tickInterval * 1000));
        connect(timer, &QTimer::timeout, this, &AppModel::onTick);
        timer->start();
    }

    // 4, 5. Keys and quitting.
    if (launch.monitors)
        installMonitors();

    // 6. The device list.
    watchDevices();

    // 7. Microphone access: there is no permission on Linux, but the states stay scriptable.
    switch (launch.microphone) {
    case MicrophoneAccess::authorized: break;
    case MicrophoneAccess::denied:
    case MicrophoneAccess::restricted: micDenied = true; break;
    case MicrophoneAccess::notDetermined:
        if (launch.requestMicrophone) {
            QPointer<AppModel> self(this);
            launch.requestMicrophone([self](bool granted) {
                QMetaObject::invokeMethod(
                    qApp ? static_cast<QObject*>(qApp) : self.data(),
                    [self, granted] {
                        if (!self)
                            return;
                        self->publish(&AppModel::micDenied, !granted);
                        if (granted && self->doc)
                            self->openDevice();
                    },
                    Qt::QueuedConnection);
            });
        }
        break;
    }

    // 8. A song folder on the command line.
    const QString suffix = QStringLiteral(".") + QString::fromUtf8(SongDocument::folderExtension.data(),
                                                                   int(SongDocument::folderExtension.size()));
    for (const QString& argument : launch.arguments) {
        if (!argument.endsWith(suffix, Qt::CaseSensitive))
            continue;
        const std::filesystem::path folder = std::filesystem::absolute(argument.toStdString()).lexically_normal();
        std::error_code error;
        if (std::filesystem::exists(folder / "song.json", error)) {
            openSong(folder);
        } else {
            try {
                const std::string name = folder.filename().replace_extension().string();
                load(createSong(folder, name), true);
            } catch (const std::exception&) {
                // Nothing to report: the studio starts on the songs section.
            }
        }
        break;
    }

    // 9. The first section.
    const auto env = [&](const char* name) -> std::optional<QString> {
        const auto it = launch.environment.find(QString::fromLatin1(name));
        return it == launch.environment.end() ? std::nullopt : std::optional<QString>(it->second);
    };
    if (const auto raw = env("OXBANE_STUDIO_SECTION"))
        if (const auto chosen = studioSection(raw->toStdString()))
            setSection(*chosen);

    // 10. The playhead's bar.
    if (const auto raw = env("OXBANE_STUDIO_PLAYHEAD"))
        if (const auto bar = decimalInteger(*raw); bar && *bar > 0 && doc)
            seek(grid().barStart(*bar - 1), true);
}

void AppModel::installMonitors()
{
    if (!qApp)
        return;
    qApp->installEventFilter(new KeyMonitor(this));
    connect(qApp, &QCoreApplication::aboutToQuit, this, &AppModel::terminate);
}

void AppModel::terminate()
{
    // A song being read for a click opens no more, nor does a reopen waiting for a closing song.
    ++songOpening_.asked;
    stop();
    // Nothing that waited for the takes starts now.
    recording_.afterTakes.clear();
    // A take still being finished joins the song the quit saves: the quit waits for its files, within
    // a bound, as it waits for the writes below. One not finished by then keeps what reached its
    // files, and the song's files are not swept.
    const auto takesDeadline = std::chrono::steady_clock::now() + QuitPlan::takeLimit;
    // They are finished one after another, in the order stopped, whichever song they were recorded into.
    for (;;) {
        std::optional<std::uint64_t> first;
        for (const SongOwner* owner : songs_.all())
            if (!owner->finishing.empty() && (!first || owner->finishing.front().id < *first))
                first = owner->finishing.front().id;
        if (!first)
            break;
        const auto [owner, at] = songs_.finishingOf(*first);
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(takesDeadline - std::chrono::steady_clock::now());
        if (!owner->finishing[at].stopped->finishedWithin(std::max(left, std::chrono::milliseconds(0))))
            break;
        takesFinished(*first);
    }
    // A long job running now ends the way its Stop button ends it: nothing half-made is left and the
    // song is saved as it was, within moments instead of when the job would have finished. One that
    // does not end in time may still be writing into the song's folder: its files are not swept.
    const bool ended = stopBusyAndWait(QuitPlan::jobLimit);
    // The renders of boards are heard, never kept: the process's end does not wait for them either.
    for (const auto& [track, cancel] : renderCancels)
        cancel->cancel();
    // Nor are they swept while the song's last write is still on its way: the sweep needs song.json to
    // hold the song, and the quit cannot wait for that write's disk (its own sweep would write the song
    // a second time beside it).
    saveNow(ended && !takesFinishing() && !(songs_.open && songs_.open->writing()));
    // A server that stopped answering would hold the close for ever: the quit goes on without it.
    closeDevice();
    engine.settleDevice(QuitPlan::deviceLimit);
    // What is unsaved goes into place last, every file's write started before any is waited for
    // (QuitPlan says the order and what each may spend). The interface opened at the start is among
    // them: a quit straight after keeps it.
    QuitPlan plan;
    if (songs_.open)
        plan.openSong(*songs_.open);
    for (const auto& closed : songs_.closing)
        if (!closed->ended())
            plan.closingSong(*closed);
    plan.exports(Platform::Files::ExportWrites::shared());
    if (studioWrites_.inputs)
        plan.studioFile(*studioWrites_.inputs);
    if (studioWrites_.latency)
        plan.studioFile(*studioWrites_.latency);
    plan.lastUsedDevice(lastUsed_);
    plan.studioFiles(RuruvavOzed::QueuedFiles::shared());
    plan.settings(Platform::Settings::SettingsStore::shared());
    plan.run();
}

StudioSection AppModel::shownSection() const
{
    return !doc && needsSong(section) ? StudioSection::songs : section;
}

TempoGrid AppModel::grid() const
{
    if (!doc)
        return TempoGrid{120, 4, 4, 48000};
    return doc->song.grid();
}

std::int64_t AppModel::timelineEnd() const { return grid().barStart(timelineBars); }

bool AppModel::textEditing() const
{
    return window.textEditing && window.textEditing();
}

void AppModel::releaseFocus()
{
    if (window.releaseFocus)
        window.releaseFocus();
}

} // namespace OxbaneStudio

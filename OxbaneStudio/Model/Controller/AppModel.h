#pragma once
// The studio controller: one object for the life of the process. It owns the open song, the
// engine owner, the tuner, the take cache and the undo history; it runs the 30 Hz tick and the key
// monitor, and turns menu commands, keys and screen actions into changes of the song that reach the
// engine and the disk. Main thread only.
//
// Operations are grouped by topic in the AppModel*.cpp files beside this one. Views read the
// public state below and listen to `changed()`; the meters and playhead live in `live`.

#include "OxbaneStudio/Model/Controller/ChunkSelection.h"
#include "OxbaneStudio/Model/Controller/TrackRenders.h"
#include "OxbaneStudio/Model/Controller/DeviceState.h"
#include "OxbaneStudio/Model/Controller/EditHistory.h"
#include "OxbaneStudio/Model/Controller/KeyPress.h"
#include "OxbaneStudio/Model/Controller/LiveState.h"
#include "OxbaneStudio/Model/Controller/PendingWork.h"
#include "OxbaneStudio/Model/Controller/RecordingState.h"
#include "OxbaneStudio/Model/Controller/SongLock.h"
#include "OxbaneStudio/Model/Controller/SongOpening.h"
#include "OxbaneStudio/Model/Controller/SongOwner.h"
#include "OxbaneStudio/Model/Controller/SongOwners.h"
#include "OxbaneStudio/Model/Controller/SongRead.h"
#include "OxbaneStudio/Model/Controller/StudioClock.h"
#include "OxbaneStudio/Model/Controller/StudioSection.h"
#include "OxbaneStudio/Model/Controller/StudioWrites.h"
#include "OxbaneStudio/Model/Controller/TunerModel.h"
#include "RuruvavOzed/Boards/Board.h"
#include "RuruvavOzed/Boards/RenderCancel.h"
#include "RuruvavOzed/Boards/RenderTickets.h"
#include "RuruvavOzed/Engine/AudioDeviceInfo.h"
#include "RuruvavOzed/Engine/AudioDevices.h"
#include "RuruvavOzed/Engine/AudioEngine.h"
#include "RuruvavOzed/Engine/InputActivity.h"
#include "RuruvavOzed/Engine/InputKind.h"
#include "RuruvavOzed/Engine/InputMemory.h"
#include "RuruvavOzed/Engine/Latency.h"
#include "RuruvavOzed/Export/ExportOptions.h"
#include "RuruvavOzed/Export/ExportResult.h"
#include "RuruvavOzed/Export/LoudnessTarget.h"
#include "RuruvavOzed/Song/HeldSamples.h"
#include "RuruvavOzed/Song/QueuedWrites.h"
#include "RuruvavOzed/Song/Render.h"
#include "RuruvavOzed/Song/Rides.h"
#include "RuruvavOzed/Song/Segment.h"
#include "RuruvavOzed/Song/TrackRole.h"
#include "RuruvavOzed/Sources/SourcePreset.h"
#include "RuruvavOzed/Song/SongDocument.h"
#include "RuruvavOzed/Song/TakeCache.h"
#include "RuruvavOzed/Song/TrackLayout.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <QThreadPool>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <mutex>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace OxbaneStudio {

class EffectsRack;

class AppModel : public QObject {
    Q_OBJECT
public:
    enum class MicrophoneAccess { authorized, notDetermined, denied, restricted };
    // How a recording's start ended once its take files were on their way.
    enum class RecordStart { recording, failed, stopped };

    struct SavePanel {
        QString title, prompt, nameLabel, suggestedName;
    };
    struct OpenPanel {
        QString title, message;
        // Where the panel starts: empty for the window's own choice.
        std::filesystem::path startIn{};
    };
    // A modal question with two buttons; the answer is true for the first one.
    struct Alert {
        QString title, text, firstButton, secondButton;
    };

    using WetKey = OxbaneStudio::WetKey;
    using WetRender = OxbaneStudio::WetRender;
    using DryRender = OxbaneStudio::DryRender;

    // What the start-up reads from outside the controller. `fromProcess` is the running studio's;
    // tests build their own.
    struct Launch {
        QStringList arguments;                 // after the program path
        std::map<QString, QString> environment;
        std::shared_ptr<StudioClock> clock;
        bool tickTimer = true;                 // the 1/30 s timer (tests call onTick themselves)
        bool monitors = true;                  // key monitor and termination observer
        MicrophoneAccess microphone = MicrophoneAccess::authorized; // Linux: granted
        std::function<void(std::function<void(bool granted)>)> requestMicrophone;
        // Where a take ends at the latest, in samples, instead of the longest a song lasts: a
        // recording stops there and an import is cut there (tests reach it in a second instead of
        // 12 hours).
        std::optional<std::int64_t> takeLimit;

        static Launch fromProcess();
    };

    // The platform's windows as the controller needs them; the application entry fills them in.
    struct Window {
        std::function<std::optional<std::filesystem::path>(const SavePanel&)> savePanel;
        std::function<std::optional<std::filesystem::path>(const OpenPanel&)> openPanel;
        std::function<std::vector<std::filesystem::path>(const OpenPanel&)> openFilesPanel; // audio to import
        std::function<bool(const Alert&)> alert;   // unset: every question is answered "Cancel"
        std::function<QString()> keyWindowTitle;   // default: the focused window's title
        std::function<bool()> textEditing;         // a text field holds the keyboard; unset: none does
        std::function<bool(const KeyPress&)> controlTakes; // the control Tab reached acts on the key; unset: none does
        std::function<bool(bool redo)> textUndo;   // default: the focused text field's own undo
        std::function<void()> releaseFocus;        // no text field keeps the keyboard focus
    };

    static constexpr const char* mainWindowTitle = "Oxbane Studio";
    static constexpr double tickInterval = 1.0 / 30;
    static constexpr double saveDelay = 0.8;
    static constexpr int historyLimit = 100;
    static constexpr int maxRecents = 8;

    explicit AppModel(Launch launch = Launch::fromProcess(), QObject* parent = nullptr);
    ~AppModel() override;

    Window window;

    // ----- published state (announced by `changed()`)
    std::optional<RuruvavOzed::SongDocument> doc;
    std::vector<RuruvavOzed::AudioDeviceInfo> devices;
    std::optional<RuruvavOzed::AudioDeviceInfo> device;
    std::optional<std::string> deviceError;
    // What the song's interface is waiting for while its open runs off the window's thread (a JACK
    // server that is busy or stopped answers late, or never): "Waiting for JACK…".
    std::optional<std::string> deviceWaiting;
    // A JACK server that stopped answering (stopped or hung): "JACK is not answering.", while the
    // open interface's cycles stopped coming, or while a scan has waited for the server to take it in.
    std::optional<std::string> deviceSilent;
    // The name of the interface (or server) deviceSilent is about.
    std::optional<std::string> silentDevice;
    bool isPlaying = false;
    bool isRecording = false;
    std::optional<std::int64_t> recordStart;
    std::vector<RuruvavOzed::Render::Overview> overviews = std::vector<RuruvavOzed::Render::Overview>(16);
    int timelineBars = 32;
    double laneGutter = 0;
    std::string message;
    std::optional<std::string> busy;
    std::optional<double> busyProgress; // 0...1, only while a job that can be stopped runs
    bool exportSheet = false;
    std::optional<std::filesystem::path> freshExport;
    std::optional<int> measured;
    int reported = 0;
    int xruns = 0;
    bool micDenied = false;
    StudioSection section = StudioSection::songs;
    std::optional<std::int64_t> lastTouched;
    std::optional<ChunkSelection> selectedChunk;
    EditHistory<RuruvavOzed::Song> history;
    std::set<std::int64_t> liveInputs;
    std::set<std::int64_t> seenInputs;
    std::vector<std::int64_t> offeredInputs;
    std::vector<RuruvavOzed::InputKind> inputKinds;
    std::set<std::int64_t> rendering;

    // ----- the controller's own state
    std::vector<RuruvavOzed::Board> myBoards;
    RuruvavOzed::RenderTickets tickets;
    std::map<int, std::shared_ptr<RuruvavOzed::RenderCancel>> renderCancels;
    std::map<int, WetRender> wetCache;
    // Each track's newest dry render in a scratch file: the next edit of the track renders only
    // where it changed the track, over it.
    std::map<int, DryRender> dryRenders;
    // What each track plays, shared with the engine (one copy of a long take, not one each): a
    // mapped scratch file, whether the track is heard as recorded or through its board, so that a
    // long song's tracks stay out of the process's memory; read straight from its takes when no
    // scratch file can be made, and in memory only for a track without audio.
    std::map<int, RuruvavOzed::AudioEngine::TrackAudio> heard;
    std::map<int, RuruvavOzed::AudioEngine::TrackFile> heardFiles;
    struct PendingAudio {
        RuruvavOzed::AudioEngine::TrackAudio heap;
        RuruvavOzed::AudioEngine::TrackFile file;
    };
    std::map<int, PendingAudio> pendingSwap;
    std::set<int> staleBoardTracks;
    // Whether the installed effects are listed (no scan of them is under way), and the tracks whose
    // board named a plug-in the list lacked: rendered again when a scan ends.
    bool effectsListed = true;
    std::set<int> lackingPlugIns;
    RuruvavOzed::InputActivity activity{0.001f, 3};
    RuruvavOzed::InputMemory memory;
    bool memoryDirty = false;
    std::set<std::int64_t> dismissedInputs;
    std::optional<int> autoRowsAtTick;
    struct FloorMeasurement {
        int until = 0;
        std::vector<float> peaks;
    };
    std::optional<FloorMeasurement> floorMeasurement;
    std::vector<std::string> recents; // published
    bool listening = false;           // published
    using PendingTake = SongOwner::PendingTake;
    std::vector<PendingTake> pending;
    std::vector<double> taps;
    int tick = 0;
    bool scrubbing = false;
    std::optional<std::int64_t> ridePass;

    LiveState* const live;
    RuruvavOzed::AudioEngine engine;
    TunerModel* const tuner;
    // The takes' not-number counts, kept between mixes; the mix's workers use it one at a time,
    // and a new song gets a new one (a worker of the old song keeps its own to the end).
    struct TakeCounts {
        std::mutex lock;
        RuruvavOzed::TakeCache cache;
    };
    std::shared_ptr<TakeCounts> cache = std::make_shared<TakeCounts>();
    // Warnings said once a song: a take that could not be read, no room for scratch files.
    std::set<std::string> saidOnce_;
    void sayOnce(const std::vector<std::string>& sentences);

    // ----- derived values
    StudioSection shownSection() const;
    std::int64_t timelineEnd() const;
    RuruvavOzed::TempoGrid grid() const; // the open song's, else 120 BPM 4/4 at 48 kHz

    // Stores a published value and tells observers, when it differs.
    template <class T>
    void publish(T AppModel::*field, T value)
    {
        if (this->*field == value)
            return;
        this->*field = std::move(value);
        emit changed();
    }
    void setSection(StudioSection value) { publish(&AppModel::section, value); }
    // The long job's title; none when it ends, which also ends its progress and its stop.
    void setBusy(std::optional<std::string> value);
    void setMessage(std::string value) { publish(&AppModel::message, std::move(value)); }
    // Said when a recording reaches the longest a song lasts and stops there.
    static const std::string recordingStoppedAtTheLimit;

    // ----- start-up and shut-down
    // What quitting runs, in the order and within the limits QuitPlan.h gives: stop (a long job too,
    // as its Stop does), save, and only after a good save the orphan sweep; the device closes; then
    // the last writes.
    void terminate();
    // Waits until every file write given so far has landed (tests that read the files).
    void waitForWrites();

    // ----- tick and keys
    void onTick();
    bool handleKey(const KeyPress& key);

    // The interface opened last, in this run or one before (read at the start).
    std::optional<std::string> lastUsedDevice() const { return lastUsed_.uid(); }

    // ----- song documents
    void newSong();
    void openSong();
    // Opens the song of `folder`, read on this thread: the launch's, before the window shows.
    void openSong(const std::filesystem::path& folder);
    using OpenAsked = OxbaneStudio::OpenAsked;
    // The same as a click asks for it: the song is read on a worker, the studio showing what it
    // showed until then, and opened once read, unless another song was opened or made meanwhile.
    // Asked again for the song it is opening, it does nothing (a second click opens nothing more).
    void beginOpenSong(const std::filesystem::path& folder, OpenAsked asked = OpenAsked::recentRow);
    // Whether a song asked for by beginOpenSong is being read.
    bool isOpeningSong() const { return songOpening_.reading > 0; }
    // The folder of the song beginOpenSong is opening (being read, or waiting for its own close here).
    std::optional<std::filesystem::path> openingSong() const;
    // Where the song openingSong() names was asked for.
    OpenAsked openingAsked() const { return songOpening_.where; }
    // A new song's folders and document, its song.json left to the save that loading it makes.
    // Refuses a folder that already holds a song.json. Throws RuruvavOzed::SongFileError.
    RuruvavOzed::SongDocument createSong(const std::filesystem::path& folder, const std::string& name);
    // `lock` is the lock on the song the caller took, or tried to take (it may hold nothing); without
    // one the song's first write takes it. `written` is song.json as the caller read it, for a song
    // opened from its file, and `seen` the file it read.
    void load(RuruvavOzed::SongDocument document, bool isNew, std::optional<SongLock> lock = std::nullopt,
              std::optional<std::string> written = {}, std::optional<RuruvavOzed::FileIdentity> seen = {});
    void closeSong();

    struct SongBinding {
        AppModel* model;
        RuruvavOzed::Song get() const;
        void set(RuruvavOzed::Song value) const;
        // Reads, changes and writes back: what a control bound to one field does.
        void edit(const std::function<void(RuruvavOzed::Song&)>& change) const
        {
            RuruvavOzed::Song song = get();
            change(song);
            set(std::move(song));
        }
    };
    SongBinding songBinding() { return {this}; }

    void songChanged();
    // Hands song.json's write of the song as it stands (and inputs.json's) to the song's queue of
    // writes, unless the file holds it already; what fails is said when the queue tells it. With
    // `sweep`, the song's WAV files no take names go to the trash once that write has landed.
    void saveNow(bool sweep = false);
    void resyncTracks();
    void pushParams();
    void updateTimeline();

    // ----- undo
    void remember(const std::string& label);
    void rememberEdit(const std::string& label) { remember(label); }
    void undo();
    void redo();

    // ----- transport
    void play();
    // Stops the transport at once; a recording's take files are finished off the window's thread
    // and join the song when they are (see takesFinishing).
    void stop();
    void record();
    // Whether a stopped recording's take files are still being finished, their takes not yet in the song.
    bool takesFinishing() const;
    void seek(std::int64_t to, bool snap);
    void scrub(std::int64_t to);
    void nudge(int bars);

    void tap();
    // The armed tracks to record, arming one when none is (none when recording cannot go ahead).
    std::optional<std::vector<RuruvavOzed::Track>> armedForRecording();

    // ----- audio devices, latency and the tuner
    void watchDevices();
    void devicesChanged();
    // `devices` from the platform's list as it stands, without probing the hardware.
    void readDevices();
    void refreshDevices();
    // Opens the song's interface; `then` runs once the outcome is in (at once where nothing can
    // keep the open waiting), while the song is still the one open and no newer open was asked for.
    void openDevice(std::function<void()> then = {});
    void selectDevice(const std::string& uid);
    void setSampleRate(std::int64_t rate);
    void setBufferFrames(std::int64_t frames);
    int compensation() const;
    void showTuner();
    void hideTuner();
    void measureLatency();

    // ----- board renders and prints
    void rebuild(const std::vector<std::int64_t>& tracks);
    // The tracks' boards changed by an edit that goes on (a point dragged, a key held down): they
    // render once, when the edits settle, as a knob's turns do, not once for each step.
    void rebuildWhenSettled(const std::vector<std::int64_t>& tracks);
    void forgetRenders();
    void boardsChanged(const std::vector<RuruvavOzed::Board>& boards);
    // Follows the effects host's scans of the installed effects: a song opened while the plug-ins
    // are being listed may name one the list does not hold yet. Such a track plays as recorded,
    // nothing said, and each track whose board lacked a plug-in is rendered again once a scan
    // ends; only a plug-in the finished list lacks is said to be not installed.
    void followEffectScans(EffectsRack& rack);
    void setBoard(std::int64_t track, const std::optional<RuruvavOzed::Board>& board);
    void printThroughBoard(std::int64_t track);
    // What the track's EQ hears: its dry audio through its board without the board's last EQ,
    // rendered on a worker into a scratch file (in memory where none can be made).
    void preEQAudio(std::int64_t track, std::function<void(RuruvavOzed::HeldSamples)> done);
    std::vector<float> dryAudio(std::int64_t track);
    // The track's dry render as it already has it, when that is the song as it now is: what it
    // plays without a sounding board, or what its board's print was made from; else null.
    RuruvavOzed::AudioEngine::TrackFile currentDry(std::int64_t track) const;
    std::vector<RuruvavOzed::Track> boardedTracks() const;
    // What the track plays from now on, with its overview (`peaks`, made where the audio was; for a
    // file, none keeps the overview shown: a window's patch).
    void hand(std::int64_t track, std::vector<float> audio, const RuruvavOzed::Render::Overview* peaks = nullptr);
    void handFile(std::int64_t track, RuruvavOzed::AudioEngine::TrackFile file, const RuruvavOzed::Render::Overview* peaks);
    void trySwap(std::int64_t track);
    void scheduleBoardRender();

    // ----- input rows and track sources
    std::vector<std::int64_t> detectedInputs() const;
    std::int64_t freeInput() const;
    std::string inputTitle(std::int64_t input) const;
    void followLiveInputs();
    void setRowsFromLiveInputs();
    void addTrack();
    void addRow(std::int64_t input, bool arm);
    void dismissOffer(std::int64_t input);
    void arm(std::int64_t track, bool additive);
    void setInput(std::int64_t track, std::int64_t input);
    void setSource(std::int64_t track, const RuruvavOzed::SourcePreset& preset);
    void setRole(std::int64_t track, std::optional<RuruvavOzed::TrackRole> role);
    void setIcon(std::int64_t track, const std::string& icon);
    // Stores the track's name and icon for its input on the open interface.
    void rememberInput(std::int64_t track);
    void applyMemory(std::int64_t track);
    void measureEmptyInputs();
    void forgetMeasuredFloor();

    // ----- take editing
    void touch(std::int64_t track);
    void selectChunk(std::int64_t track, std::int64_t at);
    void splitAtPlayhead(std::optional<std::int64_t> track = std::nullopt);
    void deleteChunk(std::int64_t track, const QUuid& take);
    void deleteLastTake();
    void deleteTakes(std::int64_t onTrack);
    void removeTrack(std::int64_t track);

    // ----- mix edits, rides and mastering
    using MixAudio = OxbaneStudio::MixAudio;
    // The master's or the drum bus's settings as the mixer's strips read and write them.
    struct MasterBinding {
        AppModel* model;
        bool drums;
        RuruvavOzed::Master get() const;
        void set(RuruvavOzed::Master value) const;
    };
    MasterBinding masterBinding() { return {this, false}; }
    MasterBinding drumBusBinding() { return {this, true}; }
    void setMaster(RuruvavOzed::Master value) { masterBinding().set(std::move(value)); }
    void setDrumBus(RuruvavOzed::Master value) { drumBusBinding().set(std::move(value)); }
    // Changes one track through the song binding; no undo step of its own.
    void editTrack(std::int64_t track, const std::function<void(RuruvavOzed::Track&)>& change);
    void setRide(std::int64_t track, RuruvavOzed::RideParam param, RuruvavOzed::RidePoints points, bool remember);
    void writeRide(std::int64_t track, double faderValue);
    void setRidesOn(bool on);
    // The song's mix as it is now, handed to `done` on the main thread (only while the controller
    // lives). What the tracks play is shared; a track not rendered yet, or whose new render is on
    // its way, is rendered on a worker, where the takes' not-number samples are counted too, so
    // that the window's thread reads no take file for a mix.
    void mixAudio(std::function<void(std::optional<MixAudio>)> done);
    // `done` gets the mix once the running board renders are in, or after `limit` seconds.
    void settledMixAudio(double limit, std::function<void(std::optional<MixAudio>)> done);
    void matchMaster();
    // The match's passes over a gathered mix, on a worker; the long job `cancel` stops.
    void matchGathered(MixAudio mix, RuruvavOzed::LoudnessTarget target, std::function<void(double)> progress,
                       std::shared_ptr<RuruvavOzed::RenderCancel> cancel);

    // ----- import and export
    void importAudio();
    void importFiles(const std::vector<std::filesystem::path>& files);
    // The order files are imported in: by file name, code point by code point, ties kept.
    static std::vector<std::filesystem::path> importOrder(std::vector<std::filesystem::path> files);
    void beginExport();

    // ----- export (AppModelExport.cpp)
    // Writes the open song's package in the background (busy "Exporting…"), then reports it,
    // takes the matched master gain and shows the new package on the Exports screen.
    void exportPackage(const RuruvavOzed::ExportOptions& options);
    // Asks the running export, print, import or master match to stop; it ends with its "stopped"
    // message and leaves nothing behind. Nothing happens when no job that can be stopped runs.
    void stopBusy();
    // stopBusy, then waits at most `limit` for the job to end and takes in its end, as the event
    // loop would have: what its Stop cleans up is gone on return (but the files of an import that had
    // ended before the stop, which go on the take files' thread). False when it still ran then.
    bool stopBusyAndWait(std::chrono::milliseconds limit);

signals:
    void changed();
    // A track's audio went to the engine: a patched window while a render runs, or the whole render.
    void heardChanged(std::int64_t track);
    // A start pressed with record ended: the engine records, it failed (`message`: the line the
    // window shows) or a stop gave it up before its take files were there.
    void recordStartEnded(OxbaneStudio::AppModel::RecordStart how, const std::string& message);

private:
    // Starts a long job that shows its progress and can be stopped: the flag the job reads and
    // the reporter it calls, on any thread, with the fraction done.
    std::shared_ptr<RuruvavOzed::RenderCancel> beginStoppable(std::string title);
    std::function<void(double)> busyReporter();
    std::shared_ptr<RuruvavOzed::RenderCancel> busyCancel_;
    // The thread the long jobs that can be stopped run on, one at a time: quitting waits for this one
    // job, not for every render on the global pool.
    QThreadPool busyJobs_;
    // The thread a recording's take files and the round trip's recording are created on, one start
    // at a time: the window shows the start at once and the engine arms it once they are there. The
    // files of an import stopped after it had ended are removed here too.
    QThreadPool takeFiles_;
    void takesMade(std::uint64_t start, std::int64_t preRoll, std::int64_t punch,
                   std::shared_ptr<RuruvavOzed::AudioEngine::Takes> takes, const std::string& error);
    void recordFailed(const std::string& why);
    // The round trip's measurement once its recording's file is there (none: it could not be made).
    void measureWith(std::int32_t output, std::shared_ptr<RuruvavOzed::Latency::Prepared> prepared);
    // Closes and removes take files no recording armed, on the take files' thread.
    void discardTakes(std::shared_ptr<RuruvavOzed::AudioEngine::Takes> takes);
    using TakesFinishing = SongOwner::TakesFinishing;
    // stop, with `lead` said before what the stop says of the take.
    void stopWith(const std::string& lead);
    // The takes of a finish once its files are finished (on the window's thread).
    void takesFinished(std::uint64_t finish);
    // `owner`: the song recorded into, open or closed since.
    void joinTakes(SongOwner& owner, TakesFinishing& finishing, const std::vector<RuruvavOzed::RecordedFile>& files);
    // What reads the song's takes (undo, export, print, match) right after a Stop runs again once
    // the takes being finished are in, if the song is still open: true when it waits for that.
    bool whenTakesIn(std::function<void()> action);

    void startUp(const Launch& launch);
    void installMonitors();
    void apply(RuruvavOzed::Song snapshot);
    void step(bool redo);
    void writeRecents();
    // Says that `folder` holds no song and takes it off the recent list.
    void notASongFolder(const std::filesystem::path& folder);
    // beginOpenSong's read on a worker, again once the song's owner here has ended.
    void readElsewhere(const std::filesystem::path& folder, std::uint64_t asked);
    void opened(const std::filesystem::path& folder, SongRead read);
    std::vector<std::int64_t> trackIDs() const; // the open song's, in song order
    void readInputs(const std::vector<float>& peaks);
    void tickSong(const std::vector<float>& peaks);
    void tickMixMeters();
    // The memory locks the engine was refused, said once each on the message line.
    void sayLockRefusals();
    std::vector<float> inputPeaks(const std::optional<RuruvavOzed::AudioDeviceInfo>& of);
    bool textEditing() const;
    void releaseFocus();
    // `folder`: the song the package was made from; the matched gain goes only into that song.
    void exportFinished(const std::optional<RuruvavOzed::ExportResult>& result, const std::string& failure,
                        const std::filesystem::path& folder);

    void renderThroughBoard(std::int64_t track, const RuruvavOzed::Board& board, RuruvavOzed::AudioEngine::TrackFile dry,
                            RuruvavOzed::Render::Overview dryPeaks, WetKey key, int ticket);
    // A track's dry render, off the window's thread however short the track; it lands only while
    // `ticket` is the track's newest, then goes on as dryRendered.
    void renderDryInBackground(std::int64_t track, std::optional<RuruvavOzed::Board> board, WetKey wet, int ticket,
                               std::int64_t length);
    // Hands the dry render to the engine and, for a sounding board, starts its print; without a
    // file the track plays from memory as recorded.
    void dryRendered(std::int64_t track, const std::optional<RuruvavOzed::Board>& board, WetKey wet, int ticket,
                     DryRender dry);
    bool openOne(const RuruvavOzed::AudioDeviceInfo& target, double sampleRate, std::int64_t bufferFrames);
    // The state an open device brings: the inputs it has, its reported round trip and the one
    // measured earlier (this session's, else latency.json's as the start read it).
    // `chosen`: the interface is the one the song or the user named, kept for the next start.
    void takeOpened(bool chosen);
    // Whether opening or closing the interface may wait for a server, and so runs off the window's thread.
    bool deviceMayWait() const;
    // Each tick: whether a server stopped answering, or answers again (deviceSilent).
    void followServer();
    void backToTheSongsDevice();
    // The message line says `news`; a take finishing meanwhile still says its own over it.
    void sayBeforeTakesNews(std::string news);
    // What the recording under way got nothing of while its server did not answer, as the stop says
    // it; empty when it lost nothing. Counts it as told.
    std::string silenceOfTheTake();
    static constexpr std::chrono::milliseconds serverQuiet{1000};
    // Closes the song's interface, off the window's thread where that may wait.
    void closeDevice();
    // The tuner's interface opened off the window's thread, where that may wait.
    void openTunerElsewhere(const RuruvavOzed::AudioDeviceInfo& target, double rate);
    // Points the tap at the tuner's input on the open interface.
    void tapTuner();
    std::string unrecordedWarning() const;
    // Where a take of the open song ends at the latest (a recording stops, an import is cut): the
    // longest a song lasts.
    std::int64_t takeLimit() const;
    void trashTakes(std::int64_t onTrack);
    std::string unusedTakeName(std::string name) const;
    // Whether a file of that name is in the song's audio folder `audio` (any thread: it waits on the disk).
    static bool takeFileExists(const std::filesystem::path& audio, const std::string& name);
    void cancelFloorMeasurement();

    RuruvavOzed::AudioDevices::LastUsed lastUsed_;
    DeviceState deviceState_;
    RecordingState recording_;
    SongOpening songOpening_;
    struct DeviceListener;
    DeviceListener* deviceListener_ = nullptr;
    PendingWork pendingWork_;
    void settle(double until, std::function<void(std::optional<MixAudio>)> done);
    std::optional<std::int64_t> takeLimit_; // the launch's, for tests
    std::shared_ptr<StudioClock> clock_;
    // The open song's owner (its lock, writes and takes being finished), and those of songs closed
    // whose last writes or takes are still on their way.
    SongOwners songs_;
    std::unique_ptr<SongOwner> ownSong(const std::filesystem::path& folder, std::optional<SongLock> lock);
    // The open song's owner; one is made for a song put in `doc` without a load (tests do).
    SongOwner& songOwner();
    void songWritten(const SongOwner::Outcome& outcome);
    StudioWrites studioWrites_;
    // inputs.json as `memory` holds it now, written behind the writes of it on their way.
    void writeInputs();
    // The rides last handed to each engine slot, and the slots handed any since the song opened.
    std::map<int, std::optional<RuruvavOzed::Rides>> pushedRides_;
    std::set<int> pushedRidesKnown_;
};

} // namespace OxbaneStudio

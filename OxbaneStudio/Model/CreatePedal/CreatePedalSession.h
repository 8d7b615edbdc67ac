#pragma once
// The controller behind the Create-pedal window: one capture of a hardware pedal, walked through
// naming, wiring, calibration, the dry take, the grid, the truth set and the result. It owns an
// engine of its own, separate from the studio's, and runs one job at a time on the main thread.
//
// The capture headers come before any Qt header: CaptureRun has a member that Qt's keyword macros
// would rewrite.

#include "OxbaneStudio/Model/Controller/Workers.h"
#include "OxbaneStudio/Model/CreatePedal/CaptureError.h"
#include "RuruvavOzed/Capture/CaptureChecker.h"
#include "RuruvavOzed/Capture/CaptureFolder.h"
#include "RuruvavOzed/Capture/CapturePlan.h"
#include "RuruvavOzed/Capture/CaptureState.h"
#include "RuruvavOzed/Sitting/Sitting.h"
#include "RuruvavOzed/Sitting/SittingNight.h"
// The rack brings in the registry and with it Qt: after the capture headers.
#include "OxbaneStudio/Model/CreatePedal/CaptureRack.h"
#include "RuruvavOzed/Engine/AudioDeviceInfo.h"
#include "RuruvavOzed/Engine/AudioEngine.h"
#include "RuruvavOzed/Song/TempoGrid.h"
#include "VornAPIKit/Core/CancellationToken.h"
#include "VornAPIKit/Core/Sleeper.h"

#include <QCoroTask>
#include "Platform/Process/OnPool.h"
#include <qcoro/qcorofuture.h>

#include <array>
#include <atomic>
#include <exception>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace OxbaneStudio {

class CaptureSession {
public:
    enum class Step { name = 0, wire, calibrate, dry, grid, truth, result };
    static std::optional<Step> stepFromRaw(int raw);

    struct Activity {
        enum class Kind { playing, working, idle };
        Kind kind = Kind::idle;
        std::string label;

        static Activity playing(std::string label) { return {Kind::playing, std::move(label)}; }
        static Activity working(std::string label) { return {Kind::working, std::move(label)}; }
        static Activity idle() { return {}; }
        bool isBusy() const { return kind != Kind::idle; }
        bool operator==(const Activity&) const = default;
    };

    struct Host {
        std::string uid;
        int rate = 0;
        int buffer = 0;
    };

    struct PassResult {
        std::vector<float> samples;
        int64_t dropouts = 0;

        // Adds to `flags` what went wrong on the way back (clipping, then dropouts), naming the part `what`.
        void judge(const std::string& what, std::vector<std::string>& flags) const;
    };

    // The three sounds of a sitting card, in the order of its listen buttons.
    enum class SittingCardSound { pass, hardware, model };
    static constexpr std::array<SittingCardSound, 3> allCardSounds{SittingCardSound::pass, SittingCardSound::hardware,
                                                                   SittingCardSound::model};
    static std::string_view phrase(SittingCardSound sound);

    // A sitting pedal's capture folder and state.
    struct SittingCard {
        RuruvavOzed::CaptureFolder folder;
        RuruvavOzed::CaptureState state;
    };

    // How the session opens a file in its default application and shows one in the file browser.
    // The window hands in its own; the default goes through the desktop services.
    struct Workspace {
        std::function<void(const std::filesystem::path&)> open;
        std::function<void(const std::filesystem::path&)> reveal;
    };

    // What the session waits with: a monotonic clock in seconds and a sleep that a token cuts
    // short. Tests hand in their own.
    struct Clock {
        std::function<double()> now;
        VornAPIKit::Sleeper sleep;
    };

    // On the capture library `library`, the user's unless given.
    explicit CaptureSession(std::filesystem::path library = RuruvavOzed::CaptureFolder::libraryURL());
    ~CaptureSession();
    CaptureSession(const CaptureSession&) = delete;
    CaptureSession& operator=(const CaptureSession&) = delete;

    // Published fields: the window reads them and is told of changes through `changed`.
    Step step = Step::name;
    Activity activity;
    std::string message;
    std::optional<RuruvavOzed::CaptureState> state;
    std::vector<RuruvavOzed::CaptureState> unfinished;
    std::string name;
    RuruvavOzed::CaptureFamily family = RuruvavOzed::CaptureFamily::fuzz;
    std::array<std::string, 6> knobNames;
    std::set<int> gridded;
    std::array<int, 6> rest{5, 5, 5, 5, 5, 5};
    std::string paint = "black";
    RuruvavOzed::CaptureGridSize size = RuruvavOzed::CaptureGridSize::standard;
    std::string who;
    std::vector<RuruvavOzed::AudioDeviceInfo> devices;
    std::string deviceUID;
    int sampleRate = 48000;
    int output = 0;
    int input = 0;
    int monitorOutput = 0;
    RuruvavOzed::CaptureMode mode = RuruvavOzed::CaptureMode::direct;
    float liveLevel = 0;
    std::optional<RuruvavOzed::CaptureLevel> toneLevel;
    std::optional<int64_t> latency;
    std::optional<bool> headroomClipped;
    std::optional<double> headroomPeak;
    std::optional<double> sendCheck;
    bool calibratedNow = false;
    std::string guitarName = "My guitar";
    std::string pos = "b";
    double progress = 0;
    int64_t bar = 0;
    std::pair<int, int> part{1, 1};
    std::optional<std::filesystem::path> listening;
    std::optional<std::string> redoTarget;
    std::optional<std::vector<int>> lastSettings;
    std::optional<std::vector<RuruvavOzed::CaptureProblem>> problems;
    std::optional<std::string> boardName;

    // A sitting: the night's machine and folder, each pedal's capture, the guitar pass, the user's
    // events waiting for the loop, the last probe's level and the fitter's step.
    std::optional<RuruvavOzed::Sitting> sitting;
    std::optional<RuruvavOzed::SittingNight> night;
    std::map<int, SittingCard> sittingCards;
    std::optional<std::vector<float>> sittingPass;
    std::vector<RuruvavOzed::Sitting::Event> sittingEvents;
    std::optional<double> probeDBFS;
    std::string fitStep;

    // Called after the published fields changed.
    std::function<void()> changed;

    // Set by the window.
    std::optional<Host> host;
    std::function<bool()> songIsPlaying = [] { return false; };
    std::weak_ptr<CaptureRack> rack;
    // The capture library; the user's by default.
    std::filesystem::path library;
    Clock clock;
    Workspace workspace;
    // The fitter's budget for each sitting pedal.
    int sittingEvaluations = 220;

    RuruvavOzed::AudioEngine& engine() { return *engine_; }
    // Cancels the running job; it fails at its next wait.
    void cancel() { task_.cancel(); }
    const VornAPIKit::CancellationToken& task() const { return task_; }

    // Jobs: one at a time; a job started while another runs is dropped.
    using Job = std::function<QCoro::Task<>()>;
    void start(Job job);
    // Runs the work on the thread pool and hands back its value or failure on the main thread.
    template <typename Work>
    static QCoro::Task<std::invoke_result_t<Work&>> background(Work work);

    bool canGoOn() const;
    void goOn();
    bool isLocked() const;

    // The form: drafts, interfaces and unfinished captures.
    RuruvavOzed::CapturePedal draft() const;
    void toggleGridded(int slot);
    // Lists the interfaces and reads the library again (readLibrary).
    void refresh();
    // Reads the library (the unfinished captures, the chains calibrated before, the captures that
    // can lend their dry take) and the sounds of the night's cards again, on a worker, once the
    // writes given so far have landed. What it read is published when it comes back, unless a newer
    // read was asked for meanwhile; until then the window shows what was read before.
    void readLibrary();
    // Whether a read of the interfaces or the library is on its way.
    bool isReading() const { return readsOnTheirWay_ > 0; }
    void pick(const RuruvavOzed::AudioDeviceInfo& device);
    std::vector<int> rates(const RuruvavOzed::AudioDeviceInfo& device) const;
    std::optional<RuruvavOzed::AudioDeviceInfo> device() const;
    std::optional<RuruvavOzed::CaptureFolder> folder() const;
    bool clickReachesPedal() const { return std::abs(output - monitorOutput) < 2; }
    // The send and return channels as the wire step sets them: a send check made on the old pair
    // says nothing of the new one, so a change forgets it.
    void setOutput(int channel);
    void setInput(int channel);
    // The captures whose dry take this one may borrow, as last read for the open capture's chain.
    std::vector<RuruvavOzed::CaptureState> lendable() const;
    // Makes the capture from the form, or brings it up to date; a new one goes in the folder `id`
    // when given, else in the first free one named after the pedal.
    bool begin(std::optional<std::string> id = std::nullopt);
    bool save();
    void resume(const RuruvavOzed::CaptureState& state);
    void reset();
    std::optional<RuruvavOzed::CaptureRun> gridRun() const;

    // The chain, the engine and the pass.
    bool openChain();
    bool keepGuitar();
    void open();
    bool openEngine(RuruvavOzed::CaptureChain& chain, bool locked);
    QCoro::Task<PassResult> pass(std::string label, std::optional<std::vector<float>> audio,
                                 std::optional<RuruvavOzed::TempoGrid> click, int64_t frames,
                                 std::optional<RuruvavOzed::CaptureChain> chain, std::optional<int64_t> latency,
                                 std::function<bool(int64_t)> tick);

    // Calibrating the chain: the tone, the latency impulses and the headroom check.
    static constexpr double toneSeconds = 30; // the calibration tone's length
    void calibrate();

    // Dry takes and the keeper.
    void recordTake();
    void borrowTake(const RuruvavOzed::CaptureState& lender);
    void setKeeper(int take);

    // Grid, sweep, bypass and truth runs.
    void record(const RuruvavOzed::CaptureRun& run);
    std::optional<RuruvavOzed::CaptureRun> bypassRun() const;
    void flag(const std::string& run, const std::string& text);
    void recordTruth();

    // Listening back and the send check.
    void listen(const std::filesystem::path& url, const std::string& label,
                const std::optional<RuruvavOzed::CaptureChain>& chain);
    void checkSend();

    // Finishing the capture and putting the pedal on the board.
    void finish();
    void putOnBoard();

    // Sittings: several pedals in one night against one guitar pass. The loop carries out the
    // machine's commands one at a time until the machine waits for the user, fails or is ended.
    bool isSitting() const { return sitting.has_value(); }
    std::optional<RuruvavOzed::CaptureChain> sittingChain() const;
    void startSitting();
    void endSitting();
    void redoSitting();
    // Back to the single-pedal wizard; only while no job runs. The night's folder stays.
    void leaveSitting();

    // The night's cards: naming, their sounds, the listening page and the folder.
    void nameCard(int number, const std::string& name, const std::string& knobWords);
    // The sound's file when it was there at the library's last read.
    std::optional<std::filesystem::path> cardSoundURL(const RuruvavOzed::SittingRecord::Card& card,
                                                      SittingCardSound what) const;
    void listenCard(const RuruvavOzed::SittingRecord::Card& card, SittingCardSound what);
    void openListenPage();
    void revealNight();

private:
    void publish();
    // The name step's going on: a new capture's free folder found off the window's thread, and the
    // capture's state saved before the step goes on.
    QCoro::Task<> beginJob();
    QCoro::Task<> calibrateJob();
    QCoro::Task<> recordTakeJob();
    QCoro::Task<> borrowTakeJob(RuruvavOzed::CaptureState lender);
    QCoro::Task<std::vector<float>> loadKeeper();
    QCoro::Task<> recordJob(RuruvavOzed::CaptureRun run);
    QCoro::Task<> recordTruthJob();
    QCoro::Task<> listenJob(std::filesystem::path url, std::string label, std::optional<RuruvavOzed::CaptureChain> chain);
    QCoro::Task<> checkSendJob();
    // Polls the engine every 40 ms until its position reaches `end` or `each` answers true; an
    // interface that stops moving for over two seconds throws CaptureError::stalled.
    QCoro::Task<> follow(int64_t end, std::function<bool(int64_t)> each);
    QCoro::Task<> finishJob();

    using SittingCommands = std::vector<RuruvavOzed::Sitting::Command>;
    void runSitting(SittingCommands commands);
    // The night's listening page, written off the window's thread; a page that could not be
    // written says why in `message`.
    void queueListenPage(const RuruvavOzed::SittingNight& of);
    // Saves the new night's record in a free folder named after `wanted`, making it, then starts the
    // night's loop; `claim`ed.
    QCoro::Task<> openNight(std::string wanted, RuruvavOzed::CaptureChain chain, VornAPIKit::CancellationToken token,
                            std::weak_ptr<bool> alive);
    QCoro::Task<> sittingLoop(SittingCommands queue, VornAPIKit::CancellationToken token, std::weak_ptr<bool> alive);
    QCoro::Task<SittingCommands> perform(RuruvavOzed::Sitting::Command command);
    // The command's own work, up to the event it ends in; every command but showList.
    QCoro::Task<RuruvavOzed::Sitting::Event> carryOut(RuruvavOzed::Sitting::Command command, RuruvavOzed::SittingNight work);
    SittingCommands apply(const RuruvavOzed::Sitting::Event& event);
    QCoro::Task<RuruvavOzed::Sitting::Event> sittingCalibrate(RuruvavOzed::SittingNight work);
    QCoro::Task<RuruvavOzed::Sitting::Event> sittingPassTake(RuruvavOzed::SittingNight work);
    QCoro::Task<RuruvavOzed::Sitting::Event> probe(RuruvavOzed::SittingNight work, double after);
    QCoro::Task<RuruvavOzed::Sitting::Event> recordSittingRun(RuruvavOzed::SittingNight work, int number);
    QCoro::Task<RuruvavOzed::Sitting::Event> loopCheck(RuruvavOzed::SittingNight work, int number);
    QCoro::Task<RuruvavOzed::Sitting::Event> fitSittingPedal(int number);
    QCoro::Task<RuruvavOzed::Sitting::Event> writeCard(RuruvavOzed::SittingNight work, int number);
    // Ends once the capture state's writes given so far have ended: a worker that reads
    // capture.json back starts after it, so it never reads an older file.
    QCoro::Task<> stateWritten();
    // Ends once the writes of those files given so far have ended.
    static QCoro::Task<> landed(std::vector<std::filesystem::path> files);
    // Ends once the writes the naming of cards gave have ended: the night's own writes of the same
    // files come after them.
    QCoro::Task<> namesWritten();

    // The reads of the library and the interfaces (CreatePedalReads.cpp).
    struct Asked;
    struct Reading;
    using CardSounds = std::array<std::optional<std::filesystem::path>, 3>;
    void read(bool interfaces);
    QCoro::Task<> reading(Asked asked, std::weak_ptr<bool> alive);
    void take(Reading reading, const Asked& asked);
    static Reading readAll(const Asked& asked);
    // The key the lenders were read for: the capture and its chain.
    static std::string lendersKey(const RuruvavOzed::CaptureState& state);
    // Throws CancelledError once the running job was cancelled: background work does not notice.
    void checkpoint() const;
    // A job's first and last steps: busy with "Getting ready" and a fresh token (false while
    // another job runs); idle again with the engine stopped and the meters at rest.
    bool claim();
    void settle();
    void noteHeadroom(const std::vector<float>& returned);
    // The tick of a calibration tone: true once the return has held -18 dBFS for two seconds.
    std::function<bool(int64_t)> settleDetector();
    RuruvavOzed::CaptureChain chainOn(const RuruvavOzed::AudioDeviceInfo& chosen, int rate, int64_t bufferFrames) const;
    // Registers the captured pedal with the host and puts it on the current board.
    static RuruvavOzed::Pedal registerOnBoard(CaptureRack& host, const RuruvavOzed::CaptureFolder& where,
                                              const RuruvavOzed::CapturePedal& pedal);

    struct KeeperAudio {
        std::string file;
        std::vector<float> samples;
    };
    std::optional<KeeperAudio> keeperAudio_;
    // The capture.json last given to the writer, and how many of its writes failed.
    std::filesystem::path saved_;
    uint64_t saveFailures_ = 0;
    // The nights' records under which naming their cards gave files to the writer (a naming's files
    // are written together, in order with the other namings of its night).
    std::set<std::filesystem::path> named_;
    // A card's naming whose files are on their way: the card takes its name once they landed.
    struct Naming {
        std::string night; // the record's id
        int number = 0;
        std::string name, given; // as typed, and the card's name it makes
        std::optional<std::string> knobWords;
        RuruvavOzed::CaptureFolder where;
        // Set by a write that put the naming's files in place, on the writer's thread: when a newer
        // write fails, those that an older one carried have landed all the same.
        std::shared_ptr<std::atomic<bool>> landed = std::make_shared<std::atomic<bool>>(false);
        std::optional<std::string> failure; // why the files were not written
    };
    std::vector<std::shared_ptr<Naming>> namings_;
    // The night with the names on their way, while there are any.
    std::optional<RuruvavOzed::SittingNight> namedNight_;
    void settleNaming(const std::shared_ptr<Naming>& naming);
    // What the library's last read found.
    std::vector<RuruvavOzed::CaptureState> lenders_;
    std::string lendersFor_;
    std::vector<RuruvavOzed::CaptureChain> calibrated_;
    std::map<std::pair<int, std::string>, CardSounds> cardSounds_;
    uint64_t libraryReads_ = 0, deviceReads_ = 0;
    int readsOnTheirWay_ = 0;
    QCoro::Task<> run(Job job, VornAPIKit::CancellationToken token, std::weak_ptr<bool> alive);

    std::unique_ptr<RuruvavOzed::AudioEngine> engine_;
    VornAPIKit::CancellationToken task_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

template <typename Work>
QCoro::Task<std::invoke_result_t<Work&>> CaptureSession::background(Work work)
{
    using T = std::invoke_result_t<Work&>;
    // The pool's thread keeps what it writes alive by itself: the waiting job may be gone by the
    // time it finishes.
    struct Shared {
        explicit Shared(Work w) : work(std::move(w)) {}
        Work work;
        std::conditional_t<std::is_void_v<T>, bool, std::optional<T>> value{};
        std::exception_ptr error;
        // The future's end, under Qt's lock, orders the pool's writes above before the reads after
        // the wait; a race detector does not see Qt's lock, so the same order is stated here too.
        std::atomic<bool> written{false};
    };
    auto shared = std::make_shared<Shared>(std::move(work));
    auto future = Platform::Process::onPool(workPool(), [shared] {
        try {
            if constexpr (std::is_void_v<T>)
                shared->work();
            else
                shared->value.emplace(shared->work());
        } catch (...) {
            shared->error = std::current_exception();
        }
        shared->written.store(true, std::memory_order_release);
    });
    co_await future;
    (void)shared->written.load(std::memory_order_acquire);
    if (shared->error)
        std::rethrow_exception(shared->error);
    if constexpr (!std::is_void_v<T>)
        co_return std::move(*shared->value);
}

} // namespace OxbaneStudio

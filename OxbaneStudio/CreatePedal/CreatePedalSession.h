#pragma once
// The controller behind the Create-pedal window: one capture of a hardware pedal, walked through
// naming, wiring, calibration, the dry take, the grid, the truth set and the result. It owns an
// engine of its own, separate from the studio's, and runs one job at a time on the main thread.
//
// The capture headers come before any Qt header: CaptureRun has a member that Qt's keyword macros
// would rewrite.

#include "OxbaneStudio/CreatePedal/CaptureError.h"
#include "RuruvavOzed/Capture/CaptureChecker.h"
#include "RuruvavOzed/Capture/CaptureFolder.h"
#include "RuruvavOzed/Capture/CapturePlan.h"
#include "RuruvavOzed/Capture/CaptureState.h"
// The rack brings in the registry and with it Qt: after the capture headers.
#include "OxbaneStudio/CreatePedal/CaptureRack.h"
#include "RuruvavOzed/Engine/AudioDeviceInfo.h"
#include "RuruvavOzed/Engine/AudioEngine.h"
#include "RuruvavOzed/Song/TempoGrid.h"
#include "VornAPIKit/Core/CancellationToken.h"
#include "VornAPIKit/Core/Sleeper.h"

#include <QCoroTask>
#include <QtConcurrent/QtConcurrentRun>
#include <qcoro/qcorofuture.h>

#include <array>
#include <exception>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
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
    };

    // What the session waits with: a monotonic clock in seconds and a sleep that a token cuts
    // short. Tests hand in their own.
    struct Clock {
        std::function<double()> now;
        VornAPIKit::Sleeper sleep;
    };

    CaptureSession();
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

    // Called after the published fields changed.
    std::function<void()> changed;

    // Set by the window.
    std::optional<Host> host;
    std::function<bool()> songIsPlaying = [] { return false; };
    std::weak_ptr<CaptureRack> rack;
    // The capture library; the user's by default.
    std::filesystem::path library;
    Clock clock;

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
    void refresh();
    void pick(const RuruvavOzed::AudioDeviceInfo& device);
    std::vector<int> rates(const RuruvavOzed::AudioDeviceInfo& device) const;
    std::optional<RuruvavOzed::AudioDeviceInfo> device() const;
    std::optional<RuruvavOzed::CaptureFolder> folder() const;
    bool clickReachesPedal() const { return std::abs(output - monitorOutput) < 2; }
    // The send and return channels as the wire step sets them: a send check made on the old pair
    // says nothing of the new one, so a change forgets it.
    void setOutput(int channel);
    void setInput(int channel);
    std::vector<RuruvavOzed::CaptureState> lendable() const;
    bool begin();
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

private:
    void publish();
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

    struct KeeperAudio {
        std::string file;
        std::vector<float> samples;
    };
    std::optional<KeeperAudio> keeperAudio_;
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
        Work work;
        std::conditional_t<std::is_void_v<T>, bool, std::optional<T>> value{};
        std::exception_ptr error;
    };
    auto shared = std::make_shared<Shared>(Shared{std::move(work), {}, {}});
    auto future = QtConcurrent::run([shared] {
        try {
            if constexpr (std::is_void_v<T>)
                shared->work();
            else
                shared->value.emplace(shared->work());
        } catch (...) {
            shared->error = std::current_exception();
        }
    });
    co_await future;
    if (shared->error)
        std::rethrow_exception(shared->error);
    if constexpr (!std::is_void_v<T>)
        co_return std::move(*shared->value);
}

} // namespace OxbaneStudio

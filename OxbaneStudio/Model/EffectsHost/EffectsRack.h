#pragma once
// The live effects host, one per run: the registry of pedals and boards (effects.json, saved 0.6 s
// after the last change and at quit), the units of the current board kept in step with it, live
// monitoring of an input or a looped track through that board, shop boards and bundles, and the
// pedal shown on the pedal page. Lives on the main thread; it never throws at its callers and
// tells the user through `message` and, per pedal that cannot sound, `failed`.

#include "OxbaneStudio/Model/EffectsHost/PedalDetailsSubject.h"
#include "RuruvavOzed/Boards/EQShape.h"
#include "RuruvavOzed/Boards/EffectsRegistry.h"
#include "RuruvavOzed/Boards/ProfilePedals.h"
#include "RuruvavOzed/Engine/AudioDeviceInfo.h"
#include "RuruvavOzed/Shop/ShopBoard.h"

#include <QDateTime>
#include <QObject>
#include <QUuid>

#include <cstdint>
#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

class QThreadPool;
class QTimer;
class QWindow;

namespace RuruvavOzed {
struct PedalDesign;
struct PedalProfile;
class QueuedWrites;
} // namespace RuruvavOzed

namespace Platform::Units {
struct LV2ScanResult;
class EffectUnit;
class LiveGraph;
class UnitRegistry;
struct UnitParameter;
} // namespace Platform::Units

namespace OxbaneStudio {

// An effect the scan found: its component, its maker's name and its own name, and whether it is one
// of the studio's own units, made in this process (registered without a maker: the N-band EQ, the
// built-in pedals), rather than a plug-in installed on the computer.
struct AvailableComponent {
    RuruvavOzed::EffectComponent component;
    std::string manufacturerName;
    std::string name;
    bool ours = false;
    bool operator==(const AvailableComponent&) const = default;
};

class PluginWindow;

class EffectsRack : public QObject {
    Q_OBJECT
public:
    using Unit = std::shared_ptr<Platform::Units::EffectUnit>;
    // The modal name prompt: title, detail, initial text; none for cancel. Set by the views.
    using AskPresenter = std::function<std::optional<std::string>(const std::string&, const std::string&,
                                                                  const std::string&)>;

    struct Options {
        std::filesystem::path registryURL = RuruvavOzed::EffectsRegistry::storeURL();
        // The pedal library whose fitted designs play as pedals; empty: the user's.
        std::filesystem::path library;
        // Where the installed effects come from; null: the process's shared registry.
        Platform::Units::UnitRegistry* units = nullptr;
        // Whether the scan looks for installed LV2 effects (LV2_PATH), each tried once in the probe.
        bool scanLV2 = true;
        // The probe program; empty: the one built beside the studio.
        std::filesystem::path probe;
    };

    explicit EffectsRack(std::filesystem::path registryURL = RuruvavOzed::EffectsRegistry::storeURL(),
                         QObject* parent = nullptr);
    EffectsRack(Options options, QObject* parent);
    ~EffectsRack() override;

    // ---- state and persistence
    const RuruvavOzed::EffectsRegistry& registry() const { return registry_; }
    // Publishes; schedules a save when the value changed.
    void setRegistry(RuruvavOzed::EffectsRegistry registry);
    // Queues the write of the registry as it stands at once, behind any write still on its way,
    // unless that write or the one before already held it and did not fail; never waits for the disk.
    void saveNow();
    // Waits until the writes given so far have landed and tells their outcome (tests that read the file).
    void waitForSaves();
    // Whether a burst's save is still to come or still being written.
    bool savePending() const;
    const std::filesystem::path& registryURL() const { return registryURL_; }

    const std::vector<AvailableComponent>& available() const { return available_; }
    // The fitted designs of captured pedals this host plays, in the order they came; each change
    // comes with registryChanged.
    const std::vector<RuruvavOzed::PedalDesign>& designs() const { return designs_; }
    // Installed plug-ins the scan left out, one sentence each ("X crashed when it was tried…").
    const std::vector<std::string>& leftOut() const { return leftOut_; }
    // Whether the last scan was stopped before every new plug-in was tried.
    bool scanStopped() const { return scanStopped_; }
    const std::map<QUuid, Unit>& units() const { return units_; }
    const std::map<QUuid, std::string>& failed() const { return failed_; }
    const std::map<QUuid, std::string>& fitting() const { return fitting_; }
    const std::optional<int64_t>& auditionTrack() const { return auditionTrack_; }
    bool isMonitoring() const { return isMonitoring_; }
    float level() const { return level_; }
    const std::string& message() const { return message_; }
    int64_t revision() const { return revision_; }

    const std::optional<RuruvavOzed::AudioDeviceInfo>& device() const { return device_; }
    void setDevice(std::optional<RuruvavOzed::AudioDeviceInfo> device);
    const std::optional<PedalDetailsSubject>& details() const { return details_; }
    // The pedal library: captures, fitted designs and the dry takes the page's demos are cut from.
    const std::filesystem::path& library() const { return library_; }
    void setDetails(std::optional<PedalDetailsSubject> subject);
    int64_t inputChannel() const { return inputChannel_; }
    void setInputChannel(int64_t channel);
    double volume() const { return volume_; }
    void setVolume(double volume);

    // The sentence for the user when the registry file did not decode and was moved aside.
    const std::string& loadMessage() const { return loadMessage_; }

    static void setAskPresenter(AskPresenter presenter);
    // Trimmed of spaces and tabs; none for cancel or a blank answer.
    static std::optional<std::string> ask(const std::string& title, const std::string& detail,
                                          const std::string& initial);

    // ---- knob values of loaded units
    std::vector<Platform::Units::UnitParameter> parameters(const QUuid& pedal) const;
    RuruvavOzed::ParameterValues values(const QUuid& pedal) const;
    void apply(const RuruvavOzed::ParameterValues& values, const QUuid& pedal);
    void remember(const QUuid& pedal);
    // A knob was turned where the host does not see it (the page's demo pedal): screens redraw.
    void noteTurned();

    // ---- monitoring
    void startMonitoring();
    void stopMonitoring();
    // An empty sample list means the live input.
    void setAudition(std::optional<int64_t> track, std::vector<float> samples, double rate);

    // ---- boards
    // Instantiates, in the background, the units of the current board not loaded yet (screens call
    // it after putting a pedal on the board through the registry).
    void loadBoard();
    void selectBoard(const QUuid& board);
    void saveBoardAs();
    void deleteBoard(const QUuid& board);
    void renameBoard(const QUuid& board, const std::string& name);
    void place(const QUuid& pedal, int64_t index);
    RuruvavOzed::Board fork(const RuruvavOzed::Board& board, const std::string& name);
    void replaceBoard(const RuruvavOzed::Board& board);
    bool isOnBoard(const RuruvavOzed::EffectComponent& component) const;
    bool isInstalled(const RuruvavOzed::Pedal& pedal) const;

    // ---- scan, ownership and shop boards
    // Looks for installed plug-ins (trying each new one in the probe) and waits for them.
    void scan();
    // The same without waiting: the plug-ins are looked for on a thread of its own and the rest of
    // the scan follows on this one when they are found (scanFinished). One scan at a time.
    void startScan();
    // Stops trying plug-ins; those tried so far are kept and the scan finishes with them.
    void stopScan();
    bool isScanning() const { return static_cast<bool>(scanJob_); }
    // Whether a scan has finished: the registry then holds the studio's own pedals too.
    bool hasScanned() const { return scanned_; }
    // Plug-ins tried so far and plug-ins to try, while a scan runs (both 0 before its first trial).
    std::pair<size_t, size_t> scanProgress() const;
    void registerComponent(const AvailableComponent& component);
    std::optional<QUuid> own(const RuruvavOzed::EffectComponent& component, const std::string& name,
                             const std::optional<std::string>& paint = std::nullopt);
    void add(const RuruvavOzed::ShopBundle& bundle);
    std::optional<RuruvavOzed::Board> board(const std::string& name);
    void load(const RuruvavOzed::ShopBoard& board);
    std::optional<RuruvavOzed::Board> loadKeepingScreen(const RuruvavOzed::ShopBoard& board);

    // ---- pedal slots
    std::vector<Platform::Units::UnitParameter> knobs(const RuruvavOzed::Pedal& pedal) const;
    // The knobs a pedal shows wherever it is drawn: its unit's knobs while loaded; unloaded, those of
    // the studio's own units (built-in pedals and fitted designs), known without making one; none for
    // another maker's unit that is not loaded.
    std::vector<Platform::Units::UnitParameter> shownKnobs(const RuruvavOzed::Pedal& pedal) const;
    void toggleKnob(const RuruvavOzed::Pedal& pedal, uint64_t address);
    void savePreset(const RuruvavOzed::Pedal& pedal);
    void rename(const RuruvavOzed::Pedal& pedal);
    void addEQ();
    RuruvavOzed::EQShape eqShape(const QUuid& pedal) const;
    void setEQ(const QUuid& pedal, const RuruvavOzed::EQShape& shape);
    std::set<QUuid> bypassed() const;
    void toggleBypass(const QUuid& pedal);
    void removeFromBoard(const QUuid& pedal);
    void remove(const QUuid& pedal);

    // ---- captured pedals
    // Analyses and fits the capture in the background (progress in `fitting`), then plays the fit.
    void makePlayable(const RuruvavOzed::Pedal& pedal);
    // The evaluation budget of those fits (220): the time a fit may take against how close it comes.
    void setFitEvaluations(int evaluations) { fitEvaluations_ = evaluations; }
    // Plays the fitted profile on the captured pedal. `stored` is the subtype the capture's unit file
    // holds, read off the window's thread (none when it holds none): nothing is read here.
    void attachProfile(const QUuid& pedal, const RuruvavOzed::PedalProfile& profile, std::optional<uint32_t> stored = std::nullopt);
    void renameCard(const QUuid& pedal, const std::string& name);
    std::optional<std::filesystem::path> report(const RuruvavOzed::Pedal& pedal) const;

    // ---- plug-in windows
    // Shows the pedal's own window (one per pedal, brought to the front when asked again); a pedal
    // whose plug-in has none is told in `message`; one not loaded is ignored.
    void openEditor(const RuruvavOzed::Pedal& pedal);
    // The pedal's window while it has one (shown or hidden by hand).
    QWindow* editor(const QUuid& pedal) const;
    PluginWindow* editorWindow(const QUuid& pedal) const;

    // ---- demos: a cut played, looped, through a stand-alone instance of a pedal, on a graph of its
    // own beside monitoring
    // Plays the cut (one channel at its rate) through the component with the values; the cut now
    // playing (same id) stops instead.
    void playDemo(std::vector<float> samples, double rate, const std::string& id,
                  const RuruvavOzed::EffectComponent& through, const RuruvavOzed::ParameterValues& values);
    void stopDemo();
    const std::optional<std::string>& playingDemo() const { return playingDemo_; }
    bool demoOn() const { return demoOn_; }
    // The footswitch of the pedal page.
    void setDemoOn(bool on);
    // The knobs the page shows: the pedal's knob list where the unit has them, else the first six.
    std::vector<Platform::Units::UnitParameter> demoKnobs(const std::optional<RuruvavOzed::Pedal>& pedal) const;
    RuruvavOzed::ParameterValues demoValues() const;
    // The component the kept demo unit was made for, if one is kept.
    const std::optional<RuruvavOzed::EffectComponent>& demoComponent() const { return demoComponent_; }
    // What the page's demos and hero read for a subject: the kept unit's values and knobs only when
    // it was made for the subject's component (the page may have turned them); otherwise the
    // subject's own values and the loaded pedal's knobs, never another pedal's.
    RuruvavOzed::ParameterValues demoValues(const PedalDetailsSubject& subject) const;
    std::vector<Platform::Units::UnitParameter> demoKnobs(const PedalDetailsSubject& subject) const;
    void setDemoValue(uint64_t address, float value);

signals:
    void registryChanged();
    void detailsChanged();
    // Any other published field: available, units, failed, fitting, monitoring, level, message,
    // revision, device, input channel, volume.
    void changed();
    void saved();
    // The scan's trials are over (the last probe ended or was stopped): isScanning and scanStopped
    // tell how, before the plug-ins found are taken in, which keeps this thread a while.
    void scanEnded();
    void scanFinished();

private:
    void scheduleSave();
    void setMessage(std::string text);
    void publish();
    void onQuit();

    // boards
    void showBoard();
    void unload(const QUuid& pedal);
    void instantiated(const QUuid& pedal, Unit unit, const std::string& error);
    void applySlot(const QUuid& pedal);
    void rememberAll();

    // scan
    // Registers into `next` the playable pedals the registry lacks, with the library's designs as
    // read off the window's thread; whether the designs changed.
    bool adoptPlayable(RuruvavOzed::EffectsRegistry& next, const std::vector<RuruvavOzed::ProfilePedals::LibraryDesign>& read);
    struct ScanJob;
    void plugInsFound(const Platform::Units::LV2ScanResult& result);
    void scanFound(const std::vector<RuruvavOzed::ProfilePedals::LibraryDesign>& designs);
    // Stops a running scan and waits for its thread (the rack is going).
    void endScan();
    std::filesystem::path verdictsFile() const;

    // captured pedals
    std::optional<std::filesystem::path> captureFolder(const RuruvavOzed::Pedal& pedal) const;
    // Says in the rack's message that the unit file of the design `name` could not be written.
    std::function<void(const std::string& why)> unitFileFailed(const std::string& name);
    void keepDesign(const RuruvavOzed::PedalDesign& design);
    // A capture folder and the subtype its unit file held when read.
    struct StoredUnit {
        std::filesystem::path folder;
        std::optional<uint32_t> subtype;
    };
    // Registers the profile's design under `name` and keeps it; with `unit`, the subtype its unit
    // file held (written there when it changes), else the one the design's id was given this run.
    void nameDesign(const RuruvavOzed::PedalProfile& profile, const std::string& name, const std::optional<StoredUnit>& unit);
    void fitted(const QUuid& pedal, const std::string& name, const std::optional<RuruvavOzed::PedalProfile>& profile,
                std::optional<uint32_t> stored, const std::string& error);

    // demos
    Platform::Units::EffectUnit* standDemoPedal(const RuruvavOzed::EffectComponent& component,
                                                const RuruvavOzed::ParameterValues& values);
    float demoVolume() const;
    void watchDemo();

    // monitoring
    void build();
    void stopGraph();
    void restart();
    void meterStep();
    void configurationChanged();

    std::filesystem::path registryURL_;
    std::filesystem::path library_;
    Platform::Units::UnitRegistry* unitRegistry_;
    RuruvavOzed::EffectsRegistry registry_;
    std::vector<AvailableComponent> available_;
    std::vector<RuruvavOzed::PedalDesign> designs_;
    std::vector<std::string> leftOut_;
    bool scanStopped_ = false;
    bool scanned_ = false;
    std::shared_ptr<ScanJob> scanJob_;
    bool scanLV2_ = true;
    std::filesystem::path probe_;
    int fitEvaluations_ = 220;
    std::map<QUuid, Unit> units_;
    std::map<QUuid, std::string> failed_;
    std::map<QUuid, std::string> fitting_;
    std::optional<int64_t> auditionTrack_;
    bool isMonitoring_ = false;
    float level_ = 0;
    std::string message_;
    int64_t revision_ = 0;
    std::optional<RuruvavOzed::AudioDeviceInfo> device_;
    std::optional<PedalDetailsSubject> details_;
    int64_t inputChannel_ = 0;
    double volume_ = 0;
    std::string loadMessage_;

    std::unique_ptr<Platform::Units::LiveGraph> graph_;
    std::vector<Unit> chained_;   // what the running graph plays; kept alive while it runs
    std::set<QUuid> loading_;
    // The threads pedals are instantiated on. A load reaches into the unit registry, which may be
    // the caller's and go right after the rack: the rack waits for its loads before it goes.
    QThreadPool* loads_ = nullptr;
    QTimer* saveTimer_ = nullptr;
    bool unsaved_ = false; // the last save failed
    // A burst's save is written on a thread of its own, one write at a time and in order: the
    // write's flush to the disk can take seconds on a busy disk, which the window must not wait
    // for. Only the newest write's outcome is told.
    void saveLater();
    void saveWritten(bool ok);
    std::unique_ptr<RuruvavOzed::QueuedWrites> saves_;
    // The quit's share of its second for renaming the registry's last write into place.
    static constexpr std::chrono::milliseconds quitWriteLimit{300};
    // What the newest write given holds: a save of the same registry after it writes nothing.
    std::optional<RuruvavOzed::EffectsRegistry> written_;

    QTimer* meterTimer_ = nullptr;
    std::optional<std::pair<std::vector<float>, double>> auditionAudio_;
    QDateTime settledAt_;

    std::map<QUuid, std::unique_ptr<PluginWindow>> editors_;

    std::unique_ptr<Platform::Units::LiveGraph> demoGraph_;
    Unit demoUnit_;   // kept for the next cut of the same pedal, with its knob values
    std::optional<RuruvavOzed::EffectComponent> demoComponent_;
    std::optional<std::string> playingDemo_;
    bool demoOn_ = true;
    QTimer* demoTimer_ = nullptr;
};

} // namespace OxbaneStudio

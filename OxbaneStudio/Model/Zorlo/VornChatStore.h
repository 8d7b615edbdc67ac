#pragma once

#include "OxbaneStudio/Model/Zorlo/VornAgentSource.h"
#include "OxbaneStudio/Model/Zorlo/VornChat.h"
#include "OxbaneStudio/Model/Zorlo/VornChatArchive.h"
#include "RuruvavOzed/Song/QueuedWrites.h"
#include "OxbaneStudio/Model/Zorlo/VornChatList.h"
#include "OxbaneStudio/Model/Zorlo/VornChatStreamState.h"
#include "OxbaneStudio/Model/Zorlo/VornModelChoice.h"
#include "OxbaneStudio/Model/Zorlo/VornModelChoiceCopy.h"
#include "OxbaneStudio/Model/Zorlo/VornStudioToolPort.h"

#include "VornAPIKit/Core/Sleeper.h"

#include <QCoroTask>
#include <QObject>
#include <QUrl>

#include <chrono>
#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace Platform::Settings {
class SettingsStore;
}

namespace OxbaneStudio {

class ZorloConnection;

// The model behind every assistant view: the user's chats and which one is open, the chat list's
// search and the platform's past conversations, the model choice and catalogues. One per process
// (`shared`), main thread only. Observers hear `changed(field)` for each write that changes an
// observed field (`chats` on every write).
class VornChatStore : public QObject {
    Q_OBJECT
public:
    enum class Field {
        chats,
        current,
        choice,
        catalog,
        devices,
        history,
        deviceCatalogs,
        leftFace,
        displayName,
        localDeviceID,
        rosterRefreshGap,
        transportRetries,
        listFilter,
        archiveNotice,
    };
    Q_ENUM(Field)
    enum class LeftFace { thread, chats };

    using Environment = std::map<QString, QString>;
    static Environment processEnvironment();

    // `defaults` holds the model choice, and its folder the chat archive; without one the
    // application's settings are used. `archives` unset: on unless the environment is a test run's.
    VornChatStore(std::shared_ptr<VornAgentSource> source, Platform::Settings::SettingsStore *defaults, Environment environment,
                  std::optional<bool> archives = std::nullopt, VornMonotonicClock clock = vornSteadyClock());
    ~VornChatStore() override;

    // Built on first use over the offline lab.
    static VornChatStore &shared();

    const std::vector<std::shared_ptr<VornChat>> &chats() const { return chats_; }
    const std::shared_ptr<VornChat> &current() const { return current_; }
    const VornModelChoice &choice() const { return choice_; }
    void setChoice(VornModelChoice value) { assign(Field::choice, choice_, std::move(value)); }
    const VornCloudCatalogState &catalog() const { return catalog_; }
    // Stored in place rather than through assign(): GCC 12 takes the string of a failed catalogue moved
    // into assign's copy for an uninitialised one.
    void setCatalog(VornCloudCatalogState value)
    {
        if (catalog_ == value)
            return;
        catalog_ = std::move(value);
        emit changed(Field::catalog);
    }
    const std::vector<VornInferenceDevice> &devices() const { return devices_; }
    void setDevices(std::vector<VornInferenceDevice> value) { assign(Field::devices, devices_, std::move(value)); }
    const std::vector<VornRemoteConversation> &history() const { return history_; }
    void setHistory(std::vector<VornRemoteConversation> value) { assign(Field::history, history_, std::move(value)); }
    bool isLoadingHistory() const { return isLoadingHistory_; }
    const std::map<QString, VornDeviceCatalogState> &deviceCatalogs() const { return deviceCatalogs_; }
    void setDeviceCatalogs(std::map<QString, VornDeviceCatalogState> value) { assign(Field::deviceCatalogs, deviceCatalogs_, std::move(value)); }
    // A device's model list; idle when it was never read.
    VornDeviceCatalogState deviceCatalog(const QString &deviceID) const;
    LeftFace leftFace() const { return leftFace_; }
    const std::optional<QString> &displayName() const { return displayName_; }
    void setDisplayName(std::optional<QString> value) { assign(Field::displayName, displayName_, std::move(value)); }
    const std::optional<QString> &localDeviceID() const { return localDeviceID_; }
    void setLocalDeviceID(std::optional<QString> value) { assign(Field::localDeviceID, localDeviceID_, std::move(value)); }
    std::chrono::milliseconds rosterRefreshGap() const { return rosterRefreshGap_; }
    void setRosterRefreshGap(std::chrono::milliseconds value) { assign(Field::rosterRefreshGap, rosterRefreshGap_, value); }
    int transportRetries() const { return transportRetries_; }
    void setTransportRetries(int value) { assign(Field::transportRetries, transportRetries_, value); }
    const QString &listFilter() const { return listFilter_; }
    void setListFilter(QString value) { assign(Field::listFilter, listFilter_, std::move(value)); }
    // Said once when saved chats could not all be read back.
    const std::optional<QString> &archiveNotice() const { return archiveNotice_; }
    void dismissArchiveNotice() { assign(Field::archiveNotice, archiveNotice_, std::optional<QString>()); }

    // Not observed.
    std::shared_ptr<VornAgentSource> source;
    // Handed in by the assistant screen; without it every tool call is answered that tools are missing.
    std::shared_ptr<VornStudioToolPort> studioTools;
    std::optional<QUrl> webBase;
    std::optional<QString> connectionSignature;
    bool hasRoster = false;
    std::optional<QString> launchSend;
    Platform::Settings::SettingsStore &defaults() const { return *defaults_; }
    bool archives() const { return archives_; }
    const VornChatArchiveFile &archiveFile() const { return archiveFile_; }
    const VornMonotonicClock &clock() const { return clock_; }

    // Hands out the first blank chat, or a new one at the top of the list, and opens it.
    std::shared_ptr<VornChat> startChat();
    // Opens the chat when the store holds one with its id.
    void makeCurrent(const std::shared_ptr<VornChat> &chat);
    void showThread();
    void showChats();
    // A link into the platform's web pages: `path` under `webBase`, leading slashes dropped.
    std::optional<QUrl> webURL(const QString &path) const;
    // Where a link the platform or an answer gave leads: an address with a scheme as it stands (the
    // link policy decides whether it opens), else `webURL` of it as a path.
    std::optional<QUrl> linkURL(const QString &text) const;
    // The past conversations not already open as local chats.
    std::vector<VornRemoteConversation> historyRows() const;
    // The chat list by day: local chats with rows (or turning) and remote rows that match the filter.
    std::vector<VornChatListSection> listSections(const QDateTime &now) const;
    // The user's own title, or the automatic one again for blank text; saves.
    void rename(const std::shared_ptr<VornChat> &chat, const QString &title);
    // Stops the chat's turn, removes it, saves, and deletes its platform conversation.
    void remove(const std::shared_ptr<VornChat> &chat);
    QCoro::Task<> loadHistory();
    // The local chat of a past conversation: the one already open, or a new one from its messages;
    // nothing when the messages cannot be read.
    QCoro::Task<std::shared_ptr<VornChat>> openHistory(VornRemoteConversation conversation);
    void deleteHistory(const QString &id);

    // ----- the connection
    // Chooses the source from the settings; a changed connection stops every turn, forgets remote
    // conversations, opens a blank chat, and reloads the catalogues and the history.
    void applyConnection(const ZorloConnection &connection);
    void applyLocalModelServer(const std::optional<QUrl> &base);
    // Reads the platform's model list; replacing the connection aborts the read, and an answer that
    // comes after the connection changed is dropped.
    QCoro::Task<> loadCatalog(bool force);
    // Re-reads the device catalogues at most once per gap unless forced; the running refresh, or nothing.
    std::optional<std::shared_ptr<QCoro::Task<>>> refreshRoster(bool force);
    std::function<QCoro::Task<>()> rosterReader;
    static constexpr int launchChecks = 150;

    // ----- the model choice
    // Sets and stores the pick, clears every "pick another model" fault, and starts reading a
    // picked device's models.
    void select(VornModelChoice choice);
    std::vector<VornModelMenuEntry> menuEntries() const;
    std::optional<VornInferenceDevice> pickedDevice() const;
    std::optional<VornDeviceModel> pickedDeviceModel() const;
    std::optional<VornModelRow> pickedCloudRow() const;
    QString composerName() const;
    QString headerLabel() const;
    // Why a turn cannot start now; nothing when it can.
    std::optional<QString> refusalReason() const;
    // The loaded configuration, when the catalogue is loaded.
    std::optional<VornUIConfig> loadedConfig() const;
    QCoro::Task<> loadDeviceCatalog(QString deviceID, bool force);
    // Held by the views that say why a turn cannot start (the composer, the chats face) for as long as
    // they show. While one is held, a device's list that failed is read again, 1 s after the failure,
    // then after a pause that doubles up to 30 s, so that a model server slow to answer once (the list's
    // read gives up after 5 s), or started after the studio, does not leave the composer without models
    // for good. The failure's sentence shows until the next read begins. A list that failed while nothing
    // showed it is read again as soon as one of them shows. (The model menu reads every list again as
    // it shows, and has its "Try again".)
    [[nodiscard]] std::shared_ptr<void> wantDeviceModels();
    static constexpr std::chrono::milliseconds firstCatalogRetry{1000};
    static constexpr std::chrono::milliseconds longestCatalogRetry{30000};

    // ----- the composer (each on the given chat, else the current one)
    static constexpr int pasteAttachmentAfter = 4000; // characters
    static constexpr double tailPinDistance = 64;     // points
    void requestComposerFocus(std::shared_ptr<VornChat> chat = nullptr, bool userTyped = false);
    void stage(VornChatAttachment attachment, std::shared_ptr<VornChat> chat = nullptr);
    void removeAttachment(const QUuid &id, std::shared_ptr<VornChat> chat = nullptr);
    void stagePaste(const QString &text, std::shared_ptr<VornChat> chat = nullptr);
    // Moves one inserted run of more than pasteAttachmentAfter characters out of the draft.
    void draftChanged(const QString &before, const QString &after, std::shared_ptr<VornChat> chat = nullptr);
    void putBack(const QUuid &attachmentID, std::shared_ptr<VornChat> chat = nullptr);
    void queueDraft(std::shared_ptr<VornChat> chat = nullptr);
    void takeBackQueued(std::shared_ptr<VornChat> chat = nullptr);
    void tailDistanceChanged(double distance, bool userDriven, std::shared_ptr<VornChat> chat = nullptr);

    // ----- turns
    static constexpr int roundCap = 12;
    // Waits out the pause before a transport retry; tests hand in their own.
    VornAPIKit::Sleeper sleeper = VornAPIKit::sleepFor;
    // Sends the chat's draft and staged files as a new turn (queued while one runs); the turn's
    // token, or nothing when no turn started.
    std::optional<VornAPIKit::CancellationToken> send(std::shared_ptr<VornChat> chat = nullptr);
    // Shows another stored answer of an answer row, while no turn runs; saves either way.
    void show(int64_t version, const QUuid &entryID, std::shared_ptr<VornChat> chat = nullptr);

    // ----- reworking a transcript (each on the given chat, else the current one)
    // Regenerates an answer in place, keeping the earlier texts as versions.
    std::optional<VornAPIKit::CancellationToken> retry(const QUuid &entryID, std::shared_ptr<VornChat> chat = nullptr);
    std::optional<VornAPIKit::CancellationToken> retryLastTurn(std::shared_ptr<VornChat> chat = nullptr);
    // Asks the model to go on with a cut answer.
    std::optional<VornAPIKit::CancellationToken> continueTurn(std::shared_ptr<VornChat> chat = nullptr);
    // Takes an ask and everything after it back into the composer.
    void edit(const QUuid &entryID, std::shared_ptr<VornChat> chat = nullptr);
    // A new chat holding the transcript up to the entry; steps still running read as done.
    std::shared_ptr<VornChat> branch(const QUuid &entryID, std::shared_ptr<VornChat> chat = nullptr);

    // ----- tool calls
    // Checks, asks the user where the tool needs it, and runs one call of a turn in `chat`.
    QCoro::Task<VornDeviceToolResult> execute(VornDeviceToolCall call, std::shared_ptr<VornChat> chat);
    // The approval card's answer; without a chat, the current one's.
    void answerApproval(VornDeviceApprovalAnswer answer, std::shared_ptr<VornChat> chat = nullptr);

    // A remote conversation's date: ISO 8601 with fractional seconds, then without; else nothing.
    static std::optional<QDateTime> remoteDate(const QString &text);

    // Writes the chats worth keeping to the archive (when archiving is on).
    void persistChats();
    // Waits until the archive's writes given so far have landed (tests that read the archive).
    void waitForArchive() { archiveWrites_->finish(); }
    // The process is leaving (an archiving store does this as the application quits, its turns never
    // to resume): each answer still streaming is kept as it stands, as one whose stream closed before
    // its done marker, and the archive is written. The ask, what came of the answer and the steps
    // (those still running failed with the cut stream's sentence) are kept; an answer that had shown
    // nothing yet is left out, as such a cut answer is. No turn runs for the store afterwards.
    void keepTurnsAsTheyStand();

signals:
    void changed(OxbaneStudio::VornChatStore::Field field);

protected:
    template<typename T>
    void assign(Field field, T &slot, T value)
    {
        if (storeChanged(slot, std::move(value)))
            emit changed(field);
    }
    void setChats(std::vector<std::shared_ptr<VornChat>> chats);
    void setCurrent(std::shared_ptr<VornChat> chat);
    std::shared_ptr<VornChat> newChat(QString id, const QDateTime &createdAt) const;
    std::shared_ptr<VornChat> chatWithConversation(const QString &conversationID) const;

    VornAPIKit::CancellationToken begin(std::shared_ptr<VornChat> chat, std::vector<VornAgentChatMessage> messages,
                                        std::optional<QUuid> answerRow, std::optional<QUuid> anchor);

private:
    struct Turn;
    struct DeviceRounds {
        VornChatStreamState state;
        QUuid rowID;
    };
    QCoro::Task<> runTurn(std::shared_ptr<VornChat> chat, std::vector<VornAgentChatMessage> messages, std::optional<QUuid> answerRow,
                          VornAPIKit::CancellationToken cancel);
    QCoro::Task<> runPlatformLoop(std::shared_ptr<Turn> turn);
    QCoro::Task<DeviceRounds> runDeviceRounds(std::shared_ptr<VornChat> chat, VornInferenceDevice device, VornDeviceModel model,
                                              QUrl base, std::vector<VornAgentChatMessage> messages, QUuid rowID, QString name,
                                              VornAPIKit::CancellationToken cancel);
    void finish(Turn &turn, bool deviceTurn);
    void endTurn(const std::shared_ptr<VornChat> &chat);
    QCoro::Task<> afterConnection();
    std::optional<QString> deviceName(const QString &deviceID) const;
    // A failed list of a listed, online device, read again after its pause while a view wants it.
    void retryDeviceCatalogLater(const QString &deviceID);
    void retryFailedDeviceCatalogs();
    struct CatalogRetry {
        int failures = 0;
        std::uint64_t round = 0; // the pause waited for; a newer one, or a read, makes it void
    };
    std::map<QString, CatalogRetry> catalogRetries_;
    int deviceModelWants_ = 0;
    std::shared_ptr<QCoro::Task<>> rosterRefreshTask_;
    std::optional<std::chrono::steady_clock::time_point> lastRosterRefresh_;
    std::vector<std::shared_ptr<VornChat>> restore();
    QCoro::Task<VornDeviceApprovalAnswer> askApproval(VornDeviceApproval approval, std::shared_ptr<VornChat> chat);

    // Dropped first thing on destruction: a turn resumed after that touches nothing of the store.
    std::shared_ptr<const bool> alive_ = std::make_shared<const bool>(true);
    // Held by the reads of the current connection (catalogues, history): cancelled when the
    // connection is replaced or the store goes, which aborts their requests.
    VornAPIKit::CancellationToken connectionReads_;
    Platform::Settings::SettingsStore *defaults_ = nullptr;
    bool archives_ = false;
    VornChatArchiveFile archiveFile_;
    VornChatArchiveParts archiveParts_;
    // The archive's writes, off the window's thread: one at the end of every turn.
    std::unique_ptr<RuruvavOzed::QueuedWrites> archiveWrites_ = std::make_unique<RuruvavOzed::QueuedWrites>();
    static constexpr std::chrono::milliseconds archiveQuitLimit{300};
    VornMonotonicClock clock_;

    std::vector<std::shared_ptr<VornChat>> chats_;
    std::shared_ptr<VornChat> current_;
    VornModelChoice choice_;
    VornCloudCatalogState catalog_;
    std::vector<VornInferenceDevice> devices_;
    std::vector<VornRemoteConversation> history_;
    bool isLoadingHistory_ = false;
    std::map<QString, VornDeviceCatalogState> deviceCatalogs_;
    LeftFace leftFace_ = LeftFace::thread;
    std::optional<QString> displayName_;
    std::optional<QString> localDeviceID_;
    std::chrono::milliseconds rosterRefreshGap_{3000};
    int transportRetries_ = 1;
    QString listFilter_;
    std::optional<QString> archiveNotice_;
};

} // namespace OxbaneStudio

#pragma once

#include "VornAPIKit/Core/VornTokens.h"
#include "VornAPIKit/Memory/MemorySeed.h"
#include "VornAPIKit/Models/AccessAsk.h"
#include "VornAPIKit/Services/EventsService.h"

#include <QDateTime>
#include <QUuid>

#include <cstdint>
#include <deque>
#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>

namespace Platform::Settings {
class SettingsStore;
}

namespace VornAPIKit {

// The one mutable state of the in-memory platform. Every operation takes the one lock, runs whole
// and never waits on anything else while holding it; streams are fed through their unbounded
// queues, so a frame is handed on without blocking. Hold it in a shared_ptr (streams refer back
// to it weakly to leave the registry).
class MemoryState : public std::enable_shared_from_this<MemoryState> {
public:
    static constexpr size_t ringCapacity = 500;
    // Where visitors open app share links: the setting of that name, else the platform's app host.
    static inline const QString appShareHostKey = QStringLiteral("VornAppShareHost");
    static inline const QString defaultAppShareHost = QStringLiteral("https://apps.vorn.example.com");
    static QString appShareHostFromSettings(const Platform::Settings::SettingsStore *settings = nullptr);

    struct UnreadTotals {
        int64_t total = 0;
        UnreadCounts byWorkspace;
    };

    // The fields, reached only inside a turn.
    struct Fields {
        int64_t introsMinted = 0;
        MemorySeed seed;
        MemoryAppDataStore appData{MemoryAppDataStore::seeded()};
        QString activeWorkspaceId;
        QString homeWorkspaceId; // whose apps are the seed's own list; never changes
        QString lastPostStamp;
        QList<StoredFile> files;
        std::map<QString, MemoryUpload> uploads;
        QList<MemoryFileShareRow> fileShares;
        QStringList enrolledPasskeys; // nicknames, empty when none was given
        QList<AgentRequestBody> agentRuns;
        std::map<QString, QStringList> appBranches; // app id to the branches made in memory
        // App id, branch, path to text: each made branch's own files and the files it started from.
        std::map<QString, std::map<QString, std::map<QString, QString>>> branchCode;
        std::map<QString, std::map<QString, std::map<QString, QString>>> branchBase;
        std::map<QString, std::map<QString, QList<CodeCommitInfo>>> commitLog; // app id, ref; newest first
        std::map<QString, QList<PRReview>> prReviews;
        std::map<QString, QList<PRCheckRun>> prChecks;
        std::map<QString, QList<AppDeployment>> deployments;
        std::map<QString, QString> docOpened; // doc id to when it was last opened
        std::optional<QString> lastHomeVisit;
        std::map<QString, int> folderTouches;
        std::optional<int64_t> lastEventsSince;
        std::optional<QString> lastEventsDevice;
        std::optional<QString> lastEventsPlatform;
        std::function<QDateTime()> postsClock; // the current time in UTC; the system clock when unset
        std::function<QDateTime()> docsClock;  // what docs, folders and decks stamp; likewise
        std::function<QDateTime()> workspacesClock; // what workspaces and invites stamp and expire by; likewise
        std::function<QDateTime()> filesClock; // what file share links are made, revoked and expire by; likewise
        std::function<QDateTime()> appDataClock; // what app rows and app-site end users are stamped with; likewise
        std::function<QDateTime()> tasksClock; // when a task's door is confirmed; likewise
        std::function<QDateTime()> sharesClock; // what app share links are made, revoked, opened and expire by; likewise
        QString appShareHost{appShareHostFromSettings()}; // without a closing "/"
    };

    // The moves of a post's approval flow besides a change of its content.
    enum class PostTransition { submit, approve, reject, cancel, retry };

    // One run of work under the lock: the shared operations the domains build on.
    class Turn {
    public:
        Fields &fields;

        QString nextId(const QString &prefix);
        UserProfile profile() const;
        // A comment by the signed-in user (named as the workspace lists them, else by e-mail),
        // trimmed, at the end of the task's comments; the task itself is not looked for.
        void appendTaskComment(const QString &taskId, const QString &body);
        QDateTime tasksNow() const;
        VornTokens mintTokens();
        void insertNotification(VornNotification notification);
        // Marks the notification with this id read, or every one when there is no id, and emits
        // "notification.read" (with the first row of that id, if any) or "notification.read_all".
        // An id that no notification has changes nothing and still emits its frame.
        void markRead(const std::optional<QString> &id);
        UnreadTotals unreadCounts() const;
        EventsHello helloFrame(const QString &workspace) const;
        EventsFrame emitChange(QString kind, QString entity, QString id, std::optional<QString> actor, JSONValue hint);
        EventsFrame emitNotification(QString kind, QString id, std::optional<VornNotification> row);
        void emitResync(const QString &reason);
        Message receiveMessage(const QString &conversationId, const QString &from, const QString &text);
        // The signed-in user's message appended to a stored thread (404 "not_found" without one);
        // a listed conversation moves to the front and the two changes are emitted. The thread.
        QList<Message> appendMessage(const QString &conversationId, const QString &text);
        // A new conversation at the front of the list with an empty thread; no frame. Its id.
        QString insertConversation(const std::optional<QString> &recipientId, const std::optional<QString> &name, bool channel);
        ImageUpload storeImage(const QString &filename, const QString &contentType, const QByteArray &data);

        // The apps of a workspace: the seed's own list for the home workspace.
        QList<VornApp> appsIn(const QString &workspace) const;
        // The app an owner names by id or slug among the active workspace's apps (404 "not_found").
        VornApp backendApp(const QString &app) const;
        // Appends to the request log of the app's stored backend, keeping the newest 200 rows;
        // nothing for an app without one.
        void logRequest(const QString &appId, const QString &method, const QString &path, int64_t status);
        // The stored backend as its owner sees it, or status "none" for an app without one.
        AppBackend backend(const QString &app) const;
        // A preview, or the waiting changes applied: emptied, the row "ready" and stamped (404
        // "no_backend" for an app without one).
        AppBackendApply applyBackend(const QString &app, bool confirm);
        // Seed rows checked, and written when confirmed and without problems (400 "invalid_rows"
        // otherwise), each numbered by the state's counter and logged as one request.
        AppSeedReport seedModel(const QString &app, const QString &model, const QList<AppRow> &rows, bool confirm);
        QList<AppBackendLogRow> backendLog(const QString &app) const;
        QList<AppUserRow> backendUsers(const QString &app) const;
        QList<AppScheduleRow> backendSchedules(const QString &app) const;
        // What app rows, end users and backends are stamped with now: UTC, whole seconds, "Z".
        QString appDataStamp() const;

        // An app's share links in the active workspace, newest first, without their tokens; 404
        // "not_found" for an app (id or slug) the active workspace does not have.
        QList<AppShare> shares(const QString &app) const;
        // A new link with its token and address: 404 "not_found", 403 "admin_role_required", then
        // 400 "invalid_expiry" for a lifetime outside 1 to 365 days (30 when none is given).
        AppShare createShare(const QString &app, AppShareRole role, std::optional<int64_t> expiresInDays);
        // The link revoked, keeping the first revocation's time: 404 "not_found" for the app, 403
        // "admin_role_required", then 404 "not_found" for a link of another app or workspace.
        AppShare revokeShare(const QString &app, const QString &shareId);
        // A visitor opening an app's share link: only an active link counts, and opens it once more.
        std::optional<AppShare> openShare(const QString &token);
        AppShare shareOut(const MemoryShareRow &row, bool withToken) const;
        QDateTime sharesNow() const;
        // The stored rule of a base branch, else the default one.
        BranchRule rule(const QString &app, const QString &branch) const;
        // The app whose code is asked for, by id or slug: 404 "not_found" for none, 404
        // "repo_not_provisioned" when it has no repository or no files.
        const VornApp &codeApp(const QString &key) const;
        // An app's code. The file map of a ref: a made branch's own files, else the app's files on
        // "main" (a ref of "main" or none reads those), else nothing.
        std::map<QString, QString> tree(const QString &app, const std::optional<QString> &ref) const;
        // A new commit at the front of the ref's log, numbered by the state's counter; its sha.
        QString recordCommit(const QString &app, const QString &ref, const QString &subject);
        // A branch forked from `from` ("main" when none), with a copy of its files and its log;
        // false, changing nothing, when the app already has a branch of that name.
        bool addBranch(const QString &app, const QString &name, const std::optional<QString> &from);
        // The newest commit of a ref ("main" when none), else the app's root.
        QString head(const QString &app, const std::optional<QString> &ref) const;
        // Writes and removes files on a branch (made from "main" first when it does not exist) and
        // records one commit; its sha.
        QString commitFiles(const QString &app, const QString &branch, const QString &message,
                            const QList<CodeCommitFile> &files, const QStringList &deletes);
        // The head's changes: against its fork snapshot when it has one, else against the base.
        QList<CodeFileDiff> changes(const QString &app, const QString &base, const QString &head) const;
        // A pull request of head into base with its queued check runs and "pr.opened"
        // (400 "bad_branch", 400 "no_changes").
        OpenedPR openPR(const QString &app, const QString &base, const QString &head, const std::optional<QString> &title);
        // Head's changed paths written onto base behind the pull request's gates, or behind the
        // base's stored rule when no pull request is named; see MemoryStateCode.cpp.
        MergeOutcome merge(const VornApp &app, const QString &base, const QString &head, std::optional<int> prNumber);

        // Advances an existing check run; a change of status or conclusion rolls the branch's
        // required checks up again and emits "check.updated". Runs are never made here.
        void setCheck(const QString &app, int pr, const QString &name, const QString &status,
                      const std::optional<QString> &conclusion);
        // Advances an existing deployment; a change of status emits "deploy.updated".
        void setDeployment(const QString &app, const QString &id, const QString &status,
                           const std::optional<QString> &error);

        // Social posts, as the platform keeps them: every stored change takes a stamp that rises
        // strictly, raises the version and emits "post.created" or "post.updated".
        PostPage listPosts(std::optional<VornPostStatus> status, int64_t limit, int64_t offset) const;
        VornPostDetail postDetail(const QString &id) const;
        VornPostDetail createPost(const VornPostDraft &draft, VornPostAction action);
        VornPostDetail updatePost(const QString &id, int64_t version, const VornPostPatch &patch);
        VornPostDetail transitionPost(PostTransition transition, const QString &id, int64_t version);
        void disconnectAccount(const QString &id);
        // The current time as a millisecond UTC stamp, one millisecond past the last one when the
        // clock has not moved beyond it.
        QString postStamp();
        VornPostActions postActions(VornPostStatus status) const;
        // The user's role in the active workspace is "ADMIN", in any case.
        bool isWorkspaceAdmin() const;
        // The seed profile's onboarding state, or the default one: not started, required.
        TutorialState tutorial() const;
        // Stores the onboarding state in the seed profile, which never carries a storage summary.
        void setTutorial(TutorialState tutorial);

    private:
        friend class MemoryState;
        VornPostDetail mutatePost(const QString &id, int64_t version, std::initializer_list<VornPostStatus> allowed,
                                  bool VornPostActions::*flag, const std::function<VornPost(VornPost, const QString &)> &change);
        qsizetype postIndex(const QString &id) const;
        void validatePostTargets(const QList<VornPostTarget> &targets) const;
        QList<VornPostMedia> makePostMedia(const QList<VornPostMediaRef> &refs);
        Message addMessage(QList<Message> &thread, const QString &userId, const QString &userName, const QString &text);
        // A listed conversation takes the message as its latest with this snippet, moves to the
        // front and the message's two changes are emitted; nothing for a conversation not in the list.
        std::optional<Conversation> announceMessage(const QString &conversationId, const Message &message,
                                                    const QString &snippet);
        Turn(MemoryState &state, Fields &fields) : fields(fields), state_(state) {}
        EventsFrame emitFrame(EventsFrame frame);
        MemoryState &state_;
    };

    // What a per-app store keeps for one app, or nothing, without adding the app to the store.
    template<typename T>
    static QList<T> entriesOf(const std::map<QString, QList<T>> &store, const QString &app)
    {
        const auto found = store.find(app);
        return found == store.end() ? QList<T>{} : found->second;
    }

    static std::shared_ptr<MemoryState> create(MemorySeed seed);

    // Runs `work` alone on the state and answers what it answers.
    template<typename F>
    auto transact(F &&work)
    {
        std::lock_guard guard(lock_);
        Turn turn(*this, fields_);
        return work(turn);
    }

    QString nextId(const QString &prefix);
    // What the posts read as now; tests step it by hand.
    void setPostsClock(std::function<QDateTime()> clock);
    void setDocsClock(std::function<QDateTime()> clock);
    void setWorkspacesClock(std::function<QDateTime()> clock);
    void setFilesClock(std::function<QDateTime()> clock);
    void setTasksClock(std::function<QDateTime()> clock);
    // A reminder as the board stores it: the instant in UTC with whole seconds, or the text as it
    // stands when it is no instant.
    static QString wireInstant(const QString &text);
    void setSharesClock(std::function<QDateTime()> clock);
    // The display time of now: "MMM d, yyyy HH:mm" in the C locale and the local time zone.
    static QString stamp();
    // A wire time: UTC, whole seconds, a trailing "Z"; comparing two as text orders them in time.
    static QString isoSeconds(const QDateTime &time);
    UserProfile profile();
    VornTokens mintTokens();
    // The onboarding in one step each: starting resumes the intro under way or mints a conversation
    // (409 "already_completed" once the onboarding is over); skipping ends it, or answers it as it ended.
    TutorialState startIntro();
    TutorialState skipTutorial();
    void setTutorial(TutorialState tutorial);
    // Publishes a site or takes it off line, giving it a slug from its name when it has none:
    // 404 "not_found" for no such site, 422 "no_pages" to publish one without pages.
    VornSite setSitePublished(const QString &id, bool published);
    // Who may see and edit one thing, after the two combinations never allowed are refused; without
    // an access the thing keeps its own. 404 "not_found" for a record kind with no such record.
    Permissions setPermissions(PermissionsKind kind, const QString &id, PermissionsVisibility visibility,
                               std::optional<PermissionsAccess> access);
    // Switches one device's TV mode in place and nothing else; the device as changed, none without that id.
    std::optional<Device> setDeviceTv(const QString &id, bool enabled);
    // Appends an accepted install to the device's list; repeats stay and the fit report is untouched.
    void recordInstall(const QString &deviceId, const QString &slug);
    // Records one ask per thing, numbered in the order asked; a second ask answers the first one's task.
    AccessAsk askForAccess(PermissionsKind kind, const QString &id);
    void insertNotification(VornNotification notification);
    UnreadTotals unreadCounts();
    EventsFrame emitChange(QString kind, QString entity, QString id, std::optional<QString> actor, JSONValue hint);
    EventsFrame emitNotification(QString kind, QString id, std::optional<VornNotification> row);
    void emitResync(const QString &reason);
    Message receiveMessage(const QString &conversationId, const QString &from, const QString &text);
    ImageUpload storeImage(const QString &filename, const QString &contentType, const QByteArray &data);

    // Opens one subscriber's stream: hello first, then the missed frames or one resync
    // "retention" when the ring no longer reaches back to `since`, then every new frame.
    EventsItems subscribeEvents(const QString &workspace, std::optional<int64_t> since, std::optional<QString> device,
                                std::optional<QString> platform);
    // Ends and forgets one subscription; an unknown id changes nothing.
    void unsubscribeEvents(const QUuid &id);

    size_t openStreamCount();
    int64_t eventSeq();
    std::vector<EventsFrame> ring();
    // The resume point, device and platform the latest subscriber gave.
    std::optional<int64_t> lastEventsSince();
    std::optional<QString> lastEventsDevice();
    std::optional<QString> lastEventsPlatform();

private:
    explicit MemoryState(MemorySeed seed);

    std::mutex lock_;
    Fields fields_;
    int64_t counter_ = 100;
    int64_t eventSeq_ = 0;
    std::deque<EventsFrame> ring_;
    std::map<QUuid, EventsItems::Continuation> eventStreams_;
};

} // namespace VornAPIKit

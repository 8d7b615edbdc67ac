#include "CallLog.h"
#include "RefusalCases.h"
#include "ServiceFakes.h"
#include "LiveTestSupport.h"
#include "TestSupport.h"

#include "VornAPIKit/Models/AccessAsk.h"
#include "VornAPIKit/Services/AccessService.h"
#include "VornAPIKit/Services/AgentService.h"
#include "VornAPIKit/Services/AppDataService.h"
#include "VornAPIKit/Services/AuthService.h"
#include "VornAPIKit/Services/BillingService.h"
#include "VornAPIKit/Services/DeliveryService.h"
#include "VornAPIKit/Services/DeviceCalls.h"
#include "VornAPIKit/Services/EventsService.h"
#include "VornAPIKit/Services/GameCatalogService.h"
#include "VornAPIKit/Services/MediaService.h"
#include "VornAPIKit/Services/MembersService.h"
#include "VornAPIKit/Services/MessagesService.h"
#include "VornAPIKit/Services/NotificationsService.h"
#include "VornAPIKit/Services/PostsService.h"
#include "VornAPIKit/Services/SearchService.h"
#include "VornAPIKit/Services/SitesService.h"
#include "VornAPIKit/Services/StylesService.h"
#include "VornAPIKit/Services/TutorialService.h"
#include "VornAPIKit/Services/VornBackend.h"

#include <QTimeZone>

#include <gtest/gtest.h>

using namespace VornAPIKit;
using namespace VornAPIKit::Test;

TEST(ServiceRefusals, EveryStubAndDefaultRefusesInItsShapeAndAgainOnRetry)
{
    for (const RefusalCase &c : refusalCases()) {
        SCOPED_TRACE(c.operation);
        EXPECT_EQ(c.call(), c.expected);
        EXPECT_EQ(c.call(), c.expected);
    }
}

TEST(ServiceRefusals, ReadAsTheirSentences)
{
    EXPECT_EQ(unavailable(QStringLiteral("versions_unavailable")).errorDescription(),
              "The server rejected the request (501: versions_unavailable).");
    EXPECT_EQ(notFound().errorDescription(), "Request failed with status 404.");
    EXPECT_EQ(VornError::rejected(400, QStringLiteral("invalid_assignee")).errorDescription(),
              "That assignee isn't a member of this workspace.");
}

namespace {

// One fake of each protocol that has shorter forms.
struct Fakes {
    RecordingDocsService docs;
    RecordingFoldersService folders;
    RecordingPresentationsService presentations;
    RecordingTasksService tasks;
    RecordingHandoffsService handoffs;
    RecordingAppsService apps;
    RecordingFilesService files;
    RecordingWorkspacesService workspaces;
    RecordingReposService repos;
    RecordingDomainsService domains;
    RecordingEmailService email;
    RecordingPermissionsService permissions;

    QString lastCall() const
    {
        for (const CallLog *log : {&docs.log, &folders.log, &presentations.log, &tasks.log, &handoffs.log, &apps.log,
                                   &files.log, &workspaces.log, &repos.log, &domains.log, &email.log, &permissions.log})
            if (!log->calls.isEmpty())
                return log->last();
        return {};
    }
};

template<typename Service>
Service &base(Service &service)
{
    return service;
}

} // namespace

TEST(ServiceForms, FillTheirFixedValuesAndCallTheFullOperation)
{
    struct Case {
        const char *form;
        std::function<void(Fakes &)> call;
        const char *expected;
    };
    const QString id = QStringLiteral("x");
    const Case cases[] = {
        {"docs list", [](Fakes &f) { run(static_cast<DocsService &>(f.docs).list()); }, "list(none, none, 50)"},
        {"docs listAllWorkspaces", [](Fakes &f) { run(static_cast<DocsService &>(f.docs).listAllWorkspaces()); },
         "listAllWorkspaces(50)"},
        {"docs home", [](Fakes &f) { errorOf(static_cast<DocsService &>(f.docs).home()); }, ""},
        {"folders create", [](Fakes &f) { run(static_cast<FoldersService &>(f.folders).create("n")); },
         R"(create("n", none))"},
        {"folders create with icon",
         [](Fakes &f) { run(static_cast<FoldersService &>(f.folders).create("n", QString("p"), QString("star"))); },
         R"(create("n", "p"))"},
        {"folders suggested", [](Fakes &f) { run(static_cast<FoldersService &>(f.folders).suggested()); },
         "suggested(false)"},
        {"presentations list", [](Fakes &f) { run(static_cast<PresentationsService &>(f.presentations).list()); },
         "list(none, none, none, 50)"},
        {"presentations list in folder",
         [](Fakes &f) { run(static_cast<PresentationsService &>(f.presentations).list(QString("c"), QString("f"))); },
         R"(list("c", "f", none, 50))"},
        {"presentations move out",
         [](Fakes &f) {
             run(static_cast<PresentationsService &>(f.presentations).moveToFolder("p", std::nullopt));
         },
         R"(save("p", none, none, none))"},
        {"presentations move in",
         [](Fakes &f) { run(static_cast<PresentationsService &>(f.presentations).moveToFolder("p", QString("f"))); },
         R"(save("p", none, "f", none))"},
        {"presentations save",
         [](Fakes &f) {
             run(static_cast<PresentationsService &>(f.presentations).save("p", QString("t"), QString("c")));
         },
         R"(save("p", "t", none, "c"))"},
        {"tasks create",
         [](Fakes &f) { run(static_cast<TasksService &>(f.tasks).create("n", QString("d"), std::nullopt, QString("bug"))); },
         R"(create("n", "d", none, "bug", none))"},
        {"tasks list", [](Fakes &f) { run(static_cast<TasksService &>(f.tasks).list()); },
         "list(none, none, none, none, none)"},
        {"tasks list filtered",
         [](Fakes &f) { run(static_cast<TasksService &>(f.tasks).list(QString("me"), QString("todo"), std::nullopt)); },
         R"(list("me", "todo", none, none, none))"},
        {"tasks update", [](Fakes &f) { run(static_cast<TasksService &>(f.tasks).update("t", QString("m"))); },
         R"(update("t", "m", none))"},
        {"tasks setReminder", [](Fakes &f) { run(static_cast<TasksService &>(f.tasks).setReminder("t", "2026-01-01T10:00:00Z")); },
         R"(update("t", none, "2026-01-01T10:00:00Z"))"},
        {"tasks clearReminder", [](Fakes &f) { run(static_cast<TasksService &>(f.tasks).clearReminder("t")); },
         R"(update("t", none, ""))"},
        {"tasks unassign", [](Fakes &f) { run(static_cast<TasksService &>(f.tasks).unassign("t")); },
         R"(update("t", "", none))"},
        {"tasks assign agent", [](Fakes &f) { run(f.tasks.TasksService::assign("t", "vorny", TaskAssigneeKind::agent)); },
         R"(assign("t", "vorny"))"},
        {"tasks assign member", [](Fakes &f) { run(f.tasks.TasksService::assign("t", "u-2", TaskAssigneeKind::member)); },
         R"(assign("t", "u-2"))"},
        {"handoffs preview", [](Fakes &f) { run(static_cast<HandoffsService &>(f.handoffs).preview("tok", "ws")); },
         R"(preview("tok", "ws", none))"},
        {"handoffs accept", [](Fakes &f) { run(static_cast<HandoffsService &>(f.handoffs).accept("tok", "ws")); },
         R"(accept("tok", "ws", none))"},
        {"apps list", [](Fakes &f) { run(static_cast<AppsService &>(f.apps).list()); }, "list(#0)"},
        {"apps prs", [](Fakes &f) { run(static_cast<AppsService &>(f.apps).prs("a")); }, R"(prs("a", none))"},
        {"apps codeTree", [](Fakes &f) { run(static_cast<AppsService &>(f.apps).codeTree("a", "src")); },
         R"(codeTree("a", none, "src"))"},
        {"apps codeBlob", [](Fakes &f) { run(static_cast<AppsService &>(f.apps).codeBlob("a", "f.c")); },
         R"(codeBlob("a", none, "f.c"))"},
        {"files upload", [](Fakes &f) { run(static_cast<FilesService &>(f.files).upload(QUrl("file:///tmp/a"))); },
         "upload(file:///tmp/a, none, none, none)"},
        {"files list in folder", [](Fakes &f) { run(static_cast<FilesService &>(f.files).list(QString("/music"))); },
         R"(listing("/music", none, none))"},
        {"workspaces create", [](Fakes &f) { run(static_cast<WorkspacesService &>(f.workspaces).create("W")); },
         R"(create("W", none))"},
        {"workspaces rename", [](Fakes &f) { run(static_cast<WorkspacesService &>(f.workspaces).rename("w", "W")); },
         R"(update("w", "W", none, none))"},
        {"workspaces invite", [](Fakes &f) { run(static_cast<WorkspacesService &>(f.workspaces).invite("w", "a@b")); },
         R"(invite("w", "a@b", "MEMBER"))"},
        {"repos create", [](Fakes &f) { run(static_cast<ReposService &>(f.repos).create("r")); },
         R"(create("r", none, none))"},
        {"repos link", [](Fakes &f) { run(static_cast<ReposService &>(f.repos).link("o/r")); }, R"(link("o/r", none))"},
        {"repos commits", [](Fakes &f) { run(static_cast<ReposService &>(f.repos).commits("r", std::nullopt)); },
         R"(commits("r", none, 1))"},
        {"repos prs", [](Fakes &f) { run(static_cast<ReposService &>(f.repos).prs("r")); }, R"(prs("r", none))"},
        {"domains connect", [](Fakes &f) { run(static_cast<DomainsService &>(f.domains).connect("a.example")); },
         R"(connect("a.example", none))"},
        {"domains remove", [](Fakes &f) { run(static_cast<DomainsService &>(f.domains).remove("d")); }, R"(delete_("d"))"},
        {"email saveToWorkspace",
         [](Fakes &f) { run(static_cast<EmailService &>(f.email).saveToWorkspace("t", "m", "a")); },
         R"(saveToWorkspace("t", "m", "a", none))"},
        {"permissions set",
         [](Fakes &f) {
             run(static_cast<PermissionsService &>(f.permissions)
                     .set(PermissionsKind::apps, "a", PermissionsVisibility::public_));
         },
         R"(set(#2, "a", #2, none))"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.form);
        Fakes fakes;
        c.call(fakes);
        EXPECT_EQ(fakes.lastCall(), QString::fromUtf8(c.expected));
    }
}

TEST(ServiceForms, DocumentFormsReachTheirDefaults)
{
    RecordingDocsService fake;
    DocsService &docs = fake;
    // The forms land on operations this implementation leaves to the defaults, so the refusal tells
    // which full operation each one called.
    EXPECT_EQ(errorOf(docs.home(true)), unavailable("home_unavailable"));
    EXPECT_EQ(errorOf(docs.create("t", "c", QString("f"))), unavailable("folders_unavailable"));
    EXPECT_EQ(errorOf(docs.madeByVorny(true, std::nullopt, 20)), unavailable("list_query_unavailable"));
    EXPECT_EQ(errorOf(docs.search("q", std::nullopt, std::nullopt, std::nullopt, false, 5)), unavailable("search_unavailable"));
    EXPECT_EQ(errorOf(docs.importHTML("<p>")), unavailable("import_unavailable"));
    EXPECT_EQ(errorOf(docs.importPDF(QByteArray("%PDF"), "a.pdf")), unavailable("import_unavailable"));
    EXPECT_EQ(errorOf(docs.editBlock("d", "b", DocBlockOp::setText, std::nullopt, QString("t"), std::nullopt,
                                     std::nullopt, std::nullopt, std::nullopt)),
              unavailable("blocks_unavailable"));
    EXPECT_TRUE(fake.log.calls.isEmpty());
}

namespace {

// A documents service whose default operations answer, to read what the forms hand them.
class ListeningDocs : public RecordingDocsService {
public:
    using DocsService::editBlock;
    using DocsService::home;
    using DocsService::list;
    using DocsService::search;
    QCoro::Task<DocPage> list(DocListQuery query) override
    {
        log.note("list", query);
        return answer<DocPage>();
    }
    QCoro::Task<DocHome> home(bool showHidden, std::optional<DocKind> kind) override
    {
        log.note("home", showHidden, kind);
        return answer<DocHome>();
    }
    QCoro::Task<DocSearchPage> search(DocSearchQuery query) override
    {
        log.note("search", query);
        return answer<DocSearchPage>();
    }
    QCoro::Task<DocBlockEdited> editBlock(QString docID, QString id, DocBlockEdit edit) override
    {
        log.note("editBlock", docID, id, edit);
        return answer<DocBlockEdited>();
    }
    QCoro::Task<DocDetail> create(QString title, QString content, std::optional<QString> folderID,
                                  std::optional<QString> docType) override
    {
        log.note("create", title, content, folderID, docType);
        return answer<DocDetail>();
    }
};

} // namespace

TEST(ServiceForms, DocumentFormsBuildTheirQueries)
{
    ListeningDocs docs;
    DocsService &service = docs;
    run(service.home(true));
    EXPECT_EQ(docs.log.last(), "home(true, none)");
    run(service.home());
    EXPECT_EQ(docs.log.last(), "home(false, none)");
    run(service.create("t", "c", QString("f")));
    EXPECT_EQ(docs.log.last(), R"(create("t", "c", "f", none))");
    run(service.madeByVorny(false, QString("cur"), 20));
    EXPECT_EQ(docs.log.last(), R"(list(query("cur", none, none, 20, none, none, none, "agent", false, none, none)))");
    run(service.search("q", DocKind::sheet, QString("f"), DocModifiedWindow::month, true, 7));
    EXPECT_EQ(docs.log.last(), R"(search(query("q", #1, "f", #1, true, 7)))");
    run(service.editBlock("d", "b", DocBlockOp::insertAfter, QString("/"), QString("t"), QString("k"), QString("v"),
                          QString("s"), QString("b0")));
    EXPECT_EQ(docs.log.last(), R"(editBlock("d", "b", edit(#3, "/", "t", "k", "v", "s", "b0", none, none, none)))");
}

TEST(ServiceForms, AssigningWithTheWrongKindIsRefusedBeforeAnyCall)
{
    RecordingTasksService fake;
    TasksService &tasks = fake;
    const VornError wrong = VornError::rejected(400, QStringLiteral("invalid_assignee"));
    EXPECT_EQ(errorOf(tasks.assign("t", "u-2", TaskAssigneeKind::agent)), wrong);
    EXPECT_EQ(errorOf(tasks.assign("t", "Vorny", TaskAssigneeKind::agent)), wrong);
    EXPECT_EQ(errorOf(tasks.assign("t", "vorny", TaskAssigneeKind::member)), wrong);
    EXPECT_TRUE(fake.log.calls.isEmpty());
}

TEST(ServiceForms, SnoozeMovesTheReminderAnHourPastTheLaterTime)
{
    const QDateTime now = QDateTime::fromString("2026-03-10T12:00:00Z", Qt::ISODate);
    auto snoozed = [](const std::optional<QString> &from, const QDateTime &now) {
        return QDateTime::fromString(TasksService::snoozedReminder(from, now), Qt::ISODate).toUTC();
    };
    EXPECT_EQ(snoozed(QString("2026-03-11T12:00:00Z"), now), now.addDays(1).addSecs(3600));
    // Read with its fraction, written without.
    EXPECT_EQ(snoozed(QString("2026-03-11T12:00:00.250Z"), now), now.addDays(1).addSecs(3600));
    EXPECT_EQ(snoozed(QString("2026-03-09T12:00:00Z"), now), now.addSecs(3600));
    EXPECT_EQ(snoozed(QString("tomorrow"), now), now.addSecs(3600));
    EXPECT_EQ(snoozed(std::nullopt, now), now.addSecs(3600));
    // Written with the machine's own offset, without fractions.
    const QString text = TasksService::snoozedReminder(std::nullopt, now);
    EXPECT_FALSE(text.contains(u'.'));
    EXPECT_EQ(QDateTime::fromString(text, Qt::ISODate).offsetFromUtc(),
              QTimeZone::systemTimeZone().offsetFromUtc(now.addSecs(3600)));

    RecordingTasksService fake;
    run(static_cast<TasksService &>(fake).snoozeReminder("t", std::nullopt, now));
    EXPECT_EQ(fake.log.last(), R"(update("t", none, ")" + TasksService::snoozedReminder(std::nullopt, now) + R"("))");
}

namespace {

// A file that stays processing for a given number of fetches.
class ProcessingFiles : public RecordingFilesService {
public:
    int processingFetches = 0;
    FileState finalState = FileState::ready;
    QCoro::Task<StoredFile> get(QString id) override
    {
        log.note("get", id);
        StoredFile file;
        file.id = id;
        file.state = log.calls.size() <= processingFetches ? FileState::processing : finalState;
        co_return file;
    }
};

} // namespace

TEST(ServiceForms, WaitingForAFileSleepsLongerEachTimeUpToTenSeconds)
{
    ProcessingFiles files;
    files.processingFetches = 7;
    std::vector<double> sleeps;
    auto sleep = [&](double seconds) -> QCoro::Task<> {
        sleeps.push_back(seconds);
        co_return;
    };
    const StoredFile file = run(files.waitUntilReady("f", sleep));
    EXPECT_EQ(file.state, FileState::ready);
    EXPECT_EQ(sleeps, (std::vector<double>{2, 3, 4.5, 6.75, 10, 10, 10}));

    ProcessingFiles failed;
    failed.finalState = FileState::failed;
    sleeps.clear();
    EXPECT_EQ(run(failed.waitUntilReady("f", sleep)).state, FileState::failed);
    EXPECT_TRUE(sleeps.empty());
}

TEST(ServiceForms, WaitingForAFileStopsOnCancelAndOnAFailedSleep)
{
    ProcessingFiles files;
    files.processingFetches = 1000;
    CancellationToken cancel;
    int slept = 0;
    auto sleep = [&](double) -> QCoro::Task<> {
        if (++slept == 3)
            cancel.cancel();
        co_return;
    };
    EXPECT_THROW(run(files.waitUntilReady("f", sleep, cancel)), CancelledError);
    EXPECT_EQ(slept, 3);

    auto failing = [](double) -> QCoro::Task<> { throw VornError::offline(); co_return; };
    EXPECT_EQ(errorOf(files.waitUntilReady("f", failing)), VornError::offline());
}

namespace {

class AnsweringDevices : public RecordingDevicesService {
public:
    std::optional<JSONValue> reply;
    QCoro::Task<std::optional<JSONValue>> rpc(QString deviceId, QString capability, QString method, JSONValue params) override
    {
        log.note("rpc", deviceId, capability, method, params);
        co_return reply;
    }
};

} // namespace

TEST(ServiceForms, TypedDeviceCall)
{
    AnsweringDevices devices;
    devices.reply = JSONValue::object({{"asked", true}, {"task_id", "t-1"}});
    const auto ask = run(devices.rpcAs<AccessAsk>("d", DevicesService::tvCapability, DevicesService::tvStatusMethod, {}));
    ASSERT_TRUE(ask);
    EXPECT_TRUE(ask->asked);
    EXPECT_EQ(ask->taskId, "t-1");
    EXPECT_EQ(devices.log.last(), R"(rpc("d", "tv", "status", null))");

    devices.reply = JSONValue();
    EXPECT_FALSE(run(devices.rpcAs<AccessAsk>("d", "tv", "status", {})));
    devices.reply.reset();
    EXPECT_FALSE(run(devices.rpcAs<AccessAsk>("d", "tv", "status", {})));

    devices.reply = JSONValue::array({1, 2});
    const VornError error = errorOf(devices.rpcAs<AccessAsk>("d", "tv", "status", {}));
    EXPECT_EQ(error.kind(), VornError::Kind::decoding);
    EXPECT_FALSE(error.text().isEmpty());
}

TEST(ServiceStubs, ImmediateOperationsAnswerWithoutFailing)
{
    UnavailableWorkspacesService workspaces;
    EXPECT_EQ(workspaces.exportURL("ws 1/x"),
              VornEnvironment::production().url(QStringLiteral("/api/workspaces/ws%201%2Fx/export")));
    UnavailableAuthService auth;
    auth.signOut();
    auth.adoptTokens({});
    EXPECT_FALSE(auth.hasStoredSession());
    EXPECT_FALSE(auth.storedTokens());
    EXPECT_FALSE(auth.lastCredentialSave());
    EXPECT_EQ(auth.authCookieJar(), nullptr);
    UnavailableAppDataService appData;
    EXPECT_EQ(appData.site(QUrl("https://shop.example"))->origin(), QUrl("https://shop.example"));
    UnavailableAgentService agent;
    EXPECT_EQ(take(agent.run({})), std::vector{AgentStreamEvent::rejected(AgentRejection::Http{404})});
}

namespace {

// A bundle that gives only what every bundle must.
class RequiredOnlyBackend : public VornBackend {
public:
    std::shared_ptr<AuthService> auth() const override { return std::make_shared<UnavailableAuthService>(); }
    std::shared_ptr<DocsService> docs() const override { return std::make_shared<RecordingDocsService>(); }
    std::shared_ptr<TasksService> tasks() const override { return std::make_shared<RecordingTasksService>(); }
    std::shared_ptr<AppsService> apps() const override { return std::make_shared<RecordingAppsService>(); }
    std::shared_ptr<FilesService> files() const override { return std::make_shared<RecordingFilesService>(); }
    std::shared_ptr<MessagesService> messages() const override { return std::make_shared<UnavailableMessagesService>(); }
    std::shared_ptr<MembersService> members() const override { return std::make_shared<UnavailableMembersService>(); }
    std::shared_ptr<NotificationsService> notifications() const override
    {
        return std::make_shared<UnavailableNotificationsService>();
    }
    std::shared_ptr<EventsService> events() const override { return nullptr; }
    std::shared_ptr<SearchService> search() const override { return std::make_shared<UnavailableSearchService>(); }
    std::shared_ptr<DevicesService> devices() const override { return std::make_shared<RecordingDevicesService>(); }
    std::shared_ptr<AgentService> agent() const override { return std::make_shared<UnavailableAgentService>(); }
    std::shared_ptr<BillingService> billing() const override { return std::make_shared<UnavailableBillingService>(); }
    QUrl webOrigin() const override { return QUrl("https://example.test"); }
};

template<typename Stub, typename Service>
bool isFresh(const std::shared_ptr<Service> &first, const std::shared_ptr<Service> &second)
{
    return dynamic_cast<Stub *>(first.get()) && dynamic_cast<Stub *>(second.get()) && first != second;
}

} // namespace

TEST(VornBackend, OptionalDomainsDefaultToAFreshRefusingService)
{
    const RequiredOnlyBackend backend;
    EXPECT_TRUE(isFresh<UnavailableWorkspacesService>(backend.workspaces(), backend.workspaces()));
    EXPECT_TRUE(isFresh<UnavailableReposService>(backend.repos(), backend.repos()));
    EXPECT_TRUE(isFresh<UnavailableAccountService>(backend.account(), backend.account()));
    EXPECT_TRUE(isFresh<UnavailableDomainsService>(backend.domains(), backend.domains()));
    EXPECT_TRUE(isFresh<UnavailableSitesService>(backend.sites(), backend.sites()));
    EXPECT_TRUE(isFresh<UnavailableDeliveryService>(backend.delivery(), backend.delivery()));
    EXPECT_TRUE(isFresh<UnavailableGameCatalogService>(backend.games(), backend.games()));
    EXPECT_TRUE(isFresh<UnavailablePostsService>(backend.posts(), backend.posts()));
    EXPECT_TRUE(isFresh<UnavailableEmailService>(backend.email(), backend.email()));
    EXPECT_TRUE(isFresh<UnavailableFoldersService>(backend.folders(), backend.folders()));
    EXPECT_TRUE(isFresh<UnavailablePresentationsService>(backend.presentations(), backend.presentations()));
    EXPECT_TRUE(isFresh<UnavailableStylesService>(backend.styles(), backend.styles()));
    EXPECT_TRUE(isFresh<UnavailableTutorialService>(backend.tutorial(), backend.tutorial()));
    EXPECT_TRUE(isFresh<UnavailableHandoffsService>(backend.handoffs(), backend.handoffs()));
    EXPECT_TRUE(isFresh<UnavailableAppDataService>(backend.appData(), backend.appData()));
    EXPECT_TRUE(isFresh<UnavailablePermissionsService>(backend.permissions(), backend.permissions()));
    EXPECT_TRUE(isFresh<UnavailableAccessService>(backend.access(), backend.access()));
    EXPECT_TRUE(isFresh<UnavailableMediaService>(backend.media(), backend.media()));
    EXPECT_EQ(errorOf(backend.folders()->list()), notFound());
    EXPECT_EQ(errorOf(backend.tutorial()->get()), unavailable("tutorial_unavailable"));
}

/*
 * Checks that the in-memory and live bundles give the expected service for each property, and that
 * their services behave alike where it matters to a host. The in-memory tests sign in through the
 * credential store, push frames with the backend's delivery hooks and read them from an open
 * stream. The live tests talk to one scripted HTTP server shared by the suite, whose answers each
 * test sets before calling. The last test joins both sides: frames taken from the in-memory stream
 * are written in wire form, served to the live backend and compared item by item.
 */
#include "StreamItems.h"
#include "TestSupport.h"

#include "VornAPIKit/Core/EventsMultiplexer.h"
#include "VornAPIKit/Core/URLSessionTransport.h"
#include "VornAPIKit/Core/VornHTTPClient.h"
#include "VornAPIKit/Live/LiveAccountService.h"
#include "VornAPIKit/Live/LiveAuthService.h"
#include "VornAPIKit/Live/LiveBillingService.h"
#include "VornAPIKit/Live/LiveTutorialService.h"
#include "VornAPIKit/Live/LiveAppDataService.h"
#include "VornAPIKit/Live/LiveBackend.h"
#include "VornAPIKit/Live/LiveDeliveryService.h"
#include "VornAPIKit/Live/LiveDevicesService.h"
#include "VornAPIKit/Live/LiveDocsService.h"
#include "VornAPIKit/Live/LiveFilesService.h"
#include "VornAPIKit/Live/LiveFoldersService.h"
#include "VornAPIKit/Live/LiveGameCatalogService.h"
#include "VornAPIKit/Live/LiveMediaService.h"
#include "VornAPIKit/Live/LiveHandoffsService.h"
#include "VornAPIKit/Live/LivePermissionsService.h"
#include "VornAPIKit/Live/LiveWorkspacesService.h"
#include "VornAPIKit/Live/LiveEventsService.h"
#include "VornAPIKit/Live/LiveMembersService.h"
#include "VornAPIKit/Live/LiveEmailService.h"
#include "VornAPIKit/Live/LiveMessagesService.h"
#include "VornAPIKit/Live/LivePostsService.h"
#include "VornAPIKit/Live/LiveReposService.h"
#include "VornAPIKit/Memory/MemoryAppDataService.h"
#include "VornAPIKit/Memory/MemoryBackend.h"
#include "VornAPIKit/Memory/MemoryAccountService.h"
#include "VornAPIKit/Memory/MemoryBillingService.h"
#include "VornAPIKit/Memory/MemoryDeliveryService.h"
#include "VornAPIKit/Memory/MemorySitesService.h"
#include "VornAPIKit/Memory/MemoryTutorialService.h"
#include "VornAPIKit/Memory/MemoryWorkspacesService.h"
#include "VornAPIKit/Memory/MemoryDocsService.h"
#include "VornAPIKit/Memory/MemoryDomainsService.h"
#include "VornAPIKit/Memory/MemoryFilesService.h"
#include "VornAPIKit/Memory/MemoryFoldersService.h"
#include "VornAPIKit/Memory/MemoryGameCatalogService.h"
#include "VornAPIKit/Memory/MemoryHandoffsService.h"
#include "VornAPIKit/Memory/MemoryMediaService.h"
#include "VornAPIKit/Memory/MemoryAuthService.h"
#include "VornAPIKit/Memory/MemoryDevicesService.h"
#include "VornAPIKit/Memory/MemoryEventsService.h"
#include "VornAPIKit/Memory/MemoryEmailService.h"
#include "VornAPIKit/Memory/MemoryMembersService.h"
#include "VornAPIKit/Memory/MemorySearchService.h"
#include "VornAPIKit/Memory/MemoryMessagesService.h"
#include "VornAPIKit/Memory/MemoryPostsService.h"
#include "VornAPIKit/Memory/MemoryReposService.h"
#include "VornAPIKit/Memory/MemoryNotificationsService.h"
#include "VornAPIKit/Memory/MemoryPermissionsService.h"
#include "VornAPIKit/Memory/MemoryState.h"
#include "VornAPIKit/Services/AccessService.h"
#include "VornAPIKit/Services/AccountService.h"
#include "VornAPIKit/Services/AgentService.h"
#include "VornAPIKit/Services/AppDataService.h"
#include "VornAPIKit/Live/LiveAppsService.h"
#include "VornAPIKit/Live/LiveDomainsService.h"
#include "VornAPIKit/Memory/MemoryAppsService.h"
#include "VornAPIKit/Memory/MemoryStyles.h"
#include "VornAPIKit/Services/AppsService.h"
#include "VornAPIKit/Services/AuthService.h"
#include "VornAPIKit/Services/BillingService.h"
#include "VornAPIKit/Services/DeliveryService.h"
#include "VornAPIKit/Services/DevicesService.h"
#include "VornAPIKit/Services/DocsService.h"
#include "VornAPIKit/Services/DomainsService.h"
#include "VornAPIKit/Services/EmailService.h"
#include "VornAPIKit/Services/FilesService.h"
#include "VornAPIKit/Services/FoldersService.h"
#include "VornAPIKit/Services/GameCatalogService.h"
#include "VornAPIKit/Services/HandoffsService.h"
#include "VornAPIKit/Services/MediaService.h"
#include "VornAPIKit/Services/MessagesService.h"
#include "VornAPIKit/Services/NotificationsService.h"
#include "VornAPIKit/Services/PermissionsService.h"
#include "VornAPIKit/Services/PostsService.h"
#include "VornAPIKit/Services/PresentationsService.h"
#include "VornAPIKit/Services/ReposService.h"
#include "VornAPIKit/Services/SearchService.h"
#include "VornAPIKit/Services/SitesService.h"
#include "VornAPIKit/Services/StylesService.h"
#include "VornAPIKit/Services/TasksService.h"
#include "VornAPIKit/Memory/MemoryAgentService.h"
#include "VornAPIKit/Memory/MemoryTasksService.h"
#include "VornAPIKit/Live/LiveTasksService.h"
#include "VornAPIKit/Live/LiveAgentService.h"
#include "VornAPIKit/Services/TutorialService.h"
#include "VornAPIKit/Services/WorkspacesService.h"

#include <gtest/gtest.h>

#include <typeinfo>

using namespace VornAPIKit;
using namespace VornAPIKit::Test;

namespace {

// The dynamic type of each of the 32 properties, in the bundle's order.
std::vector<std::string> propertyTypes(const VornBackend &b)
{
    // Dereferencing inside typeid gives the concrete class behind the service interface. An empty
    // pointer becomes "none", so a property left unset shows up as a readable mismatch instead of
    // a crash.
    auto type = [](const auto &service) { return std::string(service ? typeid(*service).name() : "none"); };
    // The web origin is the one entry that is not a service; its URL text stands in the list in
    // place of a type name. The order here must match the list returned by standIns.
    return {type(b.auth()),          type(b.docs()),      type(b.tasks()),    type(b.apps()),         type(b.files()),
            type(b.messages()),      type(b.members()),   type(b.workspaces()), type(b.repos()),      type(b.notifications()),
            type(b.events()),        type(b.search()),    type(b.devices()),  type(b.agent()),        type(b.account()),
            type(b.billing()),       type(b.domains()),   type(b.sites()),    type(b.delivery()),     type(b.games()),
            type(b.posts()),         type(b.email()),     type(b.folders()),  type(b.presentations()), type(b.styles()),
            type(b.tutorial()),      type(b.handoffs()),  type(b.appData()),  type(b.permissions()),  type(b.access()),
            b.webOrigin().toString().toStdString(), type(b.media())};
}

// Type names from typeid are spelled differently from compiler to compiler, so expected names have
// to come from typeid as well and cannot be written out as literals.
template<typename T>
std::string name()
{
    return typeid(T).name();
}

// What both bundles answer for the domains whose services come with their own work.
std::vector<std::string> standIns(const std::string &members, const std::string &events, const std::string &origin,
                                  const std::string &devices = name<UnavailableDevicesService>(),
                                  const std::string &notifications = name<UnavailableNotificationsService>(),
                                  const std::string &messages = name<UnavailableMessagesService>(),
                                  const std::string &auth = name<UnavailableAuthService>(),
                                  const std::string &posts = name<UnavailablePostsService>(),
                                  const std::string &folders = name<UnavailableFoldersService>(),
                                  const std::string &presentations = name<UnavailablePresentationsService>(),
                                  const std::string &styles = name<UnavailableStylesService>(),
                                  const std::string &docs = name<UnavailableDocsService>(),
                                  const std::string &account = name<UnavailableAccountService>(),
                                  const std::string &billing = name<UnavailableBillingService>(),
                                  const std::string &sites = name<UnavailableSitesService>(),
                                  const std::string &tutorial = name<UnavailableTutorialService>(),
                                  const std::string &workspaces = name<UnavailableWorkspacesService>(),
                                  const std::string &handoffs = name<UnavailableHandoffsService>(),
                                  const std::string &permissions = name<UnavailablePermissionsService>(),
                                  const std::string &access = name<UnavailableAccessService>(),
                                  const std::string &files = name<UnavailableFilesService>(),
                                  const std::string &games = name<UnavailableGameCatalogService>(),
                                  const std::string &media = name<UnavailableMediaService>(),
                                  const std::string &appData = name<UnavailableAppDataService>(),
                                  const std::string &search = name<UnavailableSearchService>(),
                                  const std::string &email = name<UnavailableEmailService>(),
                                  const std::string &delivery = name<UnavailableDeliveryService>(),
                                  const std::string &agent = name<UnavailableAgentService>(),
                                  const std::string &tasks = name<UnavailableTasksService>(),
                                  const std::string &apps = name<UnavailableAppsService>(),
                                  const std::string &domains = name<UnavailableDomainsService>(),
                                  const std::string &repos = name<UnavailableReposService>())
{
    // Puts the arguments into the order used by propertyTypes, which differs from the parameter
    // order: members comes first as an argument but seventh here. The arguments are all plain
    // strings, so two swapped ones still compile and only show as a failed comparison. A new
    // property needs an entry at the same position in both lists.
    return {auth,                                         docs,      tasks,
            apps,                                  files,                               messages,
            members,                               workspaces,                          repos,
            notifications,                         events,                              search,
            devices,                               agent,                               account,
            billing,                               domains,                             sites,
            delivery,                              games,                               posts,
            email,                                 folders,                             presentations,
            styles,                                tutorial,                            handoffs,
            appData,                               permissions,                         access,
            origin,                                media};
}

// Gives a backend with the default seed and an empty credential store, so it starts signed out.
// Tests that need answers save tokens first.
std::shared_ptr<MemoryBackend> memoryBackend()
{
    return std::make_shared<MemoryBackend>(MemorySeed::makeDefault(DemoSecrets{}), std::make_shared<MemoryCredentialStore>(),
                                           QUrl("https://harbex.test"));
}

} // namespace

TEST(MemoryBackend, AnswersAll32Properties)
{
    auto backend = memoryBackend();
    EXPECT_EQ(propertyTypes(*backend),
              standIns(name<MemoryMembersService>(), name<MemoryEventsService>(), "https://harbex.test",
                       name<MemoryDevicesService>(), name<MemoryNotificationsService>(), name<MemoryMessagesService>(),
                       name<MemoryAuthService>(), name<MemoryPostsService>(), name<MemoryFoldersService>(),
                       name<MemoryPresentationsService>(), name<MemoryStylesService>(), name<MemoryDocsService>(),
                       name<MemoryAccountService>(), name<MemoryBillingService>(), name<MemorySitesService>(),
                       name<MemoryTutorialService>(), name<MemoryWorkspacesService>(), name<MemoryHandoffsService>(),
                       name<MemoryPermissionsService>(), name<MemoryAccessService>(), name<MemoryFilesService>(),
                       name<MemoryGameCatalogService>(), name<MemoryMediaService>(), name<MemoryAppDataService>(),
                       name<MemorySearchService>(), name<MemoryEmailService>(), name<MemoryDeliveryService>(),
                       name<MemoryAgentService>(), name<MemoryTasksService>(), name<MemoryAppsService>(),
                       name<MemoryDomainsService>(), name<MemoryReposService>()));
    // Two calls give two separate service objects. Anything that has to outlive one service object
    // must therefore be kept in what the backend shares between them, such as its state and
    // credential store.
    EXPECT_NE(backend->docs(), backend->docs());
}

TEST(MemoryBackend, ServicesTakenBeforeASignInShareItsStore)
{
    // The services a host holds from before the sign-in open and close with the backend's store.
    auto backend = memoryBackend();
    const auto devices = backend->devices();
    const auto notifications = backend->notifications();
    const auto messages = backend->messages();
    // Remembered so the checks below can tell whether a call recorded an event. Refused calls must
    // leave the number as it is, and the accepted send must raise it.
    const int64_t seq = backend->state()->eventSeq();
    EXPECT_EQ(errorOf(devices->list()), VornError::unauthorized());
    EXPECT_EQ(errorOf(notifications->markAllRead()), VornError::unauthorized());
    // A write is tried while signed out, not just a read, because a refusal that came after the
    // change had been made would still show in the event number.
    EXPECT_EQ(errorOf(messages->send("c-launch", "hi", "ws-harbex")), VornError::unauthorized());
    EXPECT_EQ(backend->state()->eventSeq(), seq);

    // The services were fetched before this point and are not fetched again. That they answer from
    // here on shows they consult the shared store on each call and do not keep the sign-in state
    // they were created with.
    backend->credentials()->save({"a", "r", 1});
    EXPECT_EQ(run(devices->list()).size(), 4);
    // Sending answers with a list of messages in which the new one is last, hence back().
    EXPECT_EQ(run(messages->send("c-launch", "hi", "ws-harbex")).back().content, "hi");
    EXPECT_GT(backend->state()->eventSeq(), seq);

    // Clearing the store closes the same service objects again, so signing out needs no rebuilding
    // of the backend either.
    backend->credentials()->clear();
    EXPECT_EQ(errorOf(notifications->markAllRead()), VornError::unauthorized());
}

TEST(MemoryBackend, HooksPushFramesIntoOpenStreams)
{
    auto backend = memoryBackend();
    // The sign-in comes before the stream is opened, since services of a signed-out backend refuse
    // their calls.
    backend->credentials()->save({"a", "r", 1});
    EXPECT_FALSE(backend->lastEventsSince());
    // The first function supplies the position to resume from. It returns an optional holding 0,
    // which is a real position and differs from no position at all: the backend had none recorded
    // one line earlier and reports 0 one line later.
    auto stream = backend->events()->events("ws-harbex", [] { return std::optional<int64_t>(0); }, "d-1", "linux");
    EXPECT_EQ(backend->lastEventsSince(), 0);
    EXPECT_EQ(backend->lastEventsDevice(), "d-1");
    EXPECT_EQ(backend->lastEventsPlatform(), "linux");

    const VornNotification note{"n-9", "mention", "Ines mentioned you", std::nullopt, std::nullopt, false, "now"};
    // The same notification is delivered twice on purpose. Each delivery gets its own frame and
    // number and raises the unread count, so the frames below carry seq 1 with 2 unread and seq 2
    // with 3 unread.
    backend->deliverNotification(note);
    backend->deliverNotification(note);
    backend->deliverChange("doc.updated", "doc", "doc-1", std::nullopt, JSONValue::object({{"title", "Plan"}}));
    // A resync repeats the current number without using up a new one. It is sent after change 3
    // and carries 3, and the change that follows gets 4.
    backend->deliverResync("upgrade");
    backend->deliverChange("doc.updated", "doc", "doc-2", "u-theo", JSONValue::Object{});
    // deliverIncoming returns its message directly, while errorOf expects a task, so a small
    // coroutine wraps the call and turns the exception into a failed task. The backend is passed
    // as a parameter, which keeps it alive in the coroutine's frame. The unknown conversation must
    // not use up an event number, which the final count of 4 confirms.
    EXPECT_EQ(errorOf([](std::shared_ptr<MemoryBackend> b) -> QCoro::Task<Message> {
                  co_return b->deliverIncoming("c-none", "u-theo", "x");
              }(backend)),
              VornError::rejected(404, "not_found"));

    // Six frames come from five successful deliveries, because the stream opens with a hello at
    // index 0. The checks therefore start at index 1.
    const auto frames = firstFrames(stream, 6);
    // Has to be a fatal check, as the lines below index up to 5 and would read past the end of a
    // shorter list.
    ASSERT_EQ(frames.size(), 6u);
    EXPECT_EQ(frames[1].notification()->seq, 1);
    EXPECT_EQ(frames[1].notification()->unreadCount, 2);
    EXPECT_EQ(frames[2].notification()->seq, 2);
    EXPECT_EQ(frames[2].notification()->unreadCount, 3);
    EXPECT_EQ(*frames[3].change(), (EventsChange{3, "doc.updated", "doc", "doc-1", std::nullopt, JSONValue::object({{"title", "Plan"}})}));
    EXPECT_EQ(*frames[4].resync(), (EventsResync{"upgrade", 3}));
    EXPECT_EQ(frames[5].change()->seq, 4);
    EXPECT_EQ(backend->state()->eventSeq(), 4);
    // The seed's records are read inside a transaction, which hands out the state's fields for the
    // length of the callback. The delivered notification is expected at the front, so newer
    // entries come first.
    backend->state()->transact([](MemoryState::Turn &turn) {
        EXPECT_EQ(turn.fields.seed.notifications.size(), 3);
        EXPECT_EQ(turn.fields.seed.notifications[0].id, "n-9");
    });
}

// Fixture for tests against real HTTP. The server is started once for the suite and reused, which
// saves a start per test but means its script carries over; a test has to set its own answers
// before it makes a request.
class LiveBackendTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { server = new ScriptedServer; }
    static void TearDownTestSuite()
    {
        // The static pointer owns the server, so it is deleted here and cleared so that no stale
        // address stays behind.
        delete server;
        server = nullptr;
    }
    void SetUp() override
    {
        // A fatal failure in SetUp keeps the test body from running, so a server that failed to
        // start gives this one message instead of a string of connection errors.
        ASSERT_TRUE(server->isRunning()) << "the scripted server did not start";
    }
    // The API address and the web address differ on purpose. A backend that reported the server's
    // own address as its web origin would fail the property comparison.
    VornEnvironment environment() const { return {server->origin(), QUrl("https://web.example.com")}; }
    void answerMembers(const JSONValue &body)
    {
        // Replaces the whole script with a single members route. The tests that expect exactly one
        // logged request also rely on this reset to start them with an empty log.
        server->reset(JSONValue::object({{"routes", JSONValue::object({{"/api/members", JSONValue::object({{"body", body}})}})}}));
    }

    static inline ScriptedServer *server = nullptr;
    std::shared_ptr<MemoryCredentialStore> store = std::make_shared<MemoryCredentialStore>(VornTokens{"access", "refresh", 4000000000});
};

TEST_F(LiveBackendTest, LiveKeepsTheCallersTimeOutsOffTheStreamTransport)
{
    // The two numbers are the caller's request and resource time-outs. They must reach the
    // ordinary transport only: an event stream stays open and quiet for long stretches, and a
    // limit of 120 on the whole transfer would cut it off.
    auto backend = LiveBackend::live(environment(), store, 30, 120);
    auto ordinary = std::dynamic_pointer_cast<URLSessionTransport>(backend->client()->transport());
    auto stream = std::dynamic_pointer_cast<URLSessionTransport>(backend->client()->streamTransport());
    // The casts give null for a transport of another class, so both are checked before they are
    // dereferenced below.
    ASSERT_TRUE(ordinary && stream);
    EXPECT_EQ(ordinary->requestTimeout(), 30);
    EXPECT_EQ(ordinary->resourceTimeout(), 120);
    // The stream transport keeps its own limits of 60 and 604800, although the caller asked for 30
    // and 120.
    EXPECT_EQ(stream->requestTimeout(), 60);
    EXPECT_EQ(stream->resourceTimeout(), 604800);
    auto events = std::dynamic_pointer_cast<LiveEventsService>(backend->events());
    ASSERT_TRUE(events);
    // The events service holds both objects: the stream transport for the long-lived connection
    // and the client that the backend's other services use. Comparing pointers shows they are the
    // very same instances and not equal copies.
    EXPECT_EQ(events->transport, backend->client()->streamTransport());
    EXPECT_EQ(events->client, backend->client());
    EXPECT_EQ(propertyTypes(*backend),
              standIns(name<LiveMembersService>(), name<LiveEventsService>(), "https://web.example.com",
                       name<LiveDevicesService>(), name<LiveNotificationsService>(),
                       name<LiveMessagesService>(), name<LiveAuthService>(), name<LivePostsService>(),
                       name<LiveFoldersService>(), name<LivePresentationsService>(), name<LiveStylesService>(),
                       name<LiveDocsService>(), name<LiveAccountService>(), name<LiveBillingService>(),
                       name<LiveSitesService>(), name<LiveTutorialService>(), name<LiveWorkspacesService>(),
                       name<LiveHandoffsService>(), name<LivePermissionsService>(), name<LiveAccessService>(),
                       name<LiveFilesService>(), name<LiveGameCatalogService>(), name<LiveMediaService>(), name<LiveAppDataService>(),
                       name<LiveSearchService>(), name<LiveEmailService>(), name<LiveDeliveryService>(),
                       name<LiveAgentService>(), name<LiveTasksService>(), name<LiveAppsService>(), name<LiveDomainsService>(),
                       name<LiveReposService>()));

    // An empty list is a valid answer and gives no members. It differs from an envelope that lacks
    // the key, which is a decoding error.
    answerMembers(JSONValue::object({{"members", JSONValue::Array{}}}));
    EXPECT_TRUE(run(backend->members()->workspaceMembers()).isEmpty());
    const auto requests = server->requests();
    ASSERT_EQ(requests.size(), 1u);
    // Without a channel the header must be missing altogether, not sent with an empty value.
    EXPECT_FALSE(loggedHeader(requests[0], VornHTTPClient::channelHeader));
}

TEST_F(LiveBackendTest, AChannelNamesEveryRequest)
{
    // No separate stream transport is given here, so the backend falls back to the ordinary one
    // for events, as the next check shows.
    LiveBackend backend(environment(), URLSessionTransport::longTurn(10, 30), nullptr, store, "desktop-beta");
    auto events = std::dynamic_pointer_cast<LiveEventsService>(backend.events());
    EXPECT_EQ(events->transport, backend.client()->transport());

    // Each of the two entries leaves something out: the first has no role and the second no name.
    // Both must still decode, so these fields may not be treated as required.
    answerMembers(JSONValue::object(
        {{"members", JSONValue::array({JSONValue::object({{"id", "u-theo"}, {"name", "Theo"}, {"is_self", false}}),
                                       JSONValue::object({{"id", "u-mara"}, {"is_self", true}, {"role", "ADMIN"}})})}}));
    const auto members = run(backend.members()->workspaceMembers());
    ASSERT_EQ(members.size(), 2);
    EXPECT_EQ(members[0].name, "Theo");
    EXPECT_TRUE(members[1].isSelf);
    EXPECT_EQ(members[1].role, "ADMIN");
    const auto requests = server->requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0]["path"]->stringValue(), LiveMembersService::path);
    // The channel given when the backend was made is added to a plain members request, without the
    // caller of the service passing it.
    EXPECT_EQ(loggedHeader(requests[0], VornHTTPClient::channelHeader), "desktop-beta");
}

TEST_F(LiveBackendTest, AnEnvelopeWithoutMembersFailsToDecode)
{
    LiveBackend backend(environment(), URLSessionTransport::longTurn(10, 30), nullptr, store);
    // The reply is well-formed JSON under the wrong key. The client has to report that as a
    // decoding error that names the missing key, and not pass it off as a workspace without
    // members.
    answerMembers(JSONValue::object({{"people", JSONValue::Array{}}}));
    const VornError error = errorOf(backend.members()->workspaceMembers());
    EXPECT_EQ(error.kind(), VornError::Kind::decoding);
    EXPECT_TRUE(error.text().contains("members"));
}

namespace {

// Turns the unread counts per workspace into a JSON object keyed by workspace. With no counts the
// result is an empty object, so the field is still present on the wire.
JSONValue countsJSON(const UnreadCounts &counts)
{
    JSONValue::Object object;
    for (const auto &[workspace, count] : counts)
        object[workspace] = count;
    return object;
}

// A frame as the platform writes it on the wire.
QByteArray wireForm(const EventsFrame &frame)
{
    // Writes one server-sent event: its name, its data and a blank line. The blank line is what
    // makes a reader dispatch the event, and the data has to stay on one line because a further
    // line without its own data prefix would not belong to it.
    auto event = [](const char *name, const JSONValue &data) {
        return QByteArray("event: ") + name + "\ndata: " + data.data() + "\n\n";
    };
    // Each accessor gives a null pointer unless the frame holds that kind, so the chain of tests
    // picks the one matching layout.
    if (const EventsHello *hello = frame.hello())
        return event("hello", JSONValue::object({{"seq", hello->seq}, {"workspace", hello->workspace},
                                                 {"unread_count", hello->unreadCount},
                                                 {"by_workspace", countsJSON(hello->byWorkspace)},
                                                 {"server_time", hello->serverTime}}));
    if (const EventsChange *change = frame.change()) {
        // Built as a changeable object, unlike the other kinds, because one of its fields is added
        // only under a condition.
        JSONValue::Object data{{"seq", change->seq}, {"kind", change->kind}, {"entity", change->entity},
                               {"id", change->id}, {"hint", change->hint}};
        // A change without an actor leaves the key out instead of writing null. The last test
        // sends one with "u-theo" to cover the branch that writes it.
        if (change->actor)
            data["actor"] = *change->actor;
        return event("change", data);
    }
    if (const EventsNotification *note = frame.notification())
        return event("notification", JSONValue::object({{"seq", note->seq}, {"kind", note->kind}, {"id", note->id},
                                                        {"notification", note->notification->toJSON()},
                                                        {"unread_count", note->unreadCount},
                                                        {"by_workspace", countsJSON(note->byWorkspace)}}));
    // Whatever reaches this point is taken to be a resync and is dereferenced without a test. A
    // new kind of frame needs its own branch above this line.
    const EventsResync *resync = frame.resync();
    return event("resync", JSONValue::object({{"reason", resync->reason}, {"seq", resync->seq}}));
}

} // namespace

TEST_F(LiveBackendTest, TheMultiplexerHandsOnTheSameItemsFromEitherBackend)
{
    // The multiplexer reads its source from the start, so the in-memory hello (queued when the
    // stream opens) is routed before anyone subscribes; the frames after it are compared item by
    // item, and the live hello with the one the state greets with.
    auto memory = memoryBackend();
    memory->credentials()->save({"a", "r", 1});
    // Taken before anything is delivered, because the greeting carries the event number and unread
    // counts of the moment. Built after the deliveries below, it would describe a later state.
    const EventsHello hello =
        memory->state()->transact([](MemoryState::Turn &turn) { return turn.helloFrame("ws-harbex"); });
    auto memoryMux = EventsMultiplexer::create(memory->events()->events("ws-harbex", {}, std::nullopt, std::nullopt), {});
    // Subscribing comes before the deliveries, so the three frames they produce reach this
    // subscriber.
    auto fromMemory = memoryMux->subscribe();
    memory->deliverChange("doc.updated", "doc", "doc-1", "u-theo", JSONValue::object({{"title", "Plan"}}));
    memory->deliverNotification({"n-9", "mention", "Ines mentioned you", "in Launch Crew", std::nullopt, false, "now"});
    memory->deliverResync("upgrade");
    // Asks for exactly the three delivered frames. The stream stays open, so waiting for its end
    // would not return.
    const auto memoryItems = run(takeItems(fromMemory, 3));
    memoryMux->stop();
    ASSERT_EQ(memoryItems.size(), 3u);

    // The body starts with the greeting, as a real stream does, followed by the in-memory frames
    // in the order they were received.
    QByteArray wire = wireForm(hello);
    for (const EventsItem &item : memoryItems)
        wire += wireForm(*item.value());
    // The content type marks the body as an event stream. The whole sequence is sent as one
    // response, so the live side has to split it back into frames by itself.
    server->reset(JSONValue::object(
        {{"routes", JSONValue::object({{LiveEventsService::streamPath,
                                        JSONValue::object({{"body", QString::fromUtf8(wire)}, {"type", "text/event-stream"}})}})}}));
    LiveBackend live(environment(), URLSessionTransport::longTurn(10, 30), nullptr, store);
    auto liveMux = EventsMultiplexer::create(live.events()->events("ws-harbex", {}, std::nullopt, std::nullopt), {});
    auto fromLive = liveMux->subscribe();
    // Four items are taken here against three above: the live greeting travels over HTTP and
    // arrives after the subscription, so this subscriber sees it too.
    const auto liveItems = run(takeItems(fromLive, 4));
    liveMux->stop();
    // Guards both the access to the first item and the begin() + 1 below, which needs at least one
    // item.
    ASSERT_EQ(liveItems.size(), 4u);
    EXPECT_EQ(*liveItems[0].value()->hello(), hello);
    // Skips the greeting, which was compared on its own, and requires the other three to equal the
    // in-memory items in content and order.
    EXPECT_EQ(std::vector<EventsItem>(liveItems.begin() + 1, liveItems.end()), memoryItems);
}

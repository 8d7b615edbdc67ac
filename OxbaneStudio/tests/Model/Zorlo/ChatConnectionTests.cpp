#include "OxbaneStudio/Model/Zorlo/VornChatStore.h"
#include "OxbaneStudio/Model/Zorlo/ZorloConnection.h"
#include "OxbaneStudio/Model/Zorlo/ZorloKeychain.h"

#include "ScriptedServer.h"
#include "ZorloTestSupport.h"

#include "VornAPIKit/Core/VornError.h"

#include "Platform/Settings/SettingsStore.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace OxbaneStudio;

namespace {

// A source whose catalogue and history answers wait until the test releases them.
struct Gate {
    VornAPIKit::AsyncStream<int> stream;
    VornAPIKit::AsyncStream<int>::Continuation opener;
    Gate()
    {
        auto [waiting, feed] = VornAPIKit::AsyncStream<int>::make();
        stream = waiting;
        opener = feed;
    }
};
struct GatedSource : MemoryVornAgentSource {
    Gate cloud;
    Gate device;
    mutable std::vector<VornAPIKit::CancellationToken> reads;
    QCoro::Task<VornUIConfig> uiConfig(VornAPIKit::CancellationToken cancel) const override
    {
        reads.push_back(cancel);
        auto wait = cloud.stream.next();
        co_await wait;
        VornUIConfig late;
        late.plan = "stale";
        co_return late;
    }
    QCoro::Task<std::vector<VornDeviceModel>> deviceCatalog(QString, VornAPIKit::CancellationToken cancel) const override
    {
        reads.push_back(cancel);
        auto wait = device.stream.next();
        co_await wait;
        co_return std::vector<VornDeviceModel>{{"stale-model", {}, {}}};
    }
    Gate listing;
    QCoro::Task<std::vector<VornRemoteConversation>> conversations(VornAPIKit::CancellationToken cancel) const override
    {
        reads.push_back(cancel);
        auto wait = listing.stream.next();
        co_await wait;
        co_return std::vector<VornRemoteConversation>{{"stale", QString("Old"), "2026-01-01T00:00:00Z"}};
    }
};

struct ConnectionFixture {
    QTemporaryDir dir;
    Platform::Settings::SettingsStore settings{dir.filePath("s.ini"), QSettings::IniFormat};
    ZorloConnection connection{settings, std::make_shared<MemoryKeychain>()};
    std::unique_ptr<VornChatStore> store;
    explicit ConnectionFixture(VornChatStore::Environment environment = {})
    {
        store = std::make_unique<VornChatStore>(std::make_shared<MemoryVornAgentSource>(), &settings, std::move(environment), false);
        store->sleeper = [](double, VornAPIKit::CancellationToken) -> QCoro::Task<> { co_return; };
    }
    bool waitFor(const std::function<bool()> &done)
    {
        QDeadlineTimer deadline(20'000);
        while (!done() && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 20);
        return done();
    }
};

TEST(ChatConnection, OnlyAChangedConnectionResetsTheStore)
{
    ConnectionFixture f;
    f.store->applyConnection(f.connection);
    EXPECT_EQ(f.store->connectionSignature, "lab|");
    EXPECT_TRUE(std::holds_alternative<VornCatalogLoaded<VornUIConfig>>(f.store->catalog()));
    EXPECT_EQ(f.store->chats().size(), 1u);
    EXPECT_TRUE(f.store->devices().empty());

    auto busy = f.store->current();
    busy->setTranscript({VornChatEntry{.kind = VornChatEntry::Kind::user, .text = "hi"}});
    busy->conversationID = "conv-1";
    VornAPIKit::CancellationToken turn;
    busy->turnTask = turn;
    const auto source = f.store->source;
    f.store->applyConnection(f.connection); // the same settings: nothing to do
    EXPECT_EQ(f.store->source, source);
    EXPECT_FALSE(turn.isCancelled());

    f.connection.setLocalModelServer(" http://127.0.0.1:9/v1/ ");
    f.store->applyConnection(f.connection);
    EXPECT_TRUE(turn.isCancelled());
    EXPECT_FALSE(busy->conversationID);
    EXPECT_NE(f.store->current(), busy);
    EXPECT_TRUE(f.store->current()->isBlank());
    ASSERT_EQ(f.store->devices().size(), 1u);
    EXPECT_EQ(f.store->devices()[0].name, "127.0.0.1");
    EXPECT_TRUE(f.store->devices()[0].isThisMachine);
    EXPECT_EQ(f.store->localDeviceID(), "http://127.0.0.1:9");
    EXPECT_TRUE(f.store->deviceCatalogs().contains("http://127.0.0.1:9"));
    // The catalogue read goes to the network: let it end before the test does, or the process can
    // leave while the network thread is still connecting.
    EXPECT_TRUE(f.waitFor([&] { return !std::holds_alternative<VornCatalogLoading>(f.store->deviceCatalog("http://127.0.0.1:9")); }));

    f.connection.setLocalModelServer("");
    f.store->applyConnection(f.connection);
    EXPECT_TRUE(f.store->devices().empty());
    EXPECT_TRUE(f.store->deviceCatalogs().empty());
}

TEST(ChatConnection, AnAnswerForAReplacedConnectionIsDropped)
{
    ConnectionFixture f;
    f.store->applyConnection(f.connection);
    const auto gated = std::make_shared<GatedSource>();
    f.store->source = gated;
    auto cloud = f.store->loadCatalog(true);
    auto device = f.store->loadDeviceCatalog("box", true);
    auto history = f.store->loadHistory();
    EXPECT_TRUE(std::holds_alternative<VornCatalogLoading>(f.store->catalog()));
    EXPECT_TRUE(f.store->isLoadingHistory());

    // A server nobody listens on, so its catalogue read (which goes to the network) fails at once.
    f.connection.setLocalModelServer("http://127.0.0.1:9");
    f.store->applyConnection(f.connection); // the lab answers the new connection's catalogue and history at once
    ASSERT_EQ(gated->reads.size(), 3u);
    for (const auto &read : gated->reads)
        EXPECT_TRUE(read.isCancelled()); // every read of the old connection is aborted
    EXPECT_FALSE(f.store->isLoadingHistory()); // the old listing did not keep the new one from running
    const auto fresh = f.store->catalog();
    ASSERT_TRUE(std::holds_alternative<VornCatalogLoaded<VornUIConfig>>(fresh));
    gated->cloud.opener.yield(1);
    gated->device.opener.yield(1);
    gated->listing.opener.yield(1);
    ASSERT_TRUE(f.waitFor([&] { return cloud.isReady() && device.isReady() && history.isReady(); }));
    EXPECT_EQ(f.store->catalog(), fresh);
    EXPECT_FALSE(f.store->deviceCatalogs().contains("box"));
    EXPECT_TRUE(f.store->history().empty());
    EXPECT_FALSE(f.store->isLoadingHistory());
    // Let that read end before the test does, or the process can leave while the network thread is
    // still connecting (an unroutable address kept it connecting past the end of the test).
    EXPECT_TRUE(f.store->deviceCatalogs().contains("http://127.0.0.1:9"));
    EXPECT_TRUE(f.waitFor([&] { return !std::holds_alternative<VornCatalogLoading>(f.store->deviceCatalog("http://127.0.0.1:9")); }));
}

TEST(ChatConnection, AReplacedConnectionAbortsTheCatalogueReadItLeftInFlight)
{
    OxbaneStudio::Test::ScriptedServer server;
    // The platform takes the request and never answers it.
    server.script = [](const OxbaneStudio::Test::ScriptedRequest &) { return OxbaneStudio::Test::ScriptedAnswer{200, {}, "application/json", false, -1, true}; };
    QSignalSpy answering(&server, &OxbaneStudio::Test::ScriptedServer::answering);
    QSignalSpy closed(&server, &OxbaneStudio::Test::ScriptedServer::clientClosed);
    ConnectionFixture f;
    f.connection.setHost(server.url().toString());
    f.connection.assignToken(QStringLiteral("k"));
    f.store->applyConnection(f.connection);
    ASSERT_TRUE(answering.count() > 0 || answering.wait(20'000));
    ASSERT_EQ(server.requests.size(), 1u);
    EXPECT_EQ(server.requests[0].target, "/api/dyra/ui-config");

    f.connection.assignToken(std::nullopt);
    f.store->applyConnection(f.connection); // the lab: nothing goes to the network
    // The read's own time-out is a minute away: only an abort closes the request this soon.
    EXPECT_TRUE(closed.count() > 0 || closed.wait(20'000)) << "the request was left in flight";
    EXPECT_TRUE(std::holds_alternative<VornCatalogLoaded<VornUIConfig>>(f.store->catalog()));
    EXPECT_EQ(server.requests.size(), 1u); // and the old connection reads nothing more (no history)
}

// The settings' key, read aside, lands after the screen applied the connection without it; the key
// is forgotten; the platform's address is retyped: each is a new connection with the same model
// server. That server's models are asked for again, read through, or while the first ask is still
// under way (the new connection aborts it), and the composer can send to the model chosen.
TEST(ChatConnection, ANewConnectionWithTheSameModelServerReadsItsModelsAgain)
{
    OxbaneStudio::Test::ScriptedServer platform;
    platform.script = [](const OxbaneStudio::Test::ScriptedRequest &request) {
        if (request.target == "/api/dyra/conversations")
            return OxbaneStudio::Test::ScriptedAnswer{200, R"({"conversations":[]})", "application/json"};
        return OxbaneStudio::Test::ScriptedAnswer{200, "{}", "application/json"};
    };
    const QString signedIn = platform.url().toString();
    struct Case {
        const char *change;
        std::function<void(ZorloConnection &)> before;
        std::function<void(ZorloConnection &)> after;
    };
    const auto keyed = [&](const QString &host) {
        return [host](ZorloConnection &connection) {
            connection.setHost(host);
            connection.assignToken(QStringLiteral("k"));
        };
    };
    const std::vector<Case> cases = {
        {"the key comes", [](ZorloConnection &) {}, keyed(signedIn)},
        {"the key is forgotten", keyed(signedIn), [](ZorloConnection &connection) { connection.assignToken(std::nullopt); }},
        {"the platform's address changes", keyed(signedIn), keyed(signedIn + "/other")},
    };
    for (const Case &c : cases) {
        for (const bool midRead : {false, true}) {
            SCOPED_TRACE(std::string(c.change) + (midRead ? ", while the models are being read" : ", once they are read"));
            OxbaneStudio::Test::ScriptedServer models;
            // With `midRead`, the first ask is taken and never answered.
            models.script = [&models, midRead](const OxbaneStudio::Test::ScriptedRequest &request) {
                if (request.target != "/v1/models")
                    return OxbaneStudio::Test::ScriptedAnswer{404, {}, "application/json"};
                OxbaneStudio::Test::ScriptedAnswer answer{200, R"({"data":[{"id":"m"}]})", "application/json"};
                answer.hold = midRead && models.requests.size() == 1;
                return answer;
            };
            QSignalSpy answering(&models, &OxbaneStudio::Test::ScriptedServer::answering);
            ConnectionFixture f;
            const QString server = models.url().toString();
            f.connection.setLocalModelServer(server);
            c.before(f.connection);
            f.store->applyConnection(f.connection);
            const auto loaded = [&] {
                return std::holds_alternative<VornCatalogLoaded<std::vector<VornDeviceModel>>>(f.store->deviceCatalog(server));
            };
            if (midRead)
                ASSERT_TRUE(answering.count() > 0 || answering.wait(20'000)) << "the models were never asked for";
            else
                ASSERT_TRUE(f.waitFor(loaded)) << "the models were never read";
            f.store->select(VornModelChoice::Device{server, QStringLiteral("m")});
            const auto signature = f.store->connectionSignature;

            c.after(f.connection);
            f.store->applyConnection(f.connection);
            ASSERT_NE(f.store->connectionSignature, signature);
            EXPECT_TRUE(f.waitFor(loaded)) << "the composer says: " << f.store->refusalReason().value_or("nothing").toStdString();
            EXPECT_EQ(f.store->refusalReason(), std::nullopt);
            EXPECT_EQ(models.requests.size(), 2u);
            EXPECT_EQ(models.requests.back().target, "/v1/models");
            // The platform's reads end before the store does, so none is left connecting.
            EXPECT_TRUE(f.waitFor([&] { return !std::holds_alternative<VornCatalogLoading>(f.store->catalog()) && !f.store->isLoadingHistory(); }));
        }
    }
}

TEST(ChatConnection, CatalogueFailuresSayWhy)
{
    struct Failing : MemoryVornAgentSource {
        QCoro::Task<VornUIConfig> uiConfig(VornAPIKit::CancellationToken) const override
        {
            const bool refused = true;
            if (refused)
                throw VornAPIKit::VornError::http(503);
            co_return VornUIConfig{};
        }
    };
    ConnectionFixture f;
    f.store->applyConnection(f.connection);
    f.store->source = std::make_shared<Failing>();
    OxbaneStudio::Test::run([](VornChatStore *store) -> QCoro::Task<bool> {
        auto loading = store->loadCatalog(true);
        co_await loading;
        co_return true;
    }(f.store.get()));
    const auto *failed = std::get_if<VornCatalogFailed>(&f.store->catalog());
    ASSERT_TRUE(failed);
    EXPECT_TRUE(failed->sentence.startsWith("Zorlo's model list did not load: ")) << failed->sentence.toStdString();
}

TEST(ChatConnection, TheLaunchAskIsSentInANewChatOnce)
{
    ConnectionFixture f(VornChatStore::Environment{{"STUDIO_ZORLO_SEND", "Hello there"}});
    const auto first = f.store->current();
    f.store->applyConnection(f.connection);
    const auto chat = f.store->current();
    EXPECT_NE(chat, first);
    EXPECT_FALSE(f.store->launchSend);
    ASSERT_FALSE(chat->transcript().empty());
    EXPECT_EQ(chat->transcript()[0].text, "Hello there");
    chat->turnTask->cancel();
    ASSERT_TRUE(f.waitFor([&] { return !chat->isTurning(); }));
}

TEST(ChatConnection, RosterRefreshesKeepTheirGap)
{
    ConnectionFixture f;
    EXPECT_FALSE(f.store->refreshRoster(false));
    f.store->applyConnection(f.connection);
    EXPECT_TRUE(f.store->refreshRoster(false)); // no devices: finishes at once
    EXPECT_FALSE(f.store->refreshRoster(false)); // within the gap
    EXPECT_TRUE(f.store->refreshRoster(true));
}

} // namespace

// A whole turn over the platform's streamed answers from a scripted server on 127.0.0.1: client
// calls, the approval card, the results posted back in call order, and the archive afterwards.
#include "OxbaneStudio/Model/Zorlo/VornAgentLiveSource.h"
#include "OxbaneStudio/Model/Zorlo/VornChatStore.h"

#include "ScriptedServer.h"

#include "VornAPIKit/Core/JSONDecoder.h"
#include "VornAPIKit/Core/URLSessionTransport.h"

#include "Platform/Settings/SettingsStore.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace OxbaneStudio;
using namespace OxbaneStudio::Test;

namespace {

// arm_track asks first; set_knob runs at once.
struct Tools : VornStudioToolPort {
    // Names in the order execute() was called. The test keeps its own pointer to this object, so
    // it can read the list while the turn waits and again after it ends.
    QStringList ran;
    QStringList names() const override { return {"arm_track", "set_knob", "transport"}; }
    std::vector<VornClientToolDef> clientToolDefs() const override { return {}; }
    std::vector<VornAPIKit::JSONValue> schemas() const override { return {}; }
    std::optional<QString> refusal(const QString &, const Arguments &) const override { return std::nullopt; }
    std::optional<QString> approval(const QString &tool, const Arguments &) const override
    {
        // The explicit std::optional gives both branches a common type; a bare string literal and
        // std::nullopt have none. An empty result means the tool needs no card.
        return tool == u"arm_track" ? std::optional<QString>("Arming a track changes what records.") : std::nullopt;
    }
    QString stepTitle(const VornDeviceToolCall &call) const override { return call.name; }
    std::optional<QString> detail(const VornDeviceToolCall &) const override { return std::nullopt; }
    // The name is taken by value because a coroutine copies its parameters into its own frame,
    // where they outlive the caller's arguments.
    QCoro::Task<VornDeviceToolResult> execute(QString tool, Arguments) override
    {
        ran << tool;
        co_return VornDeviceToolResult::success("{\"tool\":\"" + tool + "\"}", std::nullopt);
    }
};

// Builds a server-sent events body. Each frame becomes one "data: " line closed by a blank line,
// which is what ends an event: frames A and B give "data: A\n\ndata: B\n\n". Without the second
// newline a reader would go on waiting for the rest of the event.
QByteArray sse(std::initializer_list<const char *> frames)
{
    QByteArray body;
    for (const char *frame : frames)
        body += QByteArray("data: ") + frame + "\n\n";
    return body;
}

TEST(ChatWireTurn, ClientCallsAreAnsweredInCallOrderOverTheWire)
{
    // Each answer to the card gets its own server, settings and store, so the count of two
    // requests and the list of tools run start from nothing both times.
    for (const bool allow : {true, false}) {
        ScriptedServer server;
        server.script = [](const ScriptedRequest &request) {
            // The answer is chosen by path. The first request gets two tool calls and a
            // continuation id instead of a "done" frame, so the turn can finish only through the
            // post to /tool-result.
            if (request.target.endsWith("/tool-result"))
                return ScriptedAnswer{200, sse({R"({"type":"delta","text":"Track 2 is armed."})",
                                                R"({"type":"done","input_tokens":7,"output_tokens":9,"strategy":"standard"})"})};
            return ScriptedAnswer{200, sse({R"({"type":"conversation_id","conversation_id":"conv-7"})",
                                            R"({"type":"delta","text":"Arming track 2."})",
                                            R"({"type":"tool_call","id":"c1","name":"arm_track","client_exec":true,"input":{"track":"2"}})",
                                            R"({"type":"tool_call","id":"c2","name":"set_knob","client_exec":true,"input":{"knob":"gain","value":5}})",
                                            R"({"type":"await_tool_results","continuation_id":"k-1","tool_use_ids":["c1","c2"]})"}),
                                  "text/event-stream", true};
        };
        QTemporaryDir dir;
        Platform::Settings::SettingsStore settings(dir.filePath("s.ini"), QSettings::IniFormat);
        auto source = std::make_shared<LiveVornAgentSource>(server.url(), QString("key-1"), std::make_shared<VornAPIKit::URLSessionTransport>());
        VornChatStore store(source, &settings, {}, true);
        auto tools = std::make_shared<Tools>();
        store.studioTools = tools;
        const auto chat = store.current();
        chat->setDraft("Arm track 2 and set the gain");
        ASSERT_TRUE(store.send(chat));

        // One 30 second allowance covers both waits of this round. The loops turn this thread's
        // events instead of sleeping, so that the turn can move on between checks.
        QDeadlineTimer deadline(30'000);
        while (!chat->pendingApproval() && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 20);
        // The loop above also ends when time runs out; this tells the two endings apart before the
        // card is answered.
        ASSERT_TRUE(chat->pendingApproval());
        // This covers set_knob too: it needs no approval, but it comes second and waits behind the
        // open card.
        EXPECT_TRUE(tools->ran.isEmpty()); // nothing runs unasked
        store.answerApproval(allow ? VornDeviceApprovalAnswer::allow : VornDeviceApprovalAnswer::deny, chat);
        while (chat->isTurning() && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 20);
        ASSERT_FALSE(chat->isTurning());

        // One request for the message and one carrying both results. It is an ASSERT because the
        // lines below index the second request.
        ASSERT_EQ(server.requests.size(), 2u);
        EXPECT_TRUE(server.requests[1].target.endsWith("/tool-result"));
        const auto posted = VornAPIKit::JSONDecoder::decode<VornToolResultBody>(server.requests[1].body);
        EXPECT_EQ(posted.continuationId, "k-1");
        ASSERT_EQ(posted.results.size(), 2u);
        EXPECT_EQ(posted.results[0].toolUseId, "c1");
        EXPECT_EQ(posted.results[1].toolUseId, "c2");
        // A denied call is still answered, with an error result under its own id, and the turn
        // goes on: c1 reports the refusal while c2 runs.
        if (allow) {
            EXPECT_EQ(tools->ran, (QStringList{"arm_track", "set_knob"}));
            EXPECT_FALSE(posted.results[0].isError);
        } else {
            EXPECT_EQ(tools->ran, QStringList{"set_knob"});
            EXPECT_EQ(posted.results[0].content, "User declined to run the `arm_track` tool.");
            EXPECT_TRUE(posted.results[0].isError);
        }
        EXPECT_EQ(chat->conversationID, "conv-7");
        // The title is put together from the "done" frame of the second answer: strategy
        // "standard", input_tokens 7 and output_tokens 9.
        EXPECT_EQ(chat->transcript().back().title, "Zorlo \u00B7 standard \u00B7 7 in \u00B7 9 out");
        // The chat was archived at the end of the turn and comes back with its steps.
        store.waitForArchive();
        // A second store over the same source and settings has to get its chats from what was
        // archived, hence the wait before it is built. The archived chat is expected at index 1 of
        // two.
        VornChatStore again(source, &settings, {}, true);
        ASSERT_EQ(again.chats().size(), 2u);
        EXPECT_EQ(again.chats()[1]->transcript().size(), chat->transcript().size());
    }
}

// However a turn is given up while its answer streams (Stop, the chat removed, the store gone with
// the studio), the connection closes and, once the event loop has run on, nothing the turn held is
// left: no coroutine reading the answer stays suspended for ever holding the chat or the transport.
TEST(ChatWireTurn, AnAnswerGivenUpMidStreamLeavesNothingBehind)
{
    enum class GiveUp { stop, removeTheChat, dropTheStore };
    struct Case {
        const char *name;
        bool thisComputer; // this computer's model server rather than the platform
        GiveUp how;
    };
    // Three ways of giving up, each against both routes, since the platform and a model server are
    // reached through different model choices.
    const Case cases[] = {
        {"platform, Stop", false, GiveUp::stop},
        {"platform, chat removed", false, GiveUp::removeTheChat},
        {"platform, store dropped", false, GiveUp::dropTheStore},
        {"model server, Stop", true, GiveUp::stop},
        {"model server, chat removed", true, GiveUp::removeTheChat},
        {"model server, store dropped", true, GiveUp::dropTheStore},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedServer server;
        // The head of an answer and then nothing, until the client lets go.
        server.script = [](const ScriptedRequest &) {
            ScriptedAnswer answer{200, {}, "text/event-stream"};
            // The server keeps the connection open, so a close counted later must come from the
            // client and not from an answer that simply ended.
            answer.hold = true;
            return answer;
        };
        QTemporaryDir dir;
        Platform::Settings::SettingsStore settings(dir.filePath("s.ini"), QSettings::IniFormat);
        auto transport = std::make_shared<VornAPIKit::URLSessionTransport>();
        // Taken before the pointer is moved into the source. After the move the test owns no
        // transport itself, so this expires once the source and any read under way have let go.
        const std::weak_ptr<VornAPIKit::URLSessionTransport> transportHeld = transport;
        auto store = std::make_unique<VornChatStore>(
            std::make_shared<LiveVornAgentSource>(server.url(), QString("key-1"), std::move(transport)), &settings,
            VornChatStore::Environment{}, true);
        if (c.thisComputer) {
            // The device's address is the scripted server, so both routes end at the same place.
            // The ids "here" and "org/tiny-7b" must match across the device, its catalogue and the
            // choice made from them.
            store->setDevices({{.id = "here", .name = "This computer", .baseURL = server.url().toString(), .isOnline = true,
                                .isThisMachine = true, .beatIsFresh = true}});
            store->hasRoster = true;
            store->setDeviceCatalogs({{"here", VornCatalogLoaded<std::vector<VornDeviceModel>>{{{"org/tiny-7b", {}, {}}}}}});
            store->select(VornModelChoice::Device{"here", "org/tiny-7b"});
        }
        auto chat = store->current();
        const std::weak_ptr<VornChat> chatHeld = chat;
        chat->setDraft("Hello");
        std::optional<VornAPIKit::CancellationToken> turn = store->send(chat);
        ASSERT_TRUE(turn);
        QDeadlineTimer deadline(30'000);
        // Returns the condition itself, checked once more after the loop, so running out of time
        // gives false. All waits of one case draw on the same 30 seconds.
        const auto runUntil = [&](auto done) {
            while (!done() && !deadline.hasExpired())
                QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 20);
            return done();
        };
        // The turn is given up only after its request has reached the server; earlier, there might
        // be no open answer to abandon.
        ASSERT_TRUE(runUntil([&] { return !server.requests.empty(); }));

        switch (c.how) {
        case GiveUp::stop:
            turn->cancel();
            break;
        case GiveUp::removeTheChat:
            store->remove(chat);
            break;
        case GiveUp::dropTheStore:
            // Destroys the store in the middle of the turn. The pointer is empty from here on, so
            // the later reset does nothing in this case, and only the Stop case may still call
            // into the store.
            store.reset();
            break;
        }
        // Lets go of the test's own token, so that nothing it refers to is kept alive from here.
        turn.reset();
        EXPECT_TRUE(runUntil([&] { return server.closedByClients == 1; })) << "the answer's connection closes";
        if (c.how == GiveUp::stop) {
            // Waits for the stopped turn to end first; otherwise the removal below could be what
            // ended it, and Stop would not be tested by itself.
            ASSERT_TRUE(runUntil([&] { return !chat->isTurning(); }));
            // A stopped chat stays; removing it afterwards is what lets it go.
            store->remove(chat);
        }
        // Gives up the test's last strong pointer to the chat. In the Stop and removal cases the
        // store is still alive here, so the chat must be released without the store's destruction
        // helping.
        chat.reset();
        EXPECT_TRUE(runUntil([&] { return chatHeld.expired(); })) << "the turn still holds the chat";
        // The source was handed straight to the store, so the test has no pointer to it. With the
        // store gone, a transport that stays alive points to a read that never finished.
        store.reset();
        EXPECT_TRUE(runUntil([&] { return transportHeld.expired(); })) << "a read still holds the transport";
    }
}

} // namespace

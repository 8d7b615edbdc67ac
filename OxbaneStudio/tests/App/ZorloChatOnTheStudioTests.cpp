// A whole chat turn that records on the real controller: a scripted model on 127.0.0.1 arms track 2,
// records (the card is answered allow) and stops the transport four bars later, once over a model
// server's chat completions and once over the platform's streamed answers with client calls.

#include "StudioTestSupport.h"
#include "VirtualRig.h"

#include "../Model/Zorlo/ScriptedServer.h"

#include "OxbaneStudio/Model/EffectsHost/EffectsRack.h"
#include "OxbaneStudio/Model/Zorlo/VornAgentLiveSource.h"
#include "OxbaneStudio/Model/Zorlo/VornChatStore.h"
#include "OxbaneStudio/Model/Zorlo/ZorloStudioSurface.h"
#include "OxbaneStudio/Model/Zorlo/ZorloStudioToolPort.h"

#include "RuruvavOzed/Song/SongDocument.h"
#include "RuruvavOzed/Song/TempoGrid.h"

#include "VornAPIKit/Core/JSONDecoder.h"
#include "VornAPIKit/Core/URLSessionTransport.h"

#include "Platform/Settings/SettingsStore.h"

#include <QSettings>

#include <cmath>

#include <gtest/gtest.h>

using namespace OxbaneStudio;
using namespace OxbaneStudio::Test;
using namespace RuruvavOzed;
namespace fs = std::filesystem;

namespace {

QByteArray events(std::initializer_list<QByteArray> frames, bool completions)
{
    QByteArray body;
    for (const QByteArray &frame : frames)
        body += "data: " + frame + "\n\n";
    // Only a chat-completions stream closes with this frame. The platform's stream ends on a typed
    // event of its own, done or await_tool_results, so its callers pass false.
    if (completions)
        body += "data: [DONE]\n\n";
    return body;
}

// One chat-completions round that calls a tool; `arguments` is the JSON text the model wrote.
QByteArray completionCall(const char *id, const char *tool, const QByteArray &arguments)
{
    // The arguments travel as a string inside the frame's JSON, so {"track":"2"} must go out as
    // {\"track\":\"2\"}. Quotes alone are escaped: the text passed in must hold no backslash or
    // raw line break.
    QByteArray escaped = arguments;
    escaped.replace('"', "\\\"");
    return events({R"({"choices":[{"delta":{"tool_calls":[{"index":0,"id":")" + QByteArray(id) + R"(","function":{"name":")" + tool +
                       R"(","arguments":")" + escaped + R"("}}]}}]})",
                   R"({"choices":[{"delta":{},"finish_reason":"tool_calls"}]})"},
                  true);
}

// The members are built in the order they stand, and later ones use earlier ones: model refers
// into studio, surface takes the addresses of model and rack, and source needs the server's
// address. Keep that order when adding or moving one.
struct ChatOnTheStudio : ::testing::Test {
    StudioTest::Studio studio;
    AppModel &model = *studio.model;
    fs::path dir = StudioTest::scratch("zorlo-chat");
    EffectsRack rack{EffectsRack::Options{dir / "effects.json", dir / "Pedals", nullptr, false, {}}, nullptr};
    std::shared_ptr<StudioSurface> surface = std::make_shared<StudioSurface>(&model, &rack, [](const fs::path &) { return true; });
    std::unique_ptr<StudioTest::VirtualRig> rig;
    // An ini file in the scratch folder, so the chats are archived there and not in the user's own
    // settings.
    Platform::Settings::SettingsStore settings{QString::fromStdString((dir / "chats.ini").string()), QSettings::IniFormat};
    ScriptedServer server;
    std::shared_ptr<LiveVornAgentSource> source =
        std::make_shared<LiveVornAgentSource>(server.url(), QStringLiteral("key-1"), std::make_shared<VornAPIKit::URLSessionTransport>());
    std::unique_ptr<VornChatStore> store;
    // In samples; known only once the song is loaded and its grid can be asked.
    std::int64_t fourBars = 0;
    bool recordedBeforeTheCard = false;

    void SetUp() override
    {
        Platform::Audio::VirtualDeviceConfig box;
        box.name = "Chat Box";
        // The running test's name goes into the uid, so each test of this fixture has a device of
        // its own.
        box.uid = std::string("test.zorlo.chat.") + ::testing::UnitTest::GetInstance()->current_test_info()->name();
        box.inputBuffers = {2};
        box.outputBuffers = {2};
        box.bufferFrames = 256;
        rig = std::make_unique<StudioTest::VirtualRig>(box, 25);
        SongDocument document = model.createSong(StudioTest::scratch("zorlo-chat-song") / "Song.talvek", "Chat");
        document.song.deviceUID = rig->config.uid;
        // Any alert is answered at once, so none waits for a person.
        model.window.alert = [](const AppModel::Alert &) { return true; };
        model.load(std::move(document), true);
        model.addTrack();
        // With every track disarmed, a take on track 2 can only come from the model's own
        // arm_track call.
        for (Track &track : model.doc->song.tracks)
            track.armed = false;
        rig->drive(model.engine);
        ASSERT_TRUE(model.device) << model.message;
        // From here the test runs the interface's cycles itself, so the take's length is its choice.
        rig->halt();
        const TempoGrid grid = model.doc->song.grid();
        // Bars count from 0, so this is the length of the first four. In 4/4 at 120 beats a minute
        // and 48,000 samples a second it would be 16 beats of 24,000 samples, 384,000 in all.
        fourBars = grid.barStart(4) - grid.barStart(0);

        store = std::make_unique<VornChatStore>(source, &settings, VornChatStore::Environment{}, true);
        store->studioTools = std::make_shared<ZorloStudioToolPort>(ZorloStudioTools(surface));
    }
    void TearDown() override
    {
        // The store goes while the song is still open, so it is never left working against a
        // closed one.
        store.reset();
        model.closeSong();
        rig->halt();
    }

    // This computer's model server, the scripted one, with one small model chosen.
    void useTheModelServer()
    {
        // The device and its model list are set by hand before the pick. While a list is still
        // loading, refusalReason() holds a sentence, and the check at the end would fail.
        store->setDevices({{.id = "here", .name = "This computer", .baseURL = server.url().toString(), .isOnline = true, .isThisMachine = true,
                            .beatIsFresh = true}});
        store->hasRoster = true;
        store->setDeviceCatalogs({{"here", VornCatalogLoaded<std::vector<VornDeviceModel>>{{{"org/tiny-7b", {}, {}}}}}});
        store->select(VornModelChoice::Device{"here", "org/tiny-7b"});
        ASSERT_FALSE(store->refusalReason()) << store->refusalReason()->toStdString();
    }

    // The model "waits" four bars after the take started: the cycles run one buffer at a time.
    void playFourBars()
    {
        // The model says it is recording as soon as the record tool has run, so this must hold
        // already; the engine follows later and is waited for. A failed ASSERT leaves only this
        // helper, not the test that called it.
        ASSERT_TRUE(model.isRecording) << model.message;
        // The take's file is made off the window's thread; the engine records once it is there.
        ASSERT_TRUE(StudioTest::waitUntil([&] { return model.engine.isRecording(); }));
        ASSERT_TRUE(rig->cycleTo(model.engine, *model.recordStart + fourBars));
    }

    // Runs one turn in two waits: up to the record card, then from its answer to the end of the
    // turn. Just one card is answered, so a tool that raised another would keep the turn open
    // until the second wait ran out.
    void talk()
    {
        const auto chat = store->current();
        chat->setDraft("Record four bars on track 2");
        ASSERT_TRUE(store->send(chat));
        ASSERT_TRUE(StudioTest::waitUntil([&] { return chat->pendingApproval().has_value(); }, 60)) << model.message;
        EXPECT_EQ(chat->pendingApproval()->call.name, "record");
        // Read before the answer is given; afterwards recording is what is wanted, and the flag
        // could no longer show that the card had held it back.
        recordedBeforeTheCard = model.isRecording;
        store->answerApproval(VornDeviceApprovalAnswer::allow, chat);
        ASSERT_TRUE(StudioTest::waitUntil([&] { return !chat->isTurning(); }, 60));
    }

    void expectTheTakeAndTheChat()
    {
        EXPECT_FALSE(recordedBeforeTheCard);
        EXPECT_FALSE(model.isRecording);
        // The take's file is finished off the window's thread; the take joins the song once it is.
        ASSERT_TRUE(StudioTest::until([&] { return !model.takesFinishing(); }));
        ASSERT_EQ(model.doc->song.takes.size(), 1u) << model.message;
        const Take &take = model.doc->song.takes[0];
        EXPECT_EQ(take.track, model.doc->song.tracks[1].id);
        // The cycles advance 256 samples at a time, so the stop can miss the bar line by part of a
        // buffer. For 384,000 samples, a take of 383,744 to 384,256 passes.
        EXPECT_NEAR(double(take.lengthSamples), double(fourBars), double(rig->config.bufferFrames)) << "four bars, give or take one buffer";

        const auto chat = store->current();
        QStringList steps;
        for (const VornChatEntry &row : chat->transcript()) {
            // Only tool steps are compared; the platform's turn, for one, also has words before
            // its first call.
            if (row.kind != VornChatEntry::Kind::tool || row.role != VornChatEntry::Role::step)
                continue;
            steps << row.toolName.value_or(QString());
            ASSERT_TRUE(row.outcome);
            EXPECT_TRUE(std::holds_alternative<VornChatEntry::Done>(*row.outcome)) << row.title.value_or("").toStdString();
        }
        EXPECT_EQ(steps, (QStringList{"arm_track", "record", "transport"}));
        EXPECT_FALSE(chat->fault());
        // The closing words are the last row, or the one before it when a row of another kind
        // follows. With six rows and a last one that is not the assistant's, row 4 is read, so at
        // least two rows are needed.
        EXPECT_EQ(chat->transcript().back().kind == VornChatEntry::Kind::assistant ? chat->transcript().back().text
                                                                                    : chat->transcript()[chat->transcript().size() - 2].text,
                  "Four bars are on track 2.");

        // The archive holds the chat as it stands.
        store->waitForArchive();
        // A second store over the same settings reads what a restart would. Without the wait
        // before it, it could read them before the first store had finished writing.
        VornChatStore again(source, &settings, VornChatStore::Environment{}, true);
        const auto restored = std::find_if(again.chats().begin(), again.chats().end(), [&](const auto &c) { return c->id == chat->id; });
        ASSERT_NE(restored, again.chats().end());
        EXPECT_EQ((*restored)->transcript().size(), chat->transcript().size());
    }
};

// The script keeps no state of its own: the number of tool results in the body picks the answer.
// None brings arm_track, one record, two the four bars and then the stop, three the closing words,
// which makes four requests.
TEST_F(ChatOnTheStudio, AModelServerArmsRecordsFourBarsAndStops)
{
    useTheModelServer();

    server.script = [&](const ScriptedRequest &request) {
        // Each round's request carries every tool result so far.
        switch (request.body.count(R"("role":"tool")")) {
        case 0: return ScriptedAnswer{200, completionCall("c1", "arm_track", R"({"track":"2"})")};
        case 1: return ScriptedAnswer{200, completionCall("c2", "record", "{}")};
        case 2:
            playFourBars();
            return ScriptedAnswer{200, completionCall("c3", "transport", R"({"action":"stop"})")};
        default:
            return ScriptedAnswer{200, events({R"({"choices":[{"delta":{"content":"Four bars are on track 2."}}]})",
                                               R"({"choices":[{"delta":{},"finish_reason":"stop"}]})"},
                                              true)};
        }
    };
    talk();
    ASSERT_EQ(server.requests.size(), 4u);
    for (const ScriptedRequest &request : server.requests)
        EXPECT_TRUE(request.target.endsWith("/v1/chat/completions")) << request.target.toStdString();
    expectTheTakeAndTheChat();
}

// Here arm_track and record come in one stream and their results return in one post, so the script
// counts posts: after the first it plays the bars and sends the stop, after the second it says the
// closing words.
TEST_F(ChatOnTheStudio, ThePlatformsClientCallsArmRecordFourBarsAndStop)
{
    std::vector<VornToolResultBody> posted;
    server.script = [&](const ScriptedRequest &request) {
        if (!request.target.endsWith("/tool-result"))
            return ScriptedAnswer{200,
                                  events({R"({"type":"conversation_id","conversation_id":"conv-9"})",
                                          R"({"type":"delta","text":"Arming track 2 and recording."})",
                                          R"({"type":"tool_call","id":"c1","name":"arm_track","client_exec":true,"input":{"track":"2"}})",
                                          R"({"type":"tool_call","id":"c2","name":"record","client_exec":true,"input":{}})",
                                          R"({"type":"await_tool_results","continuation_id":"k-1","tool_use_ids":["c1","c2"]})"},
                                         false)};
        posted.push_back(VornAPIKit::JSONDecoder::decode<VornToolResultBody>(request.body));
        if (posted.size() == 1) {
            playFourBars();
            return ScriptedAnswer{200, events({R"({"type":"tool_call","id":"c3","name":"transport","client_exec":true,"input":{"action":"stop"}})",
                                               R"({"type":"await_tool_results","continuation_id":"k-2","tool_use_ids":["c3"]})"},
                                              false)};
        }
        return ScriptedAnswer{200, events({R"({"type":"delta","text":"Four bars are on track 2."})",
                                           R"({"type":"done","input_tokens":7,"output_tokens":9,"strategy":"standard"})"},
                                          false)};
    };
    talk();
    // The sizes are asserted before the elements are read, since indexing past the end of a vector
    // is undefined. The results must stand in the order of the calls, c1 before c2.
    ASSERT_EQ(posted.size(), 2u);
    EXPECT_EQ(posted[0].continuationId, "k-1");
    ASSERT_EQ(posted[0].results.size(), 2u);
    EXPECT_EQ(posted[0].results[0].toolUseId, "c1");
    EXPECT_EQ(posted[0].results[0].content, R"({"armed":true,"track":"Track 2"})");
    EXPECT_EQ(posted[0].results[1].toolUseId, "c2");
    EXPECT_EQ(posted[0].results[1].content, "Recording from the playhead's bar on the armed tracks.");
    EXPECT_EQ(posted[1].continuationId, "k-2");
    ASSERT_EQ(posted[1].results.size(), 1u);
    EXPECT_EQ(posted[1].results[0].content, "Stopped.");
    for (const auto &body : posted)
        for (const auto &result : body.results)
            EXPECT_FALSE(result.isError) << result.content.toStdString();
    EXPECT_EQ(store->current()->conversationID, "conv-9");
    expectTheTakeAndTheChat();
}

// The track comes as the number 2, not as the string the recording tests send, and must still mean
// tracks[1]. No card is answered here, so set_level has to run without one or the wait runs out.
TEST_F(ChatOnTheStudio, AModelThatNamesATrackByItsNumberMovesThatTracksFader)
{
    useTheModelServer();
    // A copy, so the comparison at the end is with the track as it was before the turn.
    const Track first = model.doc->song.tracks[0];

    server.script = [&](const ScriptedRequest &request) {
        if (!request.body.contains(R"("role":"tool")"))
            return ScriptedAnswer{200, completionCall("c1", "set_level", R"({"track": 2, "db": -12})")};
        return ScriptedAnswer{200, events({R"({"choices":[{"delta":{"content":"Track 2 sits at -12 dB."}}]})",
                                           R"({"choices":[{"delta":{},"finish_reason":"stop"}]})"},
                                          true)};
    };
    const auto chat = store->current();
    chat->setDraft("Bring track 2 down to -12");
    ASSERT_TRUE(store->send(chat));
    ASSERT_TRUE(StudioTest::waitUntil([&] { return !chat->isTurning(); }, 60));

    // The level is a linear gain: -12 dB is 10 to the power -0.6, about 0.2512, and 20 times its
    // logarithm gives -12 back.
    EXPECT_NEAR(20 * std::log10(model.doc->song.tracks[1].level), -12, 1e-9);
    EXPECT_EQ(model.doc->song.tracks[0], first);
    ASSERT_EQ(server.requests.size(), 2u);
    // The tool's result is JSON carried inside a JSON string, hence the escaped quotes. It answers
    // with the track's name although the model gave a number.
    EXPECT_TRUE(server.requests[1].body.contains(R"(\"track\":\"Track 2\")")) << server.requests[1].body.toStdString();
    EXPECT_FALSE(chat->fault());
}

} // namespace

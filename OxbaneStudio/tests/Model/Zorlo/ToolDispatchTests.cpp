// The dispatcher hands each mixing tool's arguments to its handler as they were meant: a call
// through `execute` answers and edits exactly as the handler called by hand on a twin studio.
#include "FakeStudioSurface.h"
#include "ZorloTestSupport.h"

#include "OxbaneStudio/Model/Zorlo/ZorloStudioToolPort.h"
#include "OxbaneStudio/Model/Zorlo/ZorloStudioTools.h"

using namespace OxbaneStudio;
using namespace OxbaneStudio::Test;
using VornAPIKit::JSONValue;

namespace {

// Builds a new studio on each call, with equal contents every time. The fixed ids matter because
// the test compares two such studios as values, and ids that differed would make equal edits look
// different.
std::shared_ptr<FakeStudioSurface> fixture()
{
    auto studio = std::make_shared<FakeStudioSurface>();
    studio->open = FakeStudioSurface::song({"Kick", "Bass", "Lead Vox"});
    studio->seconds = 1;
    studio->eqPedal = QUuid(QStringLiteral("{6a1d9a2e-0000-4000-8000-000000000001}")); // the twins share the EQ pedal
    // The vocal plays a board of its own, so an EQ lands on a board whose id the twins share.
    RuruvavOzed::Board board("Vocal", {});
    board.id = QUuid(QStringLiteral("{6a1d9a2e-0000-4000-8000-000000000002}"));
    // The id is set before the board goes to the song and the registry, so both hold it under the
    // same id.
    studio->open->attach(board, 3);
    studio->registryBoards.push_back(board);
    return studio;
}

using Direct = std::function<QCoro::Task<VornDeviceToolResult>(ZorloStudioTools &)>;

// Gives a handler that answers at once the same coroutine type as the others. The captured handler
// lives in the closure, not in the coroutine, so the Direct must outlive its task; the table of
// cases does.
Direct now(std::function<VornDeviceToolResult(ZorloStudioTools &)> handler)
{
    return [handler](ZorloStudioTools &tools) -> QCoro::Task<VornDeviceToolResult> { co_return handler(tools); };
}

// Builds the expected call for handlers that execute runs inside withTrackTruth. Calling such a
// handler bare would leave out what that wrapper adds to the answer, and the comparison would
// fail.
Direct truth(QString track, std::function<VornDeviceToolResult(ZorloStudioTools &)> handler)
{
    return [track, handler](ZorloStudioTools &tools) -> QCoro::Task<VornDeviceToolResult> {
        // Both the wrapper and the handler work on copies of the tools. The copies must still edit
        // the same studio, because the test reads direct->open afterwards.
        ZorloStudioTools copy = tools;
        auto running = copy.withTrackTruth(track, [copy, handler]() mutable -> QCoro::Task<VornDeviceToolResult> { co_return handler(copy); });
        co_return co_await running;
    };
}

// The text must be a JSON object, since the optional is dereferenced without a check.
JSONValue::Object arguments(const char *json) { return *JSONValue::parse(QByteArray(json)).objectValue(); }

TEST(ToolDispatch, EveryMixingToolReachesItsHandlerWithItsArguments)
{
    struct Case {
        const char *tool;
        const char *arguments;
        Direct direct;
    };
    // Several rows pin how arguments are converted. A whole number given as a track becomes text,
    // so 2 reaches the handler as "2", and ride_level without a shape gets "line".
    // compare_to_reference goes to a different handler when a track is named than when only a leg
    // is given.
    const std::vector<Case> cases = {
        {"hear_mix", "{}", [](ZorloStudioTools &t) { return t.hearMix(); }},
        {"hear_track", R"({"track":"bass","against":"kick"})", [](ZorloStudioTools &t) { return t.hearTrack("bass", QString("kick")); }},
        {"hear_track", R"({"track":"bass","against":3})", [](ZorloStudioTools &t) { return t.hearTrack("bass", QString("3")); }},
        {"hear_track", R"({"track":2})", [](ZorloStudioTools &t) { return t.hearTrack("2", std::nullopt); }},
        {"set_level", R"({"track":2,"db":-6})", [](ZorloStudioTools &t) { return t.setLevelMakingRoom("2", -6); }},
        {"set_eq", R"({"track":3,"band":"bell_2","db":-3})",
         truth("3", [](ZorloStudioTools &t) { return t.setEQ(arguments(R"({"track":"3","band":"bell_2","db":-3})")); })},
        {"clear_rides", R"({"track":3})", now([](ZorloStudioTools &t) { return t.clearRides(QString("3")); })},
        {"compare_to_reference", R"({"leg":"master"})", [](ZorloStudioTools &t) { return t.compareToReference(QString("master")); }},
        {"compare_to_reference", R"({"track":"","leg":"limited"})", [](ZorloStudioTools &t) { return t.compareToReference(QString("limited")); }},
        {"compare_to_reference", R"({"track":"kick"})", [](ZorloStudioTools &t) { return t.compareTrackToReference("kick"); }},
        {"set_level", R"({"track":"bass","db":-6})", [](ZorloStudioTools &t) { return t.setLevelMakingRoom("bass", -6); }},
        {"set_level", R"({"track":"bass","db":6})", [](ZorloStudioTools &t) { return t.setLevelMakingRoom("bass", 6); }},
        {"set_pan", R"({"track":"bass","pan":-30})", truth("bass", [](ZorloStudioTools &t) { return t.setPan("bass", -30, true); })},
        {"set_board", R"({"track":"kick","board":"none"})", truth("kick", [](ZorloStudioTools &t) { return t.setBoard("kick", "none", true); })},
        {"set_send", R"({"track":"lead","bus":"plate","percent":40})",
         truth("lead", [](ZorloStudioTools &t) { return t.setSend("lead", "plate", 40, true); })},
        {"set_eq", R"({"track":"lead","band":"bell_2","hz":3000,"db":-3})",
         truth("lead", [](ZorloStudioTools &t) { return t.setEQ(arguments(R"({"track":"lead","band":"bell_2","hz":3000,"db":-3})")); })},
        {"ride_level", R"({"track":"lead","points":[{"bar":1,"db":1},{"seconds":0.5,"db":-2}],"shape":"hold"})",
         truth("lead", [](ZorloStudioTools &t) {
             // The points reach the handler as they were sent, in the same order, with bar and
             // seconds mixed in one list.
             return t.rideLevel("lead", *JSONValue::parse(R"([{"bar":1,"db":1},{"seconds":0.5,"db":-2}])").arrayValue(), "hold");
         })},
        {"ride_level", R"({"track":"lead","points":[{"bar":2,"db":1}]})",
         truth("lead", [](ZorloStudioTools &t) { return t.rideLevel("lead", *JSONValue::parse(R"([{"bar":2,"db":1}])").arrayValue(), "line"); })},
        {"clear_rides", R"({"track":"lead"})", now([](ZorloStudioTools &t) { return t.clearRides(QString("lead")); })},
        {"clear_rides", "{}", now([](ZorloStudioTools &t) { return t.clearRides(std::nullopt); })},
        {"set_master", R"({"glue":2,"on":true})", [](ZorloStudioTools &t) { return t.setMaster(arguments(R"({"glue":2,"on":true})")); }},
        {"print_and_grade", "{}", [](ZorloStudioTools &t) { return t.printAndGrade(); }},
        {"mix_song", R"({"target":"none","apply":false})", [](ZorloStudioTools &t) { return t.mixSong(arguments(R"({"target":"none","apply":false})")); }},
        {"set_drum_bus", R"({"glue":3})", now([](ZorloStudioTools &t) { return t.setDrumBus(arguments(R"({"glue":3})"), true); })},
    };
    for (const Case &c : cases) {
        // Names the arguments too, because many rows share a tool and the name alone would not
        // tell which one failed.
        SCOPED_TRACE(std::string(c.tool) + " " + c.arguments);
        // Each row gets two new studios, so an edit from one row cannot leak into the next or from
        // one twin to the other.
        const auto dispatched = fixture();
        const auto direct = fixture();
        ZorloStudioTools through{dispatched};
        ZorloStudioTools byHand{direct};
        // The tool name is looked up and dereferenced at once, so the table may hold only names
        // the catalogue knows.
        const VornDeviceToolResult viaExecute = run(through.execute(*ZorloStudioTool::fromRawValue(QString::fromLatin1(c.tool)), arguments(c.arguments)));
        const VornDeviceToolResult viaHandler = run(c.direct(byHand));
        EXPECT_EQ(viaExecute, viaHandler);
        // Equal answers are not enough: a handler could report the right thing and edit the wrong
        // track, so the songs are compared as well.
        EXPECT_EQ(dispatched->open, direct->open);
        // The loop indexes both histories by the same number, so their lengths must match first.
        // Only the first member of each entry is compared.
        ASSERT_EQ(dispatched->history.size(), direct->history.size());
        for (size_t i = 0; i < direct->history.size(); ++i)
            EXPECT_EQ(dispatched->history[i].first, direct->history[i].first);
    }
}

} // namespace

namespace {

TEST(ToolDispatch, TheChatStoresPortAnswersWithTheCatalogueAndThePolicy)
{
    const auto studio = fixture();
    ZorloStudioToolPort port{ZorloStudioTools{studio}};
    EXPECT_EQ(port.names(), ZorloStudioTool::names());
    EXPECT_EQ(port.clientToolDefs(), ZorloStudioTool::clientToolDefs());
    // Number fields are strict: the text "-6" is refused although a numeric track is converted to
    // text.
    EXPECT_EQ(port.refusal("set_level", arguments(R"({"track":"bass","db":"-6"})")),
              QString::fromUtf8("`set_level` db must be a number \u2014 not '-6'."));
    // An unknown name brings no refusal here. It fails only when executed, as the last check
    // shows, so a caller cannot take an empty refusal as proof that the tool exists.
    EXPECT_EQ(port.refusal("no_such_tool", {}), std::nullopt);
    EXPECT_EQ(port.approval("transport", arguments(R"({"action":"play"})")), QString("moves the transport"));
    EXPECT_EQ(port.approval("transport", arguments(R"({"action":"stop"})")), std::nullopt);
    EXPECT_EQ(port.schemas(), ZorloStudioTool::schemas());
    EXPECT_EQ(port.stepTitle({QString(), "set_pan", R"({"track":"Bass","pan":-30})"}), QString::fromUtf8("set_pan  Bass \u00b7 L 30"));
    EXPECT_EQ(port.detail({QString(), "arm_track", R"({"track":"2"})"}), QString("2"));
    EXPECT_EQ(port.detail({QString(), "list_board", "{}"}), std::nullopt);
    // The track is given by its number, counted from 1, while the vector counts from 0. So "2" is
    // tracks[1], and the answer gives the track's name, Bass, instead of the number.
    const VornDeviceToolResult armed = run(port.execute("arm_track", arguments(R"({"track":"2"})")));
    EXPECT_EQ(armed, VornDeviceToolResult::success(R"({"armed":true,"track":"Bass"})", "armed"));
    EXPECT_TRUE(studio->open->tracks[1].armed);
    EXPECT_FALSE(run(port.execute("no_such_tool", {})).ok);
}

} // namespace

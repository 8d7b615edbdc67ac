// What the chat store asks of a tool call before running it: argument checks, approvals, the
// step's title and the approval card's detail.
#include "OxbaneStudio/Model/Zorlo/ZorloStudioTools.h"

#include <gtest/gtest.h>

using namespace OxbaneStudio;
using VornAPIKit::JSONValue;

namespace {

// Takes JSON objects only; any other text would leave the optional empty when it is dereferenced.
JSONValue::Object policyArguments(const char *json) { return *JSONValue::parse(QByteArray(json)).objectValue(); }

// Keeps the arguments as raw text, as a call holds them, so a test can also pass text that does
// not parse. The name is not checked either, which allows unknown tools.
VornDeviceToolCall call(const char *name, const char *json) { return {QStringLiteral("c1"), QString::fromLatin1(name), QString::fromUtf8(json)}; }

// For known names only, since the result is dereferenced. Tests of unknown tools go through call
// instead.
ZorloStudioTool tool(const char *name) { return *ZorloStudioTool::fromRawValue(QString::fromLatin1(name)); }

// Only one problem is reported per call. With both knob and value missing, set_knob names knob, so
// the order of the checks is part of what the model sees and changing it changes the answers.
TEST(ToolPolicy, RefusalsNameTheFirstFailingCheck)
{
    struct Case {
        const char *tool;
        const char *arguments;
        const char *refusal; // nullptr: the call may run
    };
    // null counts as missing, so swap_board with a null board "needs board" and set_master with
    // only a null target has nothing to set. Numbers are not read from text: "7" is refused where
    // 7 runs. For mix_song a target that is not text passes, while unknown text is refused, and
    // its switches accept true, false or null but not 0 or "no". One bad point refuses a whole
    // ride_level call and is quoted back as compact JSON.
    const std::vector<Case> cases = {
        {"list_board", "{}", nullptr},
        {"swap_board", R"({"board":null})", "`swap_board` needs board."},
        {"set_knob", R"({"pedal":"Fuzz"})", "`set_knob` needs knob."},
        {"set_knob", R"({"pedal":"Fuzz","knob":"Gain","value":"7"})", "`set_knob` value must be a number \u2014 not '7'."},
        {"set_knob", R"({"pedal":"Fuzz","knob":"Gain","value":7})", nullptr},
        {"set_pedal", R"({"pedal":"Fuzz","action":3})", "`set_pedal` action must be on, off, add or remove \u2014 not ''."},
        {"set_pedal", R"({"pedal":"Fuzz","action":"On"})", "`set_pedal` action must be on, off, add or remove \u2014 not 'On'."},
        {"set_pedal", R"({"action":"on"})", "`set_pedal` needs pedal."},
        {"open_pedal_report", "{}", "`open_pedal_report` needs pedal."},
        {"make_playable", R"({"pedal":null})", "`make_playable` needs pedal."},
        {"arm_track", R"({"additive":true})", "`arm_track` needs track."},
        {"bounce_track", "{}", "`bounce_track` needs track."},
        {"hear_track", "{}", "`hear_track` needs track."},
        {"transport", "{}", "`transport` action must be play, stop or to_start \u2014 not ''."},
        {"transport", R"({"action":"rewind"})", "`transport` action must be play, stop or to_start \u2014 not 'rewind'."},
        {"transport", R"({"action":"to_start"})", nullptr},
        {"name_card", "{}", "`name_card` needs name."},
        {"set_level", R"({"track":"Bass"})", "`set_level` needs db."},
        {"set_level", R"({"track":"Bass","db":"-6"})", "`set_level` db must be a number \u2014 not '-6'."},
        {"set_level", R"({"track":"Bass","db":true})", "`set_level` db must be a number \u2014 not 'true'."},
        {"set_level", R"({"track":"Bass","db":-6})", nullptr},
        {"set_pan", R"({"track":"Bass","pan":"left"})", "`set_pan` pan must be a number \u2014 not 'left'."},
        {"set_board", R"({"track":"Bass"})", "`set_board` needs board."},
        {"set_send", R"({"track":"Vox","bus":"hall","percent":20})", "`set_send` bus must be room or plate \u2014 not 'hall'."},
        {"set_send", R"({"track":"Vox","bus":"room","percent":"20"})", "`set_send` percent must be a number \u2014 not '20'."},
        {"set_send", R"({"track":"Vox","bus":"room"})", "`set_send` needs percent."},
        {"set_master", R"({"target":null})", "`set_master` needs at least one field to set."},
        {"set_master", R"({"match":true})", nullptr},
        {"mix_song", "{}", nullptr},
        {"mix_song", R"({"target":3})", nullptr},
        {"mix_song", R"({"target":"loud"})", "`mix_song` target must be house, spotify, ebu-r128 or none \u2014 not 'loud'."},
        {"mix_song", R"({"apply":"no"})", "`mix_song` apply must be true or false \u2014 not 'no'."},
        {"mix_song", R"({"rides":0})", "`mix_song` rides must be true or false \u2014 not '0'."},
        {"mix_song", R"({"apply":false,"rides":null})", nullptr},
        {"set_eq", R"({"track":"Vox","scope":"song"})", "`set_eq` needs a band to move (band with hz, db, width or on) or a shape (role, flat)."},
        {"set_eq", R"({"track":"Vox","band":null})", "`set_eq` needs a band to move (band with hz, db, width or on) or a shape (role, flat)."},
        {"set_eq", R"({"track":"Vox","band":"bell_5","db":2})",
         "`set_eq` band must be low_cut, low_shelf, bell_1 \u2026 bell_4, high_shelf or high_cut \u2014 not 'bell_5'."},
        {"set_eq", R"({"track":"Vox","shape":"warm"})", "`set_eq` shape must be role or flat \u2014 not 'warm'."},
        {"set_eq", R"({"track":"Vox","hz":200,"scope":"everywhere"})", "`set_eq` scope must be board or song \u2014 not 'everywhere'."},
        {"set_eq", R"({"track":"Vox","band":3,"db":2})", nullptr},
        {"set_drum_bus", "{}", "`set_drum_bus` needs at least one field to set."},
        {"ride_level", R"({"track":"Vox","points":[]})", "`ride_level` needs at least one point ({bar, db} or {seconds, db})."},
        {"ride_level", R"({"track":"Vox","points":"loud"})", "`ride_level` needs at least one point ({bar, db} or {seconds, db})."},
        {"ride_level", R"({"track":"Vox","points":[{"db":"loud"}]})", "`ride_level` points are {bar, db} or {seconds, db} \u2014 not {\"db\":\"loud\"}."},
        {"ride_level", R"({"track":"Vox","points":[{"bar":1,"db":1},4]})", "`ride_level` points are {bar, db} or {seconds, db} \u2014 not 4."},
        {"ride_level", R"({"track":"Vox","points":[{"seconds":1,"db":1}],"shape":"step"})", "`ride_level` shape must be line or hold \u2014 not 'step'."},
        {"ride_level", R"({"track":"Vox","points":[{"seconds":1,"db":1}]})", nullptr},
        {"clear_rides", "{}", nullptr},
    };
    for (const Case &c : cases) {
        // The check is static and takes only the tool and its arguments. It has no studio to look
        // in, so an unknown track or pedal name cannot be caught at this stage.
        const std::optional<QString> refusal = ZorloStudioTools::refusal(tool(c.tool), policyArguments(c.arguments));
        // The two branches keep a wrong sentence apart from an unexpected refusal, and the second
        // prints the refusal it got.
        if (c.refusal)
            EXPECT_EQ(refusal, QString::fromUtf8(c.refusal)) << c.tool << " " << c.arguments;
        else
            EXPECT_FALSE(refusal) << c.tool << " " << c.arguments << ": " << refusal.value_or("").toStdString();
    }
}

TEST(ToolPolicy, SixToolsAskFirstAndTransportStopDoesNot)
{
    struct Case {
        const char *tool;
        const char *arguments;
        const char *reason; // nullptr: runs at once
    };
    // Only the exact text "stop" skips the question, so "Stop" still asks. An empty set_knob call
    // does not ask either, although refusal would turn it down: approval does not judge whether
    // the arguments are complete.
    const std::vector<Case> cases = {
        {"open_pedal_report", R"({"pedal":"Fuzz"})", "opens the report in your browser"},
        {"make_playable", R"({"pedal":"Fuzz"})", "fits the pedal \u2014 about a minute of work"},
        {"transport", R"({"action":"play"})", "moves the transport"},
        {"transport", R"({"action":"to_start"})", "moves the transport"},
        {"transport", R"({"action":"Stop"})", "moves the transport"},
        {"transport", R"({"action":"stop"})", nullptr},
        {"record", "{}", "records on the armed tracks"},
        {"bounce_track", R"({"track":"2"})", "prints a new take to disk"},
        {"export_package", "{}", "writes an export package to disk"},
        {"arm_track", R"({"track":"2"})", nullptr},
        {"mix_song", "{}", nullptr},
        {"set_knob", "{}", nullptr},
    };
    for (const Case &c : cases) {
        const VornDeviceToolApproval approval = ZorloStudioTools::approval(tool(c.tool), policyArguments(c.arguments));
        // Comparing with ask(reason) checks the sentence on the card as well as the fact that it
        // asks.
        if (c.reason)
            EXPECT_EQ(approval, VornDeviceToolApproval::ask(QString::fromUtf8(c.reason))) << c.tool << " " << c.arguments;
        else
            EXPECT_FALSE(approval.asks()) << c.tool << " " << c.arguments;
    }
    // The store asks for the refusal before any approval: an action-less transport never reaches a card.
    EXPECT_TRUE(ZorloStudioTools::refusal(ZorloStudioTool::transport, {}));
}

// A title is the tool name, then two spaces and the details joined by a middle dot. When no detail
// can be read, the name stands alone without the spaces.
TEST(ToolPolicy, StepTitlesJoinTheCallsMainArguments)
{
    struct Case {
        const char *name;
        const char *arguments;
        const char *title;
    };
    // Details follow an order fixed by the tool, not by the JSON: compare_to_reference shows Kick
    // before master although leg is sent first. For set_eq a text band wins over the shape, and a
    // numeric band is passed over in favour of the shape. Values of the wrong type drop out, so a
    // pan of "-30" leaves only the track. A track of 3 is shown as text but 3.5 is not. Arguments
    // that do not parse, or an unknown tool, give the bare name.
    const std::vector<Case> cases = {
        {"list_board", "{}", "list_board"},
        {"list_board", "not json", "list_board"},
        {"set_pan", R"({"track":"Bass","pan":-30})", "set_pan  Bass \u00b7 L 30"},
        {"set_pan", R"({"track":"Bass","pan":"-30"})", "set_pan  Bass"},
        {"set_level", R"({"track":"Lead","db":2.5})", "set_level  Lead \u00b7 +2.5 dB"},
        {"set_level", R"({"track":"Lead","db":-6})", "set_level  Lead \u00b7 \u22126 dB"},
        {"ride_level", R"({"track":"Vox","points":[{"bar":1,"db":1}]})", "ride_level  Vox \u00b7 1 point"},
        {"ride_level", R"({"track":"Vox","points":[{},{}]})", "ride_level  Vox \u00b7 2 points"},
        {"set_knob", R"({"pedal":"Fuzz","knob":"Gain","value":3})", "set_knob  Fuzz \u00b7 Gain"},
        {"set_pedal", R"({"pedal":"Fuzz","action":"off"})", "set_pedal  Fuzz \u00b7 off"},
        {"compare_to_reference", R"({"leg":"master","track":"Kick"})", "compare_to_reference  Kick \u00b7 master"},
        {"set_eq", R"({"track":"Vox","band":"bell_2","shape":"role"})", "set_eq  Vox \u00b7 bell_2"},
        {"set_eq", R"({"track":"Vox","band":2,"shape":"role"})", "set_eq  Vox \u00b7 role"},
        {"set_send", R"({"track":"Vox","bus":"plate","percent":20})", "set_send  Vox \u00b7 plate"},
        {"mix_song", R"({"target":"house"})", "mix_song  house"},
        {"transport", R"({"action":"play"})", "transport  play"},
        {"name_card", R"({"name":"Big Muff"})", "name_card  Big Muff"},
        {"start_sitting", R"({"pedal":"Rat"})", "start_sitting  Rat"},
        {"clear_rides", R"({"track":3})", "clear_rides  3"},
        {"clear_rides", R"({"track":3.5})", "clear_rides"},
        {"no_such_tool", R"({"track":"Bass"})", "no_such_tool"},
    };
    // The titles hold characters outside ASCII, such as the middle dot and a true minus sign, so
    // they must be decoded as UTF-8.
    for (const Case &c : cases)
        EXPECT_EQ(ZorloStudioTools::stepTitle(call(c.name, c.arguments)), QString::fromUtf8(c.title)) << c.name << " " << c.arguments;
}

TEST(ToolPolicy, ALongDetailIsCutTo79CharactersAndAnEllipsis)
{
    // 85 characters are over the limit of 80. The first 79 are kept and the ellipsis takes the
    // last place, which makes 80 again. The limit covers the detail only; the tool name and its
    // two spaces come on top.
    const QString board = QString(85, u'b');
    const QString title = ZorloStudioTools::stepTitle(call("swap_board", QStringLiteral("{\"board\":\"%1\"}").arg(board).toUtf8().constData()));
    EXPECT_EQ(title, "swap_board  " + QString(79, u'b') + QString::fromUtf8("\u2026"));
    // Exactly 80 stays whole; characters are what the user sees, not code units.
    EXPECT_EQ(ZorloStudioTools::stepTitle(call("swap_board", QStringLiteral("{\"board\":\"%1\"}").arg(QString(80, u'b')).toUtf8().constData())),
              "swap_board  " + QString(80, u'b'));
    // An e followed by a combining accent is two code units but one character to the reader. 80 of
    // them are 160 units and must stay whole, so a cut based on QString::size would fail here and
    // could also split an accent from its letter.
    const QString accents = QString::fromUtf8("e\u0301").repeated(80);
    EXPECT_EQ(ZorloStudioTools::stepTitle(call("swap_board", ("{\"board\":\"" + accents + "\"}").toUtf8().constData())), "swap_board  " + accents);
}

// The card shows one value, not a joined list. A pedal comes before a track or a board, and an
// action comes before a board. A pedal that is not text is passed over for the next candidate, so
// 3 gives way to Bass.
TEST(ToolPolicy, TheCardShowsPedalTrackActionOrBoard)
{
    struct Case {
        const char *arguments;
        const char *detail; // nullptr: none
    };
    // An argument outside the four, such as name, gives no detail. "[]" parses as JSON but is not
    // an object, so it has no members to read and also gives none.
    const std::vector<Case> cases = {
        {R"({"board":"Clean","action":"play"})", "play"},
        {R"({"board":"Clean","track":"Bass","pedal":"Fuzz"})", "Fuzz"},
        {R"({"pedal":3,"track":"Bass"})", "Bass"},
        {R"({"board":"Clean"})", "Clean"},
        {R"({"name":"Card"})", nullptr},
        {"[]", nullptr},
    };
    for (const Case &c : cases) {
        // The same placeholder name serves every row, so these results come from the arguments
        // alone.
        const std::optional<QString> detail = ZorloStudioTools::detail(call("any", c.arguments));
        if (c.detail)
            EXPECT_EQ(detail, QString::fromLatin1(c.detail)) << c.arguments;
        else
            EXPECT_FALSE(detail) << c.arguments;
    }
}

} // namespace

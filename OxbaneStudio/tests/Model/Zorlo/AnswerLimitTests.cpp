// Answers that do not end: a scripted server streams 50 MB of text (800 chunks of 64 KB) or a tool
// call with 10 MB of arguments, over a model server's chat completions and over the platform's
// agent. The turn takes what fits in its limits, closes the stream and ends with a fault naming
// the size; the chat, its archive and the next ask stay small, and so does the process.
#include "OxbaneStudio/Model/Zorlo/VornAgentLiveSource.h"
#include "OxbaneStudio/Model/Zorlo/VornAnswerLimits.h"
#include "OxbaneStudio/Model/Zorlo/VornChatStore.h"

#include "ScriptedServer.h"

#include "VornAPIKit/Core/URLSessionTransport.h"

#include "Platform/Settings/SettingsStore.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fstream>
#include <string>

using namespace OxbaneStudio;
using namespace OxbaneStudio::Test;

namespace {

// 800 chunks of 65,536 characters make 52,428,800 characters, which is 50 MiB of answer text
// before any framing. That is fifty times the 1 MiB limit the first test expects.
constexpr int chunks = 800;
constexpr qsizetype chunkText = 64 * 1024;

// The process's resident size now and its peak, in bytes, from /proc.
qsizetype statusBytes(const char *field)
{
    // The field is given with its colon, as in "VmRSS:", and must match from the start of a line.
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind(field, 0) == 0)
            return qsizetype(std::stoll(line.substr(std::string(field).size()))) * 1024;
    // Without /proc, or without the field, the answer is 0 and not an error.
    return 0;
}

// Starts the peak over from the present size (Linux's "5" to clear_refs).
bool resetPeak()
{
    std::ofstream clear("/proc/self/clear_refs");
    clear << "5";
    // The flush makes the write happen before the stream is tested. Without it the "5" would still
    // sit in the buffer and a kernel that refuses it would look like a success.
    clear.flush();
    return bool(clear);
}

enum class Wire { modelServer, platform };

// The empty line after the data ends one server-sent event, so frames can simply be joined into a
// stream.
QByteArray sseFrame(const QByteArray &json) { return "data: " + json + "\n\n"; }

// One chunk of answer text as the wire carries it.
QByteArray textChunk(Wire wire, const QByteArray &text)
{
    // The text is pasted between JSON quotes without escaping, so callers must pass no quotes,
    // backslashes or control characters. The runs of 'x' and "Short." meet that.
    return wire == Wire::modelServer ? sseFrame(R"({"choices":[{"delta":{"content":")" + text + R"("}}]})")
                                     : sseFrame(R"({"type":"delta","text":")" + text + R"("})");
}

QByteArray ending(Wire wire)
{
    return wire == Wire::modelServer ? sseFrame("[DONE]") : sseFrame(R"({"type":"done","input_tokens":1,"output_tokens":1,"strategy":"auto"})");
}

QByteArray endless(Wire wire)
{
    // The frame is built once and repeated, so the chunks are byte for byte the same and only the
    // ending differs.
    const QByteArray piece = textChunk(wire, QByteArray(chunkText, 'x'));
    QByteArray body;
    // The whole stream is held in memory. Reserving it, with 256 spare bytes for the ending,
    // avoids growing and copying a 50 MB buffer on the way.
    body.reserve(piece.size() * chunks + 256);
    for (int i = 0; i < chunks; ++i)
        body += piece;
    return body + ending(wire);
}

// A tool call whose arguments are one 10 MB name.
QByteArray hugeCall(Wire wire)
{
    // On the model server's wire the arguments are a JSON text inside a JSON string, so their
    // quotes carry backslashes here. The raw string keeps those backslashes as written. 10 << 20
    // is 10,485,760 characters.
    const QByteArray arguments = R"({\"name\":\")" + QByteArray(10 << 20, 'n') + R"(\"})";
    // The finish reason comes in a frame of its own after the arguments, so a reader has to take
    // in the arguments before it learns that the call is complete.
    if (wire == Wire::modelServer)
        return sseFrame(R"({"choices":[{"delta":{"tool_calls":[{"index":0,"id":"c1","function":{"name":"export_package","arguments":")" +
                               arguments + R"("}}]}}]})") +
               sseFrame(R"({"choices":[{"delta":{},"finish_reason":"tool_calls"}]})") + ending(wire);
    // This wire carries the input as a JSON object and not as text, so the name needs no second
    // level of escaping. The closing frame refers to the call by the same id, c1.
    return sseFrame(R"({"type":"tool_call","id":"c1","name":"export_package","client_exec":true,"input":{"name":")" + QByteArray(10 << 20, 'n') +
                           R"("}})") +
           sseFrame(R"({"type":"await_tool_results","continuation_id":"k-1","tool_use_ids":["c1"]})");
}

// The port neither refuses a call nor asks for approval, so if the call does not run, it was not
// these answers that held it back.
struct ExportTools : VornStudioToolPort {
    QStringList ran;
    QStringList names() const override { return {"export_package"}; }
    std::vector<VornClientToolDef> clientToolDefs() const override { return {{"export_package", "Exports the song.", {}}}; }
    std::vector<VornAPIKit::JSONValue> schemas() const override { return {}; }
    std::optional<QString> refusal(const QString &, const Arguments &) const override { return std::nullopt; }
    std::optional<QString> approval(const QString &, const Arguments &) const override { return std::nullopt; }
    QString stepTitle(const VornDeviceToolCall &call) const override { return call.name; }
    std::optional<QString> detail(const VornDeviceToolCall &) const override { return std::nullopt; }
    QCoro::Task<VornDeviceToolResult> execute(QString tool, Arguments) override
    {
        // The name is recorded before the result is returned, so an empty list proves that no
        // execution began.
        ran << tool;
        co_return VornDeviceToolResult::success("{}", std::nullopt);
    }
};

// A chat store on the scripted server, over one wire; the first answer is `first`, later ones short.
struct LimitFixture {
    Wire wire;
    ScriptedServer server;
    QTemporaryDir dir;
    // Members are built in this order and destroyed in reverse: the settings need the directory's
    // path, and the store holds a pointer to the settings, so it is declared after them and goes
    // first.
    Platform::Settings::SettingsStore settings{dir.filePath("s.ini"), QSettings::IniFormat};
    std::shared_ptr<ExportTools> tools = std::make_shared<ExportTools>();
    std::unique_ptr<VornChatStore> store;
    std::shared_ptr<VornChat> chat;

    LimitFixture(Wire wire, QByteArray first) : wire(wire)
    {
        // The script keeps a pointer to the fixture, so the fixture must stay where it was built
        // for as long as the server answers.
        server.script = [this, first = std::move(first)](const ScriptedRequest &request) {
            if (request.target.endsWith("/v1/models"))
                return ScriptedAnswer{200, R"({"data":[{"id":"org/tiny-7b"}]})", "application/json"};
            // A count of 1 marks the first recorded request, which gets the long answer; later
            // ones get a short one. The wire is read through this-> because the constructor's
            // parameter hides the member and is not captured.
            const QByteArray body = server.requests.size() == 1 ? first : textChunk(this->wire, "Short.") + ending(this->wire);
            return ScriptedAnswer{200, body, "text/event-stream", false, -1, false, chunkText, 0};
        };
        auto source = std::make_shared<LiveVornAgentSource>(server.url(), QString("key-1"), std::make_shared<VornAPIKit::URLSessionTransport>());
        store = std::make_unique<VornChatStore>(source, &settings, VornChatStore::Environment{}, true);
        store->studioTools = tools;
        // A model server is reached as a device, so the store needs a device at the server's
        // address, a roster and a catalog before that model can be selected. The model id is the
        // one the models request answers with. The platform's wire keeps the store's own choice.
        if (wire == Wire::modelServer) {
            store->setDevices({{.id = "here", .name = "This computer", .baseURL = server.url().toString(), .isOnline = true,
                                .isThisMachine = true, .beatIsFresh = true}});
            store->hasRoster = true;
            store->setDeviceCatalogs({{"here", VornCatalogLoaded<std::vector<VornDeviceModel>>{{{"org/tiny-7b", {}, {}}}}}});
            store->select(VornModelChoice::Device{"here", "org/tiny-7b"});
        }
        chat = store->current();
    }
    bool ask(const QString &text)
    {
        chat->setDraft(text);
        // False means either that the store did not take the message or, at the end, that the turn
        // outlasted two minutes.
        if (!store->send(chat))
            return false;
        QDeadlineTimer deadline(120'000);
        while (chat->isTurning() && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
        // The turn's state decides and not the deadline, so a turn that ends just as time runs out
        // still counts.
        return !chat->isTurning();
    }
    QString answer() const
    {
        // The texts of all the assistant's rows are joined, so after a second ask this holds both
        // answers. The tests read it after the first.
        QString text;
        for (const VornChatEntry &row : chat->transcript())
            if (row.kind == VornChatEntry::Kind::assistant)
                text += row.text;
        return text;
    }
    // A file that does not exist has size 0, so an upper bound on this size also holds when
    // nothing was archived.
    qsizetype archiveSize() const { return QFileInfo(dir.filePath("vorn.chats.json")).size(); }
};

const char *name(Wire wire) { return wire == Wire::modelServer ? "model server" : "platform"; }

TEST(AnswerLimits, A50MBAnswerIsCutAt1MiBAndTheStudioStaysSmall)
{
    for (const Wire wire : {Wire::modelServer, Wire::platform}) {
        SCOPED_TRACE(name(wire));
        LimitFixture f(wire, endless(wire));
        // The scripted 50 MB body already exists here, so it is part of the starting size and not
        // charged to the turn.
        const qsizetype before = statusBytes("VmRSS:");
        // The peak lasts for the life of the process. Unless it is reset, the check below would
        // measure earlier tests or the other wire's round, so it is skipped when the reset fails.
        const bool peakKnown = resetPeak();

        ASSERT_TRUE(f.ask("Tell me everything"));
        // The clock is read at once, so the checks that follow add nothing to the five seconds
        // allowed since the server's last write.
        const auto ended = std::chrono::steady_clock::now();

        ASSERT_TRUE(f.server.lastWrite);
        EXPECT_LT(ended - *f.server.lastWrite, std::chrono::seconds(5));
        ASSERT_TRUE(f.chat->fault());
        EXPECT_EQ(f.chat->fault()->message, "The answer was cut at 1 MiB.");
        EXPECT_EQ(f.answer(), QString(VornAnswerLimits::defaultText, u'x')) << "the text so far, up to the limit";
        if (peakKnown)
            EXPECT_LT(statusBytes("VmHWM:") - before, qsizetype(200) << 20);
        // 2 << 20 is 2,097,152 bytes: room for the 1 MiB of kept text and its surroundings, but
        // far below the 50 MiB sent.
        EXPECT_LT(f.archiveSize(), qsizetype(2) << 20);

        // The next ask of the chat carries the cut answer, not the stream.
        ASSERT_TRUE(f.ask("Shorter, please"));
        ASSERT_GE(f.server.requests.size(), 2u);
        EXPECT_LT(f.server.requests.back().body.size(), qsizetype(2) << 20);
        // The fault belongs to the turn that was cut, so a following turn that ends well must
        // leave the chat without one.
        EXPECT_FALSE(f.chat->fault());
    }
}

TEST(AnswerLimits, ASmallerLimitFromTheSettingsCutsThere)
{
    LimitFixture f(Wire::modelServer, endless(Wire::modelServer));
    // The store already exists when this is set, so the limit has to be read after construction
    // for the cut to move.
    f.settings.setValue(VornAnswerLimits::textKey, 100'000);
    ASSERT_TRUE(f.ask("Tell me everything"));
    ASSERT_TRUE(f.chat->fault());
    EXPECT_EQ(f.chat->fault()->message, "The answer was cut at 100000 bytes.");
    // The text is plain ASCII, so 100,000 bytes are also 100,000 characters.
    EXPECT_EQ(f.answer().size(), 100'000);
}

TEST(AnswerLimits, AToolCallWithTenMegabytesOfArgumentsIsNeitherRunNorKept)
{
    for (const Wire wire : {Wire::modelServer, Wire::platform}) {
        SCOPED_TRACE(name(wire));
        LimitFixture f(wire, hugeCall(wire));
        ASSERT_TRUE(f.ask("Export it as my band's name"));
        ASSERT_TRUE(f.chat->fault());
        EXPECT_EQ(f.chat->fault()->message, "The answer was cut at a tool call whose arguments passed 64 KiB.");
        // Ten MiB is 160 times the 64 KiB limit. The call must not run with a shortened name
        // either, so the list of executed tools stays empty.
        EXPECT_TRUE(f.tools->ran.isEmpty());
        for (const VornChatEntry &row : f.chat->transcript())
            EXPECT_FALSE(row.call) << "a step for the call stayed in the chat";
        // 64 << 10 is 65,536 bytes, the same as the argument limit. Even an archive that kept only
        // the part received up to the limit would fail here.
        EXPECT_LT(f.archiveSize(), qsizetype(64) << 10);
        ASSERT_TRUE(f.ask("Then call it Demo"));
        // The next request is held to the same bound, which shows that the dropped call is not
        // sent back as history.
        EXPECT_LT(f.server.requests.back().body.size(), qsizetype(64) << 10);
    }
}

} // namespace

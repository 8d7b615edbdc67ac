// The agent sources against a scripted server on 127.0.0.1: the platform's agent, a model server,
// and the offline lab.
#include "ScriptedServer.h"
#include "ZorloTestSupport.h"

#include "OxbaneStudio/Model/Zorlo/VornAgentLiveSource.h"

#include "VornAPIKit/Core/URLSessionTransport.h"
#include "VornAPIKit/Core/VornError.h"

#include <QDirIterator>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTcpServer>

using namespace OxbaneStudio;
using namespace OxbaneStudio::Test;
using VornAPIKit::VornError;
using E = VornAgentStreamEvent;
using R = VornAgentRejection;
using Frame = VornAgentWireFrame;

namespace {

// The real network transport, so the tests exercise actual sockets on loopback rather than a fake.
// Each call makes a new one, and no two sources share a transport.
std::shared_ptr<VornAPIKit::HTTPTransport> transport() { return std::make_shared<VornAPIKit::URLSessionTransport>(); }

// The turn most platform tests send. Its data() is also the body the server is expected to have
// received, so both sides of that check follow a change made here.
const VornAgentRequestBody turn{{{"user", "Louder bass?", {}, {}, {}}}, "standard", {}, "c1", {}, {}};

// The kind of rejection and whether `interrupted` follows, for endings whose sentences come from the network layer.
bool isTransportRejection(const E &event)
{
    const auto *rejection = std::get_if<VornAgentRejection>(&event.value);
    return rejection && std::holds_alternative<R::Transport>(rejection->value);
}

// Only for an event that is a transport rejection: std::get throws std::bad_variant_access on
// anything else, which ends the test with an exception instead of a failed comparison.
QString rejectionText(const E &event) { return std::get<R::Transport>(std::get<VornAgentRejection>(event.value).value).text; }

// Runs the task to its end and hands back the VornError it threw, so a test can compare kind,
// status or text in one line. Exceptions of other types pass through.
template<typename T>
VornError failureOf(QCoro::Task<T> &&task)
{
    try {
        run(std::move(task));
    } catch (const VornError &error) {
        return error;
    }
    // A task that succeeds is recorded as a failure without stopping the test. The error returned
    // afterwards only gives the caller's own comparison something to work on.
    ADD_FAILURE() << "no VornError";
    return VornError::fabric({});
}

// A port on 127.0.0.1 where nothing listens.
QUrl deadAddress()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    // The system picks a free port for port 0. It has to be read before close(), because a server
    // that no longer listens reports port 0.
    const quint16 port = probe.serverPort();
    probe.close();
    return QUrl(QStringLiteral("http://127.0.0.1:%1").arg(port));
}

TEST(PlatformSource, ATurnStreamsEveryFrameHoweverTheBytesArrive)
{
    ScriptedServer server;
    for (bool byteByByte : {false, true}) {
        // The same answer goes out first in one write and then one byte per write. Both passes
        // must give the same events, so the parser may not depend on where a read ends, even
        // inside a line or a multi-byte character.
        server.script = [byteByByte](const ScriptedRequest &) { return ScriptedAnswer{200, agentAnswer(), "text/event-stream", byteByByte}; };
        // The base address has a path of its own, and the target checked below shows that it is
        // kept in front of the API path, with a single slash between them.
        LiveVornAgentSource source(server.url().resolved(QUrl("/prefix/")), QString("key-1"), transport());
        EXPECT_EQ(all(source.run(turn)), agentEvents()) << byteByByte;
    }
    // This refers into a vector that grows with each request, so it must not be used once another
    // request has been made. The second half of the test calls back() afresh for that reason.
    const ScriptedRequest &request = server.requests.back();
    EXPECT_EQ(request.method, "POST");
    EXPECT_EQ(request.target, "/prefix/api/chat/dyra/agent");
    EXPECT_EQ(request.headers.at("accept"), "text/event-stream");
    EXPECT_EQ(request.headers.at("content-type"), "application/json");
    EXPECT_EQ(request.headers.at("authorization"), "Bearer key-1");
    EXPECT_EQ(request.body, turn.data());

    server.script = [](const ScriptedRequest &) {
        return ScriptedAnswer{200, "data: {\"type\":\"delta\",\"text\":\"ok\"}\n\ndata: {\"type\":\"done\",\"input_tokens\":1,\"output_tokens\":2}\n\n"};
    };
    // Without a key the Authorization header is left out altogether rather than sent empty, which
    // the count of 0 below checks.
    LiveVornAgentSource source(server.url(), std::nullopt, transport());
    EXPECT_EQ(all(source.resume("k", {{"done", "t2", false}})),
              (std::vector<E>{E::frame(Frame::Delta{"ok"}), E::frame(Frame::Done{1, 2, ""})}));
    EXPECT_EQ(server.requests.back().target, "/api/chat/dyra/agent/tool-result");
    EXPECT_EQ(server.requests.back().body, (VornToolResultBody{{{"done", "t2", false}}, "k"}.data()));
    EXPECT_EQ(server.requests.back().headers.count("authorization"), 0u);
}

TEST(PlatformSource, RefusalsAndBrokenAnswers)
{
    struct Case {
        const char *what;
        ScriptedAnswer answer;
        std::vector<E> events;
    };
    // A refusal by status is a single event with no `interrupted` after it. For 402 the body
    // decides: the tier code gives StandardTierLocked, while the credits code and an empty body
    // both give OutOfCredits, the latter without an address. With status 200 an error frame ends
    // the turn by itself, but a stream that stops after a delta is followed by `interrupted`.
    const std::vector<Case> cases{
        {"401", {401, "{}", "application/json"}, {E::rejected(R::AuthExpired{})}},
        {"402 standard tier", {402, R"({"error":"standard_tier_locked","message":"Pro only","upgrade_url":"https://u"})", "application/json"},
         {E::rejected(R::StandardTierLocked{"Pro only", "https://u"})}},
        // As the platform usually sends it: in chunks, one JSON line without a line feed.
        {"402 standard tier, chunked",
         {.status = 402, .body = R"({"error":"standard_tier_locked","message":"Pro only","upgrade_url":"https://u"})", .contentType = "application/json", .chunked = true},
         {E::rejected(R::StandardTierLocked{"Pro only", "https://u"})}},
        {"402 out of credits", {402, R"({"code":"out_of_credits","upgrade_url":"https://u"})", "application/json"},
         {E::rejected(R::OutOfCredits{"https://u"})}},
        {"402 without a body", {402, "", "application/json"}, {E::rejected(R::OutOfCredits{})}},
        {"500", {500, "oops", "text/plain"}, {E::rejected(R::Http{500})}},
        {"an error frame", {200, "data: {\"type\":\"error\",\"message\":\"Busy\"}\n\n"}, {E::frame(Frame::Error{"Busy"})}},
        {"an answer without a final frame", {200, "data: {\"type\":\"delta\",\"text\":\"a\"}\n\n"},
         {E::frame(Frame::Delta{"a"}), E::interrupted()}},
    };
    ScriptedServer server;
    LiveVornAgentSource source(server.url(), QString("k"), transport());
    for (const Case &c : cases) {
        // The row is captured by reference, which holds because the turn is read to its end before
        // the loop moves on.
        server.script = [&c](const ScriptedRequest &) { return c.answer; };
        EXPECT_EQ(all(source.run(turn)), c.events) << c.what;
    }

    // A dropped connection: what came, then the transport's sentence and `interrupted`.
    const QByteArray body = "data: {\"type\":\"delta\",\"text\":\"a\"}\n\ndata: {\"type\":\"delta\",\"text\":\"b\"}\n\n";
    // Each event is 35 bytes long, so a cut after 40 delivers the first one whole and only "data:"
    // of the second. The head still declares 70 bytes, which makes this a broken connection and
    // not a short answer. The half event must not appear in the result.
    server.script = [&body](const ScriptedRequest &) { return ScriptedAnswer{200, body, "text/event-stream", false, 40}; };
    const auto dropped = all(source.run(turn));
    // Fatal on a wrong count, as the lines below index into the list.
    ASSERT_EQ(dropped.size(), 3u);
    EXPECT_EQ(dropped[0], E::frame(Frame::Delta{"a"}));
    EXPECT_TRUE(isTransportRejection(dropped[1]));
    EXPECT_EQ(dropped[2], E::interrupted());
}

TEST(PlatformSource, AServerThatCannotBeReachedAndAConsumerThatLetsGo)
{
    const QUrl dead = deadAddress();
    LiveVornAgentSource nowhere(dead, QString("k"), transport());
    const auto turnEvents = all(nowhere.run(turn));
    ASSERT_EQ(turnEvents.size(), 2u);
    EXPECT_TRUE(isTransportRejection(turnEvents[0]));
    EXPECT_EQ(turnEvents[1], E::interrupted());
    // A device round against the same dead address ends with the rejection alone, while the turn
    // above adds `interrupted`. Its sentence names the host that was tried; only the beginning is
    // compared, because the rest comes from the network layer.
    const auto roundEvents = all(nowhere.runDevice(dead, "m", {{"user", "hi", {}, {}, {}}}, {}));
    ASSERT_EQ(roundEvents.size(), 1u);
    EXPECT_TRUE(rejectionText(roundEvents[0]).startsWith("That model server did not answer at 127.0.0.1: ")) << rejectionText(roundEvents[0]).toStdString();

    // Letting go of a turn whose answer has begun closes the connection, and nothing more arrives.
    for (bool device : {false, true}) {
        ScriptedServer server;
        // The answer has a head and no end, so nothing but the client's closing can finish this
        // connection.
        server.script = [](const ScriptedRequest &) { return ScriptedAnswer{200, {}, "text/event-stream", false, -1, true}; };
        // Both spies have to exist before the turn starts, or a signal sent early would be missed
        // and the wait would run into its time limit.
        QSignalSpy answering(&server, &ScriptedServer::answering);
        QSignalSpy closed(&server, &ScriptedServer::clientClosed);
        LiveVornAgentSource source(server.url(), QString("k"), transport());
        VornAgentEvents events = device ? source.runDevice(server.url(), "m", {}, {}) : source.run(turn);
        ASSERT_TRUE(answering.wait(60000));
        events.close();
        // The count is looked at first because wait() only returns true for a new signal. If the
        // close was already noted, waiting alone would last the full minute and then fail.
        ASSERT_TRUE(closed.count() > 0 || closed.wait(60000)) << device;
        EXPECT_TRUE(all(events).empty());
    }
}

TEST(PlatformSource, CatalogueAndHistoryCalls)
{
    ScriptedServer server;
    // Routes by the target exactly as it was sent, before any decoding. What matches no route gets
    // a 404, and the deletion of "other" further down relies on that.
    server.script = [](const ScriptedRequest &request) -> ScriptedAnswer {
        const QByteArray target = request.target;
        if (target == "/api/dyra/ui-config")
            return {200, R"({"plan":"pro","models":[{"id":"a","family":"other","label":"A"}]})", "application/json"};
        if (target == "/api/dyra/conversations")
            return {200, R"({"conversations":[{"id":"c1","title":"Mix","updated_at":"2026-12-17T05:00:00Z"}]})", "application/json"};
        if (target == "/api/dyra/conversations/a%20b%2Fc-._~/messages")
            return {200, R"({"messages":[{"role":"user","content":"hi"}]})", "application/json"};
        if (target == "/api/dyra/conversations/gone" && request.method == "DELETE")
            return {204, {}, "application/json"};
        if (target == "/api/dyra/conversations/bad/messages")
            return {200, R"({"messages":[{"role":"user"}]})", "application/json"};
        return {404, {}, "application/json"};
    };
    LiveVornAgentSource source(server.url(), QString("k"), transport());
    const VornUIConfig config = run(source.uiConfig());
    EXPECT_EQ(config.plan, "pro");
    EXPECT_EQ(server.requests.back().headers.at("accept"), "application/json");
    EXPECT_EQ(server.requests.back().headers.at("content-type"), "application/json");
    EXPECT_EQ(run(source.conversations()), (std::vector<VornRemoteConversation>{{"c1", QString("Mix"), "2026-12-17T05:00:00Z"}}));
    // The id has to stay one path segment: the space becomes %20 and the slash %2F, while - . _ ~
    // go out unchanged. An unescaped slash would miss the route above and end in a 404.
    EXPECT_EQ(run(source.conversationMessages("a b/c-._~")), (std::vector<VornRemoteMessage>{{"user", "hi"}}));
    // The deletion is awaited inside a coroutine that yields a bool, which gives run() a task with
    // a value. The source is a parameter and not a capture, because a coroutine's frame keeps its
    // parameters, whereas captures belong to the lambda object and last no longer than it does.
    run([](LiveVornAgentSource source) -> QCoro::Task<bool> {
        auto removing = source.deleteConversation("gone");
        co_await removing;
        co_return true;
    }(source));
    EXPECT_EQ(server.requests.back().method, "DELETE");

    // The same wrapper, with the error passing through the inner co_await and out of the task to
    // failureOf().
    const VornError missing = failureOf([](LiveVornAgentSource source) -> QCoro::Task<bool> {
        auto removing = source.deleteConversation("other");
        co_await removing;
        co_return true;
    }(source));
    EXPECT_EQ(missing.kind(), VornError::Kind::http);
    EXPECT_EQ(missing.status(), 404);
    // The status is 200 here, but the message lacks its content, so the error is one of decoding
    // and not of http.
    EXPECT_EQ(failureOf(source.conversationMessages("bad")).kind(), VornError::Kind::decoding);
}

TEST(ModelServerSource, ARoundStreamsReasoningApartAndNeverCarriesAKey)
{
    ScriptedServer server;
    // Sent byte by byte, so the boundary between reasoning and text is also found when the reads
    // cut through it.
    server.script = [](const ScriptedRequest &) { return ScriptedAnswer{200, deviceAnswer(), "text/event-stream", true}; };
    LocalModelVornAgentSource source(MemoryVornAgentSource{}, transport());
    const std::vector<VornAgentChatMessage> messages{{"user", "Louder?", {}, {}, {}}};
    EXPECT_EQ(all(source.runDevice(server.url(), "laguna-7b", messages, {})), deviceEvents());
    const ScriptedRequest &request = server.requests.back();
    EXPECT_EQ(request.target, "/v1/chat/completions");
    EXPECT_EQ(request.headers.at("accept"), "text/event-stream");
    EXPECT_EQ(request.headers.count("authorization"), 0u);
    // The expected body is built by the wire code itself. This shows that it was sent unaltered,
    // not that its format is right.
    EXPECT_EQ(request.body, *VornDeviceWire::body("laguna-7b", messages, {}));

    // A turn that asked for thinking starts inside the reasoning.
    server.script = [](const ScriptedRequest &) {
        return ScriptedAnswer{200, "data: {\"choices\":[{\"delta\":{\"content\":\"hmm</think>Yes\"}}]}\n\ndata: [DONE]\n\n"};
    };
    // The answer holds only the closing tag. With the flag set, "hmm" before the tag is a Thought
    // and "Yes" after it a Delta, and the tag itself appears in neither. The marker then gives a
    // Done without token counts.
    EXPECT_EQ(all(source.runDevice(server.url(), "m", messages, {{}, true})),
              (std::vector<E>{E::frame(Frame::Thought{"hmm"}), E::frame(Frame::Delta{"Yes"}), E::frame(Frame::Done{{}, {}, ""})}));
}

// What the process logged while it was alive.
class LoggedMessages {
public:
    LoggedMessages() { previous = qInstallMessageHandler(&LoggedMessages::keep); }
    ~LoggedMessages() { qInstallMessageHandler(previous); }
    // Empties the list as it returns it, so each call covers only what was logged since the one
    // before.
    QStringList take() { return std::exchange(kept, {}); }

private:
    static void keep(QtMsgType, const QMessageLogContext &, const QString &message) { kept << message; }
    static inline QStringList kept;
    QtMessageHandler previous = nullptr;
};

// A chunk the studio cannot read is skipped and the round goes on; the round then says once how
// many it skipped and where the first was, never what it held. A round that reads nothing else
// ends with the decoding error naming the first such chunk. Keep-alive comments, empty lines and
// events without data are no chunks at all.
TEST(ModelServerSource, AChunkItCannotReadIsSkippedUnlessNothingElseCame)
{
    const QByteArray hello = "data: {\"choices\":[{\"delta\":{\"content\":\"Hello\"}}]}\n\n";
    const QByteArray again = "data: {\"choices\":[{\"delta\":{\"content\":\"again\"}}]}\n\n";
    // Comments, empty lines and a data field without a value. They stand before the bad chunk in
    // every body below, so counting any of them would shift the chunk numbers the test expects.
    const QByteArray quiet = ": keep-alive\n\n\n\ndata:\n\n: still here\n\n";
    const QByteArray secret = "my-secret-words";
    struct Case {
        const char *what;
        QByteArray bad;
        QString reason;
    };
    // Each row fails at a different step: JSON that breaks off, JSON whose `choices` is an object
    // and not a list, a megabyte that is no JSON at all, and bytes that cannot occur in UTF-8. The
    // last is reported as an encoding problem although the JSON around it is well formed.
    const std::vector<Case> cases{
        {"malformed", "data: {\"choices\":[{\"delta\":\"" + secret + "\n\n", "is not JSON."},
        {"wrong shape", "data: {\"choices\":{\"text\":\"" + secret + "\"}}\n\n", "is not a chat-completions chunk."},
        {"junk", "data: " + secret + QByteArray(1024 * 1024, '~') + "\n\n", "is not JSON."},
        {"bad UTF-8", "data: {\"choices\":[{\"delta\":{\"content\":\"" + secret + "\xff\xfe\"}}]}\n\n", "is not UTF-8."},
    };
    ScriptedServer server;
    LocalModelVornAgentSource source(MemoryVornAgentSource{}, transport());
    const std::vector<VornAgentChatMessage> messages{{"user", "Louder?", {}, {}, {}}};
    LoggedMessages log;
    QByteArray body;
    // The script reads `body` by reference, so assigning to it is enough to change the next
    // answer.
    server.script = [&body](const ScriptedRequest &) { return ScriptedAnswer{200, body}; };
    for (const Case &c : cases) {
        body = hello + quiet + c.bad + again + "data: [DONE]\n\n";
        log.take();
        EXPECT_EQ(all(source.runDevice(server.url(), "m", messages, {})),
                  (std::vector<E>{E::frame(Frame::Delta{"Hello"}), E::frame(Frame::Delta{"again"}), E::frame(Frame::Done{{}, {}, ""})}))
            << c.what;
        const QStringList logged = log.take();
        ASSERT_EQ(logged.size(), 1) << c.what;
        // "Hello" is chunk 1 and the unreadable one chunk 2, since the quiet lines between them do
        // not count. One skipped chunk makes one log line.
        EXPECT_TRUE(logged[0].contains("1 chunk(s)") && logged[0].contains("chunk 2")) << logged[0].toStdString();
        EXPECT_FALSE(logged[0].contains(QString::fromLatin1(secret))) << c.what;

        // Nothing but what it cannot read, ended by the marker or by the end of the body.
        for (const QByteArray &end : {QByteArray("data: [DONE]\n\n"), QByteArray()}) {
            // Two bad chunks and nothing readable: the error names chunk 1, the first of them. The
            // result is the same with and without the closing marker, so a marker alone does not
            // turn such a round into a finished one.
            body = quiet + c.bad + c.bad + end;
            EXPECT_EQ(all(source.runDevice(server.url(), "m", messages, {})),
                      (std::vector<E>{E::rejected(R::Transport{"Could not read the server's answer: chunk 1 " + c.reason}), E::interrupted()}))
                << c.what;
        }
    }
    // Quiet lines among good chunks are nothing skipped, so this round must log nothing at all.
    body = hello + quiet + hello + quiet + "data: [DONE]\n\n";
    log.take();
    EXPECT_EQ(all(source.runDevice(server.url(), "m", messages, {})),
              (std::vector<E>{E::frame(Frame::Delta{"Hello"}), E::frame(Frame::Delta{"Hello"}), E::frame(Frame::Done{{}, {}, ""})}));
    EXPECT_TRUE(log.take().isEmpty());

    // A body that ends with the marker and no line feed ended: its text stands, and as the marker's
    // event never closed, the round is interrupted rather than refused.
    body = hello + "data: [DONE]";
    EXPECT_EQ(all(source.runDevice(server.url(), "m", messages, {})), (std::vector<E>{E::frame(Frame::Delta{"Hello"}), E::interrupted()}));
}

TEST(ModelServerSource, ModelListsAndWhatTheLabAnswers)
{
    ScriptedServer server;
    QByteArray list;
    int status = 200;
    // Both the status and the list are read by reference, so the lines below set up each answer by
    // plain assignment.
    server.script = [&](const ScriptedRequest &) { return ScriptedAnswer{status, list, "application/json"}; };
    LocalModelVornAgentSource source(MemoryVornAgentSource{}, transport());
    // An address as a user might type it, with spaces around it, the /v1 already there and slashes
    // too many. The request must still go to /v1/models, not /v1/v1/models, and the models must
    // carry the bare base address.
    const QString typed = "  " + server.url().toString() + "/v1//  ";
    const QString base = server.url().toString();

    // An empty or missing id drops the entry. A slug that is not a string drops only the slug, so
    // "m2" stays in the list without one.
    list = R"({"data":[{"id":"m1"},{"id":""},{"slug":"x"},{"id":"m2","slug":7},{"id":"m3","slug":"small"}]})";
    EXPECT_EQ(run(source.deviceCatalog(typed)),
              (std::vector<VornDeviceModel>{{"m1", {}, base}, {"m2", {}, base}, {"m3", QString("small"), base}}));
    EXPECT_EQ(server.requests.back().target, "/v1/models");
    EXPECT_EQ(server.requests.back().headers.at("accept"), "application/json");
    EXPECT_EQ(server.requests.back().headers.count("content-type"), 0u);
    // `data` is present but is not a list, so the models are taken from `models` instead.
    list = R"({"data":{},"models":[{"id":"m"}]})";
    EXPECT_EQ(run(source.deviceCatalog(typed)).size(), 1u);
    for (const QByteArray &noList : {QByteArray(R"({"models":null})"), QByteArray("not json")}) {
        list = noList;
        EXPECT_EQ(failureOf(source.deviceCatalog(typed)).text(), "the model server answered with no model list") << noList.data();
    }
    // The list still holds "not json" from the loop above, yet the error carries the status: a
    // failed status is reported before the body is judged.
    status = 503;
    EXPECT_EQ(failureOf(source.deviceCatalog(typed)).status(), 503);
    // Taken before the calls that must fail or answer without the network. The count is compared
    // after the blank address and again at the end, so a request from any call in between would
    // show.
    const size_t asked = server.requests.size();
    EXPECT_EQ(failureOf(source.deviceCatalog("  ")).text(), "no model server address");
    EXPECT_EQ(server.requests.size(), asked);

    EXPECT_TRUE(run(source.conversations()).empty());
    EXPECT_EQ(failureOf(source.conversationMessages("c")).text(), "this source keeps no conversations");
    const std::vector<E> resumed = all(source.resume("k", {}));
    EXPECT_EQ(resumed, (std::vector<E>{E::rejected(R::Transport{"This source cannot resume a turn after a tool ran here."}), E::interrupted()}));
    EXPECT_EQ(server.requests.size(), asked);
}

TEST(LabSource, TurnsStreamTheFixedParagraphWordByWord)
{
    MemoryVornAgentSource lab;
    lab.cadence = 0;
    // The question has a double space and a line feed, and an assistant message follows it. The
    // reply must quote the last user message and not simply the last one, with the spaces reduced
    // to one and the line feed kept.
    VornAgentRequestBody body{{{"user", "Louder  bass\nplease?", {}, {}, {}}, {"assistant", "ok", {}, {}, {}}}, {}, {}, {}, "auto", {}};
    const auto events = all(lab.run(body));
    ASSERT_GT(events.size(), 3u);
    EXPECT_EQ(events.front(), E::frame(Frame::ConversationId{"lab-conversation"}));
    QString text;
    int64_t deltas = 0;
    for (const E &event : events)
        if (const auto *delta = event.asFrame() ? event.asFrame()->as<Frame::Delta>() : nullptr) {
            text += delta->text;
            ++deltas;
            // The deltas are joined with nothing between them, so the gaps travel inside them.
            // None may begin with two spaces, or the joined text would differ from the reply.
            EXPECT_FALSE(delta->text.startsWith("  ")) << delta->text.toStdString();
        }
    EXPECT_EQ(text, MemoryVornAgentSource::reply("Louder bass\nplease?", QString::fromUtf8("Zorlo \u00b7 Cloud")));
    EXPECT_TRUE(text.contains("\"Louder bass\nplease?\""));
    // The second number is the count of deltas, so the lab reports as many output tokens as it
    // sent pieces of text.
    EXPECT_EQ(events.back(), E::frame(Frame::Done{12, deltas, "standard"}));

    // With this pin the paragraph names plain "Zorlo" instead of "Zorlo · Cloud", and without
    // messages it quotes an empty question rather than failing.
    body.modelPin = "x";
    body.messages = {};
    const auto unpinned = all(lab.run(body));
    EXPECT_TRUE(std::get<Frame>(unpinned[1].value).as<Frame::Delta>());
    QString unpinnedText;
    for (const E &event : unpinned)
        if (const auto *delta = event.asFrame() ? event.asFrame()->as<Frame::Delta>() : nullptr)
            unpinnedText += delta->text;
    EXPECT_TRUE(unpinnedText.startsWith("This is the Oxbane lab, so **Zorlo** has"));
    EXPECT_TRUE(unpinnedText.contains("You asked: \"\"."));

    // A device round begins directly with text, where a turn first sends a conversation id, and
    // its Done names no strategy.
    const auto round = all(lab.runDevice(QUrl("http://box"), "tiny", {{"user", "hi", {}, {}, {}}}, {}));
    EXPECT_EQ(round.front(), E::frame(Frame::Delta{"This"}));
    EXPECT_EQ(std::get<Frame>(round.back().value).as<Frame::Done>()->strategy, "");
    EXPECT_EQ(failureOf(lab.deviceCatalog("nowhere")).text(), "the device answered nothing");
    EXPECT_EQ(failureOf(lab.conversationMessages("c")).text(), "no such conversation");
    EXPECT_EQ(run(lab.uiConfig()).models->front().label, QString::fromUtf8("Zorlo \u00b7 Cloud"));
}

// The workspace key reaches the platform in its Authorization header and nowhere else.
TEST(PlatformSource, TheKeyTravelsOnlyInThePlatformsAuthorizationHeader)
{
    const QString key = "sk-zorlo-8f2a61c0d4";
    // Static because the message handler must be a plain function pointer: a lambda converts to
    // one only without captures, and can then reach only static data. It is cleared in case the
    // test runs more than once in a process.
    static QStringList logged;
    logged.clear();
    const QtMessageHandler previous = qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &text) { logged << text; });

    ScriptedServer platform;
    platform.script = [](const ScriptedRequest &request) -> ScriptedAnswer {
        if (request.target == "/api/chat/dyra/agent")
            return {200, "data: {\"type\":\"done\"}\n\n"};
        if (request.target == "/api/dyra/conversations")
            return {200, R"({"conversations":[]})", "application/json"};
        if (request.target.endsWith("/messages"))
            return {200, R"({"messages":[]})", "application/json"};
        // Also serves the configuration call, which must accept an empty object, as an error would
        // escape from run() and end the test.
        return {200, "{}", "application/json"};
    };
    // A second server keeps the model server's requests in a list of their own, so each side can
    // be held to its own rule.
    ScriptedServer modelServer;
    modelServer.script = [](const ScriptedRequest &request) -> ScriptedAnswer {
        if (request.target == "/v1/models")
            return {200, R"({"data":[{"id":"m"}]})", "application/json"};
        return {200, "data: [DONE]\n\n"};
    };
    LiveVornAgentSource source(platform.url(), key, transport());
    all(source.run(turn));
    run(source.uiConfig());
    run(source.conversations());
    run(source.conversationMessages("c1"));
    run(source.deviceCatalog(modelServer.url().toString()));
    all(source.runDevice(modelServer.url(), "m", {{"user", "hi", {}, {}, {}}}, {}));
    // Restored before the checks, so `logged` holds just what the calls above wrote.
    qInstallMessageHandler(previous);

    auto holds = [&key](const QByteArray &bytes) { return bytes.contains(key.toUtf8()); };
    // Four of the six calls go to the platform and two to the model server. The exact counts
    // matter, because the loops over the requests would pass without checking anything if a list
    // were empty.
    ASSERT_EQ(platform.requests.size(), 4u);
    for (const ScriptedRequest &request : platform.requests) {
        EXPECT_EQ(request.headers.at("authorization"), "Bearer " + key.toUtf8()) << request.target.data();
        EXPECT_FALSE(holds(request.target) || holds(request.body)) << request.target.data();
        // Only the value under "authorization" may contain the key. Every other header is
        // searched, so a copy under another name is found too.
        for (const auto &[name, value] : request.headers)
            EXPECT_TRUE(name == "authorization" || !holds(value)) << name.data();
    }
    ASSERT_EQ(modelServer.requests.size(), 2u);
    for (const ScriptedRequest &request : modelServer.requests) {
        // The header must be missing, not merely empty, although the same source holds a key for
        // the platform.
        EXPECT_EQ(request.headers.count("authorization"), 0u);
        EXPECT_FALSE(holds(request.target) || holds(request.body));
        for (const auto &[name, value] : request.headers)
            EXPECT_FALSE(holds(value)) << name.data();
    }
    for (const QString &line : logged)
        EXPECT_FALSE(line.contains(key)) << line.toStdString();
    // Searches whatever files lie in these folders, hidden ones and subfolders included, for the
    // key as UTF-8 bytes. A folder that does not exist yields no files, and a file that cannot be
    // opened is passed over, so neither fails the test.
    for (const auto location : {QStandardPaths::GenericDataLocation, QStandardPaths::GenericConfigLocation,
                                QStandardPaths::GenericCacheLocation, QStandardPaths::AppDataLocation}) {
        QDirIterator files(QStandardPaths::writableLocation(location), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (files.hasNext()) {
            QFile file(files.next());
            if (file.open(QIODevice::ReadOnly))
                EXPECT_FALSE(holds(file.readAll())) << file.fileName().toStdString();
        }
    }
}

} // namespace

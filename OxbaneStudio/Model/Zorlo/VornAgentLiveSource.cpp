/*
 * Sends the assistant's requests over HTTP, either to the platform with its bearer key or to a
 * model server without one, and turns the answers into event streams or decoded values. Streamed
 * turns go through one pair of functions: streamed() hands the caller a stream at once, while
 * relay() opens the request in the background, decodes the answer and forwards its events. A
 * cancellation token and a shared slot for the open stream link the two, so letting go works in
 * both phases. The second source takes its turns from an in-memory source and shares the
 * model-server code.
 */
#include "OxbaneStudio/Model/Zorlo/VornAgentLiveSource.h"

#include "VornAPIKit/Config/VornEnvironment.h"
#include "VornAPIKit/Core/CancellationToken.h"
#include "VornAPIKit/Core/HTTPTransport.h"
#include "VornAPIKit/Core/JSONDecoder.h"
#include "VornAPIKit/Core/VornError.h"

using namespace VornAPIKit;

namespace OxbaneStudio {

namespace {

const QString conversationsPath = QStringLiteral("/api/dyra/conversations");
const QString bodyDidNotEncode = QStringLiteral("The request body did not encode.");

VornAgentStreamEvent transportRejection(const QString &text) { return VornAgentStreamEvent::rejected(VornAgentRejection::Transport{text}); }

QString hostOrWhole(const QUrl &url) { return url.host().isEmpty() ? url.toString() : url.host(); }

// What one streamed request needs once its stream is open; the producer keeps its own copies.
struct Round {
    std::shared_ptr<HTTPTransport> transport;
    HTTPRequest request;
    VornAgentFrameDecode decode;
    // Model-server rounds: reasoning is split off, and a failure to connect names the server.
    std::optional<QUrl> server;
    // Has an effect only when server is set, as relay strips reasoning from model-server rounds
    // alone.
    bool thinks = false;
};

// Works in two phases, opening the request and then forwarding events. All parameters are owned by
// the coroutine, because streamed() has usually returned by the time the answer comes.
QCoro::Task<> relay(Round round, VornAgentEvents::Continuation feed, CancellationToken cancel, std::shared_ptr<VornAgentEvents> open)
{
    HTTPEventStreamResponse response;
    try {
        auto opening = round.transport->eventStream(round.request, cancel);
        response = co_await opening;
    } catch (...) {
        const VornError error = VornError::from(std::current_exception());
        // A cancelled request ends silently. Otherwise a model server's failure gives a single
        // rejection with its host in it, and the platform's gives a rejection followed by
        // interrupted.
        if (!cancel.isCancelled() && !error.isCancellation()) {
            if (round.server) {
                feed.yield(transportRejection(QStringLiteral("That model server did not answer at ") + hostOrWhole(*round.server) +
                                              QStringLiteral(": ") + error.errorDescription()));
            } else {
                feed.yield(transportRejection(error.errorDescription()));
                feed.yield(VornAgentStreamEvent::interrupted());
            }
        }
        feed.finish();
        co_return;
    }
    VornAgentEvents events = VornAgentStreamDecoder::events(std::move(response), round.decode);
    // Wrapping has to come before the stream is stored in open, so that letting go closes the
    // outermost stream, the one read below.
    if (round.server)
        events = VornDeviceWire::strippingReasoning(events, round.thinks);
    *open = events;
    // The consumer may have let go after the request was answered but before open held the stream;
    // its handler then closed just the empty placeholder. Storing first and checking afterwards
    // covers that gap: either the handler finds the real stream, or the cancelled token is seen
    // here.
    if (cancel.isCancelled())
        events.close();
    while (!cancel.isCancelled()) {
        std::optional<VornAgentStreamEvent> event = co_await events.next();
        // Checked again after the wait, so that an event arriving after the consumer let go is not
        // forwarded.
        if (!event || cancel.isCancelled())
            break;
        feed.yield(std::move(*event));
    }
    events.close();
    feed.finish();
}

VornAgentEvents streamed(Round round)
{
    auto [stream, feed] = VornAgentEvents::make();
    CancellationToken cancel;
    // Holds an empty placeholder until relay puts the decoded stream in. Until then the token is
    // what stops the work; afterwards closing this stream ends the wait for the next event.
    auto open = std::make_shared<VornAgentEvents>();
    // Letting go of the events cancels the request, or closes the answer being read.
    feed.onTermination([cancel, open] {
        cancel.cancel();
        open->close();
    });
    relay(std::move(round), feed, cancel, open);
    return stream;
}

// Performs one request and decodes its body. The status is checked first, so a 404 throws an http
// error without its body being looked at. Transport and request are copies that live as long as
// the coroutine.
template<typename T>
QCoro::Task<T> getJSON(std::shared_ptr<HTTPTransport> transport, HTTPRequest request, CancellationToken cancel = {})
{
    auto sending = transport->perform(request, cancel);
    const HTTPResponse response = co_await sending;
    if (response.status < 200 || response.status > 299)
        throw VornError::http(response.status);
    try {
        co_return JSONDecoder::decode<T>(response.body);
    } catch (const std::exception &error) {
        // Whatever the decoder throws is restated as a VornError, so callers see one error type
        // for bad statuses and bad bodies.
        throw VornError::decoding(QString::fromUtf8(error.what()));
    }
}

// Any 2xx status counts as deleted, be it 200 or 204, and the body is ignored.
QCoro::Task<> deleteRequest(std::shared_ptr<HTTPTransport> transport, HTTPRequest request)
{
    auto sending = transport->perform(request);
    const HTTPResponse response = co_await sending;
    if (response.status < 200 || response.status > 299)
        throw VornError::http(response.status);
}

// A free coroutine rather than a member: it keeps its own hold on the transport, so the source
// object may go away while the list is still being fetched. The same holds for messageList below.
QCoro::Task<std::vector<VornRemoteConversation>> conversationList(std::shared_ptr<HTTPTransport> transport, HTTPRequest request,
                                                                   CancellationToken cancel)
{
    auto reading = getJSON<VornRemoteConversationsBody>(std::move(transport), std::move(request), std::move(cancel));
    co_return (co_await reading).conversations;
}

QCoro::Task<std::vector<VornRemoteMessage>> messageList(std::shared_ptr<HTTPTransport> transport, HTTPRequest request)
{
    auto reading = getJSON<VornRemoteMessagesBody>(std::move(transport), std::move(request));
    co_return (co_await reading).messages;
}

} // namespace

LiveVornAgentSource::LiveVornAgentSource(QUrl baseURL, std::optional<QString> bearer, std::shared_ptr<HTTPTransport> transport)
    : baseURL_(std::move(baseURL)), bearer_(std::move(bearer)), transport_(std::move(transport))
{
}

// Both addresses of the environment are set to the same base, so the path lands on that base
// whichever of the two url() uses.
QUrl LiveVornAgentSource::joined(const QUrl &base, const QString &path) { return VornEnvironment{base, base}.url(path); }

// Used for platform requests only, as it may carry the user's key. Without a bearer the
// Authorization header is left out altogether rather than sent empty.
HTTPHeaders LiveVornAgentSource::headers(const char *accept) const
{
    HTTPHeaders headers{{QStringLiteral("Accept"), QString::fromLatin1(accept)}, {QStringLiteral("Content-Type"), QStringLiteral("application/json")}};
    if (bearer_)
        headers[QStringLiteral("Authorization")] = QStringLiteral("Bearer ") + *bearer_;
    return headers;
}

QCoro::Task<VornUIConfig> LiveVornAgentSource::uiConfig(CancellationToken cancel) const
{
    return getJSON<VornUIConfig>(transport_,
                                 {QStringLiteral("GET"), joined(baseURL_, QStringLiteral("/api/dyra/ui-config")), headers("application/json"),
                                  std::nullopt, std::nullopt},
                                 std::move(cancel));
}

VornAgentEvents LiveVornAgentSource::stream(const QString &path, std::optional<QByteArray> body) const
{
    // An absent body means that encoding failed in run() or resume(). The failure is reported as
    // an event, not thrown, so callers handle it like a refusal from the network, and no request
    // is sent.
    if (!body)
        return ending({transportRejection(bodyDidNotEncode)});
    return streamed({transport_, {QStringLiteral("POST"), joined(baseURL_, path), headers("text/event-stream"), std::move(body), std::nullopt},
                     VornAgentWireFrame::decode, std::nullopt, false});
}

VornAgentEvents LiveVornAgentSource::run(VornAgentRequestBody body) const
{
    std::optional<QByteArray> encoded;
    // The exception is swallowed on purpose: encoded stays empty, and stream() turns that into the
    // rejection.
    try {
        encoded = body.data();
    } catch (const std::exception &) {
    }
    return stream(QStringLiteral("/api/chat/dyra/agent"), std::move(encoded));
}

// Continues a turn that ended with an AwaitToolResults frame. The continuation ID ties the results
// to the paused turn, and the answer is a new stream read in the same way as the first.
VornAgentEvents LiveVornAgentSource::resume(QString continuationID, std::vector<VornClientToolResult> results) const
{
    std::optional<QByteArray> encoded;
    try {
        encoded = VornToolResultBody{std::move(results), std::move(continuationID)}.data();
    } catch (const std::exception &) {
    }
    return stream(QStringLiteral("/api/chat/dyra/agent/tool-result"), std::move(encoded));
}

QCoro::Task<std::vector<VornRemoteConversation>> LiveVornAgentSource::conversations(CancellationToken cancel) const
{
    return conversationList(transport_,
                            {QStringLiteral("GET"), joined(baseURL_, conversationsPath), headers("application/json"), std::nullopt, std::nullopt},
                            std::move(cancel));
}

QCoro::Task<std::vector<VornRemoteMessage>> LiveVornAgentSource::conversationMessages(QString id) const
{
    // The id becomes one segment of the path, so it is encoded before joining; a raw slash in it
    // would otherwise start another segment.
    const QString path = conversationsPath + u'/' + VornEnvironment::encode(id) + QStringLiteral("/messages");
    return messageList(transport_, {QStringLiteral("GET"), joined(baseURL_, path), headers("application/json"), std::nullopt, std::nullopt});
}

QCoro::Task<> LiveVornAgentSource::deleteConversation(QString id) const
{
    const QString path = conversationsPath + u'/' + VornEnvironment::encode(id);
    return deleteRequest(transport_, {QStringLiteral("DELETE"), joined(baseURL_, path), headers("application/json"), std::nullopt, std::nullopt});
}

QCoro::Task<std::vector<VornDeviceModel>> LiveVornAgentSource::deviceCatalog(QString deviceID, CancellationToken cancel) const
{
    // The device ID is itself the server's address in some form. As this is a coroutine, an
    // unusable address is reported when the task is awaited, not at the call.
    const std::optional<QUrl> base = VornModelChoiceCopy::normalizedBase(deviceID);
    if (!base)
        throw VornError::fabric(QStringLiteral("no model server address"));
    auto listing = localCatalog(transport_, *base, std::move(cancel));
    co_return co_await listing;
}

VornAgentEvents LiveVornAgentSource::runDevice(QUrl base, QString model, std::vector<VornAgentChatMessage> messages,
                                               VornDeviceTurnOptions options) const
{
    return deviceRound(transport_, std::move(base), std::move(model), std::move(messages), std::move(options));
}

// Static and given its transport, so that both sources can run model-server turns without sharing
// an object or a key.
VornAgentEvents LiveVornAgentSource::deviceRound(std::shared_ptr<HTTPTransport> transport, QUrl base, QString model,
                                                 std::vector<VornAgentChatMessage> messages, VornDeviceTurnOptions options)
{
    std::optional<QByteArray> body = VornDeviceWire::body(model, messages, options);
    if (!body)
        return ending({transportRejection(bodyDidNotEncode)});
    // Never a key here: a model server is not the platform.
    HTTPHeaders headers{{QStringLiteral("Accept"), QStringLiteral("text/event-stream")},
                        {QStringLiteral("Content-Type"), QStringLiteral("application/json")}};
    HTTPRequest request{QStringLiteral("POST"), joined(base, QStringLiteral("/v1/chat/completions")), std::move(headers), std::move(body),
                        std::nullopt};
    // Passing base as the server marks this as a model-server round: relay then strips reasoning
    // and names the host if connecting fails. The decode function differs too, since these chunks
    // are not the platform's frames.
    return streamed({std::move(transport), std::move(request), VornDeviceWire::decode, base, options.thinks});
}

QCoro::Task<std::vector<VornDeviceModel>> LiveVornAgentSource::localCatalog(std::shared_ptr<HTTPTransport> transport, QUrl base,
                                                                           CancellationToken cancel)
{
    const HTTPRequest request{QStringLiteral("GET"), joined(base, QStringLiteral("v1/models")),
                              {{QStringLiteral("Accept"), QStringLiteral("application/json")}}, std::nullopt, 5.0};
    auto sending = transport->perform(request, cancel);
    const HTTPResponse response = co_await sending;
    if (response.status < 200 || response.status > 299)
        throw VornError::http(response.status);
    // Built once because two failures share it: a body that is not JSON, and JSON without a list
    // under either key.
    const VornError noList = VornError::fabric(QStringLiteral("the model server answered with no model list"));
    std::optional<JSONValue> json;
    try {
        json = JSONValue::parse(response.body);
    } catch (const std::exception &) {
        throw noList;
    }
    // The list is looked for under "data" first, then under "models", also when "data" is there
    // but is not an array. An empty array is a valid answer and gives no models, not an error.
    std::optional<JSONValue::Array> list;
    if (const auto data = (*json)[QStringLiteral("data")])
        list = data->arrayValue();
    if (!list)
        if (const auto models = (*json)[QStringLiteral("models")])
            list = models->arrayValue();
    if (!list)
        throw noList;
    std::vector<VornDeviceModel> found;
    const QString server = base.toString();
    for (const JSONValue &entry : *list) {
        const auto id = entry[QStringLiteral("id")] ? entry[QStringLiteral("id")]->stringValue() : std::nullopt;
        // An entry without a usable id could not be asked for later, so it is passed over and the
        // rest are kept. From {"models":[{"id":"m1"},{"id":""}]} one model comes back, m1, without
        // a slug.
        if (!id || id->isEmpty())
            continue;
        const auto slug = entry[QStringLiteral("slug")] ? entry[QStringLiteral("slug")]->stringValue() : std::nullopt;
        found.push_back({*id, slug, server});
    }
    co_return found;
}

// The two members split the work: lab_ answers the configuration and the ordinary turns, while
// transport_ is used for model servers alone.
LocalModelVornAgentSource::LocalModelVornAgentSource(MemoryVornAgentSource lab, std::shared_ptr<HTTPTransport> transport)
    : lab_(std::move(lab)), transport_(std::move(transport))
{
}

QCoro::Task<VornUIConfig> LocalModelVornAgentSource::uiConfig(CancellationToken cancel) const { return lab_.uiConfig(std::move(cancel)); }

VornAgentEvents LocalModelVornAgentSource::run(VornAgentRequestBody body) const { return lab_.run(std::move(body)); }

QCoro::Task<std::vector<VornDeviceModel>> LocalModelVornAgentSource::deviceCatalog(QString deviceID, CancellationToken cancel) const
{
    const std::optional<QUrl> base = VornModelChoiceCopy::normalizedBase(deviceID);
    if (!base)
        throw VornError::fabric(QStringLiteral("no model server address"));
    // Uses the same listing as the live source, so both accept the same answers and fail with the
    // same errors.
    auto listing = LiveVornAgentSource::localCatalog(transport_, *base, std::move(cancel));
    co_return co_await listing;
}

VornAgentEvents LocalModelVornAgentSource::runDevice(QUrl base, QString model, std::vector<VornAgentChatMessage> messages,
                                                     VornDeviceTurnOptions options) const
{
    return LiveVornAgentSource::deviceRound(transport_, std::move(base), std::move(model), std::move(messages), std::move(options));
}

// Answers with an empty list instead of an error, so that a caller listing conversations needs no
// special case for this source. The token is unused, as nothing is waited for.
QCoro::Task<std::vector<VornRemoteConversation>> LocalModelVornAgentSource::conversations(CancellationToken) const
{
    co_return std::vector<VornRemoteConversation>{};
}

QCoro::Task<std::vector<VornRemoteMessage>> LocalModelVornAgentSource::conversationMessages(QString) const
{
    throw VornError::fabric(QStringLiteral("this source keeps no conversations"));
    // Control does not get here, but the co_return makes this function a coroutine. Without it the
    // throw would leave the call itself instead of being delivered when the task is awaited.
    co_return std::vector<VornRemoteMessage>{};
}

// Deleting succeeds without doing anything, since there is nothing kept to delete.
QCoro::Task<> LocalModelVornAgentSource::deleteConversation(QString) const { co_return; }

} // namespace OxbaneStudio

#include "OxbaneStudio/Model/Zorlo/VornAgentFrame.h"

#include "OxbaneStudio/Model/Zorlo/VornAgentWireJSON.h"

#include "VornAPIKit/Core/VornError.h"
#include "VornAPIKit/Models/AgentFrames.h"
#include "VornAPIKit/Services/AgentStreamDecoder.h"

#include <QCoroTask>

#include <atomic>

using namespace VornAPIKit;

namespace OxbaneStudio {

using namespace ZorloWire;

namespace {

// A member the frame may leave out: absent, or null. Of the wrong type it makes the frame unreadable.
QString textOr(const JSONDecoder &raw, const char *key, const QString &fallback = {})
{
    return optionalText(raw, key).value_or(fallback);
}

std::optional<int64_t> optionalInteger(const JSONDecoder &raw, const char *key)
{
    const auto member = raw.optionalMember(QString::fromLatin1(key));
    return member ? std::optional<int64_t>(member->int64()) : std::nullopt;
}

bool flag(const JSONDecoder &raw, const char *key)
{
    const auto member = raw.optionalMember(QString::fromLatin1(key));
    return member && member->boolean();
}

QStringList textList(const JSONDecoder &raw, const char *key)
{
    QStringList list;
    if (const auto member = raw.optionalMember(QString::fromLatin1(key))) {
        for (size_t i = 0; i < member->count(); ++i)
            list << member->element(i).string();
    }
    return list;
}

// Every member the frames use, read up front as the agent's record is: one member of the wrong
// type makes the whole frame unreadable, even one this frame's type does not use.
void checkMembers(const JSONDecoder &raw)
{
    for (const char *key : {"text", "id", "name", "doc_id", "title", "message", "verb", "slug", "url", "app_id", "public_url",
                            "web_doc_id", "conversation_id", "strategy", "suggested_name", "suggested_slug", "prompt",
                            "continuation_id"})
        optionalText(raw, key);
    for (const char *key : {"client_apply", "client_exec"})
        flag(raw, key);
    for (const char *key : {"input_tokens", "output_tokens"})
        optionalInteger(raw, key);
    textList(raw, "tool_use_ids");
}

using Frame = VornAgentWireFrame;

std::optional<Frame> frameOf(const JSONDecoder &raw)
{
    checkMembers(raw);
    const QString type = raw.member("type").string();
    if (type == u"delta")
        return Frame(Frame::Delta{textOr(raw, "text")});
    if (type == u"tool_call") {
        if (flag(raw, "client_apply"))
            return Frame(Frame::ClientApply{textOr(raw, "id"), textOr(raw, "doc_id"), optionalText(raw, "title")});
        if (flag(raw, "client_exec")) {
            const auto input = raw.optionalMember("input");
            return Frame(Frame::ClientExec{textOr(raw, "id"), textOr(raw, "name"),
                                           Frame::inputText(input ? std::optional(JSONValue::fromNlohmann(input->json())) : std::nullopt)});
        }
        return Frame(Frame::ToolCall{textOr(raw, "id"), textOr(raw, "name")});
    }
    if (type == u"await_tool_results")
        return Frame(Frame::AwaitToolResults{textOr(raw, "continuation_id"), textList(raw, "tool_use_ids")});
    if (type == u"progress")
        return Frame(Frame::Progress{textOr(raw, "message")});
    if (type == u"doc_ref")
        return Frame(Frame::DocRef{textOr(raw, "verb"), textOr(raw, "slug"), optionalText(raw, "title"), textOr(raw, "url")});
    if (type == u"app_ref" || type == u"app_ready")
        return Frame(Frame::AppRef{textOr(raw, "app_id"), textOr(raw, "name"), optionalText(raw, "public_url"), optionalText(raw, "slug"),
                                   optionalText(raw, "web_doc_id")});
    if (type == u"app_proposal")
        return Frame(Frame::AppProposal{textOr(raw, "suggested_name"), textOr(raw, "suggested_slug"), textOr(raw, "prompt")});
    if (type == u"conversation_id")
        return Frame(Frame::ConversationId{textOr(raw, "conversation_id")});
    if (type == u"done")
        return Frame(Frame::Done{optionalInteger(raw, "input_tokens"), optionalInteger(raw, "output_tokens"), textOr(raw, "strategy")});
    if (type == u"error")
        return Frame(Frame::Error{textOr(raw, "message", QStringLiteral("Unknown error"))});
    return std::nullopt;
}

QCoro::Task<> produce(HTTPEventStreamResponse response, VornAgentFrameDecode decode,
                      AsyncStream<VornAgentStreamEvent>::Continuation feed, std::shared_ptr<std::atomic<bool>> cancelled)
{
    if (!isSuccessStatus(response.status)) {
        std::optional<QByteArray> body;
        if (response.status == 402) {
            auto reading = AgentStreamDecoder::refusalBody(response.lines);
            body = co_await reading;
        }
        response.close();
        if (!*cancelled)
            feed.yield(VornAgentStreamEvent{VornAgentRejection::classify(response.status, body)});
        feed.finish();
        co_return;
    }
    AsyncStream<SSEFrame> frames = response.frames;
    int position = 0;
    try {
        while (!*cancelled) {
            std::optional<SSEFrame> event = co_await frames.next();
            if (!event || *cancelled)
                break;
            // Events without data (a server keeping the line open) take no place among the chunks.
            if (!event->data.trimmed().isEmpty())
                ++position;
            std::optional<VornAgentWireFrame> frame;
            try {
                frame = decode(*event);
            } catch (const VornUnreadableEvent &unreadable) {
                throw VornError::decoding(QStringLiteral("chunk %1 %2.").arg(position).arg(unreadable.reason));
            }
            if (!frame)
                continue;
            const bool last = frame->endsTheStream();
            feed.yield(VornAgentStreamEvent::frame(std::move(*frame)));
            if (last) {
                frames.close();
                feed.finish();
                co_return;
            }
        }
        if (!*cancelled)
            feed.yield(VornAgentStreamEvent::interrupted());
    } catch (...) {
        const VornError error = VornError::from(std::current_exception());
        if (!*cancelled && !error.isCancellation()) {
            feed.yield(VornAgentStreamEvent::rejected(VornAgentRejection::Transport{QString::fromUtf8(error.what())}));
            feed.yield(VornAgentStreamEvent::interrupted());
        }
    }
    frames.close();
    feed.finish();
}

} // namespace

bool VornAgentWireFrame::endsTheStream() const
{
    return as<AwaitToolResults>() || as<Done>() || as<Error>();
}

std::optional<VornAgentWireFrame> VornAgentWireFrame::parse(const QByteArray &bytes)
{
    try {
        const nlohmann::json json = JSONDecoder::parseBytes(bytes);
        if (!json.is_object())
            return std::nullopt;
        return frameOf(JSONDecoder(json));
    } catch (const std::exception &) {
        return std::nullopt;
    }
}

std::optional<VornAgentWireFrame> VornAgentWireFrame::decode(const SSEFrame &frame)
{
    if (AgentWireFrame::isDoneMarker(frame.data))
        return VornAgentWireFrame(Done{std::nullopt, std::nullopt, QString()});
    return parse(frame.wellFormedData());
}

QString VornAgentWireFrame::inputText(const std::optional<JSONValue> &input)
{
    if (!input || input->isNull())
        return QStringLiteral("{}");
    try {
        return QString::fromUtf8(input->data());
    } catch (const std::exception &) {
        return QStringLiteral("{}");
    }
}

VornAgentRejection VornAgentRejection::classify(int status, const std::optional<QByteArray> &body)
{
    if (status == 401)
        return AuthExpired{};
    if (status != 402)
        return Http{status};
    // The platform's payment refusals read as the kit reads them; the studio also keeps the
    // upgrade address and knows no app limit.
    const AgentPaymentRefusal refusal = AgentPaymentRefusal::read(body);
    const std::optional<QString> upgrade = refusal.text(QStringLiteral("upgrade_url"));
    if (refusal.code == u"standard_tier_locked")
        return StandardTierLocked{refusal.message, upgrade};
    return OutOfCredits{upgrade};
}

AsyncStream<VornAgentStreamEvent> VornAgentStreamDecoder::events(HTTPEventStreamResponse response, VornAgentFrameDecode decode)
{
    auto [stream, feed] = AsyncStream<VornAgentStreamEvent>::make();
    auto cancelled = std::make_shared<std::atomic<bool>>(false);
    // When the consumer lets go, the read stops: closing the body ends a wait for the network.
    feed.onTermination([cancelled, response] {
        *cancelled = true;
        response.close();
    });
    produce(std::move(response), std::move(decode), feed, cancelled);
    return stream;
}

AsyncStream<VornAgentStreamEvent> VornAgentStreamDecoder::events(HTTPStreamResponse response, VornAgentFrameDecode decode)
{
    return events(HTTPEventStreamResponse::fromLines(std::move(response)), std::move(decode));
}

} // namespace OxbaneStudio

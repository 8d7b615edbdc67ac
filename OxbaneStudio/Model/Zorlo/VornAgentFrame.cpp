/*
 * Reads one streamed answer and hands its consumer typed events. A detached coroutine checks the
 * status first, then pulls server-sent events, passes them through a decode function and yields
 * what comes back until a frame ends the turn, the body ends, reading fails or the consumer lets
 * go. The default decoding parses a JSON object through a fixed key table and picks the frame case
 * by its type. Reader and consumer share one atomic flag, and unreadable events are tallied aside
 * so that a round with nothing readable ends in an error.
 */
#include "OxbaneStudio/Model/Zorlo/VornAgentFrame.h"

#include "VornAPIKit/Core/VornError.h"
#include "VornAPIKit/Models/AgentFrameMembers.h"
#include "VornAPIKit/Models/AgentFrames.h"
#include "VornAPIKit/Services/AgentStreamDecoder.h"

#include <QCoroTask>

#include <array>
#include <atomic>
#include <string_view>

using namespace VornAPIKit;

namespace OxbaneStudio {

namespace {

// The members the frames read, besides "type".
enum class Slot : size_t {
    text, id, name, clientApply, docId, title, message, verb, slug, url, appId, publicUrl, webDocId, conversationId,
    inputTokens, outputTokens, strategy, suggestedName, suggestedSlug, prompt, clientExec, input, continuationId, toolUseIds, count
};

using MemberType = AgentFrameMembers::Type;

// An entry's place must equal its Slot number: Slot::docId is 4, so "doc_id" has to be the fifth
// entry. The compiler rejects too many entries, but not two swapped ones or one left out, so a new
// member needs its slot before count and its key at the same place.
constexpr std::array<AgentFrameMembers::Key, size_t(Slot::count)> frameKeys{{
    {"text", MemberType::text},            {"id", MemberType::text},
    {"name", MemberType::text},            {"client_apply", MemberType::boolean},
    {"doc_id", MemberType::text},          {"title", MemberType::text},
    {"message", MemberType::text},         {"verb", MemberType::text},
    {"slug", MemberType::text},            {"url", MemberType::text},
    {"app_id", MemberType::text},          {"public_url", MemberType::text},
    {"web_doc_id", MemberType::text},      {"conversation_id", MemberType::text},
    {"input_tokens", MemberType::integer}, {"output_tokens", MemberType::integer},
    {"strategy", MemberType::text},        {"suggested_name", MemberType::text},
    {"suggested_slug", MemberType::text},  {"prompt", MemberType::text},
    {"client_exec", MemberType::boolean},  {"input", MemberType::json},
    {"continuation_id", MemberType::text}, {"tool_use_ids", MemberType::textList},
}};
static_assert(frameKeys.size() <= AgentFrameMembers::maxKeys);

using Frame = VornAgentWireFrame;

std::optional<Frame> frameOf(const AgentFrameMembers &raw)
{
    const std::string_view type = raw.type();
    if (type == "delta")
        return Frame(Frame::Delta{raw.text(Slot::text)});
    if (type == "tool_call") {
        // The apply flag is tested before the exec flag, so a call carrying both becomes
        // ClientApply. With neither set, the agent runs the tool itself and the frame is just a
        // notice.
        if (raw.flag(Slot::clientApply))
            return Frame(Frame::ClientApply{raw.text(Slot::id), raw.text(Slot::docId), raw.optional(Slot::title)});
        if (raw.flag(Slot::clientExec))
            return Frame(Frame::ClientExec{raw.text(Slot::id), raw.text(Slot::name), Frame::inputText(raw.json(Slot::input))});
        return Frame(Frame::ToolCall{raw.text(Slot::id), raw.text(Slot::name)});
    }
    if (type == "await_tool_results")
        return Frame(Frame::AwaitToolResults{raw.text(Slot::continuationId), raw.texts(Slot::toolUseIds)});
    if (type == "progress")
        return Frame(Frame::Progress{raw.text(Slot::message)});
    if (type == "doc_ref")
        return Frame(Frame::DocRef{raw.text(Slot::verb), raw.text(Slot::slug), raw.optional(Slot::title), raw.text(Slot::url)});
    if (type == "app_ref" || type == "app_ready")
        return Frame(Frame::AppRef{raw.text(Slot::appId), raw.text(Slot::name), raw.optional(Slot::publicUrl), raw.optional(Slot::slug),
                                   raw.optional(Slot::webDocId)});
    if (type == "app_proposal")
        return Frame(Frame::AppProposal{raw.text(Slot::suggestedName), raw.text(Slot::suggestedSlug), raw.text(Slot::prompt)});
    if (type == "conversation_id")
        return Frame(Frame::ConversationId{raw.text(Slot::conversationId)});
    if (type == "done")
        return Frame(Frame::Done{raw.integer(Slot::inputTokens), raw.integer(Slot::outputTokens), raw.text(Slot::strategy)});
    if (type == "error")
        return Frame(Frame::Error{raw.text(Slot::message, QStringLiteral("Unknown error"))});
    // An unknown type is not an error: produce passes over it, though it still takes a place in
    // the chunk numbering.
    return std::nullopt;
}

// The chunks of one round that its decode function could not read. One such chunk is skipped and
// the round goes on; a round that read nothing else ends with the first one's decoding error, and
// a round that read more says once how many it skipped and where the first was (never what it
// held: a chunk may carry the user's words).
struct UnreadableChunks {
    int count = 0;
    int firstPosition = 0;
    QString firstReason;
    bool readAny = false;

    void skip(int position, const QString &reason)
    {
        // The count before the increment tells whether this is the first. With chunks 2 and 5
        // unreadable, count ends at 2 while firstPosition stays 2.
        if (count++ == 0) {
            firstPosition = position;
            firstReason = reason;
        }
    }
    // Throws into produce's own catch block, which turns the error into a transport rejection
    // followed by interrupted. Does nothing if no chunk was skipped.
    void refuseTheRound() const
    {
        if (count > 0)
            throw VornError::decoding(QStringLiteral("chunk %1 %2.").arg(firstPosition).arg(firstReason));
    }
    void report() const
    {
        if (count > 0)
            qWarning("The model server's answer had %d chunk(s) that could not be read and were skipped; the first was chunk %d.",
                     count, firstPosition);
    }
};

// Everything is taken by value because events() returns while this coroutine may still be waiting;
// a reference to its caller's variables would dangle after the first suspension.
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
    UnreadableChunks unreadable;
    try {
        while (!*cancelled) {
            std::optional<SSEFrame> event = co_await frames.next();
            // The flag is read again here because the consumer may have let go during the wait; an
            // event that arrives then is dropped undecoded.
            if (!event || *cancelled)
                break;
            // Events without data (a server keeping the line open) take no place among the chunks.
            if (!event->data.trimmed().isEmpty())
                ++position;
            std::optional<VornAgentWireFrame> frame;
            // Only VornUnreadableEvent is forgiven. Anything else a decode function throws reaches
            // the outer catch and ends the round.
            try {
                frame = decode(*event);
            } catch (const VornUnreadableEvent &skipped) {
                unreadable.skip(position, skipped.reason);
                continue;
            }
            if (!frame)
                continue;
            // Taken before the frame is moved into the event below. If chunk 1 was unreadable and
            // chunk 2 is the done marker, the round is refused here, naming chunk 1, and the done
            // frame is not passed on. This check must come before readAny is set, or such a round
            // would look like an empty success.
            const bool last = frame->endsTheStream();
            if (last && !unreadable.readAny)
                unreadable.refuseTheRound();
            unreadable.readAny = true;
            feed.yield(VornAgentStreamEvent::frame(std::move(*frame)));
            if (last) {
                unreadable.report();
                frames.close();
                feed.finish();
                co_return;
            }
        }
        // The body ended without a final frame, or the consumer let go. In the second case this
        // may still throw, but the catch block then yields nothing.
        if (!unreadable.readAny)
            unreadable.refuseTheRound();
        unreadable.report();
        if (!*cancelled)
            feed.yield(VornAgentStreamEvent::interrupted());
    } catch (...) {
        const VornError error = VornError::from(std::current_exception());
        if (!*cancelled && !error.isCancellation()) {
            feed.yield(VornAgentStreamEvent::rejected(VornAgentRejection::Transport{QString::fromUtf8(error.what())}));
            feed.yield(VornAgentStreamEvent::interrupted());
        }
    }
    // Reached after a normal end of the body and after a caught error alike; the final-frame path
    // above has closed both ends itself.
    frames.close();
    feed.finish();
}

} // namespace

// Finish is not among these, so produce keeps reading after a model server's finish reason.
bool VornAgentWireFrame::endsTheStream() const
{
    return as<AwaitToolResults>() || as<Done>() || as<Error>();
}

// Joins the two halves of the parser: frameKeys says which members to collect and with what type,
// frameOf builds the frame from them.
std::optional<VornAgentWireFrame> VornAgentWireFrame::parse(const QByteArray &bytes)
{
    return AgentFrameMembers::frame<VornAgentWireFrame>(bytes, frameKeys, frameOf);
}

std::optional<VornAgentWireFrame> VornAgentWireFrame::decode(const SSEFrame &frame)
{
    // The marker is not JSON, so it is caught before parsing. It becomes a Done without token
    // counts and with an empty strategy, which ends the stream just as a "done" object does.
    if (AgentWireFrame::isDoneMarker(frame.data))
        return VornAgentWireFrame(Done{std::nullopt, std::nullopt, QString()});
    return parse(frame.wellFormedData());
}

QString VornAgentWireFrame::inputText(const std::optional<JSONValue> &input)
{
    if (!input || input->isNull())
        return QStringLiteral("{}");
    // Input that cannot be written as JSON is treated like absent input, so the tool call goes on
    // with an empty object.
    try {
        return QString::fromUtf8(input->data());
    } catch (const std::exception &) {
        return QStringLiteral("{}");
    }
}

// The body matters just for 402. A 500, for instance, gives Http{500} whatever it carried.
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
    // Any 402 code other than the locked tier counts as being out of credits.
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

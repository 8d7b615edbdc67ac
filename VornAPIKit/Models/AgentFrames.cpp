/*
 * Turns the bytes of agent answers into typed frames and refused requests into typed rejections.
 * decode() handles the end marker and passes other data to parse(), which has the members checked
 * against one key table and then lets frameOf() choose the frame by its "type". Separately,
 * classify() maps an HTTP status to a rejection and reads the body only for a 402.
 */
#include "VornAPIKit/Models/AgentFrames.h"

#include "VornAPIKit/Core/SSEFrame.h"
#include "VornAPIKit/Models/AgentFrameMembers.h"

#include <array>
#include <string_view>

namespace VornAPIKit {

namespace {

// The members the frames read, besides "type".
enum class Slot : size_t {
    // The order is tied to frameKeys, as an enumerator's value is the index of its key: docId is
    // 4, and frameKeys[4] is "doc_id". `count` must stay last because it gives the table its size.
    text, id, name, clientApply, docId, title, content, path, message, verb, slug, url, appId, publicUrl, webDocId,
    suggestedName, suggestedSlug, prompt, conversationId, inputTokens, outputTokens, strategy, count
};

using MemberType = AgentFrameMembers::Type;

// Add a key at the same position as its enumerator. A missing entry still compiles, leaving an
// empty name at the end and shifting the keys after the gap.
constexpr std::array<AgentFrameMembers::Key, size_t(Slot::count)> frameKeys{{
    {"text", MemberType::text},           {"id", MemberType::text},
    {"name", MemberType::text},           {"client_apply", MemberType::boolean},
    {"doc_id", MemberType::text},         {"title", MemberType::text},
    {"content", MemberType::text},        {"path", MemberType::text},
    {"message", MemberType::text},        {"verb", MemberType::text},
    {"slug", MemberType::text},           {"url", MemberType::text},
    {"app_id", MemberType::text},         {"public_url", MemberType::text},
    {"web_doc_id", MemberType::text},     {"suggested_name", MemberType::text},
    {"suggested_slug", MemberType::text}, {"prompt", MemberType::text},
    {"conversation_id", MemberType::text}, {"input_tokens", MemberType::integer},
    {"output_tokens", MemberType::integer}, {"strategy", MemberType::text},
}};
static_assert(frameKeys.size() <= AgentFrameMembers::maxKeys);

using Frame = AgentWireFrame;

// Fills by position, so it suits only structs that declare id, name, public URL and document id in
// this order, as AppRef and AppReady do.
template<typename App>
App appOf(const AgentFrameMembers &raw)
{
    return App{raw.text(Slot::appId), raw.text(Slot::name), raw.optional(Slot::publicUrl), raw.optional(Slot::webDocId)};
}

// Runs only on members that passed the type check. Fields read with text() turn an absent member
// into an empty string, while those read with optional() keep the difference. Types are compared
// exactly, and an unknown one gives no frame.
std::optional<Frame> frameOf(const AgentFrameMembers &raw)
{
    const std::string_view type = raw.type();
    if (type == "delta")
        return Frame(Frame::Delta{raw.text(Slot::text)});
    if (type == "tool_call") {
        // The same "type" yields two frames: only a `client_apply` of true makes it a ClientApply,
        // while false, null or absent leaves a plain ToolCall.
        if (raw.flag(Slot::clientApply))
            return Frame(Frame::ClientApply{raw.text(Slot::id), raw.text(Slot::docId), raw.optional(Slot::title), raw.text(Slot::content)});
        return Frame(Frame::ToolCall{raw.text(Slot::id), raw.text(Slot::name)});
    }
    if (type == "progress")
        return Frame(Frame::Progress{raw.text(Slot::message)});
    if (type == "doc_ref")
        return Frame(Frame::DocRef{raw.text(Slot::id), raw.text(Slot::verb), raw.text(Slot::docId), raw.text(Slot::slug),
                                   raw.optional(Slot::title), raw.text(Slot::url)});
    if (type == "app_ref")
        return Frame(appOf<Frame::AppRef>(raw));
    if (type == "app_ready")
        return Frame(appOf<Frame::AppReady>(raw));
    if (type == "app_proposal")
        return Frame(Frame::AppProposal{raw.text(Slot::suggestedName), raw.text(Slot::suggestedSlug), raw.text(Slot::prompt)});
    if (type == "code_proposal")
        return Frame(Frame::CodeProposal{raw.text(Slot::path), raw.text(Slot::content)});
    if (type == "conversation_id")
        return Frame(Frame::ConversationId{raw.text(Slot::conversationId)});
    // The counts stay optional so that a count the server left out is not taken for zero.
    if (type == "done")
        return Frame(Frame::Done{raw.integer(Slot::inputTokens), raw.integer(Slot::outputTokens), raw.text(Slot::strategy)});
    // The fallback stands in for an absent or null message only; an empty one is kept as it is.
    if (type == "error")
        return Frame(Frame::Error{raw.text(Slot::message, QStringLiteral("Unknown error"))});
    return std::nullopt;
}

} // namespace

std::optional<AgentWireFrame> AgentWireFrame::parse(const QByteArray &bytes)
{
    return AgentFrameMembers::frame<AgentWireFrame>(bytes, frameKeys, frameOf);
}

std::optional<AgentWireFrame> AgentWireFrame::decode(const SSEFrame &frame)
{
    // Has to come before parsing: the marker is not a JSON object, so parse() would return nothing
    // and the turn would seem to have no end.
    if (isDoneMarker(frame.data))
        return AgentWireFrame(Done{std::nullopt, std::nullopt, QString()});
    return parse(frame.wellFormedData());
}

// Never fails because of the body: an absent, empty or unparsable one returns the refusal with no
// code and no message.
AgentPaymentRefusal AgentPaymentRefusal::read(const std::optional<QByteArray> &bytes)
{
    AgentPaymentRefusal refusal;
    if (!bytes || bytes->isEmpty())
        return refusal;
    try {
        refusal.body = JSONValue::parse(*bytes);
    } catch (const std::exception &) {
        return refusal;
    }
    if (refusal.body.kind() != JSONValue::Kind::object) {
        // Drops a parsed list or bare value, so that later lookups by key only ever meet an object
        // or null.
        refusal.body = JSONValue();
        return refusal;
    }
    const auto word = [&](const QString &key) -> std::optional<QString> {
        const auto member = refusal.body[key];
        return member ? member->stringValue() : std::nullopt;
    };
    // A text "error" wins even when "code" holds a word the client knows.
    refusal.code = word(QStringLiteral("error"));
    // Tests for presence, not content: an "error" that is text but empty still keeps "code" from
    // being used.
    if (!refusal.code)
        refusal.code = word(QStringLiteral("code"));
    // text() looks in refusal.body, so this works only once the body has been stored.
    refusal.message = refusal.text(QStringLiteral("message"));
    return refusal;
}

std::optional<QString> AgentPaymentRefusal::text(const QString &key) const
{
    const auto member = body[key];
    std::optional<QString> value = member ? member->stringValue() : std::nullopt;
    if (value && value->isEmpty())
        return std::nullopt;
    return value;
}

// An absent code equals neither word, so a 402 with an unreadable body or an unknown code ends as
// OutOfCredits. `{"error":"other","code":"app_limit"}` does too, because "error" is the code that
// counts.
AgentRejection AgentRejection::classify(int status, const std::optional<QByteArray> &body)
{
    if (status == 401)
        return AuthExpired{};
    if (status != 402)
        return Http{status};
    const AgentPaymentRefusal refusal = AgentPaymentRefusal::read(body);
    if (refusal.code == u"standard_tier_locked")
        return StandardTierLocked{refusal.message};
    if (refusal.code == u"app_limit")
        return AppLimitReached{refusal.message};
    return OutOfCredits{};
}

} // namespace VornAPIKit

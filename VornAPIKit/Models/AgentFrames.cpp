#include "VornAPIKit/Models/AgentFrames.h"

#include "VornAPIKit/Core/JSONDecoder.h"
#include "VornAPIKit/Core/SSEFrame.h"

#include <nlohmann/json.hpp>

namespace VornAPIKit {

namespace {

// Every key of the frame object and the JSON type it must hold when present; one key of the
// wrong type makes the whole object no frame, even a key the frame's type does not use.
enum class FrameKeyType { text, boolean, integer };

struct FrameKey {
    const char *name;
    FrameKeyType type;
};

constexpr FrameKey frameKeys[] = {
    {"text", FrameKeyType::text},           {"id", FrameKeyType::text},
    {"name", FrameKeyType::text},           {"client_apply", FrameKeyType::boolean},
    {"doc_id", FrameKeyType::text},         {"title", FrameKeyType::text},
    {"content", FrameKeyType::text},        {"path", FrameKeyType::text},
    {"message", FrameKeyType::text},        {"verb", FrameKeyType::text},
    {"slug", FrameKeyType::text},           {"url", FrameKeyType::text},
    {"app_id", FrameKeyType::text},         {"public_url", FrameKeyType::text},
    {"web_doc_id", FrameKeyType::text},     {"suggested_name", FrameKeyType::text},
    {"suggested_slug", FrameKeyType::text}, {"prompt", FrameKeyType::text},
    {"conversation_id", FrameKeyType::text}, {"input_tokens", FrameKeyType::integer},
    {"output_tokens", FrameKeyType::integer}, {"strategy", FrameKeyType::text},
};

// The frame's keys, read once, every one type-checked.
class RawFrame {
public:
    explicit RawFrame(const JSONDecoder &raw) : raw_(raw)
    {
        for (const FrameKey &key : frameKeys) {
            const auto member = raw.optionalMember(QString::fromLatin1(key.name));
            if (!member)
                continue;
            switch (key.type) {
            case FrameKeyType::text:
                member->string();
                break;
            case FrameKeyType::boolean:
                member->boolean();
                break;
            case FrameKeyType::integer:
                member->int64();
                break;
            }
        }
    }

    QString type() const { return raw_.member(QStringLiteral("type")).string(); }
    std::optional<QString> optional(const char *key) const
    {
        const auto member = raw_.optionalMember(QString::fromLatin1(key));
        return member ? std::optional<QString>(member->string()) : std::nullopt;
    }
    QString text(const char *key, const QString &fallback = {}) const { return optional(key).value_or(fallback); }
    std::optional<int64_t> integer(const char *key) const
    {
        const auto member = raw_.optionalMember(QString::fromLatin1(key));
        return member ? std::optional<int64_t>(member->int64()) : std::nullopt;
    }
    bool flag(const char *key) const
    {
        const auto member = raw_.optionalMember(QString::fromLatin1(key));
        return member && member->boolean();
    }

private:
    const JSONDecoder &raw_;
};

using Frame = AgentWireFrame;

template<typename App>
App appOf(const RawFrame &raw)
{
    return App{raw.text("app_id"), raw.text("name"), raw.optional("public_url"), raw.optional("web_doc_id")};
}

std::optional<Frame> frameOf(const RawFrame &raw)
{
    const QString type = raw.type();
    if (type == u"delta")
        return Frame(Frame::Delta{raw.text("text")});
    if (type == u"tool_call") {
        if (raw.flag("client_apply"))
            return Frame(Frame::ClientApply{raw.text("id"), raw.text("doc_id"), raw.optional("title"), raw.text("content")});
        return Frame(Frame::ToolCall{raw.text("id"), raw.text("name")});
    }
    if (type == u"progress")
        return Frame(Frame::Progress{raw.text("message")});
    if (type == u"doc_ref")
        return Frame(Frame::DocRef{raw.text("id"), raw.text("verb"), raw.text("doc_id"), raw.text("slug"), raw.optional("title"),
                                   raw.text("url")});
    if (type == u"app_ref")
        return Frame(appOf<Frame::AppRef>(raw));
    if (type == u"app_ready")
        return Frame(appOf<Frame::AppReady>(raw));
    if (type == u"app_proposal")
        return Frame(Frame::AppProposal{raw.text("suggested_name"), raw.text("suggested_slug"), raw.text("prompt")});
    if (type == u"code_proposal")
        return Frame(Frame::CodeProposal{raw.text("path"), raw.text("content")});
    if (type == u"conversation_id")
        return Frame(Frame::ConversationId{raw.text("conversation_id")});
    if (type == u"done")
        return Frame(Frame::Done{raw.integer("input_tokens"), raw.integer("output_tokens"), raw.text("strategy")});
    if (type == u"error")
        return Frame(Frame::Error{raw.text("message", QStringLiteral("Unknown error"))});
    return std::nullopt;
}

} // namespace

std::optional<AgentWireFrame> AgentWireFrame::parse(const QByteArray &bytes)
{
    try {
        const nlohmann::json json = JSONDecoder::parseBytes(bytes);
        if (!json.is_object())
            return std::nullopt;
        const JSONDecoder decoder(json);
        return frameOf(RawFrame(decoder));
    } catch (const std::exception &) {
        return std::nullopt;
    }
}

std::optional<AgentWireFrame> AgentWireFrame::decode(const SSEFrame &frame)
{
    if (isDoneMarker(frame.data))
        return AgentWireFrame(Done{std::nullopt, std::nullopt, QString()});
    return parse(frame.wellFormedData());
}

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
        refusal.body = JSONValue();
        return refusal;
    }
    const auto word = [&](const QString &key) -> std::optional<QString> {
        const auto member = refusal.body[key];
        return member ? member->stringValue() : std::nullopt;
    };
    // A text "error" wins even when "code" holds a word the client knows.
    refusal.code = word(QStringLiteral("error"));
    if (!refusal.code)
        refusal.code = word(QStringLiteral("code"));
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

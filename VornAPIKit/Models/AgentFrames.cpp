#include "VornAPIKit/Models/AgentFrames.h"

#include "VornAPIKit/Core/JSONDecoder.h"
#include "VornAPIKit/Core/SSEFrame.h"

#include <nlohmann/json.hpp>

#include <array>
#include <cmath>
#include <forward_list>
#include <string>
#include <string_view>

namespace VornAPIKit {

namespace {

// Every member of a frame object the frames read, and the JSON type each must hold when present
// (null counts as absent). One member of the wrong type makes the whole object no frame, even one
// the frame's type does not use.
enum class Slot : int {
    type, text, id, name, clientApply, docId, title, content, path, message, verb, slug, url, appId, publicUrl, webDocId,
    suggestedName, suggestedSlug, prompt, conversationId, inputTokens, outputTokens, strategy, count
};

enum class MemberType { text, boolean, integer };

struct SlotKey {
    std::string_view name;
    MemberType type;
};

constexpr std::array<SlotKey, int(Slot::count)> slotKeys{{
    {"type", MemberType::text},           {"text", MemberType::text},
    {"id", MemberType::text},             {"name", MemberType::text},
    {"client_apply", MemberType::boolean}, {"doc_id", MemberType::text},
    {"title", MemberType::text},          {"content", MemberType::text},
    {"path", MemberType::text},           {"message", MemberType::text},
    {"verb", MemberType::text},           {"slug", MemberType::text},
    {"url", MemberType::text},            {"app_id", MemberType::text},
    {"public_url", MemberType::text},     {"web_doc_id", MemberType::text},
    {"suggested_name", MemberType::text}, {"suggested_slug", MemberType::text},
    {"prompt", MemberType::text},         {"conversation_id", MemberType::text},
    {"input_tokens", MemberType::integer}, {"output_tokens", MemberType::integer},
    {"strategy", MemberType::text},
}};

// Names this short are compared in place: a library call per comparison cost more than the
// comparing.
bool sameName(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i] != b[i])
            return false;
    return true;
}

std::optional<Slot> slotOf(std::string_view key)
{
    for (int i = 0; i < int(Slot::count); ++i)
        if (sameName(slotKeys[size_t(i)].name, key))
            return Slot(i);
    return std::nullopt;
}

// What one member holds, as far as the frames care.
struct Member {
    enum class Kind : uint8_t { null, text, boolean, integer, other } kind;
    bool flag;
    int64_t integer;
    // UTF-8, pointing into the object's bytes, its parsed document or the members' unescaped texts.
    std::string_view text;
};

// The known members of one frame object, the last of a repeated name winning (as JSON readers
// take a repeated member). Only the members present are ever written or read: clearing room for
// all of them took longer than reading a small frame.
class FrameMembers {
public:
    // The member to fill in, present from now on.
    Member &set(Slot slot)
    {
        present_ |= 1u << unsigned(slot);
        Member &member = members_[size_t(slot)];
        member = Member{Member::Kind::null, false, 0, {}};
        return member;
    }
    // The member when present and not null.
    const Member *get(Slot slot) const
    {
        const Member *member = &members_[size_t(slot)];
        return (present_ >> unsigned(slot) & 1u) && member->kind != Member::Kind::null ? member : nullptr;
    }

    // Whether every present member holds its slot's type, and the type is text.
    bool wellTyped() const
    {
        const Member *type = get(Slot::type);
        if (!type || type->kind != Member::Kind::text)
            return false;
        for (int i = 0; i < int(Slot::count); ++i) {
            const Member *member = get(Slot(i));
            if (!member)
                continue;
            switch (slotKeys[size_t(i)].type) {
            case MemberType::text:
                if (member->kind != Member::Kind::text)
                    return false;
                break;
            case MemberType::boolean:
                if (member->kind != Member::Kind::boolean)
                    return false;
                break;
            case MemberType::integer:
                if (member->kind != Member::Kind::integer)
                    return false;
                break;
            }
        }
        return true;
    }

    // (Once wellTyped.)
    std::string_view type() const { return get(Slot::type)->text; }
    std::optional<QString> optional(Slot slot) const
    {
        const Member *member = get(slot);
        if (!member)
            return std::nullopt;
        return QString::fromUtf8(member->text.data(), qsizetype(member->text.size()));
    }
    QString text(Slot slot, const QString &fallback = {}) const { return optional(slot).value_or(fallback); }
    std::optional<int64_t> integer(Slot slot) const
    {
        const Member *member = get(slot);
        return member ? std::optional(member->integer) : std::nullopt;
    }
    bool flag(Slot slot) const
    {
        const Member *member = get(slot);
        return member && member->flag;
    }

    // Room for a text that held escapes, kept while the members are: most frames have none.
    std::string &unescapedText() { return unescaped_.emplace_front(); }

private:
    std::array<Member, size_t(Slot::count)> members_;
    uint32_t present_ = 0; // one bit per slot
    static_assert(int(Slot::count) <= 32);
    std::forward_list<std::string> unescaped_;
};

// Reads the members of a parsed object, each once.
void collect(const nlohmann::json &object, FrameMembers &members)
{
    for (auto it = object.begin(); it != object.end(); ++it) {
        const std::optional<Slot> slot = slotOf(it.key());
        if (!slot)
            continue;
        Member &member = members.set(*slot);
        const nlohmann::json &value = it.value();
        if (value.is_null()) {
            member.kind = Member::Kind::null;
        } else if (value.is_string()) {
            member.kind = Member::Kind::text;
            member.text = value.get_ref<const std::string &>();
        } else if (value.is_boolean()) {
            member.kind = Member::Kind::boolean;
            member.flag = value.get<bool>();
        } else if (value.is_number_unsigned()) {
            const uint64_t number = value.get<uint64_t>();
            member.kind = number > uint64_t(INT64_MAX) ? Member::Kind::other : Member::Kind::integer;
            member.integer = int64_t(number);
        } else if (value.is_number_integer()) {
            member.kind = Member::Kind::integer;
            member.integer = value.get<int64_t>();
        } else if (value.is_number_float()) {
            // An integer written with a fraction of zero still reads as that integer.
            const double number = value.get<double>();
            const bool whole = std::trunc(number) == number && std::fabs(number) < 9223372036854775807.0;
            member.kind = whole ? Member::Kind::integer : Member::Kind::other;
            member.integer = whole ? int64_t(number) : 0;
        } else {
            member.kind = Member::Kind::other;
        }
    }
}

// Reads the object the platform sends for nearly every frame without building a document: flat,
// each member's value text, a whole number, true, false or null. Whatever it does not take on
// (a nested value, a fraction or exponent, malformed text) it leaves to the document reader, so
// it only ever has to be right about what it accepts.
class FlatObjectReader {
public:
    FlatObjectReader(const char *begin, const char *end) : at_(begin), end_(end) {}

    bool read(FrameMembers &members)
    {
        skipSpace();
        if (!take('{'))
            return false;
        skipSpace();
        if (take('}'))
            return atEnd();
        std::string keyBuffer;
        while (true) {
            std::string_view key;
            if (!take('"') || !string(key, [&]() -> std::string & { return keyBuffer; }))
                return false;
            skipSpace();
            if (!take(':'))
                return false;
            skipSpace();
            const std::optional<Slot> slot = slotOf(key);
            Member scratch;
            Member &member = slot ? members.set(*slot) : scratch;
            if (!value(member, members))
                return false;
            skipSpace();
            if (take('}'))
                return atEnd();
            if (!take(','))
                return false;
            skipSpace();
        }
    }

private:
    bool atEnd()
    {
        skipSpace();
        return at_ == end_;
    }
    void skipSpace()
    {
        while (at_ != end_ && (*at_ == ' ' || *at_ == '\n' || *at_ == '\r' || *at_ == '\t'))
            ++at_;
    }
    bool take(char c)
    {
        if (at_ == end_ || *at_ != c)
            return false;
        ++at_;
        return true;
    }
    bool literal(std::string_view word)
    {
        if (size_t(end_ - at_) < word.size() || std::string_view(at_, word.size()) != word)
            return false;
        at_ += word.size();
        return true;
    }

    bool value(Member &member, FrameMembers &members)
    {
        if (at_ == end_)
            return false;
        switch (*at_) {
        case '"':
            ++at_;
            member.kind = Member::Kind::text;
            return string(member.text, [&]() -> std::string & { return members.unescapedText(); });
        case 't':
        case 'f':
            member.kind = Member::Kind::boolean;
            member.flag = *at_ == 't';
            return literal(member.flag ? "true" : "false");
        case 'n':
            member.kind = Member::Kind::null;
            return literal("null");
        default:
            member.kind = Member::Kind::integer;
            return integer(member.integer);
        }
    }

    // -?(0|[1-9][0-9]*), at most 18 digits, so that it cannot overflow.
    bool integer(int64_t &number)
    {
        const bool negative = take('-');
        const char *digits = at_;
        int64_t value = 0;
        while (at_ != end_ && *at_ >= '0' && *at_ <= '9')
            value = value * 10 + (*at_++ - '0');
        const ptrdiff_t count = at_ - digits;
        if (count == 0 || count > 18 || (count > 1 && *digits == '0'))
            return false;
        if (at_ != end_ && (*at_ == '.' || *at_ == 'e' || *at_ == 'E'))
            return false;
        number = negative ? -value : value;
        return true;
    }

    // After the opening quote: the text as a view into the bytes, or unescaped into the room
    // `room` gives (asked for only when there are escapes).
    template<typename Room>
    bool string(std::string_view &text, Room room)
    {
        const char *start = at_;
        while (at_ != end_ && *at_ != '"' && *at_ != '\\' && static_cast<unsigned char>(*at_) >= 0x20)
            ++at_;
        if (at_ == end_ || static_cast<unsigned char>(*at_) < 0x20)
            return false;
        if (*at_ == '"') {
            text = std::string_view(start, size_t(at_ - start));
            ++at_;
            return true;
        }
        std::string &buffer = room();
        buffer.assign(start, size_t(at_ - start));
        while (true) {
            if (at_ == end_)
                return false;
            const char c = *at_++;
            if (c == '"')
                break;
            if (static_cast<unsigned char>(c) < 0x20)
                return false;
            if (c != '\\') {
                buffer += c;
                continue;
            }
            if (at_ == end_)
                return false;
            switch (*at_++) {
            case '"': buffer += '"'; break;
            case '\\': buffer += '\\'; break;
            case '/': buffer += '/'; break;
            case 'b': buffer += '\b'; break;
            case 'f': buffer += '\f'; break;
            case 'n': buffer += '\n'; break;
            case 'r': buffer += '\r'; break;
            case 't': buffer += '\t'; break;
            case 'u':
                if (!escapedCodePoint(buffer))
                    return false;
                break;
            default:
                return false;
            }
        }
        text = buffer;
        return true;
    }

    std::optional<char32_t> hex4()
    {
        if (end_ - at_ < 4)
            return std::nullopt;
        char32_t unit = 0;
        for (int i = 0; i < 4; ++i) {
            const char c = *at_++;
            unit <<= 4;
            if (c >= '0' && c <= '9')
                unit |= char32_t(c - '0');
            else if (c >= 'a' && c <= 'f')
                unit |= char32_t(c - 'a' + 10);
            else if (c >= 'A' && c <= 'F')
                unit |= char32_t(c - 'A' + 10);
            else
                return std::nullopt;
        }
        return unit;
    }

    // A \u escape (its "\u" read), a surrogate pair as one; a lone surrogate is no text.
    bool escapedCodePoint(std::string &buffer)
    {
        std::optional<char32_t> unit = hex4();
        if (!unit || (*unit >= 0xDC00 && *unit <= 0xDFFF))
            return false;
        char32_t point = *unit;
        if (point >= 0xD800 && point <= 0xDBFF) {
            if (!literal("\\u"))
                return false;
            const std::optional<char32_t> low = hex4();
            if (!low || *low < 0xDC00 || *low > 0xDFFF)
                return false;
            point = 0x10000 + ((point - 0xD800) << 10) + (*low - 0xDC00);
        }
        if (point < 0x80) {
            buffer += char(point);
        } else if (point < 0x800) {
            buffer += char(0xC0 | (point >> 6));
            buffer += char(0x80 | (point & 0x3F));
        } else if (point < 0x10000) {
            buffer += char(0xE0 | (point >> 12));
            buffer += char(0x80 | ((point >> 6) & 0x3F));
            buffer += char(0x80 | (point & 0x3F));
        } else {
            buffer += char(0xF0 | (point >> 18));
            buffer += char(0x80 | ((point >> 12) & 0x3F));
            buffer += char(0x80 | ((point >> 6) & 0x3F));
            buffer += char(0x80 | (point & 0x3F));
        }
        return true;
    }

    const char *at_;
    const char *end_;
};

using Frame = AgentWireFrame;

template<typename App>
App appOf(const FrameMembers &raw)
{
    return App{raw.text(Slot::appId), raw.text(Slot::name), raw.optional(Slot::publicUrl), raw.optional(Slot::webDocId)};
}

std::optional<Frame> frameOf(const FrameMembers &raw)
{
    if (!raw.wellTyped())
        return std::nullopt;
    const std::string_view type = raw.type();
    if (type == "delta")
        return Frame(Frame::Delta{raw.text(Slot::text)});
    if (type == "tool_call") {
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
    if (type == "done")
        return Frame(Frame::Done{raw.integer(Slot::inputTokens), raw.integer(Slot::outputTokens), raw.text(Slot::strategy)});
    if (type == "error")
        return Frame(Frame::Error{raw.text(Slot::message, QStringLiteral("Unknown error"))});
    return std::nullopt;
}

// The frame of well-formed UTF-8.
std::optional<Frame> parseWellFormed(const QByteArray &bytes)
{
    {
        FrameMembers members;
        if (FlatObjectReader(bytes.constData(), bytes.constData() + bytes.size()).read(members))
            return frameOf(members);
    }
    try {
        const nlohmann::json json = JSONDecoder::parseBytes(bytes);
        if (!json.is_object())
            return std::nullopt;
        FrameMembers members;
        collect(json, members);
        return frameOf(members);
    } catch (const std::exception &) {
        return std::nullopt;
    }
}

} // namespace

std::optional<AgentWireFrame> AgentWireFrame::parse(const QByteArray &bytes)
{
    // JSON text is UTF-8: ill-formed bytes hold no object (the flat reader does not look at them).
    if (!bytes.isValidUtf8())
        return std::nullopt;
    return parseWellFormed(bytes);
}

std::optional<AgentWireFrame> AgentWireFrame::decode(const SSEFrame &frame)
{
    if (isDoneMarker(frame.data))
        return AgentWireFrame(Done{std::nullopt, std::nullopt, QString()});
    return parseWellFormed(frame.wellFormedData());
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

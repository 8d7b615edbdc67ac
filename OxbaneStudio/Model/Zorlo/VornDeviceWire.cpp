#include "OxbaneStudio/Model/Zorlo/VornDeviceWire.h"

#include "OxbaneStudio/Model/Zorlo/VornAgentWireJSON.h"

#include <cmath>

using namespace VornAPIKit;

namespace OxbaneStudio {

using namespace ZorloWire;
using Frame = VornAgentWireFrame;

namespace {

// Gives null for a missing key and also when the value is no object, so lookups can be chained
// without a type check between them. The pointer refers into the parsed chunk and is valid only as
// long as that chunk lives.
const nlohmann::json *member(const nlohmann::json &object, const char *key)
{
    if (!object.is_object())
        return nullptr;
    const auto it = object.find(key);
    return it == object.end() ? nullptr : &*it;
}

std::optional<QString> memberText(const nlohmann::json &object, const char *key)
{
    const nlohmann::json *found = member(object, key);
    return found && found->is_string() ? std::optional(text(*found)) : std::nullopt;
}

// A number truncated toward zero; nothing for anything else or a number past 64 bits.
std::optional<int64_t> memberInteger(const nlohmann::json &object, const char *key)
{
    const nlohmann::json *found = member(object, key);
    if (!found || !found->is_number())
        return std::nullopt;
    // The library calls unsigned numbers integers too, and its parser stores non-negative ones
    // that way. Only signed values are returned directly here; the others take the path through
    // double below.
    if (found->is_number_integer() && !found->is_number_unsigned())
        return found->get<int64_t>();
    const double number = std::trunc(found->get<double>());
    // The limit lies just under 2^63 (about 9.223e18), so the cast below cannot overflow. 3.9
    // gives 3 and -3.9 gives -3.
    if (!std::isfinite(number) || std::fabs(number) >= 9.2e18)
        return std::nullopt;
    return int64_t(number);
}

Ordered deviceMessageJSON(const VornAgentChatMessage &message)
{
    Ordered json{{"role", text(message.role)}};
    if (message.toolCalls && !message.toolCalls->empty()) {
        // A message that only calls tools carries null as its content, not an empty string.
        // Without tool calls, empty content is written as "".
        json["content"] = message.content.isEmpty() ? Ordered(nullptr) : text(message.content);
        Ordered calls = Ordered::array();
        for (const VornDeviceToolCall &call : *message.toolCalls)
            calls.push_back(Ordered{{"id", text(call.id)},
                                    {"type", "function"},
                                    {"function", Ordered{{"name", text(call.name)}, {"arguments", text(call.arguments)}}}});
        // The key is written only when there is at least one call; an empty list takes the same
        // branch as an unset one.
        json["tool_calls"] = std::move(calls);
    } else {
        json["content"] = text(message.content);
    }
    if (message.toolCallID)
        json["tool_call_id"] = text(*message.toolCallID);
    return json;
}

// A writer handed UTF-16 text cuts an astral character between two chunks when a delta ends between
// its halves, and escapes each lone half (Qt's writer does). JSON readers refuse a lone half, and the
// chunk went unread: a whole delta lost. Each lone half is read as a stand-in from the top of the last
// private-use plane, then turned back into the half itself, so that the answer's two deltas join.
constexpr char32_t firstStandIn = 0x10F800;

int hexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// The UTF-16 unit of the \u escape at `at`, nothing when there is none there.
std::optional<char16_t> escapedUnit(const QByteArray &data, qsizetype at)
{
    // All six characters must be present, so an escape cut off by the end of the data counts as
    // none. This check also lets callers pass a position past the end.
    if (at + 6 > data.size() || data[at] != '\\' || data[at + 1] != 'u')
        return std::nullopt;
    char16_t unit = 0;
    for (qsizetype i = at + 2; i < at + 6; ++i) {
        const int digit = hexDigit(data[i]);
        if (digit < 0)
            return std::nullopt;
        // Each digit shifts the earlier ones up by four bits: "d83d" grows as 0xD, 0xD8, 0xD83,
        // 0xD83D.
        unit = char16_t(unit << 4 | digit);
    }
    return unit;
}

// The chunk with each lone half's escape replaced by its stand-in; nothing when it holds none.
std::optional<QByteArray> withStandIns(const QByteArray &data)
{
    // A cheap way out for chunks without any escape: they are parsed from the original bytes, with
    // no copy made.
    if (!data.contains("\\u"))
        return std::nullopt;
    QByteArray out;
    bool any = false;
    // Everything before this index is already in the output or replaced. Unchanged stretches are
    // copied in one go when the next lone half, or the end, is reached.
    qsizetype copied = 0;
    for (qsizetype at = 0; at < data.size(); ++at) {
        if (data[at] != '\\')
            continue;
        const std::optional<char16_t> unit = escapedUnit(data, at);
        if (!unit || !QChar::isSurrogate(*unit)) {
            ++at; // the escaped character, a backslash too
            continue;
        }
        if (QChar::isHighSurrogate(*unit)) {
            // A high half directly followed by a low one is a complete character and stays as it
            // is. If another high half follows instead, only the first is replaced, and the loop
            // looks at the second on its next turn.
            if (const auto low = escapedUnit(data, at + 6); low && QChar::isLowSurrogate(*low)) {
                // Two escapes take 12 characters: 11 are skipped here and the loop adds the last.
                at += 11;
                continue;
            }
        }
        out += data.mid(copied, at - copied);
        // The 0x800 surrogate values map one to one onto 0x10F800 to 0x10FFFF, the end of Unicode.
        // The half 0xD83D becomes 0x10F83D.
        const char32_t standIn = firstStandIn + (*unit - 0xD800);
        out += QString::fromUcs4(&standIn, 1).toUtf8();
        copied = at + 6;
        at += 5;
        any = true;
    }
    if (!any)
        return std::nullopt;
    out += data.mid(copied);
    return out;
}

QString withLoneHalves(QString text)
{
    for (qsizetype at = 0; at + 1 < text.size(); ++at) {
        if (!text[at].isHighSurrogate() || !text[at + 1].isLowSurrogate())
            continue;
        const char32_t point = QChar::surrogateToUcs4(text[at], text[at + 1]);
        if (point >= firstStandIn && point < firstStandIn + 0x800)
            text.replace(at, 2, QChar(char16_t(0xD800 + (point - firstStandIn))));
    }
    return text;
}

std::optional<Frame> fromDelta(const nlohmann::json &delta)
{
    // Tool calls come before text: a delta with a non-empty list gives a tool-call chunk even when
    // it has content too. A missing index counts as 0, and missing arguments as an empty piece,
    // which leaves the fold's text unchanged.
    if (const nlohmann::json *calls = member(delta, "tool_calls"); calls && calls->is_array() && !calls->empty()) {
        const nlohmann::json &first = calls->front();
        const nlohmann::json *function = member(first, "function");
        return Frame(Frame::ToolCallChunk{memberInteger(first, "index").value_or(0), memberText(first, "id"),
                                          function ? memberText(*function, "name") : std::nullopt,
                                          function ? memberText(*function, "arguments").value_or(QString()) : QString()});
    }
    const std::optional<QString> content = memberText(delta, "content");
    // Servers use either name for reasoning. The second is read only when the first is missing or
    // is not text.
    const QString reasoning = memberText(delta, "reasoning_content").value_or(memberText(delta, "reasoning").value_or(QString()));
    // A delta gives one frame, so reasoning counts only while the content is missing or empty.
    if (!reasoning.isEmpty() && (!content || content->isEmpty()))
        return Frame(Frame::Thought{reasoning});
    if (content && !content->isEmpty())
        return Frame(Frame::Delta{*content});
    return std::nullopt;
}

// What a chat-completions chunk looks like: an object with an error, with a list of choices whose
// first is an object (its delta too, when it has one), or with usage figures. Members the studio
// does not read, and values of the right shape that say nothing, are fine.
bool isChunkShaped(const nlohmann::json &chunk)
{
    if (!chunk.is_object())
        return false;
    const nlohmann::json *choices = member(chunk, "choices");
    if (choices) {
        if (!choices->is_array())
            return false;
        if (!choices->empty()) {
            const nlohmann::json &first = choices->front();
            const nlohmann::json *delta = member(first, "delta");
            // A null delta is accepted and later yields no frame. Looking up the delta before
            // testing the first choice is harmless, since member() answers null for anything but
            // an object.
            if (!first.is_object() || (delta && !delta->is_object() && !delta->is_null()))
                return false;
        }
    }
    const nlohmann::json *usage = member(chunk, "usage");
    // Null is accepted because servers asked for usage may send "usage": null on every chunk but
    // the last.
    if (usage && !usage->is_object() && !usage->is_null())
        return false;
    return choices || usage || member(chunk, "error");
}

} // namespace

// An index not seen before starts from an empty call. The pieces ("c1", "read", "{"), then (none,
// none, "}") under the same index fold to id "c1", name "read" and arguments "{}". Arguments are
// joined as raw text, so they need not be valid JSON until the last piece is in.
void VornToolCallFold::consume(int64_t index, const std::optional<QString> &id, const std::optional<QString> &name, const QString &arguments)
{
    const auto stored = byIndex.find(index);
    const VornDeviceToolCall before = stored == byIndex.end() ? VornDeviceToolCall{} : stored->second;
    byIndex[index] = VornDeviceToolCall{id && !id->isEmpty() ? *id : before.id, name && !name->isEmpty() ? *name : before.name,
                                        before.arguments + arguments};
}

std::vector<VornDeviceToolCall> VornToolCallFold::calls() const
{
    std::vector<VornDeviceToolCall> calls;
    for (const auto &[index, call] : byIndex)
        calls.push_back(call);
    return calls;
}

// Matches without regard to case. "glimmer" may stand anywhere and is tested first; "laguna" must
// begin the id or follow a slash, so "org/Laguna-x" matches and "my-laguna" does not.
VornDeviceTemplateKwargs::Family VornDeviceTemplateKwargs::family(const QString &model)
{
    const QString lower = model.toLower();
    if (lower.contains(u"glimmer"))
        return Family::glimmer;
    if (lower.startsWith(u"laguna") || lower.contains(u"/laguna"))
        return Family::laguna;
    return Family::other;
}

// The families differ in which direction needs a switch. Glimmer gets one to reason and nothing
// otherwise; the rest, laguna included, get one to stop reasoning and nothing otherwise.
std::optional<JSONValue> VornDeviceTemplateKwargs::value(const QString &model, bool thinks)
{
    if (family(model) == Family::glimmer)
        return thinks ? std::optional(JSONValue::object({{QStringLiteral("reasoning_strength"), "high"}})) : std::nullopt;
    return thinks ? std::nullopt : std::optional(JSONValue::object({{QStringLiteral("enable_thinking"), false}}));
}

std::optional<QByteArray> VornDeviceWire::body(const QString &model, const std::vector<VornAgentChatMessage> &messages,
                                               const VornDeviceTurnOptions &options)
{
    try {
        Ordered json{{"model", text(model)}};
        Ordered list = Ordered::array();
        for (const VornAgentChatMessage &message : messages)
            list.push_back(deviceMessageJSON(message));
        json["messages"] = std::move(list);
        json["stream"] = true;
        // Asks the server for the token counts, which decode() reads from a chunk whose list of
        // choices is empty or missing.
        json["stream_options"] = Ordered{{"include_usage", true}};
        // Both tool keys are left out when no tools are offered, so "tool_choice" never stands
        // without "tools".
        if (!options.tools.empty()) {
            Ordered tools = Ordered::array();
            for (const JSONValue &tool : options.tools)
                tools.push_back(value(tool));
            json["tools"] = std::move(tools);
            json["tool_choice"] = "auto";
        }
        if (const auto kwargs = VornDeviceTemplateKwargs::value(model, options.thinks))
            json["chat_template_kwargs"] = value(*kwargs);
        return bytes(json);
    } catch (const std::exception &) {
        return std::nullopt; // a tool definition with a number JSON cannot hold
    }
}

std::optional<VornAgentWireFrame> VornDeviceWire::decode(const SSEFrame &frame)
{
    // The end marker is not JSON and must be caught before parsing. Its Done frame has no counts,
    // so a stream can give two Done frames: one from the usage chunk and one from here.
    if (frame.data == "[DONE]")
        return Frame(Frame::Done{std::nullopt, std::nullopt, QString()});
    // An event without data (a server's "data:" to keep the line open) says nothing.
    if (frame.data.trimmed().isEmpty())
        return std::nullopt;
    if (!frame.data.isValidUtf8())
        throw VornUnreadableEvent(QStringLiteral("is not UTF-8"));
    // This has to happen before parsing, as the parser would refuse the lone halves.
    const std::optional<QByteArray> standIns = withStandIns(frame.data);
    nlohmann::json chunk;
    try {
        chunk = JSONDecoder::parseBytes(standIns ? *standIns : frame.data);
    } catch (const std::exception &) {
        throw VornUnreadableEvent(QStringLiteral("is not JSON"));
    }
    if (!isChunkShaped(chunk))
        throw VornUnreadableEvent(QStringLiteral("is not a chat-completions chunk"));
    // An error wins over choices and usage in the same chunk. Its text may be in the "message" of
    // an object or be the error value itself.
    if (const nlohmann::json *error = member(chunk, "error")) {
        if (const auto message = memberText(*error, "message"))
            return Frame(Frame::Error{*message});
        if (error->is_string())
            return Frame(Frame::Error{text(*error)});
    }
    const nlohmann::json *choices = member(chunk, "choices");
    if (choices && choices->is_array() && !choices->empty()) {
        const nlohmann::json &first = choices->front();
        if (const nlohmann::json *delta = member(first, "delta")) {
            if (auto fromItsDelta = fromDelta(*delta)) {
                // Restored only when this chunk had lone halves replaced, so the text of other
                // chunks is passed on untouched.
                if (standIns) {
                    if (auto *text = std::get_if<Frame::Delta>(&fromItsDelta->value))
                        text->text = withLoneHalves(std::move(text->text));
                    else if (auto *thought = std::get_if<Frame::Thought>(&fromItsDelta->value))
                        thought->text = withLoneHalves(std::move(thought->text));
                }
                return fromItsDelta;
            }
        }
        // Reached only when the delta gave no frame: if one chunk holds both text and a finish
        // reason, the text is what gets returned.
        const auto reason = memberText(first, "finish_reason");
        if (reason && !reason->isEmpty())
            return Frame(Frame::Finish{*reason});
        return std::nullopt;
    }
    // Counts that are missing or not numbers stay unset in the frame instead of becoming zero.
    if (const nlohmann::json *usage = member(chunk, "usage"))
        return Frame(Frame::Done{memberInteger(*usage, "prompt_tokens"), memberInteger(*usage, "completion_tokens"), QString()});
    return std::nullopt;
}

} // namespace OxbaneStudio

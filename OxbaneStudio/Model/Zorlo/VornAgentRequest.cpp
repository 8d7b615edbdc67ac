/*
 * Turns the records of an agent turn into ordered JSON and reads them back. Each writer builds an
 * `Ordered` value, so a nested record goes into its parent as a value and only the outermost
 * `data()` makes bytes. Reading mirrors this: a `decode` calls the `decode` of the records inside
 * it, and a decoding failure in any of them ends the whole read. The keys are spelled out
 * separately in the two halves, so a key changed in a writer must change in its reader too.
 */
#include "OxbaneStudio/Model/Zorlo/VornAgentRequest.h"

#include "OxbaneStudio/Model/Zorlo/VornAgentWireJSON.h"

using namespace VornAPIKit;

namespace OxbaneStudio {

using namespace ZorloWire;

namespace {

template<typename T, typename Write>
Ordered arrayOf(const std::vector<T> &items, Write write)
{
    // Made an array up front, so that no items are written as `[]`; a default-constructed value
    // would come out as `null`.
    Ordered array = Ordered::array();
    for (const T &item : items)
        array.push_back(write(item));
    return array;
}

template<typename T>
std::vector<T> listOf(const JSONDecoder &decoder)
{
    std::vector<T> items;
    // Checked before the loop, which would otherwise ask a value that is no array for its
    // elements.
    if (!decoder.isArray())
        decoder.typeMismatch("Array");
    for (size_t i = 0; i < decoder.count(); ++i)
        items.push_back(T::decode(decoder.element(i)));
    return items;
}

template<typename T>
std::optional<std::vector<T>> optionalList(const JSONDecoder &decoder, const char *key)
{
    // A missing key gives no list, while `[]` gives a present but empty one, so the two stay
    // distinct when the record is written again.
    const auto member = decoder.optionalMember(QString::fromLatin1(key));
    return member ? std::optional<std::vector<T>>(listOf<T>(*member)) : std::nullopt;
}

Ordered toolCallJSON(const VornDeviceToolCall &call)
{
    // The arguments stay a JSON string holding the model's own text: `{"a":1}` goes out quoted and
    // escaped, not as a nested object, so even text that does not parse can be sent back.
    return Ordered{{"id", text(call.id)}, {"name", text(call.name)}, {"arguments", text(call.arguments)}};
}

Ordered agentMessageJSON(const VornAgentChatMessage &message)
{
    // New keys are appended in the order they are assigned, so moving one of the blocks below
    // changes the written order.
    Ordered json{{"role", text(message.role)}, {"content", text(message.content)}};
    if (message.images) {
        Ordered images = Ordered::array();
        for (const QString &image : *message.images)
            images.push_back(text(image));
        json["images"] = std::move(images);
    }
    if (message.toolCalls)
        json["tool_calls"] = arrayOf(*message.toolCalls, toolCallJSON);
    if (message.toolCallID)
        json["tool_call_id"] = text(*message.toolCallID);
    return json;
}

Ordered pageJSON(const VornAgentPageContext &page)
{
    return Ordered{{"path", text(page.path)}, {"vorn_mode", text(page.vornMode)}, {"doc_dirty", page.docDirty}};
}

Ordered toolDefJSON(const VornClientToolDef &tool)
{
    return Ordered{{"name", text(tool.name)}, {"description", text(tool.description)}, {"input_schema", value(tool.inputSchema)}};
}

Ordered toolResultJSON(const VornClientToolResult &result)
{
    return Ordered{{"content", text(result.content)}, {"tool_use_id", text(result.toolUseId)}, {"is_error", result.isError}};
}

} // namespace

std::optional<JSONValue::Object> VornDeviceToolCall::parsedArguments() const
{
    // A model's text may be cut off, as in `{"a":`. The parser's exception then becomes an empty
    // result instead of reaching the caller.
    try {
        return JSONValue::fromNlohmann(JSONDecoder::parseBytes(arguments.toUtf8())).objectValue();
    } catch (const std::exception &) {
        return std::nullopt;
    }
}

VornDeviceToolCall VornDeviceToolCall::decode(const JSONDecoder &decoder)
{
    // Filled by position: the three fields are all strings, so swapping two of them here would
    // still compile.
    return {decoder.member("id").string(), decoder.member("name").string(), decoder.member("arguments").string()};
}

QByteArray VornAgentChatMessage::data() const { return bytes(agentMessageJSON(*this)); }

VornAgentChatMessage VornAgentChatMessage::decode(const JSONDecoder &decoder)
{
    VornAgentChatMessage message{decoder.member("role").string(), decoder.member("content").string(), {}, {}, {}};
    if (const auto images = decoder.optionalMember("images")) {
        if (!images->isArray())
            images->typeMismatch("Array");
        // Set before the loop, so an empty array reads back as a present, empty list.
        message.images = QStringList();
        for (size_t i = 0; i < images->count(); ++i)
            message.images->append(images->element(i).string());
    }
    message.toolCalls = optionalList<VornDeviceToolCall>(decoder, "tool_calls");
    message.toolCallID = optionalText(decoder, "tool_call_id");
    return message;
}

QByteArray VornAgentPageContext::data() const { return bytes(pageJSON(*this)); }

VornAgentPageContext VornAgentPageContext::decode(const JSONDecoder &decoder)
{
    return {decoder.member("path").string(), decoder.member("vorn_mode").string(), decoder.member("doc_dirty").boolean()};
}

QByteArray VornClientToolDef::data() const { return bytes(toolDefJSON(*this)); }

VornClientToolDef VornClientToolDef::decode(const JSONDecoder &decoder)
{
    // The schema is taken over as raw JSON, whatever its shape; nothing here checks that it is an
    // object.
    return {decoder.member("name").string(), decoder.member("description").string(),
            JSONValue::fromNlohmann(decoder.member("input_schema").json())};
}

QByteArray VornAgentRequestBody::data() const
{
    // `messages` is written even when empty. The members after it are tested for presence, not
    // content, so a present but empty `strategy` is still written as `""`.
    Ordered json{{"messages", arrayOf(messages, agentMessageJSON)}};
    if (strategy)
        json["strategy"] = text(*strategy);
    if (pageContext)
        json["page_context"] = pageJSON(*pageContext);
    if (conversationId)
        json["conversation_id"] = text(*conversationId);
    if (modelPin)
        json["model_pin"] = text(*modelPin);
    if (clientTools)
        json["client_tools"] = arrayOf(*clientTools, toolDefJSON);
    return bytes(json);
}

VornAgentRequestBody VornAgentRequestBody::decode(const JSONDecoder &decoder)
{
    VornAgentRequestBody body;
    body.messages = listOf<VornAgentChatMessage>(decoder.member("messages"));
    body.strategy = optionalText(decoder, "strategy");
    if (const auto page = decoder.optionalMember("page_context"))
        body.pageContext = VornAgentPageContext::decode(*page);
    body.conversationId = optionalText(decoder, "conversation_id");
    body.modelPin = optionalText(decoder, "model_pin");
    body.clientTools = optionalList<VornClientToolDef>(decoder, "client_tools");
    return body;
}

QByteArray VornClientToolResult::data() const { return bytes(toolResultJSON(*this)); }

VornClientToolResult VornClientToolResult::decode(const JSONDecoder &decoder)
{
    return {decoder.member("content").string(), decoder.member("tool_use_id").string(), decoder.member("is_error").boolean()};
}

QByteArray VornToolResultBody::data() const
{
    // Results share `toolResultJSON` with the single record's `data()`, so both forms keep the
    // same keys.
    return bytes(Ordered{{"results", arrayOf(results, toolResultJSON)}, {"continuation_id", text(continuationId)}});
}

VornToolResultBody VornToolResultBody::decode(const JSONDecoder &decoder)
{
    return {listOf<VornClientToolResult>(decoder.member("results")), decoder.member("continuation_id").string()};
}

} // namespace OxbaneStudio

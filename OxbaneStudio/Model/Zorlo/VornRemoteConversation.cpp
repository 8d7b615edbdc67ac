/*
 * Converts the assistant's past conversations and messages to and from JSON. The two list bodies
 * share one helper, which hands each element to the element type's own decoder.
 */
#include "OxbaneStudio/Model/Zorlo/VornRemoteConversation.h"

#include "OxbaneStudio/Model/Zorlo/VornAgentWireJSON.h"

using namespace VornAPIKit;

namespace OxbaneStudio {

using namespace ZorloWire;

namespace {

template<typename T>
std::vector<T> listUnder(const JSONDecoder &decoder, const char *key)
{
    const JSONDecoder list = decoder.member(QString::fromLatin1(key));
    // A value that is not an array is reported as a type mismatch before any element is read.
    // Nothing is caught here, so an error in one element abandons the whole list instead of
    // shortening it.
    if (!list.isArray())
        list.typeMismatch("Array");
    std::vector<T> items;
    for (size_t i = 0; i < list.count(); ++i)
        items.push_back(T::decode(list.element(i)));
    return items;
}

} // namespace

QByteArray VornRemoteConversation::data() const
{
    Ordered json{{"id", text(id)}};
    // Without a title the key is left out, not written as null; a title that is present but empty
    // is still written.
    if (title)
        json["title"] = text(*title);
    json["updated_at"] = text(updatedAt);
    return bytes(json);
}

VornRemoteConversation VornRemoteConversation::decode(const JSONDecoder &decoder)
{
    return {decoder.member(QStringLiteral("id")).string(), optionalText(decoder, "title"),
            decoder.member(QStringLiteral("updated_at")).string()};
}

QByteArray VornRemoteMessage::data() const { return bytes(Ordered{{"role", text(role)}, {"content", text(content)}}); }

VornRemoteMessage VornRemoteMessage::decode(const JSONDecoder &decoder)
{
    return {decoder.member(QStringLiteral("role")).string(), decoder.member(QStringLiteral("content")).string()};
}

VornRemoteConversationsBody VornRemoteConversationsBody::decode(const JSONDecoder &decoder)
{
    return {listUnder<VornRemoteConversation>(decoder, "conversations")};
}

VornRemoteMessagesBody VornRemoteMessagesBody::decode(const JSONDecoder &decoder)
{
    return {listUnder<VornRemoteMessage>(decoder, "messages")};
}

} // namespace OxbaneStudio

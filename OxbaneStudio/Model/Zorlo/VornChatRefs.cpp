/*
 * Writes the transcript's app, document and tool records as JSON objects, reads them back, and
 * words the lines that say an app or document is ready. Each json() and decode() pair must use the
 * same member names, or a saved record no longer reads back. Optional members pass through two
 * shared helpers, one for each direction.
 */
#include "OxbaneStudio/Model/Zorlo/VornChatRefs.h"

#include <nlohmann/json.hpp>

namespace OxbaneStudio {

using VornAPIKit::JSONDecoder;

namespace {

// Absence gives nothing, but a member that is present still goes through string(), so a wrong type
// fails the decoding and is not taken as absent.
std::optional<QString> optionalString(const JSONDecoder &decoder, const QString &key)
{
    if (const auto member = decoder.optionalMember(key))
        return member->string();
    return std::nullopt;
}

void putOptional(nlohmann::json &object, const char *key, const std::optional<QString> &value)
{
    // An empty string is still a value and is written; only an unset optional leaves the key out.
    if (value)
        object[key] = value->toStdString();
}

QString readyLine(const QString &name) { return QStringLiteral("\u201C") + name + QStringLiteral("\u201D is ready"); }

} // namespace

std::optional<QUrl> VornChatAppRef::siteURL() const
{
    if (!publicUrl)
        return std::nullopt;
    const QUrl url(*publicUrl, QUrl::StrictMode);
    // A bare host name parses as a valid relative URL, so validity alone would let through an
    // address with no scheme.
    if (!url.isValid() || url.scheme().isEmpty())
        return std::nullopt;
    return url;
}

QString VornChatAppRef::readyLine() const
{
    // The namespace is spelled out because the member function of the same name hides the free
    // one.
    if (!name.isEmpty())
        return OxbaneStudio::readyLine(name);
    return OxbaneStudio::readyLine(slug ? *slug : QStringLiteral("Your app"));
}

nlohmann::json VornChatAppRef::json() const
{
    nlohmann::json object = {{"appId", appId.toStdString()}, {"name", name.toStdString()}};
    putOptional(object, "slug", slug);
    putOptional(object, "publicUrl", publicUrl);
    putOptional(object, "webDocId", webDocId);
    return object;
}

VornChatAppRef VornChatAppRef::decode(const JSONDecoder &decoder)
{
    // Values fill the fields by position. The last three are all optional strings, so swapping two
    // would compile and mix up the record.
    return {decoder.member("appId").string(), decoder.member("name").string(), optionalString(decoder, "slug"),
            optionalString(decoder, "publicUrl"), optionalString(decoder, "webDocId")};
}

QString VornChatDocRef::readyLine() const { return OxbaneStudio::readyLine(title.isEmpty() ? QStringLiteral("Document") : title); }

nlohmann::json VornChatDocRef::json() const
{
    nlohmann::json object = {{"docId", docId.toStdString()}, {"title", title.toStdString()}};
    putOptional(object, "slug", slug);
    return object;
}

VornChatDocRef VornChatDocRef::decode(const JSONDecoder &decoder)
{
    return {decoder.member("docId").string(), optionalString(decoder, "slug"), decoder.member("title").string()};
}

nlohmann::json VornDeviceToolStep::json() const
{
    // The arguments stay a JSON string holding the model's text; they are not parsed into a nested
    // object.
    return {{"id", id.toStdString()},
            {"name", name.toStdString()},
            {"arguments", arguments.toStdString()},
            {"output", output.toStdString()},
            {"ok", ok}};
}

VornDeviceToolStep VornDeviceToolStep::decode(const JSONDecoder &decoder)
{
    return {decoder.member("id").string(), decoder.member("name").string(), decoder.member("arguments").string(),
            decoder.member("output").string(), decoder.member("ok").boolean()};
}

} // namespace OxbaneStudio

/*
 * Recognises a refusal that names a way to go on, and maps door kinds to and from their wire
 * words. from() reads the whole body first and then lets the status and the error word decide
 * together; permissionsKind() later interprets the thing's kind, which is kept as the text
 * received.
 */
#include "VornAPIKit/Models/VornDoor.h"

#include "VornAPIKit/Core/JSONDecoder.h"

namespace VornAPIKit {

std::optional<VornDoor::Kind> VornDoor::kindFromRawValue(const QString &raw)
{
    if (raw == u"sign_in")
        return Kind::signIn;
    if (raw == u"ask_for_access")
        return Kind::askForAccess;
    return std::nullopt;
}

QString VornDoor::rawValue(Kind kind)
{
    return kind == Kind::signIn ? QStringLiteral("sign_in") : QStringLiteral("ask_for_access");
}

std::optional<VornDoor> VornDoor::from(int status, const QByteArray &body)
{
    if (status != 401 && status != 403)
        return std::nullopt;
    struct DoorBody {
        std::optional<QString> error, next, kind, id, title, workspace;
    } door;
    try {
        const nlohmann::json json = JSONDecoder::parseBytes(body);
        const JSONDecoder decoder(json);
        if (!decoder.isObject())
            return std::nullopt;
        // A member of another type throws out of this helper, and the catch below turns that into
        // no door, even for a member the status would not use.
        auto text = [&](const char *key) -> std::optional<QString> {
            auto member = decoder.optionalMember(QString::fromLatin1(key));
            return member ? std::optional<QString>(member->string()) : std::nullopt;
        };
        door = DoorBody{text("error"), text("next"), text("kind"), text("id"), text("title"), text("workspace")};
    } catch (const std::exception &) {
        return std::nullopt;
    }
    if (status == 401 && door.error == u"sign_in")
        return VornDoor{Kind::signIn, door.next, std::nullopt, std::nullopt, std::nullopt, std::nullopt};
    if (status == 403 && door.error == u"ask_for_access")
        return VornDoor{Kind::askForAccess, std::nullopt, door.kind, door.id, door.title, door.workspace};
    return std::nullopt;
}

std::optional<PermissionsKind> VornDoor::permissionsKind() const
{
    if (!thingKind)
        return std::nullopt;
    for (PermissionsKind kind : allPermissionsKinds) {
        // Either spelling of a kind matches. The namespace is named because the member rawValue
        // would otherwise hide the free function.
        if (*thingKind == word(kind) || *thingKind == VornAPIKit::rawValue(kind))
            return kind;
    }
    return std::nullopt;
}

} // namespace VornAPIKit

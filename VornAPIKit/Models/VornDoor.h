#pragma once

#include "VornAPIKit/Models/PermissionsKind.h"

#include <QByteArray>
#include <QString>

#include <optional>

namespace VornAPIKit {

// The door a refusal names: sign in first, or ask for access to one thing.
struct VornDoor {
    enum class Kind { signIn, askForAccess };

    Kind kind = Kind::signIn;
    std::optional<QString> next;
    std::optional<QString> thingKind;
    std::optional<QString> id;
    std::optional<QString> title;
    std::optional<QString> workspace;

    static std::optional<Kind> kindFromRawValue(const QString &raw);
    static QString rawValue(Kind kind);

    // A 401 naming "sign_in" or a 403 naming "ask_for_access"; nothing for every other answer.
    static std::optional<VornDoor> from(int status, const QByteArray &body);

    std::optional<PermissionsKind> permissionsKind() const;

    bool operator==(const VornDoor &) const = default;
};

} // namespace VornAPIKit

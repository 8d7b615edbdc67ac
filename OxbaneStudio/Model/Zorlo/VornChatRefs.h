#pragma once

#include "VornAPIKit/Core/JSONDecoder.h"

#include <QString>
#include <QStringList>
#include <QUrl>

#include <nlohmann/json_fwd.hpp>

#include <optional>

namespace OxbaneStudio {

// The records a chat's transcript keeps about what the platform and the studio did during a turn.
// Each is one JSON object; an absent optional member is left out, never written as null. Reading
// fails with a VornAPIKit::DecodingError when a required member is missing or of the wrong type;
// unknown members are ignored.

// An app the platform built during a turn.
struct VornChatAppRef {
    QString appId;
    QString name;
    std::optional<QString> slug;
    std::optional<QString> publicUrl;
    std::optional<QString> webDocId;

    // The published app's address: only a publicUrl that parses and has a scheme.
    std::optional<QUrl> siteURL() const;
    // “name” is ready, falling back to the slug, then to "Your app".
    QString readyLine() const;
    nlohmann::json json() const;
    static VornChatAppRef decode(const VornAPIKit::JSONDecoder &decoder);
    bool operator==(const VornChatAppRef &) const = default;
};

// A document the platform made or changed.
struct VornChatDocRef {
    QString docId;
    std::optional<QString> slug;
    QString title;

    QString readyLine() const;
    nlohmann::json json() const;
    static VornChatDocRef decode(const VornAPIKit::JSONDecoder &decoder);
    bool operator==(const VornChatDocRef &) const = default;
};

// One tool call the studio ran itself: made when it starts (no output, not ok), completed when it ends.
struct VornDeviceToolStep {
    QString id;
    QString name;
    QString arguments; // the JSON text the model sent
    QString output;
    bool ok = false;

    nlohmann::json json() const;
    static VornDeviceToolStep decode(const VornAPIKit::JSONDecoder &decoder);
    bool operator==(const VornDeviceToolStep &) const = default;
};

// A proposal of an app to build, as the platform streamed it.
struct VornChatAppProposal {
    QString name;
    QString slug;
    QString prompt;
    bool operator==(const VornChatAppProposal &) const = default;
};

// The platform's continuation to post tool results to, and the tool calls it waits for.
struct VornAwaitedTools {
    QString continuationID;
    QStringList toolUseIDs;
    bool operator==(const VornAwaitedTools &) const = default;
};

} // namespace OxbaneStudio

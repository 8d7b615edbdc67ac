#pragma once

#include "VornAPIKit/Core/JSONValue.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace VornAPIKit {
class JSONDecoder;
}

namespace OxbaneStudio {

// The records a turn of conversation sends to the platform's agent: the turn's body, the page it
// comes from, the studio's own tools it offers, and the results of those tools when the agent
// paused the turn for them. Written as compact JSON with snake_case keys, in the order listed here;
// an absent optional member is left out, never written as null. Reading a record back fails with a
// VornAPIKit::DecodingError when a member that is always written is missing or of the wrong type.

// One tool call a model asked for; its arguments are JSON text as the model streamed it.
struct VornDeviceToolCall {
    QString id;
    QString name;
    QString arguments;

    // The arguments as an object's members; nothing when the text is not a JSON object.
    std::optional<VornAPIKit::JSONValue::Object> parsedArguments() const;
    static VornDeviceToolCall decode(const VornAPIKit::JSONDecoder &decoder);
    bool operator==(const VornDeviceToolCall &) const = default;
};

struct VornAgentChatMessage {
    QString role; // "user", "assistant", "tool" or "system"
    QString content;
    // Pictures as data URLs ("data:image/jpeg;base64,…").
    std::optional<QStringList> images;
    std::optional<std::vector<VornDeviceToolCall>> toolCalls;
    // On a "tool" message: the call this message answers.
    std::optional<QString> toolCallID;

    QByteArray data() const;
    static VornAgentChatMessage decode(const VornAPIKit::JSONDecoder &decoder);
    bool operator==(const VornAgentChatMessage &) const = default;
};

struct VornAgentPageContext {
    QString path;
    QString vornMode;
    bool docDirty = false;

    QByteArray data() const;
    static VornAgentPageContext decode(const VornAPIKit::JSONDecoder &decoder);
    bool operator==(const VornAgentPageContext &) const = default;
};

struct VornClientToolDef {
    QString name;
    QString description;
    VornAPIKit::JSONValue inputSchema; // written as the schema itself, not as text

    QByteArray data() const;
    static VornClientToolDef decode(const VornAPIKit::JSONDecoder &decoder);
    bool operator==(const VornClientToolDef &) const = default;
};

struct VornAgentRequestBody {
    std::vector<VornAgentChatMessage> messages; // the whole conversation, oldest first
    std::optional<QString> strategy;
    std::optional<VornAgentPageContext> pageContext;
    std::optional<QString> conversationId;
    std::optional<QString> modelPin;
    std::optional<std::vector<VornClientToolDef>> clientTools;

    QByteArray data() const;
    static VornAgentRequestBody decode(const VornAPIKit::JSONDecoder &decoder);
    bool operator==(const VornAgentRequestBody &) const = default;
};

struct VornClientToolResult {
    QString content;
    QString toolUseId;
    bool isError = false;

    QByteArray data() const;
    static VornClientToolResult decode(const VornAPIKit::JSONDecoder &decoder);
    bool operator==(const VornClientToolResult &) const = default;
};

struct VornToolResultBody {
    std::vector<VornClientToolResult> results;
    QString continuationId;

    QByteArray data() const;
    static VornToolResultBody decode(const VornAPIKit::JSONDecoder &decoder);
    bool operator==(const VornToolResultBody &) const = default;
};

} // namespace OxbaneStudio

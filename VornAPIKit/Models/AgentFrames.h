#pragma once

#include "VornAPIKit/Core/JSONValue.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <optional>
#include <type_traits>
#include <variant>

namespace VornAPIKit {

struct SSEFrame;

// One frame of an agent turn's answer: a piece of text, a tool call, something the agent made or
// proposes, the conversation's id, or the end of the turn.
struct AgentWireFrame {
    struct Delta {
        QString text;
        bool operator==(const Delta &) const = default;
    };
    struct ToolCall {
        QString id;
        QString name;
        bool operator==(const ToolCall &) const = default;
    };
    // A tool call the client applies to one of its documents.
    struct ClientApply {
        QString id;
        QString docId;
        std::optional<QString> title;
        QString content;
        bool operator==(const ClientApply &) const = default;
    };
    struct Progress {
        QString message;
        bool operator==(const Progress &) const = default;
    };
    // A document the agent created or changed; `verb` says which.
    struct DocRef {
        QString id;
        QString verb;
        QString docId;
        QString slug;
        std::optional<QString> title;
        QString url;
        bool operator==(const DocRef &) const = default;
    };
    struct AppRef {
        QString appId;
        QString name;
        std::optional<QString> publicUrl;
        std::optional<QString> webDocId;
        bool operator==(const AppRef &) const = default;
    };
    struct AppReady {
        QString appId;
        QString name;
        std::optional<QString> publicUrl;
        std::optional<QString> webDocId;
        bool operator==(const AppReady &) const = default;
    };
    struct AppProposal {
        QString suggestedName;
        QString suggestedSlug;
        QString prompt;
        bool operator==(const AppProposal &) const = default;
    };
    struct CodeProposal {
        QString path;
        QString content;
        bool operator==(const CodeProposal &) const = default;
    };
    struct ConversationId {
        QString id;
        bool operator==(const ConversationId &) const = default;
    };
    struct Done {
        std::optional<int64_t> inputTokens;
        std::optional<int64_t> outputTokens;
        QString strategy;
        bool operator==(const Done &) const = default;
    };
    struct Error {
        QString message;
        bool operator==(const Error &) const = default;
    };

    using Value = std::variant<Delta, ToolCall, ClientApply, Progress, DocRef, AppRef, AppProposal, AppReady, CodeProposal,
                               ConversationId, Done, Error>;
    Value value;

    template<typename Case, typename = std::enable_if_t<std::is_constructible_v<Value, Case>>>
    AgentWireFrame(Case frame) : value(std::move(frame))
    {
    }
    template<typename T>
    const T *as() const
    {
        return std::get_if<T>(&value);
    }
    // Done and error end a turn.
    bool isTerminal() const { return as<Done>() || as<Error>(); }
    bool operator==(const AgentWireFrame &) const = default;

    // The data a server sends in place of a last frame; it reads as done with nothing counted.
    static bool isDoneMarker(const QByteArray &data) { return data == "[DONE]"; }

    // The frame one JSON object holds; nothing for bytes that are not an object, a "type" that is
    // missing or unknown, or any of the frame keys holding the wrong JSON type (also a key this
    // frame's type does not use).
    static std::optional<AgentWireFrame> parse(const QByteArray &bytes);
    // The frame of one server-sent event, read from its data alone whatever the event is named.
    static std::optional<AgentWireFrame> decode(const SSEFrame &frame);
};

// What a 402 answer's body says, read tolerantly: a body that is not a JSON object says nothing.
struct AgentPaymentRefusal {
    // "error" when it is text, else "code" when it is text.
    std::optional<QString> code;
    // "message" when it is text of at least one character.
    std::optional<QString> message;
    // The body's members; null when it is no object.
    JSONValue body;

    static AgentPaymentRefusal read(const std::optional<QByteArray> &bytes);
    // The member `key` when it is text of at least one character.
    std::optional<QString> text(const QString &key) const;
};

// Why a turn was refused, or why its answer broke off.
struct AgentRejection {
    struct StandardTierLocked {
        std::optional<QString> message;
        bool operator==(const StandardTierLocked &) const = default;
    };
    struct AppLimitReached {
        std::optional<QString> message;
        bool operator==(const AppLimitReached &) const = default;
    };
    struct Http {
        int status = 0;
        bool operator==(const Http &) const = default;
    };
    // A sentence for the user.
    struct Transport {
        QString message;
        bool operator==(const Transport &) const = default;
    };
    struct AuthExpired {
        bool operator==(const AuthExpired &) const = default;
    };
    struct OutOfCredits {
        bool operator==(const OutOfCredits &) const = default;
    };

    using Value = std::variant<StandardTierLocked, AppLimitReached, Http, Transport, AuthExpired, OutOfCredits>;
    Value value;

    template<typename Case, typename = std::enable_if_t<std::is_constructible_v<Value, Case>>>
    AgentRejection(Case rejection) : value(std::move(rejection))
    {
    }
    template<typename T>
    const T *as() const
    {
        return std::get_if<T>(&value);
    }
    bool operator==(const AgentRejection &) const = default;

    // 401 is an expired sign-in, 402 a payment refusal read from its body, anything else its status.
    static AgentRejection classify(int status, const std::optional<QByteArray> &body);
};

// What the answer of one turn yields: a frame, a refusal, or the notice that it ended before a
// terminal frame.
struct AgentStreamEvent {
    struct Interrupted {
        bool operator==(const Interrupted &) const = default;
    };
    using Value = std::variant<AgentWireFrame, AgentRejection, Interrupted>;
    Value value;

    static AgentStreamEvent frame(AgentWireFrame frame) { return {std::move(frame)}; }
    static AgentStreamEvent rejected(AgentRejection rejection) { return {std::move(rejection)}; }
    static AgentStreamEvent interrupted() { return {Interrupted{}}; }
    const AgentWireFrame *asFrame() const { return std::get_if<AgentWireFrame>(&value); }
    const AgentRejection *asRejection() const { return std::get_if<AgentRejection>(&value); }
    bool isInterrupted() const { return std::holds_alternative<Interrupted>(value); }
    bool operator==(const AgentStreamEvent &) const = default;
};

} // namespace VornAPIKit

#pragma once

#include "VornAPIKit/Core/AsyncStream.h"
#include "VornAPIKit/Core/HTTPResponse.h"
#include "VornAPIKit/Core/JSONValue.h"
#include "VornAPIKit/Core/SSEFrame.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <type_traits>
#include <optional>
#include <variant>

namespace OxbaneStudio {

// One decoded frame of an assistant turn's stream: the platform agent's frames, and three kinds only
// model servers produce (tool-call pieces, finish reasons, reasoning).
struct VornAgentWireFrame {
    struct Delta { QString text; bool operator==(const Delta &) const = default; };
    // The agent runs one of its own tools; the studio runs nothing.
    struct ToolCall { QString id; QString name; bool operator==(const ToolCall &) const = default; };
    struct ToolCallChunk {
        int64_t index = 0;
        std::optional<QString> id;
        std::optional<QString> name;
        QString arguments;
        bool operator==(const ToolCallChunk &) const = default;
    };
    // The agent asks the studio to run its tool `name`; `input` is the arguments as JSON text.
    struct ClientExec { QString id; QString name; QString input; bool operator==(const ClientExec &) const = default; };
    struct AwaitToolResults { QString continuationID; QStringList toolUseIDs; bool operator==(const AwaitToolResults &) const = default; };
    struct Finish { QString reason; bool operator==(const Finish &) const = default; };
    struct Thought { QString text; bool operator==(const Thought &) const = default; };
    struct ClientApply { QString id; QString docId; std::optional<QString> title; bool operator==(const ClientApply &) const = default; };
    struct Progress { QString message; bool operator==(const Progress &) const = default; };
    struct DocRef {
        QString verb;
        QString slug;
        std::optional<QString> title;
        QString url;
        bool operator==(const DocRef &) const = default;
    };
    struct AppRef {
        QString appId;
        QString name;
        std::optional<QString> publicUrl;
        std::optional<QString> slug;
        std::optional<QString> webDocId;
        bool operator==(const AppRef &) const = default;
    };
    struct AppProposal { QString name; QString slug; QString prompt; bool operator==(const AppProposal &) const = default; };
    struct ConversationId { QString id; bool operator==(const ConversationId &) const = default; };
    struct Done {
        std::optional<int64_t> inputTokens;
        std::optional<int64_t> outputTokens;
        QString strategy;
        bool operator==(const Done &) const = default;
    };
    struct Error { QString message; bool operator==(const Error &) const = default; };

    using Value = std::variant<Delta, ToolCall, ToolCallChunk, ClientExec, AwaitToolResults, Finish, Thought, ClientApply, Progress,
                               DocRef, AppRef, AppProposal, ConversationId, Done, Error>;
    Value value;

    template<typename Case, typename = std::enable_if_t<std::is_constructible_v<Value, Case>>>
    VornAgentWireFrame(Case frame) : value(std::move(frame)) {}
    template<typename T>
    const T *as() const { return std::get_if<T>(&value); }
    // Pausing for tool results, done and error end a turn's stream.
    bool endsTheStream() const;
    bool operator==(const VornAgentWireFrame &) const = default;

    // One agent frame (a JSON object with a "type"); nothing for bytes that are not one, a member
    // of the wrong type, or a type this studio does not know.
    static std::optional<VornAgentWireFrame> parse(const QByteArray &bytes);
    // The agent's decode function of a stream: "[DONE]", else the data parsed as above.
    static std::optional<VornAgentWireFrame> decode(const VornAPIKit::SSEFrame &frame);
    // A tool input as JSON text: sorted keys, slashes as they are; "{}" for none or null.
    static QString inputText(const std::optional<VornAPIKit::JSONValue> &input);
};

// Why a turn was refused before any frame came, or why its stream broke.
struct VornAgentRejection {
    struct OutOfCredits { std::optional<QString> upgradeURL; bool operator==(const OutOfCredits &) const = default; };
    struct StandardTierLocked {
        std::optional<QString> message;
        std::optional<QString> upgradeURL;
        bool operator==(const StandardTierLocked &) const = default;
    };
    struct Http { int64_t status = 0; bool operator==(const Http &) const = default; };
    // A sentence for the user.
    struct Transport { QString text; bool operator==(const Transport &) const = default; };
    struct AuthExpired { bool operator==(const AuthExpired &) const = default; };

    using Value = std::variant<OutOfCredits, StandardTierLocked, Http, Transport, AuthExpired>;
    Value value;

    template<typename Case, typename = std::enable_if_t<std::is_constructible_v<Value, Case>>>
    VornAgentRejection(Case rejection) : value(std::move(rejection)) {}
    bool operator==(const VornAgentRejection &) const = default;

    static VornAgentRejection classify(int status, const std::optional<QByteArray> &body);
};

// What an agent source yields: a frame, a refusal, or the end of a stream without a final frame.
struct VornAgentStreamEvent {
    struct Interrupted { bool operator==(const Interrupted &) const = default; };
    using Value = std::variant<VornAgentWireFrame, VornAgentRejection, Interrupted>;
    Value value;

    static VornAgentStreamEvent frame(VornAgentWireFrame frame) { return {std::move(frame)}; }
    static VornAgentStreamEvent rejected(VornAgentRejection rejection) { return {std::move(rejection)}; }
    static VornAgentStreamEvent interrupted() { return {Interrupted{}}; }
    const VornAgentWireFrame *asFrame() const { return std::get_if<VornAgentWireFrame>(&value); }
    bool operator==(const VornAgentStreamEvent &) const = default;
};

using VornAgentFrameDecode = std::function<std::optional<VornAgentWireFrame>(const VornAPIKit::SSEFrame &)>;

// Thrown by a decode function for an event it cannot read at all, as against one that is simply
// not for the studio (which it skips by answering nothing). `reason` ends the sentence "chunk N ...".
struct VornUnreadableEvent : std::exception {
    explicit VornUnreadableEvent(QString reason) : reason(std::move(reason)) {}
    const char *what() const noexcept override { return "unreadable event"; }
    QString reason;
};

// Reads one streamed answer into events. A status outside 2xx gives one rejection (a 402's body,
// up to about 4 KiB, is read to classify it). A 2xx answer gives its frames and ends at a final
// frame (the rest is never read), at `interrupted` when the body ends without one, or at a
// transport rejection and `interrupted` when reading fails. An event the decode function cannot
// read is skipped; a round that yields nothing else ends with a transport rejection whose
// sentence is the first such event's decoding error, naming its place, and `interrupted`.
// Closing the events stops the read and ends them silently.
struct VornAgentStreamDecoder {
    static VornAPIKit::AsyncStream<VornAgentStreamEvent> events(VornAPIKit::HTTPEventStreamResponse response,
                                                                VornAgentFrameDecode decode = VornAgentWireFrame::decode);
    // The same for an answer read line by line: its frames are parsed as the lines come.
    static VornAPIKit::AsyncStream<VornAgentStreamEvent> events(VornAPIKit::HTTPStreamResponse response,
                                                                VornAgentFrameDecode decode = VornAgentWireFrame::decode);
};

} // namespace OxbaneStudio

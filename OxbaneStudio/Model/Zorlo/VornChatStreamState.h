#pragma once

#include "OxbaneStudio/Model/Zorlo/VornAgentFrame.h"
#include "OxbaneStudio/Model/Zorlo/VornChatRefs.h"
#include "OxbaneStudio/Model/Zorlo/VornDeviceWire.h"

#include <QDateTime>
#include <QString>

#include <cstdint>
#include <map>
#include <optional>
#include <tuple>
#include <variant>
#include <vector>

namespace OxbaneStudio {

// What one folded stream event means for the transcript.
struct VornChatStreamChange {
    struct Call { QString title; QString tool; bool operator==(const Call &) const = default; };
    struct Row { QString title; QString detail; bool operator==(const Row &) const = default; };
    struct AppReady { VornChatAppRef app; bool operator==(const AppReady &) const = default; };
    struct AppProposal { VornChatAppProposal proposal; bool operator==(const AppProposal &) const = default; };
    struct StepOutcome { QString tool; bool ok = false; QString detail; bool operator==(const StepOutcome &) const = default; };
    struct ClientCall { VornDeviceToolCall call; bool operator==(const ClientCall &) const = default; };
    struct None { bool operator==(const None &) const = default; };
    struct Token { bool operator==(const Token &) const = default; };
    struct Status { bool operator==(const Status &) const = default; };
    struct Thought { bool operator==(const Thought &) const = default; };
    // The platform waits for tool results: stop reading this stream.
    struct AwaitTools { bool operator==(const AwaitTools &) const = default; };
    struct Terminal { bool operator==(const Terminal &) const = default; };

    using Value = std::variant<Call, Row, AppReady, AppProposal, StepOutcome, ClientCall, None, Token, Status, Thought,
                               AwaitTools, Terminal>;
    Value value;

    template<typename Case, typename = std::enable_if_t<std::is_constructible_v<Value, Case>>>
    VornChatStreamChange(Case change) : value(std::move(change)) {}
    template<typename T>
    const T *as() const { return std::get_if<T>(&value); }
    bool operator==(const VornChatStreamChange &) const = default;
};

// Everything one streamed answer told so far: folded from its events in arrival order on the main
// thread. A plain value; its only outside reading is the wall clock when thinking starts and ends.
struct VornChatStreamState {
    struct ToolOutcome {
        QString tool;
        bool ok = false;
        QString detail;
        bool operator==(const ToolOutcome &) const = default;
    };

    QString text;
    std::optional<QString> statusLine;
    std::optional<QString> workingLine;
    std::optional<QString> strategy;
    std::optional<QString> conversationID;
    std::optional<QString> error;
    std::optional<VornAgentRejection> rejection;
    bool wasCut = false;
    bool isTerminal = false;
    std::optional<int64_t> inputTokens;
    std::optional<int64_t> outputTokens;
    VornToolCallFold fold;
    std::optional<QString> finishReason;
    QString thought;
    std::optional<QDateTime> thoughtStartedAt;
    std::optional<int64_t> thoughtSeconds;
    std::vector<VornDeviceToolCall> clientCalls;
    std::optional<VornAwaitedTools> awaiting;
    std::map<QString, QString> toolLabels;
    QString name;

    // `name` is whatever answers (shown in the status line and one error sentence); `toolLabels`
    // names tools for the working line.
    explicit VornChatStreamState(QString name, std::map<QString, QString> toolLabels = {});

    VornChatStreamChange apply(const VornAgentStreamEvent &event);

    bool hasVisibleText() const { return !text.trimmed().isEmpty(); }
    bool hasThought() const { return !thought.trimmed().isEmpty(); }
    // Adds the counts that are present to the stored ones (an absent stored count counts as 0).
    void addUsage(std::optional<int64_t> input, std::optional<int64_t> output);
    // "Zorlo · strategy · N in · M out" of a stream that ended well; nothing otherwise.
    std::optional<QString> receiptLine() const;
    // A progress line such as "set_level → ok: done" read as the end of a tool call.
    static std::optional<ToolOutcome> toolOutcome(const QString &line);
    // The user's sentence for a refusal.
    static QString refusalSentence(const VornAgentRejection &rejection);
    // The error of a stream that ended before its done marker, `name` answering.
    static QString cutSentence(const QString &name);

    bool operator==(const VornChatStreamState &) const = default;

private:
    VornChatStreamChange apply(const VornAgentWireFrame &frame);
    VornChatStreamChange appendText(const QString &piece);
    VornChatStreamChange close();
    QString label(const QString &tool) const;
};

} // namespace OxbaneStudio

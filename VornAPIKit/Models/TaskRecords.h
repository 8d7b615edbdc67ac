#pragma once

#include "VornAPIKit/Core/JSONValue.h"
#include "VornAPIKit/Models/AgentFrames.h"
#include "VornAPIKit/Models/ServiceEnums.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <optional>

namespace VornAPIKit {

class JSONDecoder;

// Records of the task board and the agent chat.
// Their readers come with their domains; these hold what the service signatures and the demo
// data name.

struct TaskComment {
    QString id;
    QString authorId;
    QString authorName;
    QString content;
    QString createdAt;
    bool operator==(const TaskComment &) const = default;
};

struct TaskPage {
    JSONValue tasks;
    int total = 0;
    bool hasMore = false;
    int count = 0;
    bool operator==(const TaskPage &) const = default;
};

struct TaskRun {
    QString id;
    QString mode;
    QString status;
    QString fromStage;
    QString toStage;
    QString startedAt;
    std::optional<QString> finishedAt;
    int tokensIn = 0;
    int tokensOut = 0;
    std::optional<QString> summary;
    JSONValue door;
    bool operator==(const TaskRun &) const = default;
};

struct TaskRunDoorConfirmation {
    JSONValue door;
    JSONValue run;
    bool resumed = false;
    JSONValue resumedRun;
    bool operator==(const TaskRunDoorConfirmation &) const = default;
};

struct VornTask {
    QString id;
    QString name;
    QString status;
    QString priority;
    QString taskType;
    QString createdAt;
    std::optional<QString> assigneeName;
    std::optional<QString> assignee;
    std::optional<QString> assigneeKind;
    std::optional<QString> description;
    std::optional<QString> runStatus;
    bool blocked = false;
    bool operator==(const VornTask &) const = default;
};

// Seconds a task spent in each stage of the board.
struct TaskTimeInStatus {
    int64_t todo = 0, research = 0, plan = 0, design = 0, breakdown = 0, build = 0, verify = 0, deploy = 0, done = 0;
    int64_t totalSec = 0;
    bool operator==(const TaskTimeInStatus &) const = default;
};

// Agent tokens a task cost per stage, with the totals and the estimate.
struct TaskTokenCost {
    int64_t research = 0, plan = 0, design = 0, breakdown = 0, build = 0, verify = 0, deploy = 0, done = 0;
    int64_t tokensIn = 0;
    int64_t tokensOut = 0;
    int64_t total = 0;
    int64_t estimated = 0;
    int64_t variance = 0;
    int64_t costMicroUsd = 0;
    bool operator==(const TaskTokenCost &) const = default;
};

// One message of an agent chat's conversation. The role is free text; image references pass
// through unread, and an empty list is still written.
struct AgentChatMessage {
    QString role;
    QString content;
    std::optional<QStringList> images;

    static AgentChatMessage decode(const JSONDecoder &decoder);
    nlohmann::ordered_json toWire() const;
    bool operator==(const AgentChatMessage &) const = default;
};

// The code repository of an app the user has open: the ref, file and selection in view.
struct RepoContext {
    QString appId;
    std::optional<QString> ref;
    std::optional<QString> currentPath;
    std::optional<QString> selection;

    static RepoContext decode(const JSONDecoder &decoder);
    nlohmann::ordered_json toWire() const;
    bool operator==(const RepoContext &) const = default;
};

// Where in the client the chat is held: the page, the client's mode word and the document open
// there, with the repository in view when there is one.
struct DyraPageContext {
    // The mode word of this client, for callers to put into vornMode; a wire word.
    static inline const QString platformMode = QStringLiteral("macos");

    QString path;
    QString vornMode;
    std::optional<QString> docId;
    std::optional<QString> docTitle;
    bool docDirty = false;
    std::optional<QString> docContent;
    std::optional<RepoContext> repo;

    static DyraPageContext decode(const JSONDecoder &decoder);
    nlohmann::ordered_json toWire() const;
    bool operator==(const DyraPageContext &) const = default;
};

// The body of one agent chat turn. Without a conversation id the turn starts a new conversation.
struct AgentRequestBody {
    QList<AgentChatMessage> messages;
    std::optional<DyraPageContext> pageContext;
    std::optional<QString> conversationId;
    std::optional<QString> workspaceContext;
    std::optional<QString> appGenerationAppId;
    std::optional<QString> strategy;
    std::optional<QString> taskId;

    static AgentRequestBody decode(const JSONDecoder &decoder);
    // "messages" first, then "strategy", then the rest in field order: the platform's own order.
    nlohmann::ordered_json toWire() const;
    bool operator==(const AgentRequestBody &) const = default;
};

} // namespace VornAPIKit

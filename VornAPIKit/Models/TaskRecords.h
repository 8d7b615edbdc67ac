#pragma once

#include "VornAPIKit/Core/JSONValue.h"
#include "VornAPIKit/Models/ServiceEnums.h"

#include <QString>

#include <cstdint>
#include <optional>

namespace VornAPIKit {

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
    QString finishedAt;
    int tokensIn = 0;
    int tokensOut = 0;
    QString summary;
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

// The request of one agent chat turn, as the platform's agent reads it.
struct AgentRequestBody {
    JSONValue body;
    bool operator==(const AgentRequestBody &) const = default;
};

// One event of the agent's streamed answer.
struct AgentStreamEvent {
    QString event;
    JSONValue data;
    bool operator==(const AgentStreamEvent &) const = default;
};

} // namespace VornAPIKit

#pragma once

#include "VornAPIKit/Core/JSONValue.h"
#include "VornAPIKit/Models/AgentFrames.h"
#include "VornAPIKit/Models/ServiceEnums.h"

#include <QDateTime>
#include <QList>
#include <QTimeZone>
#include <QString>
#include <QStringList>

#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <optional>
#include <utility>

namespace VornAPIKit {

class JSONDecoder;

// Records of the task board: tasks with their reminders and per-stage accounting, comments, pages,
// agent runs and their doors; and the body of an agent chat turn. Every record reads its keys in
// the platform's order and stops at the first failure; absent optional values are not written.

// The nine board stages, in board order.
inline const QStringList taskBoardStages{QStringLiteral("todo"),   QStringLiteral("research"), QStringLiteral("plan"),
                                         QStringLiteral("design"), QStringLiteral("breakdown"), QStringLiteral("build"),
                                         QStringLiteral("verify"), QStringLiteral("deploy"),   QStringLiteral("done")};

using TaskStageValues = QList<std::pair<QString, int64_t>>;

// Seconds a task spent in each stage of the board. Fields in their construction order; `totalSec`
// is carried as received, never summed.
struct TaskTimeInStatus {
    int64_t researchSec = 0, planSec = 0, designSec = 0, breakdownSec = 0, buildSec = 0, verifySec = 0, doneSec = 0;
    int64_t totalSec = 0;
    int64_t todoSec = 0, deploySec = 0;

    // Research to done without todo and deploy (7 entries); every board stage (9 entries).
    TaskStageValues byStage() const;
    TaskStageValues byBoardStage() const;

    static TaskTimeInStatus decode(const JSONDecoder &decoder);
    nlohmann::ordered_json toWire() const;
    bool operator==(const TaskTimeInStatus &) const = default;
};

// Agent tokens a task cost per stage, with the totals, the estimate and the cost in millionths of
// a US dollar. Fields in their construction order (deploy second to last).
struct TaskTokenCost {
    int64_t research = 0, plan = 0, design = 0, breakdown = 0, build = 0, verify = 0, done = 0;
    int64_t tokensIn = 0;
    int64_t tokensOut = 0;
    int64_t total = 0;
    std::optional<int64_t> estimated;
    std::optional<int64_t> variance;
    int64_t deploy = 0;
    std::optional<int64_t> costMicroUsd;

    // Research to done without deploy (7 entries); research to done (8 entries: there is no todo).
    TaskStageValues byStage() const;
    TaskStageValues byBoardStage() const;

    static TaskTokenCost decode(const JSONDecoder &decoder);
    nlohmann::ordered_json toWire() const;
    bool operator==(const TaskTokenCost &) const = default;
};

QString taskAssigneeKindWord(TaskAssigneeKind kind);
// Exact words only: "Agent" is no kind.
std::optional<TaskAssigneeKind> taskAssigneeKindFromWord(const QString &word);

// One item of the task board. Its identifier travels under "task_id" both ways.
struct VornTask {
    static inline const QString vornyAssignee = QStringLiteral("vorny");
    // Passed to with(), the empty assignee removes the assignee and the empty reminder the reminder.
    static inline const QString unassigned = QString();
    static inline const QString noReminder = QString();
    static inline const QString reminderType = QStringLiteral("reminder");
    static inline const QStringList types{QStringLiteral("task"), QStringLiteral("bug"), QStringLiteral("feature"),
                                          QStringLiteral("request"), QStringLiteral("reminder")};

    QString id;
    QString name;
    std::optional<QString> status;
    std::optional<QString> priority;
    std::optional<QString> taskType;
    std::optional<QString> assigneeName;
    std::optional<QString> description;
    std::optional<QString> assignee;
    std::optional<QString> assigneeKind;
    std::optional<QString> runStatus;
    std::optional<QString> createdAt;
    std::optional<bool> blocked;
    std::optional<int64_t> ageInStageSec;
    std::optional<int64_t> timeTotalSec;
    std::optional<int64_t> tokensTotal;
    std::optional<TaskTimeInStatus> timeInStatus;
    std::optional<TaskTokenCost> tokenCost;
    std::optional<QString> remindAt;
    std::optional<QString> remindedAt;

    // "vorny" exactly is the assistant; anything else (the empty text too) a member.
    static TaskAssigneeKind kind(const QString &assignee);

    // A copy with the given fields changed. The empty assignee removes the assignee with its name
    // and kind; the empty reminder removes the reminder and when it rang; a new reminder clears
    // when the old one rang, so it can ring again.
    VornTask with(std::optional<QString> status = std::nullopt, std::optional<QString> priority = std::nullopt,
                  std::optional<QString> assignee = std::nullopt, std::optional<QString> assigneeName = std::nullopt,
                  std::optional<QString> assigneeKind = std::nullopt, std::optional<QString> remindAt = std::nullopt) const;

    // Reminders.
    bool isReminder() const { return taskType == reminderType; }
    std::optional<QDateTime> remindAtDate() const;
    std::optional<QDateTime> remindedAtDate() const;
    // Rung once it rang (any remindedAt text counts), or once a readable remindAt is at or before `at`.
    bool hasRung(const QDateTime &at) const;

    // An RFC 3339 date-time with a zone designator, with or without fractional seconds.
    static std::optional<QDateTime> instant(const QString &text);
    // Whole seconds in `zone`, the offset written "Z" when it is zero.
    static QString rfc3339(const QDateTime &instant, const QTimeZone &zone);
    // `by` seconds after the reminder's own instant when that is still ahead of `now`, else after
    // `now`, written in `zone`.
    static QString snoozedInstant(const std::optional<QString> &from, const QDateTime &now, double by, const QTimeZone &zone);

    static VornTask decode(const JSONDecoder &decoder);
    nlohmann::ordered_json toWire() const;
    bool operator==(const VornTask &) const = default;
};

struct TaskComment {
    QString id;
    std::optional<QString> authorId;
    QString authorName;
    QString content;
    std::optional<QString> createdAt;

    static TaskComment decode(const JSONDecoder &decoder);
    nlohmann::ordered_json toWire() const;
    bool operator==(const TaskComment &) const = default;
};

// One page of a task listing, with the counts as the platform reports them (checked against nothing).
struct TaskPage {
    QList<VornTask> tasks;
    std::optional<int64_t> total;
    std::optional<bool> hasMore;
    std::optional<int64_t> count;

    static TaskPage decode(const JSONDecoder &decoder);
    nlohmann::ordered_json toWire() const;
    bool operator==(const TaskPage &) const = default;
};

// The answer of a create call.
struct TaskCreatedEnvelope {
    QString taskId;
    static TaskCreatedEnvelope decode(const JSONDecoder &decoder);
};

// The answer of a comment listing; only the object form.
struct TaskCommentsEnvelope {
    QList<TaskComment> comments;
    static TaskCommentsEnvelope decode(const JSONDecoder &decoder);
};

// The step of an agent run that waits for a person: landing a change, or a release.
struct TaskRunDoor {
    QString id;
    QString runId;
    QString taskId;
    QString kind;
    QString appId;
    QString sha;
    QString summary;
    QString command;
    QString state;
    std::optional<QString> openedAt;
    std::optional<QString> confirmedAt;
    std::optional<QString> confirmedBy;
    std::optional<QString> closedAt;
    std::optional<QString> closedReason;

    bool isOpen() const { return state == u"open"; }
    bool isConfirmed() const { return state == u"confirmed"; }
    // The first 8 characters of the commit, or all of a shorter one.
    QString shortSha() const { return sha.left(8); }
    QString verb() const { return kind == u"release" ? QStringLiteral("Release") : QStringLiteral("Land"); }

    static TaskRunDoor decode(const JSONDecoder &decoder);
    nlohmann::ordered_json toWire() const;
    bool operator==(const TaskRunDoor &) const = default;
};

// One agent run of a task, moving it between stages, perhaps stopped at a door.
struct TaskRun {
    static inline const QStringList shipStages{QStringLiteral("build"), QStringLiteral("gates"),   QStringLiteral("pr"),
                                               QStringLiteral("door"),  QStringLiteral("land"),    QStringLiteral("watch"),
                                               QStringLiteral("release"), QStringLiteral("record")};

    QString id;
    std::optional<QString> mode;
    QString status;
    std::optional<QString> fromStage;
    std::optional<QString> toStage;
    std::optional<QString> startedAt;
    std::optional<QString> finishedAt;
    std::optional<int64_t> tokensIn;
    std::optional<int64_t> tokensOut;
    std::optional<QString> summary;
    std::optional<QString> error;
    std::optional<QString> runClass; // "class" on the wire
    std::optional<QString> stage;
    std::optional<TaskRunDoor> door;

    // Queued, running or waiting, in exactly those words.
    bool isActive() const;
    bool isShip() const { return runClass == u"ship"; }
    std::optional<TaskRunDoor> openDoor() const;

    static TaskRun decode(const JSONDecoder &decoder);
    nlohmann::ordered_json toWire() const;
    bool operator==(const TaskRun &) const = default;
};

// The answer to confirming a door.
struct TaskRunDoorConfirmation {
    TaskRunDoor door;
    TaskRun run;
    bool resumed = false;
    std::optional<TaskRun> resumedRun;

    static TaskRunDoorConfirmation decode(const JSONDecoder &decoder);
    nlohmann::ordered_json toWire() const;
    bool operator==(const TaskRunDoorConfirmation &) const = default;
};

// The answer of a run listing: a bare array of runs, or an object with "runs".
struct TaskRunsEnvelope {
    QList<TaskRun> runs;
    static TaskRunsEnvelope decode(const JSONDecoder &decoder);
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

#pragma once

#include "OxbaneStudio/Model/Zorlo/VornAgentRequest.h"
#include "OxbaneStudio/Model/Zorlo/VornChatAttachment.h"
#include "OxbaneStudio/Model/Zorlo/VornChatRefs.h"

#include <QString>
#include <QStringList>
#include <QUuid>

#include <cstdint>
#include <optional>
#include <variant>
#include <vector>

namespace OxbaneStudio {

// One row of a chat's transcript: an ask, an answer, or a tool row between them.
struct VornChatEntry {
    enum class Kind { user, assistant, tool };
    // What a tool row is; user and assistant rows keep `step`.
    enum class Role { step, reference, receipt, app, doc };
    struct Running { bool operator==(const Running &) const = default; };
    struct Done { bool operator==(const Done &) const = default; };
    struct Failed { QString message; bool operator==(const Failed &) const = default; };
    using Outcome = std::variant<Running, Done, Failed>;

    QUuid id = QUuid::createUuid();
    Kind kind = Kind::user;
    // user: the ask as sent; assistant: the answer; tool rows: the row's line.
    QString text;
    // assistant: the model that answered; tool rows: the row's heading.
    std::optional<QString> title;
    QStringList attachmentNames;
    Role role = Role::step;
    std::optional<Outcome> outcome;
    // Every answer given to the same ask, oldest first; `version` is the one shown.
    QStringList versions;
    int64_t version = 0;
    std::optional<VornDeviceToolStep> call;
    std::optional<QString> thought;
    std::optional<int64_t> thoughtSeconds;
    std::optional<VornChatAppRef> app;
    std::optional<VornChatDocRef> doc;
    std::optional<QString> toolName;

    // The failure message the archive keeps for a failed step that carries no call.
    std::optional<QString> archivedFailure() const;
    // The archive's name of a role; nothing for a step.
    static std::optional<QString> archiveName(Role role);
    // Unknown names and none give `step`; names match exactly.
    static Role roleNamed(const std::optional<QString> &archiveName);

    bool operator==(const VornChatEntry &) const = default;
};

// The draft and staged files put aside while a turn runs.
struct VornChatQueuedAsk {
    QString text;
    std::vector<VornChatAttachment> attachments;
    bool operator==(const VornChatQueuedAsk &) const = default;
};

// Bring an entry into view; every request is a fresh value, so repeated ones all arrive.
struct VornChatScrollRequest {
    QUuid id = QUuid::createUuid();
    QUuid entryID;
    bool operator==(const VornChatScrollRequest &) const = default;
};

// Whether the transcript follows its newest row, and how many rows came while it did not.
struct VornChatTailPin {
    bool isPinned = true;
    int64_t unseen = 0;
    bool operator==(const VornChatTailPin &) const = default;
};

// An error card under the transcript, with the one thing the user can do about it.
struct VornChatFault {
    struct TopUp { QString path; bool operator==(const TopUp &) const = default; };
    struct SignIn { bool operator==(const SignIn &) const = default; };
    struct TryAgain { bool operator==(const TryAgain &) const = default; };
    struct PickAnotherModel { bool operator==(const PickAnotherModel &) const = default; };
    struct ContinueTurn { bool operator==(const ContinueTurn &) const = default; };
    using Action = std::variant<TopUp, SignIn, TryAgain, PickAnotherModel, ContinueTurn>;

    QString message;
    std::optional<Action> action;
    bool operator==(const VornChatFault &) const = default;
};

// A studio tool run waiting for the user's answer.
struct VornDeviceApproval {
    VornDeviceToolCall call;
    QString title;
    QString reason;
    QString detail;
    bool operator==(const VornDeviceApproval &) const = default;
};

enum class VornDeviceApprovalAnswer { allow, allowForChat, deny };

// A chat's title: the stored title when it has more than blanks, else the first line of the first
// ask cut to 60 characters, else "New chat".
QString vornChatTitle(const std::optional<QString> &storedTitle, const std::optional<QString> &firstAsk);

} // namespace OxbaneStudio

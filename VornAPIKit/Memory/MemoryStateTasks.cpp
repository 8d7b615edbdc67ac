/*
 * Gives task times as UTC wire text, adds comments to a task in the name of the profile's user,
 * and supplies the clock that task code reads, the system's unless another is installed.
 */
#include "VornAPIKit/Memory/MemoryState.h"

#include "VornAPIKit/Models/TaskRecords.h"

namespace VornAPIKit {

QString MemoryState::wireInstant(const QString &text)
{
    const std::optional<QDateTime> instant = VornTask::instant(text);
    // Text that yields no instant goes back unchanged instead of turning empty.
    return instant ? VornTask::rfc3339(*instant, QTimeZone::utc()) : text;
}

void MemoryState::Turn::appendTaskComment(const QString &taskId, const QString &body)
{
    const UserProfile user = profile();
    // The email stays as the author when no member has the user's id.
    QString author = user.email;
    for (const WorkspaceMember &member : fields.seed.members) {
        if (member.id == user.userId) {
            author = member.name;
            break;
        }
    }
    // The demo platform's comment time is fixed, as the demo board's own comments are.
    TaskComment comment{nextId(QStringLiteral("tc")), user.userId, author, body.trimmed(), QStringLiteral("2026-09-13 09:00")};
    fields.seed.taskComments[taskId].append(std::move(comment));
}

QDateTime MemoryState::Turn::tasksNow() const { return fields.tasksClock ? fields.tasksClock() : QDateTime::currentDateTimeUtc(); }

void MemoryState::setTasksClock(std::function<QDateTime()> clock)
{
    transact([&](Turn &turn) { turn.fields.tasksClock = std::move(clock); });
}

} // namespace VornAPIKit

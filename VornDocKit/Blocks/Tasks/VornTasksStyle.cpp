/*
 * Turns a task line's done flag and signature into the drawing choices of one row, and converts
 * the two role enums to and from words. The words tasksMarkRole and tasksTextRole accept are the
 * ones the rawValue overloads write, so both directions must change together.
 */
#include "VornDocKit/Blocks/Tasks/VornTasksStyle.h"

#include "VornDocKit/Words.h"

namespace VornDocKit {

QString VornTaskLine::id() const
{
    // An absent assignee still leaves the second dash: an open, unsigned "Buy milk" gives
    // "false-Buy milk-", the same as an empty assignee would.
    return (isDone ? QStringLiteral("true") : QStringLiteral("false")) + u'-' + text + u'-' + assignee.value_or(QString());
}

VornTasksStyle VornTasksStyle::resolve(bool isDone, bool hasAssignee)
{
    // Both returns are positional, so the values must follow the field order of the struct.
    if (isDone) return {QStringLiteral("checkmark.square.fill"), MarkRole::accent, TextRole::secondary, true, hasAssignee, true};
    return {QStringLiteral("square"), MarkRole::secondary, TextRole::primary, false, hasAssignee, false};
}

bool VornTasksStyle::showsAssigneeOf(const std::optional<QString>& assignee)
{
    // The presence test comes first because the dereference needs a value.
    return assignee && !trimBlanks(*assignee).isEmpty();
}

QString rawValue(VornTasksStyle::MarkRole role)
{
    return role == VornTasksStyle::MarkRole::accent ? QStringLiteral("accent") : QStringLiteral("secondary");
}

QString rawValue(VornTasksStyle::TextRole role)
{
    return role == VornTasksStyle::TextRole::primary ? QStringLiteral("primary") : QStringLiteral("secondary");
}

std::optional<VornTasksStyle::MarkRole> tasksMarkRole(const QString& raw)
{
    if (raw == QStringLiteral("accent")) return VornTasksStyle::MarkRole::accent;
    if (raw == QStringLiteral("secondary")) return VornTasksStyle::MarkRole::secondary;
    return std::nullopt;
}

std::optional<VornTasksStyle::TextRole> tasksTextRole(const QString& raw)
{
    if (raw == QStringLiteral("primary")) return VornTasksStyle::TextRole::primary;
    if (raw == QStringLiteral("secondary")) return VornTasksStyle::TextRole::secondary;
    return std::nullopt;
}

} // namespace VornDocKit

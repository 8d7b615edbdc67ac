#pragma once
// What one line of the `::tasks` list shows: a box that fills when the task is done, its words struck and
// dimmed once done, and the "@" chip when the line was signed. Two states only, open and done.
#include <QString>

#include <optional>

namespace VornDocKit {

struct VornTaskLine {
    bool isDone = false;
    QString text;
    std::optional<QString> assignee;

    // "true-<text>-<assignee>"; the list keys its lines by position, not by this.
    QString id() const;
    friend bool operator==(const VornTaskLine&, const VornTaskLine&) = default;
};

struct VornTasksStyle {
    enum class MarkRole { accent, secondary };
    enum class TextRole { primary, secondary };

    QString symbol;
    MarkRole markRole = MarkRole::secondary;
    TextRole textRole = TextRole::primary;
    bool strikethrough = false;
    bool showsAssignee = false;
    bool isSelected = false;

    static VornTasksStyle resolve(bool isDone, bool hasAssignee);
    // A signed line: an assignee with something besides spaces and tabs.
    static bool showsAssigneeOf(const std::optional<QString>& assignee);

    friend bool operator==(const VornTasksStyle&, const VornTasksStyle&) = default;
};

QString rawValue(VornTasksStyle::MarkRole role);
QString rawValue(VornTasksStyle::TextRole role);
std::optional<VornTasksStyle::MarkRole> tasksMarkRole(const QString& raw);
std::optional<VornTasksStyle::TextRole> tasksTextRole(const QString& raw);

namespace VornTasksMetrics {
inline constexpr double rowSpacing = 8;
inline constexpr double markSpacing = 10;
inline constexpr double chipPaddingHorizontal = 6;
inline constexpr double chipPaddingVertical = 2;
inline constexpr double chipFillAlpha = 0.15;
} // namespace VornTasksMetrics

} // namespace VornDocKit

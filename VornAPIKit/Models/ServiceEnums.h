#pragma once

namespace VornAPIKit {

// The small enumerations the service signatures name; the words they travel as come with their domains.
enum class DocKind { doc, sheet, deck, site, note };
enum class MediaFamily { all, images, video, audio, files };
enum class MediaScope { mine, workspace, public_ };
enum class VornEmailFolder { inbox, unread, priority, archive, sent, all };
enum class VornEmailTriage { read, unread, archive, trash, star, unstar, spam };
enum class VornPostAction { draft, submit, schedule, postNow };
enum class VornPostStatus { draft, pendingApproval, approved, scheduled, posting, published, failed, withdrawn, unknown };
enum class TaskAssigneeKind { member, agent };
enum class AppListOrder { name, created };
enum class AppShareRole { tester, viewer };
enum class AppPRState { open, closed, merged, all };
enum class PRReviewVerdict { approved, changesRequested };

} // namespace VornAPIKit

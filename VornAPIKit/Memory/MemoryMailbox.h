#pragma once

#include "VornAPIKit/Memory/MemoryState.h"
#include "VornAPIKit/Models/EmailRecords.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

namespace VornAPIKit {

// The connected mailboxes of the in-memory platform, as operations on one turn of the state: the
// folders are views over each thread's labels, triage edits those labels, and nothing here adds
// mail or emits a frame. Every refusal comes before the first write.
class MemoryMailbox {
public:
    explicit MemoryMailbox(MemoryState::Turn &turn) : turn(turn) {}

    static inline const QString savedNote = QStringLiteral("the file library has no folders yet; the file is in Uploads");

    // Whether a thread shows in a folder: trash and spam show nowhere, labels compared in any case.
    static bool isIn(const VornEmailThread &thread, VornEmailFolder folder);
    // The thread after a triage action; only its labels and unread flag change.
    static VornEmailThread after(const VornEmailThread &thread, VornEmailTriage action);

    // 404 "not_found" for no thread with that id.
    qsizetype threadIndex(const QString &id) const;
    // The folder's threads of one account (none or empty: every account) whose subject, snippet or
    // sender holds the query, newest first; threads of one time keep their stored order.
    QList<VornEmailThread> sortedThreads(VornEmailFolder folder, const std::optional<QString> &account,
                                         const std::optional<QString> &query) const;
    // One page of the listing: the limit held to 1...50 and a negative offset read as 0.
    VornEmailThreadPage page(VornEmailFolder folder, const std::optional<QString> &account,
                             const std::optional<QString> &query, int limit, int offset) const;
    // Reading a thread leaves it unread.
    VornEmailThreadDetail threadDetail(const QString &id) const;
    // Read and unread carry the thread's new flag down to its messages.
    VornEmailThread triage(const QString &id, VornEmailTriage action);
    QByteArray attachment(const QString &message, const QString &id) const;
    // One record per attachment: saving again answers it with this call's ids and note.
    VornEmailSavedFile saveAttachment(const QString &thread, const QString &message, const QString &id,
                                      const std::optional<QString> &folder);
    // The account and its threads go; their messages and bytes stay, out of reach.
    void disconnect(const QString &account);

    MemoryState::Turn &turn;
};

} // namespace VornAPIKit

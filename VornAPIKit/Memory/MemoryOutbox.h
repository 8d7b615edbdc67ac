#pragma once

#include "VornAPIKit/Memory/MemoryState.h"
#include "VornAPIKit/Models/EmailRecords.h"

#include <QList>
#include <QString>

#include <optional>

namespace VornAPIKit {

// Outgoing mail of the in-memory platform, as operations on one turn of the state. A row changes
// only while its status is editable and only when the caller names its current version; every
// accepted change raises the version and renews `updatedAt`, and a refusal leaves the row as it
// was. Release is simulated: nothing leaves the program. Nothing here emits a frame.
class MemoryOutbox {
public:
    explicit MemoryOutbox(MemoryState::Turn &turn) : turn(turn) {}

    static inline const QString noRecipient = QStringLiteral("The message has no recipient.");
    // An ISO 8601 UTC time with milliseconds; of one form, so two compare as text.
    static QString timeText(const QDateTime &time);

    // Newest created first; the stored order is left alone.
    QList<VornEmailOutbound> list() const;
    VornEmailOutbound row(const QString &id) const;
    VornEmailOutbound create(const std::optional<QString> &account, const QString &to, const QString &cc,
                             const QString &subject, const QString &body);
    VornEmailOutbound update(const QString &id, int64_t version, const VornEmailOutboundFields &fields);
    VornEmailOutbound saveDraft(const QString &id, int64_t version);
    VornEmailOutbound release(const QString &id, int64_t version);
    VornEmailOutbound discard(const QString &id, int64_t version);
    VornEmailOutbound attach(const QString &id, int64_t version, const QString &fileId);
    // Takes no version: the attachment id names what goes.
    VornEmailOutbound detach(const QString &id, const QString &attachment);

    MemoryState::Turn &turn;

private:
    qsizetype index(const QString &id) const;
    // The edit check: the row, then its version, then its status.
    qsizetype editable(const QString &id, int64_t version) const;
    // Writes the changed row back at its place with the next version and the time now.
    VornEmailOutbound store(qsizetype at, VornEmailOutbound::Changes changes);
    bool isConnected(const QString &account) const;
};

} // namespace VornAPIKit

#pragma once

#include <QByteArray>
#include <QString>

namespace VornAPIKit {

// One complete server-sent event: its name ("message" when none was given) and its data lines
// joined with line feeds, as the bytes the server sent (UTF-8 when well formed).
struct SSEFrame {
    QString event;
    QByteArray data;

    bool operator==(const SSEFrame &) const = default;

    // The data as text, ill-formed bytes replaced.
    QString text() const { return QString::fromUtf8(data); }
    // The data for a reader that needs well-formed UTF-8: itself, or with ill-formed bytes replaced.
    QByteArray wellFormedData() const { return data.isValidUtf8() ? data : text().toUtf8(); }
};

} // namespace VornAPIKit

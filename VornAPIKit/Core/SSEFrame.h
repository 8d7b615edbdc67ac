#pragma once

#include <QString>

namespace VornAPIKit {

// One complete server-sent event: its name ("message" when none was given) and its data lines
// joined with line feeds.
struct SSEFrame {
    QString event;
    QString data;

    bool operator==(const SSEFrame &) const = default;
};

} // namespace VornAPIKit

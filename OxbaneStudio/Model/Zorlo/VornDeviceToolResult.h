#pragma once

#include "VornAPIKit/Core/JSONValue.h"

#include <QString>

#include <optional>

namespace OxbaneStudio {

// What one studio tool hands back to the model: on success as a rule a compact JSON object and a
// few words for the transcript; on failure one sentence and no summary.
struct VornDeviceToolResult {
    bool ok = false;
    QString output;
    std::optional<QString> brief;

    static VornDeviceToolResult success(QString output, std::optional<QString> brief) { return {true, std::move(output), std::move(brief)}; }
    static VornDeviceToolResult failure(QString sentence) { return {false, std::move(sentence), std::nullopt}; }

    // The first non-empty line of the output; the whole output when it has none.
    QString firstLine() const;
    bool operator==(const VornDeviceToolResult &) const = default;
};

namespace ZorloFormat {
// One line of JSON, object keys sorted, slashes as they are; "{}" when it cannot be written.
QString compact(const VornAPIKit::JSONValue &value);
// A whole value as an integer, any other with two decimals.
QString trimmed(float value);
// Half away from zero to `places` decimals; null for a missing or non-finite value.
VornAPIKit::JSONValue rounded(std::optional<double> value, int places = 1);
} // namespace ZorloFormat

} // namespace OxbaneStudio

#pragma once
// Two small formats a host packs Mac presentation hints into ordinary blocks with, so the blocks stay plain
// parsed data every renderer reads: per-step durations in a `::progress` block's source, and a titled
// stat band as a `::stats` block whose first item is a head marker. Pure.
#include "VorndocRender/generated/NativeRecords.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace VornDocKit {

namespace VornDocMacStepper {
inline const QString sourcePrefix = QStringLiteral("vorndoc-mac-stepper:");
// The prefix, then the texts joined by "|", each "|" inside a text written as "/".
QString encode(const QStringList& durations);
// None unless the source starts with the prefix exactly; the pieces between "|" as they stand, empty
// ones kept; nothing after the prefix is no durations at all.
std::optional<QStringList> decode(const std::optional<QString>& source);
} // namespace VornDocMacStepper

namespace VornDocStatBand {
inline const QString headColor = QStringLiteral("vorndoc-mac-band-head");
inline const QString currentColor = QStringLiteral("current");

struct Band {
    QString title;
    std::vector<VorndocRender::NativeStatItem> items;
    friend bool operator==(const Band&, const Band&) = default;
};

VorndocRender::NativeBlock encode(const QString& title, const std::vector<VorndocRender::NativeStatItem>& items);
// None unless the first item carries the head colour exactly.
std::optional<Band> decode(const std::vector<VorndocRender::NativeStatItem>& items);
} // namespace VornDocStatBand

} // namespace VornDocKit

#pragma once
// What the `::qr` plate decides: show (the viewer's own code) or scan (where a code is captured), its
// caption and symbol, and whether it is a control: only a scan plate a host has wired is one. The kit
// encodes nothing and opens no camera. Pure.
#include <QList>
#include <QString>

#include <optional>

namespace VornDocKit {

enum class VornQrMode : quint8 { show, scan };

namespace VornQrModes {
QString rawValue(VornQrMode mode);
std::optional<VornQrMode> fromRaw(QStringView raw);
const QList<VornQrMode>& all();
// Trimmed and lower-cased "scan" is the scan plate; every other word, and none, shows.
VornQrMode from(const std::optional<QString>& word);
QString caption(VornQrMode mode);
QString symbol(VornQrMode mode);
} // namespace VornQrModes

struct VornQrStyle {
    VornQrMode mode = VornQrMode::show;
    bool isScan = false;
    QString caption;
    QString symbol;
    std::optional<QString> action;
    bool isWired = false;
    bool isActivatable = false;
    QString accessibilityLabel;

    static QString activationHint() { return QStringLiteral("Hands the scan to the host this block is wired to"); }

    static VornQrStyle resolve(VornQrMode mode, const std::optional<QString>& action, bool isWired);

    friend bool operator==(const VornQrStyle&, const VornQrStyle&) = default;
};

namespace VornQrMetrics {
inline constexpr double plateMaxWidth = 220;
inline constexpr double glyphSize = 72;
inline constexpr double platePadding = 24;
inline constexpr double spacing = 8;
} // namespace VornQrMetrics

} // namespace VornDocKit

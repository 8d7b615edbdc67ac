#include "VornDocKit/Blocks/Qr/VornQrStyle.h"

namespace VornDocKit {

namespace VornQrModes {

QString rawValue(VornQrMode mode) { return mode == VornQrMode::scan ? QStringLiteral("scan") : QStringLiteral("show"); }

std::optional<VornQrMode> fromRaw(QStringView raw)
{
    if (raw == u"show") return VornQrMode::show;
    if (raw == u"scan") return VornQrMode::scan;
    return std::nullopt;
}

const QList<VornQrMode>& all()
{
    static const QList<VornQrMode> modes{VornQrMode::show, VornQrMode::scan};
    return modes;
}

VornQrMode from(const std::optional<QString>& word)
{
    return word && word->trimmed().toLower() == u"scan" ? VornQrMode::scan : VornQrMode::show;
}

QString caption(VornQrMode mode) { return mode == VornQrMode::scan ? QStringLiteral("Scan a code") : QStringLiteral("Your code"); }

QString symbol(VornQrMode mode) { return mode == VornQrMode::scan ? QStringLiteral("qrcode.viewfinder") : QStringLiteral("qrcode"); }

} // namespace VornQrModes

VornQrStyle VornQrStyle::resolve(VornQrMode mode, const std::optional<QString>& action, bool isWired)
{
    VornQrStyle style;
    style.mode = mode;
    style.isScan = mode == VornQrMode::scan;
    style.caption = VornQrModes::caption(mode);
    style.symbol = VornQrModes::symbol(mode);
    if (action && !action->trimmed().isEmpty()) style.action = action->trimmed();
    style.isWired = isWired;
    style.isActivatable = isWired && style.isScan;
    style.accessibilityLabel = style.caption;
    return style;
}

} // namespace VornDocKit

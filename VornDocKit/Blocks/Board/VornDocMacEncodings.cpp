/*
 * Packs step durations into one string and a titled band into a stats block, with a decode for
 * each that returns none when its marker is missing.
 */
#include "VornDocKit/Blocks/Board/VornDocMacEncodings.h"

namespace VornDocKit {

namespace VornDocMacStepper {

QString encode(const QStringList& durations)
{
    QStringList written;
    written.reserve(durations.size());
    // Each text is a copy, so the caller's list keeps its bars; "1|2", "3" is written as 1/2|3 and
    // reads back with the slash.
    for (QString text : durations) written << text.replace(u'|', u'/');
    return sourcePrefix + written.join(u'|');
}

std::optional<QStringList> decode(const std::optional<QString>& source)
{
    if (!source || !source->startsWith(sourcePrefix)) return std::nullopt;
    const QString rest = source->mid(sourcePrefix.size());
    // Splitting an empty string would give one empty piece instead of no durations.
    if (rest.isEmpty()) return QStringList();
    return rest.split(u'|', Qt::KeepEmptyParts);
}

} // namespace VornDocMacStepper

namespace VornDocStatBand {

VorndocRender::NativeBlock encode(const QString& title, const std::vector<VorndocRender::NativeStatItem>& items)
{
    VorndocRender::block::Stats stats;
    stats.items.reserve(items.size() + 1);
    stats.items.push_back({title, QString(), headColor});
    stats.items.insert(stats.items.end(), items.begin(), items.end());
    return VorndocRender::NativeBlock(std::move(stats));
}

std::optional<Band> decode(const std::vector<VorndocRender::NativeStatItem>& items)
{
    // The empty check comes first because front() needs an item.
    if (items.empty() || items.front().color != headColor) return std::nullopt;
    return Band{items.front().value, {items.begin() + 1, items.end()}};
}

} // namespace VornDocStatBand

} // namespace VornDocKit

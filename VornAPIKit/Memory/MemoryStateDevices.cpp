/*
 * Replaces one stored device inside a transaction and returns the new copy, or nullopt for an
 * unknown id.
 */
#include "VornAPIKit/Memory/MemoryState.h"

namespace VornAPIKit {

std::optional<Device> MemoryState::setDeviceTv(const QString &id, bool enabled)
{
    return transact([&](Turn &turn) -> std::optional<Device> {
        for (Device &device : turn.fields.seed.devices) {
            if (device.id == id) {
                device = device.with(enabled);
                return device;
            }
        }
        return std::nullopt;
    });
}

// The first install for an id creates its list, and a slug installed twice appears twice.
void MemoryState::recordInstall(const QString &deviceId, const QString &slug)
{
    transact([&](Turn &turn) { turn.fields.seed.deviceInstalls[deviceId].append(slug); });
}

} // namespace VornAPIKit

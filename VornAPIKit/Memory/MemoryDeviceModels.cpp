/*
 * Answers which models fit a device and simulates the device's side of a model install. modelFits
 * reads the seeded fits, and memoryInstall, which rpc() calls for the install method, reads the
 * same fits to decide between resident, started and refused. A started install is written through
 * recordInstall after the decision is made.
 */
#include "VornAPIKit/Memory/MemoryDevicesService.h"

#include "VornAPIKit/Core/VornError.h"
#include "VornAPIKit/Memory/MemoryGate.h"
#include "VornAPIKit/Memory/MemoryState.h"
#include "VornAPIKit/Models/DeviceRecords.h"

namespace VornAPIKit {

namespace {

VornError deviceRefusedInstall() { return VornError::rejected(502, QStringLiteral("device_error")); }

JSONValue alreadyResident(const QString &slug)
{
    return JSONValue::object({{QStringLiteral("slug"), JSONValue(slug)},
                              {QStringLiteral("started"), JSONValue(false)},
                              {QStringLiteral("resident"), JSONValue(true)}});
}

JSONValue installStarted(const QString &slug, int64_t total)
{
    // Progress starts at zero bytes and the total is the model's full size, so this describes the
    // start of an install and not a later state.
    return JSONValue::object({{QStringLiteral("slug"), JSONValue(slug)},
                              {QStringLiteral("started"), JSONValue(true)},
                              {QStringLiteral("bytes_done"), JSONValue(0)},
                              {QStringLiteral("bytes_total"), JSONValue(total)}});
}

} // namespace

QCoro::Task<DeviceModelFits> MemoryDevicesService::modelFits(QString deviceID)
{
    MemoryGate{credentials}.require();
    // The device is looked up before its fits, so an unknown id fails with 404 and is not mistaken
    // for a device that has yet to report.
    if (!seededDevice(deviceID))
        throw VornError::rejected(404, QStringLiteral("not_found"));
    std::optional<DeviceModelFits> stored = state->transact([&](MemoryState::Turn &turn) -> std::optional<DeviceModelFits> {
        const auto &fits = turn.fields.seed.deviceModelFits;
        const auto found = fits.find(deviceID);
        return found == fits.end() ? std::nullopt : std::optional(found->second);
    });
    if (stored)
        co_return std::move(*stored);
    // A device that never reported: its hardware is unknown and no class lists a model yet.
    co_return DeviceModelFits{deviceID, {}, DeviceModelFits::emptyClasses()};
}

QCoro::Task<ModelInstallStart> MemoryDevicesService::installModel(QString deviceID, QString slug)
{
    co_return co_await installThroughRpc(std::move(deviceID), std::move(slug));
}

// No sign-in or capability check is made here; rpc() makes both before it calls this, and any
// other caller has to do the same.
QCoro::Task<JSONValue> MemoryDevicesService::memoryInstall(QString deviceId, JSONValue params)
{
    // A slug that is missing or not text becomes the empty text and goes through the same model
    // lookup as any other.
    const std::optional<JSONValue> member = params[QStringLiteral("slug")];
    const QString slug = member ? member->stringValue().value_or(QString()) : QString();
    // The device decides on its own copy; the record is a later, separate turn on the state.
    const std::optional<DeviceModelFit> fit = state->transact([&](MemoryState::Turn &turn) -> std::optional<DeviceModelFit> {
        const auto &fits = turn.fields.seed.deviceModelFits;
        const auto found = fits.find(deviceId);
        return found == fits.end() ? std::nullopt : found->second.model(slug);
    });
    // A device without fits and a model the device does not list end in the same 502, so the
    // caller cannot tell them apart.
    if (!fit)
        throw deviceRefusedInstall();
    // Residency is tested before installability, so a model already on the device is reported as
    // resident whatever its installable flag says, and nothing is recorded.
    if (fit->resident)
        co_return alreadyResident(slug);
    if (!fit->installable)
        throw deviceRefusedInstall();
    state->recordInstall(deviceId, slug);
    co_return installStarted(slug, fit->sizeBytes);
}

} // namespace VornAPIKit

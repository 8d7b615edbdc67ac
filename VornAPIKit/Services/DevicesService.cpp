/*
 * Runs a model install over whatever rpc a concrete device service provides, and supplies a
 * service whose task operations refuse with a not-found error. The install builds the parameters,
 * awaits the typed call and turns an empty result into an error, so its caller gets a start or an
 * exception.
 */
#include "VornAPIKit/Services/DevicesService.h"

#include "VornAPIKit/Services/DeviceCalls.h"
#include "VornAPIKit/Services/Refusals.h"
#include "VornAPIKit/Models/DeviceListing.h"
#include "VornAPIKit/Models/DeviceRecords.h"

namespace VornAPIKit {

QCoro::Task<ModelInstallStart> DevicesService::installThroughRpc(QString deviceId, QString slug)
{
    JSONValue params = JSONValue::object({{QStringLiteral("slug"), JSONValue(std::move(slug))}});
    std::optional<ModelInstallStart> start =
        co_await rpcAs<ModelInstallStart>(std::move(deviceId), inferCapability, installMethod, std::move(params));
    // Only an empty result reaches this throw: an answer that does not fit the type has already
    // failed inside the co_await above.
    if (!start)
        throw VornError::fabric(nothingForInstall);
    co_return std::move(*start);
}

QCoro::Task<QList<Device>> UnavailableDevicesService::list()
{
    return refuse<QList<Device>>(notFound());
}

QCoro::Task<std::optional<JSONValue>> UnavailableDevicesService::rpc(QString, QString, QString, JSONValue)
{
    return refuse<std::optional<JSONValue>>(notFound());
}

QCoro::Task<DeviceListing> UnavailableDevicesService::listFiles(QString, QString)
{
    return refuse<DeviceListing>(notFound());
}

QCoro::Task<QByteArray> UnavailableDevicesService::readFile(QString, QString, int64_t, int)
{
    return refuse<QByteArray>(notFound());
}

QCoro::Task<ShellCapReply> UnavailableDevicesService::mintShellCap(QString, QString, std::optional<int>)
{
    return refuse<ShellCapReply>(notFound());
}

QUrl UnavailableDevicesService::shellSocketURL(QString, int, int)
{
    // The return type is a plain QUrl, not a task that could carry a refusal, so callers get an
    // empty, invalid URL and have to check for it before opening a socket.
    return {};
}

QCoro::Task<DeviceTvSwitch> UnavailableDevicesService::setTv(QString, bool)
{
    return refuse<DeviceTvSwitch>(notFound());
}

QCoro::Task<std::optional<DeviceTvStatus>> UnavailableDevicesService::tvStatus(QString)
{
    return refuse<std::optional<DeviceTvStatus>>(notFound());
}

QCoro::Task<DeviceModelFits> UnavailableDevicesService::modelFits(QString)
{
    return refuse<DeviceModelFits>(notFound());
}

QCoro::Task<ModelInstallStart> UnavailableDevicesService::installModel(QString, QString)
{
    return refuse<ModelInstallStart>(notFound());
}

} // namespace VornAPIKit

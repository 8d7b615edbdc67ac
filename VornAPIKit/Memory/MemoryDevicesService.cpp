#include "VornAPIKit/Memory/MemoryDevicesService.h"

#include "VornAPIKit/Memory/MemoryGate.h"
#include "VornAPIKit/Memory/MemoryState.h"
#include "VornAPIKit/Models/DeviceListing.h"
#include "VornAPIKit/Models/DeviceRecords.h"
#include "VornAPIKit/Services/Refusals.h"

namespace VornAPIKit {

namespace {

// An absolute path whose every segment is a plain name.
bool isCleanPath(const QString &path)
{
    if (!path.startsWith(u'/') || path.contains(u'\\') || path.contains(QChar(0)))
        return false;
    const QStringList segments = path.mid(1).split(u'/');
    for (const QString &segment : segments) {
        if (segment.isEmpty() || segment == u"." || segment == u"..")
            return false;
    }
    return true;
}

} // namespace

QCoro::Task<QList<Device>> MemoryDevicesService::list()
{
    MemoryGate{credentials}.require();
    co_return state->transact([](MemoryState::Turn &turn) { return turn.fields.seed.devices; });
}

QCoro::Task<std::optional<JSONValue>> MemoryDevicesService::rpc(QString, QString, QString, JSONValue)
{
    return refuse<std::optional<JSONValue>>(notFound());
}

QCoro::Task<DeviceListing> MemoryDevicesService::listFiles(QString, QString)
{
    return refuse<DeviceListing>(notFound());
}

QCoro::Task<QByteArray> MemoryDevicesService::readFile(QString, QString path, int64_t offset, int length)
{
    MemoryGate{credentials}.require();
    if (offset < 0 || length < 0)
        throw VornError::rejected(400, invalidRange);
    std::optional<QByteArray> bytes;
    if (isCleanPath(path)) {
        bytes = state->transact([&](MemoryState::Turn &turn) -> std::optional<QByteArray> {
            const auto &contents = turn.fields.seed.deviceFileContents;
            const auto found = contents.find(path);
            if (found == contents.end())
                return std::nullopt;
            return found->second.toUtf8();
        });
    }
    if (!bytes)
        throw VornError::fabric(notReadable);
    if (offset >= bytes->size())
        co_return QByteArray();
    co_return bytes->mid(qsizetype(offset), length);
}

QCoro::Task<ShellCapReply> MemoryDevicesService::mintShellCap(QString, QString, std::optional<int>)
{
    return refuse<ShellCapReply>(notFound());
}

QUrl MemoryDevicesService::shellSocketURL(QString, int, int) { return {}; }

QCoro::Task<DeviceTvSwitch> MemoryDevicesService::setTv(QString, bool)
{
    return refuse<DeviceTvSwitch>(notFound());
}

QCoro::Task<std::optional<DeviceTvStatus>> MemoryDevicesService::tvStatus(QString)
{
    return refuse<std::optional<DeviceTvStatus>>(notFound());
}

QCoro::Task<DeviceModelFits> MemoryDevicesService::modelFits(QString)
{
    return refuse<DeviceModelFits>(notFound());
}

QCoro::Task<ModelInstallStart> MemoryDevicesService::installModel(QString, QString)
{
    return refuse<ModelInstallStart>(notFound());
}

} // namespace VornAPIKit

#include "VornAPIKit/Live/LiveDevicesService.h"

#include "VornAPIKit/Core/JSONValue.h"
#include "VornAPIKit/Core/VornError.h"
#include "VornAPIKit/Core/VornHTTPClient.h"
#include "VornAPIKit/Live/ResourcePath.h"
#include "VornAPIKit/Models/DeviceRecords.h"
#include "VornAPIKit/Services/DeviceCalls.h"

namespace VornAPIKit {

namespace {

QString devicePath(const QString &deviceId, const QString &suffix)
{
    return resourcePath(QStringLiteral("/api/devices/"), deviceId, suffix);
}

// Padded standard Base64 and nothing else: a length of whole quads, the alphabet, and at most two
// "=" that end the text. Qt's own decoder forgives missing padding, which a device must not rely on.
bool isPaddedBase64(const QString &text)
{
    if (text.size() % 4 != 0)
        return false;
    const qsizetype padding = text.endsWith(QStringLiteral("==")) ? 2 : text.endsWith(u'=') ? 1 : 0;
    for (qsizetype i = 0; i < text.size() - padding; ++i) {
        const char16_t c = text.at(i).unicode();
        const bool inAlphabet = (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9') || c == u'+' ||
                                c == u'/';
        if (!inAlphabet)
            return false;
    }
    return true;
}

} // namespace

QCoro::Task<QList<Device>> LiveDevicesService::list()
{
    auto client = this->client;
    const DevicesEnvelope answer = co_await client->get<DevicesEnvelope>(QStringLiteral("/api/devices"));
    co_return answer.devices;
}

QCoro::Task<std::optional<JSONValue>> LiveDevicesService::rpc(QString deviceId, QString capability, QString method,
                                                              JSONValue params)
{
    auto client = this->client;
    JSONValue body = JSONValue::object({{QStringLiteral("capability"), JSONValue(std::move(capability))},
                                        {QStringLiteral("method"), JSONValue(std::move(method))},
                                        {QStringLiteral("params"), std::move(params)}});
    const DeviceRpcEnvelope envelope =
        co_await client->send<DeviceRpcEnvelope>(QStringLiteral("POST"), devicePath(deviceId, QStringLiteral("/rpc")), {}, std::move(body));
    if (envelope.ok == false && envelope.error)
        throw VornError::fabric(*envelope.error);
    co_return envelope.result;
}

QCoro::Task<DeviceListing> LiveDevicesService::listFiles(QString deviceId, QString path)
{
    JSONValue params = JSONValue::object({{QStringLiteral("path"), JSONValue(path)}});
    const std::optional<JSONValue> answer = co_await rpc(std::move(deviceId), QStringLiteral("fs"), QStringLiteral("list"), std::move(params));
    if (!answer)
        throw VornError::fabric(QStringLiteral("the device answered nothing for ") + path);
    co_return listing(*answer);
}

QCoro::Task<QByteArray> LiveDevicesService::readFile(QString deviceId, QString path, int64_t offset, int length)
{
    if (offset < 0 || length < 0)
        throw VornError::rejected(400, invalidRange);
    JSONValue params = JSONValue::object({{QStringLiteral("path"), JSONValue(path)},
                                          {QStringLiteral("offset"), JSONValue(offset)},
                                          {QStringLiteral("length"), JSONValue(length)}});
    const std::optional<JSONValue> answer = co_await rpc(std::move(deviceId), QStringLiteral("fs"), QStringLiteral("read"), std::move(params));
    const std::optional<JSONValue> data = answer ? (*answer)[QStringLiteral("data")] : std::nullopt;
    const std::optional<QString> text = data ? data->stringValue() : std::nullopt;
    if (!text || !isPaddedBase64(*text))
        throw VornError::fabric(QStringLiteral("the device answered no bytes for ") + path);
    co_return QByteArray::fromBase64(text->toLatin1());
}

QCoro::Task<ShellCapReply> LiveDevicesService::mintShellCap(QString deviceId, QString sub, std::optional<int> ttlSeconds)
{
    auto client = this->client;
    JSONValue::Object body{{QStringLiteral("sub"), JSONValue(std::move(sub))}};
    if (ttlSeconds)
        body.insert_or_assign(QStringLiteral("ttl_secs"), JSONValue(*ttlSeconds));
    co_return co_await client->send<ShellCapReply>(QStringLiteral("POST"), devicePath(deviceId, QStringLiteral("/shell-cap")), {},
                                                   JSONValue(std::move(body)));
}

QUrl LiveDevicesService::shellSocketURL(QString deviceId, int cols, int rows)
{
    return client->environment().url(devicePath(deviceId, QStringLiteral("/shell")),
                                      {{QStringLiteral("cols"), QString::number(std::max(cols, 1))},
                                       {QStringLiteral("rows"), QString::number(std::max(rows, 1))}});
}

QCoro::Task<DeviceTvSwitch> LiveDevicesService::setTv(QString deviceId, bool enabled)
{
    auto client = this->client;
    JSONValue body = JSONValue::object({{QStringLiteral("enabled"), JSONValue(enabled)}});
    co_return co_await client->send<DeviceTvSwitch>(QStringLiteral("POST"), devicePath(deviceId, QStringLiteral("/tv")), {}, std::move(body));
}

QCoro::Task<std::optional<DeviceTvStatus>> LiveDevicesService::tvStatus(QString deviceId)
{
    co_return co_await rpcAs<DeviceTvStatus>(std::move(deviceId), tvCapability, tvStatusMethod, JSONValue(JSONValue::Object{}));
}

QCoro::Task<DeviceModelFits> LiveDevicesService::modelFits(QString deviceID)
{
    auto client = this->client;
    co_return co_await client->get<DeviceModelFits>(devicePath(deviceID, QStringLiteral("/model-fits")));
}

QCoro::Task<ModelInstallStart> LiveDevicesService::installModel(QString deviceID, QString slug)
{
    co_return co_await installThroughRpc(std::move(deviceID), std::move(slug));
}

DeviceListing LiveDevicesService::listing(const JSONValue &answer)
{
    const std::optional<QString> path = answer[QStringLiteral("path")] ? answer[QStringLiteral("path")]->stringValue() : std::nullopt;
    const std::optional<JSONValue::Array> entries =
        answer[QStringLiteral("entries")] ? answer[QStringLiteral("entries")]->arrayValue() : std::nullopt;
    if (!path || !entries)
        throw VornError::fabric(QStringLiteral("malformed fs.list answer"));

    DeviceListing listing;
    listing.path = *path;
    for (const JSONValue &element : *entries) {
        if (element.kind() != JSONValue::Kind::object)
            continue;
        const auto name = element[QStringLiteral("name")] ? element[QStringLiteral("name")]->stringValue() : std::nullopt;
        const auto entryPath = element[QStringLiteral("path")] ? element[QStringLiteral("path")]->stringValue() : std::nullopt;
        if (!name || !entryPath)
            continue;
        DeviceFileEntry entry{*name, *entryPath};
        const auto isDir = element[QStringLiteral("is_dir")];
        entry.isDirectory = isDir && isDir->boolValue() == true;
        if (!entry.isDirectory)
            if (auto size = element[QStringLiteral("size")])
                entry.size = size->intValue(); // truncated toward zero; beyond 64 bits it saturates
        listing.entries.push_back(std::move(entry));
    }
    const auto truncated = answer[QStringLiteral("truncated")];
    listing.truncated = truncated && truncated->boolValue() == true;
    return listing;
}

} // namespace VornAPIKit

/*
 * Answers device calls from the seeded state, with rpc() as the dispatcher. It checks the device
 * and its capability, then hands file calls to listFiles and readFile and installs to
 * memoryInstall, and wraps the file results in JSON. TV status is read directly from the seed, and
 * calls with no simulation of their own get a plain acceptance. State is reached through short
 * turns that copy out what is needed, so results stay valid after the turn ends.
 */
#include "VornAPIKit/Memory/MemoryDevicesService.h"

#include "VornAPIKit/Config/VornEnvironment.h"
#include "VornAPIKit/Memory/MemoryGate.h"
#include "VornAPIKit/Memory/MemoryState.h"
#include "VornAPIKit/Models/DeviceListing.h"
#include "VornAPIKit/Models/DeviceRecords.h"
#include "VornAPIKit/Models/WireRecord.h"
#include "VornAPIKit/Services/DeviceCalls.h"

#include <QDateTime>

#include <cmath>
#include <limits>

namespace VornAPIKit {

namespace {

const QString notFoundCode = QStringLiteral("not_found");
const QString notAdvertised = QStringLiteral("capability_not_advertised");

// An absolute path whose every segment is a plain name.
bool isCleanPath(const QString &path)
{
    if (!path.startsWith(u'/') || path.contains(u'\\') || path.contains(QChar(0)))
        return false;
    // The leading slash is dropped first, or the split would begin with an empty segment and no
    // path would pass. The root "/" leaves one empty segment and is refused, as are "/a//b" and
    // "/a/".
    const QStringList segments = path.mid(1).split(u'/');
    for (const QString &segment : segments) {
        if (segment.isEmpty() || segment == u"." || segment == u"..")
            return false;
    }
    return true;
}

// The path a file call names: its text "path", else the empty path (which no directory has).
QString paramsPath(const JSONValue &params)
{
    const std::optional<JSONValue> path = params[QStringLiteral("path")];
    return path ? path->stringValue().value_or(QString()) : QString();
}

// The length a read call names, its fraction dropped. One that is no number, not finite or
// beyond 64 bits reads the default; one past what a single read can hold reads as much as it can,
// which is the whole of any stored file. A negative length is passed on for the read to refuse.
int paramsLength(const JSONValue &params)
{
    const std::optional<JSONValue> member = params[QStringLiteral("length")];
    const std::optional<double> number = member ? member->doubleValue() : std::nullopt;
    if (!number || !std::isfinite(*number) || std::fabs(*number) >= 9223372036854775808.0)
        return int(MemoryDevicesService::defaultReadLength);
    // Converting a double that int cannot hold is undefined in C++, so the range is tested on the
    // double before the cast. 10.9 gives 10, -0.5 gives 0 and 3e9 gives the largest int, while
    // 1e19 has already taken the default above.
    const double whole = std::trunc(*number);
    if (whole > double(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    if (whole < double(std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    return int(whole);
}

// Why a listing finds nothing: the device serves no files, or not this directory.
enum class DeviceFilesMiss { none, device, path };

JSONValue acceptedCall() { return JSONValue::object({{QStringLiteral("ok"), JSONValue(true)}}); }

JSONValue fsListAnswer(const DeviceListing &listing)
{
    JSONValue::Array entries;
    entries.reserve(listing.entries.size());
    for (const DeviceFileEntry &entry : listing.entries) {
        // An entry without a known size, such as a folder may be, is sent with size 0, so the
        // member is present and numeric in each entry.
        entries.push_back(JSONValue::object({
            {QStringLiteral("name"), JSONValue(entry.name)},
            {QStringLiteral("path"), JSONValue(entry.path)},
            {QStringLiteral("is_dir"), JSONValue(entry.isDirectory)},
            {QStringLiteral("size"), JSONValue(entry.size.value_or(0))},
        }));
    }
    return JSONValue::object({
        {QStringLiteral("path"), JSONValue(listing.path)},
        {QStringLiteral("entries"), JSONValue(std::move(entries))},
        {QStringLiteral("truncated"), JSONValue(false)},
    });
}

JSONValue fsReadAnswer(const QString &path, const QByteArray &bytes)
{
    const int64_t count = bytes.size();
    // JSON text cannot carry arbitrary bytes, so the data travels as base64. That alphabet is
    // plain ASCII, which makes the Latin-1 conversion lossless.
    return JSONValue::object({
        {QStringLiteral("path"), JSONValue(path)},
        {QStringLiteral("size"), JSONValue(count)},
        {QStringLiteral("offset"), JSONValue(0)},
        {QStringLiteral("length"), JSONValue(count)},
        {QStringLiteral("eof"), JSONValue(true)},
        {QStringLiteral("encoding"), JSONValue("base64")},
        {QStringLiteral("data"), JSONValue(QString::fromLatin1(bytes.toBase64()))},
    });
}

} // namespace

std::optional<Device> MemoryDevicesService::seededDevice(const QString &id) const
{
    // The device is returned by value, so callers hold a copy that later changes to the state do
    // not reach.
    return state->transact([&](MemoryState::Turn &turn) -> std::optional<Device> {
        for (const Device &device : turn.fields.seed.devices)
            if (device.id == id)
                return device;
        return std::nullopt;
    });
}

Device MemoryDevicesService::deviceWith(const QString &id, const QString &capability) const
{
    std::optional<Device> device = seededDevice(id);
    if (!device)
        throw VornError::rejected(404, notFoundCode);
    if (!device->has(capability))
        throw VornError::rejected(400, notAdvertised);
    return std::move(*device);
}

QCoro::Task<QList<Device>> MemoryDevicesService::list()
{
    MemoryGate{credentials}.require();
    co_return state->transact([](MemoryState::Turn &turn) { return turn.fields.seed.devices; });
}

QCoro::Task<std::optional<JSONValue>> MemoryDevicesService::rpc(QString deviceId, QString capability, QString method,
                                                                JSONValue params)
{
    MemoryGate{credentials}.require();
    // This comes before any look at the method, so an unknown device or a capability it does not
    // advertise is refused even for calls that would otherwise just be accepted.
    const Device device = deviceWith(deviceId, capability);
    if (capability == u"fs" && method == u"list") {
        const DeviceListing listing = co_await listFiles(deviceId, paramsPath(params));
        co_return fsListAnswer(listing);
    }
    if (capability == u"fs" && method == u"read") {
        const QString path = paramsPath(params);
        const QByteArray bytes = co_await readFile(deviceId, path, 0, paramsLength(params));
        co_return fsReadAnswer(path, bytes);
    }
    if (capability == tvCapability) {
        // Advertising the capability is not enough: TV mode must also be switched on, which setTv
        // controls. The test covers every TV method, status included.
        if (!device.useAsTv)
            throw VornError::rejected(403, QStringLiteral("tv_disabled"));
        if (method != tvStatusMethod)
            co_return acceptedCall();
        const std::optional<DeviceTvStatus> status = state->transact([&](MemoryState::Turn &turn) -> std::optional<DeviceTvStatus> {
            const auto &tv = turn.fields.seed.deviceTv;
            const auto found = tv.find(deviceId);
            return found == tv.end() ? std::nullopt : std::optional(found->second);
        });
        // No stored status gives an empty optional, which a caller can tell apart from a JSON
        // answer.
        if (!status)
            co_return std::nullopt;
        // The record is written to its wire form and parsed back, so the generic answer has the
        // same member names and shape as the encoded record.
        co_return JSONValue::parse(wireBytes(*status));
    }
    if (capability == inferCapability && method == installMethod)
        co_return co_await memoryInstall(deviceId, std::move(params));
    // Whatever no branch above has handled is answered with a bare ok and changes nothing, for any
    // capability the device advertises.
    co_return acceptedCall();
}

QCoro::Task<DeviceListing> MemoryDevicesService::listFiles(QString deviceId, QString path)
{
    MemoryGate{credentials}.require();
    // The turn notes which lookup failed, and the error is thrown after it. The two cases stay
    // apart because a device without files and an unknown folder carry different messages.
    DeviceFilesMiss miss = DeviceFilesMiss::none;
    DeviceListing listing{path, {}, false};
    state->transact([&](MemoryState::Turn &turn) {
        // The lookup depends on the stored file table and not on what the device advertises; rpc()
        // tests the capability before it comes here.
        const auto &files = turn.fields.seed.deviceFiles;
        const auto device = files.find(deviceId);
        if (device == files.end()) {
            miss = DeviceFilesMiss::device;
            return;
        }
        const auto folder = device->second.find(path);
        if (folder == device->second.end()) {
            miss = DeviceFilesMiss::path;
            return;
        }
        listing.entries.assign(folder->second.begin(), folder->second.end());
    });
    if (miss == DeviceFilesMiss::device)
        throw VornError::fabric(deviceId + QStringLiteral(" serves no files"));
    if (miss == DeviceFilesMiss::path)
        throw VornError::fabric(notReadable);
    co_return listing;
}

QCoro::Task<QByteArray> MemoryDevicesService::readFile(QString, QString path, int64_t offset, int length)
{
    MemoryGate{credentials}.require();
    // paramsLength passes negative lengths through, so this is where an RPC read with a negative
    // length is refused. It also keeps a negative length from mid() below, where it would mean the
    // rest of the bytes.
    if (offset < 0 || length < 0)
        throw VornError::rejected(400, invalidRange);
    std::optional<QByteArray> bytes;
    // A path that is not clean skips the lookup and leaves the bytes unset, so it fails with the
    // same error as a path that is not stored.
    if (isCleanPath(path)) {
        bytes = state->transact([&](MemoryState::Turn &turn) -> std::optional<QByteArray> {
            const auto &contents = turn.fields.seed.deviceFileContents;
            const auto found = contents.find(path);
            if (found == contents.end())
                return std::nullopt;
            // Offsets and lengths count UTF-8 bytes, not characters. A letter such as é takes two
            // bytes, so a range can begin or end inside a character.
            return found->second.toUtf8();
        });
    }
    if (!bytes)
        throw VornError::fabric(notReadable);
    // Reading at or past the end is a normal, empty result and not an error. A range that runs
    // over the end is shortened: offset 8 and length 5 on 10 bytes gives 2 bytes.
    if (offset >= bytes->size())
        co_return QByteArray();
    co_return bytes->mid(qsizetype(offset), length);
}

QCoro::Task<ShellCapReply> MemoryDevicesService::mintShellCap(QString deviceId, QString sub, std::optional<int> ttlSeconds)
{
    MemoryGate{credentials}.require();
    const Device device = deviceWith(deviceId, QStringLiteral("shell"));
    // An asked lifetime is forced into the range instead of refused: 0 becomes 1, 5000 becomes
    // 900, and no value gives 300.
    const int lifetime = ttlSeconds ? std::clamp(*ttlSeconds, shortestGrantSeconds, longestGrantSeconds) : defaultGrantSeconds;
    ShellCapReply reply;
    reply.cap = grantPrefix + device.id + u'.' + sub;
    // A device that has no address of its own gets the fixed id and port of this backend, each
    // replaced separately, so the reply is filled in either way.
    reply.vornId = device.vornId.value_or(grantFabricId);
    reply.vornPort = device.vornPort.value_or(grantFabricPort);
    // The expiry is an absolute time in seconds since the Unix epoch, not a duration.
    reply.expiresAt = QDateTime::currentSecsSinceEpoch() + lifetime;
    co_return reply;
}

QUrl MemoryDevicesService::shellSocketURL(QString deviceId, int cols, int rows)
{
    // The id becomes one path segment and has to be encoded, or a slash or question mark in it
    // would change the structure of the address. If encoding yields nothing, the id is used as it
    // is.
    QString encoded = VornEnvironment::encode(deviceId);
    if (encoded.isEmpty())
        encoded = deviceId;
    // Sizes below one are raised to one, so 0 columns and 24 rows give cols=1&rows=24. Strict mode
    // makes a malformed address an invalid QUrl instead of a silently corrected one.
    return QUrl(QStringLiteral("memory://devices/") + encoded + QStringLiteral("/shell?cols=") +
                    QString::number(std::max(cols, 1)) + QStringLiteral("&rows=") + QString::number(std::max(rows, 1)),
                QUrl::StrictMode);
}

QCoro::Task<DeviceTvSwitch> MemoryDevicesService::setTv(QString deviceId, bool enabled)
{
    MemoryGate{credentials}.require();
    const std::optional<Device> changed = state->setDeviceTv(deviceId, enabled);
    if (!changed)
        throw VornError::rejected(404, notFoundCode);
    // The flag is taken from the changed device and not from the argument, so the answer reports
    // what the state now holds.
    co_return DeviceTvSwitch{true, changed->useAsTv};
}

QCoro::Task<std::optional<DeviceTvStatus>> MemoryDevicesService::tvStatus(QString deviceId)
{
    co_return co_await rpcAs<DeviceTvStatus>(std::move(deviceId), tvCapability, tvStatusMethod, JSONValue(JSONValue::Object{}));
}

} // namespace VornAPIKit

#include "VornAPIKit/Models/DeviceRecords.h"

#include "VornAPIKit/Core/JSONDecoder.h"
#include "VornAPIKit/Models/WireRecord.h"

namespace VornAPIKit {

namespace {

// A whole number under `key`, or none for a missing key or anything that does not read as one.
std::optional<int64_t> droppedUnlessWhole(const WireReader &reader, const char *key)
{
    if (!reader.has(key))
        return std::nullopt;
    try {
        return reader.at(key).int64();
    } catch (const DecodingError &) {
        return std::nullopt;
    }
}

// A list of texts under `key`, or the empty list when it is missing or does not read as one.
QStringList droppedUnlessTexts(const WireReader &reader, const char *key)
{
    try {
        return reader.textsOr(key);
    } catch (const DecodingError &) {
        return {};
    }
}

} // namespace

TvDisplay TvDisplay::decode(const JSONDecoder &decoder)
{
    const WireReader r(decoder);
    return {r.optionalInteger("w"), r.optionalInteger("h")};
}

nlohmann::ordered_json TvDisplay::toWire() const
{
    return WireWriter().integer("w", w).integer("h", h).done();
}

QString Device::word(Flavor flavor)
{
    switch (flavor) {
    case Flavor::mac:
        return QStringLiteral("mac");
    case Flavor::linux:
        return QStringLiteral("linux");
    case Flavor::other:
        break;
    }
    return QStringLiteral("other");
}

std::optional<Device::Flavor> Device::flavorFromWord(const QString &word)
{
    for (Flavor flavor : {Flavor::mac, Flavor::linux, Flavor::other})
        if (word == Device::word(flavor))
            return flavor;
    return std::nullopt;
}

bool Device::canShell() const { return has(QStringLiteral("shell")); }
bool Device::advertisesTv() const { return has(QStringLiteral("tv")); }
bool Device::canServeFiles() const { return has(QStringLiteral("fs")); }

Device::Flavor Device::flavor() const
{
    const QString lowered = platform.toLower();
    if (lowered == u"macos" || lowered == u"darwin" || lowered == u"mac")
        return Flavor::mac;
    if (lowered == u"linux")
        return Flavor::linux;
    return Flavor::other;
}

Device Device::with(bool useAsTv) const
{
    Device copy = *this;
    copy.useAsTv = useAsTv;
    return copy;
}

Device Device::decode(const JSONDecoder &decoder)
{
    const WireReader r(decoder);
    Device device;
    device.id = r.text("id");
    device.deviceKey = r.text("device_key", QString());
    device.name = r.text("name", QString());
    device.platform = r.text("platform", QString());
    device.baseUrl = r.optionalText("base_url");
    device.model = r.optionalText("model");
    device.modelDisplayName = r.optionalText("model_display_name");
    device.useForInference = r.flag("use_for_inference", false);
    device.secondsSinceSeen = r.integer("seconds_since_seen", std::numeric_limits<int64_t>::max());
    device.capabilities = droppedUnlessTexts(r, "capabilities");
    device.useAsTv = r.flag("use_as_tv", false);
    device.vornId = r.lenientText("vorn_id");
    device.vornPort = droppedUnlessWhole(r, "vorn_port");
    device.tvRuntime = r.optionalText("tv_runtime");
    device.tvWidevine = r.optionalFlag("tv_widevine");
    device.tvDisplays = r.tolerantList<TvDisplay>("tv_displays");
    device.rpcConnected = r.lenientFlag("rpc_connected");
    return device;
}

nlohmann::ordered_json Device::toWire() const
{
    return WireWriter()
        .text("id", id)
        .text("name", name)
        .text("platform", platform)
        .texts("capabilities", capabilities)
        .text("device_key", deviceKey)
        .flag("use_for_inference", useForInference)
        .integer("seconds_since_seen", secondsSinceSeen)
        .flag("use_as_tv", useAsTv)
        .records("tv_displays", tvDisplays)
        .text("model", model)
        .text("base_url", baseUrl)
        .text("model_display_name", modelDisplayName)
        .text("vorn_id", vornId)
        .integer("vorn_port", vornPort)
        .text("tv_runtime", tvRuntime)
        .flag("tv_widevine", tvWidevine)
        .flag("rpc_connected", rpcConnected)
        .done();
}

DevicesEnvelope DevicesEnvelope::decode(const JSONDecoder &decoder)
{
    return {WireReader(decoder).list<Device>("devices")};
}

DeviceRpcEnvelope DeviceRpcEnvelope::decode(const JSONDecoder &decoder)
{
    const WireReader r(decoder);
    DeviceRpcEnvelope envelope;
    envelope.ok = r.optionalFlag("ok");
    if (r.has("result"))
        envelope.result = JSONValue::decode(r.at("result"));
    envelope.error = r.optionalText("error");
    return envelope;
}

ShellCapRelay ShellCapRelay::decode(const JSONDecoder &decoder)
{
    const WireReader r(decoder);
    return {r.text("host"), r.integer("port"), r.text("session_token")};
}

nlohmann::ordered_json ShellCapRelay::toWire() const
{
    return WireWriter().text("host", host).integer("port", port).text("session_token", sessionToken).done();
}

ShellCapReply ShellCapReply::decode(const JSONDecoder &decoder)
{
    const WireReader r(decoder);
    ShellCapReply reply;
    reply.cap = r.text("cap");
    reply.vornId = r.text("vorn_id", QString());
    reply.vornPort = droppedUnlessWhole(r, "vorn_port");
    reply.candidates = r.textsOr("candidates");
    reply.relay = r.optionalRecord<ShellCapRelay>("relay");
    reply.expiresAt = r.integer("expires_at", 0);
    return reply;
}

DeviceTvSwitch DeviceTvSwitch::decode(const JSONDecoder &decoder)
{
    const WireReader r(decoder);
    return {r.flag("ok", false), r.flag("use_as_tv", false)};
}

nlohmann::ordered_json DeviceTvSwitch::toWire() const
{
    return WireWriter().flag("ok", ok).flag("use_as_tv", useAsTv).done();
}

DeviceTvService DeviceTvService::decode(const JSONDecoder &decoder)
{
    const WireReader r(decoder);
    return {r.text("id"), r.optionalText("name")};
}

nlohmann::ordered_json DeviceTvService::toWire() const
{
    return WireWriter().text("id", id).text("name", name).done();
}

DeviceTvStatus DeviceTvStatus::decode(const JSONDecoder &decoder)
{
    const WireReader r(decoder);
    DeviceTvStatus status;
    status.activeService = r.lenientText("activeService");
    if (!status.activeService)
        status.activeService = r.lenientText("active_service");
    status.widevine = r.lenientFlag("widevine");
    status.services = r.tolerantList<DeviceTvService>("services");
    return status;
}

nlohmann::ordered_json DeviceTvStatus::toWire() const
{
    return WireWriter().text("activeService", activeService).flag("widevine", widevine).records("services", services).done();
}

size_t qHash(const TvDisplay &display, size_t seed) noexcept
{
    return qHashMulti(seed, display.w.value_or(-1), display.w.has_value(), display.h.value_or(-1), display.h.has_value());
}

size_t qHash(const DeviceTvService &service, size_t seed) noexcept
{
    return qHashMulti(seed, service.id, service.name.value_or(QString()), service.name.has_value());
}

size_t qHash(const Device &device, size_t seed) noexcept
{
    const auto text = [](const std::optional<QString> &value) { return value.value_or(QString()); };
    seed = qHashMulti(seed, device.id, device.deviceKey, device.name, device.platform, text(device.baseUrl), text(device.model),
                      text(device.modelDisplayName), device.useForInference, device.secondsSinceSeen);
    seed = qHashMulti(seed, device.capabilities, device.useAsTv, text(device.vornId), device.vornPort.value_or(-1),
                      text(device.tvRuntime), device.tvWidevine.value_or(false), device.tvWidevine.has_value(),
                      device.rpcConnected.value_or(false), device.rpcConnected.has_value());
    return qHashRange(device.tvDisplays.begin(), device.tvDisplays.end(), seed);
}

} // namespace VornAPIKit

/*
 * Copies what the te_device calls report into plain AudioDeviceInfo values and chooses one of them
 * to open. Listing, finding and choosing all build on info, which queries the device afresh on
 * each call. The remembered choice is a single UID in a JSON file; LastUsed answers from memory
 * after its first read and hands its writes to a queue.
 */
#include "RuruvavOzed/Engine/AudioDevices.h"

#include "RuruvavOzed/Engine/SupportFile.h"
#include "TrackerEngine/devices/te_devices.h"

#include <QString>

#include <algorithm>

namespace RuruvavOzed::AudioDevices {

namespace {

// The text up to the first zero byte, with invalid UTF-8 repaired.
std::string repaired(const char* text)
{
    return QString::fromUtf8(text).toStdString();
}

// Serves both the name and the UID, whose queries share one signature. The last byte is set to
// zero after the call, so at most 255 bytes are read.
std::string text(int32_t (*query)(uint32_t, char*, uint32_t), uint32_t id)
{
    char buffer[256];
    query(id, buffer, sizeof buffer);
    buffer[sizeof buffer - 1] = 0;
    return repaired(buffer);
}

} // namespace

std::vector<std::string> channelNames(uint32_t deviceID, bool input)
{
    std::vector<std::string> names;
    int64_t n = te_device_channels(deviceID, input ? 1 : 0);
    for (int64_t c = 1; c <= n; ++c) {
        char buffer[256] = {0};
        te_device_channel_name(deviceID, input ? 1 : 0, uint32_t(c), buffer, sizeof buffer);
        buffer[sizeof buffer - 1] = 0;
        std::string name = repaired(buffer);
        // Every channel needs an entry, named or not, because AudioDeviceInfo takes its channel
        // counts from the lengths of these lists.
        if (name.empty())
            name = (input ? "Input " : "Output ") + std::to_string(c);
        names.push_back(name);
    }
    return names;
}

AudioDeviceInfo info(uint32_t id)
{
    AudioDeviceInfo d;
    d.id = id;
    d.name = text(&te_device_name, id);
    d.uid = text(&te_device_uid, id);
    d.inputNames = channelNames(id, true);
    d.outputNames = channelNames(id, false);
    d.sampleRate = te_device_sample_rate(id);
    double rates[32];
    uint32_t count = te_device_sample_rates(id, rates, 32);
    d.sampleRates.assign(rates, rates + count);
    d.bufferFrames = te_device_buffer_frames(id);
    uint32_t lo = 0, hi = 0;
    // If the call reports no range, both bounds stay 0. The upper bound is never below the lower:
    // 512 and 0 become 512 to 512.
    if (te_device_buffer_range(id, &lo, &hi))
        d.bufferRange = {int64_t(lo), std::max<int64_t>(lo, hi)};
    d.sharedBuffer = te_device_buffer_shared(id) != 0;
    // The second argument selects the side, 1 for input and 0 for output, as in channelNames.
    d.inputLatency = te_device_latency(id, 1);
    d.outputLatency = te_device_latency(id, 0);
    d.inputSafetyOffset = te_device_safety_offset(id, 1);
    d.outputSafetyOffset = te_device_safety_offset(id, 0);
    d.inputStreamLatency = te_device_stream_latency(id, 1);
    d.outputStreamLatency = te_device_stream_latency(id, 0);
    return d;
}

std::vector<AudioDeviceInfo> all()
{
    uint32_t ids[128];
    uint32_t n = te_device_list(ids, 128);
    std::vector<AudioDeviceInfo> devices;
    for (uint32_t i = 0; i < n; ++i)
        devices.push_back(info(ids[i]));
    return devices;
}

std::optional<AudioDeviceInfo> find(const std::string& uid)
{
    // An id of 0 means that no device has this UID.
    uint32_t id = te_device_by_uid(uid.c_str());
    if (!id)
        return std::nullopt;
    return info(id);
}

// Works on its arguments alone, asking neither the system nor the file. Devices without outputs
// are dropped first, so a remembered or default device that has none falls through to the next
// choice.
std::optional<AudioDeviceInfo> pick(const std::vector<AudioDeviceInfo>& from,
                                    const std::optional<std::string>& lastUsedUID, uint32_t defaultOutput)
{
    std::vector<const AudioDeviceInfo*> candidates;
    for (const auto& d : from)
        if (d.outputChannels() >= 1)
            candidates.push_back(&d);
    // An empty UID is passed over, as it would otherwise match a device that reports no UID.
    if (lastUsedUID && !lastUsedUID->empty())
        for (const auto* d : candidates)
            if (d->uid == *lastUsedUID)
                return *d;
    for (const auto* d : candidates)
        if (d->id == defaultOutput)
            return *d;
    if (candidates.empty())
        return std::nullopt;
    return *candidates.front();
}

std::optional<AudioDeviceInfo> preferred()
{
    return preferred(lastUsedUID(lastUsedURL()));
}

std::optional<AudioDeviceInfo> preferred(const std::optional<std::string>& lastUsedUID)
{
    return pick(all(), lastUsedUID, te_default_output_device());
}

std::filesystem::path lastUsedURL()
{
    return SupportFile::url("interface.json");
}

std::optional<std::string> lastUsedUID(const std::filesystem::path& at)
{
    auto read = SupportFile::readJSON(at);
    if (!read.json || !read.json->is_object())
        return std::nullopt;
    // An object of texts, or nothing at all.
    for (const auto& [key, value] : read.json->items())
        if (!value.is_string())
            return std::nullopt;
    auto it = read.json->find("lastUsedUID");
    if (it == read.json->end())
        return std::nullopt;
    // The loop above has established that each value is a string, so this conversion cannot fail
    // on its type.
    return it->get<std::string>();
}

LastUsed::LastUsed(std::filesystem::path at) : at_(std::move(at)) {}

std::optional<std::string> LastUsed::uid() const
{
    if (remembered_)
        return remembered_;
    // The outer optional records that the file was read, the inner one what it named. A file that
    // names nothing is therefore not read again either.
    if (!read_)
        read_ = lastUsedUID(at_);
    return *read_;
}

void LastUsed::remember(const std::string& uid)
{
    if (uid.empty() || this->uid() == uid)
        return;
    // Set before the write is queued, so uid gives the new answer at once, whenever the write
    // ends.
    remembered_ = uid;
    nlohmann::json json = nlohmann::json::object();
    json["lastUsedUID"] = uid;
    // The path and the finished text are captured by value, so the write touches no member of this
    // object. The text holds just this one key and replaces whatever else the file contained.
    writes_.start([at = at_, bytes = json.dump()] { return SupportFile::writeAtomically(at, bytes); });
}

} // namespace RuruvavOzed::AudioDevices

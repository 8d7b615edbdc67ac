#pragma once
// Lists the audio devices, finds one by its persistent UID and chooses the device to open: the one
// used last (interface.json in the support folder), else the system's default output, else the
// first device with outputs. Main thread.

#include "RuruvavOzed/Engine/AudioDeviceInfo.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace RuruvavOzed::AudioDevices {

AudioDeviceInfo info(uint32_t deviceID);
std::vector<AudioDeviceInfo> all();
std::optional<AudioDeviceInfo> find(const std::string& uid);
std::optional<AudioDeviceInfo> preferred();
std::optional<AudioDeviceInfo> pick(const std::vector<AudioDeviceInfo>& from,
                                    const std::optional<std::string>& lastUsedUID, uint32_t defaultOutput);

std::filesystem::path lastUsedURL();
std::optional<std::string> lastUsedUID(const std::filesystem::path& at);
void rememberLastUsed(const std::string& uid, const std::filesystem::path& at);

// The names of one scope's channels, unnamed ones as "Input n" / "Output n".
std::vector<std::string> channelNames(uint32_t deviceID, bool input);

} // namespace RuruvavOzed::AudioDevices

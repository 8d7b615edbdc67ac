#pragma once
// The device the audio system lists under a UID, as the studio finds it; none when not listed.

#include "Platform/Audio/AudioSystem.h"

#include <memory>
#include <string>

namespace Platform::Audio::Test {

inline std::shared_ptr<AudioDevice> listedDevice(const std::string& uid)
{
    auto& system = AudioSystem::shared();
    for (DeviceID id : system.devices()) {
        std::string each;
        if (auto device = system.device(id); device && device->uid(each) == kNoError && each == uid)
            return device;
    }
    return nullptr;
}

} // namespace Platform::Audio::Test

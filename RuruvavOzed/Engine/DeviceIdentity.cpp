/*
 * Looks a device up in the audio system and copies its manufacturer, model UID and transport into
 * plain strings. A query that fails leaves its own field empty or unnamed without stopping the
 * others. An ID with no device yields two empty strings and the transport "Unknown", because code
 * 0 matches no row of the table.
 */
#include "RuruvavOzed/Engine/DeviceIdentity.h"

#include "Platform/Audio/AudioSystem.h"

namespace RuruvavOzed {

using Platform::Audio::fourcc;

DeviceIdentity DeviceIdentity::of(uint32_t deviceID)
{
    DeviceIdentity identity;
    uint32_t code = 0;
    if (auto device = Platform::Audio::AudioSystem::shared().device(deviceID)) {
        std::string text;
        if (device->manufacturer(text) == Platform::Audio::kNoError)
            identity.manufacturer = text;
        text.clear();
        if (device->modelUID(text) == Platform::Audio::kNoError)
            identity.modelUID = text;
        if (device->transportType(code) != Platform::Audio::kNoError)
            code = 0;
    }
    identity.transport = transportName(code);
    return identity;
}

std::string DeviceIdentity::transportName(uint32_t code)
{
    struct Name {
        // A reference to exactly five chars accepts only literals of four characters plus the
        // terminator, which is why "usb " keeps its trailing space.
        const char (&code)[5];
        const char* name;
    };
    static const Name names[] = {
        {"bltn", "Built-in"}, {"usb ", "USB"},       {"thun", "Thunderbolt"}, {"1394", "FireWire"},
        {"blue", "Bluetooth"}, {"blea", "Bluetooth"}, {"airp", "AirPlay"},     {"hdmi", "Display"},
        {"dprt", "Display"},   {"eavb", "AVB"},       {"grup", "Aggregate"},   {"virt", "Virtual"},
        {"ccwd", "Continuity"}, {"ccwl", "Continuity"},
    };
    for (const Name& n : names)
        if (uint32_t(fourcc(n.code)) == code)
            return n.name;
    return "Unknown";
}

} // namespace RuruvavOzed

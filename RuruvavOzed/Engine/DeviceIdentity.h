#pragma once
// Who made a device, its model and how it is connected.

#include <cstdint>
#include <string>

namespace RuruvavOzed {

struct DeviceIdentity {
    std::string manufacturer;
    std::string modelUID;
    std::string transport;

    static DeviceIdentity of(uint32_t deviceID);
    static std::string transportName(uint32_t code);

    bool operator==(const DeviceIdentity&) const = default;
};

} // namespace RuruvavOzed

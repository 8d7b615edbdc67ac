#pragma once
// Status codes of the device layer: 0 is success, anything else a four-character code like the
// ones users quote from error messages ("error 2003329396").

#include <cstdint>

namespace Platform::Audio {

using Status = int32_t;
using DeviceID = uint32_t;
using IOProcID = uint32_t;

constexpr Status fourcc(const char (&code)[5])
{
    return static_cast<Status>((static_cast<uint32_t>(static_cast<unsigned char>(code[0])) << 24)
                               | (static_cast<uint32_t>(static_cast<unsigned char>(code[1])) << 16)
                               | (static_cast<uint32_t>(static_cast<unsigned char>(code[2])) << 8)
                               | static_cast<uint32_t>(static_cast<unsigned char>(code[3])));
}

constexpr Status kNoError = 0;
constexpr Status kBadDevice = fourcc("!dev");
constexpr Status kUnknownProperty = fourcc("who?");
constexpr Status kUnsupportedOperation = fourcc("unop");
constexpr Status kIllegalOperation = fourcc("nope");
constexpr Status kBadIOProc = fourcc("!iop");
constexpr Status kNotRunning = fourcc("stop");
constexpr Status kTooManyClients = fourcc("full");
constexpr Status kHardwareError = fourcc("hrdw");
// A server kept the call unanswered until its caller stopped waiting (the call goes on without it).
constexpr Status kNotAnswered = fourcc("!ans");

// Transport type codes, as the device identity shows them.
constexpr uint32_t kTransportBuiltIn = static_cast<uint32_t>(fourcc("bltn"));
constexpr uint32_t kTransportUSB = static_cast<uint32_t>(fourcc("usb "));
constexpr uint32_t kTransportVirtual = static_cast<uint32_t>(fourcc("virt"));
constexpr uint32_t kTransportPCI = static_cast<uint32_t>(fourcc("pci "));

constexpr uint32_t kFormatLinearPCM = static_cast<uint32_t>(fourcc("lpcm"));

} // namespace Platform::Audio

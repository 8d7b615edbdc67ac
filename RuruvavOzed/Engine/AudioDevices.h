#pragma once
// Lists the audio devices, finds one by its persistent UID and chooses the device to open: the one
// used last (interface.json in the support folder), else the system's default output, else the
// first device with outputs. Main thread.

#include "RuruvavOzed/Engine/AudioDeviceInfo.h"
#include "RuruvavOzed/Song/QueuedWrites.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace RuruvavOzed::AudioDevices {

AudioDeviceInfo info(uint32_t deviceID);
std::vector<AudioDeviceInfo> all();
std::optional<AudioDeviceInfo> find(const std::string& uid);
std::optional<AudioDeviceInfo> preferred();
// The same with the device used last given (LastUsed::uid), not read from the file.
std::optional<AudioDeviceInfo> preferred(const std::optional<std::string>& lastUsedUID);
std::optional<AudioDeviceInfo> pick(const std::vector<AudioDeviceInfo>& from,
                                    const std::optional<std::string>& lastUsedUID, uint32_t defaultOutput);

std::filesystem::path lastUsedURL();
std::optional<std::string> lastUsedUID(const std::filesystem::path& at);

// The device used last, kept in the file at `at`. The file is written on a thread of its own, as
// its flush to the disk can hold the window for long on a busy disk, and read once, when first
// asked: after that `uid` answers with what was remembered, or what the file said then.
class LastUsed {
public:
    explicit LastUsed(std::filesystem::path at = lastUsedURL());
    // What was remembered last in this run, else what the file names.
    std::optional<std::string> uid() const;
    // Writes the device's UID unless it is known already; an empty one is not remembered.
    void remember(const std::string& uid);
    // Waits for the write on its way, so that a quit keeps it.
    void finish() { writes_.finish(); }
    // The quit's end of its write (QueuedWrites::beginQuit, quitBy).
    void beginQuit() { writes_.beginQuit(); }
    bool quitBy(std::chrono::steady_clock::time_point deadline) { return writes_.quitBy(deadline); }

private:
    std::filesystem::path at_;
    std::optional<std::string> remembered_;
    // What the file named when it was read: this run changes it only through remember.
    mutable std::optional<std::optional<std::string>> read_;
    QueuedWrites writes_;
};

// The names of one scope's channels, unnamed ones as "Input n" / "Output n".
std::vector<std::string> channelNames(uint32_t deviceID, bool input);

} // namespace RuruvavOzed::AudioDevices

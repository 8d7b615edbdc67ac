#pragma once
// A plug-in's trial in a child process (the probe program): the parent's side, which starts it,
// reads its answer and stops it when it stalls.

#include <atomic>
#include <filesystem>
#include <optional>
#include <string>

namespace Platform::Units::LV2 {

// The sentence of the verdict ("crashed when it was tried (signal 11)"); empty when the plug-in
// passed, that is when the child printed its answer line and exited 0. None when `stop` was raised
// while the child ran: the child is killed at once and the plug-in counts as not tried.
std::optional<std::string> tryInChild(const std::filesystem::path& program, const std::string& uri, double rate,
                                      const std::atomic<bool>* stop = nullptr);

} // namespace Platform::Units::LV2

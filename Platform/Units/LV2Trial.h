#pragma once
// A plug-in's trial in a child process (the probe program): the parent's side, which starts it,
// reads its answer and stops it when it stalls.

#include <filesystem>
#include <string>

namespace Platform::Units::LV2 {

// The sentence of the verdict ("crashed when it was tried (signal 11)"); empty when the plug-in
// passed, that is when the child printed its answer line and exited 0.
std::string tryInChild(const std::filesystem::path& program, const std::string& uri, double rate);

} // namespace Platform::Units::LV2

#pragma once
// The zip archive of a package folder: the folder itself is the archive's top entry.

#include <filesystem>
#include <string>

namespace RuruvavOzed {
class RenderCancel;
}

namespace RuruvavOzed::PackageZip {

/// Zips `folder` (its regular files, one level) into `archive` under the top entry `top` (the name
/// the folder has, or will have once it is in place). Audio is stored as it is (24-bit PCM barely
/// deflates), text is deflated. False on any failure or when the cancel flag is set while it
/// writes, and then no archive is left behind.
bool write(const std::filesystem::path& folder, const std::string& top, const std::filesystem::path& archive,
           const RenderCancel* cancel = nullptr);

} // namespace RuruvavOzed::PackageZip

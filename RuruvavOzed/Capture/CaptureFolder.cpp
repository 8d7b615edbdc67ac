#include "RuruvavOzed/Capture/CaptureFolder.h"

namespace RuruvavOzed {

CaptureFolder CaptureFolder::in(const std::filesystem::path& library, const std::string& name) {
    const bool bare = !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
                      name.find('\0') == std::string::npos;
    return {bare ? library / name : std::filesystem::path(), name};
}

} // namespace RuruvavOzed

#include "RuruvavOzed/Capture/CaptureFolder.h"

namespace RuruvavOzed {

bool isBareName(std::string_view name) {
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string_view::npos &&
           name.find('\0') == std::string_view::npos;
}

CaptureFolder CaptureFolder::in(const std::filesystem::path& library, const std::string& name) {
    return {isBareName(name) ? library / name : std::filesystem::path(), name};
}

} // namespace RuruvavOzed

#pragma once
// Standard strings as Qt text: the studio core's names and words are UTF-8.

#include <QString>

#include <string_view>

namespace OxbaneStudio {

inline QString qs(std::string_view text) { return QString::fromUtf8(text.data(), qsizetype(text.size())); }

} // namespace OxbaneStudio

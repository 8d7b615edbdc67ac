#pragma once

#include <string>

namespace RuruvavOzed {

// Text made safe for XML and HTML, in element content and in double-quoted attributes alike:
// & < > and " become entities, every other byte stays as it is.
std::string escapeMarkup(const std::string& text);

} // namespace RuruvavOzed

#include "RuruvavOzed/Song/MarkupText.h"

namespace RuruvavOzed {

std::string escapeMarkup(const std::string& text)
{
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        // A quote would otherwise end the attribute the text is written into.
        case '"': out += "&quot;"; break;
        default: out += c;
        }
    }
    return out;
}

} // namespace RuruvavOzed

#pragma once
// One inline cite as prose writes it: "[@key]", "[@key, p. 4; @other]".
#include <optional>
#include <string>
#include <vector>

namespace vorn_parse::citation {

struct CiteItem {
    std::string key;
    std::optional<std::string> locator; // trimmed, never empty

    friend bool operator==(const CiteItem&, const CiteItem&) = default;
};

struct CiteRef {
    std::vector<CiteItem> items; // at least one, in the order written

    friend bool operator==(const CiteRef&, const CiteRef&) = default;
};

} // namespace vorn_parse::citation
